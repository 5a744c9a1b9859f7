#include "views/krv/krvtablememo.h"

#include <QFontDatabase>

KrvTableMemo::KrvTableMemo(QWidget* parent) : QPlainTextEdit(parent) {
    // The tables line their tokens up in columns.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setLineWrapMode(QPlainTextEdit::NoWrap);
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
