# Clicks go through Qt's test functions; the model tester checks the grids during an import.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(${PULSE_TEST_TARGET} PRIVATE Qt6::Test)
