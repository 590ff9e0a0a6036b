// The printer devices of this system: USB printers (/dev/usb/lp0 ...) and
// parallel ports (/dev/lp0 ...), and whether this user may write them.
#pragma once
#include <string>
#include <vector>

struct printer_device {
    std::string path;
    bool writable = false;
    std::string reason;  // why not, in words
};

// Whether this user may write the device at `path`, asked without opening
// it (opening a port can make a printer act).
printer_device printer_device_at(const std::string& path);
// The devices named lp0, lp1 ... in `dir`, lowest number first.
std::vector<printer_device> printer_devices_in(const std::string& dir);
// Those of /dev/usb, then those of /dev.
std::vector<printer_device> printer_devices();
