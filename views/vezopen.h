#pragma once
// Opening a VEZ analysis window on the archive's current registration: the VEZ entry of
// the archive's analysis-window opener. Every call opens a new window.

#include "views/vezform.h"

class ArchiveData;

// The window is built hidden (so that nothing is stored for its sizes while it is built),
// takes the recording, the three-matrix request, starts its analysis, is placed at left 1,
// top 1 of the MDI area, shown, and shows its view. The caller holds the hourglass and
// clears its own three-matrix request.
TVezForm* OpenVezAnalysis(const VezFormServices& services, const TPulsWavePacket& recording,
                          bool threeMatricesRequested);
// The same on the archive's current registration, loaded with the female-position
// correction as given.
TVezForm* OpenVezAnalysis(const VezFormServices& services, ArchiveData& archive,
                          bool femaleCorrection, bool threeMatricesRequested);
