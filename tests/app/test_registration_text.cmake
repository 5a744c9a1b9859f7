target_compile_definitions(${PULSE_TEST_TARGET} PRIVATE
    PULSE_APP_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/app/data")
