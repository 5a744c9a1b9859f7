/*
 * Builds the list of port names for the scan, either from Qt's port list plus an environment
 * variable or from a list held in memory. The system lister keeps no list between calls, so each
 * call sees the ports and the variable as they are then.
 */
#include "platform/serial/portlister.h"

#include <QSerialPortInfo>
#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>

namespace serial {

bool isCharacterDevice(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

SystemPortLister::SystemPortLister(std::string extraPortsVariable)
    : variable_(std::move(extraPortsVariable)) {}

std::optional<std::vector<std::string>> SystemPortLister::listPorts() {
    std::vector<std::string> names;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const auto& info : ports)
        names.push_back(info.portName().toStdString());
    // Sorted before the extra paths are added, so those stay at the end in the order the variable
    // gives them.
    std::sort(names.begin(), names.end());
    if (const char* extra = std::getenv(variable_.c_str())) {
        std::string all = extra;
        std::size_t start = 0;
        // For "a:b" the pieces start at 0 and 2, and start = 4 ends the loop. A trailing ':'
        // yields one empty piece, which is dropped below.
        while (start <= all.size()) {
            std::size_t end = all.find(':', start);
            if (end == std::string::npos) end = all.size();
            std::string path = all.substr(start, end - start);
            // A simulator that has closed its end leaves no device behind, and the
            // port must then drop out of the list.
            if (!path.empty() && isCharacterDevice(path) &&
                std::find(names.begin(), names.end(), path) == names.end())
                names.push_back(path);
            start = end + 1;
        }
    }
    return names;
}

void FixedPortLister::setPorts(std::vector<std::string> ports) {
    std::lock_guard lock(mutex_);
    ports_ = std::move(ports);
}

void FixedPortLister::setFailing(bool failing) {
    std::lock_guard lock(mutex_);
    failing_ = failing;
}

std::optional<std::vector<std::string>> FixedPortLister::listPorts() {
    std::lock_guard lock(mutex_);
    if (failing_) return std::nullopt;
    return ports_;
}

std::shared_ptr<PortLister> defaultPortLister() {
    // Built on the first call, and every caller shares this one object.
    static const std::shared_ptr<PortLister> lister = std::make_shared<SystemPortLister>();
    return lister;
}

} // namespace serial
