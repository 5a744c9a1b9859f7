#pragma once
// Where the sensor driver learns which serial ports the machine has. The default lists
// the system's serial ports plus the device paths named in PULSE_EXTRA_PORTS (':'
// separated), so that a simulated sensor on a pseudo-terminal can be found; tests hand
// in a fixed list.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace serial {

class PortLister {
public:
    virtual ~PortLister() = default;
    // The port names, or nothing when the list cannot be had. Called from the main
    // thread and from the scan thread.
    virtual std::optional<std::vector<std::string>> listPorts() = 0;
};

// The machine's serial ports sorted by name ("ttyS0", "ttyUSB0": names relative to /dev),
// then each path of `extraPortsVariable` that exists as a character device right now.
class SystemPortLister final : public PortLister {
public:
    explicit SystemPortLister(std::string extraPortsVariable = "PULSE_EXTRA_PORTS");
    std::optional<std::vector<std::string>> listPorts() override;

private:
    std::string variable_;
};

// A list that tests set and change at will (thread-safe).
class FixedPortLister final : public PortLister {
public:
    FixedPortLister() = default;
    explicit FixedPortLister(std::vector<std::string> ports) : ports_(std::move(ports)) {}
    void setPorts(std::vector<std::string> ports);
    // While failing, listPorts() gives nothing.
    void setFailing(bool failing);
    std::optional<std::vector<std::string>> listPorts() override;

private:
    std::mutex mutex_;
    std::vector<std::string> ports_;
    bool failing_ = false;
};

bool isCharacterDevice(const std::string& path);

// The lister the program uses unless one is handed in.
std::shared_ptr<PortLister> defaultPortLister();

} // namespace serial
