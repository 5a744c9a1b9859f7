/*
 * Condenses the stored results of selected recordings into trend rows and three rankings, then
 * draws the leading ten of each as lines. BuildStatSummary() fills the rows and raw sums in a
 * TDataStat; BuildTopCharts() must follow it, because it sorts those sums and turns them into
 * percentages in place. One index from 0 to 71 addresses sums, rankings, trend values, colours and
 * title texts alike, so its layout has to stay the same throughout.
 */
#include "views/statistics/krvstatsummary.h"

#include "core/krv/krv_record.h"
#include "core/text/daytime.h"
#include "core/text/numtext.h"
#include "platform/charts/chartmodel.h"
#include "platform/datasets/dataset.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Maps a factor row to a position in a colour set: row 0 takes entry 1, red, and row 2 takes entry
// 0, green.
constexpr int kPalette[6] = {1, 2, 0, 3, 4, 5};
const QColor kSets[2][6] = {
    {QColor(0, 128, 0), QColor(255, 0, 0), QColor(216, 101, 46), QColor(0, 0, 0),
     QColor(0, 0, 255), QColor(255, 0, 255)},
    {QColor(0, 255, 0), QColor(255, 128, 128), QColor(255, 255, 128), QColor(150, 150, 150),
     QColor(128, 128, 255), QColor(255, 128, 255)},
};

} // namespace

QColor TColorCi::Colour(int row, int set) {
    row = std::clamp(row, 0, 5);
    set = std::clamp(set, 0, 1);
    colour = kSets[set][kPalette[row]];
    return colour;
}

void TDataStat::Reset() {
    rows.clear();
    N = 0;
    S1.fill(0.0);
}

void TDataStat::AllocRows(int n) {
    Reset();
    rows.resize(static_cast<std::size_t>(std::max(n, 0)));
    for (int r = 0; r < n; ++r)
        rows[static_cast<std::size_t>(r)].number = r;
    N = n;
}

// Mode 0 admits factor rows 0 to 4 of both halves, 60 indices; mode 1 admits just row 5, which is
// 30 to 35 and 66 to 71.
bool TDataStat::Accepts(int i) const {
    if (sortMode == 0) return i < 30 || (i >= 36 && i < 66);
    return (i >= 30 && i < 36) || i >= 66;
}

// Picks the largest remaining accepted value for each place. Equal values go to the higher index
// first, because the comparison is >=. Once the accepted indices run out, the remaining places get
// -1.
void TDataStat::SortTop(std::array<double, 72>& values, std::array<int, 72>& order) {
    if (N < 1) return;
    std::array<bool, 72> taken{};
    for (int p = 0; p < 72; ++p) {
        int best = -1;
        for (int i = 0; i < 72; ++i) {
            if (!Accepts(i) || taken[static_cast<std::size_t>(i)]) continue;
            if (best < 0 || values[static_cast<std::size_t>(i)] >= values[static_cast<std::size_t>(best)])
                best = i;
        }
        order[static_cast<std::size_t>(p)] = best;
        if (best >= 0) taken[static_cast<std::size_t>(best)] = true;
    }
    // Scales all 72 values so that the first place becomes 100: with a top of 40, a sum of 10
    // becomes 25. A top of zero skips this, which avoids dividing by zero.
    const double top = values[static_cast<std::size_t>(order[0])];
    if (std::fabs(top) > 0)
        for (double& v : values)
            v *= 100.0 / top;
}

void TDataStat::SortAll() {
    sortMode = 0;
    SortTop(S1, order1);
    SortTop(S2, order2);
    // S3 is summed from factor row 5 alone, so it needs the mode that admits that row. The mode
    // stays at 1 afterwards.
    sortMode = 1;
    SortTop(S3, order3);
}

// Factor rows and meridian pairs share the same six colours. Each Colour() call also overwrites
// the inherited colour field, which ends up holding the pair's colour.
void TDataStat::SetColours(int i) {
    rowColour = Colour(TopIndexRow(i), 0);
    rowColourHalf = Colour(TopIndexRow(i), i < 36 ? 1 : 0);
    pairColour = Colour(TopIndexOrgan(i), 0);
}

int BuildStatSummary(Dataset& list, TDataStat& stat) {
    const int check = list.fieldIndex(u"CheckRecord");
    const int data = list.fieldIndex(u"DataMC");
    const int date = list.fieldIndex(u"DateT");
    if (!list.isActive() || check < 0 || data < 0) return 0;
    auto selected = [&](const RowRef& row) {
        return !row.isNull(data) && !row.asBytes(data).isEmpty() && row.asInt(check) != 0;
    };
    // Counting comes first because the rows are allocated once, and because an empty selection
    // must return before stat is touched.
    int n = 0;
    for (int i = 0; i < list.recordCount(); ++i)
        if (selected(list.viewRow(i))) ++n;
    if (n < 1) return 0;
    stat.AllocRows(n);
    stat.S1.fill(0.0);
    stat.S2.fill(0.0);
    stat.S3.fill(0.0);
    int r = 0;
    for (int i = 0; i < list.recordCount(); ++i) {
        const RowRef row = list.viewRow(i);
        if (!selected(row)) continue;
        TrendRow& t = stat.rows[static_cast<std::size_t>(r++)];
        t.date = row.asDouble(date);
        const QByteArray block = row.asBytes(data);
        // A block too short to hold the record keeps zeros but still counts.
        if (block.size() < static_cast<qsizetype>(kDataKrvSize)) continue;
        double M[6][12];
        // The factor matrix is copied out of the byte block, so the block needs no particular
        // alignment for doubles.
        std::memcpy(M, block.constData() + offsetof(TDataKRV, T), sizeof M);
        for (int f = 0; f < 6; ++f)
            for (int j = 0; j < 6; ++j) {
                // Yang and yin columns lie side by side in the record. For f = 2 and j = 3 the
                // index is 15, so A[15] takes M[2][8] and B[15] takes M[2][9].
                t.A[6 * f + j] = M[f][kPairMeridian[static_cast<std::size_t>(j)]];
                t.B[6 * f + j] = M[f][kPairMeridian[static_cast<std::size_t>(j)] + 1];
            }
        for (int f = 0; f < 6; ++f)
            for (int j = 0; j < 5; ++j) {
                const auto a = static_cast<std::size_t>(6 * f + j);
                const auto b = static_cast<std::size_t>(36 + 6 * f + j);
                stat.S1[a] += t.A[a];
                stat.S1[b] += t.B[a];
                // S1 lets opposite signs cancel, S2 does not: values 3 and -3 from two recordings
                // give 0 in S1 and 6 in S2.
                stat.S2[a] += std::fabs(t.A[a]);
                stat.S2[b] += std::fabs(t.B[a]);
                if (f == 5) {
                    stat.S3[a] += t.A[a];
                    stat.S3[b] += t.B[a];
                }
            }
    }
    // The sign is dropped after summing, so strongly negative totals rank beside strongly positive
    // ones.
    for (double& v : stat.S1)
        v = std::fabs(v);
    for (double& v : stat.S3)
        v = std::fabs(v);
    stat.N = n;
    return n;
}

void setupTopChart(ChartModel& chart) {
    ChartModel::Batch batch(chart);
    chart.removeAllSeries();
    ChartSettings& s = chart.editSettings();
    s.legendVisible = true;
    s.axes[static_cast<std::size_t>(AxisId::Bottom)].labelAngle = 90.0;
    for (int k = 0; k < kTopSeries; ++k)
        chart.addSeries(SeriesKind::Line, QStringLiteral("LineSeries%1").arg(k + 1));
}

void BuildTopCharts(TDataStat& stat, const QStringList& memoText,
                    const std::array<ChartModel*, 3>& charts) {
    if (stat.N < 1) return;
    stat.SortAll();
    auto text = [&](int line) { return line >= 0 && line < memoText.size() ? memoText[line] : QString(); };
    // The batches live until the function returns, so they span both the clearing and the
    // refilling of the charts.
    std::vector<std::unique_ptr<ChartModel::Batch>> hold;
    for (ChartModel* c : charts) {
        hold.push_back(std::make_unique<ChartModel::Batch>(*c));
        // Series are rebuilt only when their count is wrong; otherwise the existing ones are
        // emptied and used again.
        if (c->seriesCount() != kTopSeries) setupTopChart(*c);
        for (int k = 0; k < c->seriesCount(); ++k) {
            c->series(k)->clear();
            c->series(k)->editStyle().title.clear();
        }
    }
    // One label per recording, shared by every line.
    std::vector<QString> labels;
    labels.reserve(stat.rows.size());
    for (const TrendRow& t : stat.rows)
        labels.push_back(daytime::format(QStringLiteral("yyyy-mm-dd hh:nn"), t.date));
    const std::array<std::pair<const std::array<int, 72>*, const std::array<double, 72>*>, 3> sets{
        {{&stat.order1, &stat.S1}, {&stat.order2, &stat.S2}, {&stat.order3, &stat.S3}}};
    for (int k = 0; k < kTopSeries; ++k) {
        for (std::size_t c = 0; c < 3; ++c) {
            const int i = (*sets[c].first)[static_cast<std::size_t>(k)];
            // With at least one row, the rankings hold 60, 60 and 12 real indices, so the first
            // ten places do not reach a -1.
            if (i < 0) break;
            stat.SetColours(i);
            ChartSeries* s = charts[c]->series(k);
            SeriesStyle& st = s->editStyle();
            st.pointerVisible = true;
            st.pointerColor = stat.rowColour;
            const double v = (*sets[c].second)[static_cast<std::size_t>(i)];
            st.title = QString::fromStdString(numtext::formatFixedWidth(v, 6, 1)) +
                       QStringLiteral("% ") + QLatin1Char(' ') + text(TopIndexRow(i)) +
                       QLatin1Char(' ') +
                       text((i < 36 ? 15 : 21) + TopIndexOrgan(i));
            st.lineStyle = i < 36 ? Qt::SolidLine : Qt::DashLine;
            st.pointerOutlineVisible = i >= 36;
            st.pointerOutlineWidth = 2;
            st.color = stat.pairColour;
            for (int r = 0; r < stat.N; ++r) {
                const TrendRow& t = stat.rows[static_cast<std::size_t>(r)];
                // The points show the recording's own signed value, not the percentage, and stand
                // at equal steps by row number, whatever time lies between the dates.
                s->add(r, t.value(i), labels[static_cast<std::size_t>(r)], stat.pairColour);
            }
        }
    }
}
