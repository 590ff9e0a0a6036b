#include "app/many_printers.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/run_port.h"
#include "platform/child_runs.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/printable_text.h"

namespace {

constexpr char SAID[] = "printwarden: ";

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// A printer's reasons on one line, without the program's name before each.
std::string joined(const std::string& err) {
    std::string all;
    for (std::string line : lines_of(err)) {
        if (line.compare(0, sizeof SAID - 1, SAID) == 0) line.erase(0, sizeof SAID - 1);
        if (line.empty()) continue;
        all += (all.empty() ? "" : "; ") + line;
    }
    return all;
}

}  // namespace

void run_on_each_printer(int (*action)(int, char**), int argc, char** argv) {
    const std::vector<named_port> ports = run_port.all;
    // Ctrl-C stops each printer's transfer, and they say so; this process
    // waits for them.
    write_stop_scope stoppable([] { return false; });
    const std::vector<child_result> results = run_in_children(static_cast<int>(ports.size()), [&](int i) {
        const named_port& p = ports[static_cast<size_t>(i)];
        run_port.index = p.index;
        run_port.name = p.name;
        run_port.all = {p};
        action(argc, argv);
    });
    int status = EXIT_DONE;
    for (size_t i = 0; i < ports.size(); ++i) {
        const child_result& r = results[i];
        const std::string port = shown_name(ports[i].as_given);
        for (const std::string& line : lines_of(r.out)) platform().write_stdout(port + ": " + line + "\n");
        const std::string said = joined(r.err);
        if (r.status == EXIT_DONE) {
            platform().write_stdout(port + ": done" + (said.empty() ? "" : "; " + said) + "\n");
        } else {
            platform().write_stderr(SAID + port + ": " +
                                    (said.empty() ? "ended with status " + std::to_string(r.status) : said) + "\n");
        }
        status = std::max(status, r.status);
    }
    end_program(status);
}
