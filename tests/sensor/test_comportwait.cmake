target_link_libraries(${PULSE_TEST_TARGET} PRIVATE sensorsim)
# The scan thread shares its result, the abort flag and the port in use with the caller:
# also run under ThreadSanitizer (tests/tsan.sh).
include(${PULSE_TESTS_DIR}/tsan.cmake)
pulse_add_tsan_twin(${CMAKE_CURRENT_LIST_DIR}/test_comportwait.cpp sensor sensorsim)
pulse_realtime_test()
