/*
 * Puts the values of the four views onto chart models, with one Setup and one Draw function for
 * each chart. Setup finds or creates the named series and sets their style, and Draw then writes
 * the numbers, labels and colours. The three bar chart Draws run their own Setup first, so they
 * also work on a chart that has none of these series, while DrawUSin relies on SetupUSinChart
 * having attached the star. A Draw function opens a batch and its Setup opens another inside it,
 * so batches must be able to nest.
 */
#include "views/vez/pages/vezqiviews.h"

#include "platform/charts/chartmodel.h"
#include "views/common/analysisobjects.h"
#include "views/vez/pages/vezstar.h"

namespace vez {

namespace {

// The lookup by name makes a Setup repeatable: a second run gets the same series back instead of
// adding a twin. The kind matters only for a new series, as one that is found is returned
// unchanged.
ChartSeries* series(ChartModel& chart, const char* name, SeriesKind kind) {
    const QString n = QString::fromLatin1(name);
    if (ChartSeries* s = chart.findSeries(n)) return s;
    return chart.addSeries(kind, n);
}

void titleAndColours(ChartModel& chart, const QString& title, int colourObject) {
    ChartSettings& st = chart.editSettings();
    st.title = QStringList{title};
    applyAnalysisObjectGradient(st.background, colourObject);
}

// Bars of a designed series keep their count: the view rewrites each point.
void ensurePoints(ChartSeries& s, int count) {
    // For a count of 6, a series of 4 points gains two zeros and one of 8 has its last 2 deleted.
    // Points that stay keep their values until a Draw function overwrites them.
    while (s.count() < count)
        s.addValue(0.0);
    if (s.count() > count) s.deleteLast(s.count() - count);
}

} // namespace

void SetupUSinChart(ChartModel& chart, TSTARXY& star) {
    ChartModel::Batch batch(chart);
    ChartSettings& st = chart.editSettings();
    st.title.clear();
    st.legendVisible = false;
    st.axesVisible = false;
    st.plotFillsChart = true;
    for (AxisId id : {AxisId::Left, AxisId::Bottom}) {
        ChartAxis& a = chart.axis(id);
        a.setMinMax(0.0, 1.0);
        a.visible = false;
        a.gridVisible = false;
        a.labelsVisible = false;
    }
    // The index in kStarPieSeries becomes the slot, and the slot is the node number, so reordering
    // those names would move the pies to other nodes.
    for (std::size_t k = 0; k < kStarPieSeries.size(); ++k)
        star.Attach(series(chart, kStarPieSeries[k], SeriesKind::Pie), static_cast<int>(k));
    // The arrows over the pies: their labels stand on their shafts (the chart keeps them
    // apart).
    ChartSeries* arrows = series(chart, kStarArrowSeries, SeriesKind::Arrow);
    arrows->editStyle().marksVisible = true;
    arrows->editStyle().lineWidth = 2;
    star.Attach(arrows, kStarNodes);
    // DrawArrows and the before-draw hook use this bound pointer, not slot 6, so without this call
    // the star would have no arrows.
    star.BindStarSeries(arrows);
    star.AttachChart(&chart);
    // Runs last because SetNode fills only attached pies and DrawArrows needs the bound series.
    // The value -1 keeps the node sizes the star already has, and 0.5 splits each pie in halves.
    for (int k = 0; k < kStarNodes; ++k)
        star.SetNode(k, -1.0, 0.5, k == kStarNodes - 1);
}

void SetupQiCirculationChart(ChartModel& chart) {
    ChartModel::Batch batch(chart);
    chart.editSettings().legendVisible = false;
    ChartSeries* bars = series(chart, kCirculationSeries, SeriesKind::Bar);
    bars->editStyle().marksVisible = true;
    // The factors are told apart by colour; the marks carry the numbers.
    chart.axis(AxisId::Bottom).labelsVisible = false;
    // DrawQiCirculation writes points 0..5 by index, so they must exist before it does.
    ensurePoints(*bars, kFactorCount);
}

void SetupQiCurvatureChart(ChartModel& chart) {
    ChartModel::Batch batch(chart);
    chart.editSettings().legendVisible = false;
    ChartSeries* bars = series(chart, kCurvatureSeries, SeriesKind::Bar);
    // Each bar's factor stands under it on the axis: a mark would name it a second time,
    // over the short bars beside it.
    bars->editStyle().marksVisible = false;
}

void SetupSyndromeChart(ChartModel& chart) {
    ChartModel::Batch batch(chart);
    chart.editSettings().legendVisible = false;
    const QColor colours[3] = {QColor(120, 150, 230), QColor(230, 120, 110), QColor(150, 200, 140)};
    for (std::size_t k = 0; k < kSyndromeSeries.size(); ++k) {
        ChartSeries* s = series(chart, kSyndromeSeries[k], SeriesKind::Bar);
        s->editStyle().color = colours[k];
        // The whole Qi's share stands under its bars as their category: a mark would say
        // it twice, where the two parts' marks need the room.
        s->editStyle().marksVisible = k > 0;
        // Two points for each series, Yang and Yin, which DrawSyndromeChart addresses as 0 and 1.
        ensurePoints(*s, 2);
    }
}

void DrawUSin(ChartModel& chart, TSTARXY& star, const USinNodes& nodes, int colourObject) {
    ChartModel::Batch batch(chart);
    applyAnalysisObjectGradient(chart.editSettings().background, colourObject);
    // Must precede SetNode, which picks the pie colours through RelationIndex and so through
    // selfElement. Set afterwards, the pies would show the colours of the previous object.
    star.selfElement = nodes.selfElement;
    for (int k = 0; k < kStarNodes; ++k)
        star.SetNode(k, nodes.value[static_cast<std::size_t>(k)],
                     nodes.fraction[static_cast<std::size_t>(k)], k == kStarNodes - 1);
}

void DrawQiCirculation(ChartModel& chart, const std::array<QiBar, kFactorCount>& bars,
                       const QString& title, int colourObject) {
    ChartModel::Batch batch(chart);
    SetupQiCirculationChart(chart);
    titleAndColours(chart, title, colourObject);
    ChartSeries* s = chart.findSeries(QString::fromLatin1(kCirculationSeries));
    for (int j = 0; j < kFactorCount; ++j) {
        const QiBar& b = bars[static_cast<std::size_t>(j)];
        s->setLabel(j, b.label);
        s->setY(j, b.height);
        s->setColor(j, b.colour);
    }
}

void DrawQiCurvature(ChartModel& chart, const std::vector<QiBar>& bars, const QString& title,
                     int colourObject) {
    ChartModel::Batch batch(chart);
    SetupQiCurvatureChart(chart);
    titleAndColours(chart, title, colourObject);
    ChartSeries* s = chart.findSeries(QString::fromLatin1(kCurvatureSeries));
    // The bars come sorted by value, so a factor's place changes from one drawing to the next. The
    // series is refilled whole, and each bar brings its own label and colour.
    s->clear();
    for (const QiBar& b : bars)
        s->addValue(b.height, b.label, b.colour);
}

void DrawSyndromeChart(ChartModel& chart, const SyndromeChart& values, const QString& title,
                       int colourObject) {
    ChartModel::Batch batch(chart);
    SetupSyndromeChart(chart);
    titleAndColours(chart, title, colourObject);
    // Both tables follow the order of kSyndromeSeries: whole Qi, excess share, rest. A change of
    // order in one has to be made in all three.
    const std::array<double, 2>* heights[3] = {&values.qi, &values.full, &values.rest};
    const std::array<QString, 2>* labels[3] = {&values.qiLabel, &values.fullLabel,
                                               &values.restLabel};
    for (std::size_t k = 0; k < kSyndromeSeries.size(); ++k) {
        ChartSeries* s = chart.findSeries(QString::fromLatin1(kSyndromeSeries[k]));
        for (int i = 0; i < 2; ++i) {
            s->setY(i, (*heights[k])[static_cast<std::size_t>(i)]);
            s->setLabel(i, (*labels[k])[static_cast<std::size_t>(i)]);
        }
    }
}

} // namespace vez
