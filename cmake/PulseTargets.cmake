# One static library per folder. Sources are globbed so that a new file in a layer
# needs no edit of a shared list; a folder may add a file "<folder>/extra.cmake"
# for settings of its own (it runs after the library target exists).
function(pulse_add_layer name)
    cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
    file(GLOB _src CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${name} STATIC ${_src})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
    target_compile_options(${name} PRIVATE ${PULSE_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/extra.cmake)
        include(${CMAKE_CURRENT_SOURCE_DIR}/extra.cmake)
    endif()
endfunction()
