#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/run_port.h"
#include "app/startup.h"
#include "platform/files.h"
#include "platform/port_kinds.h"
#include "printer/port.h"
#include "ui/window_table.h"

namespace {

// A name of each kind as a user gives it: each PC name with its colon, a
// prefix with something after it, a path for the rest.
std::vector<std::string> names_of(const port_kind_row& r) {
    if (r.kind != port_kind::pc_port) return {r.prefix ? std::string(r.prefix) + "printer" : "/dev/usb/lp0"};
    if (!r.units) return {r.prefix};
    std::vector<std::string> names;
    for (int unit = 1; unit <= r.units; ++unit) names.push_back(r.prefix + std::to_string(unit) + ":");
    return names;
}

}  // namespace

// Every row's names are taken by -p as a port of that kind and read back as
// given; the PC names are the port menu's items in its order, each on a
// device of its own.
TEST(PortKinds, EveryKindIsTakenAsItsOwnAndReadBack) {
    reset_all_state();
    std::set<std::string> devices;
    int pc_names = 0;
    for (const port_kind_row& r : port_kinds) {
        for (const std::string& given : names_of(r)) {
            int index = -1;
            std::string name, why;
            ASSERT_TRUE(parse_port_name(given, index, name, why)) << given << ": " << why;
            EXPECT_EQ(port_kind_of(index, name), r.kind) << given;
            EXPECT_EQ(port_name_to_use(index, name), given);
            if (r.kind != port_kind::pc_port) continue;
            EXPECT_EQ(index, pc_names++) << given;
            if (index > 0) {
                EXPECT_EQ(window_table[W_PORT_MENU].items[index - 1], given);
            }
            devices.insert(device_path(given));
        }
    }
    // PRN and LPT1: are one printer; every other PC name has its own device.
    EXPECT_EQ(devices.size(), static_cast<size_t>(PORT_LAST_DEVICE));
}

// The port names the bash completion offers of its own, besides those
// `ports` lists, are PC names and prefixes of the table.
TEST(PortKinds, TheCompletionOffersNamesOfTheTable) {
    reset_all_state();
    std::ifstream in(std::string(PRINTWARDEN_SOURCE_DIR) + "/completion/printwarden");
    const std::string completion(std::istreambuf_iterator<char>(in), {});
    std::smatch m;
    ASSERT_TRUE(std::regex_search(completion, m, std::regex("printf '%s\\\\n' ((?:[A-Za-z0-9:/]+ ?)+)\n")));
    std::set<std::string> names;
    for (const port_kind_row& r : port_kinds) {
        if (r.prefix && r.kind != port_kind::pc_port) names.insert(r.prefix);
        for (const std::string& name : names_of(r))
            if (r.kind == port_kind::pc_port) names.insert(name);
    }
    const std::string offered = m[1];
    for (size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
        end = offered.find(' ', start);
        const std::string word = offered.substr(start, end - start);
        EXPECT_TRUE(names.count(word)) << word;
    }
}
