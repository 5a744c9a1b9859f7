# Shared by the journey executables: the journeys and their fixture, the simulator on a
# pseudo-terminal, real time (a recording takes a minute), one test at a time per screen.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_sources(${PULSE_TEST_TARGET} PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/journeys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/journey_program.cpp
    ${CMAKE_CURRENT_LIST_DIR}/journey_checks.cpp)
target_link_libraries(${PULSE_TEST_TARGET} PRIVATE sensorsim Qt6::Test)
set(PULSE_TEST_PROPERTIES TIMEOUT 600)
pulse_realtime_test()
# The help pages where the build puts them next to the program; the journeys point the
# program's help there.
target_compile_definitions(${PULSE_TEST_TARGET} PRIVATE PULSE_BUILD_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(${PULSE_TEST_TARGET} pulse_manual)
