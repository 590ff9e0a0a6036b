#include "app/run_port.h"

#include <cctype>

#include "printer/port.h"
#include "ui/text_field.h"

run_port_state run_port;

void reset_run_port() { run_port = run_port_state{}; }

namespace {

constexpr char FILE_PREFIX[] = "file:";
constexpr size_t FILE_PREFIX_LEN = sizeof FILE_PREFIX - 1;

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
            why = "file: needs the output file's name, as in file:out.prn";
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
    run_port.kept_index = output_port.port_index;
    run_port.kept_name = output_port.port_name;
    output_port.port_index = run_port.index;
    output_port.previous_port_index = run_port.index;
    output_port.port_name = run_port.name;
    run_port.in_use = true;
}

void note_port_chosen() { run_port.in_use = false; }

void port_to_save(int& index, std::string& name) {
    index = output_port.port_index;
    name = output_port.port_name;
    if (run_port.in_use) {
        index = run_port.kept_index;
        name = run_port.kept_name;
    }
}

run_port_aside::run_port_aside() {
    if (!run_port.in_use) return;
    output_port.port_index = run_port.kept_index;
    output_port.port_name = run_port.kept_name;
}

run_port_aside::~run_port_aside() {
    if (!run_port.in_use) return;
    run_port.kept_index = output_port.port_index;
    run_port.kept_name = output_port.port_name;
    output_port.port_index = run_port.index;
    output_port.port_name = run_port.name;
}
