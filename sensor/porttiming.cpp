/*
 * Supplies the driver's time and waits from whichever clock is installed, or the system one when
 * none is. WaitMs() and ElapsedMs() ask portTiming() on each call, so a clock set with
 * setPortTiming() counts from the next call on. The pointer is only borrowed: nothing here deletes
 * it, so an installed clock must outlive its use or be replaced first.
 */
#include "sensor/porttiming.h"

#include "sensor/sensorshared.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <thread>

namespace {

SystemPortTiming& systemTiming() {
    static SystemPortTiming timing;
    return timing;
}

std::atomic<PortTiming*> currentTiming{nullptr};

bool onMainThread() {
    const auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

double SystemPortTiming::nowMs() {
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return duration<double, std::milli>(steady_clock::now() - start).count();
}

void SystemPortTiming::waitMs(double ms, const std::atomic<int>* abort) {
    if (ms <= 0) return;
    const double mark = nowMs();
    if (onMainThread()) {
        // A timer ends the nested loop; the loop repeats in the rare case it fires early.
        while (nowMs() - mark < ms) {
            QEventLoop loop;
            QTimer timer;
            timer.setSingleShot(true);
            timer.setTimerType(Qt::PreciseTimer);
            QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
            const double left = ms - (nowMs() - mark);
            // Rounded up to whole milliseconds: 4.2 left becomes int(5.199) = 5, where plain
            // truncation would give 4 and cost another round. Time can run out after the loop's
            // test, hence the floor of 0.
            timer.start(std::max(0, static_cast<int>(left + 0.999)));
            loop.exec();
        }
        return;
    }
    while (true) {
        if (abort && abort->load()) return;
        const double left = ms - (nowMs() - mark);
        if (left <= 0) return;
        std::this_thread::sleep_for(
            std::chrono::duration<double, std::milli>(std::min(left, 10.0)));
    }
}

void VirtualPortTiming::waitMs(double ms, const std::atomic<int>*) {
    if (ms <= 0) return;
    advance(ms);
    waited_.store(waited_.load() + ms);
}

PortTiming& portTiming() {
    PortTiming* t = currentTiming.load();
    return t ? *t : systemTiming();
}

void setPortTiming(PortTiming* timing) {
    currentTiming.store(timing);
}

double ElapsedMs(double mark) {
    const double now = portTiming().nowMs();
    // Ticks are never negative, so -1.0 cannot be taken for a real mark. At tick 1000 a mark of
    // 400 gives 600, and -1.0 gives 1000.
    return mark <= -1.0 ? now : now - mark;
}

int WaitMs(double ms) {
    portTiming().waitMs(ms, &ScanAbort);
    return 1;
}
