#pragma once
// The statistics summary: the six factor rows of every selected stored result as one trend
// row per recording, three 72-value sums ranked, and the ten best of each sum drawn as ten
// trend lines over the recordings.
//
// Index i (0..71): i < 36 the yang meridian of a pair, else the yin one; factor row
// (i mod 36) div 6; column (i mod 36) mod 6, the meridian pair GB/LR, SI/HT, ST/SP, LI/LU,
// BL/KI, TE/PC.

#include <QColor>
#include <QStringList>

#include <array>
#include <vector>

class ChartModel;
class Dataset;

inline int TopIndexRow(int i) { return (i % 36) / 6; }
inline bool TopIndexIsFirstHalf(int i) { return i < 36; }
inline int TopIndexOrgan(int i) { return (i % 36) % 6; }

// The meridian of column j's yang organ in the KRV channel order (the yin one follows it).
inline constexpr std::array<int, 6> kPairMeridian{0, 6, 2, 8, 4, 10};

class TColorCi {
public:
    // The colour of a factor row (clamped to 0..5) in a set (0 strong, 1 light).
    QColor Colour(int row, int set);
    QColor colour; // the colour found last
};

struct TrendRow {
    double A[36] = {};
    double B[36] = {};
    double spare = 0.0;
    int number = 0;
    double date = 0.0;
    double value(int i) const { return i < 36 ? A[i] : B[i - 36]; }
};

class TDataStat : public TColorCi {
public:
    QColor rowColourHalf, rowColour, pairColour;
    int N = 0;
    std::array<int, 72> order1{}, order2{}, order3{};
    std::array<double, 72> S1{}, S2{}, S3{};
    int sortMode = 0;
    std::vector<TrendRow> rows;

    void AllocRows(int n);
    void Reset();
    void SortAll();
    void SortTop(std::array<double, 72>& values, std::array<int, 72>& order);
    bool Accepts(int i) const;
    void SetColours(int i);
};

// Fills stat from the list's selected rows with a result (all rows visited in list order);
// returns N. With N 0 stat keeps what it had.
int BuildStatSummary(Dataset& list, TDataStat& stat);

// The three chart models of the summary (Chart1, Chart3, Chart4): their series are
// replaced. memoText: the 27 lines of factor and organ names.
void BuildTopCharts(TDataStat& stat, const QStringList& memoText,
                    const std::array<ChartModel*, 3>& charts);

// Series count of each top-10 chart.
inline constexpr int kTopSeries = 10;
// Prepares an empty top-10 chart (ten line series, point labels on the bottom axis).
void setupTopChart(ChartModel& chart);
