#pragma once
// The simulated sensor on a real pseudo-terminal, served in real time by a thread of its
// own. The host opens the device path like any serial port; since a pseudo-terminal has
// no modem lines, the host's open stands for "lines on" and its close for "lines off".

#include "tools/sensorsim/simcore.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace sensorsim {

class PtyDevice {
public:
    PtyDevice(Identity identity = {}, Script script = {}, PulseModel model = {});
    ~PtyDevice();
    PtyDevice(const PtyDevice&) = delete;
    PtyDevice& operator=(const PtyDevice&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // The device path the host opens, such as "/dev/pts/3".
    const std::string& path() const { return path_; }
    // Closes the device end now: the path disappears and the host's line goes dead.
    void vanish();
    bool vanished() const { return vanished_; }
    bool hostOpen() const { return hostOpen_; }
    // Runs `f` on the simulator while the serving thread keeps off it.
    void inspect(const std::function<void(Simulator&)>& f);

private:
    void serve();
    void closeMaster();

    Simulator sim_;
    std::mutex mutex_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> vanished_{false};
    std::atomic<bool> hostOpen_{false};
    int master_ = -1;
    std::string path_;
    std::string error_;
};

} // namespace sensorsim
