/*
 * Runs submitted jobs on a fixed set of threads that share one queue under mutex_. submit adds at
 * the back and wakes one thread; each run loop takes from the front and calls the job with the
 * lock released. The destructor joins, so it returns only after the running jobs do.
 */
#include "core/system/workerpool.h"

#include "core/system/threadpriority.h"

#include <algorithm>
#include <utility>

WorkerPool::WorkerPool(int threads) {
    // hardware_concurrency may answer 0 when the count is unknown; max still gives one thread.
    if (threads < 1) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    threads_.reserve(static_cast<std::size_t>(threads));
    for (int i = 0; i < threads; ++i)
        threads_.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() {
    std::deque<Job> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        dropped.swap(jobs_);
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
    // Dropped jobs are destroyed here, outside the lock: they may own what they work on.
}

void WorkerPool::submit(Job job) {
    if (!job) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::run() {
    lowerCurrentThreadPriority();
    for (;;) {
        // Declared inside the loop so that a finished job's captures are destroyed before the
        // thread waits again.
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

WorkerPool& WorkerPool::shared() {
    static WorkerPool pool;
    return pool;
}
