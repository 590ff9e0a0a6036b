#include "app/port_survey.h"

#include <algorithm>

#include "app/run_port.h"
#include "platform/files.h"
#include "platform/net_port.h"
#include "platform/print_queue.h"
#include "platform/printer_devices.h"
#include "printer/port.h"

namespace {

constexpr char DEVICE[] = "device";
constexpr char QUEUE[] = "queue";
constexpr char SAVED[] = "saved";

std::string device_state(const printer_device& d) { return d.writable ? "writable" : "not writable: " + d.reason; }

// The saved port in the words of its kind; a device says its state.
std::string saved_state(int index, const std::string& name) {
    if (index == PORT_FILE) return "output file";
    if (is_socket_name(name)) return "network printer";
    if (is_queue_name(name)) return "print queue";
    const std::string to_use = port_name_to_use(index, name);
    const std::string device = device_path(to_use);
    const std::string state = device_state(printer_device_at(device));
    return device == to_use ? state : device + ", " + state;
}

}  // namespace

port_survey survey_ports() {
    port_survey survey;
    for (const printer_device& d : printer_devices()) survey.ports.push_back({DEVICE, d.path, device_state(d)});
    std::vector<queue_listing> queues;
    std::string default_queue;
    if (list_print_queues(queues, default_queue, survey.queue_reason)) {
        for (const queue_listing& q : queues)
            survey.ports.push_back({QUEUE, "cups:" + q.name, q.state + (q.name == default_queue ? ", default" : "")});
    }
    int index = 0;
    std::string name;
    kept_port(index, name);
    survey.ports.push_back({SAVED, port_name_to_use(index, name), saved_state(index, name)});
    return survey;
}

std::vector<std::string> other_printer_names(const port_survey& survey) {
    std::vector<std::string> names;
    for (const reachable_port& p : survey.ports) {
        // An output file is chosen as "Output to a File".
        int index = 0;
        std::string name, why;
        if (parse_port_name(p.name, index, name, why) && index == PORT_FILE) continue;
        if (std::find(names.begin(), names.end(), p.name) == names.end()) names.push_back(p.name);
    }
    return names;
}
