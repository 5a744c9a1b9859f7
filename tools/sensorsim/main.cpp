// pulse-sensor-sim: a simulated pulse sensor on a pseudo-terminal, for trying the
// program without the device. Prints the device path and serves until stopped.

#include "tools/sensorsim/ptydevice.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

void usage() {
    std::puts(
        "usage: pulse-sensor-sim [--serial TEXT] [--reply normal|short|noisy|split|silent|wrong]\n"
        "                        [--no-adc-start] [--stop-after MS] [--drop-every N]\n"
        "                        [--garbage-every N] [--vanish-after MS]\n"
        "Then run the program with PULSE_EXTRA_PORTS set to the printed path.");
}

bool parseReply(const std::string& s, sensorsim::Script::Reply& out) {
    using R = sensorsim::Script::Reply;
    const struct {
        const char* name;
        R reply;
    } table[] = {{"normal", R::Normal}, {"short", R::Short},   {"noisy", R::Noisy},
                 {"split", R::Split},   {"silent", R::Silent}, {"wrong", R::WrongDevice}};
    for (const auto& e : table) {
        if (s == e.name) {
            out = e.reply;
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    sensorsim::Identity identity;
    sensorsim::Script script;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--serial" && hasValue) {
            identity.serial = argv[++i];
        } else if (arg == "--reply" && hasValue) {
            if (!parseReply(argv[++i], script.inf)) {
                usage();
                return 2;
            }
        } else if (arg == "--no-adc-start") {
            script.sendAdcStart = false;
        } else if (arg == "--stop-after" && hasValue) {
            script.stopAfterMs = std::atof(argv[++i]);
        } else if (arg == "--drop-every" && hasValue) {
            script.dropEveryNthByte = std::atoi(argv[++i]);
        } else if (arg == "--garbage-every" && hasValue) {
            script.garbageEveryNthFrame = std::atoi(argv[++i]);
        } else if (arg == "--vanish-after" && hasValue) {
            script.vanishAfterMs = std::atof(argv[++i]);
        } else {
            usage();
            return arg == "--help" || arg == "-h" ? 0 : 2;
        }
    }

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr); // the serving thread inherits it

    sensorsim::PtyDevice device(identity, script);
    if (!device.ok()) {
        std::fprintf(stderr, "pulse-sensor-sim: %s\n", device.error().c_str());
        return 1;
    }
    std::printf("%s\n", device.path().c_str());
    std::fflush(stdout);

    const timespec tick{0, 100 * 1000 * 1000};
    while (!device.vanished()) {
        if (sigtimedwait(&stopSignals, nullptr, &tick) > 0) break;
    }
    return 0;
}
