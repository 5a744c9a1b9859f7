# The shell's pictures (sensor tab images, splash picture) as resources.
qt_add_resources(app app_images PREFIX /app BASE ${CMAKE_CURRENT_SOURCE_DIR}/shell
    FILES shell/images/tab12.svg shell/images/tab13.svg shell/images/tab14.svg shell/images/splash.svg)
target_link_libraries(app PUBLIC Qt6::Svg)

# The build date of the window captions: the configure step's date (string(TIMESTAMP)
# honours SOURCE_DATE_EPOCH).
string(TIMESTAMP PULSE_BUILD_YEAR "%Y" UTC)
string(TIMESTAMP PULSE_BUILD_MONTH "%m" UTC)
string(TIMESTAMP PULSE_BUILD_DAY "%d" UTC)
math(EXPR PULSE_BUILD_MONTH "${PULSE_BUILD_MONTH}")
math(EXPR PULSE_BUILD_DAY "${PULSE_BUILD_DAY}")
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/shell/builddate.cpp.in ${CMAKE_CURRENT_BINARY_DIR}/builddate.cpp @ONLY)
target_sources(app PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/builddate.cpp)

# The help pages live in "manual/" next to the executable.
add_custom_target(pulse_manual ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/manual
        ${CMAKE_BINARY_DIR}/manual
    COMMENT "Help pages next to the executable")
add_dependencies(app pulse_manual)

# The recording window's figures (the man and the woman of the navigation page).
qt_add_resources(app regform_images PREFIX /app BASE ${CMAKE_CURRENT_SOURCE_DIR}/recording
    FILES recording/images/man.svg recording/images/woman.svg)
