/*
 * Drives two list jobs as chains of short calls, so control returns to the event loop between
 * steps. The compute job takes row ids from a queue: next() hands one row to the engine and
 * returns, and onResult() or onTimeout() clears the row in flight and leads on to next() or
 * finish(). One timer serves both as the limit for that row and as the zero-delay hop to the next.
 * In both jobs running_ guards the exits, so a beginJob() is matched by one endJob().
 */
#include "views/statistics/krvstatjobs.h"

#include "core/krv/krv_engine.h"
#include "core/krv/krv_tables.h"
#include "views/krv/krvsources.h"
#include "views/statistics/krvstatlist.h"

#include <QTimer>

namespace {

class EventLoopTimer final : public JobTimer {
public:
    EventLoopTimer() {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            // Moved out before the call because the callback may call start() again; clearing
            // fire_ afterwards would drop the new one.
            auto fire = std::move(fire_);
            fire_ = nullptr;
            if (fire) fire();
        });
    }
    void start(int ms, std::function<void()> fire) override {
        fire_ = std::move(fire);
        timer_.start(ms);
    }
    void stop() override {
        timer_.stop();
        fire_ = nullptr;
    }

private:
    QTimer timer_;
    std::function<void()> fire_;
};

} // namespace

std::unique_ptr<JobTimer> makeEventLoopTimer() { return std::make_unique<EventLoopTimer>(); }

KrvComputeJob::KrvComputeJob(Setup setup) : s_(std::move(setup)) {}

KrvComputeJob::~KrvComputeJob() { abort(); }

std::vector<std::int64_t> KrvComputeJob::rowsWithoutResult(const Dataset& list) {
    std::vector<std::int64_t> out;
    for (int i = 0; i < list.recordCount(); ++i) {
        const RowRef row = list.viewRow(i);
        if (!listRowHasResult(list, row)) out.push_back(listRowId(row));
    }
    return out;
}

// Aborting first releases the job count of a run still going, without onFinished. runId_ is not
// reset, so a completion left from an earlier run does not match. With nothing to compute,
// onFinished runs before start() returns.
void KrvComputeJob::start(std::vector<std::int64_t> rows) {
    abort();
    todo_ = std::move(rows);
    index_ = 0;
    inFlight_ = 0;
    stop_ = false;
    outcome_ = ComputeOutcome{};
    running_ = true;
    s_.list->beginJob();
    progress();
    next();
}

void KrvComputeJob::requestStop() {
    if (!running_) return;
    stop_ = true;
    outcome_.stopped = true;
    // Between rows no completion will come to notice stop_, so the job ends here.
    if (inFlight_ == 0) {
        s_.timer->stop();
        finish();
    }
}

void KrvComputeJob::abort() {
    if (!running_) return;
    running_ = false;
    inFlight_ = 0;
    s_.timer->stop();
    s_.engine->OnResult = nullptr;
    s_.list->endJob();
}

void KrvComputeJob::next() {
    if (!running_) return;
    Dataset& list = s_.list->TableList;
    while (index_ < todo_.size() && !stop_) {
        const std::int64_t rid = todo_[index_++];
        const int at = findListRow(list, rid);
        if (at < 0) continue;
        const RowRef row = list.viewRow(at);
        const TPulsWavePacket packet =
            LoadListRow(row, list, s_.femaleCorrection && s_.femaleCorrection());
        const TTabChange& source = s_.source ? *s_.source : TabChange();
        // Each row starts from a fresh copy of the source tables, unless the source is the working
        // table itself.
        if (&source != s_.tables) *s_.tables = source;
        s_.tables->SetModel(listRowModelType(row.asInt(list.fieldIndex(u"TypeTrigramm"))),
                            row.asInt(list.fieldIndex(u"Gender")));
        if (missingKrvCells(s_.tables->Snapshot()) > 0) {
            ++outcome_.missingCells;
            progress();
            continue;
        }
        // The row and its tag are set before Assign(), which may complete inside the call. If a
        // row times out under tag 7 and the next runs under 8, a late report of 7 is dropped by
        // onResult().
        inFlight_ = rid;
        ++runId_;
        s_.engine->OnResult = [this](int tag) { onResult(tag); };
        s_.engine->Assign(packet, runId_);
        // An analyser that completes inside the request has already moved on.
        if (inFlight_ == rid && running_) s_.timer->start(s_.limitMs, [this] { onTimeout(); });
        return;
    }
    finish();
}

void KrvComputeJob::onResult(int tag) {
    if (!running_ || inFlight_ == 0 || tag != runId_) return;
    s_.timer->stop();
    // An overflowed result reads as zeros: stored, it would pass for a computed one and
    // weigh in every summary. The row stays without a result.
    if (s_.engine->nonFinite) {
        ++outcome_.nonFinite;
    } else {
        const QByteArray packed(reinterpret_cast<const char*>(&s_.engine->packedData),
                                static_cast<qsizetype>(kDataKrvSize));
        if (storeListResult(s_.list->TableList, inFlight_, packed)) {
            ++outcome_.computed;
            outcome_.computedRows.push_back(inFlight_);
        }
    }
    // Cleared before progress(), so a requestStop() made from that callback finishes at once.
    inFlight_ = 0;
    progress();
    if (stop_) {
        finish();
        return;
    }
    // The next request leaves the engine's report first.
    s_.timer->start(0, [this] { next(); });
}

void KrvComputeJob::onTimeout() {
    if (!running_ || inFlight_ == 0) return;
    ++outcome_.timedOut;
    inFlight_ = 0;
    progress();
    if (stop_) {
        finish();
        return;
    }
    next();
}

void KrvComputeJob::finish() {
    if (!running_) return;
    running_ = false;
    s_.timer->stop();
    s_.engine->OnResult = nullptr;
    s_.list->endJob();
    if (onFinished) {
        // The job is already idle here, and the copy keeps the handler alive if it reassigns
        // onFinished.
        const auto report = onFinished;
        report(outcome_);
    }
}

void KrvComputeJob::progress() {
    if (onProgress) onProgress(static_cast<int>(index_), static_cast<int>(todo_.size()));
}

// A slice below 1 becomes 1; with 0, step() would re-arm without advancing.
KrvAddJob::KrvAddJob(KrvStatList* list, JobTimer* timer, int slice)
    : list_(list), timer_(timer), slice_(slice < 1 ? 1 : slice) {}

KrvAddJob::~KrvAddJob() { abort(); }

void KrvAddJob::start(std::vector<ListRecording> rows) {
    abort();
    rows_ = std::move(rows);
    index_ = 0;
    added_ = 0;
    running_ = true;
    list_->beginJob();
    timer_->start(0, [this] { step(); });
}

void KrvAddJob::step() {
    if (!running_) return;
    Dataset& list = list_->TableList;
    // With 120 rows and a slice of 50, three steps take 50, 50 and 20. Rows that appendListRow()
    // turns down count as handled but not as added.
    for (int n = 0; n < slice_ && index_ < rows_.size(); ++n)
        if (appendListRow(list, rows_[index_++])) ++added_;
    if (onProgress) onProgress(static_cast<int>(index_), static_cast<int>(rows_.size()));
    // A requestStop() from onProgress has emptied rows_, so this branch is taken and finish()
    // returns without a second report.
    if (index_ >= rows_.size()) {
        finish(false);
        return;
    }
    timer_->start(0, [this] { step(); });
}

void KrvAddJob::requestStop() {
    if (running_) finish(true);
}

void KrvAddJob::abort() {
    if (!running_) return;
    running_ = false;
    timer_->stop();
    list_->endJob();
}

void KrvAddJob::finish(bool stopped) {
    if (!running_) return;
    running_ = false;
    timer_->stop();
    list_->endJob();
    rows_.clear();
    if (onFinished) {
        const auto report = onFinished;
        report(added_, stopped);
    }
}
