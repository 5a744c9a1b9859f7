#pragma once
// State the measuring driver, the scanner's probe and the scan thread share.

#include <atomic>
#include <mutex>
#include <string>

// A port name that one thread writes and another reads; readers take a copy.
class SharedPortName {
public:
    void set(const std::string& name) {
        std::lock_guard lock(mutex_);
        name_ = name;
    }
    void clear() { set(std::string()); }
    std::string get() const {
        std::lock_guard lock(mutex_);
        return name_;
    }

private:
    mutable std::mutex mutex_;
    std::string name_;
};

// The port of the measuring driver; the scanner leaves it alone.
extern SharedPortName PortInUse;
// While 1, the probe's loops stop and no driver reads.
extern std::atomic<int> ScanAbort;
