#pragma once
// The entry of the benchmarks that need widgets: an offscreen application (unless the
// caller chose a platform) with numbers pinned as the program pins them.

#include "core/text/numtext.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <functional>

// `whileTheApplicationLives` ends what a benchmark kept across runs (widgets) before the
// application goes.
inline int runOffscreenBenchmarks(int argc, char** argv,
                                  const std::function<void()>& whileTheApplicationLives = {}) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    numtext::pinNumericLocale();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (whileTheApplicationLives) whileTheApplicationLives();
    benchmark::Shutdown();
    return 0;
}
