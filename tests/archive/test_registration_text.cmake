target_compile_definitions(${PULSE_TEST_TARGET} PRIVATE
    PULSE_APP_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/data")
