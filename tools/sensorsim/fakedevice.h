#pragma once
// The simulated sensor inside the fake serial line: unit tests run the driver against it
// in virtual time. The device sees the modem lines as the driver switches them.

#include "platform/serial/fakeserialline.h"
#include "tools/sensorsim/simcore.h"

#include <functional>

namespace sensorsim {

class FakeDevice final : public serial::FakeSerialPeer {
public:
    // `clock` gives the current (virtual) time in milliseconds.
    FakeDevice(Simulator& simulator, std::function<double()> clock);

    // Called once when the scripted device goes away (for example to drop its name from
    // a fixed port list).
    void setOnVanish(std::function<void()> onVanish) { onVanish_ = std::move(onVanish); }
    bool gone() const { return gone_; }
    // Goes away now: every further operation on the line fails with EIO.
    void vanish(serial::FakeSerialLine& line);

    void onClose(serial::FakeSerialLine&) override;
    void onLines(serial::FakeSerialLine&, bool dtr, bool rts) override;
    void onWrite(serial::FakeSerialLine&, std::uint8_t byte) override;
    void pump(serial::FakeSerialLine& line) override;

private:
    Simulator& sim_;
    std::function<double()> clock_;
    std::function<void()> onVanish_;
    bool gone_ = false;
};

} // namespace sensorsim
