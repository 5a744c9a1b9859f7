/*
 * Keeps a serial line's state in memory: read() empties input_, which feed() fills, and write()
 * appends to written_. The steps that a test can make fail go through step(), except
 * queuedInput(), which looks up its own failure code. A peer, when there is one, is called from
 * inside the line's own methods on the caller's thread, so whatever it feeds during a call is in
 * input_ before that call returns.
 */
#include "platform/serial/fakeserialline.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace serial {

void FakeSerialLine::failStep(Step s, int code) {
    if (code == 0)
        failures_.erase(s);
    else
        failures_[s] = code;
}

void FakeSerialLine::feed(const std::vector<std::uint8_t>& bytes) {
    input_.insert(input_.end(), bytes.begin(), bytes.end());
}

void FakeSerialLine::feed(const std::string& text) {
    input_.insert(input_.end(), text.begin(), text.end());
}

// The name is recorded before the checks, so a refused call also shows in calls_. A closed line
// gives EBADF ahead of a code set by failStep(); only Open is exempt, since it runs while the line
// is closed. Success leaves error_ as it was.
bool FakeSerialLine::step(Step s, const char* name) {
    calls_.emplace_back(name);
    if (!open_ && s != Step::Open) {
        error_ = EBADF;
        return false;
    }
    auto it = failures_.find(s);
    if (it == failures_.end()) return true;
    error_ = it->second;
    return false;
}

void FakeSerialLine::addDevice(const std::string& devicePath, FakeSerialPeer* peer) {
    // Stays set when devices are removed: with the last one gone, every open() ends in ENOENT.
    board_ = true;
    devices_[devicePath] = peer;
}

void FakeSerialLine::removeDevice(const std::string& devicePath) {
    devices_.erase(devicePath);
}

bool FakeSerialLine::open(const std::string& devicePath) {
    if (open_) close();
    if (!step(Step::Open, "open")) return false;
    if (board_) {
        const auto it = devices_.find(devicePath);
        if (it == devices_.end()) {
            error_ = ENOENT;
            return false;
        }
        peer_ = it->second;
        // Bytes left from the previous device must not reach the new one. Without a board the
        // queue is kept, so input fed before open() is still there afterwards.
        input_.clear();
    }
    opened_.push_back(devicePath);
    path_ = devicePath;
    open_ = true;
    ++openCount_;
    if (peer_) peer_->onOpen(*this);
    return true;
}

void FakeSerialLine::close() {
    if (!open_) return;
    calls_.emplace_back("close");
    open_ = false;
    // Both lines drop without an onLines() call; the peer learns of it through onClose() alone.
    dtr_ = rts_ = false;
    if (peer_) peer_->onClose(*this);
}

bool FakeSerialLine::isCharacterDevice() {
    return step(Step::CharacterDevice, "fstat");
}

bool FakeSerialLine::setQueueSizes(int, int) {
    return step(Step::QueueSizes, "queues");
}

bool FakeSerialLine::getSettings(LineSettings& out) {
    if (!step(Step::GetSettings, "tcgetattr")) return false;
    out = settings_;
    return true;
}

bool FakeSerialLine::setSettings(const LineSettings& s) {
    if (!step(Step::SetSettings, "tcsetattr")) return false;
    settings_ = s;
    return true;
}

bool FakeSerialLine::getTimeouts(ReadTimeouts& out) {
    if (!step(Step::GetTimeouts, "gettimeouts")) return false;
    out = timeouts_;
    return true;
}

bool FakeSerialLine::setTimeouts(const ReadTimeouts& t) {
    if (!step(Step::SetTimeouts, "settimeouts")) return false;
    timeouts_ = t;
    return true;
}

bool FakeSerialLine::setDtr(bool on) {
    calls_.emplace_back(on ? "dtr 1" : "dtr 0");
    if (!open_) return false;
    dtr_ = on;
    if (peer_) peer_->onLines(*this, dtr_, rts_);
    return true;
}

bool FakeSerialLine::setRts(bool on) {
    calls_.emplace_back(on ? "rts 1" : "rts 0");
    if (!open_) return false;
    rts_ = on;
    if (peer_) peer_->onLines(*this, dtr_, rts_);
    return true;
}

bool FakeSerialLine::purgeInput() {
    if (!step(Step::Purge, "purge in")) return false;
    // Bytes already due are delivered first and then thrown away with the rest; otherwise they
    // would turn up after the purge as if they were new.
    if (peer_) peer_->pump(*this);
    input_.clear();
    return true;
}

bool FakeSerialLine::purgeOutput() {
    return step(Step::Purge, "purge out");
}

std::size_t FakeSerialLine::queuedInput() {
    if (!open_) return 0;
    if (failures_.count(Step::Queue)) {
        error_ = failures_[Step::Queue];
        return 0;
    }
    if (peer_) peer_->pump(*this);
    return input_.size();
}

long FakeSerialLine::read(std::uint8_t* data, std::size_t size) {
    if (!step(Step::Read, "read")) return -1;
    if (peer_) peer_->pump(*this);
    // With 10 bytes queued and 64 asked for, 10 are returned; an empty queue gives 0, not -1.
    const std::size_t n = std::min(size, input_.size());
    std::copy_n(input_.begin(), n, data);
    input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(n));
    return static_cast<long>(n);
}

long FakeSerialLine::write(const std::uint8_t* data, std::size_t size) {
    if (!step(Step::Write, "write")) return -1;
    for (std::size_t i = 0; i < size; ++i) {
        written_.push_back(data[i]);
        if (peer_) peer_->onWrite(*this, data[i]);
    }
    return static_cast<long>(size);
}

bool FakeSerialLine::drain() {
    return step(Step::Drain, "drain");
}

std::string FakeSerialLine::errorText(int code) const {
    return std::strerror(code);
}

} // namespace serial
