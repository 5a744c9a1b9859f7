/*
 * Fills the KRV charts from a computed result and builds the window captions. The KrvCharts
 * constructor creates the series, axes and tools once; the draw functions then find the series by
 * name and replace their points, so the names must match in both places. drawKrvViews covers the
 * view pages and ends by applying labels and legend titles, while drawKrvPulseWave fills the pulse
 * chart on its own. The charts keep their state between drawings, so a drawing has to undo what an
 * earlier one changed, such as a widened axis or a foot text.
 */
#include "views/krv/krvviews.h"

#include "core/krv/krv_record.h"
#include "core/krv/krv_results.h"
#include "core/text/daytime.h"
#include "core/text/numtext.h"
#include "core/wave/pulswavepacket.h"
#include "core/wave/tedata.h"
#include "platform/charts/chartutils.h"
#include "views/common/analysisobjects.h"

#include <algorithm>
#include <cmath>

// This is also the column order of the result rows drawn below, where the same m picks both value
// and label.
const char* const kKrvMeridians[12] = {"GB", "LR", "ST", "SP", "BL", "KI",
                                       "SI", "HT", "LI", "LU", "TE", "PC"};

namespace {

// Chart13's points in the order of its design: meridians of the Qi pairs laid out as
// GB, LR, SI, HT, ST, SP, LI, LU, BL, KI, TE, PC and picked by this order.
constexpr int kBalanceOrder[12] = {0, 1, 7, 6, 4, 5, 11, 10, 8, 9, 3, 2};
// Must agree with kBalanceOrder entry by entry: bar 2 reads slot 7 of the pair layout, which is
// LU, and bar 6 reads slot 11, which is PC. Changing one array alone puts values under the wrong
// meridian.
const char* const kBalanceLabels[12] = {"GB", "LR", "LU", "LI", "ST", "SP",
                                        "PC", "TE", "BL", "KI", "HT", "SI"};

const QColor kFactorColors[7] = {QColor(0, 128, 255), QColor(230, 40, 40),   QColor(0, 160, 160),
                                 QColor(200, 150, 0), QColor(60, 60, 200),   QColor(255, 120, 0),
                                 QColor(0, 0, 0)};
const QColor kYang(220, 60, 40);
const QColor kYin(40, 80, 220);

QString meridian(int m) { return QString::fromLatin1(kKrvMeridians[m]); }

ChartAxis& axis(ChartModel& c, AxisId id) { return c.editSettings().axes[static_cast<int>(id)]; }

ChartSeries* line(ChartModel& c, const char* name, const QColor& color, int width = 2) {
    ChartSeries* s = c.addSeries(SeriesKind::Line, QString::fromLatin1(name));
    s->editStyle().color = color;
    s->editStyle().lineWidth = width;
    s->editStyle().pointerVisible = true;
    s->editStyle().pointerSize = 3;
    return s;
}

// The zero points give setY and setLabel something to address before any result exists; x equals
// the point index.
ChartSeries* bars(ChartModel& c, const char* name, const QColor& color, int points) {
    ChartSeries* s = c.addSeries(SeriesKind::Bar, QString::fromLatin1(name));
    s->editStyle().color = color;
    for (int k = 0; k < points; ++k)
        s->add(k, 0.0);
    return s;
}

void meridianChart(ChartModel& c) {
    ChartSettings& st = c.editSettings();
    st.legendVisible = true;
    st.background.style = BackgroundStyle::Gradient;
    st.background.gradientStart = Qt::white;
    st.background.gradientEnd = QColor(230, 238, 250);
    ChartTool zero;
    zero.kind = ToolKind::ColorLine;
    zero.axis = AxisId::Left;
    zero.value = 0.0;
    zero.color = QColor(128, 128, 128);
    st.tools.push_back(zero);
}

ChartSeries* series(const ChartModel& c, const char* name) {
    return c.findSeries(QString::fromLatin1(name));
}

// A missing point is skipped rather than created. Chart7's series are empty when the tension is
// not known, and labelling must not bring a bar back.
void setLabel(const ChartModel& c, const char* name, int point, const QString& text) {
    ChartSeries* s = series(c, name);
    if (s && point < s->count()) s->setLabel(point, text);
}

// Pads with zero points up to the wanted index, so a cleared series can be filled again. A point
// added this way has x equal to its index and no label, so the caller must restore both where they
// differ.
void setY(const ChartModel& c, const char* name, int point, double y) {
    ChartSeries* s = series(c, name);
    if (!s) return;
    while (s->count() <= point)
        s->add(s->count(), 0.0);
    s->setY(point, y);
}

QString fixed(double v, int width, int decimals) {
    return QString::fromStdString(numtext::formatFixedWidth(v, width, decimals));
}

} // namespace

KrvCharts::KrvCharts() {
    // Acid-base rows.
    meridianChart(chart11);
    line(chart11, "Series1", QColor(0, 128, 255));
    line(chart11, "Series2", QColor(230, 40, 40));
    line(chart11, "Series3", QColor(0, 160, 0));
    line(chart11, "Series4", QColor(140, 0, 160));

    // Tension (yang and yin share) on the left, balance (harmony) on the right.
    {
        ChartSettings& st = chart7.editSettings();
        st.legendVisible = true;
        axis(chart7, AxisId::Bottom).labelsVisible = false;
        axis(chart7, AxisId::Bottom).gridVisible = false;
        axis(chart7, AxisId::Right).visible = true;
        ChartSeries* yang = chart7.addSeries(SeriesKind::Bar, QStringLiteral("Series9"));
        yang->editStyle().color = kYang;
        yang->add(0, 0.0);
        ChartSeries* yin = chart7.addSeries(SeriesKind::Bar, QStringLiteral("Series8"));
        yin->editStyle().color = kYin;
        yin->add(1, 0.0);
        ChartSeries* balance = chart7.addSeries(SeriesKind::Bar, QStringLiteral("Series10"));
        balance->editStyle().color = QColor(0, 160, 0);
        balance->editStyle().verticalAxis = AxisId::Right;
        balance->add(2, 0.0);
    }

    // Dosha rows.
    meridianChart(chart6);
    line(chart6, "Series12", QColor(230, 40, 40));
    line(chart6, "Series13", QColor(0, 128, 255));
    line(chart6, "Series14", QColor(0, 160, 0));
    line(chart6, "Series11", QColor(0, 0, 0), 3);

    // Summarised doshas: three pairs.
    {
        chart1.editSettings().legendVisible = false;
        bars(chart1, "Series16", kYang, 3);
        bars(chart1, "Series15", kYin, 3);
    }

    // Qi circulation: six factor rows and the fullness row.
    meridianChart(chart9);
    {
        // The fullness series comes last although its number is the lowest, so that position 6
        // matches row 6 of the drawing, kFactorColors and the labels.
        const char* names[7] = {"Series24", "Series25", "Series26", "Series27",
                                "Series28", "Series29", "Series23"};
        for (int k = 0; k < 7; ++k)
            line(chart9, names[k], kFactorColors[k], k == 6 ? 3 : 2);
    }

    // Yin-Yang Qi: six factor pairs.
    {
        chart8.editSettings().legendVisible = true;
        axis(chart8, AxisId::Bottom).labelAngle = 90;
        bars(chart8, "Series38", kYang, 6);
        bars(chart8, "Series37", kYin, 6);
    }

    // Meridian balance, with bands: green within ±25, yellow to ±50, red beyond.
    {
        ChartSettings& st = chart13.editSettings();
        axis(chart13, AxisId::Left).setMinMax(-100, 100);
        const struct {
            double from, to;
            QColor color;
        } bands[7] = {{-100, -75, QColor(255, 150, 150)}, {-75, -50, QColor(255, 190, 190)},
                      {-50, -25, QColor(255, 245, 170)},  {-25, 25, QColor(190, 245, 190)},
                      {25, 50, QColor(255, 245, 170)},    {50, 75, QColor(255, 190, 190)},
                      {75, 100, QColor(255, 150, 150)}};
        for (const auto& b : bands) {
            ChartTool band;
            band.kind = ToolKind::ColorBand;
            band.axis = AxisId::Left;
            band.value = b.from;
            band.value2 = b.to;
            band.color = b.color;
            st.tools.push_back(band);
        }
        ChartSeries* s = chart13.addSeries(SeriesKind::Bar, QStringLiteral("Series7"));
        s->editStyle().color = QColor(60, 60, 160);
        s->editStyle().barWidthPercent = 60;
        for (int j = 0; j < 12; ++j)
            s->add(j, 0.0, QString::fromLatin1(kBalanceLabels[j]));
    }

    // Qi matrix: seven rows of twelve cells, the first row at the top.
    {
        ChartAxis& left = axis(chart2, AxisId::Left);
        // Seven rows need the range 1..8: row 0 starts at 1 and row 6 ends at 8.
        left.setMinMax(1, 8);
        left.inverted = true;
        left.increment = 1;
        left.labelsVisible = false;
        chart2.addSeries(SeriesKind::ColorGrid, QStringLiteral("ColorGridSeries1"));
        // Meridian names under the middle of the columns, from an invisible line.
        axis(chart2, AxisId::Bottom).setMinMax(0, 12);
        // Column m spans m to m + 1, so its name sits at m + 0.5: GB at 0.5, PC at 11.5.
        ChartSeries* names =
            chart2.addSeries(SeriesKind::Line, QStringLiteral("MeridianNames"));
        names->editStyle().lineStyle = Qt::NoPen;
        for (int m = 0; m < 12; ++m)
            names->add(m + 0.5, 1.0, meridian(m));
    }
    {
        ChartAxis& left = axis(chart3, AxisId::Left);
        // Must keep the same range and direction as chart2's left axis, or the names no longer
        // stand beside their grid rows. A name's y is r + 1.6, so row 0 is at 1.6 and row 6 at
        // 7.6.
        left.setMinMax(1, 8);
        left.inverted = true;
        left.visible = false;
        left.gridVisible = false;
        ChartAxis& bottom = axis(chart3, AxisId::Bottom);
        bottom.setMinMax(0, 1);
        bottom.visible = false;
        // The names are the marks of an invisible line, one in the middle of each grid row
        // (a line series, so that the report copies it).
        ChartSeries* names = chart3.addSeries(SeriesKind::Line, QStringLiteral("Series6"));
        names->editStyle().lineStyle = Qt::NoPen;
        names->editStyle().marksVisible = true;
        for (int r = 0; r < 7; ++r)
            names->add(0.5, r + 1.6);
    }

    // Pulse wave with its period arrow.
    {
        ChartSeries* wave = chart14.addSeries(SeriesKind::Line, QStringLiteral("Series30"));
        wave->editStyle().color = QColor(0, 0, 160);
        wave->editStyle().lineWidth = 2;
        ChartSeries* arrow = chart14.addSeries(SeriesKind::Arrow, QStringLiteral("Series43"));
        arrow->editStyle().color = QColor(200, 0, 0);
        arrow->editStyle().marksVisible = true;
        axis(chart14, AxisId::Left).setMinMax(-500, 500);
    }
}

// Labels go onto existing points, so this has to run after a drawing. drawKrvViews ends by
// applying memo5, so a caller wanting other labels must call this again after each draw. A list
// that is too short gives empty labels, not an error.
void setKrvPointLabels(KrvCharts& c, const QStringList& labels) {
    auto l = [&](int i) { return KrvTexts::line(labels, i); };
    for (int r = 0; r < 7; ++r)
        setLabel(c.chart3, "Series6", r, l(r));
    for (int k = 0; k < 6; ++k)
        setLabel(c.chart8, "Series38", k, l(k));
    for (int k = 0; k < 3; ++k)
        setLabel(c.chart1, "Series16", k, l(7 + k));
    // Point index 0 in both, though the yin bar stands at x = 1: each series holds a single point.
    setLabel(c.chart7, "Series8", 0, l(14));
    setLabel(c.chart7, "Series9", 0, l(15));
    // The legends name the same things.
    const char* qi[7] = {"Series24", "Series25", "Series26", "Series27",
                         "Series28", "Series29", "Series23"};
    for (int k = 0; k < 7; ++k)
        if (ChartSeries* s = series(c.chart9, qi[k])) s->editStyle().title = l(k);
    const char* doshas[4] = {"Series12", "Series13", "Series14", "Series11"};
    const int doshaLines[4] = {7, 8, 9, 6};
    for (int k = 0; k < 4; ++k)
        if (ChartSeries* s = series(c.chart6, doshas[k])) s->editStyle().title = l(doshaLines[k]);
    if (ChartSeries* s = series(c.chart8, "Series38")) s->editStyle().title = l(15);
    if (ChartSeries* s = series(c.chart8, "Series37")) s->editStyle().title = l(14);
    if (ChartSeries* s = series(c.chart7, "Series9")) s->editStyle().title = l(15);
    if (ChartSeries* s = series(c.chart7, "Series8")) s->editStyle().title = l(14);
    if (ChartSeries* s = series(c.chart7, "Series10")) s->editStyle().title = l(13);
}

// Needs charts built by KrvCharts. The line charts are cleared and refilled, while the bar charts
// mostly get new values in place. The labels come last because points added again by setY carry
// none.
void drawKrvViews(KrvCharts& c, const TKRV2_3& r, const KrvTexts& t, bool tensionKnown) {
    auto m5 = [&](int i) { return KrvTexts::line(t.memo5, i); };

    // Acid-base page.
    {
        ChartModel::Batch batch(c.chart11);
        ClearAllSeries(c.chart11);
        c.chart11.editSettings().title = QStringList{m5(10), m5(11)};
        const double* rows[4] = {r.X, r.Y, r.Z, r.W};
        const char* names[4] = {"Series1", "Series2", "Series3", "Series4"};
        for (int k = 0; k < 4; ++k) {
            ChartSeries* s = series(c.chart11, names[k]);
            s->editStyle().title = KrvTexts::line(t.acidBase, k);
            for (int m = 0; m < 12; ++m)
                s->add(m, rows[k][m], meridian(m));
        }
    }
    {
        ChartModel::Batch batch(c.chart7);
        ChartSettings& st = c.chart7.editSettings();
        st.title = QStringList{m5(12)};
        const char* names[3] = {"Series9", "Series8", "Series10"};
        if (tensionKnown) {
            // The notice of an earlier stored result has to go, or it would stay under real bars.
            st.foot.clear();
            setY(c.chart7, "Series9", 0, r.yangPercent * kKuTension);
            setY(c.chart7, "Series8", 0, r.yinPercent * kKuBalance);
            setY(c.chart7, "Series10", 0, r.harmonyIndex);
            // After a stored result the series are empty, and setY adds each point again at x = 0.
            // This puts the three bars back at 0, 1 and 2, where the constructor had them.
            for (int k = 0; k < 3; ++k)
                series(c.chart7, names[k])->setX(0, k);
        } else {
            // An empty series shows no bar, whereas a zero would read as a measured value.
            for (const char* n : names)
                series(c.chart7, n)->clear();
            st.foot = QStringList{t.tensionNotStored};
        }
    }

    // Dosha page.
    {
        ChartModel::Batch batch(c.chart6);
        ClearAllSeries(c.chart6);
        c.chart6.editSettings().title = QStringList{m5(16)};
        const char* names[4] = {"Series12", "Series13", "Series14", "Series11"};
        for (int k = 0; k < 4; ++k) {
            ChartSeries* s = series(c.chart6, names[k]);
            for (int m = 0; m < 12; ++m)
                s->add(m, r.Q[k][m], meridian(m));
        }
    }
    {
        ChartModel::Batch batch(c.chart1);
        c.chart1.editSettings().title = QStringList{m5(17), m5(18)};
        for (int k = 0; k < 3; ++k) {
            // The second index is the side, 0 for yang and 1 for yin, as in rowPair below.
            setY(c.chart1, "Series15", k, r.P[k][1]);
            setY(c.chart1, "Series16", k, r.P[k][0]);
        }
    }

    // Qi page.
    {
        ChartModel::Batch batch(c.chart9);
        ClearAllSeries(c.chart9);
        c.chart9.editSettings().title = QStringList{m5(19)};
        const char* names[7] = {"Series24", "Series25", "Series26", "Series27",
                                "Series28", "Series29", "Series23"};
        for (int k = 0; k < 7; ++k) {
            ChartSeries* s = series(c.chart9, names[k]);
            for (int m = 0; m < 12; ++m)
                s->add(m, k < 6 ? r.trigramTable[k][m] : r.colSum[m], meridian(m));
        }
    }
    {
        ChartModel::Batch b8(c.chart8);
        ChartModel::Batch b13(c.chart13);
        c.chart8.editSettings().title = QStringList{m5(20)};
        c.chart13.editSettings().title = QStringList{m5(21)};
        // The pairs laid out flat, yang in even and yin in odd slots: k = 3 fills L[6] and L[7],
        // which are LI and LU.
        double L[12];
        for (int k = 0; k < 6; ++k) {
            setY(c.chart8, "Series37", k, r.rowPair[k][1]);
            setY(c.chart8, "Series38", k, r.rowPair[k][0]);
            L[2 * k] = r.rowPair[k][0];
            L[2 * k + 1] = r.rowPair[k][1];
        }
        for (int j = 0; j < 12; ++j)
            setY(c.chart13, "Series7", j, L[kBalanceOrder[j]]);
        // The bands span ±100; a balance beyond them widens the axis rather than being cut.
        axis(c.chart13, AxisId::Left).setMinMax(-100, 100);
        // Works from the range just reset, so a widening made for an earlier result does not
        // remain for a smaller one.
        CoverSeriesData(c.chart13, AxisId::Left);
    }

    // Qi matrix page.
    {
        ChartModel::Batch batch(c.chart2);
        ChartSeries* g = series(c.chart2, "ColorGridSeries1");
        // Only the grid is emptied: the MeridianNames points come from the constructor and are not
        // drawn again here, so clearing the whole chart would lose the column names.
        g->clear();
        g->reserve(84);
        for (int row = 0; row < 7; ++row)
            for (int m = 0; m < 12; ++m)
                g->addCell(m, row + 1, row < 6 ? r.trigramTable[row][m] : r.colSum[m]);
    }
    setKrvPointLabels(c, t.memo5);
}

// The chart is reset before the index is checked, so an index out of range leaves it blank with
// the range -500..500 instead of showing the previous curve.
void drawKrvPulseWave(ChartModel& chart, int i, const TDataKRV& live, const TEDATA& wave,
                      const KrvTexts& t) {
    ChartModel::Batch batch(chart);
    ClearAllSeries(chart);
    ChartSettings& st = chart.editSettings();
    axis(chart, AxisId::Left).setMinMax(-500, 500);
    st.title.clear();
    st.foot.clear();
    if (i < 0 || i > 18) return;

    double period = live.w[i];
    // Keeps a zero or tiny period out of the division below; one second, or 60 bpm, is used
    // instead.
    if (period < 0.01) period = 1.0;
    const double bpm = 60.0 / period;
    // The cap keeps the code within two hex digits and the cast drops the fraction: a period of
    // 0.75 s gives 80, written 50, while 0.02 s gives 3000, capped to 254 and written FE. Below
    // one beat a minute the code is a single 0.
    const int code = static_cast<int>(std::min(bpm, 254.0));
    // For curves 0..6 the line number is negative, so the title line is empty.
    st.title = QStringList{KrvTexts::line(t.memo6, i - 7)};

    // The signature is read after Transform, which works on a copy so that the caller's wave stays
    // as it was.
    TEDATA copy = wave;
    copy.Transform();
    const QString prefix =
        code < 1 ? QStringLiteral("0") : QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
    st.foot = QStringList{KrvTexts::line(t.memoLang3, 1),
                          prefix + QString::fromStdString(copy.SpectrumSignature(8))};

    axis(chart, AxisId::Left).automatic = true;
    applyAnalysisObjectGradient(st.background, i);

    constexpr int n = 128;
    // The period is in seconds and the x axis in milliseconds: 1 s gives steps of 7.8125, the last
    // sample at 992.1875 and, with the 20 zero points behind it, an axis ending at 1156.25.
    const double dx = period * 1000.0 / n;
    ChartSeries* s = series(chart, "Series30");
    s->reserve(n + 20);
    double top = 0.0;
    for (int j = 0; j < n + 20; ++j) {
        const double y = j < n ? live.curve[i][j] : 0.0;
        top = std::max(top, std::fabs(y));
        s->add(j * dx, y);
    }
    const double lastX = (n - 1) * dx;
    // The automatic axis would magnify an almost flat curve until it looked like a real wave. With
    // top at 100 the arrow's upper end is at 120 / 3 = 40, inside the fixed range.
    if (top < 1.0) {
        top = 100.0;
        axis(chart, AxisId::Left).setMinMax(-100, 100);
    }
    top *= 1.2;
    ChartSeries* arrow = series(chart, "Series43");
    arrow->clear();
    // A vertical arrow at the last sample, labelled with the uncapped rate: a period of 0.02 s
    // shows 3000 here although the code stops at 254.
    arrow->addArrow(lastX, top / 3.0, lastX, 0.0, fixed(60.0 / period, 6, 1) + QStringLiteral(" bpm"));
    axis(chart, AxisId::Bottom).setMinMax(0, (n + 20) * dx);
}

QString krvCaption(const KrvTexts& t, const QString& version, const TPulsWavePacket& engine,
                   const TPulsWavePacket& window) {
    // The date format ends in a blank and the next literal starts with one, hence the two blanks
    // before the dash.
    return KrvTexts::line(t.memoPrt, 0) + QLatin1Char(' ') + version + QLatin1Char('-') +
           daytime::format(QStringLiteral("dd.mm.yyyy hh:nn "), engine.Created) +
           QStringLiteral(" - ") + window.FIO + QLatin1Char('-') + QString::number(window.Age) +
           QLatin1Char(' ') + QString::number(engine.UserID) + QLatin1Char('/') +
           QString::number(engine.RegID);
}

QString storedKrvCaption(const QString& fio, double dateT) {
    return (fio.isEmpty() ? QStringLiteral("...") : fio) +
           daytime::format(QStringLiteral(" dd.mm.yyyy hh:nn"), dateT);
}

// Dashes in the date and the added seconds tell this caption from the other two, which use dots
// and stop at minutes.
QString unsavedKrvCaption(double created) {
    return QStringLiteral("Reg. data ") +
           daytime::format(QStringLiteral("dd-mm-yyyy hh:nn:ss"), created);
}
