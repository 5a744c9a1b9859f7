#pragma once
// The worker of one Qi channel: the normalised circular autocorrelation matrix of the
// channel's points and its ten largest eigenvalues, computed off the main thread. The
// result and the end notice reach the channel as one task posted to the main thread.

#include "core/mainthreadposter.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class TVectorCi;

// Expected power share of eigenvalue pair k; entries 0..4 are compared.
extern const double QiReferenceShare[6];

class TThreadCi {
public:
    static constexpr int kEigenCount = 10;

    // The points are copied: once started, the worker never reads its channel again.
    // A null channel gives a worker that computes and stores nowhere.
    TThreadCi(TVectorCi* channel, const double* points, int n, MainThreadPoster& poster);
    // Asks the computation to stop and waits for the thread (the stop checks bound it).
    ~TThreadCi();
    TThreadCi(const TThreadCi&) = delete;
    TThreadCi& operator=(const TThreadCi&) = delete;

    // Runs on a thread of its own at lower priority; when the poster runs inline, runs at
    // once on the calling thread instead. Either way the end arrives through the poster.
    void Start();
    // Once set, nothing of this worker reaches its channel any more.
    void Terminate();
    bool Terminated() const { return cancel_->load(std::memory_order_relaxed); }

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
    MainThreadPoster::Task Execute();

    MainThreadPoster& poster_;
    TVectorCi* channel_;
    std::vector<double> data_;
    int n_;
    double mean_ = 0.0;
    double meanSquare_ = 0.0;
    double variance_ = 1.0;
    double eigenvalue_[kEigenCount] = {};
    std::vector<double> buffer_;
    // Shared with the task posted at the end, which may outlive this object.
    std::shared_ptr<std::atomic<bool>> cancel_;
    std::thread thread_;
};
