#pragma once
// The statistics window's two long jobs, run on the main thread without pumped waits:
// "Расчет" computes the listed rows without a result one after another on the window's
// engine, driven by the engine's completions; adding all appends the rows read from the
// archive in deferred slices. Either can be stopped by the user (computing after the row in
// flight, adding at once) or aborted when the window closes.

#include "views/statistics/krvstatrows.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class KrvStatList;
class TKRV4_1;
class TTabChange;

// A one-shot timer: start replaces what was pending. The window's runs on the event loop;
// tests fire it by hand.
class JobTimer {
public:
    virtual ~JobTimer() = default;
    virtual void start(int ms, std::function<void()> fire) = 0;
    virtual void stop() = 0;
};
std::unique_ptr<JobTimer> makeEventLoopTimer();

struct ComputeOutcome {
    int computed = 0;     // results stored
    int timedOut = 0;     // no completion within the limit
    int missingCells = 0; // not computed: the row's cell table is incomplete
    int nonFinite = 0;    // computed but refused: the model tables overflowed the doubles
    bool stopped = false; // the user stopped the job
    std::vector<std::int64_t> computedRows;
};

class KrvComputeJob {
public:
    struct Setup {
        KrvStatList* list = nullptr;
        TKRV4_1* engine = nullptr;      // built on `tables`
        TTabChange* tables = nullptr;   // the window's own model, set for every row
        const TTabChange* source = nullptr; // where the model tables come from; null: TabChange()
        std::function<bool()> femaleCorrection;
        JobTimer* timer = nullptr;
        int limitMs = 100000;
    };

    explicit KrvComputeJob(Setup setup);
    ~KrvComputeJob();
    KrvComputeJob(const KrvComputeJob&) = delete;
    KrvComputeJob& operator=(const KrvComputeJob&) = delete;

    // rows handled, rows to do
    std::function<void(int done, int total)> onProgress;
    std::function<void(const ComputeOutcome&)> onFinished;

    // The rows of the list without a result, in list order.
    static std::vector<std::int64_t> rowsWithoutResult(const Dataset& list);

    // Computes the given rows in turn (a row deleted meanwhile is passed over).
    void start(std::vector<std::int64_t> rows);
    // Ends the job once the row in flight is done.
    void requestStop();
    // Ends the job at once: the row in flight keeps no result, nothing is called back.
    void abort();
    bool running() const { return running_; }
    int runId() const { return runId_; }

private:
    void next();
    void onResult(int tag);
    void onTimeout();
    void finish();
    void progress();

    Setup s_;
    bool running_ = false;
    bool stop_ = false;
    std::vector<std::int64_t> todo_;
    std::size_t index_ = 0;
    std::int64_t inFlight_ = 0;
    int runId_ = 0;
    ComputeOutcome outcome_;
};

class KrvAddJob {
public:
    KrvAddJob(KrvStatList* list, JobTimer* timer, int slice = 50);
    ~KrvAddJob();
    KrvAddJob(const KrvAddJob&) = delete;
    KrvAddJob& operator=(const KrvAddJob&) = delete;

    std::function<void(int done, int total)> onProgress;
    // rows added, stopped by the user
    std::function<void(int added, bool stopped)> onFinished;

    void start(std::vector<ListRecording> rows);
    // Ends the job at once, keeping what was added.
    void requestStop();
    void abort();
    bool running() const { return running_; }

private:
    void step();
    void finish(bool stopped);

    KrvStatList* list_;
    JobTimer* timer_;
    int slice_;
    bool running_ = false;
    std::vector<ListRecording> rows_;
    std::size_t index_ = 0;
    int added_ = 0;
};
