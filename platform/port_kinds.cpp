#include "platform/port_kinds.h"

#include <cstring>
#include <vector>

namespace {

// "/dev/lp0" with its number counted on by `by`: "/dev/lp2".
std::string counted_on(const char* device, int by) {
    const std::string d = device;
    const size_t digits = d.find_last_not_of("0123456789") + 1;
    return d.substr(0, digits) + std::to_string(std::stoi(d.substr(digits)) + by);
}

}  // namespace

std::string pc_port_name(int index) {
    for (const port_kind_row& r : port_kinds) {
        if (r.kind != port_kind::pc_port) continue;
        const int names = r.units ? r.units : 1;
        if (index < names) return r.units ? r.prefix + std::to_string(index + 1) : r.prefix;
        index -= names;
    }
    return {};
}

bool has_port_prefix(port_kind kind, const std::string& name) {
    const char* prefix = port_prefix(kind);
    return prefix && name.compare(0, std::strlen(prefix), prefix) == 0;
}

std::string pc_port_device(const std::string& word) {
    for (const port_kind_row& r : port_kinds) {
        if (r.kind != port_kind::pc_port || word.compare(0, std::strlen(r.prefix), r.prefix) != 0) continue;
        const std::string unit = word.substr(std::strlen(r.prefix));
        if (!r.units && unit.empty()) return r.device;
        if (r.units && unit.size() == 1 && unit[0] >= '1' && unit[0] < '1' + r.units)
            return counted_on(r.device, unit[0] - '1');
    }
    return {};
}

std::string port_usage_names() {
    std::vector<std::string> names;
    for (const port_kind_row& r : port_kinds) {
        if (r.usage) names.push_back(r.usage);
        else if (r.units) names.push_back(std::string(r.prefix) + "1: to " + r.prefix + std::to_string(r.units) + ":");
    }
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return text;
}

std::string port_prompt_names() {
    std::string text;
    for (const port_kind_row& r : port_kinds)
        if (r.prompt) text += (text.empty() ? "" : ", ") + std::string(r.prompt);
    return text;
}
