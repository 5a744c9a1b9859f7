#pragma once
// The behaviour of the pulse sensor, free of any transport: bytes from the host, the
// host's modem lines and the time go in; the bytes the sensor puts on the wire by a given
// time come out. Time is whatever the transport says it is (virtual in unit tests, the
// monotonic clock on a pseudo-terminal).

#include "tools/sensorsim/pulsemodel.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace sensorsim {

// What the sensor says about itself.
struct Identity {
    std::string serial = "01234";
    // The "Inf" reply: "VEZ V3.207D4 - <serial> - <tail>\r".
    std::string infTail = "1.0 SRS";
    // The "Get" reply: "VEZ <type> SRS;[<options>]\r".
    std::string type = "V1.2";
    // The sensor panel's default filter settings.
    std::string options = "  0;  0; 16;  0; 50;  0- 0.0;  0- 0.0; 0.330;0.5- 27.0;0.5- 12.0;";
};

// Faults the sensor can be told to show.
struct Script {
    enum class Reply {
        Normal,      // the whole reply at once
        Short,       // a valid reply under 28 characters
        Noisy,       // garbage in front of "VEZ"
        Split,       // the head at once, the rest SplitDelayMs later
        Silent,      // no reply at all
        WrongDevice, // another device's banner
    };
    Reply inf = Reply::Normal;
    double splitDelayMs = 800.0;
    bool sendAdcStart = true;
    // "ADC Stop\r\n" this long after streaming began (negative: never).
    double stopAfterMs = -1.0;
    // Every n-th frame byte is lost on the wire (0: none).
    int dropEveryNthByte = 0;
    // An invalid byte after every n-th frame (0: none).
    int garbageEveryNthFrame = 0;
    // The device goes away this long after the host first opened it (negative: never).
    double vanishAfterMs = -1.0;
};

// Two frame bytes that the driver decodes (inverted, descrambled) back to `value`.
std::array<std::uint8_t, 2> encodeFrame(int value);

class Simulator {
public:
    explicit Simulator(Identity identity = {}, Script script = {}, PulseModel model = {});

    // The narrow Gaussian pulse's n-th sample of a stream (a pure function of n).
    static int sampleValue(long long n);

    void hostOpened(double nowMs);
    void hostClosed(double nowMs);
    void setLines(bool dtr, bool rts, double nowMs);
    void receive(std::uint8_t byte, double nowMs);
    // The bytes that have left the sensor by `nowMs`, paced at the line's rate.
    std::vector<std::uint8_t> transmit(double nowMs);
    bool vanished(double nowMs) const;

    bool streaming() const { return streaming_; }
    bool dtr() const { return dtr_; }
    // The option text as last written with "Put" (the factory text until then).
    const std::string& options() const { return identity_.options; }
    long long samplesQueued() const { return nextSample_; }
    std::string infReply() const;
    std::string getReply() const;
    const PulseModel& model() const { return source_.model(); }
    // The pulse as played so far in the current stream (true beat onsets and all).
    const PulseSource& source() const { return source_; }
    const Script& script() const { return script_; }
    Script& script() { return script_; }

private:
    struct Out {
        double dueMs;
        std::uint8_t byte;
        bool frame;
        // Leaves together with the next byte: a frame's two bytes are never split
        // between two reads of the host.
        bool joinNext = false;
    };
    void queueText(const std::string& text, double dueMs);
    void command(const std::string& cmd, double nowMs);
    void startStream(double nowMs);
    void stopStream();
    void produce(double nowMs);

    Identity identity_;
    Script script_;
    PulseSource source_;
    std::deque<Out> wire_;
    double wireFreeAt_ = 0.0;
    std::string recent_;  // the last few bytes from the host
    std::string written_; // option text being written with "Put"
    bool dtr_ = false;
    bool rts_ = false;
    bool streaming_ = false;
    bool adcStartSent_ = false;
    double streamOrigin_ = 0.0;
    double streamStart_ = 0.0;
    bool stopSent_ = false;
    long long nextSample_ = 0;
    long long frameBytes_ = 0;
    double firstOpenMs_ = -1.0;
};

} // namespace sensorsim
