#include "app/port_survey.h"

#include <algorithm>

#include "app/run_port.h"
#include "platform/files.h"
#include "platform/net_port.h"
#include "platform/port_kinds.h"
#include "platform/print_queue.h"
#include "platform/printer_devices.h"
#include "printer/port.h"
#include "state/printer_key.h"
#include "state/state_file.h"

namespace {

constexpr char DEVICE[] = "device";
constexpr char QUEUE[] = "queue";
constexpr char RECORDED[] = "recorded";
constexpr char SAVED[] = "saved";

std::string device_state(const printer_device& d) { return d.writable ? "writable" : "not writable: " + d.reason; }

// The saved port in the words of its kind; a device says its state.
std::string saved_state(int index, const std::string& name) {
    if (const char* listed = port_kind_row_of(port_kind_of(index, name)).listed) return listed;
    const std::string to_use = port_name_to_use(index, name);
    const std::string device = device_path(to_use);
    const std::string state = device_state(printer_device_at(device));
    return device == to_use ? state : device + ", " + state;
}

// The printer a port name of the survey names.
std::string key_of(const std::string& port) {
    int index = 0;
    std::string name, why;
    return parse_port_name(port, index, name, why) ? printer_key(index, name, false) : port;
}

void add_record(reachable_port& p, const record_items& r) {
    p.recorded = true;
    p.mode = r.mode;
    p.fonts = r.font_count();
}

}  // namespace

port_survey survey_ports() {
    port_survey survey;
    for (const printer_device& d : printer_devices()) survey.ports.push_back({DEVICE, d.path, device_state(d)});
    std::vector<queue_listing> queues;
    std::string default_queue;
    if (list_print_queues(queues, default_queue, survey.queue_reason)) {
        for (const queue_listing& q : queues)
            survey.ports.push_back({QUEUE, port_prefix(port_kind::queue) + q.name,
                                    q.state + (q.name == default_queue ? ", default" : "")});
    }
    // Each printer found shows its record; a printer with one that was not
    // found has a line of its own, and the saved port's comes last.
    const std::vector<recorded_printer> records = recorded_printers();
    std::vector<bool> shown(records.size());
    for (reachable_port& p : survey.ports) {
        const std::string key = key_of(p.name);
        for (size_t i = 0; i < records.size(); ++i) {
            if (records[i].key != key) continue;
            add_record(p, records[i].record);
            shown[i] = true;
        }
    }
    for (size_t i = 0; i < records.size(); ++i) {
        const recorded_printer& r = records[i];
        if (shown[i] || r.saved) continue;
        const std::string name = port_name_to_use(r.port.index, r.port.name);
        survey.ports.push_back({RECORDED, name, saved_state(r.port.index, r.port.name)});
        add_record(survey.ports.back(), r.record);
    }
    int index = 0;
    std::string name;
    kept_port(index, name);
    survey.ports.push_back({SAVED, port_name_to_use(index, name), saved_state(index, name)});
    for (const recorded_printer& r : records)
        if (r.saved) add_record(survey.ports.back(), r.record);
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
