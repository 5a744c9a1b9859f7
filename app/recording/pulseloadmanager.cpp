/*
 * Keeps the averaged waves of the pulse positions and mirrors them on charts it does not own.
 * StoreWave normalises a beat to the standard length and records its period; DrawPositionChart
 * then plots it and CommonScale gives the position charts one vertical range. Titles follow the
 * figure through nameIndex, and showSelectedTitle copies the selected one to the averaged-wave and
 * navigation charts. Null charts are tolerated, so the set also works before Attach.
 */
#include "app/recording/pulseloadmanager.h"

#include "core/text/numtext.h"
#include "platform/charts/chartmodel.h"

#include <algorithm>
#include <cmath>
#include <utility>

TPulseLoadManager::TPulseLoadManager() {
    for (int i = 0; i < kPositions; ++i)
        nameIndex[static_cast<std::size_t>(i)] = i;
    ResetAll(0);
}

// Stores the pointers only; titles and cleared lines appear with the next SetMode, UpdateTitles or
// ResetAll.
void TPulseLoadManager::Attach(const std::array<ChartModel*, kPositions>& positionCharts,
                               ChartModel* average, ChartModel* navigationChartArg,
                               ChartSeries* bubbleSeries, NameSource nameSource) {
    charts = positionCharts;
    averageChart = average;
    navigationChart = navigationChartArg;
    bubbles = bubbleSeries;
    names = std::move(nameSource);
}

QString TPulseLoadManager::nameLine(int line) const {
    return names ? names(line) : QString();
}

// The samples in waves stay. A position counts as empty afterwards because its period and filled
// flag are zero, which is what FirstEmptyChannel and AllFilled test.
int TPulseLoadManager::ResetAll(int keepSelection) {
    unsaved = 0;
    current = -1;
    navigation = 1;
    if (!(keepSelection && selected >= 0 && selected < kPositions)) selected = 0;
    // Index 12 stands for the averaged-wave chart, one past the last position.
    ClearPositionChart(kPositions);
    for (int i = 0; i < kPositions; ++i)
        ClearPositionChart(i);
    period.fill(0.0);
    filled.fill(0);
    return 1;
}

int TPulseLoadManager::ClearPosition(int i) {
    if (i < 0 || i >= kSlots) return 0;
    ClearPositionChart(i);
    auto& w = waves[static_cast<std::size_t>(i)];
    if (w.hasValues()) w.Fill(0.0, 0);
    period[static_cast<std::size_t>(i)] = 0.0;
    unsaved = 0;
    filled[static_cast<std::size_t>(i)] = 0;
    return i;
}

// A position outside 0..11 means "the one after current": with current 3 and position -1 the wave
// goes to 4. The result 0 is ambiguous, since it means either position 0 or a refused wave.
int TPulseLoadManager::StoreWave(const TEDATA& wave, double periodSamples, int position) {
    unsaved = 1;
    if (wave.count() < 10 || !wave.hasValues()) return 0;
    current = (position >= 0 && position < kPositions) ? position : current + 1;
    if (current < 0) current = 0;
    if (current >= kPositions) {
        // Held at 12, so further calls without a position keep reporting a full set instead of
        // counting on.
        current = kPositions;
        return kPositions;
    }
    auto& slot = waves[static_cast<std::size_t>(current)];
    if (wave.count() == TEDATA::kDefaultTransformSize) {
        slot.Assign(wave);
    } else {
        // The resampled copy keeps the level that resampling records; each value goes in
        // less that level, as recordings of other lengths always have.
        TEDATA copy = wave;
        copy.ResampleTo(TEDATA::kDefaultTransformSize);
        // Append adds to what is there, so the slot's earlier wave has to go first.
        slot.Clear();
        for (double v : copy.values())
            slot.Append(v - copy.mean());
    }
    // Samples become seconds: 304 samples at 380 Hz give 0.8. An unknown period becomes 1.0,
    // because 0.0 would mark the position as empty.
    period[static_cast<std::size_t>(current)] =
        periodSamples <= 0 ? 1.0 : periodSamples / samplingFrequency;
    lastStored = current;
    filled[static_cast<std::size_t>(current)] = 1;
    return current;
}

// A negative index draws the position stored last; others are clamped to 0..11.
void TPulseLoadManager::DrawPositionChart(int i) {
    if (i < 0) i = lastStored;
    i = std::clamp(i, 0, kPositions - 1);
    ChartModel* chart = charts[static_cast<std::size_t>(i)];
    if (!chart) return;
    const TEDATA& w = waves[static_cast<std::size_t>(i)];
    const int n = w.hasValues() ? w.count() : 0;
    if (n < 1) {
        // Nothing to spread over a period: the position is shown empty.
        ClearPositionChart(i);
        return;
    }
    ChartModel::Batch batch(*chart);
    for (int s = 0; s < chart->seriesCount(); ++s)
        chart->series(s)->clear();
    // Drops the fixed range of an earlier CommonScale, which sets none when no wave exceeds 1.
    chart->axis(AxisId::Left).automatic = true;

    const double T = period[static_cast<std::size_t>(i)];
    // Twenty zero points follow the wave, so the line runs on past the end of the beat.
    const int m = n + 20;
    // Milliseconds per sample: a period of 0.8 s over 128 values gives 6.25.
    const double dx = T * 1000.0 / n;
    const double rateT = T <= 0 ? 1.0 : T;
    double largest = 0.0;
    if (chart->seriesCount() > 0) {
        ChartSeries* line = chart->series(0);
        line->reserve(m);
        const auto values = w.values();
        for (int j = 0; j < m; ++j) {
            const double y = j < n ? values[static_cast<std::size_t>(j)] : 0.0;
            largest = std::max(largest, y);
            line->add(j * dx, y);
        }
    }
    // Must follow the filling of the line, because it reads the plotted points and not the stored
    // waves.
    CommonScale();
    if (chart->seriesCount() > 1) {
        ChartSeries* arrows = chart->series(1);
        arrows->clear();
        chart->axis(AxisId::Top).setMinMax(0.0, m * dx);
        // The arrow stands five samples before the end of the beat: 123 * 6.25 = 768.75 ms in the
        // example above. Its label turns the period into a rate, 60 / 0.8 = 75.0 bpm.
        const double x = (n - 5) * dx;
        const QString label =
            QString::fromStdString(numtext::formatFixedWidth(60.0 / rateT, 6, 1)) + " bpm";
        arrows->addArrow(x, 0.4 * largest, x, 0.0, label);
    }
}

// The largest absolute value over all position charts sets a symmetric range: peaks of 40 and -65
// put every chart on -65..65, so amplitudes can be compared by eye.
void TPulseLoadManager::CommonScale() {
    double largest = 0.0;
    for (ChartModel* chart : charts) {
        if (!chart || chart->seriesCount() < 1) continue;
        for (const ChartPoint& p : chart->series(0)->points())
            largest = std::max(largest, std::fabs(p.y));
    }
    // Cleared charts hold only zeros and would give a range without height.
    if (!(largest > 1.0)) return;
    for (ChartModel* chart : charts)
        if (chart) chart->axis(AxisId::Left).setMinMax(-largest, largest);
}

int TPulseLoadManager::AllFilled() const {
    for (int i = 0; i < kPositions; ++i)
        if (!filled[static_cast<std::size_t>(i)]) return 0;
    return 1;
}

// Tests period and samples rather than the filled flag, so samples left behind by ResetAll do not
// count.
int TPulseLoadManager::FirstEmptyChannel() const {
    for (int i = 0; i < kPositions; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (period[k] == 0.0 || waves[k].count() < 1 || !waves[k].hasValues()) return i;
    }
    return kPositions;
}

QString TPulseLoadManager::PositionTitle(int i) const {
    i = std::clamp(i, 0, kPositions - 1);
    // The chart's own title wins; the name table serves only while no chart is attached.
    if (const ChartModel* chart = charts[static_cast<std::size_t>(i)])
        return chart->settings().title.join('\n');
    return nameLine(nameIndex[static_cast<std::size_t>(i)]);
}

void TPulseLoadManager::SelectChannel(int n) {
    if (n == -1) n = selected;
    // A full set makes FirstEmptyChannel return 12, which becomes position 11 here.
    n = std::clamp(n, 0, kPositions - 1);
    selected = n;
    showSelectedTitle();
}

void TPulseLoadManager::showSelectedTitle() {
    if (!averageChart) return;
    const QString title = PositionTitle(selected);
    // A line of its own replaces the title on this chart only; the navigation chart still names
    // the selected position.
    averageChart->editSettings().title =
        QStringList{averageTitleLine > 0 ? nameLine(averageTitleLine) : title};
    if (navigationChart) navigationChart->editSettings().title = QStringList{title};
}

void TPulseLoadManager::FollowSelectedPosition() {
    averageTitleLine = -1;
    showSelectedTitle();
}

void TPulseLoadManager::SetMode(int newFigure) {
    newFigure = std::clamp(newFigure, 0, 1);
    UpdateTitles(newFigure, -1);
    // Swapping on a real change only: a second call with the same figure would move the bubbles
    // back. Bubbles 0 and 3 stand for positions 0, 1 and 6, 7, the pairs that order exchanges.
    if (newFigure != figure && bubbles && bubbles->count() > 3) {
        ChartPoint a = bubbles->point(0);
        ChartPoint b = bubbles->point(3);
        std::swap(a.x, b.x);
        std::swap(a.y, b.y);
        bubbles->setPoint(0, a);
        bubbles->setPoint(3, b);
    }
    figure = newFigure;
}

void TPulseLoadManager::UpdateTitles(int figureArg, int titleLine) {
    const int f = figureArg == -1 ? figure : figureArg;
    for (int i = 0; i < kPositions; ++i) {
        ChartModel* chart = charts[static_cast<std::size_t>(i)];
        if (!chart) break;
        // For figure 0, chart 0 takes name 6 and chart 6 takes name 0.
        const int k = f < 1 ? order[static_cast<std::size_t>(i)] : i;
        nameIndex[static_cast<std::size_t>(i)] = k;
        chart->editSettings().title = QStringList{nameLine(k)};
    }
    // A value of -1 leaves an existing line in force; FollowSelectedPosition is what removes it.
    if (titleLine > 0) averageTitleLine = titleLine;
    // The position charts were renamed: the instruction and the averaged-wave chart must
    // not go on naming what the selected position was called before.
    showSelectedTitle();
}

void TPulseLoadManager::ClearPositionChart(int i) {
    i = std::clamp(i, 0, kPositions);
    ChartModel* chart = i == kPositions ? averageChart : charts[static_cast<std::size_t>(i)];
    if (!chart) return;
    ChartModel::Batch batch(*chart);
    for (int s = 0; s < chart->seriesCount(); ++s)
        chart->series(s)->clear();
    if (chart->seriesCount() < 1) return;
    ChartSeries* first = chart->series(0);
    first->reserve(kClearedPoints);
    for (int x = 0; x < kClearedPoints; ++x)
        first->add(x, 0.0);
}
