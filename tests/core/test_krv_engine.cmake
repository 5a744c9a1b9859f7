# The engine's threaded runs: also under ThreadSanitizer (tests/tsan.sh).
include(${CMAKE_CURRENT_LIST_DIR}/../tsan.cmake)
pulse_add_tsan_twin(${CMAKE_CURRENT_LIST_DIR}/test_krv_engine.cpp core)
