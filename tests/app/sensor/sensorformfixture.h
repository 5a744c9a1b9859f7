#pragma once
// The sensor panel's window with its logic on a simulated sensor in virtual time, fake
// main and recording windows, and its own form-storage file in a temporary folder.

#include "app/sensor/sensorform.h"
#include "tests/sensor/panelfixture.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

struct SensorFormFixture {
    QStringList calls;
    TestDir dir;
    HookTiming timing;
    TaskQueuePoster poster;
    FakeHost host{&calls};
    FakeRecording rec{&calls};
    bool recordingExists = false;
    double day = 46000.5;
    std::atomic<int> abort{0};
    SharedPortName inUse;
    // The narrow Gaussian: its beats pass the panel's checks at any filter settings.
    sensorsim::Simulator sim{{}, {}, sensorsim::narrowGaussianModel()};
    sensorsim::FakeDevice device;
    serial::FakeSerialLine* line = nullptr;
    std::unique_ptr<TSensorForm> form; // last: goes first

    SensorFormFixture() : device(sim, [this] { return timing.now; }) {}
    ~SensorFormFixture() { form.reset(); }

    QString ini() const { return dir.path("FormSetting.ini"); }

    TSensorForm& make() {
        form.reset();
        SensorPanel::Setup s = fakeLineSetup(device, timing, poster, host, dir.path(), &line);
        s.recording = [this]() -> SensorRecordingLink* { return recordingExists ? &rec : nullptr; };
        s.clock = [this] { return day; };
        s.startTimers = false;
        form = std::make_unique<TSensorForm>(std::move(s), ini());
        form->panel().Port.setScanAbortFlag(&abort);
        form->panel().Port.setPortInUse(&inUse);
        return *form;
    }
    template <class T> T* get(const char* name) {
        T* w = form->control<T>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};
