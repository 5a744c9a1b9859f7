// Report pages that show all of their content: memo texts printed smaller rather than cut,
// and the shared page check that finds overlapping items, items off the page and texts
// too big for their boxes.
#include "platform/reports/report.h"
#include "platform/reports/reportlayout.h"
#include "platform/reports/reportpaint.h"
#include "support/contentchecks.h"

#include <gtest/gtest.h>

using contentcheck::mentions;

TEST(FittedMemoPoints, OwnSizeWhenItFitsSmallerWhenNotNeverBelowTheLeast) {
    struct Case {
        const char* what;
        const char* text;
        double widthMm, heightMm;
        double points;
        double wantAtLeast, wantAtMost;
    };
    const Case cases[] = {
        {"fits", "Вкус:", 30, 8, 9, 9, 9},
        {"one word too wide: smaller", "Ост.деформ.%", 21, 10, 9, 6.3, 8.99},
        {"two words wrap instead", "Показания +.%", 21, 10, 9, 9, 9},
        {"hopeless: the least size", "Остаточная деформация в процентах", 8, 5, 9, 6.3, 6.3},
        {"empty", "", 1, 1, 9, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportMemo memo(QStringLiteral("M"), QRectF(0, 0, c.widthMm, c.heightMm));
        memo.fontPoints = c.points;
        memo.bold = true;
        const double got = fittedMemoPoints(memo, QString::fromUtf8(c.text), QSizeF(c.widthMm, c.heightMm));
        EXPECT_GE(got, c.wantAtLeast - 1e-9);
        EXPECT_LE(got, c.wantAtMost + 1e-9);
    }
}

TEST(ReportContentCheck, FindsOverlapsItemsOffThePageAndTextsTooBigForTheirBoxes) {
    Report report;
    ReportPage* page = report.addPage();
    page->addMemo(QStringLiteral("Foot"), QRectF(15, 282, 180, 6), {QStringLiteral("[Page] / [Pages]")});
    page->addChart(QStringLiteral("Low"), QRectF(15, 240, 180, 45)); // runs into the foot
    page->addMemo(QStringLiteral("Wide"), QRectF(200, 20, 30, 8), {QStringLiteral("x")});
    page->addMemo(QStringLiteral("Crowded"), QRectF(15, 20, 20, 5),
                  {QStringLiteral("A text of many words that needs far more room than it has")});
    page->addMemo(QStringLiteral("Blank"), QRectF(15, 250, 10, 10)); // draws nothing: no overlap
    const QStringList problems = contentcheck::report(report);
    EXPECT_TRUE(mentions(problems, QStringLiteral("Foot and Low overlap"))) << problems.join('\n').toStdString();
    EXPECT_TRUE(mentions(problems, QStringLiteral("Wide lies outside the page")));
    EXPECT_TRUE(mentions(problems, QStringLiteral("the text of Crowded")));
    EXPECT_FALSE(mentions(problems, QStringLiteral("Blank")));
    EXPECT_EQ(problems.size(), 3) << problems.join('\n').toStdString();
}
