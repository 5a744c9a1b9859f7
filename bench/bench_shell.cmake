# Help opens on the pages where the build puts them next to the program.
target_compile_definitions(${PULSE_BENCH_TARGET} PRIVATE PULSE_BUILD_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(${PULSE_BENCH_TARGET} pulse_manual)
