#include "core/system/mainthreadposter.h"

#include <chrono>
#include <utility>

void TaskQueuePoster::post(Task task) {
    if (!task) return;
    // Notified under the lock: once the main thread has taken the task it may destroy the
    // queue, and the posting thread must be done with the condition by then.
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
    arrived_.notify_one();
}

bool TaskQueuePoster::takeOne(Task& task, int maxWaitMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (tasks_.empty() && maxWaitMs > 0) {
        arrived_.wait_for(lock, std::chrono::milliseconds(maxWaitMs),
                          [this] { return !tasks_.empty(); });
    }
    if (tasks_.empty()) return false;
    task = std::move(tasks_.front());
    tasks_.pop_front();
    return true;
}

std::size_t TaskQueuePoster::drain() {
    std::size_t ran = 0;
    Task task;
    // The lock is never held while a task runs: a task may post again or destroy the
    // objects whose workers are posting.
    while (takeOne(task, 0)) {
        task();
        ++ran;
    }
    return ran;
}

bool TaskQueuePoster::runOne(int maxWaitMs) {
    Task task;
    if (!takeOne(task, maxWaitMs)) return false;
    task();
    return true;
}

void TaskQueuePoster::pump(int maxWaitMs) {
    if (runOne(maxWaitMs)) drain();
}

std::size_t TaskQueuePoster::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}
