/*
 * Pushes the wait cursor when constructed and pops one entry when destroyed.
 */
#include "platform/widgets/waitcursor.h"

#include <QApplication>
#include <QCursor>

TWaitCursor::TWaitCursor() {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

TWaitCursor::~TWaitCursor() {
    QApplication::restoreOverrideCursor();
}
