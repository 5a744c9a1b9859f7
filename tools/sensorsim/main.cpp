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
        "                        [--pulse realistic|gaussian] [--play FILE]\n"
        "                        [--sensor pressure|piezo] [--piezo-tau S]\n"
        "                        [--rate BPM] [--variation MS] [--wander F] [--amplitude F]\n"
        "                        [--noise F] [--notch 0..1] [--augmentation F] [--seed N]\n"
        "The pulse is realistic unless told otherwise: --rate beats a minute, --variation the\n"
        "beat-to-beat change of the period (standard deviation), --wander and --amplitude the\n"
        "breathing's baseline wander and amplitude change, --noise the noise (all three as a\n"
        "fraction of the pulse height), --notch the dicrotic notch's depth, --augmentation the\n"
        "reflected wave's share as the augmentation index (late systolic peak less the first\n"
        "over the pulse pressure: -0.2 a young contour, 0.4 an older one). --play FILE plays\n"
        "whitespace-separated 12-bit values from a file in a loop.\n"
        "Then run the program with PULSE_EXTRA_PORTS set to the printed path.");
}

// Looks the word up by exact, case-sensitive match. On an unknown word it returns false and leaves
// out as it was.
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

// Accepts just the two words a and b. isSecond is written only on a match: with "pressure" and
// "piezo", the argument "piezo" sets it to true and "pressure" to false.
bool parseChoice(const std::string& s, const char* a, const char* b, bool& isSecond) {
    if (s != a && s != b) return false;
    isSecond = s == b;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    sensorsim::Identity identity;
    sensorsim::Script script;
    sensorsim::PulseModel model;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last matches no branch below and ends in the
        // usage text with exit code 2, so argv[++i] never reads past the end.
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
        } else if (arg == "--pulse" && hasValue) {
            bool gaussian = false;
            if (!parseChoice(argv[++i], "realistic", "gaussian", gaussian)) {
                usage();
                return 2;
            }
            // --pulse and --play both set the shape, so the later one on the command line wins.
            // With "--play FILE --pulse gaussian" the samples are loaded but the shape is the
            // Gaussian one.
            model.shape = gaussian ? sensorsim::PulseModel::Shape::NarrowGaussian
                                   : sensorsim::PulseModel::Shape::Realistic;
        } else if (arg == "--play" && hasValue) {
            std::string error;
            // An unreadable file stops the program here, before any pseudo-terminal is opened.
            if (!sensorsim::loadSamples(argv[++i], model.samples, error)) {
                std::fprintf(stderr, "pulse-sensor-sim: %s\n", error.c_str());
                return 2;
            }
            model.shape = sensorsim::PulseModel::Shape::File;
        } else if (arg == "--sensor" && hasValue) {
            bool piezo = false;
            if (!parseChoice(argv[++i], "pressure", "piezo", piezo)) {
                usage();
                return 2;
            }
            model.sensor = piezo ? sensorsim::PulseModel::Sensor::Piezo
                                 : sensorsim::PulseModel::Sensor::Pressure;
        } else if (arg == "--piezo-tau" && hasValue) {
            model.piezoTauS = std::atof(argv[++i]);
        } else if (arg == "--rate" && hasValue) {
            model.rateBpm = std::atof(argv[++i]);
            // atof turns text that is not a number into 0, which this range also rejects. The
            // limits 20 and 250 themselves are accepted.
            if (model.rateBpm < 20 || model.rateBpm > 250) {
                usage();
                return 2;
            }
        } else if (arg == "--variation" && hasValue) {
            model.variationMs = std::atof(argv[++i]);
        } else if (arg == "--wander" && hasValue) {
            model.wander = std::atof(argv[++i]);
        } else if (arg == "--amplitude" && hasValue) {
            model.amplitudeModulation = std::atof(argv[++i]);
        } else if (arg == "--noise" && hasValue) {
            model.noise = std::atof(argv[++i]);
        } else if (arg == "--notch" && hasValue) {
            model.notch = std::atof(argv[++i]);
        } else if (arg == "--augmentation" && hasValue) {
            model.augmentation = std::atof(argv[++i]);
            // The limits are inclusive and leave room on both sides of the usage text's examples,
            // -0.2 and 0.4.
            if (*model.augmentation < -0.5 || *model.augmentation > 0.8) {
                usage();
                return 2;
            }
        } else if (arg == "--seed" && hasValue) {
            model.seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else {
            usage();
            // Asking for help is a success and exits with 0. Unknown options and options lacking
            // their value print the same text but exit with 2.
            return arg == "--help" || arg == "-h" ? 0 : 2;
        }
    }

    // The stop signals are blocked so that they stay pending until sigtimedwait below collects
    // them. Left unblocked, their default action would end the process without running the
    // device's destructor. The mask must be set before the device is built, because its
    // constructor starts the serving thread.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr); // the serving thread inherits it

    sensorsim::PtyDevice device(identity, script, model);
    // The constructor reports failure through ok() and error() rather than by throwing. The
    // serving thread has not been started in that case.
    if (!device.ok()) {
        std::fprintf(stderr, "pulse-sensor-sim: %s\n", device.error().c_str());
        return 1;
    }
    std::printf("%s\n", device.path().c_str());
    // Output to a pipe or file is buffered in blocks, so without the flush a script waiting for
    // the path would not get it while the simulator runs.
    std::fflush(stdout);

    // 100,000,000 nanoseconds, a tenth of a second. This bounds how long a vanished device goes
    // unnoticed, while a stop signal ends the wait at once.
    const timespec tick{0, 100 * 1000 * 1000};
    while (!device.vanished()) {
        // The result is the signal's number, or -1 when the tick runs out, which sends the loop
        // back to check vanished(). Leaving main destroys the device, which stops and joins its
        // thread and closes the pseudo-terminal.
        if (sigtimedwait(&stopSignals, nullptr, &tick) > 0) break;
    }
    return 0;
}
