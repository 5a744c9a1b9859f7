#pragma once
// Time for the sensor driver: the millisecond tick under every timed protocol step and the
// wait that lets the user interface run meanwhile. Both are behind one small interface so
// that protocol tests run in virtual time against the fake line.

#include <atomic>

class PortTiming {
public:
    virtual ~PortTiming() = default;
    // Milliseconds on a monotonic clock (never negative).
    virtual double nowMs() = 0;
    // Lets `ms` pass. `abort` (may be null) ends a wait off the main thread early.
    virtual void waitMs(double ms, const std::atomic<int>* abort) = 0;
};

// The real clock. On the main thread a wait runs a nested event loop until a timer ends
// it, so timers and user commands keep running (and handlers can be re-entered); on any
// other thread it sleeps in slices of at most 10 ms and returns early on `abort`.
class SystemPortTiming final : public PortTiming {
public:
    double nowMs() override;
    void waitMs(double ms, const std::atomic<int>* abort) override;
};

// Virtual time for tests: a wait moves the clock on at once.
class VirtualPortTiming final : public PortTiming {
public:
    explicit VirtualPortTiming(double startMs = 1000.0) : now_(startMs) {}
    double nowMs() override { return now_.load(); }
    void waitMs(double ms, const std::atomic<int>* abort) override;
    void advance(double ms) { now_.store(now_.load() + ms); }
    // Total virtual time spent in waits.
    double waitedMs() const { return waited_.load(); }

private:
    std::atomic<double> now_;
    std::atomic<double> waited_{0.0};
};

// The timing used by the free functions and by every driver not given one of its own.
PortTiming& portTiming();
// Replaces it (null restores the system clock); for tests.
void setPortTiming(PortTiming* timing);

// For a mark of -1.0 or less: the current tick in milliseconds; otherwise the
// milliseconds since the mark.
double ElapsedMs(double mark);
// Waits `ms` milliseconds through portTiming(); off the main thread the global ScanAbort
// ends the wait early. Returns 1.
int WaitMs(double ms);
