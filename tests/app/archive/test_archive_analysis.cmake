# Key presses go through Qt's test library, so that shortcuts see them.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(${PULSE_TEST_TARGET} PRIVATE Qt6::Test)
set(PULSE_TEST_PROPERTIES TIMEOUT 300)
