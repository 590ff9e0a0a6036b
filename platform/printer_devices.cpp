#include "platform/printer_devices.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <unistd.h>

#include "platform/port_reason.h"

printer_device printer_device_at(const std::string& path) {
    printer_device d;
    d.path = path;
    d.writable = ::access(path.c_str(), W_OK) == 0;
    if (!d.writable) d.reason = system_reason(errno, path);
    return d;
}

// The folder is read with the C library: std::filesystem would bring the
// streams and their locales into the program.
std::vector<printer_device> printer_devices_in(const std::string& dir) {
    std::vector<std::pair<long, printer_device>> found;
    DIR* folder = ::opendir(dir.c_str());
    const std::string prefix = !dir.empty() && dir.back() == '/' ? dir : dir + "/";
    for (const struct dirent* entry; folder && (entry = ::readdir(folder));) {
        const std::string n = entry->d_name;
        if (n.size() < 3 || n.size() > 6 || n.compare(0, 2, "lp") != 0 ||
            n.find_first_not_of("0123456789", 2) != std::string::npos)
            continue;
        found.emplace_back(std::stol(n.substr(2)), printer_device_at(prefix + n));
    }
    if (folder) ::closedir(folder);
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<printer_device> devices;
    for (auto& f : found) devices.push_back(std::move(f.second));
    return devices;
}

std::vector<printer_device> printer_devices() {
    std::vector<printer_device> all = printer_devices_in("/dev/usb");
    for (printer_device& d : printer_devices_in("/dev")) all.push_back(std::move(d));
    return all;
}
