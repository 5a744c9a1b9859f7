target_link_libraries(${PULSE_BENCH_TARGET} PRIVATE sensorsim)
