/*
 * Creates an analysis window, fills its recording through a loader callback and brings it up in
 * the MDI area. The archive and packet overloads only wrap their source in a loader and forward to
 * the first overload, which holds the order of the steps.
 */
#include "views/vez/vezopen.h"

#include "archive/recording_store.h"
#include "platform/shell/childwindow.h"
#include "platform/shell/mainwindowlink.h"

#include <QMdiArea>

TVezForm* OpenVezAnalysis(const VezFormServices& services, const VezRecordingLoader& load,
                          bool threeMatricesRequested) {
    auto* window = new TVezForm(services);
    // Stays false until the view has been shown, so that the moves and resizes of opening don't
    // count as sizes to store.
    window->setVezFormReady(false);
    if (services.mainWindow && services.mainWindow->mdiArea())
        services.mainWindow->mdiArea()->addSubWindow(window);
    window->hide();
    // An empty loader is skipped, and the analysis then runs on the recording the window was built
    // with.
    if (load) load(&window->recording);
    window->threeMatricesRequested = threeMatricesRequested;
    window->StartAnalysis();
    window->move(1, 1);
    window->show();
    window->ShowView();
    window->setVezFormReady(true);
    // In front and active, at the size of its view as far as the child area allows.
    if (services.mainWindow) childwindow::present(services.mainWindow->mdiArea(), window);
    return window;
}

TVezForm* OpenVezAnalysis(const VezFormServices& services, ArchiveData& archive,
                          bool femaleCorrection, bool threeMatricesRequested) {
    // Capturing the archive by reference is enough, because the loader runs before this call
    // returns and is not kept.
    return OpenVezAnalysis(
        services,
        [&archive, femaleCorrection](TPulsWavePacket* packet) {
            return LoadRegToPacket(archive, packet, femaleCorrection);
        },
        threeMatricesRequested);
}

TVezForm* OpenVezAnalysis(const VezFormServices& services, const TPulsWavePacket& recording,
                          bool threeMatricesRequested) {
    return OpenVezAnalysis(
        services,
        [&recording](TPulsWavePacket* packet) {
            if (!packet) return 0;
            packet->Assign(recording);
            return 1;
        },
        threeMatricesRequested);
}
