# Keys and mouse go through Qt's test functions, so that shortcuts see them as from a user.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(${PULSE_TEST_TARGET} PRIVATE Qt6::Test)
