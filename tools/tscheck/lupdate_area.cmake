# Runs lupdate over the sources of one translation area into its two catalogues.
#   -DLUPDATE=<lupdate> -DSOURCE_DIR=<repository> -DAREA=<area> -DTS_DIR=<folder of the pair>
# The area's sources are listed in <repository>/translations/<area>.sources, one glob per
# line relative to the repository root ('#' starts a comment). Locations are left out of
# the catalogues so that moving code does not touch them.
file(STRINGS ${SOURCE_DIR}/translations/${AREA}.sources _lines)
set(_files "")
foreach(_line ${_lines})
    string(STRIP "${_line}" _line)
    if(_line STREQUAL "" OR _line MATCHES "^#")
        continue()
    endif()
    file(GLOB _found ${SOURCE_DIR}/${_line})
    list(APPEND _files ${_found})
endforeach()
if(NOT _files)
    message(FATAL_ERROR "translations/${AREA}.sources names no existing file")
endif()
list(REMOVE_DUPLICATES _files)
list(SORT _files)
foreach(_lang en zh_CN)
    execute_process(
        COMMAND ${LUPDATE} -silent -locations none -no-obsolete -source-language ru
            -target-language ${_lang} -I ${SOURCE_DIR} ${_files}
            -ts ${TS_DIR}/${AREA}_${_lang}.ts
        RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0)
        message(FATAL_ERROR "lupdate failed for ${AREA}_${_lang}.ts")
    endif()
endforeach()
