/*
 * Pushes Qt's wait cursor on construction and pops it on destruction.
 */
#include "core/ui/waitcursor.h"

#include <QApplication>
#include <QCursor>

TWaitCursor::TWaitCursor() {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

TWaitCursor::~TWaitCursor() {
    QApplication::restoreOverrideCursor();
}
