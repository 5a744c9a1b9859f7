#include "core/qi/qichannel.h"

#include "core/qi/qimatrix.h"
#include "core/system/workerpool.h"

#include <algorithm>

TVectorCi::TVectorCi(MainThreadPoster& poster, TMatrixCi* owner, WorkerPool* pool)
    : poster_(poster), pool_(pool ? *pool : WorkerPool::shared()), owner_(owner) {}

TVectorCi::~TVectorCi() {
    StopWorker();
}

int TVectorCi::Start(const double* samples, int n) {
    if (workerRunning()) return 0;
    SetSamples(samples, n);
    Resample(resampleCount_);
    return StartWorker();
}

int TVectorCi::SetSamples(const double* samples, int n) {
    wave_.Clear();
    double squares = 0.0;
    if (samples && n > 0) {
        wave_.AppendBlock(samples, n);
        for (int i = 0; i < n; ++i)
            squares += samples[i] * samples[i];
    }
    energy_ = 0.001 * squares;
    state_ = kStateLoaded;
    return 1;
}

int TVectorCi::Resample(int m) {
    if (workerRunning() || m < 1 || m > kPointCapacity) return 0;
    // Without samples there are no coefficients and every series value is 0.
    wave_.Transform();
    const double step = static_cast<double>(wave_.count()) / m;
    TEDATA resampled(TEDATA::kDefaultTransformSize);
    for (int i = 0; i < m; ++i)
        resampled.Append(wave_.SeriesAt(i * step));
    resampled.Transform();
    for (int i = 0; i < m; ++i)
        points_[i] = resampled.SeriesAt(i);
    std::fill(points_ + m, points_ + kPointCapacity, 0.0);
    pointCount_ = m;
    return 1;
}

int TVectorCi::SetPoints(const double* points, int n) {
    if (workerRunning() || n < 0 || n > kPointCapacity || (n > 0 && !points)) return 0;
    std::copy(points, points + n, points_);
    std::fill(points_ + n, points_ + kPointCapacity, 0.0);
    pointCount_ = n;
    return 1;
}

int TVectorCi::StartWorker() {
    if (workerRunning()) return 0;
    running_ = 1;
    progress_ = 0;
    state_ = kStateIdle;
    worker_ = std::make_shared<TThreadCi>(this, points_, pointCount_, poster_);
    // With an inline poster the whole run, end notice and owner's report included, happens
    // inside this call, and the report's handler may even destroy this channel: nothing
    // may follow.
    worker_->Start(pool_);
    return 1;
}

int TVectorCi::StopWorker() {
    if (worker_) {
        // The posted end task checks the same flag, so whatever the worker already posted
        // is dropped too; a worker still queued in the pool never starts computing.
        std::shared_ptr<TThreadCi> worker = std::move(worker_);
        worker->Terminate();
        worker->WaitUntilIdle();
        running_ = 0;
    }
    return 1;
}

void TVectorCi::OnThreadDone(TThreadCi* sender) {
    if (!worker_ || worker_.get() != sender) return;
    worker_.reset();
    if (owner_) owner_->CheckDone();
}

void TVectorCi::setResultsForTesting(const double deviation[6], double energy) {
    std::copy(deviation, deviation + 6, deviation_);
    energy_ = energy;
    state_ = kStateStored;
}
