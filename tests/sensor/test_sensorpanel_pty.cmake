# The sensor panel against the sensor simulator on real pseudo-terminals, in real time.
set(PULSE_TEST_PROPERTIES TIMEOUT 120)
pulse_realtime_test()
target_link_libraries(${PULSE_TEST_TARGET} PRIVATE sensorsim)
