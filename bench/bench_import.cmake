# The older archive is written by the test support's writer.
target_sources(${PULSE_BENCH_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/olderarchivewriter.cpp)
