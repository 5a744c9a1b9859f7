# Takes an exclusive lock on /dev/null: never alongside another test that does.
set(PULSE_TEST_PROPERTIES RESOURCE_LOCK devnull)
