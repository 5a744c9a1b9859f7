// Streaming, presence and scanning against simulated sensors on real pseudo-terminals, in
// real time.

#include "sensor/comportwait.h"
#include "tools/sensorsim/ptydevice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdlib>
#include <gtest/gtest.h>
#include <list>

namespace {

constexpr double MvPerStep = 0.8056640625;

std::unique_ptr<TMPort> driverFor(const std::vector<std::string>& ports, QStringList& log) {
    auto port = std::make_unique<TMPort>(serial::makeSystemSerialLine(),
                                         std::make_shared<serial::FixedPortLister>(ports));
    port->OnLog = [&log](const QString& s) { log << s.mid(13); };
    return port;
}

TEST(StreamPty, FiveSecondsOfTheSimulatorsWaveform) {
    // The narrow Gaussian: each sample is a function of its index alone.
    sensorsim::PtyDevice device({}, {}, sensorsim::narrowGaussianModel());
    ASSERT_TRUE(device.ok()) << device.error();
    QStringList log;
    auto port = driverFor({device.path()}, log);
    ASSERT_EQ(port->Connect(device.path()), 1) << log.join('\n').toStdString();

    std::vector<double> got;
    port->OnData = [&] { got.insert(got.end(), port->Samples, port->Samples + port->SampleCount); };
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(port->Run(), 1);
    WaitMs(5000 - clock.elapsed());
    port->OnData = nullptr;
    const double ranSeconds = clock.elapsed() / 1000.0;
    EXPECT_EQ(port->StreamState(), 1);
    // The sensor's "ADC Start" starts the stream; when a loaded machine reads so late that
    // the text has left the driver's byte ring, the valid frames start it instead.
    EXPECT_TRUE(log.contains("Start data") || log.contains("Auto Start data"))
        << log.join('\n').toStdString();

    // 377 Hz for the time it ran (five seconds, more on a loaded machine), less the time
    // to the first "Run" and the batch that carried "ADC Start"; a read held up for long
    // on a loaded machine drops the backlog beyond one read, so only a floor is sure.
    EXPECT_GT(got.size(), 1000u);
    EXPECT_LT(double(got.size()), 377.0 * ranSeconds + 40.0);
    long long first = -1;
    for (long long n = 0; n < 400 && first < 0; ++n) {
        bool match = got.size() > 20;
        for (int k = 0; k < 20 && match; ++k)
            match = got[k] == (sensorsim::Simulator::sampleValue(n + k) - 2048) * MvPerStep;
        if (match) first = n;
    }
    ASSERT_GE(first, 0);
    for (std::size_t k = 0; k < got.size(); ++k)
        ASSERT_DOUBLE_EQ(got[k], (sensorsim::Simulator::sampleValue(first + k) - 2048) * MvPerStep)
            << k;
    EXPECT_NEAR(port->Speed.Rate, 377.0, 8.0);
    port->Close();
}

TEST(StreamPty, UnpluggedSensorIsNoticedByThePresenceTimer) {
    sensorsim::PtyDevice device;
    ASSERT_TRUE(device.ok()) << device.error();
    const char* variable = "PULSE_TEST_PORTS_UNPLUG";
    ::setenv(variable, device.path().c_str(), 1);
    QStringList log;
    auto port = driverFor({}, log);
    port->setPortLister(std::make_shared<serial::SystemPortLister>(variable));
    int lost = 0;
    port->OnLost = [&] { ++lost; };
    ASSERT_EQ(port->Connect(device.path()), 1) << log.join('\n').toStdString();
    ASSERT_EQ(port->Run(), 1);
    WaitMs(400);
    EXPECT_TRUE(port->PresenceTimer->isActive());
    EXPECT_EQ(lost, 0);

    // How soon is for the benchmarks: on a loaded machine a 300 ms timer may take seconds.
    device.vanish();
    QElapsedTimer clock;
    clock.start();
    while (!lost && clock.elapsed() < 30000)
        WaitMs(20);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(port->StreamState(), -1);
    ::unsetenv(variable);
}

TEST(ScanPty, ScannerFindsEachSimulator) {
    std::list<sensorsim::PtyDevice> devices;
    std::vector<std::string> paths;
    for (const char* serial : {"10001", "10002", "10003"}) {
        devices.emplace_back(sensorsim::Identity{serial});
        ASSERT_TRUE(devices.back().ok()) << devices.back().error();
        paths.push_back(devices.back().path());
    }
    std::atomic<int> abort{0};
    SharedPortName inUse;
    TComPortWait scanner(serial::makeSystemSerialLine(),
                         std::make_shared<serial::FixedPortLister>(paths));
    scanner.setScanAbortFlag(&abort);
    scanner.setPortInUse(&inUse);
    scanner.SetScan(1);
    QElapsedTimer clock;
    clock.start();
    while (scanner.Running.load() && clock.elapsed() < 20000)
        WaitMs(50);
    ASSERT_EQ(scanner.Running.load(), 0);
    ASSERT_EQ(scanner.Changed.load(), 1);
    const auto found = scanner.TakeResult();
    ASSERT_EQ(found.size(), 3u);
    const char* serials[] = {"10001", "10002", "10003"};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(found[i], paths[i] + " - \tVEZ V3.207D4 - " + serials[i] + " - 1.0 SRS");
    scanner.SetScan(0);
}

} // namespace
