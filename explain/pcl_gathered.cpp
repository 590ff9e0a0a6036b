// The PCL commands that come by the thousand (characters of a soft font,
// raster rows) and the font characteristics: records that join the one
// before them, and their words once they are whole.
#include <string>

#include "explain/pcl_commands.h"
#include "explain/pcl_words.h"

namespace {

bool is_font_select(const explain_record& r) {
    return r.is(record_kind::font_select) || r.is(record_kind::secondary_font_select);
}

void describe_characters(explain_record& r) {
    const auto items = static_cast<long long>(r.tally.items), bytes = static_cast<long long>(r.tally.bytes);
    if (items == 1 && bytes == 0) {
        r.description = "Character code " + std::to_string(r.tally.value);
    } else {
        r.description = std::to_string(items) + (items == 1 ? " character" : " characters") + " of a soft font (" +
                        byte_count(r.tally.bytes) + " of character data)";
    }
    r.add("characters", items);
    r.add("data_bytes", bytes);
}

void describe_rows(explain_record& r) {
    const auto rows = static_cast<long long>(r.tally.items), bytes = static_cast<long long>(r.tally.bytes);
    const std::string data = " (" + byte_count(r.tally.bytes) + ")";
    r.description = rows == 0   ? "Raster plane" + data
                    : rows == 1 ? "Raster row" + data
                                : "Raster graphics: " + std::to_string(rows) + " rows" + data;
    r.add("rows", rows);
    r.add("data_bytes", bytes);
}

void describe_row_control(explain_record& r) {
    const bool mode = r.tally.letter == 'M';
    r.description =
        (mode ? "Raster compression mode " : "Raster offset ") + std::to_string(r.tally.value) + (mode ? "" : " rows");
}

// A plain number of at most 12 digits from p[i]; its end, or 0.
size_t whole_value(const uint8_t* p, size_t n, size_t i, uint64_t& value) {
    const size_t start = i;
    value = 0;
    while (i < n && i - start < 12 && p[i] >= '0' && p[i] <= '9') value = value * 10 + (p[i++] - '0');
    return i == start || i >= n || i - start == 12 ? 0 : i;
}

}  // namespace

bool merge_pcl(explain_record& into, const explain_record& next) {
    if (into.language != explain_language::pcl || next.language != explain_language::pcl) return false;
    if (is_font_select(into) && next.kind == into.kind) {
        for (const explain_field& f : next.fields) into.set(f);
        return true;
    }
    const bool characters = into.is(record_kind::font_characters) && next.is(record_kind::font_characters);
    const bool rows = into.is(record_kind::raster_rows) &&
                      (next.is(record_kind::raster_rows) || next.is(record_kind::raster_row_control));
    if (!characters && !rows) return false;
    if (!next.is(record_kind::raster_row_control)) into.tally.items += next.tally.items;
    into.tally.bytes += next.tally.bytes;
    return true;
}

void finish_pcl(explain_record& r) {
    if (!r.description.empty()) return;
    if (is_font_select(r)) describe_font_select(r);
    else if (r.is(record_kind::font_characters)) describe_characters(r);
    else if (r.is(record_kind::raster_rows)) describe_rows(r);
    else if (r.is(record_kind::raster_row_control)) describe_row_control(r);
}

bool read_gathered(const uint8_t* p, size_t n, char pc, char group, gathered_command& g) {
    size_t i = 0;
    if (!pc) {
        if (n < 5 || (p[1] != '*' && p[1] != '(')) return false;
        pc = static_cast<char>(p[1]);
        group = static_cast<char>(p[2]);
        i = 3;
    }
    if (!(pc == '*' && (group == 'c' || group == 'b')) && !(pc == '(' && group == 's')) return false;
    uint64_t value = 0;
    i = whole_value(p, n, i, value);
    if (i == 0) return false;
    const bool lower = p[i] >= 0x60;
    const char param = static_cast<char>(lower ? p[i] - 0x20 : p[i]);
    g = gathered_command{};
    g.length = i + 1;
    if (pc == '*' && group == 'c' && param == 'E' && !lower) {
        g.kind = gathered_command::characters;
        g.items = 1;
    } else if (pc == '(' && param == 'W') {
        g.kind = gathered_command::characters;
        g.data_after = value;
    } else if (group == 'b' && (param == 'W' || param == 'V')) {
        g.kind = gathered_command::rows;
        g.items = param == 'W';
        g.data_after = value;
    } else if (group == 'b' && (param == 'M' || param == 'Y') && !lower) {
        g.kind = gathered_command::row_control;
    } else {
        return false;
    }
    g.continues = lower;
    g.pc = pc;
    g.group = group;
    return true;
}
