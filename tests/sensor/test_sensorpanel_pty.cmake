# The sensor panel against the sensor simulator on real pseudo-terminals, in real time.
set(PULSE_TEST_PROPERTIES LABELS slow TIMEOUT 120)
target_link_libraries(${PULSE_TEST_TARGET} PRIVATE sensorsim)
