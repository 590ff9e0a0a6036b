// The kinds of port a name can give, one row each: what the name begins
// with, how the usage and the port prompt show it, what `ports` says of it
// and, for the PC names, their devices. Read wherever a port name is
// opened, taken from -p, listed, made a record's key or shown.
#pragma once
#include <cstddef>
#include <string>

enum class port_kind { pc_port, device, network, queue, output_file };

struct port_kind_row {
    port_kind kind;
    // What a name of the kind begins with; a PC port: its word, followed by
    // its unit when it has units. Null: any other name (a path).
    const char* prefix;
    const char* usage;   // the name as -p's usage shows it; null for a PC port, made from prefix and units
    const char* prompt;  // the name on the "Other Printer" prompt's help line; null: the prompt takes none
    const char* listed;  // what `ports` says of the saved port of the kind; null: its device's state
    const char* device;  // a PC port: the device of its unit 1 (or of the word alone); later units count on
    int units;           // a PC port: its units, 0 for a word alone
};

// clang-format off
inline constexpr port_kind_row port_kinds[] = {
    {port_kind::pc_port, "PRN", nullptr, nullptr, nullptr, "/dev/lp0", 0},
    {port_kind::pc_port, "LPT", nullptr, nullptr, nullptr, "/dev/lp0", 5},
    {port_kind::pc_port, "COM", nullptr, nullptr, nullptr, "/dev/ttyS0", 5},
    {port_kind::device, nullptr, "a device path", "/dev/...", nullptr, nullptr, 0},
    {port_kind::network, "socket://", "socket://HOST[:PORT]", "socket://HOST[:PORT]", "network printer", nullptr, 0},
    {port_kind::queue, "cups:", "cups:QUEUE (cups: the default queue)", "cups:QUEUE", "print queue", nullptr, 0},
    {port_kind::output_file, "file:", "file:NAME (an output file, created or added to)", nullptr, "output file",
     nullptr, 0},
};
// clang-format on

// The PC names in the order of the port numbers "prev.dat" keeps: PRN,
// LPT1 to LPT5, COM1 to COM5.
constexpr int pc_port_name_count() {
    int n = 0;
    for (const port_kind_row& r : port_kinds)
        if (r.kind == port_kind::pc_port) n += r.units ? r.units : 1;
    return n;
}
// The PC name of number `index` ("LPT1"), or "".
std::string pc_port_name(int index);

// The row of a kind (the first, for the PC ports).
constexpr const port_kind_row& port_kind_row_of(port_kind kind) {
    for (const port_kind_row& r : port_kinds)
        if (r.kind == kind) return r;
    return port_kinds[0];
}
constexpr const char* port_prefix(port_kind kind) { return port_kind_row_of(kind).prefix; }
// The name begins with the kind's prefix ("socket://...").
bool has_port_prefix(port_kind kind, const std::string& name);

// The device of a PC name in upper case without its colon ("LPT2" is
// /dev/lp1); empty for any other name.
std::string pc_port_device(const std::string& word);

// -p's names, for its usage: "LPT1: to LPT5:, COM1: to COM5:, a device
// path, ... or file:NAME (...)".
std::string port_usage_names();
// The names the "Other Printer" prompt takes: "/dev/..., socket://..., ...".
std::string port_prompt_names();
