# Against the sensor simulator on a real pseudo-terminal, in real time (seconds).
set(PULSE_TEST_PROPERTIES TIMEOUT 90)
pulse_realtime_test()
target_link_libraries(${PULSE_TEST_TARGET} PRIVATE sensorsim)
