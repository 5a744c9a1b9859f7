// The Qi views of the VEZ analysis window offscreen, in a window opened on an archive
// registration of 12:00 whose analysis results are then replaced by the fixture's: the
// syndromes, circulation, curvature and U-Sin pages for an organ and for the whole
// person, the star following its chart's size, and the syndrome text in another language.
#include "archive/archive_fixture.h"
#include "core/system/mainthreadposter.h"
#include "core/text/daytime.h"
#include "platform/charts/chartwidget.h"
#include "platform/translations/languagemanager.h"
#include "support/fakeshelllinks.h"
#include "support/tempdir.h"
#include "vez_qi_fixture.h"
#include "views/vez/vezform.h"
#include "views/vez/vezobjects.h"
#include "views/vez/vezopen.h"
#include "views/vez/pages/vezqiviews.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSplitter>
#include <QStackedWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace vez;

namespace {

// An object number, not an element index: this organ belongs to element 0, while the window's
// registration hour gives element 1. The two colour sources therefore stay distinguishable.
constexpr int kGallBladder = 9;

// Generous: the suite runs in parallel under sanitizers.
bool waitFor(TaskQueuePoster& poster, const std::function<bool()>& done, int timeoutMs = 60000) {
    QElapsedTimer t;
    t.start();
    // The condition is tested before the clock, so one that already holds returns at once. Each
    // pass runs a posted task and then Qt's events, since the analysis reports through the poster
    // while timers and painting need the event loop.
    while (!done()) {
        if (t.elapsed() > timeoutMs) return false;
        poster.runOne(5);
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Holds what a window needs to live outside the application. The services keep plain pointers to
// the poster and the link, so both must outlive the window.
struct QiFrame {
    TestDir dir;
    TaskQueuePoster poster;
    QWidget top;
    QMdiArea* area = new QMdiArea(&top);
    FakeMainWindowLink link;
    VezFormServices services;
    ArchiveData archive;
    QPointer<TVezForm> w;

    QiFrame() {
        // A fixed, shown area gives the charts real pixel sizes, which the star test measures.
        area->setFixedSize(1000, 700);
        top.resize(1000, 700);
        link.area = area;
        services.poster = &poster;
        services.mainWindow = &link;
        // The settings file lies in the temporary directory, so stored window sizes neither come
        // from nor reach the user's own settings.
        services.settingsFile = dir.path(QStringLiteral("FormSetting.ini"));
        top.show();
    }
    // The window goes first, while the archive, services and poster still exist; members are
    // destroyed only after this body. If Qt has already deleted the window, the guarded pointer is
    // null and the delete does nothing.
    ~QiFrame() { delete w.data(); }

    // Opens the window on a registration of 12:00 (Fire), lets the analysis complete and
    // gives it the fixture's results.
    bool open() {
        if (!archive.OpenArchive(dir.path())) return false;
        addPatient(archive, QStringLiteral("Петров"), QStringLiteral("Пётр"));
        addRegistration(archive, daytime::fromDateTime(QDateTime(QDate(2026, 5, 6), QTime(12, 0))));
        w = OpenVezAnalysis(services, archive, false, false);
        if (!w) return false;
        // The caption leaves its initial text once the recording has been taken over, which makes
        // it a usable sign of progress.
        if (!waitFor(poster, [this] { return w->windowTitle() != QStringLiteral("ВЕЗ анализ"); }))
            return false;
        // A timer still running could redraw or change the view after a test has chosen its own,
        // so both must have stopped.
        if (!waitFor(poster, [this] { return !w->TimerMs3.isActive() && !w->TimerActive.isActive(); }))
            return false;
        // Comes after the waits, because the window's own analysis would otherwise replace the
        // fixture's numbers. The hour element is checked next, since the whole person's colours
        // depend on it.
        w->analyzer.SetResults(qiFixture());
        return w->hourElement() == kFixtureHourElement;
    }
    // Emits the signals a user's choice would send, as setting an index from code does not emit
    // activated. The view goes first, because changing it may change the object.
    void show(int view, int object) {
        emit w->PlaneList->activated(view);
        emit w->ObjectList->activated(object);
    }
};

QStringList memoLines(const TVezForm& w) {
    return w.MemoSindrom->toPlainText().split(QLatin1Char('\n'));
}

} // namespace

// The same page is drawn for an organ, then for the whole person, then asked for objects that do
// not exist. The chart reference is kept throughout, so later checks read the redrawn model.
TEST(VezQiForm, SyndromePageForAnOrganAndTheWholePerson) {
    QiFrame f;
    ASSERT_TRUE(f.open());
    TVezForm& w = *f.w;
    f.show(5, kGallBladder);
    EXPECT_EQ(w.Pages->currentIndex(), 5);
    EXPECT_EQ(memoLines(w), gallBladderSyndromeText());
    // The window also keeps the syndrome rows apart from the page: a single blank entry, then the
    // text without its first 15 lines.
    EXPECT_EQ(w.MemoS, QStringList{" "} + gallBladderSyndromeText().mid(15));
    EXPECT_EQ(w.StatusBar->text(), QStringLiteral("Обьект - Желчный пузырь Вид анализа - Синдромы"));
    const ChartModel& chart = w.Chart3->model();
    EXPECT_EQ(chart.settings().title, QStringList{QStringLiteral("Желчный пузырь")});
    EXPECT_EQ(chart.settings().background.gradientEnd, objectEndColour(kGallBladder));
    EXPECT_EQ(chart.findSeries(QStringLiteral("Series10"))->label(0), QStringLiteral("Ян 63%"));
    EXPECT_NEAR(chart.findSeries(QStringLiteral("Series12"))->y(1), 22.2795, 1e-4);
    EXPECT_NEAR(w.dqi[3], -2.01, 1e-12) << "the window keeps the truncated deviations";

    // The whole person takes the colours of the hour element's Yang organ.
    emit w.ObjectList->activated(0);
    EXPECT_EQ(memoLines(w), personSyndromeText());
    EXPECT_EQ(chart.settings().title, QStringList{QStringLiteral("Человек")});
    // Element 1, the hour of the 12:00 registration, is represented by organ 7.
    EXPECT_EQ(chart.settings().background.gradientEnd, objectEndColour(representativeOrgan(1)));
    EXPECT_EQ(chart.findSeries(QStringLiteral("Series11"))->label(1), QStringLiteral("2%"));

    // Outside 0..18 nothing is drawn.
    EXPECT_EQ(w.ShowSyndromes(19), 0);
    EXPECT_EQ(w.ShowSyndromes(-1), 0);
    EXPECT_EQ(memoLines(w), personSyndromeText());
}

TEST(VezQiForm, CirculationAndCurvaturePages) {
    QiFrame f;
    ASSERT_TRUE(f.open());
    TVezForm& w = *f.w;
    f.show(3, kGallBladder);
    EXPECT_EQ(w.Pages->currentIndex(), 3);
    // The series pointer is used again after later redraws, so drawing has to refill this series
    // rather than replace it.
    const ChartSeries* bars = w.Chart14->model().findSeries(QString::fromLatin1(kCirculationSeries));
    ASSERT_EQ(bars->count(), 6);
    // The first three bars point up and the last three down; the labels show the same values as
    // percentages with one decimal.
    const double heights[] = {12.5, 26.2, 13.4, -10.5, -24.4, -12.9};
    for (int j = 0; j < 6; ++j)
        EXPECT_DOUBLE_EQ(bars->y(j), heights[j]) << j;
    EXPECT_EQ(bars->label(0), QStringLiteral("  12.5%"));
    EXPECT_EQ(bars->pointColor(1), objectEndColour(2));
    EXPECT_EQ(w.Chart14->model().settings().title, QStringList{QStringLiteral("Желчный пузырь")});

    // Only the view changes here; the organ chosen before stays selected and is drawn on the new
    // page.
    emit w.PlaneList->activated(4);
    EXPECT_EQ(w.Pages->currentIndex(), 4);
    const ChartSeries* curve = w.Chart1->model().findSeries(QString::fromLatin1(kCurvatureSeries));
    ASSERT_EQ(curve->count(), 6);
    EXPECT_EQ(curve->label(0), QStringLiteral("Сухость"));
    EXPECT_NEAR(curve->y(0), -16.08, 1e-9);
    EXPECT_EQ(curve->label(5), QStringLiteral("Холод"));
    // The syndrome page leaves -2.01 in this same slot. The array holds whatever the last drawn
    // view computed, so it is only meaningful together with that view.
    EXPECT_NEAR(w.dqi[3], -16.08, 1e-9) << "the curvature view leaves percentages";

    // The whole person on both pages, in the hour element's colours.
    emit w.ObjectList->activated(0);
    EXPECT_EQ(w.Chart1->model().settings().title, QStringList{QStringLiteral("Человек")});
    EXPECT_EQ(w.Chart1->model().settings().background.gradientEnd, objectEndColour(7));
    EXPECT_EQ(curve->count(), 6);
    // Returning to the first page keeps object 0, now drawn with the whole person's figures.
    emit w.PlaneList->activated(3);
    EXPECT_EQ(w.Chart14->model().settings().title, QStringList{QStringLiteral("Человек")});
    EXPECT_EQ(bars->label(1), QStringLiteral("  25.1%"));
    EXPECT_EQ(w.ShowQiCirculation(19), 0);
    EXPECT_EQ(w.ShowQiCurvature(19), 0);
}

// Pie sizes are in pixels but the arrows use axis fractions, so the star has to be laid out again
// whenever its chart changes size.
TEST(VezQiForm, StarFollowsItsChartsSize) {
    QiFrame f;
    ASSERT_TRUE(f.open());
    TVezForm& w = *f.w;
    f.show(1, kGallBladder);
    EXPECT_EQ(w.Pages->currentIndex(), 1);
    EXPECT_EQ(w.star.selfElement, 0);
    EXPECT_NEAR(w.star.nodeValue[0], 0.61194, 1e-5);
    EXPECT_EQ(w.UsinChart->model().findSeries(QString::fromLatin1(kStarArrowSeries))->count(), 11);

    const auto checkPies = [&](const char* when) {
        // Forces the drawing now, so that the layout matches the widget's current size before it
        // is compared.
        w.UsinChart->redrawNow();
        const double width = w.UsinChart->width();
        const double height = w.UsinChart->height();
        EXPECT_EQ(w.star.chartWidth, width) << when;
        EXPECT_EQ(w.star.chartHeight, height) << when;
        for (int k = 0; k < 6; ++k) {
            const ChartSeries* pie =
                w.UsinChart->model().findSeries(QString::fromLatin1(kStarPieSeries[static_cast<std::size_t>(k)]));
            // A node value of 0 still leaves a tenth of the full radius, and 1 gives a seventh of
            // the chart. For 0.61194 the factor is 0.65075; on a chart 700 wide the radius is 65
            // after truncation.
            const double f = 0.9 * w.star.nodeValue[static_cast<std::size_t>(k)] + 0.1;
            EXPECT_EQ(pie->style().customXRadius, static_cast<int>(width / 7 * f)) << when << k;
            EXPECT_EQ(pie->style().customYRadius, static_cast<int>(height / 7 * f)) << when << k;
            // The arrows' fractions meet the pies' pixels: the hidden axes fill the chart.
            const QPointF centre = pie->style().customRect.center();
            EXPECT_NEAR(w.UsinChart->pixelToX(centre.x()), w.star.nodeX[static_cast<std::size_t>(k)], 0.01)
                << when << k;
            // Node heights count downwards from the top and the chart's axis upwards, hence the
            // 1.0 minus.
            EXPECT_NEAR(w.UsinChart->pixelToY(centre.y()), 1.0 - w.star.nodeY[static_cast<std::size_t>(k)], 0.01)
                << when << k;
        }
    };
    checkPies("first drawing");
    const int before = w.UsinChart->width();
    w.resize(w.width() + 200, w.height() + 150);
    QApplication::processEvents();
    // Without this the second check could pass on an unchanged chart and prove nothing.
    ASSERT_GT(w.UsinChart->width(), before);
    checkPies("after the resize");

    // Minister Fire's organ puts Fire at the top; the whole person the hour's element.
    emit w.ObjectList->activated(17);
    EXPECT_EQ(w.star.selfElement, 1);
    // Object 3 is an element object, and its number is not its element index: the star places
    // element 4 at the top.
    emit w.ObjectList->activated(3);
    EXPECT_EQ(w.star.selfElement, 4);
    EXPECT_EQ(w.ShowUSin(19), 0);
}

// A language change must rebuild the open page by itself, without the user choosing the view or
// object again.
TEST(VezQiForm, SyndromeTextFollowsTheLanguage) {
    QiFrame f;
    LanguageManager languages;
    ASSERT_TRUE(f.open());
    TVezForm& w = *f.w;
    f.show(5, kGallBladder);
    ASSERT_EQ(memoLines(w), gallBladderSyndromeText());

    languages.setActiveLanguage(LanguageManager::English);
    QApplication::processEvents();
    const QStringList english = memoLines(w);
    ASSERT_EQ(english.size(), 21);
    // The expected line is put together from the window's own translated label and list entry, so
    // the test does not fix the wording. The comparison after it shows that the text really
    // changed.
    EXPECT_EQ(english[0], QStringLiteral("\t\t  ") + w.LabelObject->text() + QStringLiteral(": ") +
                              w.ObjectList->itemText(kGallBladder));
    EXPECT_NE(english[0], gallBladderSyndromeText()[0]);
    EXPECT_TRUE(english[15].startsWith(QStringLiteral("\t    26.39%  ")));
    // The percentage stays as it was and only the two words after it are translated.
    EXPECT_EQ(english[15], QStringLiteral("\t    26.39%  ") + w.MemoLangSindrom(0) + " " + w.MemoLangSindrom(2));
    EXPECT_EQ(w.Chart3->model().findSeries(QStringLiteral("Series10"))->label(0),
              w.MemoLangSindrom(2) + QStringLiteral(" 63%"));

    // Switching back has to give the first text exactly, so nothing from the English page may
    // remain.
    languages.setActiveLanguage(LanguageManager::Russian);
    QApplication::processEvents();
    EXPECT_EQ(memoLines(w), gallBladderSyndromeText());
}
