#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/port_link.h"
#include "platform/printer_devices.h"

namespace fs = std::filesystem;

// Devices named lpN only, by their number (lp10 after lp2), each with
// whether this user may write it.
TEST(PrinterDevices, ListedByNumberWithTheirAccess) {
    const fs::path dir = fs::temp_directory_path() / ("pw-devices-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const char* n : {"lp10", "lp2", "lp0", "lpx", "lp", "tty0", "lp1234567"}) std::ofstream(dir / n) << "";
    fs::permissions(dir / "lp2", fs::perms::owner_read);
    const std::vector<printer_device> found = printer_devices_in(dir.string());
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].path, (dir / "lp0").string());
    EXPECT_EQ(found[1].path, (dir / "lp2").string());
    EXPECT_EQ(found[2].path, (dir / "lp10").string());
    EXPECT_TRUE(found[0].writable);
    // Root may write whatever the bits say.
    if (::geteuid() != 0) {
        EXPECT_FALSE(found[1].writable);
        EXPECT_EQ(found[1].reason.compare(0, 17, "Permission denied"), 0) << found[1].reason;
    }
    EXPECT_EQ(first_usb_printer(dir.string()), (dir / "lp0").string());
    EXPECT_FALSE(printer_device_at((dir / "gone").string()).writable);
    EXPECT_EQ(printer_device_at((dir / "gone").string()).reason, "No such file or directory");
    EXPECT_TRUE(printer_devices_in((dir / "none").string()).empty());
    fs::remove_all(dir);
}
