#include "platform/lpoptions.h"

#include <cstdio>
#include <cstdlib>
#include <strings.h>
#include <sys/types.h>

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

// Read line by line with the C library: a stream would bring its locales
// into the program, built at every start.
std::string lpoptions_default(const std::vector<std::string>& files) {
    std::string found;
    for (const std::string& file : files) {
        std::FILE* in = std::fopen(file.c_str(), "re");
        if (!in) continue;
        char* text = nullptr;
        size_t room = 0;
        for (ssize_t n; found.empty() && (n = ::getline(&text, &room, in)) >= 0;) {
            std::string line(text, static_cast<size_t>(n));
            if (!line.empty() && line.back() == '\n') line.pop_back();
            found = default_of(line);
        }
        std::free(text);
        std::fclose(in);
        if (!found.empty()) break;
    }
    return found;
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
