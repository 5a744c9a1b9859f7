target_compile_definitions(${PULSE_TEST_TARGET} PRIVATE PULSE_BUILD_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(${PULSE_TEST_TARGET} pulse_manual)
