# Clicks, double-clicks and key presses come from Qt's test library.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(${PULSE_TEST_TARGET} PRIVATE Qt6::Test)
# The pictures go to screenshots/ of the build folder.
target_compile_definitions(${PULSE_TEST_TARGET} PRIVATE PULSE_BUILD_DIR="${CMAKE_BINARY_DIR}")
