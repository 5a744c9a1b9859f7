#pragma once
// TComPortWait: finds the pulse sensors on the machine's serial ports without blocking the
// user interface. Each scan runs on a thread of its own (TReadThMPort) with the scanner's
// own probe driver, and publishes the found sensors under the scanner's lock; the main
// window takes them with TakeResult.

#include "core/system/mainthreadposter.h"
#include "core/system/qtposter.h"
#include "sensor/mport.h"

#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TComPortWait;

// The scan thread. Always joined by the scanner: it never frees itself.
class TReadThMPort {
public:
    // `onTerminate` is posted to the main thread when the thread ends.
    TReadThMPort(TComPortWait* owner, MainThreadPoster& poster, std::function<void()> onTerminate);
    ~TReadThMPort();
    TReadThMPort(const TReadThMPort&) = delete;
    TReadThMPort& operator=(const TReadThMPort&) = delete;

    void Start();
    void Join();
    bool Finished() const { return finished_.load(); }
    void Execute();

    std::atomic<TComPortWait*> Owner;

private:
    MainThreadPoster& poster_;
    std::function<void()> onTerminate_;
    std::thread thread_;
    std::atomic<bool> finished_{false};
};

class TComPortWait {
public:
    // `probeLine` and `lister` serve the probe; `poster` delivers the end of a scan on the
    // main thread.
    explicit TComPortWait(
        std::unique_ptr<serial::SerialLine> probeLine = serial::makeSystemSerialLine(),
        std::shared_ptr<serial::PortLister> lister = serial::defaultPortLister(),
        MainThreadPoster& poster = applicationPoster());
    ~TComPortWait();
    TComPortWait(const TComPortWait&) = delete;
    TComPortWait& operator=(const TComPortWait&) = delete;

    std::unique_ptr<QTimer> Timer; // 1000 ms while scanning is on
    CHARx PortListText;            // ports tried by the last scan, each followed by ";"
    CHARx PrevPortList;
    CHARx ScanText;  // entries of the current scan, each followed by a line feed
    CHARx FoundText; // ScanText of the last published result
    TMPort Probe;
    std::atomic<TReadThMPort*> Thread{nullptr};
    int FoundCount = 0;
    std::atomic<int> Changed{0};
    std::atomic<int> Scanning{0};
    std::atomic<int> Running{0};
    std::atomic<int> Paused{0};
    std::vector<std::string> PortNames;
    std::vector<std::string> ValueNames;
    std::vector<std::string> FoundPorts;
    std::vector<std::string> FoundWork;

    void SetScan(int on);
    void OnScanTimer();
    void OnScanDone();
    void ScanPorts();
    int EnumPorts();
    void ForgetScans();
    // A copy of the published entries; clears Changed.
    std::vector<std::string> TakeResult();

    // --- for tests ---
    void setScanAbortFlag(std::atomic<int>* flag);
    void setPortInUse(SharedPortName* shared) { portInUse_ = shared; }
    // Scan threads started so far.
    int threadsStarted() const { return threadsStarted_.load(); }

private:
    bool aborted() const { return scanAbort_->load() != 0; }

    std::mutex lock_;
    std::atomic<int>* scanAbort_ = &ScanAbort;
    SharedPortName* portInUse_ = &PortInUse;
    MainThreadPoster& poster_;
    // Ends with the scanner, so an end-of-scan call still queued then does nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::atomic<int> threadsStarted_{0};
};
