#pragma once
// How a child window enters the main window's child area and comes forward. Every opener
// goes through here, so that a window opens in front, active, fully inside the area and
// never smaller than its own minimum size hint, and so that a closed window takes its
// frame with it.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace childwindow {

// The sub-window that holds `window`: the window itself when it is one, else its parent
// frame; null for a top-level window.
QMdiSubWindow* frameOf(QWidget* window);

// Puts `window` in a sub-window of `area` unless it already has one. The frame is freed on
// close and goes as soon as its window is destroyed, so that no empty frame is left behind.
QMdiSubWindow* adopt(QMdiArea* area, QWidget* window);

// The frame geometry in an area of `area` size: `frame` grown to at least `minimum`, then
// moved (from `topLeft`) so that it lies wholly inside the area. A frame larger than the
// area keeps its size and sits at the area's top-left corner.
QRect fitInside(QSize area, QPoint topLeft, QSize frame, QSize minimum = {});

// The client size to open at: `stored` when both sides are above zero, else `preset`.
QSize chooseSize(QSize stored, QSize preset);

// Opens `window` in `area`: adopted when needed, its client area sized to `client` (never
// below the window's minimum size hint; an empty size keeps the current one), placed at
// `topLeft` (by default where a shown frame is, else at 1, 1) and moved until it is fully
// inside, shown normal, raised and made the active child. For a window that is itself a
// sub-window `client` is its whole size. A maximised frame stays maximised.
QMdiSubWindow* present(QMdiArea* area, QWidget* window, QSize client = {},
                       std::optional<QPoint> topLeft = std::nullopt);

// Brings an open child window forward without changing its size: restored when minimised,
// raised and made the active child.
void bringForward(QWidget* window);

// Closes the window together with its frame; false when the window refused.
bool closeWithFrame(QWidget* window);

} // namespace childwindow
