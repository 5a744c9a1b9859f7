/*
 * One pass over the twelve channels fills each organ and adds it at once to its element and to
 * object 0; the transforms wait until all sums are complete.
 */
#include "views/vez/vezwaves.h"

#include "core/krv/channelorder.h"
#include "core/signal/dayperiod.h"
#include "core/wave/pulswavepacket.h"

namespace vez {

void BuildObjectWaves(const TPulsWavePacket& recording, ObjectWaveArray& waves,
                      ObjectPeriodArray& periods) {
    for (int o = 0; o < kObjectCount; ++o) {
        const auto k = static_cast<std::size_t>(o);
        // The loop below adds to the element and whole-person periods, so values left from an
        // earlier call would distort the means.
        periods[k] = 0.0;
        waves[k].Clear();
        waves[k].Fill(0.0, kWaveSize);
    }
    for (int i = 0; i < 12; ++i) {
        const auto organ = static_cast<std::size_t>(7 + i);
        // Integer division pairs neighbouring organs: i = 4 and i = 5 fill organs 11 and 12, and
        // both add to element 3.
        const auto element = static_cast<std::size_t>(1 + i / 2);
        const auto source = static_cast<std::size_t>(ChannelOrder[static_cast<std::size_t>(i)]);
        // An empty channel is refused and the organ keeps its zeros.
        waves[organ].Assign(recording.Channel[source]);
        periods[organ] = recording.TPLS[source];
        periods[element] += 0.5 * periods[organ];
        // The first accumulation after the clear copies, the second adds.
        waves[element].Accumulate(waves[organ], 0, false);
        waves[0].Accumulate(waves[organ], 0, false);
        periods[0] += periods[organ] / 12.0;
    }
    for (int o = 0; o < kObjectCount; ++o)
        waves[static_cast<std::size_t>(o)].Transform();
}

int HourElement(const TPULS_MAN& dayPeriods, double created) {
    return TPULS_MAN::DayPeriodIndex(dayPeriods.curves, created);
}

} // namespace vez
