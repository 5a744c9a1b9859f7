# Qt-free worker tests: also run under ThreadSanitizer (tests/tsan.sh).
include(${PULSE_TESTS_DIR}/tsan.cmake)
pulse_add_tsan_twin(${CMAKE_CURRENT_LIST_DIR}/test_qi_threads.cpp core)
pulse_realtime_test()
