#include "explain/stream_state.h"

#include <string>

command_match cut_short(size_t n, explain_language language, const char* name, uint64_t total) {
    command_match m = matched(n, language, "truncated");
    m.rec.truncated = true;
    m.rec.description = std::string(name) + ", truncated: " + std::to_string(n) + " of " +
                        (total ? std::to_string(total) : std::string("more")) + " bytes";
    return m;
}
