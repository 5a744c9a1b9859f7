include(${CMAKE_CURRENT_LIST_DIR}/journeys.cmake)
