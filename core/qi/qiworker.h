#pragma once
// The worker of one Qi channel: the normalised circular autocorrelation matrix of the
// channel's points and its ten largest eigenvalues, computed off the main thread. The
// result and the end notice reach the channel as one task posted to the main thread.

#include "core/system/mainthreadposter.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class TVectorCi;
class WorkerPool;

// Expected power share of eigenvalue pair k; entries 0..4 are compared.
extern const double QiReferenceShare[6];

// A worker is shared by its channel, the pool job that runs it and the task it posts at
// the end, so it lives as long as any of them needs it. Its channel pointer is used on
// the main thread only, and only while the worker has not been told to terminate (a
// channel terminates its worker before it goes).
class TThreadCi : public std::enable_shared_from_this<TThreadCi> {
public:
    static constexpr int kEigenCount = 10;

    // The points are copied: once started, the worker never reads its channel again.
    // A null channel gives a worker that computes and stores nowhere.
    TThreadCi(TVectorCi* channel, const double* points, int n, MainThreadPoster& poster);
    TThreadCi(const TThreadCi&) = delete;
    TThreadCi& operator=(const TThreadCi&) = delete;

    // Runs as a job of the pool (whose threads run at lower priority); when the poster
    // runs inline, runs at once on the calling thread instead. Either way the results and
    // the end notice arrive through the poster, as one task. Only for a worker owned by a
    // shared_ptr.
    void Start(WorkerPool& pool);
    // Once set, nothing of this worker reaches its channel any more, and a worker that
    // has not begun computing never will.
    void Terminate();
    bool Terminated() const { return cancel_.load(std::memory_order_relaxed); }
    // Returns once the computation is not running (it stops soon after Terminate: the
    // stop checks bound it). Never waits for the main thread, so it cannot deadlock.
    void WaitUntilIdle();

    // The computation (1 on success, 0 when told to terminate or without points).
    // BuildAutocorrelation leaves the matrix's first row in the work buffer: the matrix is
    // circulant (row i is row 0 shifted by i), so that row is the whole matrix.
    int BuildAutocorrelation();
    // Element [b][a] of the matrix: the normalised autocorrelation at lag b - a.
    double Correlation(int a, int b) const;
    int Eigenvalues();

    // Main thread: shares, paired deviations and the channel's state.
    void StoreResults();

    const double* eigenvalues() const { return eigenvalue_; }
    int pointCount() const { return n_; }
    double mean() const { return mean_; }
    double variance() const { return variance_; }

private:
    enum class Phase { Waiting, Running, Finished };

    MainThreadPoster::Task Execute();
    void RunOnPoolThread();

    MainThreadPoster& poster_;
    TVectorCi* channel_;
    std::vector<double> data_;
    int n_;
    double mean_ = 0.0;
    double meanSquare_ = 0.0;
    double variance_ = 1.0;
    double eigenvalue_[kEigenCount] = {};
    std::vector<double> buffer_;
    std::atomic<bool> cancel_{false};
    std::mutex phaseMutex_;
    std::condition_variable phaseChanged_;
    Phase phase_ = Phase::Waiting;
};
