# The splitter starts Qi workers: also run under ThreadSanitizer (tests/tsan.sh).
include(${PULSE_TESTS_DIR}/tsan.cmake)
pulse_add_tsan_twin(${CMAKE_CURRENT_LIST_DIR}/test_wavesplit.cpp core)
pulse_realtime_test()
