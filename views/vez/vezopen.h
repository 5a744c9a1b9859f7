#pragma once
// Opening a VEZ analysis window on the archive's current registration: the VEZ entry of
// the archive's analysis-window opener. Every call opens a new window.

#include "views/vez/vezform.h"

#include <functional>

class ArchiveData;

// Fills a packet with the recording to analyse, in analysis order; 0 for a null packet.
using VezRecordingLoader = std::function<int(TPulsWavePacket*)>;

// The window is built hidden (so that nothing is stored for its sizes while it is built),
// loads its recording, takes the three-matrix request, starts its analysis, is placed at
// left 1, top 1 of the MDI area, shown, and shows its view. The caller holds the hourglass
// and clears its own three-matrix request.
TVezForm* OpenVezAnalysis(const VezFormServices& services, const VezRecordingLoader& load,
                          bool threeMatricesRequested);
// The same on the archive's current registration, loaded with the female-position
// correction as given.
TVezForm* OpenVezAnalysis(const VezFormServices& services, ArchiveData& archive,
                          bool femaleCorrection, bool threeMatricesRequested);
// The same on a recording already loaded.
TVezForm* OpenVezAnalysis(const VezFormServices& services, const TPulsWavePacket& recording,
                          bool threeMatricesRequested);
