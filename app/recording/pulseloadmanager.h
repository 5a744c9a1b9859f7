#pragma once
// The twelve pulse positions of one recording: for each position an averaged wave of 128
// values, its period and a filled flag, the selected and the current position, the figure
// whose layout the titles follow, and the charts that show them. The charts, the bubble
// series and the position names are lent by the recording window, which outlives the set.

#include "core/wave/tedata.h"

#include <QString>

#include <array>
#include <functional>

class ChartModel;
class ChartSeries;

class TPulseLoadManager {
public:
    static constexpr int kPositions = 12;
    static constexpr int kSlots = 16;
    // Points of a cleared chart (x = 0..1199, y = 0).
    static constexpr int kClearedPoints = 1200;
    // Bubbles on the navigation chart: bubble b stands for positions 2b and 2b + 1.
    static constexpr int kBubbles = 6;
    // The name lines of the position charts: 12 names, then the trigram title and the
    // navigation hint.
    static constexpr int kTrigramTitleLine = 12;
    static constexpr int kNavigationHintLine = 13;

    // Reads line i of the position names (the window's translated table).
    using NameSource = std::function<QString(int)>;

    TPulseLoadManager();
    TPulseLoadManager(const TPulseLoadManager&) = delete;
    TPulseLoadManager& operator=(const TPulseLoadManager&) = delete;

    // The window lends its charts (position order), the averaged-wave and the navigation
    // chart, the bubble series and the position names.
    void Attach(const std::array<ChartModel*, kPositions>& positionCharts, ChartModel* average,
                ChartModel* navigationChart, ChartSeries* bubbleSeries, NameSource names);

    int ResetAll(int keepSelection);
    int ClearPosition(int i);
    // Returns the position stored, 12 when the set is full, 0 for a wave too short.
    int StoreWave(const TEDATA& wave, double periodSamples, int position);
    void DrawPositionChart(int i);
    void CommonScale();
    int AllFilled() const;
    // The first empty position, 12 when every position holds a wave.
    int FirstEmptyChannel() const;
    // -1 keeps the selected position. The averaged-wave chart takes the position's title
    // unless it holds a line of its own (the trigram title).
    void SelectChannel(int n);
    void SetMode(int newFigure);
    // A titleLine above 0 gives the averaged-wave chart that line until
    // FollowSelectedPosition; otherwise it keeps naming the selected position, renamed with
    // the figure and the language.
    void UpdateTitles(int figureArg, int titleLine);
    // The averaged-wave chart names the selected position again.
    void FollowSelectedPosition();
    void ClearPositionChart(int i);
    int PositionsChanged() const { return current != selected ? 1 : 0; }

    // The title the chart of position i shows.
    QString PositionTitle(int i) const;

    // Swaps positions 0 and 6, 1 and 7: the woman's layout.
    static constexpr std::array<int, kPositions> order{6, 7, 2, 3, 4, 5, 0, 1, 8, 9, 10, 11};
    std::array<int, kPositions> nameIndex{};
    std::array<ChartModel*, kPositions> charts{};
    ChartModel* averageChart = nullptr;
    ChartModel* navigationChart = nullptr;
    NameSource names;
    ChartSeries* bubbles = nullptr;
    std::array<TEDATA, kSlots> waves{};
    std::array<int, kSlots> filled{};
    std::array<double, kSlots> period{};
    // 1 shows the man, 0 the woman.
    int figure = 1;
    int unsaved = 0;
    int current = -1;
    int lastStored = 0;
    int navigation = 1;
    int selected = 0;
    double samplingFrequency = 380.0;
    QString sensorText;
    // The name line the averaged-wave chart holds as its own title; -1 while it names the
    // selected position.
    int averageTitleLine = -1;

private:
    QString nameLine(int line) const;
    // The selected position's title on the averaged-wave and the navigation chart (the
    // instruction of the navigation page), or the averaged-wave chart's own line.
    void showSelectedTitle();
};
