find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(${PULSE_TEST_TARGET} PRIVATE Qt6::Test)
# The pages as the build puts them next to the executable.
target_compile_definitions(${PULSE_TEST_TARGET} PRIVATE PULSE_BUILD_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(${PULSE_TEST_TARGET} pulse_manual)
