#pragma once
// SQLite's quick check of dataset files on a thread of its own: a large archive opens at
// once, and the first save waits for the verdict before it writes into a damaged file.

#include <QStringList>
#include <atomic>
#include <thread>

class DatasetFileCheck {
public:
    explicit DatasetFileCheck(const QStringList& paths);
    // Stops a check still running and waits for its thread.
    ~DatasetFileCheck();
    DatasetFileCheck(const DatasetFileCheck&) = delete;
    DatasetFileCheck& operator=(const DatasetFileCheck&) = delete;

    bool done() const { return done_.load(std::memory_order_acquire); }
    // Waits for the verdict: one "file: reason" per damaged file, empty when all are sound.
    const QStringList& wait();

private:
    void run(const QStringList& paths);

    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
    QStringList damaged_; // written by the thread before done_, read after it
    std::thread thread_;
};
