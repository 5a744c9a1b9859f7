#include "platform/shell/childwindow.h"

#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>

namespace childwindow {

namespace {

// What the frame adds around its window: borders and title bar.
QSize decoration(QMdiSubWindow* sub) {
    sub->ensurePolished();
    if (QLayout* l = sub->layout()) l->activate();
    const QMargins m = sub->contentsMargins();
    QSize extra(m.left() + m.right(), m.top() + m.bottom());
    if (const QLayout* l = sub->layout()) {
        const QMargins lm = l->contentsMargins();
        extra += QSize(lm.left() + lm.right(), lm.top() + lm.bottom());
    }
    return extra;
}

QSize minimumOf(const QWidget* w) {
    return w->minimumSizeHint().expandedTo(w->minimumSize()).expandedTo(QSize(0, 0));
}

// Neither a resize by the user nor one by code squeezes the window below its minimum size
// hint: the frame's layout raises the frame's minimum to it whenever the hint changes.
void keepAboveMinimum(QMdiSubWindow* sub) {
    if (QLayout* l = sub->layout()) l->setSizeConstraint(QLayout::SetMinimumSize);
}

void activate(QMdiArea* area, QMdiSubWindow* sub) {
    sub->raise();
    if (area) area->setActiveSubWindow(sub);
}

} // namespace

QMdiSubWindow* frameOf(QWidget* window) {
    if (!window) return nullptr;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window)) return sub;
    return qobject_cast<QMdiSubWindow*>(window->parentWidget());
}

QMdiSubWindow* adopt(QMdiArea* area, QWidget* window) {
    if (!window) return nullptr;
    if (auto* own = qobject_cast<QMdiSubWindow*>(window)) {
        if (area && !own->mdiArea()) area->addSubWindow(own);
        keepAboveMinimum(own);
        return own;
    }
    if (QMdiSubWindow* sub = frameOf(window)) return sub;
    if (!area) return nullptr;
    // The frame would otherwise shrink the window to its size hint: the size the window
    // gave itself is kept.
    const QSize own = window->testAttribute(Qt::WA_Resized) ? window->size() : QSize();
    QMdiSubWindow* sub = area->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (own.isValid()) sub->resize(own + decoration(sub));
    keepAboveMinimum(sub);
    // A window that frees itself without closing its frame must not leave the frame
    // behind, empty and still listed among the windows.
    // Held as a plain object: the frame may be half destroyed itself (deleting its window).
    const QPointer<QObject> guard(sub);
    QObject::connect(window, &QObject::destroyed, sub, [guard] {
        if (guard) guard->deleteLater();
    });
    return sub;
}

QRect fitInside(QSize area, QPoint topLeft, QSize frame, QSize minimum) {
    QSize size = frame;
    if (area.width() > 0) size.setWidth(std::min(size.width(), area.width()));
    if (area.height() > 0) size.setHeight(std::min(size.height(), area.height()));
    size = size.expandedTo(minimum);
    int x = std::max(0, topLeft.x());
    int y = std::max(0, topLeft.y());
    if (x + size.width() > area.width()) x = std::max(0, area.width() - size.width());
    if (y + size.height() > area.height()) y = std::max(0, area.height() - size.height());
    return {QPoint(x, y), size};
}

QSize chooseSize(QSize stored, QSize preset) {
    return stored.width() > 0 && stored.height() > 0 ? stored : preset;
}


QMdiSubWindow* present(QMdiArea* area, QWidget* window, QSize client,
                       std::optional<QPoint> topLeft) {
    if (!window) return nullptr;
    QMdiSubWindow* sub = adopt(area, window);
    if (!sub) {
        if (client.isValid() && !client.isEmpty())
            window->resize(client.expandedTo(minimumOf(window)));
        window->show();
        window->raise();
        window->activateWindow();
        return nullptr;
    }
    QMdiArea* owner = sub->mdiArea() ? sub->mdiArea() : area;
    const QPoint where = topLeft ? *topLeft : sub->isVisible() ? sub->pos() : QPoint(1, 1);
    if (sub->isMinimized()) sub->showNormal();
    if (!sub->isMaximized()) {
        const bool whole = sub == window;
        const QSize deco = whole ? QSize(0, 0) : decoration(sub);
        // The frame holds the size (adopt gave it the window's own); the window follows it
        // only once the frame's layout has run.
        const QSize current = sub->size() - deco;
        const QSize wanted = client.isValid() && !client.isEmpty() ? client : current;
        const QSize inner = whole ? QSize(0, 0) : minimumOf(window);
        const QSize minimum = (inner + deco).expandedTo(minimumOf(sub));
        const QSize areaSize = owner ? owner->viewport()->size() : QSize();
        const QRect r = fitInside(areaSize, where, wanted + deco, minimum);
        sub->setGeometry(r);
    }
    if (sub != window) window->show();
    sub->show();
    activate(owner, sub);
    return sub;
}

void bringForward(QWidget* window) {
    if (!window) return;
    QMdiSubWindow* sub = frameOf(window);
    if (!sub) {
        window->show();
        window->raise();
        window->activateWindow();
        return;
    }
    if (sub->isMinimized()) sub->showNormal();
    if (sub != window) window->show();
    sub->show();
    activate(sub->mdiArea(), sub);
}

bool closeWithFrame(QWidget* window) {
    if (!window) return true;
    QMdiSubWindow* sub = frameOf(window);
    // The frame asks its window first and goes only when the window agreed.
    return sub ? sub->close() : window->close();
}

} // namespace childwindow
