find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(${PULSE_TEST_TARGET} PRIVATE Qt6::Test)
# The pages as the build puts them next to the executable.
target_compile_definitions(${PULSE_TEST_TARGET} PRIVATE PULSE_BUILD_DIR="${CMAKE_BINARY_DIR}")
# The catalogues the pages' captions are checked against.
target_compile_definitions(${PULSE_TEST_TARGET} PRIVATE PULSE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(${PULSE_TEST_TARGET} pulse_manual)
