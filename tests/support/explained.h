// The decoder's records of a byte string, for the tests that check what
// the explanation says.
#pragma once
#include <string>
#include <vector>

#include "explain/explain_decoder.h"

inline std::vector<explain_record> explained(const std::string& bytes,
                                             explain_language start = explain_language::unknown) {
    std::vector<explain_record> records;
    explain_decoder d([&](const explain_record& r) { records.push_back(r); }, start);
    d.feed(bytes);
    d.finish();
    return records;
}

// The record's command as the JSON lines name it: "copies", "text" ...
inline std::string command_of(const explain_record& r) { return kind_name(r.kind); }

// Every record: offset, language, command and description, a line each.
inline std::string listing(const std::vector<explain_record>& records) {
    std::string s;
    for (const explain_record& r : records)
        s += std::to_string(r.offset) + " " + language_name(r.language) + " " + command_of(r) + ": " + r.description +
             "\n";
    return s;
}

// What a record's field says, or "" without it.
inline std::string field_of(const explain_record& r, const char* name) {
    const explain_field* f = r.field(name);
    return f ? f->value : std::string();
}
