/*
 * Judges the state of the program's MDI windows while a test drives them, and returns what it
 * finds as lines of text rather than failing by itself. Findings come from three sides: a Qt
 * message handler installed for the life of a guard, a timer beating on the event loop, and a walk
 * over the widgets that checkStep makes with cutTexts. The handler's findings sit in file-level
 * state behind a mutex, the timer's in its own members, and the take calls empty them, so a
 * finding is handed out once. noteMinimums has to run while the windows are still open, because
 * checkStoredSizes later holds the settings file against the map it filled.
 */
#include "journey_checks.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMutex>
#include <QRadioButton>
#include <QSettings>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QWidget>
#include <qcustomplot.h>

namespace journeys {

namespace {

// Guards messageFaults: Qt calls a message handler on whichever thread logs, while takeFaults
// empties the list from the test.
QMutex messageMutex;
QStringList messageFaults;
// There is room for one handler, so guards must not nest: a second one would store collect here
// and collect would then forward to itself.
QtMessageHandler previousHandler = nullptr;

// Keeps the faults and forwards every message, allowed or not, so installing the guard hides
// nothing from the log. The lock covers the append alone and is released before the forwarding.
void collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if ((type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) &&
        !MessageGuard::allowed(message)) {
        QMutexLocker lock(&messageMutex);
        messageFaults << message;
    }
    if (previousHandler) previousHandler(type, context, message);
}

QString describe(const QWidget* w) {
    if (!w) return QStringLiteral("(none)");
    return QStringLiteral("%1 \"%2\"")
        .arg(QLatin1String(w->metaObject()->className()), w->windowTitle());
}

QString sizeText(QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

// The size a widget cannot go below in a layout: its minimum size, else its hint.
QSize minimumOf(const QWidget* w) {
    // A widget without a hint reports -1x-1, which is raised to 0x0 here. An explicit minimum then
    // replaces the hint on its own axis, even when smaller: a hint of 80x30 with a minimum width
    // of 50 gives 50x30.
    QSize s = w->minimumSizeHint().expandedTo(QSize(0, 0));
    if (w->minimumWidth() > 0) s.setWidth(w->minimumWidth());
    if (w->minimumHeight() > 0) s.setHeight(w->minimumHeight());
    return s;
}

} // namespace

// Returns null for a window that sits in no MDI frame, which checkStep reports as a fault.
QMdiSubWindow* frameOf(QWidget* window) {
    if (!window) return nullptr;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window)) return sub;
    return qobject_cast<QMdiSubWindow*>(window->parentWidget());
}

// Compares the exact class, since a cast would also accept subclasses. The frame must not be null,
// but the result can be, when a plain frame holds no widget.
QWidget* windowOf(QMdiSubWindow* sub) {
    // A window class of its own frame (the VEZ window) is the window itself.
    if (sub->metaObject() != &QMdiSubWindow::staticMetaObject) return sub;
    return sub->widget();
}

// Short on purpose: each entry is a message of the platform, never of the program.
bool MessageGuard::allowed(const QString& message) {
    static const char* const list[] = {
        // The offscreen platform's notices of what it leaves out (raise, masks, size hints).
        "This plugin does not support ",
    };
    for (const char* entry : list)
        if (message.contains(QLatin1String(entry))) return true;
    return false;
}

MessageGuard::MessageGuard() { previousHandler = qInstallMessageHandler(collect); }

MessageGuard::~MessageGuard() { qInstallMessageHandler(previousHandler); }

// The list is swapped out under the lock and counted after it, so logging threads wait only for
// the swap. Texts keep the order of their first appearance: A, B, A comes back as "A (2 times)",
// "B".
QStringList MessageGuard::takeFaults() {
    QStringList taken;
    {
        QMutexLocker lock(&messageMutex);
        taken.swap(messageFaults);
    }
    // A flood names each text once, with its count.
    QStringList out;
    QHash<QString, int> counts;
    for (const QString& m : taken)
        if (counts[m]++ == 0) out << m;
    for (QString& m : out)
        if (counts.value(m) > 1) m += QStringLiteral(" (%1 times)").arg(counts.value(m));
    return out;
}

// The clock has to run before the first beat reads it. The timer fires only when the event loop is
// processed, which is what makes a late beat a measure of a held loop.
LoopWatchdog::LoopWatchdog() {
    clock_.start();
    timer_.setInterval(kBeatMs);
    connect(&timer_, &QTimer::timeout, this, [this] { beat(); });
    timer_.start();
}

// Moves the last beat to now, so time spent before the reset is not charged to the next step.
void LoopWatchdog::reset() {
    last_ = clock_.elapsed();
    longest_ = 0;
}

void LoopWatchdog::beat() {
    const qint64 now = clock_.elapsed();
    // The gap includes the normal interval, so an idle loop shows about 20 ms; beats at 100 and
    // 1350 give 1250. A hold is counted only once the loop runs again and the next beat arrives.
    longest_ = std::max(longest_, now - last_);
    last_ = now;
    QWidget* modal = QApplication::activeModalWidget();
    // While an answer is scheduled but has not started, its window is still modal; without the
    // pending flag the next beat would match it against the following expectation or close it.
    if (!modal || answerPending_ || modal->inherits("QProgressDialog")) return;
    for (const QPointer<QWidget>& w : answering_)
        if (w == modal) return;
    // Only the front expectation is compared, and inherits also accepts subclasses. A modal window
    // of another class is closed below and leaves the queue as it was.
    if (!expected_.empty() && modal->inherits(expected_.front().className.constData())) {
        std::function<void(QWidget*)> answer = std::move(expected_.front().answer);
        expected_.pop_front();
        answerPending_ = true;
        // The window may be destroyed before the queued answer runs; the guarded pointer then
        // reads null and the answer is skipped, though its expectation is already used up.
        QPointer<QWidget> target(modal);
        QTimer::singleShot(0, this, [this, target, answer] {
            // Cleared before the answer runs, so that beats during the answer can deal with a
            // further modal window it opens.
            answerPending_ = false;
            if (!target) return;
            answering_.push_back(target);
            answer(target.data());
            // Entries whose windows were destroyed during an answer have become null and are
            // dropped along with the finished one.
            std::erase_if(answering_, [&target](const QPointer<QWidget>& w) { return !w || w == target; });
        });
        return;
    }
    // Described before closing, because closing may delete the window.
    modals_ << describe(modal);
    modal->close();
}

void LoopWatchdog::expectModal(const char* className, std::function<void(QWidget*)> answer) {
    expected_.push_back({QByteArray(className), std::move(answer)});
}

QStringList LoopWatchdog::takeModals() {
    QStringList out;
    out.swap(modals_);
    return out;
}

// Charts that are pieces of a table rather than plots: the VEZ state matrix is drawn as a
// grid of charts (a 17 px row of column captions, a column of row captions), so the room a
// plot needs does not apply to them.
bool isTablePiece(const QWidget* window, const QCustomPlot* chart) {
    static const char* const vezMatrix[] = {"Chart5", "Chart6", "Chart7", "Chart8",
                                            "Chart9", "Chart10", "Chart11"};
    // All three tests must hold: the window class, a direct parent named MatrixTable and one of
    // the listed chart names. Any other chart is held to the minimum drawing size.
    if (!window->inherits("TVezForm")) return false;
    const QWidget* parent = chart->parentWidget();
    if (!parent || parent->objectName() != QLatin1String("MatrixTable")) return false;
    for (const char* name : vezMatrix)
        if (chart->objectName() == QLatin1String(name)) return true;
    return false;
}

QSize defaultClientSize(const QWidget* window) {
    static const struct {
        const char* className;
        QSize size;
    } table[] = {
        {"TKrvForm", {891, 702}},
        {"TKrvStatForm", {674, 497}},
    };
    // A class outside the table gets an invalid size, which checkStep takes as having no default
    // to check.
    for (const auto& e : table)
        if (window->inherits(e.className)) return e.size;
    return {};
}

QString sectionOf(const QWidget* window) {
    QString name = QLatin1String(window->metaObject()->className());
    // "TKrvForm" becomes "KrvForm". noteMinimums uses the result as the map key and
    // checkStoredSizes as the settings group, so it has to match the section the window writes.
    if (name.startsWith(QLatin1Char('T'))) name.remove(0, 1);
    return name;
}

// The front window is checked for focus, stacking, visibility and position; then every frame in
// the area is checked for its content and sizes, whether or not the step touched it.
QStringList checkStep(const QString& step, QMdiArea* area, QWidget* front) {
    QStringList faults;
    auto fault = [&](const QString& text) { faults << step + QStringLiteral(": ") + text; };
    const QRect inside = area->viewport()->rect();
    const QList<QMdiSubWindow*> stacked = area->subWindowList(QMdiArea::StackingOrder);

    if (front) {
        QMdiSubWindow* sub = frameOf(front);
        if (!sub) {
            fault(describe(front) + QStringLiteral(" is not a child window"));
        } else {
            if (area->currentSubWindow() != sub)
                fault(describe(front) + QStringLiteral(" is not the current child window; ") +
                      describe(area->currentSubWindow() ? windowOf(area->currentSubWindow())
                                                        : nullptr) +
                      QStringLiteral(" is"));
            QMdiSubWindow* top = nullptr;
            // Stacking order runs from bottom to top, so the last frame that is shown and not
            // minimized is the topmost one.
            for (QMdiSubWindow* s : stacked)
                if (s->isVisible() && !s->isMinimized()) top = s;
            if (top != sub)
                fault(describe(front) + QStringLiteral(" is not on top; ") +
                      describe(top ? windowOf(top) : nullptr) + QStringLiteral(" is"));
            if (!sub->isVisible() || sub->isMinimized())
                fault(describe(front) + QStringLiteral(" is not shown"));
            if (!inside.contains(sub->geometry()))
                fault(describe(front) + QStringLiteral(" at (%1,%2) %3 is not inside the area %4")
                                            .arg(sub->x())
                                            .arg(sub->y())
                                            .arg(sizeText(sub->size()), sizeText(inside.size())));
        }
    }

    for (QMdiSubWindow* sub : stacked) {
        QWidget* w = sub->widget();
        const QWidget* window = windowOf(sub);
        if (!w) {
            fault(QStringLiteral("a frame \"%1\" without its window").arg(sub->windowTitle()));
            continue;
        }
        // A hidden or minimized frame has no meaningful layout to measure. The missing-widget
        // check comes before this, so an empty frame is reported even when hidden.
        if (!sub->isVisible() || sub->isMinimized()) continue;
        if (!w->isVisible()) {
            fault(QStringLiteral("the frame of ") + describe(window) +
                  QStringLiteral(" is shown, its window is not"));
            continue;
        }
        const QSize min = minimumOf(w);
        if (w->width() < min.width() || w->height() < min.height())
            fault(describe(window) + QStringLiteral(" is %1, below its minimum %2")
                                    .arg(sizeText(w->size()), sizeText(min)));
        QSize wanted = defaultClientSize(window);
        if (wanted.isValid()) {
            // As large as the area lets the frame be.
            const QSize frame = sub->size() - w->size();
            // In an 800x600 area with 8x30 of frame around the content, the 891x702 default is cut
            // to 792x570, and only a window smaller than that is a fault.
            wanted = wanted.boundedTo(inside.size() - frame);
            if (w->width() < wanted.width() || w->height() < wanted.height())
                fault(describe(window) + QStringLiteral(" is %1, below its size %2")
                                        .arg(sizeText(w->size()), sizeText(wanted)));
        }
        for (const QString& c : cutTexts(w)) fault(c);
        const auto charts = w->findChildren<QCustomPlot*>();
        for (const QCustomPlot* chart : charts) {
            if (!chart->isVisible() || isTablePiece(window, chart)) continue;
            if (chart->width() < kMinChartWidth || chart->height() < kMinChartHeight)
                fault(QStringLiteral("chart %1 of %2 is %3")
                          .arg(chart->objectName(), describe(window), sizeText(chart->size())));
        }
    }
    return faults;
}

namespace {

// The window itself passes even with an empty visible region, for instance when other windows
// cover it; its children need some visible part.
bool visibleIn(const QWidget* w, const QWidget* window) {
    if (!w->isVisible() || w->width() <= 0) return false;
    // A widget scrolled out of its area or wholly clipped by a parent is not on show.
    return !w->visibleRegion().isEmpty() || w == window;
}

int widestLine(const QFontMetrics& fm, const QString& text) {
    int w = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

// Ampersands mark the shortcut letter and are not drawn, so "&Open" is measured as "Open".
QString plainButtonText(const QAbstractButton* b) {
    QString t = b->text();
    return t.remove(QLatin1Char('&')).trimmed();
}

// The room a button's text needs besides itself: its icon, indicator and the style's margins.
int buttonChrome(const QAbstractButton* b) {
    const QStyle* st = b->style();
    int chrome = 0;
    if (qobject_cast<const QCheckBox*>(b))
        chrome = st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b) +
                 st->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
    else if (qobject_cast<const QRadioButton*>(b))
        chrome = st->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, b) +
                 st->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, b);
    else
        chrome = qobject_cast<const QToolButton*>(b)
                     ? 4
                     : st->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
    const auto* tool = qobject_cast<const QToolButton*>(b);
    // A tool button shows its icon beside the text only in that style, while other buttons do so
    // whenever they have an icon. A 60 px text with a 16 px icon on such a tool button needs 60 +
    // 4 + 16 + 4 = 84 px.
    const bool iconBeside = tool ? tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon
                                 : !b->icon().isNull();
    if (iconBeside && !b->icon().isNull()) chrome += b->iconSize().width() + 4;
    // In this mode the arrow is a separate part beside the button's face and takes width of its
    // own.
    if (tool && tool->menu() && tool->popupMode() == QToolButton::MenuButtonPopup)
        chrome += st->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, b);
    return chrome;
}

} // namespace

QStringList cutTexts(QWidget* window) {
    QStringList out;
    const QString where = describe(window);
    auto cut = [&](const QWidget* w, const QString& kind, const QString& text, int need, int has) {
        out << QStringLiteral("%1: %2 %3 \"%4\" needs %5 px, it has %6")
                   .arg(where, kind, w->objectName(), text)
                   .arg(need)
                   .arg(has);
    };
    const auto children = window->findChildren<QWidget*>();
    for (QWidget* w : children) {
        if (w->isWindow() || !visibleIn(w, window)) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            // Wrapped, rich or pixmap labels cannot be judged by the width of a plain line, and a
            // tooltip exempts a label whatever its text.
            if (l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull() ||
                Qt::mightBeRichText(l->text()) || !l->toolTip().isEmpty())
                continue;
            // The margin counts on both sides. A label's default indent is -1, which must not
            // reduce the need.
            const int need = widestLine(l->fontMetrics(), l->text()) + 2 * l->margin() +
                             std::max(0, l->indent());
            if (need > l->contentsRect().width())
                cut(l, QStringLiteral("label"), l->text(), need, l->contentsRect().width());
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            const auto* tool = qobject_cast<QToolButton*>(b);
            if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly) continue;
            const QString text = plainButtonText(b);
            if (text.isEmpty()) continue;
            const int need = b->fontMetrics().horizontalAdvance(text) + buttonChrome(b);
            if (need > b->width()) cut(b, QStringLiteral("button"), text, need, b->width());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            if (g->title().isEmpty()) continue;
            const int need = g->fontMetrics().horizontalAdvance(g->title()) + 8;
            if (need > g->width()) cut(g, QStringLiteral("group"), g->title(), need, g->width());
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i) {
                if (!t->isTabVisible(i) || t->tabText(i).isEmpty()) continue;
                const QString text = QString(t->tabText(i)).remove(QLatin1Char('&'));
                const QRect r = t->tabRect(i);
                const int need = t->fontMetrics().horizontalAdvance(text) +
                                 t->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, t) / 2;
                // A tab is cut if its text does not fit or if its rectangle leaves the bar. The
                // reported width is the part inside the bar: a tab from 180 to 260 in a 200 px bar
                // has 20 px.
                if (!t->rect().contains(r) || need > r.width())
                    cut(t, QStringLiteral("tab"), text, need, t->rect().intersected(r).width());
            }
        } else if (auto* plot = qobject_cast<QCustomPlot*>(w)) {
            for (int i = 0; i < plot->plotLayout()->elementCount(); ++i) {
                auto* title = qobject_cast<QCPTextElement*>(plot->plotLayout()->elementAt(i));
                // An empty layout cell yields null, and elements other than text fail the cast;
                // both are passed over here.
                if (!title || !title->visible() || title->text().isEmpty()) continue;
                const int need = widestLine(QFontMetrics(title->font()), title->text());
                if (need > plot->width())
                    cut(plot, QStringLiteral("chart title"), title->text(), need, plot->width());
            }
        } else if (auto* grid = qobject_cast<QTableView*>(w)) {
            const QHeaderView* h = grid->horizontalHeader();
            if (h->isHidden() || !grid->model() || grid->model()->columnCount() == 0) continue;
            // The columns as laid out, scrolled to their start: those past the viewport's
            // edge are behind a scroll bar.
            const int room = grid->viewport()->width();
            // Goes through the columns in visual order and maps each to its logical index, as the
            // user may have moved them. Section positions ignore scrolling: widths 100, 150 and 80
            // in a 300 px viewport end at 100, 250 and 330, so the third is reported.
            for (int c = 0; c < h->count(); ++c) {
                const int logical = h->logicalIndex(c);
                if (h->isSectionHidden(logical)) continue;
                const int right = h->sectionPosition(logical) + h->sectionSize(logical);
                if (right > room + 1)
                    cut(grid, QStringLiteral("grid column"),
                        grid->model()->headerData(logical, Qt::Horizontal).toString(), right, room);
            }
        }
    }
    return out;
}

// Sizes only grow in the map, so repeated calls, and several windows of one class, leave the
// largest minimum seen per section and control name.
void noteMinimums(QMdiArea* area, QMap<QString, StoredMinimums>& into) {
    const QList<QMdiSubWindow*> list = area->subWindowList();
    for (QMdiSubWindow* sub : list) {
        QWidget* w = sub->widget();
        if (!w) continue;
        StoredMinimums& m = into[sectionOf(windowOf(sub))];
        m.window = m.window.expandedTo(minimumOf(w));
        const auto children = w->findChildren<QWidget*>();
        for (const QWidget* c : children) {
            if (c->objectName().isEmpty() || c->isWindow()) continue;
            // The lookup creates the entry even for a splitter, whose size then stays at the
            // invalid -1x-1 and sets no floor beyond the test for values above zero.
            QSize& seen = m.controls[c->objectName()];
            // A splitter's stored size is that of its first pane: only "above 0" holds.
            if (!c->inherits("QSplitter")) seen = seen.expandedTo(minimumOf(c));
        }
    }
}

// Only sections present in the map are read, so a window that noteMinimums never saw is not
// judged.
QStringList checkStoredSizes(const QString& iniPath, const QMap<QString, StoredMinimums>& minimums) {
    QStringList faults;
    QSettings ini(iniPath, QSettings::IniFormat);
    for (auto it = minimums.cbegin(); it != minimums.cend(); ++it) {
        ini.beginGroup(it.key());
        const QStringList keys = ini.childKeys();
        for (const QString& key : keys) {
            const bool width = key.endsWith(QLatin1String("Width"));
            const bool height = key.endsWith(QLatin1String("Height"));
            if (!width && !height) continue;
            bool ok = false;
            const int value = ini.value(key).toString().toInt(&ok);
            // A value that is not a whole number is passed over, not reported.
            if (!ok) continue;
            QSize min;
            // A key without a dot is the window's own size; otherwise the part before the last dot
            // names the control, so "Grid.Width" looks up "Grid".
            const int dot = key.lastIndexOf(QLatin1Char('.'));
            if (dot < 0)
                min = it.value().window;
            else
                min = it.value().controls.value(key.left(dot));
            const int floor = width ? min.width() : min.height();
            // A control missing from the map gives a floor of -1, so the second test still catches
            // a stored zero or negative size. With a floor of 120, a stored 90 is a fault and 120
            // passes.
            if (value < floor || value <= 0)
                faults << QStringLiteral("%1/%2=%3 is below the minimum %4")
                              .arg(it.key(), key)
                              .arg(value)
                              .arg(floor);
        }
        ini.endGroup();
    }
    return faults;
}

} // namespace journeys
