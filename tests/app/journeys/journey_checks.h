#pragma once
// What every step of every journey must leave true, written once: the window a step opened
// is the current child window, on top and fully inside the child area; every child window
// is at least its minimum size and its own default size (as far as the area allows), every
// chart on screen has room to draw, no frame is left without its window; Qt said nothing
// off the allow-list; the event loop came back within a second; and, after the journey,
// "FormSetting.ini" holds no window or control size below its minimum.

#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <vector>
#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace journeys {

// Collects every Qt message from installation to destruction; warnings and criticals not
// on the allow-list are the step's faults.
class MessageGuard {
public:
    MessageGuard();
    ~MessageGuard();
    MessageGuard(const MessageGuard&) = delete;
    MessageGuard& operator=(const MessageGuard&) = delete;
    // The faults since the last call.
    QStringList takeFaults();
    static bool allowed(const QString& message);
};

// A heartbeat on the event loop: the longest gap between two beats tells how long the loop
// was held; a modal window is a question no journey expects, so it is closed and reported.
// A modal window a step expects is answered instead, in the order expected. Progress
// dialogs are no questions and are left alone.
class LoopWatchdog : public QObject {
public:
    static constexpr int kBeatMs = 20;
    LoopWatchdog();
    void reset();
    qint64 longestGapMs() const { return longest_; }
    QStringList takeModals();
    // The answer runs from the event loop once the beat has returned, so that an answer
    // opening a modal window of its own leaves the watchdog beating.
    void expectModal(const char* className, std::function<void(QWidget*)> answer);
    int expectedModalsLeft() const { return static_cast<int>(expected_.size()); }

private:
    void beat();
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
    QStringList modals_;
    struct Expected {
        QByteArray className;
        std::function<void(QWidget*)> answer;
    };
    std::deque<Expected> expected_;
    bool answerPending_ = false;
    // The windows whose answers are running. An answer may wait for the loop (a window to
    // become active), and its window, still modal meanwhile, is no unexpected question.
    std::vector<QPointer<QWidget>> answering_;
};

// The smallest sizes seen for each window's stored section while it was open, to judge
// what the window stored when it closed.
struct StoredMinimums {
    QSize window;
    QHash<QString, QSize> controls; // by object name (splitters: none, a pane's size is kept)
};

// Checks one step's state; `front` is the window the step brought forward (null: none).
// Returns the faults found, each naming the step.
QStringList checkStep(const QString& step, QMdiArea* area, QWidget* front);

// The visible titles and captions of a window cut by their widget's width: labels, buttons,
// group box titles, tabs (also those pushed behind the tab bar's arrows), chart titles, and
// grid columns running past the grid's edge. A text elided with its full text as tooltip is
// whole to the user.
QStringList cutTexts(QWidget* window);

// Records the minimum sizes of every open child window under its settings section.
void noteMinimums(QMdiArea* area, QMap<QString, StoredMinimums>& into);

// Faults of the stored sizes in the settings file against the minimums seen.
QStringList checkStoredSizes(const QString& iniPath, const QMap<QString, StoredMinimums>& minimums);

// The size a window class opens at when nothing is stored (its client area), if it has one.
QSize defaultClientSize(const QWidget* window);

// The child-area frame of a window (the window itself when it is its own frame), and the
// window a frame holds.
QMdiSubWindow* frameOf(QWidget* window);
QWidget* windowOf(QMdiSubWindow* frame);

// The settings section a child window stores itself under.
QString sectionOf(const QWidget* window);

constexpr int kMinChartWidth = 120;
constexpr int kMinChartHeight = 80;
// A second in an optimised build. The watchdog is there to catch a freeze (a window that
// relayouts itself for a minute), not to time the steps, which the benchmarks do: debug and
// sanitizer builds on a machine busy with the whole suite take their steps several times
// slower and get a limit to match.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr qint64 kLoopLimitMs = 10000;
#elif !defined(NDEBUG)
constexpr qint64 kLoopLimitMs = 4000;
#else
constexpr qint64 kLoopLimitMs = 1000;
#endif

} // namespace journeys
