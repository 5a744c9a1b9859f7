/*
 * Runs TComPortWait against simulated sensors on one fake line, first by calling ScanPorts
 * directly on the test's thread, then with its own scan threads. Tests read the outcome from
 * Changed, TakeResult and PortListText. Identifying a sensor takes two opens of its port, so the
 * count of opened paths tells which ports were probed. The threaded tests use the timing hook,
 * which runs inside the probe's waits, to hold a scan at a known point, and end-of-scan calls stay
 * in the queue until the test drains it.
 */
#include "tests/sensor/portfixture.h"
#include "core/system/mainthreadposter.h"
#include "sensor/comportwait.h"
#include "tools/sensorsim/fakedevice.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <gtest/gtest.h>
#include <list>
#include <mutex>
#include <thread>

namespace {

struct Sensor {
    sensorsim::Simulator sim;
    sensorsim::FakeDevice device;
    // The device reads the virtual clock through a reference, so the timing object has to outlive
    // the sensor.
    Sensor(const std::string& serial, HookTiming& timing)
        : sim(sensorsim::Identity{serial}), device(sim, [&timing] { return timing.now; }) {}
};

// A scanner whose probe works on a board of simulated sensors, in virtual time.
struct ScanFixture {
    // Owned by the scanner once that is built, so not to be used after scanner is reset.
    serial::FakeSerialLine* line = nullptr;
    std::shared_ptr<serial::FixedPortLister> lister = std::make_shared<serial::FixedPortLister>();
    std::vector<std::string> ports;
    std::atomic<int> abort{0};
    SharedPortName inUse;
    HookTiming timing;
    TaskQueuePoster queue; // the main thread's end-of-scan calls, drained by the test
    // A list, because the line keeps the address of each device: adding to a list leaves its
    // elements in place, where a growing vector would move them.
    std::list<Sensor> sensors;
    std::unique_ptr<TComPortWait> scanner;

    ScanFixture() {
        auto fake = std::make_unique<serial::FakeSerialLine>();
        line = fake.get();
        scanner = std::make_unique<TComPortWait>(
            std::move(fake), lister, queue);
        scanner->setScanAbortFlag(&abort);
        scanner->setPortInUse(&inUse);
        scanner->Probe.setTiming(&timing);
    }
    // The scanner goes first, while the clock, the queue and the sensors that a running scan may
    // use are still there.
    ~ScanFixture() { scanner.reset(); }
    void addSensor(const std::string& port, const std::string& serial) {
        sensors.emplace_back(serial, timing);
        line->addDevice(serial::devicePath(port), &sensors.back().device);
        addPort(port);
    }
    void addPort(const std::string& port) {
        ports.push_back(port);
        lister->setPorts(ports);
    }
    void removePort(const std::string& port) {
        std::erase(ports, port);
        lister->setPorts(ports);
        // Only the line forgets the device; the Sensor itself stays in the list until the fixture
        // ends.
        line->removeDevice(serial::devicePath(port));
    }
    std::size_t opens() const { return line->openedPaths().size(); }
    static std::string entry(const std::string& port, const std::string& serial) {
        return port + " - \tVEZ V3.207D4 - " + serial + " - 1.0 SRS";
    }
};

TEST(PortScanner, FindsSensorsAndSkipsThePortInUse) {
    ScanFixture f;
    f.addSensor("ttyS1", "111");
    f.addSensor("ttyS10", "222");
    f.addPort("ttyS2"); // no sensor behind it
    f.inUse.set("ttyS1");
    f.scanner->ScanPorts();
    // The identification reopens the port; ttyS1 is in use and ttyS2 cannot be opened.
    EXPECT_EQ(f.line->openedPaths(), (std::vector<std::string>{"/dev/ttyS10", "/dev/ttyS10"}));
    EXPECT_EQ(f.scanner->Changed.load(), 1);
    EXPECT_EQ(f.scanner->TakeResult(),
              std::vector<std::string>{ScanFixture::entry("ttyS10", "222")});
    // TakeResult has cleared the flag.
    EXPECT_EQ(f.scanner->Changed.load(), 0);
    // The port in use is left out of the list, while ttyS2 is in it although it could not be
    // opened.
    EXPECT_STREQ(f.scanner->PortListText.c_str(), "ttyS10;ttyS2;");
    EXPECT_EQ(f.scanner->Probe.IsOpen, 0);

    // With a port in use the list never matches: the other ports are probed again.
    f.scanner->ScanPorts();
    EXPECT_EQ(f.opens(), 4u);
    EXPECT_EQ(f.scanner->Changed.load(), 0) << "same result, nothing published";
}

TEST(PortScanner, UnchangedPortsOpenNothing) {
    ScanFixture f;
    f.addSensor("ttyS1", "111");
    f.addSensor("ttyS10", "222");
    f.scanner->ScanPorts();
    EXPECT_EQ(f.opens(), 4u) << "open, then Connect reopens for the identification";
    EXPECT_EQ(f.scanner->Changed.load(), 1);
    f.scanner->ScanPorts();
    EXPECT_EQ(f.opens(), 4u);
    // The result has not been taken yet, and an unchanged scan must not clear the flag that
    // announces it.
    EXPECT_EQ(f.scanner->Changed.load(), 1) << "left as it was";
    f.scanner->TakeResult();
    f.scanner->ScanPorts();
    EXPECT_EQ(f.scanner->Changed.load(), 0) << "left as it was";
    EXPECT_EQ(f.opens(), 4u);

    // Forgetting makes the next scan probe everything and publish again.
    f.scanner->ForgetScans();
    f.scanner->ScanPorts();
    // Two sensors at two opens each, on top of the 4 before. The result is the same as last time
    // but is published again, because the earlier one was forgotten.
    EXPECT_EQ(f.opens(), 8u);
    EXPECT_EQ(f.scanner->Changed.load(), 1);
    EXPECT_EQ(f.scanner->TakeResult().size(), 2u);
}

TEST(PortScanner, RemovedSensorsShrinkTheResultAndEmptyIsPublishedOnce) {
    ScanFixture f;
    f.addSensor("ttyS1", "111");
    f.addSensor("ttyS10", "222");
    f.scanner->ScanPorts();
    EXPECT_EQ(f.scanner->TakeResult().size(), 2u);

    f.removePort("ttyS1");
    f.scanner->ScanPorts();
    EXPECT_EQ(f.scanner->Changed.load(), 1);
    EXPECT_EQ(f.scanner->TakeResult(),
              std::vector<std::string>{ScanFixture::entry("ttyS10", "222")});

    f.removePort("ttyS10");
    f.scanner->ScanPorts();
    // Going from one sensor to none is a change, so the empty result is announced too.
    EXPECT_EQ(f.scanner->Changed.load(), 1);
    EXPECT_TRUE(f.scanner->TakeResult().empty());

    f.addPort("ttyS5"); // a port without a sensor: still nothing found, nothing new
    f.scanner->ScanPorts();
    EXPECT_EQ(f.scanner->Changed.load(), 0);
}

TEST(PortScanner, PauseAfterTheFirstPortPublishesWhatWasFound) {
    ScanFixture f;
    f.addSensor("ttyS1", "111");
    f.addSensor("ttyS2", "222");
    f.addSensor("ttyS3", "333");
    // The probe's last wait on the first port is its option polling; pause from there.
    f.timing.hook = [&] {
        // Two opened paths mean that the first port has been reopened for its identification, and
        // "Get" in the written text that the polling has begun.
        if (f.line->openedPaths().size() == 2 &&
            f.line->writtenText().find("Get") != std::string::npos)
            f.scanner->Paused = 1;
    };
    f.scanner->ScanPorts();
    f.timing.hook = nullptr;
    EXPECT_EQ(f.scanner->TakeResult(),
              std::vector<std::string>{ScanFixture::entry("ttyS1", "111")});
    // Only the port reached before the pause is in the list, so the next scan sees a different
    // list and does not take the ports as unchanged.
    EXPECT_STREQ(f.scanner->PortListText.c_str(), "ttyS1;");

    f.scanner->Paused = 0;
    f.scanner->ScanPorts();
    EXPECT_EQ(f.scanner->TakeResult().size(), 3u) << "the next scan probes every port";
}

TEST(PortScanner, AbortEndsTheScanWithoutPublishing) {
    ScanFixture f;
    f.addSensor("ttyS1", "111");
    f.addSensor("ttyS2", "222");
    // The flag goes up in the first wait of the scan, while the first port is being handled.
    f.timing.hook = [&] { f.abort = 1; };
    f.scanner->ScanPorts();
    EXPECT_EQ(f.scanner->Changed.load(), 0);
    EXPECT_EQ(f.opens(), 2u) << "the first port only";
    EXPECT_EQ(f.scanner->Probe.IsOpen, 0);
    f.timing.hook = nullptr;

    // While the flag is set no scan thread starts.
    f.scanner->SetScan(1);
    EXPECT_EQ(f.scanner->threadsStarted(), 0);
    f.abort = 0;
}

TEST(PortScanner, OneScanThreadAtATime) {
    ScanFixture f;
    f.addSensor("ttyS1", "111");
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    std::atomic<bool> inScan{false};
    // Runs on the scan thread and holds it there until the test releases it. As release stays
    // true, the later scans in this test pass straight through.
    f.timing.hook = [&] {
        inScan = true;
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return release; });
    };
    f.scanner->SetScan(1);
    EXPECT_EQ(f.scanner->Scanning.load(), 1);
    EXPECT_TRUE(f.scanner->Timer->isActive());
    while (!inScan)
        std::this_thread::yield();
    EXPECT_EQ(f.scanner->Running.load(), 1);
    // Neither a repeated start nor a timer tick may add a second thread while the first is held in
    // its wait.
    f.scanner->SetScan(1);
    f.scanner->OnScanTimer();
    EXPECT_EQ(f.scanner->threadsStarted(), 1);
    {
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    // The scan thread posts its end-of-scan call and the drain runs it here, on the test's thread.
    // That call resets Running and Thread, so both are checked only after it.
    while (f.queue.drain() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(f.scanner->Running.load(), 0);
    EXPECT_EQ(f.scanner->Thread.load(), nullptr);
    EXPECT_EQ(f.scanner->Changed.load(), 1);
    EXPECT_EQ(f.scanner->TakeResult(),
              std::vector<std::string>{ScanFixture::entry("ttyS1", "111")});

    f.scanner->SetScan(0);
    EXPECT_FALSE(f.scanner->Timer->isActive());
    // Stopping the scan only stops the timer: a tick called by hand still starts a thread.
    f.scanner->OnScanTimer();
    EXPECT_EQ(f.scanner->threadsStarted(), 2);
    // A scan that ended before its end-of-scan call came is joined by the next tick.
    while (!f.scanner->Thread.load()->Finished())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    f.scanner->OnScanTimer();
    EXPECT_EQ(f.scanner->threadsStarted(), 3);
    // Calls still queued at this point are run after the scanner is gone, so they must not reach
    // into it.
    f.scanner.reset();
    EXPECT_GE(static_cast<int>(f.queue.drain()), 0) << "late end-of-scan calls do nothing";
}

TEST(PortScanner, DestructorWaitsForTheScanToEnd) {
    auto f = std::make_unique<ScanFixture>();
    f->addSensor("ttyS1", "111");
    std::atomic<bool> inScan{false};
    std::atomic<bool> leftWait{false};
    f->timing.hook = [&] {
        inScan = true;
        // The test never raises this flag itself. The scanner's destructor has to do it, or the
        // scan would stay in this loop and the reset below would not return.
        while (!f->abort.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Keeps the scan busy for a while after the abort, so a destructor that did not wait would
        // return before leftWait is set.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        leftWait = true;
    };
    f->scanner->SetScan(1);
    while (!inScan)
        std::this_thread::yield();
    const auto start = std::chrono::steady_clock::now();
    f->scanner.reset();
    EXPECT_TRUE(leftWait.load());
    // The hook sleeps 50 ms after the abort; asking for 45 leaves a little slack.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));
    EXPECT_EQ(f->abort.load(), 1) << "the flag stays set";
}

} // namespace
