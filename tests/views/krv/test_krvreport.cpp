/*
 * Checks the report template of the KRV window and the function that fills it: which objects sit
 * on which page, which texts, charts and waves they receive, and whether the result exports to
 * PDF. The fixture first draws a full set of charts from a synthetic result, and fillKrvReport
 * then works from those charts, the texts and a KrvReportInput. That input carries a callback
 * which redraws the shared chart14 for one curve and logs its number, so the order of the calls
 * and the copying of the chart can both be checked.
 */
#include "core/krv/krv_record.h"
#include "core/krv/krv_results.h"
#include "core/wave/tedata.h"
#include "platform/reports/report.h"
#include "platform/reports/reportexport.h"
#include "views/krv/krvreport.h"
#include "views/krv/krvviews.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

struct KrvReportFixture : ::testing::Test {
    KrvCharts charts;
    KrvTexts texts = sourceKrvTexts();
    TDataKRV live{};
    // Curve numbers in the order in which the fill asked for them.
    std::vector<int> drawn;
    std::unique_ptr<Report> report = makeKrvReport();

    void SetUp() override {
        TKRV2_3 r;
        // sin(row + m) * 30 gives values of both signs within ±30. They repeat along the
        // diagonals: [0][1] equals [1][0].
        for (int row = 0; row < 6; ++row)
            for (int m = 0; m < 12; ++m)
                r.trigramTable[row][m] = std::sin(row + m) * 30;
        // The table has to be complete before this call, and the derived values have to exist
        // before drawKrvViews.
        r.DeriveFromTrigramTable();
        r.yangPercent = 20;
        drawKrvViews(charts, r, texts);
        // Curve i is one full sine period over 128 samples with amplitude i + 1, so its height
        // identifies it: at sample 32, the crest, curve 7 reads 8 and curve 18 reads 19.
        for (int i = 0; i < 19; ++i) {
            live.w[i] = 0.5 + 0.01 * i;
            for (int j = 0; j < 128; ++j)
                live.curve[i][j] = (i + 1) * std::sin(2 * M_PI * j / 128);
        }
    }
    KrvReportInput input(const QString& notes = QString(), const QString& notice = QString()) {
        KrvReportInput in;
        in.caption = QStringLiteral("КРВ анализ КРВ 2.3.71SG-17.12.2026 10:05  - Иванов И.-45 12/345");
        in.notes = notes;
        in.notice = notice;
        // Draws into the one chart14 that the waves share, so the fill has to copy the chart
        // before it asks for the next curve. The callback refers to the fixture and must not
        // outlive it.
        in.drawPulseWave = [this](int i) {
            drawn.push_back(i);
            TEDATA wave;
            wave.SetData(live.curve[i], 128);
            drawKrvPulseWave(charts.chart14, i, live, wave, texts);
        };
        return in;
    }
    // A missing memo yields a marker text instead of a null access, so a comparison fails with a
    // readable value and an isEmpty check fails as well.
    QString memo(const char* name) const {
        ReportMemo* m = report->findMemo(QString::fromLatin1(name));
        return m ? m->text() : QStringLiteral("<missing>");
    }
};

TEST_F(KrvReportFixture, TemplateHoldsEveryObjectOnSixPages) {
    ASSERT_EQ(report->pageCount(), 6);
    // Entry p lists the names expected on page index p. The check runs one way: an extra object on
    // a page does not fail it.
    const std::vector<std::vector<const char*>> pages = {
        {"Memo14", "Memo20", "Memo22", "Memo2", "Chart3", "Memo19", "Memo15"},
        {"UserId", "Memo16", "Chart1", "Memo3"},
        {"Memo9", "Memo7", "Chart5", "Chart7", "Memo5"},
        {"Memo13", "Memo8", "Chart9", "Chart11", "Chart12", "Memo11"},
        {"Memo28", "Memo1", "Chart13", "Chart2", "Memo29"},
        {"Memo35", "Memo10", "Chart22", "Chart23", "Chart24", "Chart25", "Chart26", "Chart27",
         "Chart28", "Chart29", "Chart30", "Chart31", "Chart32", "Chart33", "Memo31"},
    };
    for (int p = 0; p < 6; ++p)
        for (const char* name : pages[static_cast<std::size_t>(p)]) {
            // Searching the objects of page p, not the whole report, is what ties a name to its
            // page.
            bool found = false;
            for (int i = 0; i < report->page(p)->objectCount(); ++i)
                found = found || report->page(p)->object(i)->name() == QLatin1String(name);
            EXPECT_TRUE(found) << "page " << p + 1 << " " << name;
        }
    EXPECT_EQ(report->findObject(QStringLiteral("Chart18")), nullptr);
    EXPECT_TRUE(memo("Memo15").isEmpty());
    // Row r holds curves 7 + 2r (yang, left) and 8 + 2r (yin, right).
    for (int k = 0; k < 12; k += 2) {
        // k steps over pairs: k = 0 compares the charts of curves 7 and 8, k = 10 those of curves
        // 17 and 18.
        const ReportObject* yang = report->findObject(QString::fromLatin1(kKrvWaveChartNames[k]));
        const ReportObject* yin = report->findObject(QString::fromLatin1(kKrvWaveChartNames[k + 1]));
        EXPECT_LT(yang->rect().left(), yin->rect().left());
        EXPECT_EQ(yang->rect().top(), yin->rect().top());
    }
}

TEST_F(KrvReportFixture, FillsTextsChartsAndWavesInOrder) {
    fillKrvReport(*report, charts, texts, input());
    EXPECT_EQ(memo("Memo14"), QStringLiteral("КРВ анализ"));
    EXPECT_EQ(memo("Memo16"), QStringLiteral("Результаты анализа:Кислотно-щелочной баланс"));
    EXPECT_EQ(memo("Memo10"), QStringLiteral("Результаты анализа:Пульсовые волны"));
    EXPECT_EQ(memo("Memo7"), QStringLiteral("Результаты анализа:Доши"));
    EXPECT_EQ(memo("Memo8"), QStringLiteral("Результаты анализа:Ци"));
    EXPECT_EQ(memo("Memo1"), QStringLiteral("Результаты анализа:Матрица"));
    EXPECT_EQ(memo("Memo2"), QStringLiteral("Напряженность, баланс."));
    EXPECT_EQ(memo("Memo19"), QStringLiteral("Заключение"));
    for (const char* n : {"Memo3", "Memo5", "Memo11", "Memo29", "Memo31", "Memo20"})
        EXPECT_EQ(memo(n), QStringLiteral("Крэвиан V2.3")) << n;
    // Calling input() again is harmless: it builds the callback without running it, so drawn gets
    // no further entries before it is checked.
    for (const char* n : {"UserId", "Memo9", "Memo13", "Memo28", "Memo35", "Memo22"})
        EXPECT_EQ(memo(n), input().caption) << n;
    EXPECT_TRUE(memo("Memo15").isEmpty());
    EXPECT_TRUE(memo("MemoCellNotice").isEmpty());

    EXPECT_EQ(drawn, (std::vector<int>{7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
    // Each wave chart keeps its own copy: Chart22 still holds curve 7 after the others.
    for (int k = 0; k < 12; ++k) {
        // Sample 32 is the crest of the sine, so chart k has to show 8 + k. If the charts shared
        // one model, they would all show the last curve's 19.
        ReportChart* c = report->findChart(QString::fromLatin1(kKrvWaveChartNames[k]));
        ASSERT_EQ(c->chart.seriesCount(), 2) << k;
        EXPECT_DOUBLE_EQ(c->chart.series(0)->y(32), live.curve[7 + k][32]) << k;
        EXPECT_EQ(c->chart.settings().title, QStringList{texts.memo6[k]});
    }
    EXPECT_EQ(report->findChart(QStringLiteral("Chart9"))->chart.seriesCount(), 7);
    EXPECT_EQ(report->findChart(QStringLiteral("Chart13"))->chart.series(0)->count(), 84);
    EXPECT_EQ(report->findChart(QStringLiteral("Chart3"))->chart.seriesCount(), 3);
    EXPECT_EQ(report->findChart(QStringLiteral("Chart2"))->chart.series(0)->label(0),
              QStringLiteral("Ветер"));
}

TEST_F(KrvReportFixture, NotesAndNoticeOnlyWhenGivenAndMissingObjectsAreSkipped) {
    fillKrvReport(*report, charts, texts, input(QStringLiteral("Пульс ровный"), QStringLiteral("Внимание")));
    EXPECT_EQ(memo("Memo15"), QStringLiteral("Пульс ровный"));
    EXPECT_EQ(memo("MemoCellNotice"), QStringLiteral("Внимание"));

    // A template without the notes memo: the rest is filled all the same.
    Report bare;
    // With just one memo and one chart in the report, most lookups of the fill find nothing, and
    // it has to go on to the objects that do exist.
    ReportPage* p = bare.addPage();
    p->addMemo(QStringLiteral("Memo14"), QRectF(0, 0, 10, 10));
    p->addChart(QStringLiteral("Chart22"), QRectF(0, 10, 10, 10));
    fillKrvReport(bare, charts, texts, input(QStringLiteral("n")));
    EXPECT_EQ(bare.findMemo(QStringLiteral("Memo14"))->text(), QStringLiteral("КРВ анализ"));
    EXPECT_EQ(bare.findChart(QStringLiteral("Chart22"))->chart.seriesCount(), 2);
}

TEST_F(KrvReportFixture, EnglishLabelsGoToTheCopies) {
    // The flag is set on the input, so the charts in the report get English labels while the texts
    // passed in stay the source ones.
    KrvReportInput in = input();
    in.englishLabels = true;
    fillKrvReport(*report, charts, texts, in);
    EXPECT_EQ(report->findChart(QStringLiteral("Chart11"))->chart.series(0)->label(0),
              QStringLiteral("Wind"));
    EXPECT_EQ(report->findChart(QStringLiteral("Chart2"))->chart.series(0)->label(6),
              QStringLiteral("Fulness"));
    EXPECT_EQ(report->findChart(QStringLiteral("Chart7"))->chart.series(0)->label(0),
              QStringLiteral("Pitta"));
    // The window's next drawing brings its own labels back.
    drawKrvViews(charts, TKRV2_3{}, texts);
    EXPECT_EQ(charts.chart8.findSeries(QStringLiteral("Series38"))->label(0), QStringLiteral("Ветер"));
}

TEST_F(KrvReportFixture, PdfHoldsTheTexts) {
    fillKrvReport(*report, charts, texts, input(QStringLiteral("Пульс ровный")));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("krv.pdf"));
    QString error;
    // A failed export ends the test here, since there would be no file to read the texts from.
    ASSERT_TRUE(exportReportPdf(*report, pdf, &error)) << error.toStdString();
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Without the tool the export itself has still been checked; the comparison of the texts is
    // what gets skipped.
    if (tool.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QProcess p;
    // The "-" argument makes pdftotext write to standard output, which is read once the process
    // has ended.
    p.start(tool, {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // These literals hold Cyrillic letters and need fromUtf8, whereas the ASCII object names
    // elsewhere get by with fromLatin1.
    for (const char* t : {"КРВ анализ", "Пульс ровный", "Пульсовые волны", "Иванов И."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;
}

} // namespace
