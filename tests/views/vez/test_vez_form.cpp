// The VEZ analysis window offscreen: opening it on an archive registration, the analysis
// completing through a drained poster, the three-matrix layout, copies, keys, closing while
// the workers run, the language switch and the stored settings.
#include "archive/archive_fixture.h"
#include "core/system/mainthreadposter.h"
#include "core/text/daytime.h"
#include "core/text/numtext.h"
#include "platform/charts/chartwidget.h"
#include "platform/reports/reportexport.h"
#include "platform/reports/reportlayout.h"
#include "platform/translations/languagemanager.h"
#include "platform/widgets/numberedit.h"
#include "support/contentchecks.h"
#include "support/fakeshelllinks.h"
#include "support/tempdir.h"
#include "support/textsweep.h"
#include "views/vez/vezcaption.h"
#include "views/vez/vezform.h"
#include "views/vez/pages/vezhexagram.h"
#include "views/vez/pages/vezmatrices.h"
#include "views/vez/pages/vezmatrixcharts.h"
#include "views/vez/pages/vezmatrixpage.h"
#include "views/vez/vezopen.h"
#include "views/vez/vezreport.h"
#include "views/vez/vezviewsizes.h"
#include "views/vez/pages/vezsignature.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QAction>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QProcess>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

namespace {

// Runs posted worker ends and the event loop until the condition holds (generous: the
// suite runs in parallel under sanitizers).
bool waitFor(TaskQueuePoster& poster, const std::function<bool()>& done, int timeoutMs = 60000) {
    // The condition is tested before the clock, so one that already holds returns true without
    // running a task, and one reached in the last round still counts even if the time ran out
    // during it.
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs) return false;
        // Three queues are served by hand: the worker ends held by the poster, the timers and
        // events that processEvents delivers, and the deferred deletes. processEvents leaves those
        // deletes alone when no event loop is running, so without the explicit call the waits for
        // w.isNull() after a close would run into the timeout.
        poster.runOne(5);
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        // Windows that closed are freed as the event loop would free them.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// A recording of twelve pulse-like waves.
TPulsWavePacket pulsePacket() {
    TPulsWavePacket p;
    // The values depend on the channel number and the sample alone, so two windows opened on this
    // packet have equal input, while the channels differ from one another and a mixed-up channel
    // can show.
    for (int s = 0; s < 12; ++s) {
        std::vector<double> w(128);
        for (int i = 0; i < 128; ++i) {
            const double th = 2.0 * std::numbers::pi * i / 128.0;
            // Channel 0 has a third harmonic of 20 and a last term of frequency 5; channel 11 has
            // 20 + 3 * 11 = 53 and frequency 5 + 11 % 3 = 7, and its first term is shifted by 2.2.
            w[static_cast<std::size_t>(i)] = 100.0 * std::cos(th + 0.2 * s) +
                                             (20.0 + 3 * s) * std::sin(3 * th) +
                                             7.0 * std::cos((5 + s % 3) * th);
        }
        // The third argument runs from 0.70 for channel 0 to 0.92 for channel 11.
        p.SetChannel(w.data(), 128, 0.7 + 0.02 * s, s);
    }
    // A fixed time instead of the present one keeps the recording the same in every run. The
    // patient's name below is looked for on the printed pages and exempted from the sweep for
    // untranslated text, so it has to change in those tests too.
    p.Created = daytime::fromDateTime(QDateTime(QDate(2026, 12, 17), QTime(12, 0)));
    p.FIO = QStringLiteral("Иванов И.П.");
    p.Age = 45;
    p.UserID = 12;
    p.RegID = 345;
    p.Type = QStringLiteral("Trigram 1-16");
    return p;
}

// subWindowList gives the windows in order of creation by default, so back() is the newest one;
// the test of the copy's position relies on that. Subwindows of other classes are left out.
QList<TVezForm*> vezWindows(QMdiArea& area) {
    QList<TVezForm*> list;
    for (QMdiSubWindow* w : area.subWindowList())
        if (auto* v = qobject_cast<TVezForm*>(w)) list << v;
    return list;
}

// Holds what a VEZ window needs around it. The members are destroyed in reverse order, so the
// temporary folder goes last and the settings file can still be written while windows are being
// deleted. The area is a child of top and is freed with it; services keeps plain pointers to
// poster and link, which is why the windows have to be gone before these are.
struct Frame {
    TestDir dir;
    TaskQueuePoster poster;
    QWidget top;
    QMdiArea* area = new QMdiArea(&top);
    FakeMainWindowLink link;
    VezFormServices services;

    // The height decides how many windows the three-matrix layout can place, so tests of the
    // layout pass their own. Without a frame the viewport is exactly as high as the area, and the
    // number given is the space really available.
    explicit Frame(int viewportHeight = 700) {
        area->setFrameShape(QFrame::NoFrame);
        area->setFixedSize(900, viewportHeight);
        top.resize(900, viewportHeight);
        // Opened windows land in this area, which is where vezWindows looks for them.
        link.area = area;
        services.poster = &poster;
        services.mainWindow = &link;
        // The file lies in the frame's own folder: windows opened one after another in a frame
        // share their stored settings, while two frames do not influence each other.
        services.settingsFile = dir.path(QStringLiteral("FormSetting.ini"));
        top.show();
    }
    // The loop runs over the list returned by vezWindows, not over the area's own, so deleting a
    // subwindow does not disturb the iteration.
    ~Frame() {
        // Windows go before the poster they post through.
        for (TVezForm* w : vezWindows(*area))
            delete w;
    }
    // Returns while the analysis is still under way; results, caption and first matrix display
    // come after complete() and a wait for the timers.
    TVezForm* open(bool threeMatrices = false) {
        return OpenVezAnalysis(services, pulsePacket(), threeMatrices);
    }
    // Completion is recognised by the caption leaving its Russian placeholder. Under another
    // language, or for a copy, whose caption differs from the start, this would return at once
    // without the analysis having ended. It also returns before the delayed display, so callers
    // that look at the view wait for TimerMs3 as well.
    bool complete(TVezForm* w) {
        return waitFor(poster, [w] { return w->windowTitle() != QStringLiteral("ВЕЗ анализ"); });
    }
};

QString statusOf(TVezForm* w) {
    return w->StatusBar->text();
}

} // namespace

TEST(VezForm, OpensOnTheArchiveRegistrationAndCompletes) {
    Frame f;
    ArchiveData archive;
    ASSERT_TRUE(archive.OpenArchive(f.dir.path()));
    addPatient(archive, QStringLiteral("Петров"), QStringLiteral("Пётр"));
    // The hour matters twice: it selects the element behind the background colour checked below,
    // and it appears as 05:30 in the finished caption.
    const double created = daytime::fromDateTime(QDateTime(QDate(2026, 3, 4), QTime(5, 30)));
    const int rid = addRegistration(archive, created);

    // A QPointer becomes null when the window is destroyed, so the tests can watch a closed window
    // disappear without touching freed memory.
    QPointer<TVezForm> w = OpenVezAnalysis(f.services, archive, false, false);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->pos(), QPoint(1, 1));
    EXPECT_TRUE(w->VezFormReady());
    EXPECT_EQ(w->recording.RegID, rid);
    // The poster has not been run yet, so the placeholder is still there however fast the workers
    // are.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ВЕЗ анализ"));
    // View 0 of the whole person is drawn before the workers run (hour 05: Metal).
    EXPECT_EQ(w->Chart2->model().settings().title, QStringList{QStringLiteral("Человек")});
    EXPECT_EQ(w->Chart2->model().settings().background.gradientEnd, QColor(208, 255, 255));

    // Progress counts change nothing; 777 sets the caption.
    for (int code : {1, 6, 11}) {
        w->OnAnalysisEvent(code);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("ВЕЗ анализ")) << code;
        EXPECT_FALSE(w->TimerMs3.isActive()) << code;
    }
    ASSERT_TRUE(f.complete(w));
    EXPECT_EQ(w->windowTitle(), vez::AnalysisCaption(w->recording));
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("04.03.2026 05:30  - Петров")));
    // 300 ms later the current view (the state matrix after the first display) is shown.
    ASSERT_TRUE(waitFor(f.poster, [&] { return !w->TimerMs3.isActive(); }));
    EXPECT_EQ(w->Pages->currentIndex(), 2);
    EXPECT_EQ(statusOf(w), QStringLiteral("Обьект - Стихии Вид анализа - Матрица состояния"));
    // The state matrix covers all elements at once, so there is no object to choose while it is
    // shown.
    EXPECT_FALSE(w->ObjectList->isEnabled());
    EXPECT_EQ(vezWindows(*f.area).size(), 1);
}

// Separates the two ways a combo box changes: setCurrentIndex alone must leave the chart as it is,
// while the activated signal, which Qt sends for a choice by the user, must draw.
TEST(VezForm, UserChoicesDrawOnceAndProgrammaticChangesRunNothing) {
    Frame f;
    QPointer<TVezForm> w = f.open();
    ASSERT_TRUE(f.complete(w));
    // Both timers have to be idle before the test acts; a display still pending would otherwise
    // replace the view chosen below.
    ASSERT_TRUE(waitFor(f.poster, [&] { return !w->TimerMs3.isActive() && !w->TimerActive.isActive(); }));

    // The user picks view 0, then object 10.
    w->PlaneList->setCurrentIndex(0);
    // setCurrentIndex does not send activated, so a user's choice is imitated in two steps: first
    // the index, then the signal.
    emit w->PlaneList->activated(0);
    EXPECT_EQ(w->Pages->currentIndex(), 0);
    EXPECT_TRUE(w->ObjectList->isEnabled());
    w->ObjectList->setCurrentIndex(10);
    EXPECT_EQ(w->Chart2->model().settings().title, QStringList{QStringLiteral("Человек")})
        << "a programmatic index change draws nothing";
    emit w->ObjectList->activated(10);
    EXPECT_EQ(w->Chart2->model().settings().title, QStringList{QStringLiteral("Печень")});
    EXPECT_EQ(statusOf(w), QStringLiteral("Обьект - Печень Вид анализа - Пульсовая волна"));
    // The drawn curve has 148 points, 20 more than the 128 samples of a recorded wave.
    EXPECT_EQ(w->Chart2->model().findSeries(QStringLiteral("Series3"))->count(), 148);

    // To the state matrix and back: the object comes back.
    emit w->PlaneList->activated(2);
    // The list's own index was not moved to 2, so the view is taken from the signal's argument.
    // While the matrix is up the object list stands at entry 0, and the earlier choice, 10, has to
    // be remembered elsewhere to come back with view 0.
    EXPECT_EQ(w->ObjectList->currentIndex(), 0);
    EXPECT_FALSE(w->ObjectList->isEnabled());
    emit w->PlaneList->activated(0);
    EXPECT_EQ(w->ObjectList->currentIndex(), 10);

    // Double-clicks: the status bar hides the menu panel, the level edit goes back to 100.
    QTest::mouseDClick(w->StatusBar, Qt::LeftButton);
    // isHidden tells whether the panel itself was hidden; isVisible would also depend on its
    // parents.
    EXPECT_TRUE(w->MenuPanel->isHidden());
    QTest::mouseDClick(w->StatusBar, Qt::LeftButton);
    EXPECT_FALSE(w->MenuPanel->isHidden());
    w->EditReparation->setValue(40.0);
    // The click goes to the inner line edit because that is the widget under the mouse; the reset
    // has to work from there, not just from the surrounding edit.
    QTest::mouseDClick(w->EditReparation->findChild<QLineEdit*>(), Qt::LeftButton);
    EXPECT_EQ(w->EditReparation->value(), 100.0);

    // A plain double-click on a matrix chart toggles the balance box and redraws.
    EXPECT_TRUE(w->CheckAbs->isChecked());
    ChartMouse m;
    // The handler is called directly with the chart's name. A default ChartMouse carries no
    // modifiers, which makes this the plain double-click; the same object is reused below with
    // modifiers set.
    w->Chart2DblClick(QStringLiteral("Chart6"), m);
    EXPECT_FALSE(w->CheckAbs->isChecked());
    // With Alt it copies the three matrices to the clipboard instead; Alt with Ctrl does
    // nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("-"));
    // The clipboard now holds a marker, so a copy that should not happen would be noticed by the
    // marker being gone.
    m.modifiers = Qt::AltModifier | Qt::ControlModifier;
    w->Chart2DblClick(QStringLiteral("Chart6"), m);
    EXPECT_FALSE(w->CheckAbs->isChecked());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("-"));
    m.modifiers = Qt::AltModifier;
    // Chart9 instead of Chart6: the copy does not depend on which of these matrix charts was
    // clicked. The balance box must stay as it was, since Alt replaces the toggle and does not add
    // to it.
    w->Chart2DblClick(QStringLiteral("Chart9"), m);
    EXPECT_FALSE(w->CheckAbs->isChecked());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), vez::MatrixClipboardText(w->windowTitle(), w->analyzer));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(w->windowTitle() + "\nMatrix S\n"));
}

TEST(VezForm, StateMatrixAndBalanceViewsOfEachType) {
    Frame f;
    QPointer<TVezForm> w = f.open();
    ASSERT_TRUE(f.complete(w));
    ASSERT_TRUE(waitFor(f.poster, [&] { return !w->TimerMs3.isActive() && !w->TimerActive.isActive(); }));
    VezMatrixPage* page = w->MatrixPage;
    // These pointers are taken once and read after many redraws. Drawing therefore has to refill
    // the existing series; a redraw that replaced the series objects would leave the pointers
    // dangling.
    const ChartSeries* main = page->Chart6->model().findSeries(vez::kMatrixSeries);
    const ChartSeries* rows = page->Chart11->model().findSeries(vez::kRowCaptionSeries);
    const ChartSeries* grid = page->Chart15->model().findSeries(vez::kBalanceSeries);
    // The captions expected at index 1 of the row series, one for each type, so a table drawn for
    // the wrong type is caught by its text too.
    const char* firstRow[3] = {"Дерево", "Желчный пуз.", "Печень"};
    // The level is moved off the 100 that the edit resets to, because the expected content below
    // is computed at 90 and must match only through the edit being read.
    w->EditReparation->setValue(90.0);
    for (int type = 0; type < 3; ++type) {
        // View 11 comes before 2 so that the balance grid is shown and hidden again for each type.
        // The order also fixes the state after the loops, type 2 in view 2, on which the
        // double-click checks further down depend.
        for (int view : {11, 2}) {
            w->TypeBox->setCurrentIndex(type);
            emit w->TypeBox->activated(type);
            emit w->PlaneList->activated(view);
            EXPECT_EQ(w->Pages->currentIndex(), 2);
            EXPECT_EQ(page->Chart15->isHidden(), view == 2) << type << "/" << view;
            // The balance grid and these three controls exclude each other: view 11 shows the grid
            // and hides the controls, view 2 does the reverse.
            for (QWidget* control : {static_cast<QWidget*>(w->Btn3M),
                                     static_cast<QWidget*>(w->CheckSmoothMC),
                                     static_cast<QWidget*>(w->CheckAbs)})
                EXPECT_EQ(control->isHidden(), view == 11) << type << "/" << view;
            ASSERT_EQ(main->count(), 36);
            for (int i = 0; i < 36; ++i) {
                // A point carries its row in z and its column in x, so the comparison does not
                // depend on the order in which the 6 by 6 cells were added.
                const int r = static_cast<int>(main->point(i).z), c = static_cast<int>(main->x(i));
                EXPECT_DOUBLE_EQ(main->y(i), w->analyzer.GetValue(r, c, type));
                EXPECT_EQ(main->label(i), vez::CellMark(main->y(i)));
            }
            EXPECT_EQ(rows->label(1), QString::fromUtf8(firstRow[type]));
            // The stability shown is that of mode 2 whatever type is selected.
            EXPECT_EQ(w->LabelZIn->text(), QString::fromStdString(numtext::formatFixedWidth(w->analyzer.Stability(2), 5, 1)));
            // The expected content is computed by the same function from the window's analyzer,
            // with the level, the type and the checked balance box the window has at this moment.
            const vez::StateMatrixContent want =
                vez::ShowStateMatrix(w->analyzer, 90.0, true, type, true);
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    EXPECT_DOUBLE_EQ(w->balance[i][j], want.balance[i][j]);
            if (view == 11) {
                // Grid cells are offset by 2 against the balance array and take the column first:
                // cell (3, 2) is balance[0][1], and cell (2, 2), used in the print test, is
                // balance[0][0].
                const int at = grid->cellAt(3, 2);
                // The index must be valid before it is used to read the series.
                ASSERT_GE(at, 0);
                EXPECT_DOUBLE_EQ(grid->y(at), vez::BalanceCellValue(want.balance[0][1]));
            }
        }
    }
    // Double-clicks on the table: plain toggles the balance edges, Alt copies.
    const ChartSeries* corner = page->Chart9->model().findSeries(vez::kCornerSeries);
    EXPECT_TRUE(w->CheckAbs->isChecked());
    // With the balance box checked the corner shows the value at (6, 6), and unchecked the one at
    // (7, 7). Type 2 is what the loops above left selected.
    EXPECT_DOUBLE_EQ(corner->y(0), w->analyzer.GetValue(6, 6, 2));
    // This time a real mouse event goes through the chart widget, so the connection from the chart
    // to the handler is covered and not just the handler.
    QTest::mouseDClick(page->Chart8, Qt::LeftButton, {}, page->Chart8->rect().center());
    EXPECT_FALSE(w->CheckAbs->isChecked());
    EXPECT_DOUBLE_EQ(corner->y(0), w->analyzer.GetValue(7, 7, 2));
    // The expected text is taken once and serves both ways of copying, the Alt double-click and
    // the menu action, which must give the same result.
    const QString text = vez::MatrixClipboardText(w->windowTitle(), w->analyzer);
    QGuiApplication::clipboard()->setText(QStringLiteral("-"));
    QTest::mouseDClick(page->Chart6, Qt::LeftButton, Qt::AltModifier, page->Chart6->rect().center());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    // The box was unchecked by the plain double-click before; copying must not toggle it back.
    EXPECT_FALSE(w->CheckAbs->isChecked());
    QGuiApplication::clipboard()->setText(QStringLiteral("-"));
    page->CopyMStoclipbrd1->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    EXPECT_EQ(page->CopyMStoclipbrd1->text(), QStringLiteral("Копировать МС в буффер обмена"));

    // "Вид" blends the main grid's cells.
    EXPECT_FALSE(main->style().smooth);
    QTest::mouseClick(w->CheckSmoothMC, Qt::LeftButton);
    EXPECT_TRUE(main->style().smooth);
    // Drawing another type must keep the blending, as it belongs to the check box and not to the
    // matrix drawn.
    emit w->TypeBox->activated(0);
    EXPECT_TRUE(main->style().smooth);
    QTest::mouseClick(w->CheckSmoothMC, Qt::LeftButton);
    EXPECT_FALSE(main->style().smooth);
}

TEST(VezForm, HexagramViewsInTheActiveLanguage) {
    Frame f;
    LanguageManager languages;
    QPointer<TVezForm> w = f.open();
    ASSERT_TRUE(f.complete(w));
    ASSERT_TRUE(waitFor(f.poster, [&] { return !w->TimerMs3.isActive() && !w->TimerActive.isActive(); }));
    // The model is held by reference over all redraws and the language switch, so it has to stay
    // the same object.
    const ChartModel& chart = w->Chart4->model();
    for (int view : {6, 7}) {
        emit w->PlaneList->activated(view);
        emit w->ObjectList->activated(9);
        EXPECT_EQ(w->Pages->currentIndex(), 6);
        // Views 6 and 7 share page 6 and differ in the third argument, which is 0 for view 6 and 1
        // for view 7.
        const int b = vez::HexagramBits(w->analyzer, 9, view - 6, w->hourElement());
        EXPECT_EQ(chart.settings().title,
                  (QStringList{QStringLiteral("Желчный пузырь"), vez::HexagramTitle(QStringLiteral("№"), b)}));
        // A set bit is drawn as one piece and a clear bit as two: with two bits set of six the
        // series has 6 + 4 = 10 entries. The cast is there because std::popcount accepts unsigned
        // types only.
        EXPECT_EQ(chart.findSeries(vez::kHexagramSeries)->count(), 6 + (6 - std::popcount(static_cast<unsigned>(b))));
    }
    // View 7 is the one left on screen by the loop, hence the 1 here. The bits do not depend on
    // the language, so they are computed once before the switch.
    const int b = vez::HexagramBits(w->analyzer, 9, 1, w->hourElement());
    languages.setActiveLanguage(LanguageManager::English);
    // Qt posts language changes to the windows, so the events have to be run before any text is
    // read.
    QApplication::processEvents();
    ASSERT_EQ(chart.settings().title.size(), 2);
    EXPECT_EQ(chart.settings().title.front(), w->ObjectList->itemText(9));
    // The comparison with the list alone would also pass if neither had been translated; this line
    // excludes that.
    EXPECT_NE(chart.settings().title.front(), QStringLiteral("Желчный пузырь"));
    EXPECT_EQ(chart.settings().title.back(), vez::HexagramTitle(w->MemoLang3(2), b));
    EXPECT_EQ(chart.settings().title.back(), QStringLiteral("No.") + QString::number(vez::HexagramNumber(b)) + " - " + vez::HexagramName(b));
    // Guards the title check in the same way: the name must really differ from its Russian source.
    EXPECT_NE(vez::HexagramName(b), QString::fromUtf8(vez::HexagramSourceName(b)));
    emit w->PlaneList->activated(2);
    EXPECT_EQ(w->MatrixPage->Chart11->model().findSeries(vez::kRowCaptionSeries)->label(0),
              w->MemoTextSource(6));
    EXPECT_EQ(w->MatrixPage->CopyMStoclipbrd1->text(), QCoreApplication::translate("VezMatrixPage", "Копировать МС в буффер обмена"));
    EXPECT_NE(w->MatrixPage->CopyMStoclipbrd1->text(), QStringLiteral("Копировать МС в буффер обмена"));
    // Back to Russian, since the expected texts in the other tests and the placeholder that
    // complete() compares with are Russian.
    languages.setActiveLanguage(LanguageManager::Russian);
    QApplication::processEvents();
}

TEST(VezForm, SignatureTurnsByWheelAndTimer) {
    Frame f;
    QPointer<TVezForm> w = f.open();
    ASSERT_TRUE(f.complete(w));
    ASSERT_TRUE(waitFor(f.poster, [&] { return !w->TimerMs3.isActive() && !w->TimerActive.isActive(); }));
    emit w->PlaneList->activated(10);
    emit w->ObjectList->activated(7);
    EXPECT_EQ(w->Pages->currentIndex(), 7);
    EXPECT_EQ(w->Chart12->model().settings().title, QStringList{w->ObjectList->itemText(7)});
    // The series is filled again at every turn, and this pointer has to remain valid for that.
    const ChartSeries* arrows = w->Chart12->model().findSeries(vez::kSignatureSeries);
    ASSERT_EQ(arrows->count(), 512);
    const double peak = w->signum.peakPosition;
    // A freshly chosen signature view starts at the peak of the trace, and the phase label stays
    // hidden there.
    EXPECT_DOUBLE_EQ(w->signum.phase, peak);
    EXPECT_TRUE(w->LabelFaze->isHidden());

    // Two wheel steps towards the user: the second draws at the phase the first reached.
    const auto wheel = [&](int delta) {
        // One notch of an ordinary wheel is 120 in angle units, negative when turned towards the
        // user. sendEvent delivers at once, so the phase can be read on the next line without
        // running the event loop.
        const QPointF at = w->Chart12->rect().center();
        QWheelEvent e(at, w->Chart12->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w->Chart12, &e);
    };
    wheel(-120);
    // Compared with a tolerance because the phase is a floating-point sum of steps of 0.05.
    EXPECT_NEAR(w->signum.phase, peak + 0.05, 1e-12);
    EXPECT_TRUE(w->LabelFaze->isHidden());
    EXPECT_TRUE(w->viewController().signatureUserStepped());
    wheel(-120);
    // One step forward and one back after the first: peak + 0.05 + 0.05 - 0.05, so the phase ends
    // where the first step had left it.
    wheel(120);
    EXPECT_NEAR(w->signum.phase, peak + 0.05, 1e-12);
    EXPECT_FALSE(w->LabelFaze->isHidden());
    EXPECT_EQ(w->LabelFaze->text(), vez::PhaseLabelText(peak + 0.05, 128));

    // A double-click starts the timer, which turns the trace; another stops it.
    QTest::mouseDClick(w->Chart12, Qt::LeftButton, {}, w->Chart12->rect().center());
    EXPECT_TRUE(w->TimerSignum.isActive());
    EXPECT_EQ(w->TimerSignum.interval(), 40);
    // The wait runs the event loop, which is what lets the timer fire. The distance of 0.3 is well
    // beyond the 0.05 of a wheel step, so the movement comes from the timer.
    ASSERT_TRUE(waitFor(f.poster, [&] { return w->signum.phase > peak + 0.3; }));
    QTest::mouseDClick(w->Chart12, Qt::LeftButton, {}, w->Chart12->rect().center());
    EXPECT_FALSE(w->TimerSignum.isActive());
    // Another object keeps the phase; showing a signature view stops the timer.
    const double reached = w->signum.phase;
    // Started by hand to have a running timer. No events run between this line and the choice
    // below, so no tick can move the phase away from the value just saved.
    w->TimerSignum.start();
    emit w->ObjectList->activated(8);
    EXPECT_FALSE(w->TimerSignum.isActive());
    EXPECT_DOUBLE_EQ(w->signum.phase, reached);
    // A view change in the list starts again at the peak.
    emit w->PlaneList->activated(9);
    // Choosing a view forgets the user's steps, whereas choosing an object keeps them; the two
    // lists differ on purpose in these checks.
    EXPECT_FALSE(w->viewController().signatureUserStepped());
    EXPECT_DOUBLE_EQ(w->signum.phase, w->signum.peakPosition);
    EXPECT_EQ(w->signum.mode, 1);
    EXPECT_TRUE(w->LabelFaze->isHidden());
}

namespace {
// The text of every page of a PDF.
QStringList pdfPages(const QString& path) {
    QStringList pages;
    QProcess p;
    // Needs the pdftotext tool on the search path; the last argument sends the text to standard
    // output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // False both when the tool could not be started and when it took too long. The empty list then
    // fails the caller's check of the page count.
    if (!p.waitForFinished(60000)) return pages;
    pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext ends a page with a form feed, also the last one, so five pages split into six
    // parts and the empty tail is dropped.
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    return pages;
}
} // namespace

// Printing needs every type and many objects in turn, while the window shows just one of them; the
// test therefore checks the report's content and also that the window's own view comes back.
TEST(VezForm, PrintBuildsTheReportAndShowsTheViewAgain) {
    Frame f;
    LanguageManager languages;
    // The services are filled in before the window is opened with them.
    f.services.languages = &languages;
    Report* previewed = nullptr;
    QString previewCaption;
    // Takes the place of the preview dialog, so the test does not wait for a user. The caption is
    // copied inside the call and the pointer is later tested for null only, because nothing here
    // shows that the report outlives the call.
    f.services.preview = [&](Report& report, QWidget*) {
        previewed = &report;
        previewCaption = report.findMemo(QStringLiteral("Memo28"))->text();
    };
    QPointer<TVezForm> w = f.open();
    ASSERT_TRUE(f.complete(w));
    ASSERT_TRUE(waitFor(f.poster, [&] { return !w->TimerMs3.isActive() && !w->TimerActive.isActive(); }));
    // Level, type and view are all moved off their starting values, so a print that merely
    // returned to the defaults would be noticed.
    w->EditReparation->setValue(85.0);
    w->TypeBox->setCurrentIndex(1);
    emit w->TypeBox->activated(1);
    emit w->PlaneList->activated(11);
    const QString viewStatus = statusOf(w);

    // The preview is called during the click itself; no events are run before its result is
    // checked.
    QTest::mouseClick(w->BtrPrintA, Qt::LeftButton);
    ASSERT_TRUE(previewed);
    EXPECT_EQ(previewCaption, w->windowTitle());
    // The window shows its view as before: the balance grid of type 1.
    EXPECT_EQ(statusOf(w), viewStatus);
    EXPECT_FALSE(w->MatrixPage->Chart15->isHidden());
    EXPECT_EQ(w->MatrixPage->Chart11->model().findSeries(vez::kRowCaptionSeries)->label(1),
              QStringLiteral("Желчный пуз."));
    const vez::StateMatrixContent type1 = vez::ShowStateMatrix(w->analyzer, 85.0, true, 1, true);
    const ChartSeries* grid = w->MatrixPage->Chart15->model().findSeries(vez::kBalanceSeries);
    // Type 1 was selected before printing, so this value fails if printing left the window on the
    // last type it drew.
    EXPECT_DOUBLE_EQ(grid->y(grid->cellAt(2, 2)), vez::BalanceCellValue(type1.balance[0][0]));

    // Built directly: the texts, the slots, and its contents kept whatever the window does.
    std::unique_ptr<vez::VezReport> built = w->BuildReport();
    // The reference stays valid as long as built lives, which is to the end of the test and thus
    // beyond the window's deletion further down.
    Report& report = *built->report;
    // The level is padded to five characters before the percent sign, and 85.0 has four, hence the
    // leading space.
    EXPECT_EQ(report.findMemo(QStringLiteral("Zero1"))->text(), QStringLiteral(" 85.0%"));
    EXPECT_EQ(report.findMemo(QStringLiteral("Memo9"))->text(), QStringLiteral("Синдромы"));
    EXPECT_EQ(report.findMemo(QStringLiteral("Date"))->text(),
              daytime::format(QStringLiteral("dd mmmm yyyy"), daytime::now(), QLocale(QLocale::Russian)));
    const ChartModel& wave7 = report.findChart(QStringLiteral("Chart22"))->chart;
    ASSERT_GE(wave7.seriesCount(), 2);
    EXPECT_EQ(wave7.series(0)->count(), 148);
    EXPECT_EQ(wave7.settings().title, QStringList{w->ObjectList->itemText(7)});
    EXPECT_EQ(report.findChart(QStringLiteral("Chart32"))->chart.settings().title,
              QStringList{w->ObjectList->itemText(18)});
    // Organ 7 (k = 0) to its slots on pages 3 and 4.
    w->ShowSyndromes(7);
    // ShowSyndromes fills MemoS for the object asked for. The copy is needed because the text is
    // compared once more after the window has been deleted.
    const QStringList syndromes7 = w->MemoS;
    EXPECT_EQ(report.findMemo(QStringLiteral("Memo11"))->lines, syndromes7);
    EXPECT_EQ(syndromes7.size(), 7);
    const ChartModel& curvature7 = report.findChart(QStringLiteral("Chart35"))->chart;
    ASSERT_GE(curvature7.seriesCount(), 1);
    EXPECT_EQ(curvature7.series(0)->count(), 6);
    EXPECT_EQ(curvature7.settings().title, QStringList{w->ObjectList->itemText(7)});
    EXPECT_EQ(report.findChart(QStringLiteral("Chart47"))->chart.settings().title,
              QStringList{w->ObjectList->itemText(7)});
    // The chart numbers run against the objects here: Chart47 belongs to object 7 and Chart46 to
    // object 8. A slot cannot be derived by counting upwards.
    EXPECT_EQ(report.findChart(QStringLiteral("Chart46"))->chart.settings().title,
              QStringList{w->ObjectList->itemText(8)});
    // The three state matrices of the report, of types 0, 1 and 2 in this order, recognised by the
    // same captions at index 1 as in the window.
    for (const auto& [chart, first] : {std::pair{"Chart17", "Дерево"}, std::pair{"Chart7", "Желчный пуз."},
                                       std::pair{"Chart20", "Печень"}}) {
        const ChartModel& c = report.findChart(QString::fromLatin1(chart))->chart;
        ASSERT_EQ(c.seriesCount(), 1) << chart;
        EXPECT_EQ(c.series(0)->count(), 8) << chart;
        EXPECT_EQ(c.series(0)->label(1), QString::fromUtf8(first)) << chart;
    }
    // After printing every type is thresholded at the window's level.
    for (int t = 0; t < 3; ++t) {
        // A separate analyzer is loaded with the window's results and thresholded at 85, so the
        // expected cells come from a clean start and computing them does not touch the analyzer
        // under test.
        InlinePoster p;
        TMatrixCi fresh(p);
        fresh.SetResults(w->analyzer.results());
        const vez::StateMatrixContent want = vez::ShowStateMatrix(fresh, 85.0, true, t, true);
        EXPECT_DOUBLE_EQ(w->analyzer.GetValue(2, 3, t), want.cells[2][3]) << t;
    }
    LaidOutReport first;
    ASSERT_TRUE(layoutReport(report, first));
    // Collects the cell marks of Chart5 from the laid-out pages rather than from the report's own
    // chart, so what is compared is what would reach the paper.
    const auto msCells = [](LaidOutReport& out) {
        QStringList cells;
        for (const LaidOutPage& p : out.pages)
            for (const LaidOutItem& i : p.items)
                if (i.name == QLatin1String("Chart5"))
                    for (int k = 0; k < i.chart->series(0)->count(); ++k)
                        cells << i.chart->series(0)->label(k);
        return cells;
    };
    const QStringList before = msCells(first);
    ASSERT_EQ(before.size(), 36);
    // Level and view of the window change while the report is kept. A second layout must give the
    // same 36 marks, which fails if the report still read from the window.
    w->EditReparation->setValue(40.0);
    emit w->PlaneList->activated(2);

    LaidOutReport again;
    ASSERT_TRUE(layoutReport(report, again));
    EXPECT_EQ(msCells(again), before);

    // In the language of the moment.
    languages.setActiveLanguage(LanguageManager::English);
    QApplication::processEvents();
    // Texts are fixed when a report is built: the first report stays Russian and is exported
    // below, while this one is built after the switch.
    std::unique_ptr<vez::VezReport> english = w->BuildReport();
    EXPECT_EQ(english->report->findMemo(QStringLiteral("Memo14"))->text(), QStringLiteral("Patient"));
    EXPECT_EQ(english->report->findMemo(QStringLiteral("Memo9"))->text(), QStringLiteral("Syndromes"));
    EXPECT_EQ(english->report->findMemo(QStringLiteral("PatientHeading"))->text(), QStringLiteral("Patient data:"));
    EXPECT_EQ(english->report->findMemo(QStringLiteral("Date"))->text(),
              daytime::format(QStringLiteral("dd mmmm yyyy"), daytime::now(), QLocale(QLocale::English)));
    EXPECT_EQ(english->report->findChart(QStringLiteral("Chart7"))->chart.series(0)->label(1),
              w->MemoTextSource(15));
    // Ensures that the English caption really differs, as the comparison above takes both sides
    // from translated texts.
    EXPECT_NE(w->MemoTextSource(15), QStringLiteral("Желчный пуз."));
    languages.setActiveLanguage(LanguageManager::Russian);
    QApplication::processEvents();
    // The window is deleted before the export to show that the report owns all it needs for
    // drawing.
    delete w;
    ASSERT_TRUE(w.isNull());
    const QString pdf = f.dir.path(QStringLiteral("vez.pdf"));
    QString error;
    ASSERT_TRUE(exportReportPdf(report, pdf, &error)) << error.toStdString();
    const QStringList pages = pdfPages(pdf);
    // Must come before the pages are indexed below; it also fails when no text could be extracted.
    ASSERT_EQ(pages.size(), 5);
    for (const QString& page : pages) {
        EXPECT_TRUE(page.contains(QStringLiteral("Везария V4")));
        EXPECT_TRUE(page.contains(QStringLiteral("Иванов")));
    }
    // Six organs' syndromes a page.
    for (int p : {3, 4}) {
        // The pages are counted from 0, so these are the fourth and fifth of the printed report.
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Синдромы")));
    }
    EXPECT_TRUE(pages[3].contains(syndromes7.front().simplified())) << syndromes7.front().toStdString();
}

TEST(VezForm, ThreeMatrixLayoutOnRequest) {
    // One viewport height and the types expected for it. The number of types is also the number of
    // windows that must exist at the end.
    struct Case {
        int height;
        std::vector<int> types; // of the windows from the top
    };
    // Windows are 212 high and start 192 apart, so three reach down to 2 * 192 + 212 = 596 and two
    // to 404: 636 has room for three, 530 for two and 400 for one. With fewer than three windows
    // type 0 is left out, and the original takes type 1.
    const Case cases[] = {{636, {0, 1, 2}}, {530, {1, 2}}, {400, {1}}};
    for (const Case& c : cases) {
        // A new frame for each height, so that no sizes stored by the previous case are loaded.
        Frame f(c.height);
        ASSERT_EQ(f.area->viewport()->height(), c.height);
        QPointer<TVezForm> w = f.open(true);
        ASSERT_TRUE(f.complete(w));
        const auto count = static_cast<qsizetype>(c.types.size());
        // The copies are made in steps, so the wait asks for the end of the layout, the end of the
        // delayed display and the right number of windows together.
        ASSERT_TRUE(waitFor(f.poster, [&] {
            return !w->threeMatricesRunning() && !w->TimerMs3.isActive() &&
                   vezWindows(*f.area).size() == count;
        })) << c.height;
        // The request is used up by one layout and must not start another.
        EXPECT_FALSE(w->threeMatricesRequested);
        // Let the copies' first displays run.
        QTest::qWait(50);
        QList<TVezForm*> windows = vezWindows(*f.area);
        // The list comes in order of creation, but the types are expected from the top down.
        std::sort(windows.begin(), windows.end(),
                  [](TVezForm* a, TVezForm* b) { return a->y() < b->y(); });
        ASSERT_EQ(windows.front(), w.data());
        for (qsizetype i = 0; i < windows.size(); ++i) {
            TVezForm* v = windows[i];
            // Tops are 192 apart and the windows 212 high, so neighbours overlap by 20 pixels.
            EXPECT_EQ(v->geometry().topLeft(), QPoint(0, static_cast<int>(i) * 192)) << c.height;
            EXPECT_EQ(v->height(), 212) << c.height;
            EXPECT_EQ(v->TypeBox->currentIndex(), c.types[static_cast<std::size_t>(i)]) << c.height;
            EXPECT_EQ(v->Pages->currentIndex(), 2);
            EXPECT_EQ(v->viewController().currentView(), 2);
        }
        // The original is active at the end, although the copies were created after it.
        EXPECT_EQ(f.area->activeSubWindow(), w.data()) << c.height;
    }
}

TEST(VezForm, CopiesHoldTheOriginalsResultsAndNeverCompute) {
    Frame f;
    QPointer<TVezForm> w = f.open();
    // A copy before the analysis completes keeps the tables as they are now.
    const QiResults before = w->analyzer.results();
    // Nothing is run between the snapshot and this copy, so both hold the tables of the same
    // moment.
    QPointer<TVezForm> early = w->CloneForm();
    ASSERT_TRUE(early);
    ASSERT_TRUE(f.complete(w));
    // Made after the results have arrived but without waiting for the delayed display, since the
    // results and not the view are what the copy has to take over.
    QPointer<TVezForm> late = w->CloneForm();
    ASSERT_TRUE(waitFor(f.poster, [&] { return !w->TimerMs3.isActive(); }));
    // Nothing more arrives for the copies.
    for (int i = 0; i < 20; ++i) {
        // Twenty rounds give worker ends meant for a copy the chance to arrive, so the checks
        // below would notice a copy that computes.
        f.poster.runOne(5);
        QApplication::processEvents();
    }
    EXPECT_EQ(std::memcmp(early->analyzer.results().qiTable, before.qiTable, sizeof before.qiTable),
              0);
    EXPECT_TRUE(early->windowTitle().startsWith(QStringLiteral("ВЕЗ анализ копия от ")));
    // No part of an analysis ever finished in the copy: its results were handed over, not
    // computed.
    EXPECT_EQ(late->analyzer.finishedCount(), 0);
    EXPECT_EQ(std::memcmp(late->analyzer.results().qiTable, w->analyzer.results().qiTable,
                          sizeof before.qiTable),
              0);
    for (int mode = 0; mode < 3; ++mode) {
        // Exact equality instead of a tolerance, as copied values must agree to the last bit.
        EXPECT_EQ(late->analyzer.Stability(mode), w->analyzer.Stability(mode));
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                ASSERT_EQ(late->analyzer.GetValue(r, c, mode), w->analyzer.GetValue(r, c, mode));
    }
    const QString caption = w->windowTitle() + QStringLiteral(" копия от ");
    EXPECT_TRUE(late->windowTitle().startsWith(caption)) << late->windowTitle().toStdString();
    // Twelve characters follow the prefix; their number is checked and not their text.
    EXPECT_EQ(late->windowTitle().size(), caption.size() + 12);

    // The copy shows the copied waves.
    late->ShowPulseWave(12);
    w->ShowPulseWave(12);
    const ChartSeries* a = late->Chart2->model().findSeries(QStringLiteral("Series3"));
    const ChartSeries* b = w->Chart2->model().findSeries(QStringLiteral("Series3"));
    ASSERT_EQ(a->count(), 148);
    for (int i = 0; i < a->count(); ++i)
        ASSERT_EQ(a->y(i), b->y(i));
    EXPECT_EQ(late->recording.RegID, w->recording.RegID);

    // A double-click on the object label places a copy 5 pixels right of and below.
    const int before3 = static_cast<int>(vezWindows(*f.area).size());
    // The two earlier copies are still open, so the count goes from three to four.
    QTest::mouseDClick(w->LabelObject, Qt::LeftButton);
    const QList<TVezForm*> all = vezWindows(*f.area);
    ASSERT_EQ(all.size(), before3 + 1);
    // back() is the window created last, that is, the new copy.
    EXPECT_EQ(all.back()->pos(), w->pos() + QPoint(5, 5));
}

TEST(VezForm, KeysRunTheLayoutExceptThreeInTheLevelEdit) {
    // At a height of 530 the layout places two windows, so each run adds exactly one copy; the
    // count in the loop depends on this.
    Frame f(530);
    QPointer<TVezForm> w = f.open();
    ASSERT_TRUE(f.complete(w));
    ASSERT_TRUE(waitFor(f.poster, [&] { return !w->TimerMs3.isActive(); }));
    // Key events depend on focus, and setFocus takes effect only in an active window, so both the
    // subwindow and the top window are activated first.
    f.area->setActiveSubWindow(w);
    QApplication::setActiveWindow(&f.top);

    // "3" typed in the level edit is a digit.
    QLineEdit* level = w->EditReparation->findChild<QLineEdit*>();
    // With everything selected the typed digit replaces the old value, which makes the text
    // exactly "3".
    level->selectAll();
    QTest::keyClick(level, Qt::Key_3);
    EXPECT_FALSE(w->threeMatricesRunning());
    EXPECT_EQ(w->EditReparation->text(), QStringLiteral("3"));
    // Return commits the typed text; the value is read after it.
    QTest::keyClick(level, Qt::Key_Return);
    EXPECT_EQ(w->EditReparation->value(), 3.0);

    struct Case {
        QWidget* target;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    };
    // The plain 3 starts the layout when the focus is outside the level edit; Alt+M starts it from
    // the level edit as well, where it cannot be meant as input.
    const Case cases[] = {
        {w->ObjectList, Qt::Key_3, Qt::NoModifier},
        {w->TypeBox, Qt::Key_M, Qt::AltModifier},
        {level, Qt::Key_M, Qt::AltModifier},
    };
    qsizetype expected = 1;
    for (const Case& c : cases) {
        c.target->setFocus();
        QTest::keyClick(c.target, c.key, c.mods);
        EXPECT_TRUE(w->threeMatricesRunning()) << c.target->objectName().toStdString();
        // A second "3" while the layout runs does nothing.
        QTest::keyClick(w->ObjectList, Qt::Key_3);
        ASSERT_TRUE(waitFor(f.poster, [&] { return !w->threeMatricesRunning(); }));
        // One more window per case. Had the second key press started a layout of its own, the
        // count would be too high.
        ++expected;
        EXPECT_EQ(vezWindows(*f.area).size(), expected) << c.target->objectName().toStdString();
    }
}

TEST(VezForm, ClosingDuringTheLayoutOrTheAnalysisLeavesNothingBehind) {
    {
        // High enough for three windows, so a step is still to come after the first copy has
        // appeared.
        Frame f(636);
        QPointer<TVezForm> w = f.open();
        ASSERT_TRUE(f.complete(w));
        w->ShowThreeMatrices();
        // Wait for the first copy, then close the window whose steps are pending.
        ASSERT_TRUE(waitFor(f.poster, [&] { return vezWindows(*f.area).size() == 2; }));
        w->close();
        // Closing alone is not enough for the check: the window is freed by a deferred delete,
        // which waitFor carries out.
        ASSERT_TRUE(waitFor(f.poster, [&] { return w.isNull(); }));
        // Half a second of running events gives a step that survived the window time to fire and
        // add another copy.
        QTest::qWait(500);
        // The copy already made stays open; it does not depend on the window it came from.
        EXPECT_EQ(vezWindows(*f.area).size(), 1);
    }
    {
        Frame f;
        QPointer<TVezForm> w = f.open();
        // Closed at once, with the poster not yet run, so the analysis cannot have been reported
        // as complete.
        w->close();
        ASSERT_TRUE(waitFor(f.poster, [&] { return w.isNull(); }));
        // Ends already posted by the stopped workers do nothing.
        for (int i = 0; i < 20; ++i)
            f.poster.runOne(5);
        // Runs whatever is still queued, so that a late worker end would meet the destroyed window
        // here and not in some later test.
        f.poster.drain();
        EXPECT_TRUE(vezWindows(*f.area).isEmpty());
    }
}

TEST(VezForm, LanguageSwitchRetranslatesAndRedraws) {
    Frame f;
    LanguageManager languages;
    QPointer<TVezForm> w = f.open();
    ASSERT_TRUE(f.complete(w));
    ASSERT_TRUE(waitFor(f.poster, [&] { return !w->TimerMs3.isActive(); }));
    w->PlaneList->setCurrentIndex(0);
    emit w->PlaneList->activated(0);
    EXPECT_EQ(w->LabelObject->text(), QStringLiteral("Обьект"));
    EXPECT_EQ(w->Chart2->model().settings().foot.value(0), QStringLiteral("Идентификационный код"));
    // The finished caption is data of the recording and must survive the language switch
    // unchanged, unlike the placeholder of a window still computing.
    const QString caption = w->windowTitle();
    // A window still computing has its placeholder caption in the new language.
    QPointer<TVezForm> running = f.open();

    languages.setActiveLanguage(LanguageManager::English);
    QApplication::processEvents();
    EXPECT_EQ(w->LabelObject->text(), QStringLiteral("Object"));
    EXPECT_EQ(w->PlaneList->itemText(0), QStringLiteral("Pulse wave"));
    EXPECT_EQ(w->ObjectList->itemText(0), QStringLiteral("Person"));
    EXPECT_EQ(w->Chart2->model().settings().title, QStringList{QStringLiteral("Person")});
    EXPECT_EQ(w->Chart2->model().settings().foot.value(0), QStringLiteral("Identification code"));
    EXPECT_EQ(statusOf(w), QStringLiteral("Object - Person Analysis view - Pulse wave"));
    EXPECT_EQ(w->windowTitle(), caption);
    // Its poster has not been run since it was opened, so it still counts as computing even if the
    // workers are done.
    EXPECT_EQ(running->windowTitle(), QStringLiteral("VEZ analysis"));

    languages.setActiveLanguage(LanguageManager::Russian);
    QApplication::processEvents();
    EXPECT_EQ(w->LabelObject->text(), QStringLiteral("Обьект"));
    EXPECT_EQ(w->Chart2->model().settings().title, QStringList{QStringLiteral("Человек")});
    {
        // Every text of the window in each language: no Russian left in English or Chinese
        // but data and product names, no raw field name.
        const QStringList stray = textsweep::strayInEveryLanguage(w.data(), languages, {},
                                                                  {QStringLiteral("Иванов И.П.")});
        EXPECT_TRUE(stray.isEmpty()) << stray.join(QLatin1Char('\n')).toStdString();
    }
}

// Every view of a few objects, the matrix view of each type and every report page show all
// of their content, in each language.
TEST(VezForm, ViewsAndReportShowAllTheirContentInEachLanguage) {
    Frame f(1000);
    LanguageManager languages;
    f.services.languages = &languages;
    // Findings are collected over all languages and views and reported together at the end, so one
    // run shows every problem and not just the first.
    QStringList problems;
    QString tag;
    // tag is captured by reference: the preview runs much later and uses the language that is
    // current then.
    f.services.preview = [&](Report& r, QWidget*) { problems << contentcheck::report(r, QStringLiteral("vez_report_") + tag); };
    QPointer<TVezForm> w = f.open();
    ASSERT_TRUE(f.complete(w));
    auto idle = [&] {
        return waitFor(f.poster, [&] { return !w->TimerMs3.isActive() && !w->TimerActive.isActive(); });
    };
    ASSERT_TRUE(idle());
    // The ASSERT lines inside this function leave only the function, so a failure ends the round
    // of one language and the next may still run.
    contentcheck::forEachLanguage(languages, [&](int, const QString& t) {
        tag = t;
        // The whole person, three elements (one with the longest name) and two organs.
        for (int object : {0, 1, 5, 6, 7, 16}) {
            w->ObjectList->setCurrentIndex(object);
            emit w->ObjectList->activated(object);
            for (int view = 0; view < w->PlaneList->count(); ++view) {
                w->PlaneList->setCurrentIndex(view);
                emit w->PlaneList->activated(view);
                ASSERT_TRUE(idle());
                contentcheck::settle();
                const QString where = QStringLiteral("%1 object %2 view %3: ").arg(t).arg(object).arg(view);
                for (const QString& line : contentcheck::window(*w, QStringLiteral("vez_%1_o%2_v%3").arg(t).arg(object).arg(view)))
                    problems << where + line;
            }
        }
        for (int type = 0; type < 3; ++type) {
            // The type is visible in the matrix views, so view 2 is selected again before each
            // type.
            w->PlaneList->setCurrentIndex(2);
            emit w->PlaneList->activated(2);
            w->TypeBox->setCurrentIndex(type);
            emit w->TypeBox->activated(type);
            ASSERT_TRUE(idle());
            contentcheck::settle();
            for (const QString& line : contentcheck::window(*w, QStringLiteral("vez_%1_matrix%2").arg(t).arg(type)))
                problems << QStringLiteral("%1 matrix type %2: ").arg(t).arg(type) + line;
        }
        // Prints once per language; the preview set above examines the report and adds its
        // findings to the same list.
        QTest::mouseClick(w->BtrPrintA, Qt::LeftButton);
    });
    EXPECT_NO_CONTENT_PROBLEMS(problems);
}

// Follows the settings through a close, a reopening, damaged values in the file and a destruction
// without a close.
TEST(VezForm, SizesAndSettingsKeptInTheIniFile) {
    Frame f;
    {
        QPointer<TVezForm> w = f.open();
        ASSERT_TRUE(f.complete(w));
        ASSERT_TRUE(waitFor(f.poster, [&] { return !w->TimerMs3.isActive(); }));
        // View 9 has no size row until the window is resized there.
        emit w->PlaneList->activated(9);
        // Sizes are stored under a key of their own and not under the view's index: view 9 uses
        // key 7.
        EXPECT_FALSE(w->valueList().width(7).has_value());
        w->resize(640, 300);
        EXPECT_EQ(w->valueList().width(7), 640);
        EXPECT_EQ(w->valueList().height(7), 300);
        // A maximised window comes back to normal.
        w->showMaximized();
        ASSERT_TRUE(waitFor(f.poster, [&] { return !w->isMaximized(); }));
        // The size of the maximised state must not replace the 640 set before.
        EXPECT_EQ(w->valueList().width(7), 640);
        w->CheckSmoothMC->setChecked(true);
        w->setChart3Width(333);
        w->close();
        // Waits until the window is gone, so its settings have been written before the file is
        // read below.
        ASSERT_TRUE(waitFor(f.poster, [&] { return w.isNull(); }));
    }
    QSettings ini(f.services.settingsFile, QSettings::IniFormat);
    EXPECT_TRUE(ini.value(QStringLiteral("VezForm/ValueList.Strings")).toString().contains(
        QStringLiteral("X7=640")));
    {
        // There is no wait for the analysis: the settings are loaded when the window opens.
        QPointer<TVezForm> w = f.open();
        EXPECT_TRUE(w->CheckSmoothMC->isChecked());
        EXPECT_EQ(w->chart3Width(), 333);
        EXPECT_EQ(w->valueList().width(7), 640);
        // The matrix view's page needs more than its default width: the window never goes
        // below that, and keeps what it had.
        EXPECT_GE(w->valueList().width(2), 766);
        // Broken rows are ignored when the size is loaded.
        w->close();
        // The window has to be gone before the file is changed below, as its own writing would
        // otherwise overwrite the damaged rows.
        ASSERT_TRUE(waitFor(f.poster, [&] { return w.isNull(); }));
    }
    ini.setValue(QStringLiteral("VezForm/ValueList.Strings"), QStringLiteral("X0=abc,Y0=-5,X2=700,Y2=20000"));
    // A negative width is refused, and the window falls back to 250.
    ini.setValue(QStringLiteral("VezForm/Chart3.Width"), QStringLiteral("-4"));
    // Writes the changes to the file, so that the next window reads them.
    ini.sync();
    QPointer<TVezForm> w = f.open();
    EXPECT_EQ(w->chart3Width(), 250);
    // Destroyed without a close (the application ending), it still writes its settings.
    w->setChart3Width(444);
    delete w.data();
    // Rereads the file, which the window changed through a settings object of its own.
    ini.sync();
    EXPECT_EQ(ini.value(QStringLiteral("VezForm/Chart3.Width")).toString(), QStringLiteral("444"));
    w = f.open();
    // The view is set directly and drawn with ShowView, without going through the list.
    w->viewController().controls().view = 2;
    w->ShowView();
    // X2=700 is a usable width and applies unless the page needs more; with a minimum of 766, for
    // example, the result would be 766.
    EXPECT_EQ(w->width(), std::max(700, w->minimumSizeHint().width()));
    EXPECT_GE(w->height(), 212);
    // The stored height of 20000 is out of range and must not be taken.
    EXPECT_LT(w->height(), 20000);
}

// The view's own width, not the widest control bar of another view.
TEST(VezForm, EachViewTakesItsOwnWidth) {
    Frame f;
    QPointer<TVezForm> w = f.open();
    ASSERT_TRUE(f.complete(w));
    ASSERT_TRUE(waitFor(f.poster, [&] { return !w->TimerMs3.isActive(); }));
    // A list made without a settings file holds the built-in sizes, which the new window uses as
    // well, since the frame's folder is empty.
    const vez::ViewSizeList defaults;
    int narrow = 0;
    for (int view = 0; view < vez::kViewCount; ++view) {
        const auto wanted = defaults.width(vez::AnalysisViews[static_cast<std::size_t>(view)].sizeKey);
        // Views without a built-in size have nothing to compare with.
        if (!wanted) continue;
        emit w->PlaneList->activated(view);
        QApplication::processEvents();
        EXPECT_GE(w->width(), w->minimumSizeHint().width()) << view;
        // An exact comparison: a view that kept the greater width of the one shown before it would
        // fail here.
        EXPECT_EQ(w->width(), std::max(*wanted, w->minimumSizeHint().width())) << view;
        // Counts the narrow views that really got the width they asked for. Without it the test
        // would also pass if the minimum width were large for every view and decided all the
        // results.
        if (*wanted < 600 && w->width() == *wanted) ++narrow;
    }
    EXPECT_GE(narrow, 3); // 512, 524 and 460 at least
}
