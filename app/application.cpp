/*
 * Builds the Qt application and an empty MDI main window, then runs the event loop and returns its
 * exit code.
 */
#include "app/application.h"

#include "core/text/numtext.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

namespace app {

int runApplication(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Must follow the QApplication constructor, which on Unix applies the environment's locale.
    numtext::pinNumericLocale();
    QApplication::setApplicationName(QStringLiteral("PulseDiagnosis"));
    QApplication::setOrganizationName(QStringLiteral("PulseDiagnosis"));

    QMainWindow window;
    auto* area = new QMdiArea(&window);
    window.setCentralWidget(area);
    window.resize(1024, 720);
    window.show();
    return QApplication::exec();
}

} // namespace app
