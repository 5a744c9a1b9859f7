#pragma once
// TMPort: the driver of one pulse sensor on one serial port. The measuring instance lives
// in the sensor panel and runs on the main thread; the port scanner's probe instance
// (Foreground 0) runs on the scan thread, has no log and never starts its timers.

#include "core/text/charx.h"
#include "core/wave/ringbuff.h"
#include "platform/serial/portlister.h"
#include "platform/serial/serialline.h"
#include "sensor/porttiming.h"
#include "sensor/sensorshared.h"
#include "sensor/vezframe.h"
#include "sensor/vezinfo.h"
#include "sensor/vezspeed.h"

#include <QString>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TMPort {
public:
    static constexpr int ReadBufferSize = 2048;
    static constexpr int BytesCapacity = 2000;
    // While streaming, the bytes of a batch kept for the next batch's text test: one less
    // than "ADC Stop", so a stop text cut anywhere is still seen once, whole.
    static constexpr int StreamTextTail = 7;

    explicit TMPort(std::unique_ptr<serial::SerialLine> line = serial::makeSystemSerialLine(),
                    std::shared_ptr<serial::PortLister> lister = serial::defaultPortLister());
    ~TMPort();
    TMPort(const TMPort&) = delete;
    TMPort& operator=(const TMPort&) = delete;

    // --- closures, called only when set ---
    std::function<void()> OnData;
    std::function<void()> OnLost;
    std::function<void(const QString&)> OnLog;

    // --- port ---
    std::string PortName; // the name last handed to OpenPort ("ttyUSB0", "/dev/pts/3")
    CHARx OpenName;       // the same while the port is open
    int IsOpen = 0;
    std::uint8_t Dtr = 0;
    std::uint8_t Rts = 0;
    serial::ReadTimeouts Timeouts;
    serial::LineSettings Dcb;
    std::size_t Comstat = 0; // bytes queued at the last look

    // --- data ---
    const double* Samples = nullptr;
    int SampleCount = 0;
    TRingByteBuff Bytes{BytesCapacity};
    CHARx PortList; // "name;name;"
    CHARx Reply;
    std::uint8_t ReadBuffer[ReadBufferSize] = {};
    unsigned ReadCount = 0;
    int Mode = 0; // 0 idle, 1 stream requested, 79 streaming
    int Invert = 1;
    int Descramble = 1;
    std::uint8_t LowMask = vezframe::LowMask;
    std::uint8_t HighMask = vezframe::HighMask;
    int HighPending = 0;
    int ValidCount = 0;
    double MvRange = 3300.0;
    double AdcRange = 4096.0;
    std::unique_ptr<QTimer> ReadTimer;     // 100 ms
    std::unique_ptr<QTimer> PresenceTimer; // 300 ms
    int LastError = 0;
    int OpenMs = 0;
    TVEZInfo Info;
    TVEZSpeed Speed;
    int Foreground = 1;
    double DataStart = 0; // day numbers
    double DataStop = 0;
    double SampleRate = 377.0;
    int DecodeOn = 0;
    // Counts the losses of the stream: bytes dropped on the wire, garbage between frames, a
    // backlog or a batch purged while streaming.
    std::uint64_t StreamGaps = 0;
    // The samples of this batch (indices into Samples, ascending) that follow a loss: a
    // reader that measures across samples must not join the two sides. A loss with no
    // sample after it in its batch marks the first sample of a later batch.
    std::vector<int> GapsBefore;

    // --- port layer ---
    int ReadPortList();
    int PortPresent();
    int Open(const std::string& name);
    int TryOpen(const std::string& name);
    int OpenPort(const std::string& name, int baud, int dataBits, serial::Parity parity,
                 serial::StopBits stopBits);
    void Close();
    void SetLines(int on);
    void SetDtr(int on);
    void SetRts(int on);
    void PurgeInput();
    void PurgeOutput();
    int WriteByte(std::uint8_t b);
    int Read();
    int Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int StreamState() const;

    // --- sensor protocol ---
    int SendCommand(const char* text);
    int SensorInfo(int level);
    int GetOptions(int level);
    int Connect(const std::string& name);
    int WriteOptions(const char* text);
    // True while an identification, an open's retries, a start or an options write waits
    // (their waits run the event loop); only another identification is then refused.
    bool Busy() const { return busy_; }

    // --- stream ---
    int Run();
    int Decode();
    void OnReadTimer();
    void OnPresenceTimer();

    // --- collaborators (tests inject their own) ---
    serial::SerialLine& line() { return *line_; }
    void setTiming(PortTiming* timing) {
        timing_ = timing;
        Speed.setTiming(timing);
    }
    void setScanAbortFlag(std::atomic<int>* flag) { scanAbort_ = flag; }
    void setPortInUse(SharedPortName* shared) { portInUse_ = shared; }
    void setPortLister(std::shared_ptr<serial::PortLister> lister) { lister_ = std::move(lister); }
    const std::shared_ptr<serial::PortLister>& portLister() const { return lister_; }

private:
    friend class BusyGuard;
    PortTiming& timing() { return timing_ ? *timing_ : portTiming(); }
    double elapsedMs(double mark) {
        const double now = timing().nowMs();
        return mark <= -1.0 ? now : now - mark;
    }
    // Only the probe's waits end early on ScanAbort; the measuring instance sets the flag
    // itself while it waits between open attempts.
    void waitMs(double ms) { timing().waitMs(ms, Foreground ? nullptr : scanAbort_); }
    bool aborted() const { return scanAbort_->load() != 0; }
    bool probeAborted() const { return Foreground == 0 && aborted(); }
    void switchTimer(QTimer* timer, bool on);
    void keepTextTail(const std::string& text);
    // Samples were lost while streaming: the next sample decoded follows a gap.
    void noteLoss();
    bool portListed(const std::string& name) const;
    std::string portLabel() const;
    int sensorInfo(int level);
    int optionExchange(int level);
    int writeOptionsExchange(const char* text);
    QString timeStamp() const;

    // The batch behind Samples: sized once, refilled by every read.
    std::vector<double> sampleBuffer_;
    std::unique_ptr<serial::SerialLine> line_;
    std::shared_ptr<serial::PortLister> lister_;
    PortTiming* timing_ = nullptr;
    std::atomic<int>* scanAbort_ = &ScanAbort;
    SharedPortName* portInUse_ = &PortInUse;
    bool busy_ = false;
    // A loss waits for the next decoded sample to carry its mark.
    bool lossPending_ = false;
    // The value bits of the first byte while HighPending: a frame may span two reads.
    int pendingHigh_ = 0;
};

// Marks the driver busy for its scope; nested guards restore the state they found.
class BusyGuard {
public:
    explicit BusyGuard(TMPort& port) : port_(port), previous_(port.busy_) { port_.busy_ = true; }
    ~BusyGuard() { port_.busy_ = previous_; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    TMPort& port_;
    bool previous_;
};
