#pragma once
// The program as its start builds it (the same object graph, without running the event
// loop of its own), on a temporary folder that holds the archive, "sensor.cds" and
// "FormSetting.ini", with the simulated sensor on a pseudo-terminal that the program finds
// through its own port list; its help reads the pages where the build puts them next to
// the program. A journey drives it only as a user can: menu items, tool
// buttons, shortcuts, clicks and typing on visible widgets. After every step the shared
// checks run (journey_checks.h); with PULSE_JOURNEY_SHOTS naming a folder, each step
// also leaves a picture of the screen there.

#include "app/shell/programwindows.h"
#include "journey_checks.h"
#include "support/tempdir.h"
#include "tools/sensorsim/ptydevice.h"

#include <QMap>
#include <QPoint>
#include <QWidget>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTableView;

namespace journeys {

// A named control of a window, for the step that uses it (null when missing).
template <typename W> W* control(QWidget* window, const char* name) {
    return window ? window->findChild<W*>(QLatin1String(name)) : nullptr;
}

// Chooses the offscreen screen's size for the whole process; called before the
// application object exists. Any other platform (a virtual X server) keeps its own.
bool chooseScreen(int width, int height);

class Program {
public:
    // The simulated sensor starts at once; the program with start().
    explicit Program(const QString& journey);
    ~Program();

    // The program's start: the windows made and shown; returns once the archive window
    // has opened (the start-up step).
    void start();
    // "Выход": the main window closes, asking every child window; then the windows go.
    void quit();
    bool running() const { return windows_ != nullptr; }

    ProgramWindows& windows() { return *windows_; }
    QMdiArea* area();
    QString iniPath() const { return dir_.path(QStringLiteral("FormSetting.ini")); }
    QString folder() const { return dir_.path(); }
    sensorsim::PtyDevice& device() { return *device_; }

    // --- what a user does
    void trigger(QAction* action);          // a menu item or tool button's command
    void click(QWidget* widget, QPoint at = QPoint()); // a left click on a visible widget
    void doubleClick(QWidget* widget, QPoint at = QPoint());
    // A click on a row of a grid (its first column).
    void clickRow(QTableView* grid, int row);
    // Makes the window of `w` the active one, as a click on its title would.
    void activate(QWidget* w);
    void key(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void type(QWidget* target, const QString& text);
    // Opens a menu of the menu bar and chooses the item with that text.
    void chooseFromMenu(QMenu* menu, const QString& itemText);
    // Waits, with the event loop running, until `done` or the time is out.
    bool waitFor(const std::function<bool()>& done, int ms);

    // One step: runs `act`, lets the event loop settle, checks everything; `front` says
    // which window the step brought forward (null: none in particular).
    void step(const QString& name, const std::function<void()>& act,
              const std::function<QWidget*()>& front = {});
    // A modal window the next step opens (a report preview, a file dialog), answered by
    // `answer` as the user would; any other modal window is a fault and is closed.
    void expectModal(const char* className, std::function<void(QWidget*)> answer);
    // The checks and a picture without an action (after a wait).
    void check(const QString& name, QWidget* front = nullptr);

    // The sizes stored so far against the minimums seen during the journey.
    void checkStoredSizes();

    // The child window of that class in front, or the newest one.
    QWidget* child(const char* className) const;
    QWidget* current() const;

private:
    void settle();
    void picture(const QString& name);

    QString journey_;
    TestDir dir_;
    QByteArray portsBefore_;
    std::unique_ptr<sensorsim::PtyDevice> device_;
    std::unique_ptr<ProgramWindows> windows_;
    MessageGuard messages_;
    std::unique_ptr<LoopWatchdog> watchdog_;
    QMap<QString, StoredMinimums> minimums_;
    int steps_ = 0;
};

} // namespace journeys
