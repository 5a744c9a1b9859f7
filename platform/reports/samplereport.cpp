/*
 * Builds a two-page sample report with invented data that uses memos, copied charts, a data-bound
 * chart and a table. The constructor first runs declare(), which places the objects and connects
 * the data sources, then fill(), which puts texts and chart copies into those objects by name.
 * That order matters because a name the report lacks is skipped without an error. Table rows and
 * bound-chart cells are read from the sources only when the report is laid out.
 */
#include "platform/reports/samplereport.h"

#include "core/text/numtext.h"
#include "platform/charts/chartutils.h"
#include "platform/reports/reportfeed.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

const char* const kMeridians[12] = {"GB", "LR", "ST", "SP", "BL", "KI",
                                    "SI", "HT", "LI", "LU", "TE", "PC"};

// Passes the width on as well as the decimals, so a caller that wants no padding trims the result.
QString fixed(double v, int width, int decimals) {
    return QString::fromStdString(numtext::formatFixedWidth(v, width, decimals));
}

} // namespace

// Draws one invented pulse period into a chart that can be used again. The first call creates a
// line and an arrow series and sets the background; later calls find them and replace only points,
// title and axes. A chart that arrives with series must therefore have a line first and an arrow
// series second.
void drawSampleWave(ChartModel& chart, int organ, double periodSeconds) {
    ChartModel::Batch batch(chart);
    if (chart.seriesCount() == 0) {
        ChartSeries* line = chart.addSeries(SeriesKind::Line, QStringLiteral("Series30"));
        line->editStyle().color = QColor(0, 0, 160);
        line->editStyle().lineWidth = 2;
        chart.addSeries(SeriesKind::Arrow, QStringLiteral("Series43"));
        ChartSettings& st = chart.editSettings();
        st.background.style = BackgroundStyle::Gradient;
        st.background.gradientStart = Qt::white;
        st.background.gradientEnd = QColor(200, 220, 255);
    }
    // Removes the old points; the series themselves stay and are fetched by index below.
    ClearAllSeries(chart);
    // Periods under 10 ms are replaced by one second, which keeps the time step above zero and the
    // 60 / t below finite.
    const double t = periodSeconds < 0.01 ? 1.0 : periodSeconds;
    const int n = 128;
    // Milliseconds per sample: a period of 0.8 s gives 800 / 128 = 6.25.
    const double dx = t * 1000.0 / n;
    ChartSeries* line = chart.series(0);
    double top = 0.0;
    // The 20 samples beyond the period stay at zero, so a flat stretch follows the wave.
    for (int j = 0; j < n + 20; ++j) {
        double y = 0.0;
        if (j < n) {
            const double ph = 2.0 * kPi * j / n;
            y = 300.0 * std::sin(ph + organ * 0.3) * std::exp(-1.5 * j / n) +
                80.0 * std::sin(2 * ph);
        }
        top = std::max(top, std::fabs(y));
        line->add(j * dx, y);
    }
    top *= 1.2;
    // The arrow stands at the period's last sample, 793.75 ms for 0.8 s, and its label gives the
    // rate: 60 / 0.8 = 75.0.
    const double lastX = (n - 1) * dx;
    chart.series(1)->addArrow(lastX, top / 3.0, lastX, 0.0,
                              fixed(60.0 / t, 6, 1) + QStringLiteral(" bpm"));
    ChartSettings& st = chart.editSettings();
    st.title = QStringList{QStringLiteral("Орган %1").arg(organ + 1)};
    // Covers the flat tail too: 148 * 6.25 = 925 ms for a 0.8 s period.
    st.axes[static_cast<int>(AxisId::Bottom)].setMinMax(0, (n + 20) * dx);
    st.axes[static_cast<int>(AxisId::Left)].automatic = true;
}

SampleReport::SampleReport() {
    declare();
    fill();
}

// Texts that appear in the finished report, some only as part of a longer memo text; the last is a
// column title of the table. They repeat literals from declare() and fill(), so a changed wording
// there has to be changed here as well.
QStringList SampleReport::expectedTexts() {
    return {QStringLiteral("КРВ анализ"),
            QStringLiteral("Иванов Иван Иванович"),
            QStringLiteral("Напряженность, баланс."),
            QStringLiteral("Пульсовые волны"),
            QStringLiteral("Заключение"),
            QStringLiteral("Меридиан")};
}

// Positions and sizes are in millimetres. The object names are the keys that fill() uses, so
// renaming one here without the other leaves the designed text or an empty chart in place.
void SampleReport::declare() {
    report_.title = QStringLiteral("КРВ анализ");
    ReportPage* p1 = report_.addPage();
    ReportMemo* title = p1->addMemo(QStringLiteral("Memo14"), QRectF(15, 12, 180, 10),
                                    {QStringLiteral("Заголовок")});
    title->fontPoints = 16;
    title->bold = true;
    title->alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    p1->addMemo(QStringLiteral("UserId"), QRectF(15, 24, 180, 7))->frame = true;
    p1->addMemo(QStringLiteral("Memo2"), QRectF(15, 33, 180, 7))->bold = true;
    p1->addChart(QStringLiteral("Chart1"), QRectF(15, 42, 180, 70))->frame = true;
    p1->addChart(QStringLiteral("Chart3"), QRectF(15, 116, 88, 70))->frame = true;
    p1->addChart(QStringLiteral("Chart7"), QRectF(107, 116, 88, 70))->frame = true;
    ReportTable* table = p1->addTable(QStringLiteral("Table1"), QRectF(15, 192, 180, 80));
    table->source = QStringLiteral("Rows");
    table->columns = {
        {QStringLiteral("Меридиан"), QStringLiteral("NAME"), 40, Qt::AlignLeft | Qt::AlignVCenter},
        {QStringLiteral("Ян"), QStringLiteral("YANG"), 35, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("Инь"), QStringLiteral("YIN"), 35, Qt::AlignRight | Qt::AlignVCenter}};
    // Replaced during layout, so the first of two pages prints "1 / 2". If the table needs a
    // continuation page, the total grows with it.
    ReportMemo* foot = p1->addMemo(QStringLiteral("Memo5"), QRectF(15, 280, 180, 6),
                                   {QStringLiteral("[Page] / [Pages]")});
    foot->alignment = Qt::AlignRight | Qt::AlignVCenter;
    foot->fontPoints = 8;

    ReportPage* p2 = report_.addPage();
    ReportMemo* h2 = p2->addMemo(QStringLiteral("Memo7"), QRectF(15, 12, 180, 9));
    h2->fontPoints = 14;
    h2->bold = true;
    // Places Chart22 to Chart25 in two columns and two rows; for k = 3 the corner is at 107, 76.
    for (int k = 0; k < 4; ++k)
        p2->addChart(QStringLiteral("Chart%1").arg(22 + k),
                     QRectF(15 + (k % 2) * 92, 24 + (k / 2) * 52, 88, 50))
            ->frame = true;
    ReportChart* grid = p2->addChart(QStringLiteral("Chart13"), QRectF(15, 132, 88, 60));
    grid->frame = true;
    // A bound chart takes its points from the source at layout. The series added here supplies the
    // style, and fillChart replaces its contents.
    grid->boundSource = QStringLiteral("Cells");
    grid->boundBand = QStringLiteral("MS");
    grid->chart.addSeries(SeriesKind::ColorGrid)->editStyle().cellValuesVisible = true;
    grid->chart.editSettings().axes[static_cast<int>(AxisId::Left)].inverted = true;
    p2->addChart(QStringLiteral("Chart12"), QRectF(107, 132, 88, 60))->frame = true;
    p2->addMemo(QStringLiteral("Memo19"), QRectF(15, 198, 180, 7))->bold = true;
    p2->addMemo(QStringLiteral("Memo15"), QRectF(15, 206, 180, 40),
                {QStringLiteral("Примечания не заданы.")})
        ->frame = true;
    p2->addMemo(QStringLiteral("Memo29"), QRectF(15, 280, 180, 6),
                {QStringLiteral("[Page] / [Pages]")})
        ->alignment = Qt::AlignRight | Qt::AlignVCenter;

    // The table columns refer to these names, and fill() adds its values in this same order.
    rows_.setFields({QStringLiteral("NAME"), QStringLiteral("YANG"), QStringLiteral("YIN")});
    // The report gets the address of a member, and the callbacks below capture this, so both are
    // tied to this object at its present place in memory.
    report_.setDataSource(QStringLiteral("Rows"), &rows_);

    // A matrix band answered cell by cell, the way the state-matrix feeder answers.
    cells_.onFirst = [this] { cellRecord_ = 0; };
    cells_.onNext = [this] { ++cellRecord_; };
    cells_.onPrior = [this] { --cellRecord_; };
    // Six columns by six rows make records 0 to 35.
    cells_.onCheckEof = [this] { return cellRecord_ >= 36; };
    cells_.onGetValue = [this](const QString& name) -> QVariant {
        // Record 8 is column 2, row 1: sin(2.2 + 0.7) * 2 is about 0.48, which is also its label.
        // The value is answered as Y and the row as Z.
        const int col = cellRecord_ % 6, row = cellRecord_ / 6;
        const double v = std::sin(col * 1.1 + row * 0.7) * (row + 1);
        if (name.endsWith(QLatin1String("_Label"))) return fixed(v, 6, 2).trimmed();
        if (name.endsWith(QLatin1String("_X"))) return col;
        if (name.endsWith(QLatin1String("_Y"))) return v;
        if (name.endsWith(QLatin1String("_Z"))) return row;
        return QVariant();
    };
    report_.setDataSource(QStringLiteral("Cells"), &cells_);
}

// Meant to run once per object: the bar, radar and grid charts and the row source are added to
// without being emptied first, so a second run would double their contents.
void SampleReport::fill() {
    SetReportMemoText(report_, "Memo14", QStringLiteral("КРВ анализ"));
    SetReportMemoText(report_, "UserId",
                      QStringLiteral("Иванов Иван Иванович - 45 - 17.12.2026 10:30"));
    SetReportMemoText(report_, "Memo2", QStringLiteral("Напряженность, баланс."));
    SetReportMemoText(report_, "Memo7", QStringLiteral("Пульсовые волны"));
    SetReportMemo(report_, "Memo19", QStringList{QStringLiteral("Заключение")});
    SetReportMemoText(report_, "Memo15",
                      QStringLiteral("Пульс ровный, ритм правильный.\nПовторить через месяц."));

    // The report keeps a copy, so waveChart can be redrawn for the second page without changing
    // Chart1.
    drawSampleWave(waveChart, 0, 0.8);
    CopyChartToReport(report_, waveChart, "Chart1", 1);

    // Yin/Yang bars with a pie beside them: the report copy drops the pie.
    {
        ChartSettings& st = barChart.editSettings();
        st.title = QStringList{QStringLiteral("Инь - Ян Ци")};
        st.axes[static_cast<int>(AxisId::Bottom)].labelAngle = 90;
        st.legendVisible = true;
        // A band across the left axis from -25 to 25. It reaches the report because the copy below
        // is made with settings, which include the tools.
        ChartTool band;
        band.kind = ToolKind::ColorBand;
        band.axis = AxisId::Left;
        band.value = -25;
        band.value2 = 25;
        band.color = QColor(200, 255, 200);
        st.tools.push_back(band);
        ChartSeries* yang = barChart.addSeries(SeriesKind::Bar, QStringLiteral("Series38"));
        ChartSeries* yin = barChart.addSeries(SeriesKind::Bar, QStringLiteral("Series37"));
        yang->editStyle().title = QStringLiteral("Ян");
        yang->editStyle().color = QColor(220, 60, 40);
        yin->editStyle().title = QStringLiteral("Инь");
        yin->editStyle().color = QColor(40, 80, 220);
        const char* factors[6] = {"Ветер", "Жар", "Влажность", "Сухость", "Холод", "Тепло"};
        for (int k = 0; k < 6; ++k) {
            // The factor names are UTF-8 bytes in plain char literals, so they are converted
            // explicitly.
            yang->add(k, 40.0 * std::sin(k + 1.0), QString::fromUtf8(factors[k]));
            yin->add(k, -30.0 * std::cos(k + 0.5), QString::fromUtf8(factors[k]));
        }
        ChartSeries* pie = barChart.addSeries(SeriesKind::Pie, QStringLiteral("Series99"));
        pie->addValue(1, QStringLiteral("a"));
        pie->addValue(2, QStringLiteral("b"));
    }
    CopyChartToReport(report_, barChart, "Chart3", 1);

    {
        radarChart.editSettings().title = QStringList{QStringLiteral("Доши")};
        ChartSeries* r = radarChart.addSeries(SeriesKind::Radar, QStringLiteral("Series15"));
        // Twelve values between 10 and 90, one per meridian code.
        for (int m = 0; m < 12; ++m)
            r->addValue(50 + 40 * std::sin(m * 0.9), QString::fromLatin1(kMeridians[m]));
    }
    CopyChartToReport(report_, radarChart, "Chart7", 1);

    for (int k = 0; k < 4; ++k) {
        // Organs 7 to 10 in the titles, with periods of 0.6 to 0.9 s, so the labels run from 100.0
        // down to 66.7 bpm.
        drawSampleWave(waveChart, 6 + k, 0.6 + 0.1 * k);
        // The temporary byte array lives until the end of the full statement, so the name pointer
        // is valid during the call.
        CopyChartToReport(report_, waveChart,
                          QStringLiteral("Chart%1").arg(22 + k).toUtf8().constData(), 1);
    }

    {
        ChartSettings& st = gridChart.editSettings();
        st.title = QStringList{QStringLiteral("Матрица Ци")};
        // Rows are numbered 1 to 7, so the axis runs one step past the last row number; inverted,
        // it has row 1 at the top.
        st.axes[static_cast<int>(AxisId::Left)].setMinMax(1, 8);
        st.axes[static_cast<int>(AxisId::Left)].inverted = true;
        st.axes[static_cast<int>(AxisId::Left)].increment = 1;
        ChartSeries* g =
            gridChart.addSeries(SeriesKind::ColorGrid, QStringLiteral("ColorGridSeries1"));
        for (int r = 0; r < 7; ++r)
            for (int m = 0; m < 12; ++m)
                g->addCell(m, r + 1, std::sin(m * 0.5 + r) * (r + 1));
    }
    CopyChartToReport(report_, gridChart, "Chart12", 1);

    // Rounded to one decimal: for the first row, sin(1) gives 84 / 10 = 8.4 and cos(1) gives 5.4.
    // The values stay numbers and become text only when the table is laid out.
    for (int m = 0; m < 12; ++m)
        rows_.addRow({QString::fromLatin1(kMeridians[m]),
                      std::round(100 * std::sin(m + 1.0)) / 10.0,
                      std::round(100 * std::cos(m + 1.0)) / 10.0});
}
