#pragma once
// The sensor tabs of the main window's bottom panel as plain data: one tab per sensor the
// port scanner found, the active tab, the tab that was active before the last change and
// the count of detected sensors. The main window shows them in a tab bar.

#include <QString>
#include <optional>
#include <string>
#include <vector>

// Tab images: a sensor present with its port not streaming, no sensor, streaming.
inline constexpr int kImageSensor = 12;
inline constexpr int kImageNoSensor = 13;
inline constexpr int kImageStreaming = 14;

struct SensorTab {
    int id = 0; // stays the same while the tab lives; never 0
    QString name;
    QString caption;
    QString hint; // the scanner entry, then the identification of the sensor
    QString port;
    int image = kImageSensor;
    // The tab the window starts with ("Detecting sensor"), whose caption is translated.
    bool detecting = false;
};

// The tab of one scanner entry: its name, caption and port.
struct ScannerEntryTab {
    QString name;
    QString caption;
    QString port;
};

// A scanner entry is the port, " - ", a tab character and the sensor's identification text
// ("ttyUSB0 - \tVEZ V3.207D4 - 01234 - 1.0 SRS"). The port is the text before that
// separator (a device path may hold "-"); an entry without it takes its first "-" field.
// The caption is the port, "-", the second word of the identification's first "-" field
// and the part before "." of its second "-" field, untrimmed ("ttyUSB0-V3.207D4 01234 ").
// A missing field reads as empty. No tab for an entry without a port.
std::optional<ScannerEntryTab> parseScannerEntry(const std::string& entry);

class SensorTabModel {
public:
    // Starts with the one tab "Detecting sensor" with the image of no sensor, active.
    SensorTabModel();

    const std::vector<SensorTab>& tabs() const { return tabs_; }
    int count() const { return static_cast<int>(tabs_.size()); }
    // Adds a tab with the image of a present sensor; the first tab becomes active.
    // Returns its id.
    int AddSensorTab(const QString& name, const QString& caption, const QString& port);
    // Removes every tab; no tab is active afterwards, no sensor counts as found and no
    // tab is remembered as the previous one.
    void RemoveSensorTabs();

    SensorTab* find(int id);
    const SensorTab* find(int id) const;
    int indexOf(int id) const;
    // 0 when there is no tab.
    int activeId() const { return activeId_; }
    SensorTab* active() { return find(activeId_); }
    const SensorTab* active() const { return find(activeId_); }
    // False (and nothing changes) for an id that is not a tab.
    bool setActive(int id);
    bool setHint(int id, const QString& hint);
    // Empty texts when there is no active tab.
    QString activeCaption() const;
    QString activeHint() const;
    QString activePort() const;

    // The tab that was active before the last tab change; 0 for none.
    int PreviousSensorTab = 0;
    // Above 0 while the tabs show at least one detected sensor.
    int SensorsFound = 0;

private:
    std::vector<SensorTab> tabs_;
    int activeId_ = 0;
    int nextId_ = 1;
};
