# ThreadSanitizer runs of Qt-free tests. Debian's Qt is not instrumented, so a test that
# goes through Qt's event loop or the shared test main (which creates a QApplication)
# gives false reports under TSan. A test whose code needs only std::thread and the
# drained queue gets a twin here: the same source with GoogleTest's own main, linked with
# the named layers only, labelled "tsan". Only a -DPULSE_TSAN=ON build makes twins;
# tests/tsan.sh builds the target "tsan_tests" in build-tsan and runs the label.
#
# From a sidecar "test_<name>.cmake":
#     include(${PULSE_TESTS_DIR}/tsan.cmake)
#     pulse_add_tsan_twin(${CMAKE_CURRENT_LIST_DIR}/test_<name>.cpp core)
function(pulse_add_tsan_twin source)
    if(NOT PULSE_TSAN)
        return()
    endif()
    set(_twin ${PULSE_TEST_TARGET}_tsan)
    add_executable(${_twin} ${source})
    target_compile_options(${_twin} PRIVATE ${PULSE_WARNINGS})
    target_link_libraries(${_twin} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main Threads::Threads)
    gtest_discover_tests(${_twin}
        DISCOVERY_TIMEOUT 120
        PROPERTIES LABELS tsan TIMEOUT 300
            ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1")
    if(NOT TARGET tsan_tests)
        add_custom_target(tsan_tests)
    endif()
    add_dependencies(tsan_tests ${_twin})
endfunction()
