target_sources(${PULSE_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/journey_checks.cpp)
