/*
 * Both openers share one sequence: the archive variant loads a packet and hands it to the other,
 * which builds, fills and shows the window.
 */
#include "views/vezopen.h"

#include "archive/recording_store.h"
#include "platform/shell/mainwindowlink.h"

#include <QMdiArea>

TVezForm* OpenVezAnalysis(const VezFormServices& services, const TPulsWavePacket& recording,
                          bool threeMatricesRequested) {
    auto* window = new TVezForm(services);
    window->setVezFormReady(false);
    // Without a main window or MDI area the window is still built and shown, just not added to
    // one.
    if (services.mainWindow && services.mainWindow->mdiArea())
        services.mainWindow->mdiArea()->addSubWindow(window);
    window->hide();
    window->recording.Assign(recording);
    window->threeMatricesRequested = threeMatricesRequested;
    window->StartAnalysis();
    window->move(1, 1);
    window->show();
    window->ShowView();
    // Set last, so size changes during show and ShowView still find the window not ready.
    window->setVezFormReady(true);
    return window;
}

TVezForm* OpenVezAnalysis(const VezFormServices& services, ArchiveData& archive,
                          bool femaleCorrection, bool threeMatricesRequested) {
    TPulsWavePacket packet;
    LoadRegToPacket(archive, &packet, femaleCorrection);
    return OpenVezAnalysis(services, packet, threeMatricesRequested);
}
