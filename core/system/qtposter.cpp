#include "core/system/qtposter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>
#include <utility>

QtMainThreadPoster::QtMainThreadPoster(QObject* context) : context_(context) {}

void QtMainThreadPoster::post(Task task) {
    if (!task) return;
    QObject* context = context_ ? context_ : QCoreApplication::instance();
    // Without an application there is no main loop to run the task: it is dropped, and so
    // is everything it refers to, which is what a closing program wants.
    if (!context) return;
    QMetaObject::invokeMethod(context, std::move(task), Qt::QueuedConnection);
}

void QtMainThreadPoster::pump(int maxWaitMs) {
    if (maxWaitMs <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    // The timer's own event ends the wait when nothing else arrives in time.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(maxWaitMs);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

MainThreadPoster& applicationPoster() {
    static QtMainThreadPoster poster;
    return poster;
}
