/*
 * Writes blocks of samples into a chart series as a sweep that starts over at the end of its axis,
 * and separately keeps the range and histogram of a window of recent values. SetSeries has to
 * supply chart and series first, or Write returns 0. The write position carries over from block to
 * block until Reset. Each value added to the histogram side recomputes it from the whole window.
 */
#include "app/recording/seriesdata.h"

#include "core/text/numtext.h"
#include "platform/charts/chartmodel.h"

#include <QString>

#include <algorithm>
#include <bit>
#include <cmath>

TSERIESDATA::TSERIESDATA() {
    Reset();
}

// Keeps one formatted label; the returned reference changes with the next different value.
const QString& TSERIESDATA::pointLabel(double at) {
    // Compared bit for bit: 0 and -0 read differently.
    if (std::bit_cast<quint64>(at) != std::bit_cast<quint64>(labelAt_)) {
        label_ = QString::fromStdString(numtext::formatFixedWidth(at, 6, 2));
        labelAt_ = at;
    }
    return label_;
}

void TSERIESDATA::SetSeries(ChartModel* c, ChartSeries* s) {
    chart = c;
    series = s;
}

void TSERIESDATA::Reset() {
    forward = 1;
    writePos = startPos;
    ratio = 0.0;
    if (series) series->clear();
}

double TSERIESDATA::Write(const double* samples, int n, double step, int decimation,
                          bool reshape) {
    if (!series || !chart) return 0.0;
    // A negative start position skips whole blocks: from -3, three calls are dropped and the
    // fourth writes at 0.
    if (writePos < 0) {
        ++writePos;
        return 0.0;
    }
    const int d = std::max(decimation, 1);
    const ChartAxis& axis = chart->axis(series->style().horizontalAxis);
    width = static_cast<int>(axis.maximum);
    offset = static_cast<int>(axis.minimum);
    const int span = width - offset;
    if (reshape && span > 0) {
        const int count = series->count();
        if (count > span) {
            series->deleteLast(count - span);
        } else if (count < span) {
            series->reserve(span);
            for (int index = count; index < span; index += d)
                series->add(index, baseline, pointLabel(index * step * d));
        }
    }
    ratio = 1.0;
    if (n < 1 || !samples) return ratio;
    for (int j = 0; j < n; j += d) {
        const double sample = forward ? samples[j] : samples[n - 1 - j];
        // The position runs from 0 to width inclusive, then wraps.
        if (writePos < 0 || writePos > width) writePos = 0;
        x = writePos * step * d;
        if (writePos < series->count()) {
            const double replaced = series->y(writePos);
            series->setY(writePos, sample);
            // Only the last sample sets the ratio: 6 replaced by 3 gives 2. Zero would divide, so
            // it leaves 1.
            if (j + d >= n && sample != 0.0) ratio = replaced / sample;
        } else {
            series->add(writePos, sample, pointLabel(x));
        }
        value = sample;
        ++writePos;
    }
    return ratio;
}

TVarValue::TVarValue() : window(100) {}

void TVarValue::Add(double v) {
    RecomputeHistogram(v);
}

void TVarValue::RecomputeHistogram(double v) {
    window.MovingAverage(v, valueCount);
    const int kept = std::min(valueCount, kSlots);
    minimum = maximum = window.WindowValue(0);
    for (int i = 1; i < kept; ++i) {
        const double w = window.WindowValue(i);
        // The negated test also skips NaN.
        if (!(w > 0.0)) continue;
        maximum = std::max(maximum, w);
        minimum = std::min(minimum, w);
    }
    const int bins = std::clamp(binCount, 1, kSlots);
    binWidth = std::fabs(maximum - minimum) / bins;
    // Equal values would give a zero width; with 1 they all land in bin 0.
    if (binWidth == 0.0 || !std::isfinite(binWidth)) binWidth = 1.0;
    std::fill(percent.begin(), percent.begin() + bins, 0.0);
    int total = 0;
    for (int i = 0; i < kept; ++i) {
        const double w = window.WindowValue(i);
        if (!(w > 0.0)) continue;
        // With 60 to 80 in 10 bins, 65 gives 2.5 and bin 2; 80 gives 10, clamped to the last bin,
        // 9.
        double at = (w - minimum) / binWidth;
        at = std::isfinite(at) ? std::clamp(at, 0.0, double(bins - 1)) : 0.0;
        const int b = static_cast<int>(at);
        percent[static_cast<std::size_t>(b)] += 1.0;
        ++total;
    }
    // Turns counts into shares: 3 of 12 becomes 25.
    if (total > 0)
        for (int b = 0; b < bins; ++b)
            percent[static_cast<std::size_t>(b)] =
                percent[static_cast<std::size_t>(b)] / total * 100.0;
}
