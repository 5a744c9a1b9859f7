// The port layer of the sensor driver: port list, open with the sensor's fixed line
// settings, modem lines, purging, single-byte writes, reads and the log.

#include "sensor/mport.h"

#include "core/text/daytime.h"

#include <QThread>
#include <QTime>
#include <cstdarg>
#include <cstdio>

namespace {

// An empty name counts as blank. The cast keeps bytes above 127 from comparing as negative and
// passing for blanks.
bool isBlankName(const std::string& name) {
    for (char c : name)
        if (static_cast<unsigned char>(c) > 32) return false;
    return true;
}

} // namespace

TMPort::TMPort(std::unique_ptr<serial::SerialLine> line, std::shared_ptr<serial::PortLister> lister)
    : line_(std::move(line)), lister_(std::move(lister)) {
    DataStart = DataStop = daytime::now();
    sampleBuffer_.reserve(ReadBufferSize + 1);
    ReadTimer = std::make_unique<QTimer>();
    ReadTimer->setInterval(100);
    QObject::connect(ReadTimer.get(), &QTimer::timeout, ReadTimer.get(), [this] { OnReadTimer(); });
    PresenceTimer = std::make_unique<QTimer>();
    PresenceTimer->setInterval(300);
    QObject::connect(PresenceTimer.get(), &QTimer::timeout, PresenceTimer.get(),
                     [this] { OnPresenceTimer(); });
}

TMPort::~TMPort() {
    Close();
    ReadTimer.reset();
    PresenceTimer.reset();
}

void TMPort::switchTimer(QTimer* timer, bool on) {
    // The probe runs on the scan thread: its timers never fire.
    if (!timer || Foreground == 0 || QThread::currentThread() != timer->thread()) return;
    // A running timer is not started again: that would begin its interval anew, and Read asks for
    // PresenceTimer so often that it might never fire.
    if (on && !timer->isActive())
        timer->start();
    else if (!on)
        timer->stop();
}

int TMPort::ReadPortList() {
    PortList.SetText(nullptr);
    const auto ports = lister_ ? lister_->listPorts() : std::nullopt;
    // Returns 0 with PortList already emptied; a machine without ports gives 1 and an empty list.
    if (!ports) return 0;
    for (const auto& name : *ports) {
        if (probeAborted()) break;
        PortList.AppendText(name.c_str());
        PortList.AppendText(";");
    }
    return 1;
}

bool TMPort::portListed(const std::string& name) const {
    CHARx list(PortList.c_str());
    // Whole entries are compared, so "ttyUSB1" is not found in "ttyUSB10;".
    for (int n = 1;; ++n) {
        const auto entry = list.Token(n, ";");
        if (!entry) return false;
        if (*entry == name) return true;
    }
}

int TMPort::PortPresent() {
    if (isBlankName(PortName)) return 0;
    ReadPortList();
    return portListed(PortName) ? 1 : 0;
}

int TMPort::Open(const std::string& name) {
    // The probe tries once and gives up on an abort; the retries below are for the measuring
    // instance.
    if (Foreground == 0) {
        if (aborted()) return 0;
        TryOpen(name);
        return IsOpen;
    }
    BusyGuard guard(*this);
    // A port that stays listed but will not open costs three tries with 300 ms after each, about
    // 900 ms in all; one that is not listed ends the loop at once.
    for (int attempt = 0; attempt < 3; ++attempt) {
        TryOpen(name);
        if (IsOpen) break;
        ReadPortList();
        if (!portListed(name)) break;
        // The scanner's probe may hold the port: make it let go before the next try.
        scanAbort_->store(1);
        waitMs(300);
    }
    // Cleared however the loop ended: while the flag is set, the scanner starts no scan and Read
    // returns 0.
    scanAbort_->store(0);
    return IsOpen;
}

int TMPort::TryOpen(const std::string& name) {
    if (name.empty()) {
        LastError = 111;
        return 0;
    }
    LastError = 0;
    if (OpenPort(name, vezframe::BaudRate, 8, serial::Parity::None, serial::StopBits::One))
        return 1;
    // Replaces whatever code OpenPort left, which then remains only in its log line.
    LastError = 91;
    Log("%s Open_ Error=%i", name.c_str(), LastError);
    return 0;
}

int TMPort::OpenPort(const std::string& name, int baud, int dataBits, serial::Parity parity,
                     serial::StopBits stopBits) {
    if (probeAborted()) return 0;
    switchTimer(ReadTimer.get(), false);
    const double mark = elapsedMs(-1);
    PurgeInput();
    PurgeOutput();
    ReadCount = 0;

    if (IsOpen) {
        // Already open under this name: the settings and modem lines stay as they are, but the
        // read timer is stopped and the buffers are empty by now.
        if (OpenName.c_str() && name == OpenName.c_str()) return 1;
        Close();
    }
    OpenName.SetText(nullptr);

    // Assigned after the Close above, which logs PortName as the port it closes.
    PortName = name;
    if (isBlankName(name)) {
        Log("Port name error");
        return 0;
    }
    // Set before the port is opened, so the scanner passes over it from here on. The failures
    // below all go through Close, which clears it again.
    if (Foreground) portInUse_->set(name);
    SetLines(1);
    LastError = 0;
    IsOpen = 0;
    const char* n = name.c_str();

    if (!line_->open(serial::devicePath(name))) {
        Close();
        LastError = 888;
        Log("%s ComCreateFile Error=%i", n, LastError);
        return 0;
    }
    // SetDtr does nothing on a closed line, so the lines are raised again now that it is open.
    SetLines(1);
    OpenName.SetText(n);
    IsOpen = 1;

    if (!line_->isCharacterDevice()) {
        Close();
        LastError = 1;
        Log("%s GetFileType Error=%i", n, LastError);
        return 0;
    }
    Log("%s Com Ok", n);

    // A failure here, or in reading the timeouts below, is logged and the open goes on; the other
    // failures close the port.
    if (!line_->setQueueSizes(ReadBufferSize, ReadBufferSize)) {
        LastError = 2;
        Log("%s SetupComm Error=%i", n, LastError);
    }
    // The current settings are read first, so a field not assigned below keeps the value the line
    // reported.
    if (!line_->getSettings(Dcb)) {
        LastError = 3;
        Log("%s GetCommState Error=%i", n, LastError);
        Close();
        return 0;
    }
    Dcb.baud = baud;
    Dcb.dataBits = dataBits;
    Dcb.parity = parity;
    Dcb.stopBits = stopBits;
    Dcb.hardwareFlow = false;
    Dcb.softwareFlow = false;
    if (!line_->setSettings(Dcb)) {
        LastError = 4;
        Log("%s SetComState DCB Error=%i", n, LastError);
        Close();
        return 0;
    }
    if (!line_->getTimeouts(Timeouts)) {
        LastError = 5;
        Log("%s GetCommTimeouts Error=%i", n, LastError);
    }
    Timeouts = serial::ReadTimeouts{30, 10, 100, 3, 100};
    if (!line_->setTimeouts(Timeouts)) {
        LastError = 6;
        Log("%s SetCommTimeouts Error=%i", n, LastError);
        Close();
        return 0;
    }
    OpenMs = static_cast<int>(elapsedMs(mark));
    Log("%s Open Ok %i", n, OpenMs);
    return 1;
}

void TMPort::Close() {
    const std::string name = PortName;
    DecodeOn = 0;
    // Has to come before the line is closed, since SetDtr ignores a closed one, and before Mode is
    // cleared, since "Stop data" is logged only while Mode is still 79.
    SetLines(0);
    Mode = 0;
    switchTimer(PresenceTimer.get(), false);
    switchTimer(ReadTimer.get(), false);
    PurgeInput();
    PurgeOutput();
    if (line_->isOpen()) {
        line_->close();
        if (OnLog) {
            if (LastError != 0)
                Log("%s Close Error=%i", name.c_str(), LastError);
            else
                Log("%s Close", name.c_str());
        }
    }
    IsOpen = 0;
    if (Foreground) portInUse_->clear();
    OpenName.SetText(nullptr);
}

void TMPort::SetLines(int on) {
    SetDtr(on);
    Dtr = on ? 1 : 0;
}

void TMPort::SetDtr(int on) {
    if (!line_->isOpen()) return;
    // A pseudo-terminal has no modem lines; the line still counts as switched, since the
    // sensor delivers data only while DTR is on.
    line_->setDtr(on != 0);
    if (on) {
        Dtr = 1;
    } else {
        Dtr = 0;
        // Dropping DTR ends the stream, so its end is stamped here, whether Close or a direct call
        // dropped it.
        DataStop = daytime::now();
        if (Mode == 79 && OnLog) Log("Stop data");
        Mode = 0;
    }
    SetRts(on);
}

void TMPort::SetRts(int on) {
    if (!line_->isOpen()) return;
    line_->setRts(on != 0);
    Rts = on ? 1 : 0;
}

void TMPort::PurgeInput() {
    Bytes.Clear();
    ReadCount = 0;
    // A first byte read before the purge has lost its second one.
    HighPending = 0;
    if (line_->isOpen()) line_->purgeInput();
}

void TMPort::PurgeOutput() {
    // Received bytes still in Bytes go as well, though ReadCount and HighPending stay.
    Bytes.Clear();
    if (line_->isOpen()) line_->purgeOutput();
}

int TMPort::WriteByte(std::uint8_t b) {
    if (!line_->isOpen()) return 0;
    line_->purgeOutput();
    if (line_->write(&b, 1) != 1) {
        // Taken before the line is used again, as a later call could replace the code.
        const int code = line_->lastError();
        Comstat = line_->queuedInput();
        Log("Write: Error %i - %s", code, line_->errorText(code).c_str());
        line_->drain();
        return 0;
    }
    // The next call starts by purging the output, so this byte has to be out before returning.
    line_->drain();
    return 1;
}

int TMPort::Read() {
    // The flag stops the measuring instance too: Open sets it while it waits, and the waits run
    // the event loop, where a timer could ask for a read.
    if (!line_->isOpen() || aborted()) return 0;
    Comstat = line_->queuedInput();
    ReadCount = 0;
    bool backlog = false;
    if (Comstat > 0) {
        std::size_t n = Comstat;
        // With 5000 bytes queued, 2047 are read and decoded and the rest is purged below; exactly
        // 2048 are still read whole.
        if (n > static_cast<std::size_t>(ReadBufferSize)) {
            n = ReadBufferSize - 1;
            backlog = true;
        }
        const long got = line_->read(ReadBuffer, n);
        if (got < 0) {
            switchTimer(PresenceTimer.get(), true);
            return 0;
        }
        ReadCount = static_cast<unsigned>(got);
    }
    // Kept aside because PurgeInput sets ReadCount back to 0.
    const int count = static_cast<int>(ReadCount);
    if (ReadCount > 0) {
        Bytes.PushBlock(ReadBuffer, static_cast<int>(ReadCount));
        Decode();
        // The rest of a backlog is stale: drop it. The caller still learns what was read.
        if (backlog) {
            // Noted after Decode, so the mark falls on the first sample after the dropped bytes
            // and not on one of this batch.
            if (StreamState() == 1) noteLoss();
            PurgeInput();
        }
    }
    switchTimer(PresenceTimer.get(), true);
    return count;
}

QString TMPort::timeStamp() const {
    return QTime::currentTime().toString("hh:mm:ss:zzz");
}

int TMPort::Log(const char* format, ...) {
    if (!OnLog) return 0;
    char text[5136];
    va_list args;
    va_start(args, format);
    // Text beyond 5135 bytes is cut off.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    OnLog(timeStamp() + ' ' + QString::fromUtf8(text));
    return 1;
}

int TMPort::StreamState() const {
    if (!IsOpen) return -1;
    // A stream requested but not yet running (Mode 1) still counts as 0.
    return Mode == 79 ? 1 : 0;
}
