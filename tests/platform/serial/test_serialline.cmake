# One test opens /dev/null with an exclusive lock: never alongside another such test.
set(PULSE_TEST_PROPERTIES RESOURCE_LOCK devnull)
pulse_realtime_test()
