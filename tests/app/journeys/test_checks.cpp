// The journeys' shared checks on planted faults: each fault is found and named, and a
// sound state passes.
#include "journey_checks.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include "support/tempdir.h"
#include "support/eventwait.h"

#include <functional>

namespace {

using journeys::checkStep;

// A child window with a fixed minimum size and, optionally, a chart of the given size.
QWidget* childWindow(QSize minimum, QSize chart = QSize()) {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("Planted"));
    w->setMinimumSize(minimum);
    // A default QSize is -1 x -1 and not valid, so leaving the argument out plants no chart.
    if (chart.isValid()) {
        auto* plot = new QCustomPlot(w);
        plot->setObjectName(QStringLiteral("PlantedChart"));
        // No layout manages the chart, so a 100 x 60 one stays 100 x 60 in a 500 x 400 frame.
        plot->setGeometry(QRect(QPoint(0, 0), chart));
    }
    return w;
}

// The area is shown at once because a child window counts as visible only while its ancestors are
// shown.
struct Area {
    QMdiArea area;
    Area() {
        area.resize(900, 700);
        area.show();
    }
    // The geometry is the frame's, in the area's coordinates. The new frame becomes the active
    // one, which puts earlier windows behind it, and pending layout and activation events run
    // before the caller looks at the result.
    QMdiSubWindow* add(QWidget* w, QRect geometry) {
        QMdiSubWindow* sub = area.addSubWindow(w);
        sub->setGeometry(geometry);
        sub->show();
        area.setActiveSubWindow(sub);
        QApplication::processEvents();
        return sub;
    }
    QStringList faults(QWidget* front) { return checkStep(QStringLiteral("step"), &area, front); }
};

bool anyContains(const QStringList& list, const char* text) {
    for (const QString& s : list)
        if (s.contains(QLatin1String(text))) return true;
    return false;
}

TEST(JourneyChecks, EachPlantedFaultIsFoundAndASoundStatePasses) {
    const struct {
        const char* name;
        std::function<QWidget*(Area&)> plant; // returns the step's front window
        // The text needs to occur in only one of the reports, and others may come with it; null
        // demands an empty list.
        const char* fault;                     // null: no fault
    } cases[] = {
        {"sound", [](Area& a) { return a.add(childWindow({200, 100}, {300, 200}), {10, 10, 500, 400}); },
         nullptr},
        {"below its minimum",
         [](Area& a) {
             // The window's content needs 400 x 300; its frame is made smaller.
             auto* w = new QWidget;
             // Here the minimum sits on the label and reaches the window through its layout,
             // unlike childWindow, which sets it on the window itself.
             auto* content = new QLabel(QStringLiteral("content"));
             content->setMinimumSize(400, 300);
             (new QVBoxLayout(w))->addWidget(content);
             QMdiSubWindow* sub = a.add(w, {10, 10, 500, 400});
             sub->resize(200, 150);
             QApplication::processEvents();
             return w;
         },
         "below its minimum"},
        {"chart without room", [](Area& a) { return a.add(childWindow({200, 100}, {100, 60}), {10, 10, 500, 400}); },
         "chart PlantedChart"},
        {"outside the area", [](Area& a) { return a.add(childWindow({200, 100}), {600, 500, 500, 400}); },
         "is not inside the area"},
        {"behind another",
         [](Area& a) {
             // The front window is the inner widget, not the frame. The second add activates its
             // own frame, so the first is no longer current though still shown.
             QWidget* first = a.add(childWindow({100, 100}), {10, 10, 300, 300})->widget();
             a.add(childWindow({100, 100}), {50, 50, 300, 300});
             return first;
         },
         "is not the current child window"},
        {"frame without its window",
         [](Area& a) {
             // Deleting the inner widget leaves its frame in the area. Null is returned because
             // the widget's pointer is dead by then.
             QMdiSubWindow* sub = a.add(childWindow({100, 100}), {10, 10, 300, 300});
             delete sub->widget();
             return nullptr;
         },
         "without its window"},
    };
    for (const auto& c : cases) {
        Area a;
        QWidget* front = c.plant(a);
        const QStringList faults = a.faults(front);
        if (!c.fault)
            EXPECT_TRUE(faults.isEmpty()) << c.name << ": " << faults.join(QLatin1Char('\n')).toStdString();
        else
            EXPECT_TRUE(anyContains(faults, c.fault))
                << c.name << ": " << faults.join(QLatin1Char('\n')).toStdString();
    }
}

// A window of one text of each kind, laid out at a given width: at a roomy width nothing is
// cut; squeezed, every kind is reported, and a grid whose columns run past its edge too.
TEST(JourneyChecks, CutTitlesAndCaptionsAreFound) {
    // The children sit in no layout, so layOut alone decides their widths. A view does not own its
    // model, so the window holds it as a member.
    struct Window : QWidget {
        QLabel* label = new QLabel(QStringLiteral("Толстый кишечник, Gi"), this);
        QPushButton* button = new QPushButton(QStringLiteral("Сохранить в архиве"), this);
        QGroupBox* group = new QGroupBox(QStringLiteral("Дополнительные сведения"), this);
        QCustomPlot* chart = new QCustomPlot(this);
        QTableView* grid = new QTableView(this);
        QStandardItemModel model{2, 3};
        Window() {
            setObjectName(QStringLiteral("Planted"));
            chart->setObjectName(QStringLiteral("PlantedChart"));
            // The plot's default axis rectangle occupies cell 0, 0. The new row pushes it down to
            // row 1 and frees the cell for the title, which an occupied cell would not take.
            chart->plotLayout()->insertRow(0);
            chart->plotLayout()->addElement(
                0, 0, new QCPTextElement(chart, QStringLiteral("Толстый кишечник, Gi"),
                                         QFont(font().family(), 10, QFont::Bold)));
            model.setHorizontalHeaderLabels({QStringLiteral("ФИО"), QStringLiteral("Дата"),
                                             QStringLiteral("Сеанс")});
            grid->setModel(&model);
            // Three columns of 90 make 270, which fits a grid 400 wide and runs far past one 60
            // wide.
            for (int c = 0; c < 3; ++c) grid->setColumnWidth(c, 90);
        }
        void layOut(int width) {
            int y = 0;
            for (QWidget* w : std::initializer_list<QWidget*>{label, button, group, chart, grid}) {
                // Three heights of 40 and two of 150 stack to 420, with tops at 0, 40, 80, 120 and
                // 270.
                w->setGeometry(0, y, width, w == chart || w == grid ? 150 : 40);
                y += w->height();
            }
            resize(width, y);
        }
    };
    Area a;
    auto* w = new Window;
    a.add(w, {10, 10, 600, 600});
    // This comes after add, since placing the frame also sizes the inner widget and would undo the
    // resize that ends layOut.
    w->layOut(400);
    QApplication::processEvents();
    EXPECT_TRUE(journeys::cutTexts(w).isEmpty()) << journeys::cutTexts(w).join(QLatin1Char('\n')).toStdString();

    w->layOut(60);
    QApplication::processEvents();
    const QStringList faults = journeys::cutTexts(w);
    for (const char* kind : {"label", "button", "group", "chart title", "grid column"})
        EXPECT_TRUE(anyContains(faults, kind)) << kind << "\n" << faults.join(QLatin1Char('\n')).toStdString();
    // After each step: the check runs on every child window shown.
    EXPECT_TRUE(anyContains(a.faults(w), "chart title"));
}

TEST(JourneyChecks, StoredSizesBelowTheMinimumsSeenAreFaults) {
    TestDir dir;
    const QString ini = dir.path(QStringLiteral("FormSetting.ini"));
    {
        // QSettings writes its pending values when destroyed, so the block ends before
        // checkStoredSizes opens the file.
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("RegForm/Width"), 190);
        s.setValue(QStringLiteral("RegForm/Height"), 700);
        s.setValue(QStringLiteral("RegForm/Panel11.Width"), 90);
        // Panel2 has no minimum in the map below, yet a stored size of 0 is a fault by itself.
        s.setValue(QStringLiteral("RegForm/Panel2.Height"), 0);
        s.setValue(QStringLiteral("RegForm/Panel9.Width"), 300);
        s.setValue(QStringLiteral("KrvForm/Width"), 891);
    }
    QMap<QString, journeys::StoredMinimums> seen;
    seen[QStringLiteral("RegForm")].window = QSize(600, 400);
    seen[QStringLiteral("RegForm")].controls[QStringLiteral("Panel11")] = QSize(150, 20);
    seen[QStringLiteral("RegForm")].controls[QStringLiteral("Panel9")] = QSize(150, 20);
    seen[QStringLiteral("KrvForm")].window = QSize(800, 600);
    const QStringList faults = journeys::checkStoredSizes(ini, seen);
    // The exact count proves that the sound sizes pass: 700 against 400, 300 against 150 and 891
    // against 800. KrvForm stores no height, and that is no fault either.
    EXPECT_EQ(faults.size(), 3) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(anyContains(faults, "RegForm/Width=190"));
    EXPECT_TRUE(anyContains(faults, "RegForm/Panel11.Width=90"));
    EXPECT_TRUE(anyContains(faults, "RegForm/Panel2.Height=0"));
}

TEST(JourneyChecks, WarningsOffTheAllowListAndModalQuestionsAreReported) {
    journeys::MessageGuard guard;
    qWarning("QPainter::begin: Paint device returned engine == 0");
    qWarning("This plugin does not support raise()");
    qDebug("a debug line is no fault");
    const QStringList faults = guard.takeFaults();
    // Only the first message counts: the second is on the allow list and the third is below
    // warning level. The assertion ends the test on a wrong count, since front() needs a non-empty
    // list.
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults.front().startsWith(QLatin1String("QPainter::begin")));
    // Taking the faults also empties the guard, so a warning is not reported a second time.
    EXPECT_TRUE(guard.takeFaults().isEmpty());

    // A question nobody answers would hold the journey: the watchdog closes it.
    journeys::LoopWatchdog watchdog;
    QDialog question;
    question.setWindowTitle(QStringLiteral("Вопрос"));
    // exec() returns only when the dialog closes, so a timer starts it from inside the wait below;
    // called directly, it would keep the test from reaching that wait.
    QTimer::singleShot(0, &question, [&question] { question.exec(); });
    QStringList modals;
    waitFor([&] {
        modals = watchdog.takeModals();
        return !modals.isEmpty();
    }, 20000);
    ASSERT_EQ(modals.size(), 1);
    EXPECT_TRUE(modals.front().contains(QStringLiteral("Вопрос")));
    EXPECT_FALSE(question.isVisible());
}

// An answer that waits for the loop (as activating a window does on a loaded machine)
// keeps its window: the watchdog closes no window whose answer is running, even when the
// next window expected is of another kind.
TEST(JourneyChecks, AnAnswerThatWaitsKeepsItsWindow) {
    journeys::LoopWatchdog watchdog;
    QDialog question;
    bool stillOpen = false;
    bool answered = false;
    watchdog.expectModal("QDialog", [&](QWidget* w) {
        // The condition never holds, so the wait lasts its full ten beats, time enough for the
        // watchdog to close the dialog if it ignored the running answer.
        waitFor([] { return false; }, 10 * journeys::LoopWatchdog::kBeatMs);
        // Read before accept(), which hides the dialog.
        stillOpen = w->isVisible();
        answered = true;
        static_cast<QDialog*>(w)->accept();
    });
    // No file dialog opens in this test, so this expectation stays: the count of 1 at the end
    // shows that the question used up the first one and not this.
    watchdog.expectModal("QFileDialog", [](QWidget*) {});
    QTimer::singleShot(0, &question, [&question] { question.exec(); });
    waitFor([&] { return answered; }, 20000);
    ASSERT_TRUE(answered);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(watchdog.takeModals().isEmpty());
    EXPECT_EQ(watchdog.expectedModalsLeft(), 1);
}

} // namespace
