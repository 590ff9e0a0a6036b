#include "state/printer_key.h"

#include <cctype>

#include "platform/files.h"
#include "platform/net_port.h"
#include "platform/lpoptions.h"
#include "platform/print_queue.h"
#include "platform/program_location.h"
#include "printer/port.h"

namespace {

constexpr char QUEUE_PREFIX[] = "cups:";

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
    return "socket://" + host + ":" + std::to_string(port);
}

std::string queue_key(const std::string& name, bool ask) {
    std::string queue = name.substr(sizeof QUEUE_PREFIX - 1);
    if (queue.empty()) {
        std::string why;
        if (ask) service_default_queue(queue, why);
        else queue = chosen_default_queue();
    }
    return QUEUE_PREFIX + lower(queue);
}

}  // namespace

std::string printer_key(int index, const std::string& name, bool ask) {
    if (is_device_port(index)) return canonical_file_name(device_path(port_table_name(index)));
    if (index == PORT_OTHER && is_socket_name(name)) return socket_key(name);
    if (index == PORT_OTHER && is_queue_name(name)) return queue_key(name, ask);
    return canonical_file_name(device_path(name));
}

bool unresolved_key(const std::string& key) { return key == QUEUE_PREFIX; }
