#pragma once
// How worker threads hand work back to the main thread. A worker posts one closure and
// goes on (it never waits for the main thread, so joining a worker from the main thread
// cannot deadlock); the closure runs later on the main thread, in posting order.
//
// The program posts through Qt queued calls (core/system/qtposter.h); tests use the queue below,
// which they drain themselves, or the inline form for single-threaded golden runs.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

class MainThreadPoster {
public:
    using Task = std::function<void()>;

    virtual ~MainThreadPoster() = default;

    // Thread-safe. The task runs later on the main thread; it must check by itself whether
    // what it refers to still exists (the posting side may have been cancelled meanwhile).
    virtual void post(Task task) = 0;

    // Called on the main thread by code that waits for posted work (a pumped wait): runs
    // what has been posted, waiting up to maxWaitMs for something when nothing is pending.
    virtual void pump(int maxWaitMs) = 0;

    // True when post() runs the task at once on the posting thread. Work that would go to a
    // worker thread then runs on the caller's thread instead, so nothing ever runs
    // concurrently and a whole computation finishes inside the call that started it.
    virtual bool runsInline() const { return false; }
};

// A queue the main thread drains: deterministic order, no event loop needed.
class TaskQueuePoster final : public MainThreadPoster {
public:
    TaskQueuePoster() = default;
    ~TaskQueuePoster() override = default;
    TaskQueuePoster(const TaskQueuePoster&) = delete;
    TaskQueuePoster& operator=(const TaskQueuePoster&) = delete;

    void post(Task task) override;
    void pump(int maxWaitMs) override;

    // Runs every pending task, including those posted while draining; returns how many ran.
    std::size_t drain();
    // Waits up to maxWaitMs for one task and runs it; false when none came.
    bool runOne(int maxWaitMs);
    std::size_t pending() const;

private:
    bool takeOne(Task& task, int maxWaitMs);

    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<Task> tasks_;
};

// Runs each task at once on the posting thread (single-threaded use only).
class InlinePoster final : public MainThreadPoster {
public:
    void post(Task task) override {
        if (task) task();
    }
    void pump(int) override {}
    bool runsInline() const override { return true; }
};
