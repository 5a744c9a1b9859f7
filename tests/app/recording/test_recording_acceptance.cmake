target_link_libraries(${PULSE_TEST_TARGET} PRIVATE acceptance_grid)
# Each case runs up to 150 s of sensor time in virtual time, a few seconds under ASan.
set(PULSE_TEST_PROPERTIES TIMEOUT 300)
