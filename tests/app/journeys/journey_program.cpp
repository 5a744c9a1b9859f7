/*
 * Drives the real program's windows from inside a Google Test process. A step runs an action,
 * pumps events for a fixed time, then turns modal windows, Qt messages, loop stalls and layout
 * faults into test failures. chooseScreen has to run before QApplication exists. The constructor
 * publishes the simulated sensor's port before start builds the windows. quit destroys them, and
 * start may then be called again on the same folder. The watchdog, the message guard, the picture
 * counter and the collected minimum sizes outlive such a restart.
 */
#include "journey_program.h"

#include "app/shell/mainform.h"
#include "platform/shell/windowregistry.h"
#include "support/eventwait.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>

namespace journeys {

namespace {

// The variable the program reads extra serial ports from.
constexpr const char* kPortsVariable = "PULSE_EXTRA_PORTS";
// Time for the timers a step starts (the shell's 50 ms start step, 10 ms deferred steps,
// the 500 ms clock) to have run.
constexpr int kSettleMs = 700;

QString shotsFolder() { return qEnvironmentVariable("PULSE_JOURNEY_SHOTS"); }

} // namespace

bool chooseScreen(int width, int height) {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // The comparison is exact, so a value with options such as "offscreen:configfile=..." also
    // returns false. A second call after a successful one therefore changes nothing.
    if (!platform.isEmpty() && platform != "offscreen") return false;
    const QString file = QDir::temp().filePath(
        QStringLiteral("pulse-journeys-screen-%1x%2.json").arg(width).arg(height));
    // Journeys of one screen size start side by side: the file is replaced whole, never
    // truncated under another process that is reading it.
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(QStringLiteral(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true,
"screens": [{"name": "journey", "x": 0, "y": 0, "width": %1, "height": %2,
"logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                .arg(width)
                .arg(height)
                .toUtf8());
    // QSaveFile reports an earlier write error here, which is why the write result is not tested.
    // The environment changes only after this succeeds, so a failure leaves the platform choice as
    // it was.
    if (!f.commit()) return false;
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(file));
    return true;
}

Program::Program(const QString& journey)
    : journey_(journey), device_(std::make_unique<sensorsim::PtyDevice>()) {
    // Kept so the destructor can put it back; journeys in one process would otherwise inherit this
    // one's port.
    portsBefore_ = qgetenv(kPortsVariable);
    if (device_->ok()) qputenv(kPortsVariable, QByteArray::fromStdString(device_->path()));
    watchdog_ = std::make_unique<LoopWatchdog>();
}

// The windows go first, while the device they may be using still exists. No event loop runs here,
// so deferred deletions are flushed by hand. Messages are taken last, to catch what Qt printed
// during the teardown, including that of quit().
Program::~Program() {
    windows_.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    device_.reset();
    if (portsBefore_.isEmpty())
        qunsetenv(kPortsVariable);
    else
        qputenv(kPortsVariable, portsBefore_);
    for (const QString& f : messages_.takeFaults()) ADD_FAILURE() << journey_.toStdString() << " end: " << f.toStdString();
}

void Program::start() {
    // A failed ASSERT returns from this function alone, so the calling test carries on unless it
    // checks HasFatalFailure().
    ASSERT_TRUE(device_->ok()) << device_->error();
    step(QStringLiteral("start"), [this] {
        ProgramSetup setup;
        // Both paths stay the same for the life of this object, so a second start reads what the
        // first one stored.
        setup.iniPath = iniPath();
        setup.folder = folder();
        setup.manualFolder = QStringLiteral(PULSE_BUILD_DIR);
        windows_ = std::make_unique<ProgramWindows>(std::move(setup));
        windows_->show();
        windows_->main().activateWindow();
        ASSERT_TRUE(waitFor([this] { return windows_->registry().ArhiveForm != nullptr; }, 10000))
            << "the start-up step opened no archive window";
    }, [this] { return windows_->registry().ArhiveForm.data(); });
}

void Program::quit() {
    if (!windows_) return;
    bool ended = false;
    // Connected before the command, since the signal may arrive while the step is still running.
    // The captured local stays valid because the main window is destroyed before this function
    // returns.
    QObject::connect(&windows_->main(), &TMainForm::applicationEnding, &windows_->main(),
                     [&ended] { ended = true; });
    // Answers to questions asked at the exit must be queued with expectModal before quit() is
    // called.
    step(QStringLiteral("quit"), [this] { trigger(windows_->main().N7); });
    EXPECT_TRUE(waitFor([&ended] { return ended; }, 10000)) << "the program did not end";
    // Last chance to record the minimums: area() is null once the windows are gone.
    noteMinimums(area(), minimums_);
    windows_.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QMdiArea* Program::area() { return windows_ ? windows_->main().mdiArea() : nullptr; }

void Program::trigger(QAction* action) {
    ASSERT_NE(action, nullptr);
    // A user cannot choose a disabled command, so this is a failure and the action is not
    // triggered.
    ASSERT_TRUE(action->isEnabled()) << "\"" << action->text().toStdString() << "\" is disabled";
    action->trigger();
}

void Program::click(QWidget* widget, QPoint at) {
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible()) << widget->objectName().toStdString() << " is not visible";
    ASSERT_TRUE(widget->isEnabled()) << widget->objectName().toStdString() << " is disabled";
    // A null point means the centre: an 80x20 widget is clicked at (39, 9). QPoint(0, 0) is null
    // too, so the top-left pixel cannot be asked for.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at.isNull() ? widget->rect().center() : at);
}

void Program::doubleClick(QWidget* widget, QPoint at) {
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible()) << widget->objectName().toStdString() << " is not visible";
    const QPoint p = at.isNull() ? widget->rect().center() : at;
    // A real double click begins with an ordinary one, so the widget gets to react to that first,
    // at the same point.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, p);
}

void Program::clickRow(QTableView* grid, int row) {
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->model() && row < grid->model()->rowCount()) << "no row " << row;
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    ASSERT_TRUE(cell.isValid()) << "row " << row << " is not shown";
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the grid
    // itself.
    click(grid->viewport(), cell.center());
}

void Program::activate(QWidget* window) {
    // For a child inside the MDI area this is the main window, so the call does not choose between
    // sub-windows.
    window = window->window();
    if (QApplication::activeWindow() == window) return;
    window->activateWindow();
    waitFor([window] { return QApplication::activeWindow() == window; }, 2000);
}

void Program::key(QWidget* target, int k, Qt::KeyboardModifiers modifiers) {
    ASSERT_NE(target, nullptr);
    // Keys go to the active window: the user has it in front before typing.
    activate(target);
    QTest::keyClick(target, static_cast<Qt::Key>(k), modifiers);
}

// Key_unknown leaves the widget only the text to act on, so Return or Ctrl+A must go through
// key(). The target is not activated or focused here; click it first.
void Program::type(QWidget* target, const QString& text) {
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->isVisible()) << target->objectName().toStdString() << " is not visible";
    // Letter by letter with its text, as a keyboard layout sends it (Cyrillic included).
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void Program::chooseFromMenu(QMenu* menu, const QString& itemText) {
    ASSERT_NE(menu, nullptr);
    QMenuBar* bar = windows_->main().menuBar();
    const QRect title = bar->actionGeometry(menu->menuAction());
    ASSERT_TRUE(title.isValid()) << menu->title().toStdString() << " is not on the menu bar";
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, title.center());
    ASSERT_TRUE(waitFor([menu] { return menu->isVisible(); }, 2000))
        << menu->title().toStdString() << " did not open";
    QAction* chosen = nullptr;
    // Read after the menu has opened, so items added during opening are found. The text must match
    // exactly, any "&" included, and the last visible match wins.
    const auto actions = menu->actions();
    for (QAction* a : actions)
        if (a->isVisible() && a->text() == itemText) chosen = a;
    if (!chosen) {
        QStringList texts;
        for (QAction* a : actions) texts << a->text();
        // An open popup would take the input of later steps.
        menu->hide();
        FAIL() << "no item \"" << itemText.toStdString() << "\" in "
               << menu->title().toStdString() << ": " << texts.join(QStringLiteral(" | ")).toStdString();
    }
    const QRect item = menu->actionGeometry(chosen);
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, item.center());
    EXPECT_TRUE(waitFor([menu] { return !menu->isVisible(); }, 2000))
        << menu->title().toStdString() << " stayed open";
    // The offscreen platform leaves no window active once a popup has gone; a window
    // system gives the activation back to the frame.
    activate(&windows_->main());
}

bool Program::waitFor(const std::function<bool()>& done, int ms) {
    // Without the leading :: the name would resolve to this member and recurse without end.
    return ::waitFor(done, ms);
}

void Program::settle() {
    // The whole 700 ms is spent even when nothing is pending, so each step costs at least that.
    // Deferred deletions are then sent explicitly, and the final pass handles events they posted.
    QDeadlineTimer deadline(kSettleMs);
    while (!deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

void Program::step(const QString& name, const std::function<void()>& act,
                   const std::function<QWidget*()>& front) {
    // Drops any gap from before the step. Callers queue expectModal before step(), so this reset
    // must leave those expectations in place.
    watchdog_->reset();
    // A step that holds the loop shows as a gap between two beats of the watchdog; one
    // that runs a modal window of its own keeps it beating.
    act();
    settle();
    // front is evaluated after settling, so it can name a window that the action has only just
    // created.
    check(name, front ? front() : nullptr);
}

void Program::expectModal(const char* className, std::function<void(QWidget*)> answer) {
    watchdog_->expectModal(className, std::move(answer));
}

// Nothing here stops at the first problem, so one step reports all it finds. Taking the modals and
// messages empties their lists, which keeps a fault from being reported again under the next step.
void Program::check(const QString& name, QWidget* front) {
    const QString where = journey_ + QStringLiteral(" / ") + name;
    EXPECT_EQ(watchdog_->expectedModalsLeft(), 0) << where.toStdString()
                                                  << ": an expected window did not open";
    EXPECT_LE(watchdog_->longestGapMs(), kLoopLimitMs) << where.toStdString()
                                                      << ": the event loop was held";
    for (const QString& m : watchdog_->takeModals())
        ADD_FAILURE() << where.toStdString() << ": a modal window " << m.toStdString();
    for (const QString& f : messages_.takeFaults())
        ADD_FAILURE() << where.toStdString() << ": Qt said " << f.toStdString();
    if (windows_) {
        for (const QString& f : checkStep(where, area(), front)) ADD_FAILURE() << f.toStdString();
        noteMinimums(area(), minimums_);
    }
    picture(name);
    // Comes after the picture so that time spent checking, grabbing and saving is not charged to
    // the next step.
    watchdog_->reset();
}

void Program::checkStoredSizes() {
    // The namespace is needed because the member of the same name hides the free function. It
    // works after quit(), as it needs just the file and the minimums gathered over all starts.
    for (const QString& f : journeys::checkStoredSizes(iniPath(), minimums_))
        ADD_FAILURE() << journey_.toStdString() << ": " << f.toStdString();
}

QWidget* Program::child(const char* className) const {
    if (!windows_) return nullptr;
    QMdiArea* a = windows_->main().mdiArea();
    // The current window wins if its class fits. Otherwise the loop below runs in creation order
    // and keeps the last match: with A and B of one class and the archive in front, B is returned.
    if (QMdiSubWindow* sub = a->currentSubWindow())
        if (QWidget* w = windowOf(sub); w && w->inherits(className)) return w;
    QWidget* newest = nullptr;
    const auto list = a->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* sub : list)
        if (QWidget* w = windowOf(sub); w && w->inherits(className)) newest = w;
    return newest;
}

QWidget* Program::current() const {
    if (!windows_) return nullptr;
    QMdiSubWindow* sub = windows_->main().mdiArea()->currentSubWindow();
    return sub ? windowOf(sub) : nullptr;
}

void Program::picture(const QString& name) {
    const QString folder = shotsFolder();
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(
        QStringLiteral("%1_%2_%3.png")
            .arg(journey_)
            .arg(++steps_, 2, 10, QLatin1Char('0'))
            .arg(QString(name).replace(QLatin1Char(' '), QLatin1Char('_'))));
    QPixmap shot;
    // A screen grab also shows windows outside the main one. On the offscreen platform, or when
    // the grab comes back null, the main window alone is drawn.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        if (QScreen* screen = QGuiApplication::primaryScreen()) shot = screen->grabWindow(0);
    if (shot.isNull() && windows_) shot = windows_->main().grab();
    if (!shot.isNull()) shot.save(file);
}

} // namespace journeys
