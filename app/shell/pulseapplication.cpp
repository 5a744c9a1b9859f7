/*
 * Passes every event delivery through a try block, so an exception from an event handler ends in a
 * message box and not in the event loop.
 */
#include "app/shell/pulseapplication.h"

#include <QMessageBox>
#include <exception>

PulseApplication::PulseApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool PulseApplication::notify(QObject* receiver, QEvent* event) {
    return deliver([&] { return QApplication::notify(receiver, event); }, &showException);
}

bool PulseApplication::deliver(const std::function<bool()>& call,
                               const std::function<void(const QString&)>& show) {
    try {
        return call();
    } catch (const std::exception& e) {
        // An exception thrown by `show` itself is not caught here.
        show(QString::fromUtf8(e.what()));
    } catch (...) {
        show(QString());
    }
    // Reached only after an exception; Qt then sees the event as not handled.
    return false;
}

void PulseApplication::showException(const QString& text) {
    QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), text);
}
