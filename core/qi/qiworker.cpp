#include "core/qi/qiworker.h"

#include "core/qi/qichannel.h"
#include "core/system/workerpool.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

const double QiReferenceShare[6] = {0.25, 0.25, 0.125, 0.125, 0.125, 0.125};

TThreadCi::TThreadCi(TVectorCi* channel, const double* points, int n, MainThreadPoster& poster)
    : poster_(poster), channel_(channel), n_(std::max(n, 0)) {
    if (points && n_ > 0) data_.assign(points, points + n_);
}

void TThreadCi::Terminate() {
    cancel_.store(true);
}

void TThreadCi::Start(WorkerPool& pool) {
    std::shared_ptr<TThreadCi> self = shared_from_this();
    if (poster_.runsInline()) {
        poster_.post(Execute());
        return;
    }
    pool.submit([self] { self->RunOnPoolThread(); });
}

void TThreadCi::RunOnPoolThread() {
    {
        std::lock_guard<std::mutex> lock(phaseMutex_);
        if (Terminated()) {
            phase_ = Phase::Finished;
            phaseChanged_.notify_all();
            return;
        }
        phase_ = Phase::Running;
    }
    poster_.post(Execute());
    std::lock_guard<std::mutex> lock(phaseMutex_);
    phase_ = Phase::Finished;
    phaseChanged_.notify_all();
}

void TThreadCi::WaitUntilIdle() {
    std::unique_lock<std::mutex> lock(phaseMutex_);
    phaseChanged_.wait(lock, [this] { return phase_ != Phase::Running; });
}

MainThreadPoster::Task TThreadCi::Execute() {
    Eigenvalues();
    buffer_.clear();
    buffer_.shrink_to_fit();
    // Store first, then the end notice, in one task: the owner never sees a channel that
    // has ended without its results.
    return [self = shared_from_this()] {
        // A terminated worker's channel may be gone already.
        if (self->Terminated()) return;
        TVectorCi* channel = self->channel_;
        self->StoreResults();
        if (channel) channel->OnThreadDone(self.get());
    };
}

double TThreadCi::Correlation(int a, int b) const {
    const int n = n_;
    if (n < 1 || data_.empty()) return 0.0;
    const double* x = data_.data();
    int ia = ((a % n) + n) % n;
    int ib = ((b % n) + n) % n;
    double sum = 0.0;
    for (int t = 0; t < n; ++t) {
        sum += x[ia] * x[ib];
        if (++ia == n) ia = 0;
        if (++ib == n) ib = 0;
    }
    return (sum / n - meanSquare_) / variance_;
}

int TThreadCi::BuildAutocorrelation() {
    const int n = n_;
    if (n < 1 || data_.empty()) return 0;
    const double* x = data_.data();
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += x[i];
    mean_ = sum / n;
    double squares = 0.0;
    for (int i = 0; i < n; ++i)
        squares += (x[i] - mean_) * (x[i] - mean_);
    variance_ = squares / n;
    const bool constant = std::all_of(x, x + n, [&](double v) { return v == x[0]; });
    // A constant channel has no variance at all; rounding in the mean must not turn it
    // into a tiny one that would blow every element up.
    if (constant || !(variance_ > 0.0)) variance_ = 1.0;
    meanSquare_ = mean_ * mean_;

    buffer_.assign(static_cast<std::size_t>(3) * n, 0.0);
    double* row = buffer_.data();
    row[0] = 1.0;
    for (int m = 1; m < n; ++m) {
        if (Terminated()) return 0;
        // Every product of a constant channel is mean squared: the matrix is the identity.
        row[m] = constant ? 0.0 : Correlation(0, m);
    }
    return Terminated() ? 0 : 1;
}

int TThreadCi::Eigenvalues() {
    std::fill(std::begin(eigenvalue_), std::end(eigenvalue_), 0.0);
    const int n = n_;
    if (n < 1 || data_.empty()) return 0;
    const int count = std::min(n, kEigenCount);
    if (!BuildAutocorrelation()) return 0;

    // A symmetric circulant matrix is diagonalised by the Fourier basis: its eigenvalues
    // are lambda_k = sum over m of row[m] * cos(2 pi k m / n), exactly and for every k.
    const double* row = buffer_.data();
    double* cosine = buffer_.data() + n;
    double* lambda = buffer_.data() + 2 * n;
    for (int j = 0; j < n; ++j)
        cosine[j] = std::cos(2.0 * std::numbers::pi * j / n);
    for (int k = 0; k < n; ++k) {
        if (Terminated()) return 0;
        double sum = 0.0;
        int index = 0;
        for (int m = 0; m < n; ++m) {
            sum += row[m] * cosine[index];
            index += k;
            if (index >= n) index -= n;
        }
        lambda[k] = sum;
    }
    std::partial_sort(lambda, lambda + count, lambda + n, std::greater<double>());
    std::copy(lambda, lambda + count, eigenvalue_);
    return Terminated() ? 0 : 1;
}

void TThreadCi::StoreResults() {
    if (Terminated() || !channel_ || n_ < 1) return;
    TVectorCi& channel = *channel_;
    double share[kEigenCount];
    // The n eigenvalues sum to n (the trace), so the shares of all of them sum to 1.
    for (int i = 0; i < kEigenCount; ++i)
        share[i] = eigenvalue_[i] / n_;
    double sum = 0.0;
    for (int k = 0; k < 5; ++k) {
        channel.deviation_[k] = share[2 * k] + share[2 * k + 1] - QiReferenceShare[k];
        sum += channel.deviation_[k];
    }
    channel.deviation_[5] = -sum;
    channel.running_ = 0;
    channel.state_ = 1;
    channel.progress_ = 100;
}
