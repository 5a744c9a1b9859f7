#pragma once
// One pulse channel of the Qi analysis: loads an averaged pulse wave, reduces it to 35
// smoothed points and runs one worker on them at a time. The worker's results (six
// deviations of the eigenvalue-pair shares from their reference) are stored on the main
// thread, then the owning analyser is told that the channel has ended.

#include "core/system/mainthreadposter.h"
#include "core/qi/qiworker.h"
#include "core/wave/tedata.h"

#include <memory>

class TMatrixCi;
class WorkerPool;

class TVectorCi {
public:
    static constexpr int kPointCapacity = 512;
    static constexpr int kResampleCount = 35;

    // State values.
    static constexpr int kStateIdle = 0; // running, or results consumed by the analyser
    static constexpr int kStateStored = 1;
    static constexpr int kStateLoaded = 2;

    // Workers run in the given pool (null: the program's shared pool) and end through the
    // poster.
    explicit TVectorCi(MainThreadPoster& poster, TMatrixCi* owner = nullptr,
                       WorkerPool* pool = nullptr);
    // Stops a running worker and waits for it; nothing of it reaches this channel.
    ~TVectorCi();
    TVectorCi(const TVectorCi&) = delete;
    TVectorCi& operator=(const TVectorCi&) = delete;

    // Loads the samples, resamples and starts a worker; 0 and nothing changed while a
    // worker runs.
    int Start(const double* samples, int n);
    // Loads the samples into the wave: energy = 0.001 x sum of squares, state loaded.
    int SetSamples(const double* samples, int n);
    // Fills points[0..m): the wave's Fourier series (harmonics 1..N/2 - 1, the mean left
    // out) sampled at m even positions, then the series of those m values at 0..m - 1.
    // 0 for m outside 1..kPointCapacity or while a worker runs.
    int Resample(int m);
    // Loads points as they are (no resampling); 0 while a worker runs or for n outside
    // 0..kPointCapacity.
    int SetPoints(const double* points, int n);
    // 0 while a worker runs; otherwise starts one on the current points and returns 1.
    int StartWorker();
    // Detaches and stops the running worker, waiting for it; the channel is idle at once.
    int StopWorker();

    // A worker runs exactly while its handle is set: from StartWorker until its end
    // notice (or StopWorker).
    bool workerRunning() const { return worker_ != nullptr; }

    TMatrixCi* owner() const { return owner_; }
    void setOwner(TMatrixCi* owner) { owner_ = owner; }

    const double* deviation() const { return deviation_; }
    double energy() const { return energy_; }
    int state() const { return state_; }
    int running() const { return running_; }
    int progress() const { return progress_; }
    const double* points() const { return points_; }
    int pointCount() const { return pointCount_; }
    int resampleCount() const { return resampleCount_; }
    const TEDATA& wave() const { return wave_; }

    // Test seam: results as a worker and SetSamples would have left them.
    void setResultsForTesting(const double deviation[6], double energy);

private:
    friend class TThreadCi;
    friend class TMatrixCi;

    // The worker's end notice, on the main thread after its results were stored.
    void OnThreadDone(TThreadCi* sender);

    MainThreadPoster& poster_;
    WorkerPool& pool_;
    std::shared_ptr<TThreadCi> worker_;
    TMatrixCi* owner_;
    double deviation_[6] = {};
    double points_[kPointCapacity] = {};
    int pointCount_ = 0;
    int running_ = 0;
    int progress_ = 0;
    int state_ = kStateIdle;
    double energy_ = 0.0;
    TEDATA wave_{TEDATA::kDefaultTransformSize};
    int resampleCount_ = kResampleCount;
};
