/*
 * Builds a five-page report as a template of named objects and fills it in two later steps.
 * MakeVezReport lays out the pages and registers the three matrix sources, BindVezReportMatrices
 * copies the results and connects the feeders to those sources, and FillVezReportTexts writes the
 * texts. Binding has to come before filling, because the stability boxes are read from the copied
 * results. Texts, sources and charts are all found by object name, so a name changed in the layout
 * must be changed wherever it is looked up.
 */
#include "views/vez/vezreport.h"

#include "core/text/numtext.h"
#include "platform/reports/reportfeed.h"
#include "views/vez/veztexts.h"

#include <QCoreApplication>

namespace vez {

// The index is the organ, but chartPage places charts by number, so index and position differ.
// Index 2 is Chart25, which is 3 after Chart22 and so opens the second row, while index 3,
// Chart24, ends the first.
const std::array<const char*, 12> kReportWaveCharts{
    "Chart22", "Chart23", "Chart25", "Chart24", "Chart27", "Chart26",
    "Chart29", "Chart28", "Chart31", "Chart30", "Chart33", "Chart32"};
// Placed by number too: index 0 is Chart35, the second chart of the top row, and index 1 is
// Chart34, the first.
const std::array<const char*, 12> kReportCurvatureCharts{
    "Chart35", "Chart34", "Chart37", "Chart36", "Chart39", "Chart38",
    "Chart41", "Chart40", "Chart43", "Chart42", "Chart45", "Chart44"};
// Here the numbers don't affect the position: MakeVezReport walks this table by index, so Chart47
// comes first on its page.
const std::array<const char*, 12> kReportSyndromeCharts{
    "Chart47", "Chart46", "Chart49", "Chart48", "Chart51", "Chart50",
    "Chart53", "Chart52", "Chart55", "Chart54", "Chart57", "Chart56"};
const std::array<const char*, 12> kReportSyndromeMemos{
    "Memo11", "Memo13", "Memo15", "Memo19", "Memo20", "Memo21",
    "Memo22", "Memo23", "Memo24", "Memo25", "Memo26", "Memo27"};
const std::array<const char*, 3> kReportRowCaptionCharts{"Chart17", "Chart7", "Chart20"};
// Both the grids and the registration in MakeVezReport take the source names from here, which
// keeps the two in step.
const std::array<const char*, 3> kReportMatrixSources{"DataSetMs1", "Ms2", "Ms3"};

// FillVezReportTexts picks lines by number, so a line inserted or moved here shifts the texts of
// the report unless its byLine table follows.
const StringTable& MemoPrint1() {
    static const StringTable table("VezReport", {
        QT_TRANSLATE_NOOP("VezReport", "Пациент"),
        QT_TRANSLATE_NOOP("VezReport", "Матрицы состояния"),
        QT_TRANSLATE_NOOP("VezReport", "Уровень"),
        QT_TRANSLATE_NOOP("VezReport", "Устойчивость Ян"),
        QT_TRANSLATE_NOOP("VezReport", "Устойчивость Инь"),
        QT_TRANSLATE_NOOP("VezReport", "Ци стихий"),
        QT_TRANSLATE_NOOP("VezReport", "Ци Ян"),
        QT_TRANSLATE_NOOP("VezReport", "Ци Инь"),
        QT_TRANSLATE_NOOP("VezReport", "Везария V4"),
        QT_TRANSLATE_NOOP("VezReport", "Пульсовые волны"),
        QT_TRANSLATE_NOOP("VezReport", "Искривление Ци"),
        QT_TRANSLATE_NOOP("VezReport", "Синдромы"),
    });
    return table;
}

namespace {

// The printed area runs from 15 to 195 across; the right-hand boxes are computed back from that
// edge.
constexpr double kLeft = 15.0;
constexpr double kWidth = 180.0;

// The syndrome pages' heading, footer and patient line.
constexpr std::array<std::array<const char*, 3>, 2> kReportSyndromePageMemos{{
    {"Memo9", "Memo33", "Memo36"}, {"Memo37", "Memo38", "Memo39"}}};
// With the gap of 4 this leaves 180 - 80 - 4 = 96 for the syndrome lines.
constexpr double kSyndromeChartWidth = 80.0;

// Only marked for translation here. MakeVezReport translates both headings while building, so they
// keep the language of that moment, and FillVezReportTexts leaves them alone.
const char* const kPatientHeading = QT_TRANSLATE_NOOP("VezReport", "Данные о пациенте:");
const char* const kResultHeading = QT_TRANSLATE_NOOP("VezReport", "Результаты анализа:");

QString translated(const char* source) {
    return QCoreApplication::translate("VezReport", source);
}

// Returns the memo so that a caller can set its lines at once; the headings without lines get
// their text by name later.
ReportMemo* heading(ReportPage& page, const char* name, const QRectF& at, double points = 11.0) {
    ReportMemo* m = page.addMemo(QString::fromLatin1(name), at);
    m->bold = true;
    m->fontPoints = points;
    return m;
}

// Footer, page number and the patient line of every page.
void pageFrame(ReportPage& page, const char* footer, const char* patient) {
    // Page 1 passes null because it has its own patient line, UserId, at the same height.
    if (patient) page.addMemo(QString::fromLatin1(patient), QRectF(kLeft, 17.0, kWidth, 5.0))->fontPoints = 9.0;
    ReportMemo* foot = page.addMemo(QString::fromLatin1(footer), QRectF(kLeft, 286.0, 120.0, 5.0));
    foot->fontPoints = 8.0;
    // The box ends at 195, flush with the right edge of the printed area. FillVezReportTexts does
    // not touch its bracketed text.
    ReportMemo* number = page.addMemo(QStringLiteral("PageNumber"), QRectF(kLeft + kWidth - 20.0, 286.0, 20.0, 5.0),
                                      {QStringLiteral("[Page]")});
    number->fontPoints = 8.0;
    number->alignment = Qt::AlignRight | Qt::AlignTop;
}

// A colour grid of cols x rows cells filled from a band of a matrix source.
void boundGrid(ReportPage& page, const char* name, const QRectF& at, const char* source,
               const char* band, int cols, int rows) {
    // No cell values are set here: the chart only remembers a source and a band, and the feeder
    // behind that source supplies the cells.
    ReportChart* c = page.addChart(QString::fromLatin1(name), at);
    c->boundSource = QString::fromLatin1(source);
    c->boundBand = QString::fromLatin1(band);
    ChartSettings& st = c->chart.editSettings();
    st.axesVisible = false;
    st.legendVisible = false;
    st.plotFillsChart = true;
    // The axes span exactly cols by rows, so the cells fill the plot without a margin.
    c->chart.axis(AxisId::Bottom).setMinMax(0.0, cols);
    ChartAxis& left = c->chart.axis(AxisId::Left);
    left.setMinMax(0.0, rows);
    // Row 0 of the feeder belongs at the top of the table, hence the inverted axis.
    left.inverted = true;
    c->chart.addSeries(SeriesKind::ColorGrid, QStringLiteral("Series1"));
}

// One matrix table: the row captions copied from the window on the left, the column
// captions above the 6 x 6 grid, the bottom row, the right column and its caption, the corner.
void matrixTable(ReportPage& page, int type, double top) {
    // The second index is the part of the table in the order given below, not the drawing order;
    // the calls further down pick n[1], n[0], n[2] and so on.
    static const char* const names[3][6] = {
        // main, top, bottom, right, corner, top-right
        {"Chart13", "Chart18", "Chart14", "Chart15", "Chart16", "Chart1"},
        {"Chart5", "Chart3", "Chart4", "Chart2", "Chart6", "Chart8"},
        {"Chart12", "Chart10", "Chart11", "Chart9", "Chart19", "Chart21"},
    };
    // Indexed by type: FillVezReportTexts gives Memo2, Memo4 and Memo3 the lines for elements,
    // Yang and Yin, so the numbers are not in sequence.
    static const char* const captions[3] = {"Memo2", "Memo4", "Memo3"};
    const char* source = kReportMatrixSources[static_cast<std::size_t>(type)];
    const auto& n = names[type];
    heading(page, captions[type], QRectF(kLeft, top, kWidth, 6.0), 10.0);
    // The grid is 180 - 2 * 30 = 120 wide, 20 for each of its six columns. A table takes 7 for the
    // caption and 8 rows of 8, 71 in all, which fits the step of 78 between tables.
    const double y = top + 7.0, cell = 8.0, side = 30.0, main = kWidth - 2.0 * side;
    // Spans all eight rows, the top captions and the bottom row included. It gets no source or
    // band, unlike the grids beside it.
    page.addChart(QString::fromLatin1(kReportRowCaptionCharts[static_cast<std::size_t>(type)]),
                  QRectF(kLeft, y, side, 8.0 * cell));
    boundGrid(page, n[1], QRectF(kLeft + side, y, main, cell), source, "Top", 6, 1);
    boundGrid(page, n[0], QRectF(kLeft + side, y + cell, main, 6.0 * cell), source, "MS", 6, 6);
    boundGrid(page, n[2], QRectF(kLeft + side, y + 7.0 * cell, main, cell), source, "BB", 6, 1);
    boundGrid(page, n[5], QRectF(kLeft + side + main, y, side, cell), source, "Right", 1, 1);
    boundGrid(page, n[3], QRectF(kLeft + side + main, y + cell, side, 6.0 * cell), source, "BR", 1, 6);
    boundGrid(page, n[4], QRectF(kLeft + side + main, y + 7.0 * cell, side, cell), source, "BS", 1, 1);
}

// Twelve charts in three columns of four, in the order of their names.
void chartPage(ReportPage& page, int firstNumber) {
    // The remainder gives the column and the quotient the row: i = 7 lands in column 1, row 2, at
    // x = 76, y = 154. The last row ends at 282, just above the footer at 286.
    for (int i = 0; i < 12; ++i) {
        const QString name = QStringLiteral("Chart%1").arg(firstNumber + i);
        const double x = kLeft + (i % 3) * 61.0, y = 24.0 + (i / 3) * 65.0;
        ReportChart* c = page.addChart(name, QRectF(x, y, 59.0, 63.0));
        c->frame = true;
    }
}

} // namespace

// The result lives on the heap because the report is handed the addresses of its sources, which
// must not move while the report is in use.
std::unique_ptr<VezReport> MakeVezReport() {
    auto out = std::make_unique<VezReport>();
    out->report = std::make_unique<Report>();
    Report& report = *out->report;

    ReportPage& p1 = *report.addPage();
    heading(p1, "PatientHeading", QRectF(kLeft, 10.0, 60.0, 6.0))->lines = {translated(kPatientHeading)};
    p1.addMemo(QStringLiteral("Memo14"), QRectF(kLeft, 17.0, 30.0, 6.0));
    p1.addMemo(QStringLiteral("UserId"), QRectF(kLeft + 30.0, 17.0, kWidth - 30.0, 6.0));
    heading(p1, "ResultHeading", QRectF(kLeft, 24.0, 60.0, 6.0))->lines = {translated(kResultHeading)};
    p1.addMemo(QStringLiteral("Date"), QRectF(kLeft + 60.0, 24.0, 50.0, 6.0));
    p1.addMemo(QStringLiteral("Time"), QRectF(kLeft + 110.0, 24.0, 20.0, 6.0), {QStringLiteral("[Time]")});
    heading(p1, "Memo16", QRectF(kLeft, 32.0, kWidth, 7.0), 12.0);
    // The value box, 18 wide, starts where its caption box ends. The third pair runs from 135 to
    // 177 and on to 195, the right edge.
    const struct {
        const char* caption;
        const char* value;
        double x, width;
    } box[3] = {{"Memo1", "Zero1", kLeft, 35.0}, {"Memo12", "Zero2", kLeft + 60.0, 42.0},
                {"Memo10", "Zero3", kLeft + 120.0, 42.0}};
    for (const auto& b : box) {
        ReportMemo* c = p1.addMemo(QString::fromLatin1(b.caption), QRectF(b.x, 41.0, b.width, 6.0));
        c->frame = true;
        ReportMemo* v = p1.addMemo(QString::fromLatin1(b.value), QRectF(b.x + b.width, 41.0, 18.0, 6.0));
        v->frame = true;
        v->alignment = Qt::AlignRight | Qt::AlignTop;
    }
    // The tables start at 50, 128 and 206; the last ends at 277.
    for (int t = 0; t < 3; ++t)
        matrixTable(p1, t, 50.0 + t * 78.0);
    pageFrame(p1, "Memo5", nullptr);

    ReportPage& p2 = *report.addPage();
    heading(p2, "Memo7", QRectF(kLeft, 10.0, kWidth, 7.0), 12.0);
    // Charts 22 to 33, the numbers used in kReportWaveCharts.
    chartPage(p2, 22);
    pageFrame(p2, "Memo29", "Memo28");

    ReportPage& p3 = *report.addPage();
    heading(p3, "Memo8", QRectF(kLeft, 10.0, kWidth, 7.0), 12.0);
    // Charts 34 to 45, the numbers used in kReportCurvatureCharts.
    chartPage(p3, 34);
    pageFrame(p3, "Memo31", "Memo35");

    // Pages 4 and 5: each organ's syndrome chart beside its syndrome lines, in organ order,
    // six to a page: a chart large enough for its labels and the lines whole at print size.
    for (std::size_t half = 0; half < 2; ++half) {
        const auto& names = kReportSyndromePageMemos[half];
        ReportPage& page = *report.addPage();
        heading(page, names[0], QRectF(kLeft, 10.0, kWidth, 7.0), 12.0);
        for (std::size_t row = 0; row < 6; ++row) {
            // Runs on across both pages: the third row of the second page is k = 8, which pairs
            // Chart55 with Memo24.
            const std::size_t k = half * 6 + row;
            // The sixth row starts at 239 and ends at 280, clear of the footer.
            const double y = 24.0 + row * 43.0;
            ReportChart* c = page.addChart(QString::fromLatin1(kReportSyndromeCharts[k]),
                                           QRectF(kLeft, y, kSyndromeChartWidth, 41.0));
            c->frame = true;
            ReportMemo* m = page.addMemo(QString::fromLatin1(kReportSyndromeMemos[k]),
                                         QRectF(kLeft + kSyndromeChartWidth + 4.0, y, kWidth - kSyndromeChartWidth - 4.0, 41.0));
            m->fontPoints = 9.0;
        }
        pageFrame(page, names[1], names[2]);
    }

    // Only registers the sources; they have no callbacks until BindVezReportMatrices runs.
    for (std::size_t t = 0; t < 3; ++t)
        report.setDataSource(QString::fromLatin1(kReportMatrixSources[t]), &out->sources[t]);
    return out;
}

// The feeders get the address of the copy, not of the argument, so the caller's results may change
// or go away afterwards. Calling it again replaces the copy and binds the feeders anew.
void BindVezReportMatrices(VezReport& r, const QiResults& results) {
    r.results = results;
    for (int t = 0; t < 3; ++t) {
        const auto i = static_cast<std::size_t>(t);
        r.feeders[i].Setup(&r.sources[i], t, &r.results, &MemoTextSource());
    }
}

void FillVezReportTexts(VezReport& r, const VezReportTexts& texts) {
    Report& report = *r.report;
    const auto percent = [](double v) {
        return QString::fromStdString(numtext::formatFixedWidth(v, 5, 1)) + QLatin1Char('%');
    };
    SetReportMemoText(report, "Zero1", percent(texts.level));
    SetReportMemoText(report, "Zero2", percent(r.results.Stability(1)));
    SetReportMemoText(report, "Zero3", percent(r.results.Stability(2)));
    const StringTable& t = MemoPrint1();
    const char* const byLine[12] = {"Memo14", "Memo16", "Memo1", "Memo12", "Memo10", "Memo2",
                                    "Memo4",  "Memo3",  nullptr, "Memo7",  "Memo8",  "Memo9"};
    for (int i = 0; i < 12; ++i)
        if (byLine[i]) SetReportMemoText(report, byLine[i], t.line(i));
    // The second syndrome page repeats the heading of the first, which the table above gave to
    // Memo9.
    SetReportMemoText(report, "Memo37", t.line(11));
    for (const char* footer : {"Memo5", "Memo29", "Memo31", "Memo33", "Memo38"})
        SetReportMemoText(report, footer, t.line(8));
    for (const char* patient : {"UserId", "Memo28", "Memo35", "Memo36", "Memo39"})
        SetReportMemoText(report, patient, texts.caption);
    SetReportMemoText(report, "Date", texts.date);
    report.title = texts.caption;
}

} // namespace vez
