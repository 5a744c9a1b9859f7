/*
 * Sizes a plain-text memo to its widest line and reports mouse and key input through signals. The
 * mouse signals follow the base handler, so a slot reads the caret where the click left it.
 * keyDown goes out first, so its slot still sees the text and caret from before the key.
 */
#include "views/krv/krvtablememo.h"

#include <QFontDatabase>
#include <QScrollBar>

#include <algorithm>

KrvTableMemo::KrvTableMemo(QWidget* parent) : QPlainTextEdit(parent) {
    // The tables line their tokens up in columns.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

int KrvTableMemo::widthFor(const QStringList& lines) const {
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, fontMetrics().horizontalAdvance(line));
    // The caret and the fractions of the glyphs take a few pixels past the last one.
    const int margins = 2 * (frameWidth() + int(document()->documentMargin())) + 4;
    // The scroll bar is counted even while hidden, so text stays uncovered when it appears.
    return widest + margins + verticalScrollBar()->sizeHint().width();
}

void KrvTableMemo::setPreferredWidthFor(const QStringList& lines) {
    preferredWidth_ = widthFor(lines);
    // Without this call a layout could go on using the old sizeHint.
    updateGeometry();
}

QSize KrvTableMemo::sizeHint() const {
    const QSize own = QPlainTextEdit::sizeHint();
    return {std::max(own.width(), preferredWidth_), own.height()};
}

void KrvTableMemo::mouseReleaseEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    emit mouseReleased();
}

void KrvTableMemo::mouseDoubleClickEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

void KrvTableMemo::keyPressEvent(QKeyEvent* event) {
    emit keyDown();
    QPlainTextEdit::keyPressEvent(event);
}
