#include "explain/explain_decoder.h"

#include <array>
#include <bit>
#include <cstring>
#include <string_view>
#include <utility>

#include "explain/explain_render.h"
#include "explain/initial_conditions.h"
#include "explain/job_start.h"
#include "explain/kelm_commands.h"
#include "explain/pcl_commands.h"
#include "explain/printer_words.h"

namespace {

constexpr uint8_t ESC = 0x1B;
constexpr size_t FIRST_COMMANDS = 6;

// What a byte of KELM, PCL or an unknown mode is outside a command.
enum byte_class : uint8_t { TEXT, DATA, FILL, FORM_FEED, ESCAPE };

constexpr std::array<uint8_t, 256> byte_classes = [] {
    std::array<uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = b >= 0x20 ? TEXT : DATA;
    for (int b : {0x08, 0x09, 0x0A, 0x0D, 0x0E, 0x0F}) t[b] = TEXT;
    t[0x00] = FILL;
    t[0x0C] = FORM_FEED;
    t[ESC] = ESCAPE;
    return t;
}();

bool is_run(const explain_record& r) { return is_what(r, "text") || is_what(r, "data") || is_what(r, "fill"); }

// Text this short between binary bytes is binary too.
constexpr uint64_t SHORT_TEXT = 8;

std::string run_description(const explain_record& r) {
    return run_text(is_what(r, "text"), r.length);
}

size_t same_class_end(const uint8_t* p, size_t i, size_t n, uint8_t c) {
    while (i < n && byte_classes[p[i]] == c) ++i;
    return i;
}

// Where the text from p[i] ends: eight bytes at a time, a byte below 0x20
// (the only ones that may not be text) looked at in the table.
size_t text_end(const uint8_t* p, size_t i, size_t n) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
        while (i + 8 <= n) {
            uint64_t x;
            std::memcpy(&x, p + i, 8);
            const uint64_t low = (x - 0x20 * ones) & ~x & highs;
            if (low == 0) {
                i += 8;
                continue;
            }
            const size_t k = i + static_cast<size_t>(std::countr_zero(low) >> 3);
            if (byte_classes[p[k]] != TEXT) return k;
            i = k + 1;
        }
    }
    return same_class_end(p, i, n, TEXT);
}

// A byte of no known mode may begin a PJL line, a PostScript job or HP-GL.
bool may_begin_job(uint8_t b) { return b == '@' || b == '%' || b == 0x04 || (b >= 'A' && b <= 'Z'); }

}  // namespace

explain_decoder::explain_decoder(record_handler on_record, explain_language start)
    : on_record_(std::move(on_record)), active_(start), hpgl_(*this, state_), ps_(*this, state_) {
    state_.context = start;
    buf_.reserve(COMMAND_VIEW);
}

void explain_decoder::feed(const void* bytes, size_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    totals_.bytes += n;
    while (n > 0) {
        const size_t used = step(p, n, false);
        p += used;
        n -= used;
    }
}

size_t explain_decoder::step(const uint8_t* p, size_t n, bool at_end) {
    const explain_language before = state_.context;
    const uint64_t at = offset_;
    const size_t held = buf_.size();
    size_t used = process(p, n, at_end);
    // Every call takes a byte or changes something; never loop in place.
    if (used == 0 && n > 0 && state_.context == before && offset_ == at && buf_.size() == held) used = plain_byte(p);
    return used;
}

void explain_decoder::finish() {
    while (!buf_.empty()) process(nullptr, 0, true);
    if (skip_left_ > 0 && skip_pending_) {
        pending_.truncated = true;
        skip_left_ = 0;
        skip_pending_ = false;
    } else if (skip_left_ > 0) {
        const uint64_t total = skip_.length + skip_left_;
        skip_.truncated = true;
        skip_.description += " (truncated: " + std::to_string(skip_.length) + " of " + byte_count(total) + ")";
        skip_left_ = 0;
        put(std::move(skip_));
    }
    close_run();
    if (active_ == explain_language::postscript) ps_.flush(true);
    if (active_ == explain_language::hpgl) hpgl_.flush(true);
    if (has_pending_) emit(pending_);
    has_pending_ = false;
}

std::string explain_decoder::summary() const { return explain_summary(totals_); }

size_t explain_decoder::process(const uint8_t* p, size_t n, bool at_end) {
    if (skip_left_ > 0) {
        const size_t take = skip_left_ < n ? static_cast<size_t>(skip_left_) : n;
        (skip_pending_ ? pending_ : skip_).length += take;
        skip_left_ -= take;
        offset_ += take;
        if (skip_left_ == 0 && !skip_pending_) put(std::move(skip_));
        if (skip_left_ == 0) skip_pending_ = false;
        return take;
    }
    if (!buf_.empty()) return take_buffered(p, n, at_end);
    if (state_.context != active_) {
        flush_reader();
        active_ = state_.context;
    }
    size_t k = 0;
    switch (state_.context) {
        case explain_language::postscript: k = ps_.read(p, n, offset_); break;
        case explain_language::hpgl: k = hpgl_.read(p, n, offset_); break;
        default: return scan_runs(p, n, at_end);
    }
    offset_ += k;
    if (k < n && p[k] == ESC && state_.context == active_) return k + start_command(p + k, n - k, at_end);
    return k;
}

size_t explain_decoder::scan_runs(const uint8_t* p, size_t n, bool at_end) {
    size_t i = 0;
    while (i < n) {
        const uint8_t c = byte_classes[p[i]];
        if (c == ESCAPE) return i + start_command(p + i, n - i, at_end);
        if (state_.context == explain_language::unknown && run_kind_ == run_kind::none && may_begin_job(p[i]))
            return i + start_command(p + i, n - i, at_end);
        if (c == FORM_FEED) {
            close_run();
            explain_record r;
            r.offset = offset_++;
            r.length = 1;
            r.take_first(p + i, 1);
            r.language = state_.context;
            r.what = "form_feed";
            r.description = "Form Feed";
            put(std::move(r));
            ++i;
            continue;
        }
        const size_t j = c == TEXT ? text_end(p, i + 1, n) : same_class_end(p, i + 1, n, c);
        extend_run(c == TEXT ? run_kind::text : c == FILL ? run_kind::fill : run_kind::data, p + i, j - i);
        i = j;
    }
    return n;
}

// Characters of a soft font and raster rows come by the thousand: each one
// that joins the record before it is counted into it at once.
size_t explain_decoder::gather(const uint8_t* p, size_t n) {
    if (!has_pending_ || run_kind_ != run_kind::none || pending_.language != explain_language::pcl ||
        pending_.offset + pending_.length != offset_ || state_.context == explain_language::postscript)
        return 0;
    const bool characters = is_what(pending_, "font_characters");
    if (!characters && !is_what(pending_, "raster_rows")) return 0;
    // Those that follow each other in this piece are taken in one go.
    size_t used = 0;
    gathered_command g;
    while (used < n && p[used] == ESC && read_gathered(p + used, n - used, g) &&
           characters == (g.kind == gathered_command::characters)) {
        if (pending_.first_count == pending_.length) pending_.take_first(p + used, g.length);
        pending_.length += g.length;
        pending_.tally.items += g.items;
        pending_.tally.bytes += g.data_after;
        offset_ += g.length;
        used += g.length;
        const uint64_t here = n - used;
        const uint64_t data = g.data_after < here ? g.data_after : here;
        pending_.length += data;
        offset_ += data;
        used += static_cast<size_t>(data);
        if (data < g.data_after) {
            skip_left_ = g.data_after - data;
            skip_pending_ = true;
            break;
        }
    }
    return used;
}

size_t explain_decoder::start_command(const uint8_t* p, size_t n, bool at_end) {
    if (const size_t gathered = gather(p, n)) return gathered;
    stream_state trial = state_;
    command_match m = try_command(p, n, at_end, trial);
    if (m.status == command_match::need_more && n < COMMAND_VIEW) {
        buf_.assign(p, p + n);
        return n;
    }
    if (m.status != command_match::matched) return plain_byte(p);
    state_ = trial;
    return apply(m, p, n, at_end);
}

size_t explain_decoder::take_buffered(const uint8_t* p, size_t n, bool at_end) {
    const size_t old = buf_.size();
    const size_t add = n < COMMAND_VIEW - old ? n : COMMAND_VIEW - old;
    if (add) buf_.insert(buf_.end(), p, p + add);
    stream_state trial = state_;
    command_match m = try_command(buf_.data(), buf_.size(), at_end && add == n, trial);
    if (m.status == command_match::need_more) {
        if (buf_.size() < COMMAND_VIEW) return add;
        m.status = command_match::no_match;  // longer than a command can be
    }
    std::vector<uint8_t> view;
    view.swap(buf_);
    size_t used = 0;
    if (m.status == command_match::no_match) {
        used = plain_byte(view.data());
    } else {
        state_ = trial;
        used = apply(m, view.data(), view.size(), at_end);
    }
    if (used >= old) return used - old;
    // Bytes held from before this piece that the command did not take are
    // read again, ahead of the piece.
    const uint8_t* again = view.data() + used;
    size_t left = old - used;
    while (left > 0) {
        const size_t u = step(again, left, at_end && add == n);
        again += u;
        left -= u;
    }
    return 0;
}

size_t explain_decoder::apply(command_match& m, const uint8_t* view, size_t n, bool) {
    if (m.length == 0) return 0;  // a mode was found; the bytes are read in it
    close_run();
    flush_reader();
    explain_record r = std::move(m.rec);
    r.offset = offset_;
    r.length = m.length;
    r.take_first(view, m.length < n ? m.length : n);
    offset_ += m.length;
    if (m.data_after > 0) {
        skip_ = std::move(r);
        skip_left_ = m.data_after;
    } else {
        put(std::move(r));
    }
    return m.length;
}

command_match explain_decoder::try_command(const uint8_t* p, size_t n, bool at_end, stream_state& trial) {
    if (n == 0) return {};
    if (p[0] == ESC) return escape(p, n, at_end, trial);
    return parse_job_start(p, n, at_end, trial);
}

command_match explain_decoder::escape(const uint8_t* p, size_t n, bool at_end, stream_state& trial) {
    const explain_language was = trial.context;
    if (n < 2 && !at_end) return need_more();
    // The byte after the escape tells which commands it may begin.
    const uint8_t second = n < 2 ? 0 : p[1];
    command_match m;
    if (second == '[' || second == '=') {
        m = n >= 3 && p[2] == 'K' ? parse_initial_conditions(p, n, at_end, trial) : parse_kelm_counted(p, n, at_end, trial);
    } else if ((second == 'I' || second == 'A' || second == '2') &&
               (was == explain_language::kelm || was == explain_language::unknown)) {
        m = parse_kelm_short(p, n, at_end, trial);
    }
    if (m.status == command_match::need_more) return m;
    if (m.status == command_match::matched) {
        if (!is_what(m.rec, "mode_switch") && !is_what(m.rec, "power_on_defaults") && !is_what(m.rec, "default_mode") &&
            was != explain_language::postscript)
            trial.context = explain_language::kelm;
        return m;
    }
    m = parse_pcl(p, n, at_end, trial);
    if (m.status != command_match::matched) return m;
    if (was == explain_language::postscript) {
        // In PostScript only the exit to PJL is a command; the rest is data.
        if (is_what(m.rec, "uel")) return m;
        return {};
    }
    if (is_what(m.rec, "pcl_unknown") && was == explain_language::kelm) {
        m.rec.language = explain_language::kelm;
        m.rec.what = "kelm_command";
        m.rec.description = "KELM command " + m.rec.description.substr(12);
    } else if (trial.context == was && !is_what(m.rec, "pcl_unknown") && !is_what(m.rec, "uel") &&
               (was == explain_language::unknown || was == explain_language::kelm)) {
        trial.context = explain_language::pcl;
    }
    return m;
}

size_t explain_decoder::plain_byte(const uint8_t* p) {
    size_t k = 1;
    if (state_.context != active_) {
        flush_reader();
        active_ = state_.context;
    }
    switch (state_.context) {
        case explain_language::postscript: k = ps_.read(p, 1, offset_, true); break;
        case explain_language::hpgl: k = hpgl_.read(p, 1, offset_, true); break;
        default: {
            const uint8_t c = byte_classes[p[0]];
            extend_run(c == TEXT ? run_kind::text : c == FILL ? run_kind::fill : run_kind::data, p, 1);
            return 1;
        }
    }
    offset_ += k;
    return k;
}

void explain_decoder::extend_run(run_kind kind, const uint8_t* p, size_t n) {
    if (run_kind_ != kind) {
        close_run();
        run_ = explain_record{};
        run_.offset = offset_;
        run_.language = state_.context;
        run_kind_ = kind;
    }
    if (run_.first_count < EXPLAIN_FIRST_BYTES) run_.take_first(p, n);
    run_.length += n;
    offset_ += n;
}

void explain_decoder::close_run() {
    if (run_kind_ == run_kind::none) return;
    run_.what = run_kind_ == run_kind::text ? "text" : run_kind_ == run_kind::fill ? "fill" : "data";
    run_.description = run_description(run_);
    run_kind_ = run_kind::none;
    put(std::move(run_));
}

void explain_decoder::flush_reader() {
    if (active_ == explain_language::postscript) ps_.flush(false);
    if (active_ == explain_language::hpgl) hpgl_.flush(false);
}

void explain_decoder::put(explain_record&& r) {
    if (has_pending_ && merge(pending_, r)) return;
    if (has_pending_) emit(pending_);
    pending_ = std::move(r);
    has_pending_ = true;
}

void explain_decoder::emit(explain_record& r) {
    if (r.language == explain_language::pcl) finish_pcl(r);
    ++totals_.records;
    if (r.truncated) ++totals_.truncated;
    if (is_what(r, "text")) {
        totals_.text_bytes += r.length;
    } else if (is_run(r)) {
        totals_.data_bytes += r.length;
    } else {
        ++totals_.commands;
        if (totals_.first_commands.size() < FIRST_COMMANDS) totals_.first_commands.push_back(r.description);
    }
    if (on_record_) on_record_(r);
}

bool explain_decoder::merge(explain_record& into, const explain_record& next) {
    if (into.offset + into.length != next.offset) return false;
    // The first bytes go on into the next record's while they are all shown.
    const bool whole = into.first_count == into.length;
    if (!join(into, next)) return false;
    if (whole) into.take_first(next.first, next.first_count);
    // A stream cut inside the last command cuts the record it joined.
    into.truncated = into.truncated || next.truncated;
    return true;
}

bool explain_decoder::join(explain_record& into, const explain_record& next) {
    const bool command = !is_run(into) && (into.language == explain_language::kelm || into.language == explain_language::pcl);
    if (is_what(next, "fill") && command) {
        // Zero bytes that fill a command's block.
        into.length += next.length;
        into.add("padding", static_cast<long long>(next.length));
        return true;
    }
    if (merge_pcl(into, next)) {
        into.length += next.length;
        return true;
    }
    if (is_run(into) && is_run(next) && into.language == next.language) {
        const bool same = into.what == next.what || (!is_what(into, "text") && !is_what(next, "text"));
        const bool binary = (is_what(into, "text") && into.length < SHORT_TEXT && !is_what(next, "text")) ||
                            (is_what(next, "text") && next.length < SHORT_TEXT && !is_what(into, "text"));
        if (same || binary) {
            if (!same) into.what = "data";
            into.length += next.length;
            into.description = run_description(into);
            return true;
        }
    }
    if (is_what(into, "mode_switch") && is_what(next, "mode_switch")) {
        // Out of PostScript by way of the power-on default mode.
        const explain_field* before = into.field("previous_mode");
        const explain_field* via = into.field("mode");
        const explain_field* to = next.field("mode");
        if (before && via && to && before->value == "PostScript" && via->value != to->value) {
            const printer_mode_word* v = nullptr;
            const printer_mode_word* t = nullptr;
            for (uint8_t code : {0x01, 0x02, 0x03, 0x08}) {
                const printer_mode_word* w = mode_by_code(code);
                if (w->name == via->value) v = w;
                if (w->name == to->value) t = w;
            }
            if (v && t) {
                into.description = std::string("Leave PostScript by way of ") + v->menu_name +
                                   " mode, the power-on default, before the switch to " + t->menu_name +
                                   " mode (PostScript password hidden)";
                into.add_flag("detour", true);
            }
        }
    }
    return false;
}
