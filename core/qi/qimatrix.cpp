/*
 * Carries twelve pulse channels from their samples to finished tables. StartChannel hands the
 * samples to a channel's worker; the end notice comes back through the channel into CheckDone,
 * which counts the idle channels and, once none runs, lets Compute copy their deviations and
 * energies into results_. Only after that does OnProgress receive kDoneCode, so its handler finds
 * the new tables.
 */
#include "core/qi/qimatrix.h"

#include <utility>

namespace {
// Channels can be neither copied nor moved: each element is built in place.
template <std::size_t>
TVectorCi makeChannel(MainThreadPoster& poster, TMatrixCi* owner, WorkerPool* pool) {
    return TVectorCi(poster, owner, pool);
}

template <std::size_t... I>
std::array<TVectorCi, sizeof...(I)> makeChannels(MainThreadPoster& poster, TMatrixCi* owner,
                                                 WorkerPool* pool, std::index_sequence<I...>) {
    return {{makeChannel<I>(poster, owner, pool)...}};
}
} // namespace

TMatrixCi::TMatrixCi(MainThreadPoster& poster, WorkerPool* pool)
    : channels_(makeChannels(poster, this, pool, std::make_index_sequence<kChannelCount>())) {}

TMatrixCi::~TMatrixCi() {
    OnProgress = nullptr;
    // Tell every worker first, so they all wind down while the first one is waited for.
    for (TVectorCi& c : channels_)
        if (c.worker_) c.worker_->Terminate();
    for (TVectorCi& c : channels_)
        c.StopWorker();
}

int TMatrixCi::StartChannel(int k, const double* samples, int n) {
    if (k < 0 || k >= kChannelCount) return 0;
    TVectorCi& c = channels_[static_cast<std::size_t>(k)];
    c.setOwner(this);
    if (!c.Start(samples, n)) return 0;
    finishedCount_ = 0;
    return 1;
}

// Channels never started count as finished: with three workers started, the first end leaves two
// running and reports 10.
int TMatrixCi::CheckDone() {
    int count = 0;
    for (const TVectorCi& c : channels_)
        if (!c.workerRunning()) ++count;
    finishedCount_ = count;
    int code = count;
    if (count == kChannelCount) {
        Compute();
        code = kDoneCode;
    }
    if (OnProgress) {
        // The handler may replace OnProgress or destroy this analyser: call a copy, last.
        const std::function<void(int)> report = OnProgress;
        report(code);
    }
    // The count is a local, so returning it touches nothing of an analyser the handler may have
    // destroyed.
    return count;
}

int TMatrixCi::Compute() {
    for (int k = 0; k < 6; ++k) {
        TVectorCi& c1 = channels_[static_cast<std::size_t>(k)];
        TVectorCi& c2 = channels_[static_cast<std::size_t>(k + 6)];
        c1.state_ = TVectorCi::kStateIdle;
        c2.state_ = TVectorCi::kStateIdle;
        // The energies go in as loaded; ComputeTables normalises them into a separate array, so
        // running Compute again on unchanged channels gives the same tables.
        results_.side[0].loadedEnergy[k] = c1.energy_;
        results_.side[1].loadedEnergy[k] = c2.energy_;
        for (int j = 0; j < 6; ++j) {
            results_.side[0].input[k][j] = c1.deviation_[j];
            results_.side[1].input[k][j] = c2.deviation_[j];
        }
    }
    results_.ComputeTables();
    return 1;
}

void TMatrixCi::Evaluate() {
    results_.Evaluate();
}
