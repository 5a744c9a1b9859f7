#pragma once
// One serial line as the sensor driver sees it: open with an exclusive hold, the fixed
// line settings, the two modem lines that switch the sensor, queue control and raw byte
// transfer. The real implementation sits on termios; a fake stands in for unit tests and
// lets a simulated device sit on the other end.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace serial {

enum class Parity { None, Odd, Even };
enum class StopBits { One, Two };

struct LineSettings {
    int baud = 9600;
    int dataBits = 8;
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;
    bool hardwareFlow = false;
    bool softwareFlow = false;

    bool operator==(const LineSettings&) const = default;
};

// How reads wait. The driver only ever reads what is already queued, so the line is set
// to return at once (termios VMIN = VTIME = 0); the fields keep the driver's intent.
struct ReadTimeouts {
    int intervalMs = 0;
    int totalMultiplierMs = 0;
    int totalConstantMs = 0;
    int writeMultiplierMs = 0;
    int writeConstantMs = 0;
};

class SerialLine {
public:
    virtual ~SerialLine() = default;

    // Opens the device exclusively; false with lastError() set when it is missing, held
    // by another process, or cannot be opened.
    virtual bool open(const std::string& devicePath) = 0;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;

    virtual bool isCharacterDevice() = 0;
    virtual bool setQueueSizes(int inputBytes, int outputBytes) = 0;
    virtual bool getSettings(LineSettings& out) = 0;
    virtual bool setSettings(const LineSettings& settings) = 0;
    virtual bool getTimeouts(ReadTimeouts& out) = 0;
    virtual bool setTimeouts(const ReadTimeouts& timeouts) = 0;

    // Modem lines. A line without modem control (a pseudo-terminal) counts as success.
    virtual bool setDtr(bool on) = 0;
    virtual bool setRts(bool on) = 0;

    virtual bool purgeInput() = 0;
    virtual bool purgeOutput() = 0;
    // Bytes waiting to be read; 0 when the count cannot be had (the other end is gone).
    virtual std::size_t queuedInput() = 0;
    // Reads at most `size` bytes without waiting; -1 on failure.
    virtual long read(std::uint8_t* data, std::size_t size) = 0;
    // -1 on failure.
    virtual long write(const std::uint8_t* data, std::size_t size) = 0;
    // Waits until written bytes have left.
    virtual bool drain() = 0;

    // errno-style code of the last failure, and the system's text for a code.
    virtual int lastError() const = 0;
    virtual std::string errorText(int code) const = 0;
};

// "/dev/" + name for a name relative to /dev ("ttyUSB0"); an absolute path as given.
std::string devicePath(const std::string& portName);

// The termios implementation.
std::unique_ptr<SerialLine> makeSystemSerialLine();

} // namespace serial
