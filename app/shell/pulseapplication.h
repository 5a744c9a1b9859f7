#pragma once
// The application object: a QApplication whose event delivery shows what a handler throws
// in a critical message box and goes on, as the original's standard exception handler did.

#include <QApplication>
#include <functional>

class PulseApplication : public QApplication {
    Q_OBJECT
public:
    PulseApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs `call`; an exception leaving it is shown through `show` with its text (empty for
    // an object that is not a std::exception) and gives false.
    static bool deliver(const std::function<bool()>& call,
                        const std::function<void(const QString&)>& show);
    // The critical message box with the exception's text.
    static void showException(const QString& text);
};
