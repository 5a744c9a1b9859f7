#include "app/shell/application.h"

#include "app/shell/mainform.h"
#include "app/shell/programwindows.h"
#include "app/shell/pulseapplication.h"
#include "core/system/appfolders.h"
#include "core/text/numtext.h"
#include "platform/formstorage/formstorage.h"

namespace app {

namespace {

int runWindows(PulseApplication& application) {
    ProgramSetup setup;
    setup.iniPath = FormStorage::defaultIniPath();
    setup.folder = appfolders::programFolder();
    ProgramWindows program(std::move(setup));
    QObject::connect(&program.main(), &TMainForm::applicationEnding, &application,
                     &QCoreApplication::quit, Qt::QueuedConnection);
    program.show();
    PulseApplication::exec();
    return 0;
}

} // namespace

int runApplication(int argc, char* argv[]) {
    PulseApplication application(argc, argv);
    numtext::pinNumericLocale();
    QApplication::setApplicationName(QStringLiteral("PulseDiagnosis"));
    QApplication::setOrganizationName(QStringLiteral("PulseDiagnosis"));
    // The main window ends the run, also while the sensor panel is shown.
    QApplication::setQuitOnLastWindowClosed(false);
    PulseApplication::deliver([&] { return runWindows(application) == 0; },
                              &PulseApplication::showException);
    return 0;
}

} // namespace app
