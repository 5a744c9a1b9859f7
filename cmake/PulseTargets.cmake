# One static library per layer folder. Sources are globbed so that a new file in a layer
# needs no edit of a shared list (RECURSE takes the subfolders too: the core is one
# library over its domain folders). A folder may add a file "<folder>/extra.cmake" for
# settings of its own (it runs after the library target exists).
#
# Every layer is recorded with its folder and the layers it links, for the layering
# check (tools/check_layers.sh) that reads the #include lines of every source.
function(pulse_add_layer name)
    cmake_parse_arguments(ARG "RECURSE" "" "LINK" ${ARGN})
    if(ARG_RECURSE)
        file(GLOB_RECURSE _src CONFIGURE_DEPENDS
            ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    else()
        file(GLOB _src CONFIGURE_DEPENDS
            ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    endif()
    add_library(${name} STATIC ${_src})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${PULSE_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/extra.cmake)
        include(${CMAKE_CURRENT_SOURCE_DIR}/extra.cmake)
    endif()
    file(RELATIVE_PATH _folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(GLOBAL APPEND PROPERTY PULSE_LAYERS ${name})
    set_property(GLOBAL PROPERTY PULSE_LAYER_FOLDER_${name} ${_folder})
endfunction()

# Writes "<folder> <library> <linked layer libraries...>" per layer, one line each, to
# ${CMAKE_BINARY_DIR}/layers.txt; the executable "pulse" is the top layer (main.cpp).
function(pulse_write_layer_map)
    get_property(_layers GLOBAL PROPERTY PULSE_LAYERS)
    set(_out "")
    foreach(_l ${_layers} pulse)
        if(_l STREQUAL "pulse")
            set(_folder main.cpp)
        else()
            get_property(_folder GLOBAL PROPERTY PULSE_LAYER_FOLDER_${_l})
        endif()
        get_target_property(_links ${_l} LINK_LIBRARIES)
        set(_own "")
        foreach(_k ${_links})
            if(_k IN_LIST _layers)
                list(APPEND _own ${_k})
            endif()
        endforeach()
        string(REPLACE ";" " " _own "${_own}")
        string(APPEND _out "${_folder} ${_l} ${_own}\n")
    endforeach()
    file(WRITE ${CMAKE_BINARY_DIR}/layers.txt "${_out}")
endfunction()
