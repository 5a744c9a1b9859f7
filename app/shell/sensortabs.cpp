/*
 * Turns scanner entries into tab texts and keeps the list of sensor tabs with its active id. Tabs
 * are addressed by id, and the lookups search the list, so an unknown or outdated id yields null,
 * -1 or false. Removing the tabs also clears the active id, the previous id and the sensor count,
 * which callers then fill again.
 */
#include "app/shell/sensortabs.h"

#include "core/text/charx.h"

namespace {

// A missing token and a null text both become an empty string, so callers need only one check.
std::string trimmed(const std::optional<std::string>& s) {
    CHARx c(s.value_or(std::string()));
    c.Trim();
    return c.Text() ? c.Text() : std::string();
}

QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

} // namespace

std::optional<ScannerEntryTab> parseScannerEntry(const std::string& entry) {
    static const std::string separator = " - \t";
    std::string port;
    std::optional<std::string> idField1, idField2;
    const auto sep = entry.find(separator);
    if (sep != std::string::npos) {
        port = trimmed(entry.substr(0, sep));
        CHARx rest(entry.substr(sep + separator.size()));
        idField1 = rest.Token(1, "-");
        idField2 = rest.Token(2, "-");
    } else {
        // Without the separator the port itself is field 1, so the identification fields move up
        // by one: 2 and 3 here, 1 and 2 above.
        CHARx whole(entry);
        port = trimmed(whole.Token(1, "-"));
        idField1 = whole.Token(2, "-");
        idField2 = whole.Token(3, "-");
    }
    if (port.empty()) return std::nullopt;

    CHARx first(trimmed(idField1));
    const std::string word = first.Token(2, " ").value_or(std::string());
    // Left untrimmed on purpose of the caption: in " 01234 " the leading space is what parts the
    // serial from the word before it.
    CHARx second(idField2.value_or(std::string()));
    const std::string serial = second.Token(1, ".").value_or(std::string());

    ScannerEntryTab tab;
    tab.port = fromUtf8(port);
    tab.name = QStringLiteral("Sensor") + tab.port;
    tab.caption = tab.port + QLatin1Char('-') + fromUtf8(word) + fromUtf8(serial);
    return tab;
}

SensorTabModel::SensorTabModel() {
    const int id = AddSensorTab(QStringLiteral("TabSheetDetecting"),
                                QStringLiteral("Detecting sensor"), QString());
    SensorTab* t = find(id);
    t->image = kImageNoSensor;
    t->detecting = true;
}

int SensorTabModel::AddSensorTab(const QString& name, const QString& caption,
                                 const QString& port) {
    SensorTab t;
    // The counter is not reset when tabs are removed, so an id kept from before a rebuild cannot
    // match a new tab.
    t.id = nextId_++;
    t.name = name;
    t.caption = caption;
    t.port = port;
    tabs_.push_back(t);
    // After a rebuild this makes the first entry's tab active; later tabs leave the choice alone.
    if (tabs_.size() == 1) activeId_ = t.id;
    return t.id;
}

void SensorTabModel::RemoveSensorTabs() {
    tabs_.clear();
    activeId_ = 0;
    PreviousSensorTab = 0;
    SensorsFound = 0;
}

int SensorTabModel::indexOf(int id) const {
    for (int i = 0; i < count(); ++i)
        if (tabs_[i].id == id) return i;
    return -1;
}

// The pointer leads into the vector: adding or removing tabs can invalidate it, so look it up
// again afterwards.
SensorTab* SensorTabModel::find(int id) {
    const int i = indexOf(id);
    return i < 0 ? nullptr : &tabs_[i];
}

const SensorTab* SensorTabModel::find(int id) const {
    const int i = indexOf(id);
    return i < 0 ? nullptr : &tabs_[i];
}

// PreviousSensorTab is not touched here; it is up to the caller to keep it.
bool SensorTabModel::setActive(int id) {
    if (!find(id)) return false;
    activeId_ = id;
    return true;
}

bool SensorTabModel::setHint(int id, const QString& hint) {
    SensorTab* t = find(id);
    if (!t) return false;
    t->hint = hint;
    return true;
}

QString SensorTabModel::activeCaption() const {
    const SensorTab* t = active();
    return t ? t->caption : QString();
}

QString SensorTabModel::activeHint() const {
    const SensorTab* t = active();
    return t ? t->hint : QString();
}

QString SensorTabModel::activePort() const {
    const SensorTab* t = active();
    return t ? t->port : QString();
}
