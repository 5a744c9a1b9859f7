# Against the sensor simulator on real pseudo-terminals, in real time (seconds).
set(PULSE_TEST_PROPERTIES TIMEOUT 60)
pulse_realtime_test()
target_link_libraries(${PULSE_TEST_TARGET} PRIVATE sensorsim)
