target_link_libraries(${PULSE_TEST_TARGET} PRIVATE sensorsim)
