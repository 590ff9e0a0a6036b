#include "state/printer_key.h"

#include <cctype>

#include "platform/files.h"
#include "platform/net_port.h"
#include "platform/lpoptions.h"
#include "platform/port_kinds.h"
#include "platform/print_queue.h"
#include "platform/program_location.h"
#include "printer/port.h"

namespace {

constexpr const char* SOCKET_PREFIX = port_prefix(port_kind::network);
constexpr const char* QUEUE_PREFIX = port_prefix(port_kind::queue);

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string socket_key(const std::string& name) {
    std::string host;
    int port = 0;
    if (!parse_socket_name(name, host, port)) return name;
    host = lower(host);
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    return SOCKET_PREFIX + host + ":" + std::to_string(port);
}

std::string queue_key(const std::string& name, bool ask) {
    std::string queue = name.substr(std::char_traits<char>::length(QUEUE_PREFIX));
    if (queue.empty()) {
        std::string why;
        if (ask) service_default_queue(queue, why);
        else queue = chosen_default_queue();
    }
    return QUEUE_PREFIX + lower(queue);
}

}  // namespace

std::string printer_key(int index, const std::string& name, bool ask) {
    switch (port_kind_of(index, name)) {
        case port_kind::pc_port: return canonical_file_name(device_path(port_table_name(index)));
        case port_kind::network: return socket_key(name);
        case port_kind::queue: return queue_key(name, ask);
        case port_kind::device:
        case port_kind::output_file: break;
    }
    return canonical_file_name(device_path(name));
}

bool unresolved_key(const std::string& key) { return key == QUEUE_PREFIX; }
