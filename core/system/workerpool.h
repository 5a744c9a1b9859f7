#pragma once
// Threads for background computations, kept for the whole run. Starting a thread costs
// more than a Qi channel's whole computation (and far more on a busy machine), and the
// statistics window analyses thousands of recordings, so jobs go to threads that wait.
// Each thread lowers its own priority once, so the user interface stays ahead.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool {
public:
    using Job = std::function<void()>;

    // threads < 1: one per processor.
    explicit WorkerPool(int threads = 0);
    // Drops the jobs not started yet, waits for the running ones and joins every thread.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Thread-safe; jobs start in submission order.
    void submit(Job job);
    int threadCount() const { return static_cast<int>(threads_.size()); }

    // The program's pool, made on first use and joined when the program ends.
    static WorkerPool& shared();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};
