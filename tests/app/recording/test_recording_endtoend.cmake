target_link_libraries(${PULSE_TEST_TARGET} PRIVATE sensorsim)
# The simulator on a real pseudo-terminal for a whole recording, in real time (a minute).
set(PULSE_TEST_PROPERTIES TIMEOUT 400)
pulse_realtime_test()
