# FFTW is the yardstick for the wave vector's own transform; only this benchmark links it.
find_path(FFTW3_INCLUDE_DIR fftw3.h REQUIRED)
find_library(FFTW3_LIB fftw3 REQUIRED)
target_include_directories(${PULSE_BENCH_TARGET} SYSTEM PRIVATE ${FFTW3_INCLUDE_DIR})
target_link_libraries(${PULSE_BENCH_TARGET} PRIVATE ${FFTW3_LIB})
