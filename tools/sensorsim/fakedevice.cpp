/*
 * Puts the simulated sensor at the far end of a fake serial line. Closings, modem lines and host
 * bytes reach the simulator stamped with the clock's time, and pump feeds its output back. Once
 * the device is gone, writes and pumps do nothing.
 */
#include "tools/sensorsim/fakedevice.h"

#include <cerrno>

namespace sensorsim {

using Step = serial::FakeSerialLine::Step;

FakeDevice::FakeDevice(Simulator& simulator, std::function<double()> clock)
    : sim_(simulator), clock_(std::move(clock)) {}

void FakeDevice::vanish(serial::FakeSerialLine& line) {
    if (gone_) return;
    // Set before the callback, so a second or nested call returns at once and onVanish_ runs only
    // once.
    gone_ = true;
    for (Step s : {Step::Open, Step::Read, Step::Write, Step::Queue, Step::Drain, Step::Purge})
        line.failStep(s, s == Step::Open ? ENOENT : EIO);
    if (onVanish_) onVanish_();
}

void FakeDevice::onClose(serial::FakeSerialLine&) {
    sim_.hostClosed(clock_());
}

void FakeDevice::onLines(serial::FakeSerialLine&, bool dtr, bool rts) {
    sim_.setLines(dtr, rts, clock_());
}

void FakeDevice::onWrite(serial::FakeSerialLine& line, std::uint8_t byte) {
    if (gone_) return;
    pump(line);
    sim_.receive(byte, clock_());
}

void FakeDevice::pump(serial::FakeSerialLine& line) {
    if (gone_) return;
    const double now = clock_();
    if (sim_.vanished(now)) {
        vanish(line);
        return;
    }
    const auto bytes = sim_.transmit(now);
    if (!bytes.empty()) line.feed(bytes);
}

} // namespace sensorsim
