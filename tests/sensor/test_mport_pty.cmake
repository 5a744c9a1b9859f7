# Against the sensor simulator on real pseudo-terminals, in real time (seconds).
set(PULSE_TEST_PROPERTIES LABELS slow TIMEOUT 60)
target_link_libraries(${PULSE_TEST_TARGET} PRIVATE sensorsim)
