/*
 * Looks for sensors with at most one scan thread at a time, started from a timer. The thread lists
 * the ports and probes them only when the list differs from the one the last scan left; the main
 * thread then joins and frees it. The port list and the published result are shared between the
 * two threads under lock_, while the flags are atomics.
 */
#include "sensor/comportwait.h"


TReadThMPort::TReadThMPort(TComPortWait* owner, MainThreadPoster& poster,
                           std::function<void()> onTerminate)
    : Owner(owner), poster_(poster), onTerminate_(std::move(onTerminate)) {}

TReadThMPort::~TReadThMPort() {
    Join();
}

void TReadThMPort::Start() {
    thread_ = std::thread([this] {
        Execute();
        // Set before the post, since OnScanDone ignores a thread that has not finished.
        finished_ = true;
        if (onTerminate_) poster_.post(onTerminate_);
    });
}

void TReadThMPort::Join() {
    if (thread_.joinable()) thread_.join();
}

void TReadThMPort::Execute() {
    if (TComPortWait* owner = Owner.load()) owner->ScanPorts();
}

TComPortWait::TComPortWait(std::unique_ptr<serial::SerialLine> probeLine,
                           std::shared_ptr<serial::PortLister> lister, MainThreadPoster& poster)
    : Probe(std::move(probeLine), std::move(lister)), poster_(poster) {
    Probe.Foreground = 0;
    // A scanner destroyed during a scan leaves the flag set, which would keep this one from
    // starting any.
    scanAbort_->store(0);
    Timer = std::make_unique<QTimer>();
    Timer->setInterval(1000);
    QObject::connect(Timer.get(), &QTimer::timeout, Timer.get(), [this] { OnScanTimer(); });
    SetScan(0);
}

TComPortWait::~TComPortWait() {
    if (TReadThMPort* thread = Thread.load()) {
        scanAbort_->store(1);
        thread->Owner = nullptr;
        // Returns once the thread has left ScanPorts: nothing it uses is freed under it.
        thread->Join();
        delete thread;
        Thread = nullptr;
    }
    alive_.reset();
    Timer.reset();
    // ScanAbort stays set: the run is over.
}

void TComPortWait::setScanAbortFlag(std::atomic<int>* flag) {
    scanAbort_ = flag;
    Probe.setScanAbortFlag(flag);
}

void TComPortWait::SetScan(int on) {
    if (on >= 1) {
        Timer->stop();
        Timer->start();
        Scanning = on;
        // The first scan starts at once instead of one interval later.
        OnScanTimer();
    } else {
        Timer->stop();
        Scanning = on;
    }
}

void TComPortWait::OnScanTimer() {
    // A scan that ended before its end-of-scan call arrived is joined here.
    if (TReadThMPort* thread = Thread.load(); thread && thread->Finished()) OnScanDone();
    if (Thread.load() || aborted() || Paused.load()) return;
    Running = 1;
    std::weak_ptr<int> alive = alive_;
    auto done = [this, alive] {
        if (alive.lock()) OnScanDone();
    };
    auto* thread = new TReadThMPort(this, poster_, done);
    Thread = thread;
    ++threadsStarted_;
    thread->Start();
}

void TComPortWait::OnScanDone() {
    TReadThMPort* thread = Thread.load();
    // The timer may have joined this scan already; the queued call then finds no thread, or a
    // newer one still running, and leaves it alone.
    if (!thread || !thread->Finished()) return;
    thread->Join();
    delete thread;
    Thread = nullptr;
    Running = 0;
}

int TComPortWait::EnumPorts() {
    {
        std::lock_guard lock(lock_);
        PrevPortList.SetText(PortListText.c_str());
        PortListText.SetText(nullptr);
    }
    const auto ports = Probe.portLister() ? Probe.portLister()->listPorts() : std::nullopt;
    if (!ports) return 0; // the previous names stay
    ValueNames = *ports;
    PortNames.clear();
    for (const auto& name : ValueNames) {
        if (aborted()) break;
        {
            std::lock_guard lock(lock_);
            PortListText.AppendText(name + ";");
        }
        PortNames.push_back(name);
    }
    return 1;
}

void TComPortWait::ScanPorts() {
    if (Probe.IsOpen) Probe.Close();
    Probe.Foreground = 0;
    EnumPorts();
    {
        std::lock_guard lock(lock_);
        const std::string now = PortListText.c_str() ? PortListText.c_str() : "";
        const std::string before = PrevPortList.c_str() ? PrevPortList.c_str() : "";
        // The same ports as last time: nothing is probed and the published result stands.
        if (now == before) return;
        PortListText.SetText(nullptr);
    }
    ScanText.SetText(nullptr);
    FoundCount = 0;
    FoundWork.clear();

    for (const auto& name : PortNames) {
        // The untried names stay out of PortListText, so the next list differs from it and they
        // get their turn.
        if (Paused.load()) break;
        // Left out of PortListText too, so the next list that names this port brings a new scan.
        if (name == portInUse_->get()) continue;
        {
            std::lock_guard lock(lock_);
            PortListText.AppendText(name + ";");
        }
        // Opening and connecting can each take a while, so the flag is looked at again between
        // them.
        if (!aborted() && Probe.Open(name) && !aborted() && Probe.Connect(name)) {
            const std::string entry =
                name + " - \t" + (Probe.Info.IdText.c_str() ? Probe.Info.IdText.c_str() : "");
            ++FoundCount;
            ScanText.AppendText(entry + "\n");
            FoundWork.push_back(entry);
        }
        if (Probe.IsOpen) Probe.Close();
        // An aborted scan publishes nothing, and the previous result stays.
        if (aborted()) return;
    }

    std::lock_guard lock(lock_);
    const std::string scanned = ScanText.c_str() ? ScanText.c_str() : "";
    const std::string found = FoundText.c_str() ? FoundText.c_str() : "";
    // Finding none counts as news only if something was published before: when the only sensor is
    // unplugged, the result becomes empty and Changed is set once.
    if ((FoundCount >= 1 && scanned != found) || (FoundCount == 0 && !found.empty())) {
        FoundText.SetText(scanned);
        FoundPorts = FoundWork;
        Changed = 1;
    }
}

void TComPortWait::ForgetScans() {
    // With the list empty, the next scan that finds ports probes them again, and with FoundText
    // empty it publishes its sensors even if they are the same.
    std::lock_guard lock(lock_);
    PortListText.SetText(nullptr);
    FoundText.SetText(nullptr);
}

std::vector<std::string> TComPortWait::TakeResult() {
    // Clearing the flag and copying under one lock keeps a result published in between from being
    // missed.
    std::lock_guard lock(lock_);
    Changed = 0;
    return FoundPorts;
}
