#include "core/signal/wavesplit.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

template <std::size_t N> std::array<TWaveStack, N> makeHistories(int length) {
    return [length]<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<TWaveStack, N>{((void)I, TWaveStack(length))...};
    }
    (std::make_index_sequence<N>{});
}

} // namespace

TWaveSplit::TWaveSplit(MainThreadPoster& poster)
    : outputHistory_(makeHistories<kChannelLeaves>(kHistoryLength)),
      sineHistory_(makeHistories<kChannelLeaves + 1>(kHistoryLength)),
      cosineHistory_(makeHistories<kChannelLeaves + 1>(kHistoryLength)), matrix_(poster) {
    // It watches one band of the pulse, not its slope: the slope's rule for a dip between
    // two systolic lobes does not fit the band (joining its lobes made the grid's trigram
    // cases lose beats), and the band's positive lobe can have a broad top.
    frame_.slopeOfPulse = false;
    frame_.maximumAtTopEnd = true;
}

int TWaveSplit::SetupBanks(double f0, double df, double count, double fs, int mode) {
    banks_[0].Setup(f0, df, count, fs, mode);
    copyBank0();
    return 1;
}

int TWaveSplit::SetupBanksRange(double f0, double df, double fmax, double fs, int mode) {
    banks_[0].SetupRange(f0, df, fmax, fs, mode);
    copyBank0();
    return 1;
}

void TWaveSplit::copyBank0() {
    banks_[0].SetSmoothing(0.0);
    detectorCount_ = banks_[0].Count();
    for (int k = 1; k < kBankCount; ++k)
        banks_[static_cast<std::size_t>(k)].Assign(&banks_[0]);
}

void TWaveSplit::SetAcAsData(int flag) {
    for (TRealCFFT& b : banks_)
        b.SetAcAsData(flag);
}

void TWaveSplit::CopyFrameSettings(const TWAVE_FRAME* source) {
    frame_.CopySettings(source);
}

int TWaveSplit::Update(double x) {
    if (!enabled) return 0;

    banks_[0].Process(x);
    inputHistory_.Push(x);
    // Parents before children: each bank sees its parent's parts of this same sample.
    for (std::size_t k = 0; k < kFirstLeaf; ++k) {
        const TRealCFFT& parent = banks_[k];
        banks_[2 * k + 1].Process(2.0 * parent.SinPartSum());
        banks_[2 * k + 2].Process(2.0 * parent.CosPartSum());
    }

    for (std::size_t k = 0; k < kChannelLeaves; ++k) {
        const TRealCFFT& leaf = banks_[kFirstLeaf + 1 + k];
        outputHistory_[k].Push(leaf.OutputSum() * kHistoryScale);
        sineHistory_[k].Push(leaf.SinPartSum() * 2.0 * kHistoryScale);
        cosineHistory_[k].Push(leaf.CosPartSum() * 2.0 * kHistoryScale);
    }
    sineHistory_[kChannelLeaves].Push(banks_[kFirstLeaf].SinPartSum() * kHistoryScale);
    cosineHistory_[kChannelLeaves].Push(banks_[kBankCount - 1].CosPartSum() * kHistoryScale);

    // The collector watches leaf 9.
    frame_.AddSample(outputHistory_[1].LastValue() * kCollectorGain);

    updated_ = 0;
    // The collector reloads its countdown the moment it goes negative, so this never
    // fires between samples; it stays as a guard for a collector that would not.
    if (frame_.countdown < 0) frame_.acceptedRun = 0;

    if (!frame_.TakeBeatDone()) return 0;

    // More beats averaged than a series holds, or a broken run: a new average begins.
    if (frame_.beatTemplate.capacity < channelWaves_[0].accumulateCount()) frame_.acceptedRun = 0;
    if (frame_.acceptedRun < 2) clearChannelWaves();

    beatStart_ = frame_.beatStart;
    beatLength_ = frame_.beatLength;
    // The period shown is one beat long: an interval that runs across a beat left out of
    // the run covers two, so only an interval that agrees with the one before it in the
    // same run becomes the period (two beats' length never agrees with one's).
    const bool sameRun = frame_.acceptedRun >= 2 && previousLength_ > 0;
    const double ratio = sameRun ? double(beatLength_) / previousLength_ : 0.0;
    previousLength_ = beatLength_;
    if (!sameRun) runIntervalCount_ = 0;
    if (beatLength_ > 0 && ratio >= 1.0 / kIntervalAgreement && ratio <= kIntervalAgreement) {
        oneBeatLength_ = oneBeatOfRun(beatLength_);
        double fs = banks_[0].SampleRate();
        if (fs <= 0.0) fs = kDefaultSampleRate;
        pulseRate_ = 60.0 / (oneBeatLength_ / fs);
    }

    // The results of the windows handed out at an earlier beat are read as soon as any
    // channel is idle again.
    int idleChannels = 0;
    if (qiOn) {
        idleChannels = matrix_.CheckDone();
        if (idleChannels > 0) CollectQi();
    }

    // The collector's beatStart counts back from the newest sample of its history, which
    // took this sample too, so the same distance in these histories covers the same
    // samples (oldest first here, newest first in the collector's beat wave).
    // Only the twelve channel histories hand out windows: nothing reads the others'.
    std::array<const double*, kChannelLeaves> sine{}, cosine{};
    for (std::size_t k = 0; k < kChannelLeaves; ++k) {
        sine[k] = sineHistory_[k].CopyLast(beatStart_, beatLength_);
        cosine[k] = cosineHistory_[k].CopyLast(beatStart_, beatLength_);
    }

    // Each window is resampled to the 128 samples of a pulse wave before it is averaged.
    for (std::size_t k = 0; k < kChannelLeaves; ++k) {
        channelWaves_[k].AccumulateSamples(sine[k], beatLength_, kWaveLength);
        channelWaves_[k + kChannelLeaves].AccumulateSamples(cosine[k], beatLength_, kWaveLength);
    }
    // A channel whose worker still runs keeps it (StartChannel refuses).
    if (idleChannels > 0) {
        for (int k = 0; k < kChannelLeaves; ++k) {
            matrix_.StartChannel(k, sine[static_cast<std::size_t>(k)], beatLength_);
            matrix_.StartChannel(k + kChannelLeaves, cosine[static_cast<std::size_t>(k)],
                                 beatLength_);
        }
    }

    updated_ = 1;
    // A series completes only with a period to store; a run whose every interval reached
    // across a left-out beat goes on until one does not.
    if (frame_.acceptedRun >= frame_.beatTemplate.capacity && oneBeatLength_ > 0) {
        frame_.acceptedRun = 0;
        completedBeats_ = frame_.beatTemplate.capacity;
    }
    return 1;
}

int TWaveSplit::oneBeatOfRun(int interval) {
    if (runIntervalCount_ == static_cast<int>(runIntervals_.size()))
        std::rotate(runIntervals_.begin(), runIntervals_.begin() + 1, runIntervals_.end());
    else
        ++runIntervalCount_;
    runIntervals_[static_cast<std::size_t>(runIntervalCount_ - 1)] = interval;
    // The middle of an odd number of them is one of them.
    const int used = runIntervalCount_ % 2 ? runIntervalCount_ : runIntervalCount_ - 1;
    std::array<int, kRunIntervals> last{};
    std::copy(runIntervals_.begin() + (runIntervalCount_ - used), runIntervals_.begin() + runIntervalCount_,
              last.begin());
    std::sort(last.begin(), last.begin() + used);
    return last[static_cast<std::size_t>(used / 2)];
}

void TWaveSplit::CollectQi() {
    matrix_.Evaluate();
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j)
            qiValues_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
                TMatrixCi::Value(&matrix_, i, j, 0);
    index1_ = matrix_.Index1(0);
    stability_ = matrix_.Stability(0);
    index3_ = matrix_.Index3(0);
    index4_ = matrix_.Index4(0);
}

void TWaveSplit::clearChannelWaves() {
    for (std::size_t k = 0; k < kChannelCount; ++k)
        channelWaves_[k].Clear();
}

void TWaveSplit::restartAverages() {
    clearChannelWaves();
}

void TWaveSplit::clearTrigram() {
    updated_ = 0;
    completedBeats_ = 0;
    oneBeatLength_ = previousLength_ = 0;
    runIntervalCount_ = 0;
    pulseRate_ = 0.0;
    clearChannelWaves();
}
