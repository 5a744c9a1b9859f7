#pragma once
// The waves of the nineteen analysis objects, built from a recording in analysis order:
// each organ its recording channel, each element the sum of its two organs, the whole
// person the sum of all twelve.

#include "core/wave/tedata.h"
#include "views/vez/vezobjects.h"

#include <array>

class TPulsWavePacket;
class TPULS_MAN;

namespace vez {

using ObjectWaveArray = std::array<TEDATA, kObjectSlots>;
using ObjectPeriodArray = std::array<double, kObjectSlots>;

// Fills waves and periods of objects 0..18 (slot 19 is left alone). Every wave starts as
// 128 zeros, so a channel without values leaves its organ at zeros; an element's period is
// the mean of its organs', the whole person's the mean of all twelve. Every wave ends
// transformed.
void BuildObjectWaves(const TPulsWavePacket& recording, ObjectWaveArray& waves,
                      ObjectPeriodArray& periods);

// The element row of the hour the recording was made (the whole person's element).
int HourElement(const TPULS_MAN& dayPeriods, double created);

} // namespace vez
