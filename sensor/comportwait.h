#pragma once
// TComPortWait: finds the pulse sensors on the machine's serial ports without blocking the
// user interface. Each scan runs on a thread of its own (TReadThMPort) with the scanner's
// own probe driver, and publishes the found sensors under the scanner's lock; the main
// window takes them with TakeResult.

#include "sensor/mport.h"

#include <QObject>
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
    using Post = std::function<void(std::function<void()>)>;

    // `onTerminate` is handed to `post` when the thread ends; `post` must deliver it on
    // the main thread.
    TReadThMPort(TComPortWait* owner, Post post, std::function<void()> onTerminate);
    ~TReadThMPort();
    TReadThMPort(const TReadThMPort&) = delete;
    TReadThMPort& operator=(const TReadThMPort&) = delete;

    void Start();
    void Join();
    bool Finished() const { return finished_.load(); }
    void Execute();

    std::atomic<TComPortWait*> Owner;

private:
    Post post_;
    std::function<void()> onTerminate_;
    std::thread thread_;
    std::atomic<bool> finished_{false};
};

class TComPortWait {
public:
    using Post = TReadThMPort::Post;

    // `probeLine` and `lister` serve the probe; `post` delivers the end of a scan on the
    // main thread (default: a Qt queued call).
    explicit TComPortWait(
        std::unique_ptr<serial::SerialLine> probeLine = serial::makeSystemSerialLine(),
        std::shared_ptr<serial::PortLister> lister = serial::defaultPortLister(), Post post = {});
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
    Post post_;
    QObject context_; // receives the queued end-of-scan calls
    // Ends with the scanner, so an end-of-scan call still queued then does nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::atomic<int> threadsStarted_{0};
};
