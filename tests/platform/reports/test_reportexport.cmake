# The workbook check reads the XLSX package (a zip file) itself.
find_package(ZLIB REQUIRED)
target_link_libraries(${PULSE_TEST_TARGET} PRIVATE ZLIB::ZLIB)
