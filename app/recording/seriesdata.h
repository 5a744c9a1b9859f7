#pragma once
// Sweeps and rate statistics of the recording window. TSERIESDATA writes blocks of samples
// into a chart series like an oscilloscope: the newest samples overwrite the oldest at a
// moving write position, which wraps at the end of the horizontal axis. TVarValue keeps the
// last rate values and their histogram.

#include "core/wave/wavefiltr.h"

#include <QString>

#include <array>
#include <limits>

class ChartModel;
class ChartSeries;

class TSERIESDATA {
public:
    TSERIESDATA();

    // Binds the series and the chart whose horizontal axis the sweep spans.
    void SetSeries(ChartModel* chart, ChartSeries* series);
    // forward := 1, writePos := startPos, ratio := 0; the bound series is emptied.
    void Reset();
    // Writes n samples (every decimation-th) at the write position, x in units of
    // step x decimation. With reshape the series first takes as many points as the axis
    // spans (filler points at baseline). Returns the replaced y over the last sample (1.0
    // when nothing was replaced or the sample is 0); 0 without a series or while a
    // negative write position counts up.
    double Write(const double* samples, int n, double step, int decimation, bool reshape);

    ChartModel* chart = nullptr;
    ChartSeries* series = nullptr;
    int writePos = 0;
    int width = 0;
    int offset = 0;
    double ratio = 0.0;
    double value = 0.0;
    double x = 0.0;
    double baseline = 0.0;
    int startPos = 0;
    int forward = 1;

private:
    const QString& pointLabel(double at);

    // A sweep adds the point at the end of its axis again at every wrap: the label of the
    // last point added is kept to be shared.
    double labelAt_ = std::numeric_limits<double>::quiet_NaN();
    QString label_;
};

class TVarValue {
public:
    static constexpr int kSlots = 2000;

    TVarValue();

    // Adds a value and recomputes the histogram.
    void Add(double v);
    void RecomputeHistogram(double v);

    std::array<double, kSlots> counts{};
    // The share of each histogram bin in percent.
    std::array<double, kSlots> percent{};
    double binWidth = 1.0;
    double minimum = 0.0;
    double maximum = 0.0;
    // Its moving-average window holds the last valueCount values (zeros before).
    TWAVE_FILTR window;
    double lowBound = 50.0;
    double highBound = 150.0;
    int valueCount = 100;
    int binCount = 100;
};
