# Against the sensor simulator on a real pseudo-terminal, in real time (seconds).
set(PULSE_TEST_PROPERTIES LABELS slow TIMEOUT 90)
target_link_libraries(${PULSE_TEST_TARGET} PRIVATE sensorsim)
