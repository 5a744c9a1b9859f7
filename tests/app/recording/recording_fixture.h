#pragma once
// The recording window's collaborators for tests: a sensor panel that owns the real signal
// objects and records its calls, the shell's fakes, and the real driver on the fake line
// with the simulated sensor in virtual time.

#include "app/recording/recordingcontroller.h"
#include "fakesensorpanel.h"
#include "sensor/portfixture.h"
#include "support/fakeshelllinks.h"
#include "tools/sensorsim/fakedevice.h"

#include <QStringList>
#include <memory>

struct RecordingFixture {
    QStringList calls;
    PortFixture ports;
    sensorsim::Simulator sim{{}, {}, sensorsim::narrowGaussianModel()};
    std::unique_ptr<sensorsim::FakeDevice> device;
    FakeSensorPanel panel{&calls};
    FakeMainWindowLink main;
    FakeArchiveLink archive{&calls};
    std::unique_ptr<RecordingController> rec;
    QStringList refusals;
    int closes = 0;

    RecordingFixture() {
        device = std::make_unique<sensorsim::FakeDevice>(sim, [this] { return ports.timing.now; });
        ports.line->setPeer(device.get());
        panel.driver = ports.port.get();
        main.port = QStringLiteral("ttyS1");
        main.hint = QStringLiteral("ttyS1 - \tVEZ V3.207D4 - 01234 - 1.0 SRS");
        main.caption = QStringLiteral("ttyS1-V3.207D4 01234 ");
        main.state.RegMode = 1;
        rec = std::make_unique<RecordingController>(panel, main, &archive);
        RecordingController::WindowHooks hooks;
        hooks.refuseBinding = [this](const QString& text) { refusals << text; };
        hooks.closeWindow = [this] { ++closes; };
        rec->setHooks(hooks);
        rec->finishCreation();
    }
    ~RecordingFixture() {
        rec.reset();
        ports.port.reset(); // the driver goes before the device it talks to
    }
    TMPort& port() { return *ports.port; }
    // Reads the line until the sensor's "ADC Start" has been seen.
    bool pumpUntilStreaming(int reads = 40) {
        for (int i = 0; i < reads && port().StreamState() < 1; ++i) {
            ports.timing.now += 100;
            port().OnReadTimer();
        }
        return port().StreamState() == 1;
    }
    bool startStreaming() {
        rec->BtnStartClick();
        return pumpUntilStreaming();
    }
};
