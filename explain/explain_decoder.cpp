#include "explain/explain_decoder.h"

#include <array>
#include <bit>
#include <cstring>
#include <string_view>
#include <utility>

#include "explain/initial_conditions.h"
#include "explain/job_start.h"
#include "explain/kelm_commands.h"
#include "explain/pcl_commands.h"
#include "explain/printer_words.h"

namespace {

constexpr uint8_t ESC = 0x1B;
constexpr char UEL[] = "\x1B%-12345X";
constexpr size_t UEL_LENGTH = sizeof UEL - 1;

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

// Text this short between binary bytes is binary too.
constexpr uint64_t SHORT_TEXT = 8;

bool is_run(const explain_record& r) { return kind_is(r.kind, KIND_RUN); }

size_t same_class_end(const uint8_t* p, size_t i, size_t n, uint8_t c) {
    while (i < n && byte_classes[p[i]] == c) ++i;
    return i;
}

// Where the text from p[i] ends: sixteen bytes at a time, a byte below
// 0x20 (the only ones that may not be text) looked at in the table.
size_t text_end(const uint8_t* p, size_t i, size_t n) {
    using bytes16 = uint8_t __attribute__((vector_size(16)));
    constexpr bytes16 controls = {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,
                                  0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20};
    // The place of a byte in the halves is counted from their low end.
    while (std::endian::native == std::endian::little && i + 16 <= n) {
        bytes16 x;
        std::memcpy(&x, p + i, 16);
        const bytes16 low = x < controls;
        uint64_t halves[2];
        std::memcpy(halves, &low, 16);
        if ((halves[0] | halves[1]) == 0) {
            i += 16;
            continue;
        }
        const size_t k = i + (halves[0] ? std::countr_zero(halves[0]) : 64 + std::countr_zero(halves[1])) / 8;
        if (byte_classes[p[k]] != TEXT) return k;
        i = k + 1;
    }
    return same_class_end(p, i, n, TEXT);
}

// A byte of no known mode may begin a PJL line, a PostScript job or HP-GL.
bool may_begin_job(uint8_t b) { return b == '@' || b == '%' || b == 0x04 || (b >= 'A' && b <= 'Z'); }

bool keeps_context(const explain_record& r) {
    return r.is(record_kind::mode_switch) || r.is(record_kind::power_on_defaults) || r.is(record_kind::default_mode);
}

std::string foreign_words(const explain_record& r, bool to_exit) {
    const explain_field* f = r.field("language");
    const std::string name = f && !f->value.empty() ? f->value : "Unnamed language";
    return name + " data (" + byte_count(r.length) + "), a language this program does not read" +
           (to_exit ? ", up to the exit to PJL" : "");
}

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
    const char resume = state_.pcl_resume_pc;
    size_t used = process(p, n, at_end);
    // Every call takes a byte or changes something; never loop in place.
    if (used == 0 && n > 0 && state_.context == before && offset_ == at && buf_.size() == held &&
        state_.pcl_resume_pc == resume)
        used = plain_byte(p);
    return used;
}

void explain_decoder::finish() {
    while (!buf_.empty()) process(nullptr, 0, true);
    if (skip_left_ > 0) {
        explain_record& cut = skip_pending_ ? pending_ : skip_;
        cut.truncated = true;
        cut.expected = cut.length + skip_left_;
        skip_left_ = 0;
        if (!skip_pending_) put(std::move(skip_));
        skip_pending_ = false;
    }
    close_run();
    if (in_foreign_) end_foreign(offset_);
    if (active_ == explain_language::postscript) ps_.flush(true);
    if (active_ == explain_language::hpgl) hpgl_.flush(true);
    if (has_pending_) emit(pending_);
    has_pending_ = false;
    totals_.end();
}

size_t explain_decoder::process(const uint8_t* p, size_t n, bool at_end) {
    if (skip_left_ > 0) return take_skipped(n);
    if (!buf_.empty()) return take_buffered(p, n, at_end);
    // After the data of a lower-case parameter the sequence goes on.
    if (state_.pcl_resume_pc)
        if (const size_t used = start_command(p, n, at_end)) return used;
    switch_reader();
    return read_language(p, n, at_end);
}

size_t explain_decoder::take_skipped(size_t n) {
    const size_t take = skip_left_ < n ? static_cast<size_t>(skip_left_) : n;
    (skip_pending_ ? pending_ : skip_).length += take;
    skip_left_ -= take;
    offset_ += take;
    if (skip_left_ == 0 && !skip_pending_) put(std::move(skip_));
    if (skip_left_ == 0) skip_pending_ = false;
    return take;
}

void explain_decoder::switch_reader() {
    if (state_.context == active_) return;
    if (active_ == explain_language::postscript) ps_.flush(false);
    if (active_ == explain_language::hpgl) hpgl_.flush(false);
    active_ = state_.context;
}

size_t explain_decoder::read_language(const uint8_t* p, size_t n, bool at_end) {
    if (state_.foreign.on) return scan_foreign(p, n);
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
            form_feed(p + i++);
            continue;
        }
        const size_t j = c == TEXT ? text_end(p, i + 1, n) : same_class_end(p, i + 1, n, c);
        extend_run(c == TEXT ? run_kind::text : c == FILL ? run_kind::fill : run_kind::data, p + i, j - i);
        i = j;
    }
    return n;
}

// The data of a language the program does not read, up to the next exit to PJL.
size_t explain_decoder::scan_foreign(const uint8_t* p, size_t n) {
    if (!in_foreign_) {
        foreign_ = explain_record{};
        foreign_.offset = offset_;
        foreign_.kind = record_kind::foreign_data;
        foreign_.add("language", shown_text(state_.foreign.name));
        in_foreign_ = true;
    }
    size_t i = 0;
    while (i < n) {
        if (uel_seen_ == 0) {
            const void* e = std::memchr(p + i, ESC, n - i);
            i = e ? static_cast<size_t>(static_cast<const uint8_t*>(e) - p) : n;
            if (i == n) break;
        }
        const uint8_t b = p[i++];
        uel_seen_ = static_cast<uint8_t>(b == static_cast<uint8_t>(UEL[uel_seen_]) ? uel_seen_ + 1 : b == ESC ? 1 : 0);
        if (uel_seen_ == UEL_LENGTH) break;
    }
    foreign_.take_first(p, i);
    foreign_.length += i;
    offset_ += i;
    if (uel_seen_ < UEL_LENGTH) return i;
    // The exit to PJL ends the data.
    uel_seen_ = 0;
    end_foreign(offset_ - UEL_LENGTH);
    explain_record uel;
    uel.offset = offset_ - UEL_LENGTH;
    uel.length = UEL_LENGTH;
    uel.take_first(reinterpret_cast<const uint8_t*>(UEL), UEL_LENGTH);
    uel.set_sequence(reinterpret_cast<const uint8_t*>(UEL), UEL_LENGTH);
    uel.kind = record_kind::uel;
    uel.description = "Universal exit language: back to PJL";
    put(std::move(uel));
    enter_mode(state_, explain_language::unknown);
    return i;
}

void explain_decoder::end_foreign(uint64_t end) {
    in_foreign_ = false;
    const bool to_exit = end < foreign_.offset + foreign_.length;
    foreign_.length = end - foreign_.offset;
    if (foreign_.first_count > foreign_.length) foreign_.first_count = static_cast<uint8_t>(foreign_.length);
    if (foreign_.length == 0) return;
    foreign_.description = foreign_words(foreign_, to_exit);
    put(std::move(foreign_));
}

// Characters of a soft font and raster rows come by the thousand: each one
// that joins the record before it is counted into it at once, those that
// follow each other in this piece in one go. `pc` set: the values resume a
// sequence after its data.
size_t explain_decoder::gather(const uint8_t* p, size_t n, char pc, char group) {
    if (!has_pending_ || run_kind_ != run_kind::none || pending_.language != explain_language::pcl ||
        pending_.offset + pending_.length != offset_ || state_.context == explain_language::postscript)
        return 0;
    const bool characters = pending_.is(record_kind::font_characters);
    if (!characters && !pending_.is(record_kind::raster_rows)) return 0;
    size_t used = 0;
    gathered_command g;
    while (used < n && (pc || p[used] == ESC) && read_gathered(p + used, n - used, pc, group, g) &&
           characters == (g.kind == gathered_command::characters)) {
        if (pending_.first_count == pending_.length) pending_.take_first(p + used, g.length);
        pending_.length += g.length;
        pending_.tally.items += g.items;
        pending_.tally.bytes += g.data_after;
        pending_.sequence_cut = true;
        offset_ += g.length;
        used += g.length;
        pc = g.continues ? g.pc : 0;
        group = g.continues ? g.group : 0;
        state_.pcl_resume_pc = pc;
        state_.pcl_resume_group = group;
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
    const bool resumed = state_.pcl_resume_pc != 0;
    if (const size_t gathered = gather(p, n, state_.pcl_resume_pc, state_.pcl_resume_group)) return gathered;
    stream_state trial = state_;
    command_match m = try_command(p, n, at_end, trial);
    if (m.status == command_match::need_more && n < COMMAND_VIEW) {
        buf_.assign(p, p + n);
        return n;
    }
    if (m.status == command_match::matched) {
        state_ = trial;
        return apply(m, p, n);
    }
    if (!resumed) return plain_byte(p);
    // The sequence ended with its data: the bytes are read as they come.
    state_.pcl_resume_pc = state_.pcl_resume_group = 0;
    return 0;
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
    if (m.status == command_match::matched) {
        state_ = trial;
        used = apply(m, view.data(), view.size());
    } else if (state_.pcl_resume_pc) {
        state_.pcl_resume_pc = state_.pcl_resume_group = 0;  // read them again as they come
    } else {
        used = plain_byte(view.data());
    }
    // Bytes held from before this piece that the command did not take are
    // read again, ahead of the piece.
    std::vector<uint8_t> again;
    if (used < old) again.assign(view.begin() + static_cast<long>(used), view.begin() + static_cast<long>(old));
    view.clear();
    buf_.swap(view);  // keeps its room
    size_t left = again.size();
    const uint8_t* at = again.data();
    while (left > 0) {
        const size_t u = step(at, left, at_end && add == n);
        at += u;
        left -= u;
    }
    return used >= old ? used - old : 0;
}

size_t explain_decoder::apply(command_match& m, const uint8_t* view, size_t n) {
    if (m.length == 0) return 0;  // a mode was found; the bytes are read in it
    close_run();
    if (active_ == explain_language::postscript) ps_.flush(false);
    if (active_ == explain_language::hpgl) hpgl_.flush(false);
    explain_record& r = m.rec;
    r.offset = offset_;
    r.length = m.length;
    r.take_first(view, m.length < n ? m.length : n);
    r.set_sequence(view, m.sequence < n ? m.sequence : n);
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
    if (trial.pcl_resume_pc) return parse_pcl_resumed(p, n, at_end, trial);
    if (p[0] == ESC) return escape(p, n, at_end, trial);
    return parse_job_start(p, n, at_end, trial);
}

namespace {

// The printer's own commands, told by the byte after the escape: its
// switches, KELM's commands and the plotter's device controls.
command_match own_escape(const uint8_t* p, size_t n, bool at_end, stream_state& trial) {
    const uint8_t second = p[1];
    const explain_language was = trial.context;
    if (second == '[' || second == '=')
        return n >= 3 && p[2] == 'K' ? parse_initial_conditions(p, n, at_end, trial)
                                     : parse_kelm_counted(p, n, at_end, trial);
    if ((second == 'I' || second == 'A' || second == '2') &&
        (was == explain_language::kelm || was == explain_language::unknown))
        return parse_kelm_short(p, n, at_end, trial);
    if (second == '.') return parse_device_control(p, n, at_end, trial);
    return {};
}

}  // namespace

// In PostScript the printer takes only its own switches and the exit to
// PJL as commands; any other escape byte is one of the job.
command_match explain_decoder::escape_in_postscript(const uint8_t* p, size_t n, bool at_end, stream_state& trial) {
    command_match m = p[1] == '['   ? parse_initial_conditions(p, n, at_end, trial)
                      : p[1] == '%' ? parse_pcl(p, n, at_end, trial)
                                    : command_match{};
    const bool taken = m.status == command_match::matched && (keeps_context(m.rec) || m.rec.is(record_kind::uel));
    if (m.status != command_match::need_more && !taken) m = command_match{};
    return m;
}

command_match explain_decoder::escape_in_hpgl(const uint8_t* p, size_t n, bool at_end, stream_state& trial) {
    const bool from_pcl = trial.hpgl_in_pcl;
    command_match m = parse_pcl(p, n, at_end, trial);
    // A reset in HP-GL/2 returns to PCL.
    if (m.status == command_match::matched && m.rec.is(record_kind::reset) && from_pcl) {
        trial.context = explain_language::pcl;
        trial.hpgl_in_pcl = false;
    }
    return m;
}

command_match explain_decoder::escape_in_pcl(const uint8_t* p, size_t n, bool at_end, stream_state& trial) {
    const explain_language was = trial.context;
    command_match m = parse_pcl(p, n, at_end, trial);
    if (m.status != command_match::matched) return m;
    if (m.rec.is(record_kind::pcl_unknown) && was == explain_language::kelm) {
        m.rec.language = explain_language::kelm;
        m.rec.kind = record_kind::kelm_command;
        m.rec.description = "KELM command " + m.rec.description.substr(12);
    } else if (trial.context == was && !m.rec.is(record_kind::pcl_unknown) && !m.rec.is(record_kind::uel) &&
               (was == explain_language::unknown || was == explain_language::kelm)) {
        trial.context = explain_language::pcl;
    }
    return m;
}

// Each parser's match is handed back as the parser made it: its record is
// not moved on the way.
command_match explain_decoder::escape(const uint8_t* p, size_t n, bool at_end, stream_state& trial) {
    const explain_language was = trial.context;
    if (n < 2 && !at_end) return need_more();
    if (n < 2) return was == explain_language::postscript ? command_match{} : parse_pcl(p, n, at_end, trial);
    if (was == explain_language::postscript) return escape_in_postscript(p, n, at_end, trial);
    command_match m = own_escape(p, n, at_end, trial);
    if (m.status == command_match::need_more) return m;
    if (m.status == command_match::matched) {
        if (!keeps_context(m.rec) && m.rec.language == explain_language::kelm) trial.context = explain_language::kelm;
        return m;
    }
    if (was == explain_language::hpgl) return escape_in_hpgl(p, n, at_end, trial);
    return escape_in_pcl(p, n, at_end, trial);
}

size_t explain_decoder::plain_byte(const uint8_t* p) {
    switch_reader();
    size_t k = 1;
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

void explain_decoder::form_feed(const uint8_t* p) {
    close_run();
    explain_record r;
    r.offset = offset_++;
    r.length = 1;
    r.take_first(p, 1);
    r.language = state_.context;
    r.kind = record_kind::form_feed;
    r.description = "Form Feed";
    put(std::move(r));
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
    run_.kind = run_kind_ == run_kind::text   ? record_kind::text
                : run_kind_ == run_kind::fill ? record_kind::fill
                                              : record_kind::data;
    run_.description = run_text(run_.is(record_kind::text), run_.length);
    run_kind_ = run_kind::none;
    put(std::move(run_));
}

void explain_decoder::put(explain_record&& r) {
    if (has_pending_ && merge(pending_, r)) return;
    if (has_pending_) emit(pending_);
    pending_ = std::move(r);
    has_pending_ = true;
}

void explain_decoder::emit(explain_record& r) {
    if (r.language == explain_language::pcl) finish_pcl(r);
    totals_.count(r);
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
    if (next.expected) into.expected = into.length - next.length + next.expected;
    return true;
}

namespace {

// Zero bytes that fill a command's block.
bool join_fill(explain_record& into, const explain_record& next) {
    const bool command =
        !is_run(into) && (into.language == explain_language::kelm || into.language == explain_language::pcl);
    if (!next.is(record_kind::fill) || !command) return false;
    into.length += next.length;
    into.add("padding", static_cast<long long>(next.length));
    return true;
}

// Runs of one language: text among binary bytes is binary too.
bool join_runs(explain_record& into, const explain_record& next) {
    if (!is_run(into) || !is_run(next) || into.language != next.language) return false;
    const bool into_text = into.is(record_kind::text), next_text = next.is(record_kind::text);
    const bool same = into.kind == next.kind || (!into_text && !next_text);
    const bool binary =
        (into_text && into.length < SHORT_TEXT && !next_text) || (next_text && next.length < SHORT_TEXT && !into_text);
    if (!same && !binary) return false;
    if (!same) into.kind = record_kind::data;
    into.length += next.length;
    into.description = run_text(into.is(record_kind::text), into.length);
    return true;
}

// Out of PostScript by way of the power-on default mode: the first of two
// switches is named so. They stay two records.
void name_detour(explain_record& into, const explain_record& next) {
    if (!into.is(record_kind::mode_switch) || !next.is(record_kind::mode_switch)) return;
    const explain_field* before = into.field("previous_mode");
    if (!before || before->value != "PostScript") return;
    const explain_field* via = into.field("mode");
    const explain_field* to = next.field("mode");
    if (!via || !to || via->value == to->value) return;
    const printer_mode_word* v = mode_by_name(via->value);
    const printer_mode_word* t = mode_by_name(to->value);
    if (!v || !t) return;
    into.description = std::string("Leave PostScript by way of ") + v->menu_name +
                       " mode, the power-on default, before the switch to " + t->menu_name +
                       " mode (PostScript password hidden)";
    into.add_flag("detour", true);
}

}  // namespace

bool explain_decoder::join(explain_record& into, const explain_record& next) {
    if (join_fill(into, next)) return true;
    if (merge_pcl(into, next)) {
        into.length += next.length;
        into.sequence_cut = true;
        return true;
    }
    if (join_runs(into, next)) return true;
    name_detour(into, next);
    return false;
}
