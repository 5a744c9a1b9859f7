#include "tools/sensorsim/ptydevice.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace sensorsim {

namespace {
double monotonicMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

PtyDevice::PtyDevice(Identity identity, Script script, PulseModel model)
    : sim_(std::move(identity), script, std::move(model)) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        error_ = std::string("pseudo-terminal: ") + std::strerror(errno);
        closeMaster();
        return;
    }
    char name[128] = {};
    if (::ptsname_r(master_, name, sizeof name) != 0) {
        error_ = std::string("ptsname: ") + std::strerror(errno);
        closeMaster();
        return;
    }
    path_ = name;
    // Raw from the start, so nothing the host sends is echoed or translated, even
    // before the host sets its own line settings.
    termios t{};
    if (::tcgetattr(master_, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(master_, TCSANOW, &t);
    }
    // Opening and closing our side once makes the master report a hang-up until the
    // host opens the device: that is how its open and close are seen.
    const int slave = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave >= 0) ::close(slave);
    thread_ = std::thread([this] { serve(); });
}

PtyDevice::~PtyDevice() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    closeMaster();
}

void PtyDevice::closeMaster() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
}

void PtyDevice::vanish() {
    std::lock_guard lock(mutex_);
    vanished_ = true;
    hostOpen_ = false;
    closeMaster();
}

void PtyDevice::inspect(const std::function<void(Simulator&)>& f) {
    std::lock_guard lock(mutex_);
    f(sim_);
}

void PtyDevice::serve() {
    std::vector<std::uint8_t> pending;
    std::uint8_t buffer[512];
    while (!stop_) {
        pollfd p{};
        {
            std::lock_guard lock(mutex_);
            if (master_ < 0) return;
            p.fd = master_;
        }
        p.events = POLLIN;
        ::poll(&p, 1, 1);
        std::unique_lock lock(mutex_);
        if (master_ < 0) return;
        const double now = monotonicMs();
        const bool hungUp = (p.revents & POLLHUP) != 0;
        if (!hungUp && !hostOpen_) {
            hostOpen_ = true;
            sim_.hostOpened(now);
        }
        // Bytes the host wrote before it closed were on the wire: a real sensor has them
        // although this thread saw them only after the hang-up.
        if (hungUp && hostOpen_) {
            if (p.revents & POLLIN) {
                const ssize_t n = ::read(master_, buffer, sizeof buffer);
                for (ssize_t i = 0; i < n; ++i)
                    sim_.receive(buffer[i], now);
                if (n > 0) continue;
            }
            hostOpen_ = false;
            sim_.hostClosed(now);
            pending.clear();
        }
        if (!hostOpen_) {
            // The hang-up keeps poll from waiting; do not spin.
            lock.unlock();
            ::usleep(2000);
            lock.lock();
            if (master_ < 0) return;
            sim_.transmit(monotonicMs()); // what the sensor says to nobody is lost
            continue;
        }
        if (p.revents & POLLIN) {
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            for (ssize_t i = 0; i < n; ++i)
                sim_.receive(buffer[i], now);
        }
        const auto out = sim_.transmit(now);
        pending.insert(pending.end(), out.begin(), out.end());
        if (!pending.empty()) {
            const ssize_t n = ::write(master_, pending.data(), pending.size());
            if (n > 0) pending.erase(pending.begin(), pending.begin() + n);
        }
        if (sim_.vanished(now)) {
            vanished_ = true;
            hostOpen_ = false;
            closeMaster();
            return;
        }
    }
}

} // namespace sensorsim
