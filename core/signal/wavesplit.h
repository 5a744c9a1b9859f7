#pragma once
// The pulse splitter of the trigram method: twelve pulse channels derived from the signal
// of one pulse position. Every sample runs down a binary tree of fifteen detector banks,
// each splitting its input into the sine and the cosine part of its band; the parts of six
// of the eight leaves are the channels. A beat collector of its own finds the beats in one
// leaf, and every accepted beat averages the channels' samples over that beat into twelve
// 128-sample waves and updates the pulse rate. With Qi on, each beat's twelve windows also
// go to the splitter's own Qi analyser, whose results are read at the following beat.
//
// Everything here runs on the main thread; only the Qi workers compute elsewhere, and their
// ends arrive through the poster given at construction.

#include "core/signal/beatcollector.h"
#include "core/system/mainthreadposter.h"
#include "core/qi/qimatrix.h"
#include "core/signal/realcfft.h"
#include "core/signal/realf.h"
#include "core/wave/tedata.h"

#include <array>

class TWaveSplit {
public:
    static constexpr int kBankCount = 15;
    static constexpr int kFirstLeaf = 7;
    // Leaves 8..13 give the channels: sine part k, cosine part k + 6.
    static constexpr int kChannelLeaves = 6;
    static constexpr int kChannelCount = 12;
    static constexpr int kWaveSlots = 16;
    static constexpr int kHistoryLength = 1000;
    static constexpr int kWaveLength = 128;
    // Leaf outputs go into the histories at this scale (the channels at twice it).
    static constexpr double kHistoryScale = 0.002;
    // The collector sees leaf 9's scaled output at this gain.
    static constexpr double kCollectorGain = 50.0;
    // Pulse rate base when the banks know no sample rate.
    static constexpr double kDefaultSampleRate = 380.0;

    // Every bank empty (it passes samples through and splits nothing), switched off, Qi
    // off. The poster carries the Qi workers' ends to the main thread and must outlive
    // the splitter.
    explicit TWaveSplit(MainThreadPoster& poster);
    TWaveSplit(const TWaveSplit&) = delete;
    TWaveSplit& operator=(const TWaveSplit&) = delete;

    // Sets up bank 0 (TRealCFFT::Setup, no amplitude smoothing) and copies it into the other
    // fourteen banks. Returns 1; an impossible set-up leaves every bank empty.
    int SetupBanks(double f0, double df, double count, double fs, int mode);
    // The same with TRealCFFT::SetupRange.
    int SetupBanksRange(double f0, double df, double fmax, double fs, int mode);
    void SetAcAsData(int flag);
    // Takes the sensor panel's collector settings; nothing for a null source.
    void CopyFrameSettings(const TWAVE_FRAME* source);
    // One sample; 1 when it completed an accepted beat and the channel waves were updated.
    int Update(double x);
    // Re-evaluates the Qi analyser and copies its values and indices.
    void CollectQi();

    // --- Settings (written by the sensor panel) ---
    // 0: Update does nothing.
    int enabled = 0;
    // 1: every accepted beat restarts the idle Qi channels with its twelve windows.
    int qiOn = 0;

    // --- State ---
    const TRealCFFT& bank(int k) const { return banks_[static_cast<std::size_t>(k)]; }
    int detectorCount() const { return detectorCount_; }
    const TEDATA& channelWave(int k) const { return channelWaves_[static_cast<std::size_t>(k)]; }
    const TWaveStack& inputHistory() const { return inputHistory_; }
    const TWaveStack& outputHistory(int k) const {
        return outputHistory_[static_cast<std::size_t>(k)];
    }
    const TWaveStack& sineHistory(int k) const { return sineHistory_[static_cast<std::size_t>(k)]; }
    const TWaveStack& cosineHistory(int k) const {
        return cosineHistory_[static_cast<std::size_t>(k)];
    }
    // Copies of the collector's beat position (samples back from the newest) and length at
    // the last accepted beat.
    int beatStart() const { return beatStart_; }
    int beatLength() const { return beatLength_; }
    // Beats per minute of trigramPeriod; 0 before the first.
    double pulseRate() const { return pulseRate_; }
    // 1 after a sample that completed an accepted beat, else 0.
    int updated() const { return updated_; }
    // The series length each time that many beats in a row were accepted.
    int completedBeats() const { return completedBeats_; }
    TMatrixCi& matrix() { return matrix_; }
    const TMatrixCi& matrix() const { return matrix_; }
    // TMatrixCi::Value (i, j, 0) at the last collection, i, j = 0..6.
    double qiValue(int i, int j) const {
        return qiValues_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    }
    // The analyser's summary indices over both sides at the last collection.
    double index1() const { return index1_; }
    double stability() const { return stability_; }
    double index3() const { return index3_; }
    double index4() const { return index4_; }

    // --- What the recording pipeline reads and writes, by role ---
    // The completion flag: an accepted beat refreshed the twelve waves.
    bool channelsUpdated() const { return updated_ != 0; }
    void clearChannelsUpdated() { updated_ = 0; }
    // The result count: beats of the last completed series, 0 until a series completes.
    int resultCount() const { return completedBeats_; }
    void clearResultCount() { completedBeats_ = 0; }
    // The progress count: beats averaged into the twelve waves so far. It reaches the
    // series length when a series completes and stays there until the next accepted beat.
    int averagedBeatCount() const { return channelWaves_[0].accumulateCount(); }
    // Sets the progress count to 0: the twelve waves are emptied and a new average begins.
    void restartAverages();
    // Pause: both counters and the completion flag cleared, the twelve waves emptied.
    void clearTrigram();
    // Samples per beat of the twelve waves, 0 before the first. It is one interval between
    // two beats of one run: an accepted beat's interval within a third of the one accepted
    // just before it, and of the run's last five such intervals the middle one (of the last
    // three while there are three or four; the last while there are fewer). The collector
    // still reports an interval that reaches across a beat left out of the run (the windows
    // cover it), but it may be two beats long, so it never becomes the period.
    int trigramPeriod() const { return oneBeatLength_; }
    // Channel k = 0..11: sine part of leaf 8 + k for k < 6, cosine part of leaf 2 + k after.
    const TEDATA& trigramWave(int k) const { return channelWave(k); }
    // The splitter's own beat collector, with the same roles as the panel's.
    TWAVE_FRAME& collector() { return frame_; }
    const TWAVE_FRAME& collector() const { return frame_; }

private:
    void copyBank0();
    void clearChannelWaves();
    // Takes a one-beat interval of the current run and gives the period it makes.
    int oneBeatOfRun(int interval);

    std::array<TEDATA, kWaveSlots> channelWaves_;
    int detectorCount_ = 0;
    int beatStart_ = 0;
    int beatLength_ = 0;
    int oneBeatLength_ = 0;
    int previousLength_ = 0;
    // The last one-beat intervals of the current run, oldest first. Noise and a changing
    // amplitude move a band's maximum by a few samples, so a single interval can be a few
    // per cent off even when the pulse is steady; the middle one of them is still one
    // measured beat, and an outlier never is it.
    static constexpr int kRunIntervals = 5;
    std::array<int, kRunIntervals> runIntervals_{};
    int runIntervalCount_ = 0;
    // How far two intervals of one run may differ: beat-to-beat variation stays well
    // inside it, an interval two beats long far outside.
    static constexpr double kIntervalAgreement = 4.0 / 3.0;
    // Bank k feeds banks 2k + 1 (its sine part) and 2k + 2 (its cosine part).
    std::array<TRealCFFT, kBankCount> banks_;
    TWAVE_FRAME frame_;
    TWaveStack inputHistory_{kHistoryLength};
    // Leaves 8..13.
    std::array<TWaveStack, kChannelLeaves> outputHistory_;
    // 0..5: leaves 8..13; 6: the sine part of leaf 7.
    std::array<TWaveStack, kChannelLeaves + 1> sineHistory_;
    // 0..5: leaves 8..13; 6: the cosine part of leaf 14.
    std::array<TWaveStack, kChannelLeaves + 1> cosineHistory_;
    TMatrixCi matrix_;
    std::array<std::array<double, 7>, 7> qiValues_{};
    double index3_ = 0.0;
    double stability_ = 0.0;
    double pulseRate_ = 0.0;
    double index4_ = 0.0;
    double index1_ = 0.0;
    int updated_ = 0;
    int completedBeats_ = 0;
};
