# The CTest test translations_complete: every area's catalogues, refreshed by lupdate from
# the current sources into temporary copies, must hold a finished translation of every
# message with the same placeholders as its source.
#   -DLUPDATE=<lupdate> -DCHECKER=<pulse-ts-check> -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch>
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(GLOB _catalogues ${SOURCE_DIR}/translations/*.ts)
foreach(_ts ${_catalogues})
    file(COPY ${_ts} DESTINATION ${WORK_DIR})
endforeach()
file(GLOB _areas ${SOURCE_DIR}/translations/*.sources)
foreach(_area_file ${_areas})
    get_filename_component(_area ${_area_file} NAME_WE)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -DLUPDATE=${LUPDATE} -DSOURCE_DIR=${SOURCE_DIR}
            -DAREA=${_area} -DTS_DIR=${WORK_DIR}
            -P ${CMAKE_CURRENT_LIST_DIR}/lupdate_area.cmake
        RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0)
        message(FATAL_ERROR "lupdate of area ${_area} failed")
    endif()
endforeach()
file(GLOB _checked ${WORK_DIR}/*.ts)
if(NOT _checked)
    message(FATAL_ERROR "no catalogue in translations/")
endif()
execute_process(COMMAND ${CHECKER} ${_checked} RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "translations incomplete (catalogues refreshed from the sources: the "
        "developer target update_translations writes them back into translations/)")
endif()
