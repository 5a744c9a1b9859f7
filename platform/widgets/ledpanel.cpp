/*
 * Fills a sunken frame with a radial gradient, repainting only when a colour really changes.
 */
#include "platform/widgets/ledpanel.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>

LedPanel::LedPanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setMinimumSize(12, 12);
}

void LedPanel::setStartColor(const QColor& color) {
    if (color == start_) return;
    start_ = color;
    update();
}

void LedPanel::setEndColor(const QColor& color) {
    if (color == end_) return;
    end_ = color;
    update();
}

void LedPanel::paintEvent(QPaintEvent* event) {
    {
        // The inner scope ends this painter before QFrame::paintEvent opens its own on the same
        // widget.
        QPainter p(this);
        const QRectF r = contentsRect();
        // A 100 by 20 area gets radius 75.
        QRadialGradient g(r.center(), std::max(r.width(), r.height()) * 0.75);
        g.setColorAt(0.0, start_);
        g.setColorAt(1.0, end_);
        p.fillRect(r, g);
    }
    QFrame::paintEvent(event);
}
