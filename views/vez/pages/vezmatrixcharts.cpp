/*
 * Turns prepared matrix, balance and hexagram data into chart cells and bars. The setup functions
 * create the named series and fix the axes; the draw functions find those series by name, clear
 * them and refill them. DrawStateMatrix and DrawBalance use the found series directly, so their
 * setup must have run on the same charts first, whereas ShowHexagram runs its own setup. Captions
 * come from shared text tables at draw time, and cell coordinates have to agree with the axis
 * origins chosen in setup.
 */
#include "views/vez/pages/vezmatrixcharts.h"

#include "core/text/numtext.h"
#include "platform/charts/chartmodel.h"
#include "platform/charts/chartutils.h"
#include "views/common/analysisobjects.h"
#include "views/vez/pages/vezhexagram.h"
#include "views/vez/vezobjects.h"
#include "views/vez/veztexts.h"

namespace vez {

namespace {

// Reuses a series of that name if the chart has one, so running setup again adds no duplicate.
ChartSeries* gridSeries(ChartModel& chart, const char* name) {
    const QString n = QString::fromLatin1(name);
    if (ChartSeries* s = chart.findSeries(n)) return s;
    return chart.addSeries(SeriesKind::ColorGrid, n);
}

// A colour grid of cols x rows cells starting at (x0, z0), filling the chart: no axes,
// titles or legend, row z0 at the top.
ChartSeries* setupGrid(ChartModel& chart, const char* name, double x0, int cols, double z0,
                       int rows) {
    ChartSettings& st = chart.editSettings();
    st.axesVisible = false;
    st.legendVisible = false;
    st.plotFillsChart = true;
    st.title.clear();
    st.foot.clear();
    // The axis gives one unit to a cell: six columns from 0 span 0..6, while their cells are added
    // at x = 0..5.
    chart.axis(AxisId::Bottom).setMinMax(x0, x0 + cols);
    ChartAxis& left = chart.axis(AxisId::Left);
    left.setMinMax(z0, z0 + rows);
    left.inverted = true;
    return gridSeries(chart, name);
}

// The result is null when the series has not been created; SetupHexagramChart relies on that to
// decide whether to add it.
ChartSeries* series(ChartModel& chart, const char* name) {
    return chart.findSeries(QString::fromLatin1(name));
}

// Caption cells stand on the palette's middle colour: value 0 in a series of zeros.
void addCaption(ChartSeries& s, double x, double z, const QString& text) {
    s.addCell(x, z, 0.0, text);
}

} // namespace

void SetupStateMatrixCharts(const StateMatrixCharts& c) {
    setupGrid(c.columnCaptions, kColumnCaptionSeries, 0.0, 6, 0.0, 1);
    setupGrid(c.rowCaptions, kRowCaptionSeries, 0.0, 1, 0.0, 8);
    ChartSeries* main = setupGrid(c.matrix, kMatrixSeries, 0.0, 6, 0.0, 6);
    main->editStyle().cellValuesVisible = true;
    // Both centre lines are added together, so finding the first is enough to know that neither
    // must be added again.
    if (!c.matrix.tool(QStringLiteral("ChartTool1"))) {
        for (AxisId axis : {AxisId::Bottom, AxisId::Left}) {
            ChartTool line;
            line.kind = ToolKind::ColorLine;
            line.name = axis == AxisId::Bottom ? QStringLiteral("ChartTool1")
                                               : QStringLiteral("ChartTool2");
            line.axis = axis;
            // Halfway along an axis of 0..6, between indices 2 and 3. The lines thus mark the same
            // four quadrants that ComputeBalance sums.
            line.value = 3.0;
            line.color = QColor(128, 128, 128);
            line.penWidth = 2;
            c.matrix.addTool(line);
        }
    }
    // The right column starts at x = 1 and the corner at (1, 1); DrawStateMatrix adds their cells
    // at those coordinates, so change both places together.
    setupGrid(c.rightColumn, kRightColumnSeries, 1.0, 1, 0.0, 6);
    setupGrid(c.bottomRow, kBottomRowSeries, 0.0, 6, 0.0, 1);
    setupGrid(c.corner, kCornerSeries, 1.0, 1, 1.0, 1);
    setupGrid(c.flowBalance, kFlowBalanceSeries, 0.0, 1, 0.0, 1);
}

StateMatrixCaptions StateMatrixCaptionTexts(int type) {
    const StringTable& t = MemoTextSource();
    StateMatrixCaptions out;
    // The type affects only the six middle row captions. The first and last row captions, the
    // factor names and the flow caption are the same lines for all types.
    const int base = RowCaptionBase(type);
    out.rows[0] = t.line(6);
    for (int r = 0; r < 6; ++r)
        out.rows[r + 1] = t.line(base + r);
    out.rows[7] = t.line(7);
    for (int c = 0; c < 6; ++c)
        out.factors[c] = t.line(c);
    out.flowBalance = t.line(8);
    return out;
}

void DrawStateMatrix(const StateMatrixCharts& c, const StateMatrixContent& m,
                     const StateMatrixCaptions& captions, bool smooth) {
    // The batches live until the function returns, so the changes to the seven charts below fall
    // within them.
    ChartModel::Batch b1(c.columnCaptions), b2(c.rowCaptions), b3(c.matrix), b4(c.rightColumn),
        b5(c.bottomRow), b6(c.corner), b7(c.flowBalance);

    ChartSeries* rows = series(c.rowCaptions, kRowCaptionSeries);
    rows->clear();
    for (int i = 0; i < 8; ++i)
        addCaption(*rows, 0.0, i, captions.rows[i]);
    ChartSeries* flow = series(c.flowBalance, kFlowBalanceSeries);
    flow->clear();
    addCaption(*flow, 0.0, 0.0, captions.flowBalance);
    ChartSeries* columns = series(c.columnCaptions, kColumnCaptionSeries);
    columns->clear();
    for (int i = 0; i < 6; ++i)
        addCaption(*columns, i, 0.0, captions.factors[i]);

    // The colour range is symmetric about 0 by the series itself: no hidden row of +-m.
    ChartSeries* main = series(c.matrix, kMatrixSeries);
    // Cells are appended, so without clearing first a redraw would pile new cells on the old ones.
    main->clear();
    main->editStyle().smooth = smooth;
    main->reserve(36);
    for (int r = 0; r < 6; ++r)
        for (int col = 0; col < 6; ++col)
            main->addCell(col, r, m.cells[r][col], CellMark(m.cells[r][col]));

    // The corner and the two edge strips get values without a cell text, unlike the main grid,
    // whose cells carry a CellMark.
    ChartSeries* corner = series(c.corner, kCornerSeries);
    corner->clear();
    corner->addCell(1.0, 1.0, m.corner);
    ChartSeries* bottom = series(c.bottomRow, kBottomRowSeries);
    bottom->clear();
    for (int i = 0; i < 6; ++i)
        bottom->addCell(i, 0.0, m.bottom[i]);
    ChartSeries* right = series(c.rightColumn, kRightColumnSeries);
    right->clear();
    for (int i = 0; i < 6; ++i)
        right->addCell(1.0, i, m.right[i]);
}

void SetupBalanceChart(ChartModel& chart) {
    // Coordinates start at 1 to match the x and z in 1..4 that BalanceCellNumber expects.
    ChartSeries* s = setupGrid(chart, kBalanceSeries, 1.0, 4, 1.0, 4);
    s->editStyle().cellValuesVisible = true;
}

void DrawBalance(ChartModel& chart, const BalanceGrid& balance) {
    ChartModel::Batch batch(chart);
    ChartSeries* s = series(chart, kBalanceSeries);
    s->clear();
    const StringTable& text = MemoTextSource();
    const StringTable& words = MemoLangSindrom();
    for (int z = 1; z <= 4; ++z) {
        for (int x = 1; x <= 4; ++x) {
            // The first row and first column hold captions, the other nine cells values. The grid
            // row picks the factor group and the grid column the row group: x = 2, z = 4 shows
            // balance[2][0], the first row group summed over both factor groups.
            if (x >= 2 && z >= 2) {
                const double v = BalanceCellValue(balance[z - 2][x - 2]);
                s->addCell(x, z, v, QString::fromStdString(numtext::formatFixed(v, 1)));
                continue;
            }
            QString caption;
            // Seven cells get here, numbers 0..4, 8 and 12, and each has a caption of its own. For
            // example x = 1, z = 3 is cell 8, which is Yin.
            switch (BalanceCaptionOf(BalanceCellNumber(x, z))) {
            case BalanceCaption::FlowsQi:
                caption = text.line(6);
                break;
            case BalanceCaption::FlowBalance:
                caption = text.line(8);
                break;
            case BalanceCaption::QiBalance:
                caption = text.line(7);
                break;
            case BalanceCaption::Yang:
                caption = words.line(2);
                break;
            case BalanceCaption::Yin:
                caption = words.line(1);
                break;
            case BalanceCaption::None:
                break;
            }
            addCaption(*s, x, z, caption);
        }
    }
}

void SetupHexagramChart(ChartModel& chart) {
    ChartSettings& st = chart.editSettings();
    st.axesVisible = false;
    st.legendVisible = false;
    // The 0..100 ranges leave a margin around the bars, which lie between x = 30 and 70 and have y
    // from 10 to 85.
    chart.axis(AxisId::Bottom).setMinMax(0.0, 100.0);
    chart.axis(AxisId::Left).setMinMax(0.0, 100.0);
    // Colour and bar height are set when the series is created; later calls leave an existing
    // series as it is.
    if (!series(chart, kHexagramSeries)) {
        ChartSeries* s = chart.addSeries(SeriesKind::Gantt, QString::fromLatin1(kHexagramSeries));
        s->editStyle().color = Qt::black;
        s->editStyle().ganttHeight = 8.0;
    }
}

int ShowHexagram(ChartModel& chart, const TMatrixCi& analyzer, int object, int order,
                 int hourElement, const HexagramTexts& texts) {
    ChartModel::Batch batch(chart);
    // Old bars and title go before the object is checked, so a rejected object does not keep
    // showing the previous hexagram.
    ClearAllSeries(chart);
    ChartSettings& st = chart.editSettings();
    st.title.clear();
    if (!isObject(object)) return -1;
    const int b = HexagramBits(analyzer, object, order, hourElement);
    st.title = QStringList{texts.object, HexagramTitle(texts.numberSign, b)};
    st.foot.clear();
    applyAnalysisObjectGradient(st.background, colourObject(object, hourElement));
    // Must come before the lookup below, which would find no series on a chart that was not set up
    // yet.
    SetupHexagramChart(chart);
    ChartSeries* s = series(chart, kHexagramSeries);
    // A yang line adds one bar and a yin line two, so row 63 draws six bars and row 0 twelve.
    for (const HexagramBar& bar : HexagramBars(b))
        s->addGantt(bar.from, bar.to, bar.y, QString(), Qt::black);
    return b;
}

} // namespace vez
