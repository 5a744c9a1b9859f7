#pragma once
// The charts of the VEZ window's state-matrix page and hexagram page as chart
// descriptions: the bordered table of colour grids (captions, the 6 x 6 matrix and its
// edge strips), the 4 x 4 Yin-Yang balance grid and the hexagram's bars.

#include "views/vez/pages/vezmatrices.h"

#include <QString>

class ChartModel;
class TMatrixCi;

namespace vez {

inline constexpr const char* kColumnCaptionSeries = "Series5";     // Chart5
inline constexpr const char* kRowCaptionSeries = "Series6";        // Chart11
inline constexpr const char* kMatrixSeries = "ColorGridSeries1";   // Chart6
inline constexpr const char* kRightColumnSeries = "Series1";       // Chart8
inline constexpr const char* kBottomRowSeries = "ColorGridSeries2"; // Chart7
inline constexpr const char* kCornerSeries = "Series4";            // Chart9
inline constexpr const char* kFlowBalanceSeries = "ColorGridSeries3"; // Chart10
inline constexpr const char* kBalanceSeries = "Series25";          // Chart15
inline constexpr const char* kHexagramSeries = "Series8";          // Chart4

// The charts of the table, by their place in it.
struct StateMatrixCharts {
    ChartModel& columnCaptions; // top strip
    ChartModel& rowCaptions;    // left column of eight caption cells
    ChartModel& matrix;
    ChartModel& rightColumn;
    ChartModel& bottomRow;
    ChartModel& corner;
    ChartModel& flowBalance; // top-right caption
};

// Series, axes and the centre lines of the table (once per chart).
void SetupStateMatrixCharts(const StateMatrixCharts& charts);

// The texts the table's captions show for a type.
struct StateMatrixCaptions {
    QString rows[8];    // "Потоки/Ци", the six rows of the type, "Баланс Ци"
    QString factors[6]; // the factor names
    QString flowBalance;
};
StateMatrixCaptions StateMatrixCaptionTexts(int type);

// Fills the table with what the page shows; `smooth` blends the main grid's cells.
void DrawStateMatrix(const StateMatrixCharts& charts, const StateMatrixContent& content,
                     const StateMatrixCaptions& captions, bool smooth);

// Series and axes of the balance grid.
void SetupBalanceChart(ChartModel& chart);
// The balance values (one decimal) and the captions of the balance grid.
void DrawBalance(ChartModel& chart, const BalanceGrid& balance);

// Series and axes of the hexagram chart.
void SetupHexagramChart(ChartModel& chart);
struct HexagramTexts {
    QString object;     // the object's ObjectList text
    QString numberSign; // "№"
};
// Draws the hexagram of an object in the given factor order. Returns the hexagram's row
// (0..63), or -1 for an object outside 0..18 (the chart is only cleared).
int ShowHexagram(ChartModel& chart, const TMatrixCi& analyzer, int object, int order,
                 int hourElement, const HexagramTexts& texts);

// Height of the caption and edge strips for a row-caption column of this height: one of
// its eight cells.
inline int MatrixStripHeight(int rowCaptionHeight) {
    return static_cast<int>(0.125 * rowCaptionHeight);
}

} // namespace vez
