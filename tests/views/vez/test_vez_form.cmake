# Mouse and key clicks go through Qt's test library (shortcuts included).
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(${PULSE_TEST_TARGET} PRIVATE Qt6::Test)
# Real-time waits on the analysis workers and on the window's timers.
set(PULSE_TEST_PROPERTIES TIMEOUT 300)
