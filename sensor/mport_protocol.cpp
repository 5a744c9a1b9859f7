// The sensor's command protocol: commands written a byte at a time, identification with
// "Inf", the option text with "Get", writing an option text with "Put" groups.

#include "sensor/mport.h"

#include "core/text/numtext.h"

#include <string>

namespace {

const char* const ExpectedModel = "VEZ V3.207D4";
constexpr int ReplyPolls = 30;
// A reply that has begun is waited for up to its carriage return this much longer (at
// 10 ms a poll): a sensor on a slow or busy line sends it in pieces.
constexpr int MorePollsForAStartedReply = 300;

// The reply candidate: from the first "VEZ" up to the next carriage return.
std::string replyCandidate(const std::string& collected) {
    const auto start = collected.find("VEZ");
    if (start == std::string::npos) return {};
    const auto end = collected.find('\r', start);
    return collected.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The reply has come whole: it ends with its carriage return.
bool replyComplete(const std::string& collected) {
    const auto start = collected.find("VEZ");
    return start != std::string::npos && collected.find('\r', start) != std::string::npos;
}

bool isBlankText(const std::string& s) {
    for (char c : s)
        if (c != ' ' && c != '\n') return false;
    return true;
}

} // namespace

std::string TMPort::portLabel() const {
    return PortName.empty() ? "xxx" : PortName;
}

int TMPort::SendCommand(const char* text) {
    if (!IsOpen || !text || isBlankText(text)) return 0;
    for (const char* p = text; *p; ++p) {
        if (probeAborted()) return 0;
        if (!WriteByte(static_cast<std::uint8_t>(*p))) return 0;
        waitMs(50);
    }
    return 1;
}

int TMPort::SensorInfo(int level) {
    // Waits pump the event loop, so a second identification can start from inside the
    // first one; it would close the port under the first one's feet.
    if (busy_) {
        Log("%s Sensor busy", portLabel().c_str());
        return 0;
    }
    BusyGuard guard(*this);
    return sensorInfo(level);
}

int TMPort::Connect(const std::string& name) {
    if (busy_) {
        Log("%s Sensor busy", name.c_str());
        return 0;
    }
    BusyGuard guard(*this);
    switchTimer(ReadTimer.get(), false);
    if (Open(name) && sensorInfo(1)) return 1;
    Close();
    return 0;
}

int TMPort::sensorInfo(int level) {
    if (!IsOpen || Mode == 79) return 0;
    Reply.SetText(nullptr);
    const std::string name = portLabel();

    switchTimer(ReadTimer.get(), false);
    Close();
    if (!Open(name)) return 0;

    SetLines(1);
    PurgeInput();
    PurgeOutput();
    line_->purgeInput();
    line_->purgeOutput();
    Bytes.Clear();

    bool sent = false;
    for (int attempt = 0; attempt < 3 && !sent; ++attempt) {
        if (attempt > 0 && probeAborted()) return 0;
        sent = SendCommand("Inf") != 0;
    }
    if (!sent) {
        LastError = 101;
        if (level > 0) Log("%s SensorInfo Error=%i", name.c_str(), LastError);
        switchTimer(ReadTimer.get(), true);
        return 0;
    }

    waitMs(700);
    std::string collected = Bytes.AsText();
    Bytes.Clear();
    // The entry is built from the whole reply, never from the pieces read so far.
    for (int poll = 0;; ++poll) {
        if (probeAborted()) return 0;
        Read();
        collected += Bytes.AsText();
        Bytes.Clear();
        if (replyComplete(collected)) break;
        waitMs(10);
        const bool started = collected.find("VEZ") != std::string::npos;
        if (poll + 1 >= ReplyPolls + (started ? MorePollsForAStartedReply : 0)) break;
    }
    Bytes.Clear();

    if (collected.empty()) {
        LastError = 102;
        if (level != 0) Log("%s SensorInfo Error=%i", name.c_str(), LastError);
        switchTimer(ReadTimer.get(), true);
        return 0;
    }
    switchTimer(ReadTimer.get(), true);
    const std::string candidate = replyCandidate(collected);
    if (candidate.find(ExpectedModel) == std::string::npos) {
        LastError = 103;
        if (level != 0) Log("%s SensorInfo Error=%i", name.c_str(), LastError);
        return 0;
    }
    Reply.SetText(candidate.c_str());
    Info.SetText(candidate.c_str());
    if (level >= 0) GetOptions(level);
    return 1;
}

int TMPort::GetOptions(int level) {
    Info.ResetOptions();
    if (!IsOpen) return 0;
    // The sensor answers "Get" only with DTR off: lower the lines for the exchange.
    SetLines(0);
    const int result = optionExchange(level);
    SetLines(1);
    return result;
}

int TMPort::optionExchange(int level) {
    if (Dtr == 1) return 0;
    const std::string name = portLabel();
    switchTimer(ReadTimer.get(), false);
    PurgeInput();
    PurgeOutput();

    bool sent = false;
    for (int attempt = 0; attempt < 3 && !sent; ++attempt) {
        if (attempt > 0 && probeAborted()) return 0;
        sent = SendCommand("Get") != 0;
    }
    if (!sent) {
        LastError = 401;
        if (level != 0) Log("%s Sensor Option not found Error=%i", name.c_str(), LastError);
        switchTimer(ReadTimer.get(), true);
        return 0;
    }

    for (int poll = 0; poll < 30; ++poll) {
        if (probeAborted()) return 0;
        std::string collected;
        if (Read() > 0) collected = Bytes.AsText();
        if (collected.find(']') != std::string::npos) break;
        waitMs(50);
    }

    if (Bytes.Count() == 0) {
        LastError = 402;
        if (level != 0) Log("%s Sensor Option not found Error=%i", name.c_str(), LastError);
        switchTimer(ReadTimer.get(), true);
        return 0;
    }
    switchTimer(ReadTimer.get(), true);
    const std::string collected = Bytes.AsText();
    if (isBlankText(collected)) {
        LastError = 403;
        if (level != 0) Log("%s Sensor Option not found Error=%i", name.c_str(), LastError);
        return 0;
    }

    CHARx all(collected.c_str());
    const std::string head = all.Token(1, "[").value_or(std::string());
    if (head.find("VEZ V") != std::string::npos) {
        CHARx model(head.substr(head.find("VEZ")).c_str());
        CHARx beforeSemicolon(model.Token(1, ";"));
        if (const auto word = beforeSemicolon.Token(2, " ")) {
            Info.Type.SetText(*word);
            const std::string& w = *word;
            const auto v = w.find('V');
            if (v != std::string::npos) {
                CHARx number(w.substr(v + 1).c_str());
                Info.Version = number.ToDouble();
            }
        }
    }
    if (level != 0) Log("Sensor %s", Info.Type.c_str() ? Info.Type.c_str() : "");

    std::string body;
    const auto open = collected.find('[');
    if (open != std::string::npos) {
        body = collected.substr(open + 1, 100);
        const auto close = body.find(']');
        if (close != std::string::npos) body.resize(close);
    }
    CHARx bodyText(body.c_str());
    if (!bodyText.Token(1, ";")) {
        LastError = 404;
        if (level != 0) Log("%s Sensor Option not found", name.c_str());
        return 0;
    }
    Info.Options.SetText(body.c_str());
    if (level != 0 && !isBlankText(body)) Log("Sensor option Ok");
    return 1;
}

int TMPort::WriteOptions(const char* text) {
    if (!IsOpen || Mode == 79 || !text || !*text) return 0;
    BusyGuard guard(*this);
    // As with "Get": the sensor takes "Put" groups only with DTR off.
    SetLines(0);
    const int result = writeOptionsExchange(text);
    SetLines(1);
    return result;
}

int TMPort::writeOptionsExchange(const char* text) {
    if (Dtr == 1) return 0;
    const double d = Info.Version > 1.0 ? 10.0 : 50.0;
    CHARx trimmed(text);
    trimmed.Trim();
    const std::string t = trimmed.c_str() ? trimmed.c_str() : "";
    for (std::size_t i = 0; i < t.size(); ++i) {
        // Write failures are not fatal here: the sensor keeps what arrived.
        WriteByte(static_cast<std::uint8_t>(t[i]));
        waitMs(d);
        WriteByte(static_cast<std::uint8_t>(('*' + i) % 256));
        waitMs(d);
        WriteByte('P');
        waitMs(d);
        WriteByte('u');
        waitMs(d);
        WriteByte('t');
        waitMs(3 * d);
    }
    return 1;
}
