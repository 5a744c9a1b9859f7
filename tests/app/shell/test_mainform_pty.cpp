// The main window, the sensor panel and the port scanner as the program builds them,
// against the simulated sensor on a real pseudo-terminal, in real time: the scanner finds
// the sensor through the system's port list, the frame shows its tab and identifies it,
// and when the sensor vanishes the tabs fall back to "Sensor not found".

#include "app/shell/mainform.h"
#include "app/sensor/sensorform.h"
#include "platform/serial/portlister.h"
#include "platform/serial/serialline.h"
#include "platform/shell/windowregistry.h"
#include "platform/translations/languagemanager.h"
#include "sensor/comportwait.h"
#include "support/eventwait.h"
#include "support/tempdir.h"
#include "tools/sensorsim/ptydevice.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// The variable this test hands the simulator's path through, so that the real port list
// (the machine's serial ports plus the named paths) is what the scanner walks.
constexpr const char* kPortsVariable = "PULSE_TEST_MAINFORM_PTY_PORTS";

struct ProgramOnPty {
    TestDir dir;
    std::unique_ptr<sensorsim::PtyDevice> device = std::make_unique<sensorsim::PtyDevice>();
    QString path = QString::fromStdString(device->path());
    LanguageManager language;
    WindowRegistry registry;
    // Reverse order of their end, as the program keeps them: the frame goes first.
    std::unique_ptr<TSensorForm> panel;
    std::unique_ptr<TMainForm> frame;

    ProgramOnPty() {
        ::setenv(kPortsVariable, device->path().c_str(), 1);
        auto lister = std::make_shared<serial::SystemPortLister>(kPortsVariable);
        const QString ini = dir.path(QStringLiteral("FormSetting.ini"));
        frame = std::make_unique<TMainForm>(
            registry, language,
            std::make_unique<TComPortWait>(serial::makeSystemSerialLine(), lister), ini);
        frame->showError = [](const QString& text) { ADD_FAILURE() << text.toStdString(); };
        SensorPanel::Setup setup;
        setup.host = frame.get();
        setup.lister = lister;
        setup.recording = [] { return nullptr; };
        setup.folder = dir.path();
        panel = std::make_unique<TSensorForm>(std::move(setup), ini);
        registry.SensorForm = panel.get();
        frame->setSensorPanel(panel.get());
        frame->show();
    }
    ~ProgramOnPty() {
        frame.reset();
        panel.reset();
        ::unsetenv(kPortsVariable);
    }

    const SensorTab* tabOnDevice() const {
        for (const SensorTab& tab : frame->tabs().tabs())
            if (tab.port == path) return &tab;
        return nullptr;
    }
};

} // namespace

TEST(MainFormPty, FindsIdentifiesAndLosesTheSimulatedSensor) {
    ProgramOnPty p;
    ASSERT_TRUE(p.device->ok()) << p.device->error();

    ASSERT_TRUE(waitFor([&] { return p.tabOnDevice() != nullptr; }, 60000))
        << "no tab for " << p.path.toStdString();
    const SensorTab* tab = p.tabOnDevice();
    EXPECT_EQ(tab->caption, p.path + QStringLiteral("-V3.207D4 01234 "));
    EXPECT_EQ(tab->image, kImageSensor);
    EXPECT_GE(p.frame->tabs().SensorsFound, 1);

    // The frame identifies the active tab's sensor through the panel once the tabs are built.
    const QString identified = p.path + QStringLiteral(" - VEZ V3.207D4 - 01234 - 1.0 SRS");
    ASSERT_TRUE(waitFor(
        [&] {
            const SensorTab* t = p.tabOnDevice();
            return t && t->hint == identified;
        },
        60000))
        << "hint: " << (p.tabOnDevice() ? p.tabOnDevice()->hint.toStdString() : "no tab");
    EXPECT_EQ(p.panel->panel().controls.EditSN, QStringLiteral("VEZ V3.207D4-01234"));
    const auto* editSN = p.panel->findChild<QLineEdit*>(QStringLiteral("EditSN"));
    ASSERT_NE(editSN, nullptr);
    EXPECT_EQ(editSN->text(), QStringLiteral("VEZ V3.207D4-01234"));
    EXPECT_TRUE(waitFor([&] { return p.frame->SensorPort && p.frame->SensorPort->IsOpen == 0; },
                        30000));

    p.device->vanish();
    ASSERT_TRUE(waitFor(
        [&] {
            const auto& tabs = p.frame->tabs();
            return tabs.count() == 1 && tabs.SensorsFound == 0 &&
                   tabs.tabs().front().image == kImageNoSensor;
        },
        60000));
    EXPECT_EQ(p.frame->tabs().tabs().front().caption, QStringLiteral("Sensor not found"));
}
