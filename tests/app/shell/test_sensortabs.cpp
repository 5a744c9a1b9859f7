/*
 * Checks how a scanner's text entry turns into a sensor tab and how the tab model keeps its active
 * tab and sensor count. Whole entries go through parseScannerEntry, and the name, caption and port
 * that come out are compared with a table. The model tests add, select and remove tabs, directly
 * or through shellsteps::rebuildTabs. Ids tie the calls together: AddSensorTab returns one,
 * setActive, find and setHint take it, and 0 stands for no tab.
 */
#include "app/shell/sensortabs.h"
#include "app/shell/shellsteps.h"

#include <gtest/gtest.h>

namespace {

const std::string kTab = "\t";

TEST(ScannerEntry, TabNamesCaptionsAndPorts) {
    struct Case {
        std::string entry;
        const char* name;
        const char* caption;
        const char* port;
    };
    // The trailing space in a caption is part of the expected text: serial field "01234 " keeps
    // it, while "01234.7" ends the caption at 01234 with no space.
    const Case cases[] = {
        {"COM3 - " + kTab + "VEZ V3.207D4 - 01234 - 1", "SensorCOM3", "COM3-V3.207D4 01234 ",
         "COM3"},
        {"ttyUSB0 - " + kTab + "VEZ V3.207D4 - 01234 - 1.0 SRS", "SensorttyUSB0",
         "ttyUSB0-V3.207D4 01234 ", "ttyUSB0"},
        {"/dev/pts/3 - " + kTab + "VEZ V3.207D4 - 01234.7 - x", "Sensor/dev/pts/3",
         "/dev/pts/3-V3.207D4 01234", "/dev/pts/3"},
        // A short reply: the missing serial reads as empty.
        {"ttyACM0 - " + kTab + "VEZ V3.207D4", "SensorttyACM0", "ttyACM0-V3.207D4", "ttyACM0"},
        // A device path with "-" keeps the whole path as its port.
        {"/dev/serial/by-id/usb-Sensor_1-if00 - " + kTab + "VEZ V3.207D4 - 01234 - 1",
         "Sensor/dev/serial/by-id/usb-Sensor_1-if00",
         "/dev/serial/by-id/usb-Sensor_1-if00-V3.207D4 01234 ",
         "/dev/serial/by-id/usb-Sensor_1-if00"},
        // Without the separator the first "-" field is the port.
        {"ttyS0 - VEZ V2.1 - 777 - 1", "SensorttyS0", "ttyS0-V2.1 777 ", "ttyS0"},
        {"ttyS1", "SensorttyS1", "ttyS1-", "ttyS1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const auto tab = parseScannerEntry(c.entry);
        ASSERT_TRUE(tab.has_value());
        EXPECT_EQ(tab->name, QString::fromUtf8(c.name));
        EXPECT_EQ(tab->caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(tab->port, QString::fromUtf8(c.port));
    }
    // Blank text, an empty port before the separator and bare dashes must give no tab, not one
    // with an empty port.
    for (const std::string& entry :
         {std::string(), std::string("  "), " - " + kTab + "VEZ V3 - 1", std::string("---")}) {
        SCOPED_TRACE(entry);
        EXPECT_FALSE(parseScannerEntry(entry).has_value());
    }
}

TEST(SensorTabModel, StartsDetectingAndTheFirstTabBecomesActive) {
    SensorTabModel m;
    ASSERT_EQ(m.count(), 1);
    EXPECT_TRUE(m.tabs()[0].detecting);
    EXPECT_EQ(m.tabs()[0].image, kImageNoSensor);
    EXPECT_EQ(m.activeCaption(), QStringLiteral("Detecting sensor"));
    EXPECT_EQ(m.SensorsFound, 0);
    EXPECT_EQ(m.PreviousSensorTab, 0);

    m.RemoveSensorTabs();
    EXPECT_EQ(m.activeId(), 0);
    EXPECT_TRUE(m.activeHint().isEmpty());
    EXPECT_TRUE(m.activePort().isEmpty());
    const int a = m.AddSensorTab(QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("pa"));
    const int b = m.AddSensorTab(QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("pb"));
    EXPECT_NE(a, b);
    // The first tab added to an empty model becomes active by itself; adding the second does not
    // take that over.
    EXPECT_EQ(m.activeId(), a);
    EXPECT_EQ(m.find(b)->image, kImageSensor);
    EXPECT_TRUE(m.setActive(b));
    EXPECT_EQ(m.activePort(), QStringLiteral("pb"));
    // An unknown id is refused and leaves the active tab as it was.
    EXPECT_FALSE(m.setActive(999));
    EXPECT_EQ(m.activeId(), b);
}

TEST(SensorTabModel, RemovingTheTabsForgetsTheSensorsAndThePreviousTab) {
    // The panel removes the tabs on a port loss; the next inspection must probe again and
    // the tab guard must not bring back a freed tab.
    SensorTabModel m;
    shellsteps::rebuildTabs(m, {"ttyUSB0 - " + kTab + "VEZ V3.207D4 - 01234 - 1"});
    shellsteps::notePreviousTab(m, -1);
    // Both values must be non-zero here, or the zeros after RemoveSensorTabs would prove nothing.
    ASSERT_EQ(m.SensorsFound, 1);
    ASSERT_NE(m.PreviousSensorTab, 0);
    const int tabId = m.activeId();
    m.RemoveSensorTabs();
    EXPECT_EQ(m.SensorsFound, 0);
    EXPECT_EQ(m.PreviousSensorTab, 0);
    EXPECT_FALSE(m.setHint(tabId, QStringLiteral("x")));
}

} // namespace
