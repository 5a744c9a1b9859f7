#pragma once
// A serial line in memory for unit tests: every step can be made to fail, the calls are
// recorded in order, and a peer (a simulated device) can sit on the other end to see the
// bytes written and the modem lines and to deliver bytes of its own.

#include "platform/serial/serialline.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace serial {

class FakeSerialLine;

// The device end. pump() runs before every look at the input queue so that a device
// working in virtual time can deliver what is due by then.
class FakeSerialPeer {
public:
    virtual ~FakeSerialPeer() = default;
    virtual void onOpen(FakeSerialLine&) {}
    virtual void onClose(FakeSerialLine&) {}
    virtual void onLines(FakeSerialLine&, bool /*dtr*/, bool /*rts*/) {}
    virtual void onWrite(FakeSerialLine&, std::uint8_t) {}
    virtual void pump(FakeSerialLine&) {}
};

class FakeSerialLine final : public SerialLine {
public:
    enum class Step {
        Open,
        CharacterDevice,
        QueueSizes,
        GetSettings,
        SetSettings,
        GetTimeouts,
        SetTimeouts,
        Purge,
        Queue,
        Read,
        Write,
        Drain,
    };

    // --- test control ---
    void setPeer(FakeSerialPeer* peer) { peer_ = peer; }
    // A board of devices: once one is added, open() attaches the peer of the path it is
    // given and fails with ENOENT for any other path.
    void addDevice(const std::string& devicePath, FakeSerialPeer* peer);
    void removeDevice(const std::string& devicePath);
    // Every path opened, in order.
    const std::vector<std::string>& openedPaths() const { return opened_; }
    // The step fails with the errno-style code until cleared (code 0).
    void failStep(Step step, int code);
    // Bytes waiting to be read by the host.
    void feed(const std::vector<std::uint8_t>& bytes);
    void feed(const std::string& text);
    std::size_t pendingInput() const { return input_.size(); }
    const std::vector<std::uint8_t>& written() const { return written_; }
    std::string writtenText() const { return std::string(written_.begin(), written_.end()); }
    void clearWritten() { written_.clear(); }
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    bool dtr() const { return dtr_; }
    bool rts() const { return rts_; }
    const LineSettings& settings() const { return settings_; }
    const std::string& openedPath() const { return path_; }
    int openCount() const { return openCount_; }

    // --- SerialLine ---
    bool open(const std::string& devicePath) override;
    bool isOpen() const override { return open_; }
    void close() override;
    bool isCharacterDevice() override;
    bool setQueueSizes(int inputBytes, int outputBytes) override;
    bool getSettings(LineSettings& out) override;
    bool setSettings(const LineSettings& settings) override;
    bool getTimeouts(ReadTimeouts& out) override;
    bool setTimeouts(const ReadTimeouts& timeouts) override;
    bool setDtr(bool on) override;
    bool setRts(bool on) override;
    bool purgeInput() override;
    bool purgeOutput() override;
    std::size_t queuedInput() override;
    long read(std::uint8_t* data, std::size_t size) override;
    long write(const std::uint8_t* data, std::size_t size) override;
    bool drain() override;
    int lastError() const override { return error_; }
    std::string errorText(int code) const override;

private:
    bool step(Step s, const char* name);

    FakeSerialPeer* peer_ = nullptr;
    std::map<std::string, FakeSerialPeer*> devices_;
    bool board_ = false;
    std::vector<std::string> opened_;
    std::map<Step, int> failures_;
    std::deque<std::uint8_t> input_;
    std::vector<std::uint8_t> written_;
    std::vector<std::string> calls_;
    LineSettings settings_{1200, 7, Parity::Even, StopBits::Two, true, true};
    ReadTimeouts timeouts_{};
    std::string path_;
    bool open_ = false;
    bool dtr_ = false;
    bool rts_ = false;
    int error_ = 0;
    int openCount_ = 0;
};

} // namespace serial
