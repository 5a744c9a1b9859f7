/*
 * Drives a serial device through termios, on one descriptor that open() obtains and close() gives
 * up. System calls that answer 0 or -1 mostly pass through check(), which turns the result into a
 * bool and keeps errno in error_ for lastError(). Settings and timeouts live in the same termios
 * structure, so each setter reads the current one, changes its part and writes it back. open()
 * also notes whether the device is a pseudo-terminal, which purgeOutput() depends on.
 */
#include "platform/serial/serialline.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace serial {

std::string devicePath(const std::string& portName) {
    if (!portName.empty() && portName.front() == '/') return portName;
    return "/dev/" + portName;
}

namespace {

bool speedFor(int baud, speed_t& out) {
    struct Entry {
        int baud;
        speed_t speed;
    };
    static constexpr Entry table[] = {
        {1200, B1200},   {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},
        {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400},
    };
    for (const auto& e : table) {
        if (e.baud == baud) {
            out = e.speed;
            return true;
        }
    }
    return false;
}

// A speed outside the table reads as 0, a rate that speedFor() does not accept in turn.
int baudFor(speed_t speed) {
    switch (speed) {
    case B1200:
        return 1200;
    case B2400:
        return 2400;
    case B4800:
        return 4800;
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    case B230400:
        return 230400;
    default:
        return 0;
    }
}

class PosixSerialLine final : public SerialLine {
public:
    ~PosixSerialLine() override { close(); }

    bool open(const std::string& path) override {
        close();
        // O_NONBLOCK keeps the open from waiting for a carrier signal and later reads and writes
        // from blocking. O_NOCTTY stops the port from becoming the program's controlling terminal,
        // and O_CLOEXEC keeps the descriptor, and the lock tied to it, out of programs started
        // from this one.
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return fail();
        // TIOCEXCL does not stop root, so the hold is an advisory lock every instance of
        // the program takes: the scanner's probe and the measuring driver never share.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Saved before the descriptor is closed, as that call may overwrite errno.
            error_ = errno;
            ::close(fd);
            return false;
        }
        // Set only once the lock is held, so a failed open() leaves the object closed.
        fd_ = fd;
        struct stat st {};
        // Unix 98 pseudo-terminal slaves have the device majors 136 to 143.
        pseudoTerminal_ = ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) &&
                          major(st.st_rdev) >= 136 && major(st.st_rdev) <= 143;
        return true;
    }

    bool isOpen() const override { return fd_ >= 0; }

    void close() override {
        if (fd_ < 0) return;
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }

    bool isCharacterDevice() override {
        struct stat st {};
        if (!check(::fstat(fd_, &st))) return false;
        if (!S_ISCHR(st.st_mode)) {
            // fstat() succeeded here and left no errno to report, so a code is supplied.
            error_ = ENOTTY;
            return false;
        }
        return true;
    }

    // The kernel's terminal queues have a fixed size; nothing to ask for.
    bool setQueueSizes(int, int) override { return isOpen() || notOpen(); }

    bool getSettings(LineSettings& out) override {
        termios t{};
        if (!check(::tcgetattr(fd_, &t))) return false;
        out.baud = baudFor(::cfgetispeed(&t));
        switch (t.c_cflag & CSIZE) {
        case CS5:
            out.dataBits = 5;
            break;
        case CS6:
            out.dataBits = 6;
            break;
        case CS7:
            out.dataBits = 7;
            break;
        default:
            out.dataBits = 8;
            break;
        }
        out.parity = (t.c_cflag & PARENB) ? ((t.c_cflag & PARODD) ? Parity::Odd : Parity::Even)
                                          : Parity::None;
        out.stopBits = (t.c_cflag & CSTOPB) ? StopBits::Two : StopBits::One;
        out.hardwareFlow = (t.c_cflag & CRTSCTS) != 0;
        out.softwareFlow = (t.c_iflag & (IXON | IXOFF)) != 0;
        return true;
    }

    bool setSettings(const LineSettings& s) override {
        termios t{};
        if (!check(::tcgetattr(fd_, &t))) return false;
        speed_t speed{};
        // Checked before anything is written, so an unknown rate leaves the port's settings
        // untouched.
        if (!speedFor(s.baud, speed)) {
            error_ = EINVAL;
            return false;
        }
        ::cfmakeraw(&t);
        ::cfsetispeed(&t, speed);
        ::cfsetospeed(&t, speed);
        // The size bits form one field and must be cleared first: on Linux CS7 is 0x20 and CS8 is
        // 0x30, so adding CS7 to a leftover CS8 would still mean 8 bits.
        t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
        // CLOCAL ignores the carrier line, which a device may not drive; without CREAD nothing
        // would be received.
        t.c_cflag |= CLOCAL | CREAD;
        switch (s.dataBits) {
        case 5:
            t.c_cflag |= CS5;
            break;
        case 6:
            t.c_cflag |= CS6;
            break;
        case 7:
            t.c_cflag |= CS7;
            break;
        default:
            t.c_cflag |= CS8;
            break;
        }
        if (s.parity != Parity::None) t.c_cflag |= PARENB;
        if (s.parity == Parity::Odd) t.c_cflag |= PARODD;
        if (s.stopBits == StopBits::Two) t.c_cflag |= CSTOPB;
        if (s.hardwareFlow) t.c_cflag |= CRTSCTS;
        t.c_iflag &= ~(IXON | IXOFF | IXANY);
        if (s.softwareFlow) t.c_iflag |= IXON | IXOFF;
        t.c_cc[VMIN] = 0;
        t.c_cc[VTIME] = 0;
        return check(::tcsetattr(fd_, TCSANOW, &t));
    }

    bool getTimeouts(ReadTimeouts& out) override {
        termios t{};
        if (!check(::tcgetattr(fd_, &t))) return false;
        out = ReadTimeouts{};
        // VTIME counts tenths of a second: 5 reads as 500 ms.
        out.intervalMs = t.c_cc[VTIME] * 100;
        return true;
    }

    // Reads never wait in the kernel: the driver asks for the queued count first.
    bool setTimeouts(const ReadTimeouts&) override {
        termios t{};
        if (!check(::tcgetattr(fd_, &t))) return false;
        t.c_cc[VMIN] = 0;
        t.c_cc[VTIME] = 0;
        return check(::tcsetattr(fd_, TCSANOW, &t));
    }

    bool setDtr(bool on) override { return modemLine(TIOCM_DTR, on); }
    bool setRts(bool on) override { return modemLine(TIOCM_RTS, on); }

    bool purgeInput() override { return check(::tcflush(fd_, TCIFLUSH)); }
    // On a pseudo-terminal a written byte is already in the other end's input, and the
    // kernel's output flush would discard it there: only a real port has bytes still
    // waiting to leave.
    bool purgeOutput() override {
        if (pseudoTerminal_) return isOpen() || notOpen();
        return check(::tcflush(fd_, TCOFLUSH));
    }

    std::size_t queuedInput() override {
        int n = 0;
        // EIO once the other end of a pseudo-terminal has gone: nothing to read.
        if (!check(::ioctl(fd_, FIONREAD, &n)) || n < 0) return 0;
        return static_cast<std::size_t>(n);
    }

    long read(std::uint8_t* data, std::size_t size) override {
        if (size == 0) return 0;
        const ssize_t n = ::read(fd_, data, size);
        if (n >= 0) return static_cast<long>(n);
        // No data yet, or a signal during the call, counts as 0 bytes and leaves error_ alone.
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
        error_ = errno;
        return -1;
    }

    long write(const std::uint8_t* data, std::size_t size) override {
        ssize_t n;
        // Repeated only when a signal interrupts the call before any byte is taken. The result may
        // be less than size, and the caller has to send the rest; a full output queue gives -1
        // with EAGAIN, unlike the empty case in read().
        do {
            n = ::write(fd_, data, size);
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            error_ = errno;
            return -1;
        }
        return static_cast<long>(n);
    }

    bool drain() override { return check(::tcdrain(fd_)); }

    int lastError() const override { return error_; }
    std::string errorText(int code) const override { return std::strerror(code); }

private:
    // Not reset by close(), which is why purgeOutput() still asks isOpen().
    bool pseudoTerminal_ = false;
    // The system call has already run as the argument, with descriptor -1 if the line is closed.
    // errno must be read here before any other call can change it.
    bool check(int rc) {
        if (fd_ < 0) return notOpen();
        if (rc == 0) return true;
        error_ = errno;
        return false;
    }
    bool fail() {
        error_ = errno;
        return false;
    }
    // Returns false so that "isOpen() || notOpen()" is true on an open line and otherwise fails
    // with the code set.
    bool notOpen() {
        error_ = EBADF;
        return false;
    }
    // TIOCMBIS and TIOCMBIC change only the bit handed in, so switching DTR leaves RTS as it is,
    // and the reverse.
    bool modemLine(int bit, bool on) {
        if (fd_ < 0) return notOpen();
        int bits = bit;
        if (::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits) == 0) return true;
        // A pseudo-terminal has no modem lines; the simulated sensor reads our open and
        // close as the lines instead.
        if (errno == ENOTTY) return true;
        error_ = errno;
        return false;
    }

    int fd_ = -1;
    int error_ = 0;
};

} // namespace

// The line comes back closed and belongs to the caller; destroying it closes the port and releases
// the lock.
std::unique_ptr<SerialLine> makeSystemSerialLine() {
    return std::make_unique<PosixSerialLine>();
}

} // namespace serial
