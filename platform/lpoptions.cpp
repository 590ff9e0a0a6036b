#include "platform/lpoptions.h"

#include <cstdlib>
#include <fstream>
#include <strings.h>

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// "NAME/INSTANCE" is an instance of the queue NAME.
std::string queue_of(const std::string& dest) { return dest.substr(0, dest.find('/')); }

// The destination of a "Default" line (the keyword in any case), or empty.
std::string default_of(const std::string& line) {
    constexpr char KEYWORD[] = "Default";
    constexpr size_t LEN = sizeof KEYWORD - 1;
    if (line.size() <= LEN || strncasecmp(line.c_str(), KEYWORD, LEN) != 0 || (line[LEN] != ' ' && line[LEN] != '\t'))
        return {};
    const size_t start = line.find_first_not_of(" \t", LEN);
    if (start == std::string::npos) return {};
    return queue_of(line.substr(start, line.find_first_of(" \t\r", start) - start));
}

}  // namespace

std::string lpoptions_default(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            if (std::string name = default_of(line); !name.empty()) return name;
    }
    return {};
}

std::string chosen_default_queue() {
    if (std::string dest = variable("LPDEST"); !dest.empty()) return queue_of(dest);
    if (std::string printer = variable("PRINTER"); !printer.empty() && printer != "lp") return queue_of(printer);
    std::vector<std::string> files;
    if (std::string home = variable("HOME"); !home.empty()) files.push_back(home + "/.cups/lpoptions");
    std::string root = variable("CUPS_SERVERROOT");
    files.push_back((root.empty() ? std::string("/etc/cups") : root) + "/lpoptions");
    return lpoptions_default(files);
}
