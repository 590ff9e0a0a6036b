#include "explain/stream_state.h"

void enter_mode(stream_state& state, explain_language language) {
    state = stream_state{};
    state.context = language;
}

command_match cut_short(size_t n, explain_language language, const char* name, uint64_t total) {
    command_match m = matched(n, language, record_kind::truncated);
    m.rec.truncated = true;
    m.rec.expected = total;
    m.rec.description = name;
    return m;
}
