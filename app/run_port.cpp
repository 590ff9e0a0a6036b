#include "app/run_port.h"

#include <cctype>

#include "platform/port_kinds.h"
#include "printer/port.h"
#include "state/printer_records.h"
#include "state/state_file.h"
#include "ui/text_field.h"

run_port_state run_port;

void reset_run_port() { run_port = run_port_state{}; }

namespace {

constexpr const char* FILE_PREFIX = port_prefix(port_kind::output_file);
constexpr size_t FILE_PREFIX_LEN = std::char_traits<char>::length(FILE_PREFIX);

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

bool parse_port_name(const std::string& text, int& index, std::string& name, std::string& why) {
    if (text.empty()) {
        why = "an empty port name";
        return false;
    }
    if (text.size() > static_cast<size_t>(LONG_NAME_MAX)) {
        why = "a port name longer than " + std::to_string(LONG_NAME_MAX) + " characters";
        return false;
    }
    std::string word = upper(text);
    if (word.back() == ':') word.pop_back();
    for (int i = 0; i < PORT_OTHER; ++i) {
        if (word == port_table_name(i)) {
            index = i;
            name = port_table_name(i);
            return true;
        }
    }
    if (text.compare(0, FILE_PREFIX_LEN, FILE_PREFIX) == 0) {
        if (text.size() == FILE_PREFIX_LEN) {
            why = FILE_PREFIX + std::string(" needs the output file's name, as in ") + FILE_PREFIX + "out.prn";
            return false;
        }
        index = PORT_FILE;
        name = text.substr(FILE_PREFIX_LEN);
        return true;
    }
    index = PORT_OTHER;
    name = text;
    return true;
}

std::string port_name_to_use(int index, const std::string& name) {
    if (index == PORT_FILE) return FILE_PREFIX + name;
    if (index == PORT_OTHER) return name;
    std::string table = port_table_name(index);
    return index == 0 ? table : table + ":";
}

void take_run_port() {
    if (!run_port.given) return;
    keep_saved_port_aside();
    output_port.port_index = run_port.index;
    output_port.previous_port_index = run_port.index;
    output_port.port_name = run_port.name;
    use_printer_record(run_port.index, run_port.name);
}

void note_port_chosen() {
    save_port_in_use();
    use_printer_record(output_port.port_index, output_port.port_name);
}

void kept_port(int& index, std::string& name) {
    const saved_port port = port_to_save();
    index = port.index;
    name = port.index == PORT_OTHER || port.index == PORT_FILE ? port.name : port_table_name(port.index);
}

std::string port_in_use_name() { return port_name_to_use(output_port.port_index, output_port.port_name); }
