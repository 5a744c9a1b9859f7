#pragma once
// The entry of the benchmarks without widgets: a core application with numbers pinned as
// the program pins them.

#include "core/text/numtext.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

inline int runCoreBenchmarks(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    numtext::pinNumericLocale();
    benchmark::Initialize(&argc, argv);
    // A mistyped flag would otherwise run every benchmark unfiltered.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
