/*
 * Plays the sensor's side of the conversation as a queue of timed bytes. Host bytes reach receive,
 * which matches them against three-letter commands; replies and sample frames are appended to
 * wire_, and transmit releases them from the front at the line's pace. Both receive and transmit
 * first call produce, which queues the samples that have fallen due, so the stream advances only
 * when one of them is called. Callers must therefore pass times from one clock that does not run
 * backwards.
 */
#include "tools/sensorsim/simcore.h"

#include "sensor/vezframe.h"

#include <algorithm>
#include <cmath>

namespace sensorsim {

namespace {
constexpr double ReplyLatencyMs = 5.0;
constexpr double ByteTimeMs = 1000.0 / vezframe::LineBytesPerSecond;
constexpr double SampleTimeMs = 1000.0 / vezframe::SampleRateHz;
constexpr std::uint8_t GarbageByte = 0x25; // neither frame bit set
} // namespace

// Splits a 12-bit value into two 6-bit halves, each scrambled with its mask and tagged with its
// own marker bit. The negation is modulo 4096: 1 becomes 4095 (halves 63 and 63), while 0 and 2048
// map to themselves. Bits above the twelfth are dropped.
std::array<std::uint8_t, 2> encodeFrame(int value) {
    // The driver inverts what it decodes, and inverting twice gives the value back.
    const int v = (4096 - (value & 4095)) & 4095;
    const int high = v >> 6;
    const int low = v & 63;
    return {static_cast<std::uint8_t>(vezframe::FirstByteBit | ((high ^ vezframe::HighMask) & 63)),
            static_cast<std::uint8_t>(vezframe::SecondByteBit | ((low ^ vezframe::LowMask) & 63))};
}

Simulator::Simulator(Identity identity, Script script, PulseModel model)
    : identity_(std::move(identity)), script_(script), source_(std::move(model)) {}

// Independent of the model this simulator plays, so it predicts the stream only for the narrow
// Gaussian shape.
int Simulator::sampleValue(long long n) {
    return narrowGaussianValue(n);
}

std::string Simulator::infReply() const {
    return "VEZ V3.207D4 - " + identity_.serial + " - " + identity_.infTail + "\r";
}

std::string Simulator::getReply() const {
    return "VEZ " + identity_.type + " SRS;[" + identity_.options + "]\r";
}

void Simulator::hostOpened(double nowMs) {
    if (firstOpenMs_ < 0) firstOpenMs_ = nowMs;
    setLines(true, true, nowMs);
}

// Half a command left from this session must not join up with the first bytes of the next. The
// options and the time of the first open survive.
void Simulator::hostClosed(double nowMs) {
    setLines(false, false, nowMs);
    recent_.clear();
}

void Simulator::setLines(bool dtr, bool rts, double nowMs) {
    if (firstOpenMs_ < 0 && dtr) firstOpenMs_ = nowMs;
    dtr_ = dtr;
    rts_ = rts;
    // Raising DTR does not resume the stream; the host has to send "Run" again.
    if (!dtr_ && streaming_) stopStream();
}

// Stays false until the host has opened the device once; closing and reopening does not restart
// the countdown.
bool Simulator::vanished(double nowMs) const {
    return script_.vanishAfterMs >= 0 && firstOpenMs_ >= 0 &&
           nowMs - firstOpenMs_ >= script_.vanishAfterMs;
}

void Simulator::queueText(const std::string& text, double dueMs) {
    // All characters share one due time, and transmit spreads them out. They are not marked as
    // frame bytes, so stopStream leaves them queued.
    for (char c : text)
        wire_.push_back({dueMs, static_cast<std::uint8_t>(c), false});
}

void Simulator::receive(std::uint8_t byte, double nowMs) {
    // Samples due before this byte are queued first, because wire_ is sent in queue order and a
    // reply must not overtake them.
    produce(nowMs);
    recent_.push_back(static_cast<char>(byte));
    // Five bytes are the longest command: an option character, its index and "Put".
    if (recent_.size() > 5) recent_.erase(0, recent_.size() - 5);
    if (recent_.size() >= 3) command(recent_.substr(recent_.size() - 3), nowMs);
}

void Simulator::command(const std::string& cmd, double nowMs) {
    const double due = nowMs + ReplyLatencyMs;
    if (cmd == "Inf") {
        recent_.clear();
        using R = Script::Reply;
        const std::string reply = infReply();
        switch (script_.inf) {
        case R::Normal:
            queueText(reply, due);
            break;
        case R::Short:
            queueText("VEZ V3.207D4 - " + identity_.serial.substr(0, 2) + "\r", due);
            break;
        case R::Noisy:
            queueText(std::string("\x07~#x?") + "Inf " + reply, due);
            break;
        case R::Split: {
            const std::size_t head = reply.size() / 2;
            queueText(reply.substr(0, head), due);
            // Counted from the command's arrival, not from the head's due time.
            queueText(reply.substr(head), nowMs + script_.splitDelayMs);
            break;
        }
        case R::Silent:
            break;
        case R::WrongDevice:
            queueText("ACME MODEM V2.1 - 555 - READY\r", due);
            break;
        }
    } else if (cmd == "Get") {
        recent_.clear();
        queueText(getReply(), due);
    } else if (cmd == "Run") {
        recent_.clear();
        if (dtr_ && !streaming_) startStream(nowMs);
    } else if (cmd == "Put" && recent_.size() == 5) {
        // Each option character comes as: the character, '*' + its index, "Put".
        const char c = recent_[0];
        // Index 0 is '*', 1 is '+', and so on; bytes below '*' wrap round to the top of 0..255.
        const int index = (static_cast<unsigned char>(recent_[1]) - '*' + 256) % 256;
        recent_.clear();
        if (index == 0) written_.clear();
        // Only the next expected index is taken, so a repeated or skipped one changes nothing.
        // Index 0 restarts the text. The options are updated after each character: "[", "a", "]"
        // gives "[", then "[a", then "a".
        if (index == static_cast<int>(written_.size())) {
            written_.push_back(c);
            // The sensor keeps a text framed by "[" and "]" without its frame, so that it
            // comes back as the body of the "Get" reply.
            const bool framed = written_.size() >= 2 && written_.front() == '[' &&
                                written_.back() == ']';
            identity_.options = framed ? written_.substr(1, written_.size() - 2) : written_;
        }
    }
}

void Simulator::startStream(double nowMs) {
    streaming_ = true;
    stopSent_ = false;
    streamStart_ = nowMs;
    double origin = nowMs + ReplyLatencyMs;
    if (script_.sendAdcStart) {
        const std::string text = "ADC Start\r\n";
        queueText(text, origin);
        // Moves the first sample behind the announcement, by the time its 11 characters occupy the
        // line.
        origin += text.size() * ByteTimeMs;
    }
    streamOrigin_ = origin;
    nextSample_ = 0;
    // Each stream replays the same samples from the first. frameBytes_ is not reset, so the count
    // for dropped bytes runs on across streams.
    source_.restart();
}

void Simulator::stopStream() {
    streaming_ = false;
    // Frames not yet on the wire are never sent.
    std::erase_if(wire_, [](const Out& o) { return o.frame; });
}

void Simulator::produce(double nowMs) {
    while (streaming_) {
        // Computed from the sample's index rather than by adding up steps, so rounding errors do
        // not accumulate.
        const double due = streamOrigin_ + static_cast<double>(nextSample_) * SampleTimeMs;
        // Tested before the check against nowMs, so the stop text may be queued early; its due
        // time holds it back. With stopAfterMs at 3 no sample is sent, since the first is due at
        // least 5 ms after "Run".
        if (script_.stopAfterMs >= 0 && !stopSent_ && due >= streamStart_ + script_.stopAfterMs) {
            stopSent_ = true;
            streaming_ = false;
            queueText("ADC Stop\r\n", streamStart_ + script_.stopAfterMs);
            break;
        }
        if (due > nowMs) break;
        const auto frame = encodeFrame(source_.next());
        ++nextSample_;
        const std::size_t before = wire_.size();
        for (std::uint8_t b : frame) {
            ++frameBytes_;
            // With n = 3, bytes 3, 6 and 9 are lost: the first of frame 2, the second of frame 3,
            // the first of frame 5.
            if (script_.dropEveryNthByte > 0 && frameBytes_ % script_.dropEveryNthByte == 0)
                continue;
            wire_.push_back({due, b, true});
        }
        // Set only when both bytes survived; otherwise the lone byte would pull along one that
        // belongs to something else.
        if (wire_.size() == before + 2) wire_[before].joinNext = true;
        if (script_.garbageEveryNthFrame > 0 && nextSample_ % script_.garbageEveryNthFrame == 0)
            wire_.push_back({due, GarbageByte, true});
    }
}

std::vector<std::uint8_t> Simulator::transmit(double nowMs) {
    produce(nowMs);
    std::vector<std::uint8_t> out;
    bool joined = false;
    while (!wire_.empty()) {
        const double at = std::max(wire_.front().dueMs, wireFreeAt_);
        // A joined byte goes out even if its own time is still ahead. wireFreeAt_ advances for it
        // all the same, so the average rate holds.
        if (at > nowMs && !joined) break;
        out.push_back(wire_.front().byte);
        joined = wire_.front().joinNext;
        wireFreeAt_ = at + ByteTimeMs;
        wire_.pop_front();
    }
    return out;
}

} // namespace sensorsim
