#include "explain/postscript_jobs.h"

#include <cstring>
#include <utility>

namespace {

constexpr uint8_t EOJ = 0x04;
constexpr uint64_t TRAILER_BYTES = 32;  // after a font, still part of its job

// Number of bytes as the job record shows it.
std::string size_text(uint64_t n) {
    if (n < 1024) return std::to_string(n) + " bytes";
    return std::to_string((n + 512) / 1024) + " KB";
}

std::string_view after_colon(std::string_view c) {
    const size_t colon = c.find(':');
    std::string_view rest = colon == std::string_view::npos ? std::string_view() : c.substr(colon + 1);
    while (!rest.empty() && rest[0] == ' ') rest.remove_prefix(1);
    return rest;
}

bool starts(std::string_view s, std::string_view with) { return s.substr(0, with.size()) == with; }

// The operators that read the data a filter on the file gives.
bool reads_data(const ps_token& t) {
    for (std::string_view w :
         {"image", "imagemask", "colorimage", "exec", "readstring", "readhexstring", "readline", "flushfile", "read"})
        if (t.is(w)) return true;
    return false;
}

// How the data a filter reads from the file ends, by the filter's name.
ps_data filter_end(const ps_token* name) {
    if (!name) return ps_data::binary;
    if (name->is("ASCII85Decode") || name->is("A85")) return ps_data::a85;
    if (name->is("ASCIIHexDecode") || name->is("AHx")) return ps_data::hex;
    return ps_data::binary;
}

}  // namespace

size_t postscript_reader::read(const uint8_t* p, size_t n, uint64_t at, bool escape_plain) {
    if (at != scan_.position()) set_done(at);  // the bytes since the last read went to other commands
    return scan_.read(p, n, at, escape_plain);
}

void postscript_reader::piece() {
    scan_.fill(region_);
    scan_.fill(font_start_);
    dict_.fill(scan_);
    for (size_t i = 0; i < ring_count_; ++i) scan_.fill(ring_[(ring_next_ + RING - 1 - i) % RING].start);
}

void postscript_reader::remember(const ps_token& t) {
    if (!is_glue(t) && first_word_ == UINT64_MAX && t.start.at >= done_) first_word_ = t.start.at;
    ring_[ring_next_] = t;
    ring_next_ = (ring_next_ + 1) % RING;
    if (ring_count_ < RING) ++ring_count_;
}

const ps_token* postscript_reader::back(size_t i) const {
    if (i >= ring_count_) return nullptr;
    return &ring_[(ring_next_ + RING - 1 - i) % RING];
}

void postscript_reader::set_done(uint64_t at) {
    done_ = at;
    first_word_ = UINT64_MAX;
    scan_.first_binary = UINT64_MAX;
    region_ = scan_.anchor_at(at);
}

void postscript_reader::hold(explain_record&& r) {
    if (eoj_open_ && r.offset == eoj_at_ + 1) {
        // The Ctrl-D that ended an empty job begins this one.
        uint8_t first[EXPLAIN_FIRST_BYTES] = {EOJ};
        std::memcpy(first + 1, r.first, EXPLAIN_FIRST_BYTES - 1);
        r.first_count =
            static_cast<uint8_t>(r.first_count + 1 < EXPLAIN_FIRST_BYTES ? r.first_count + 1 : EXPLAIN_FIRST_BYTES);
        std::memcpy(r.first, first, sizeof first);
        if (r.shown_limit < EXPLAIN_FIRST_BYTES) ++r.shown_limit;
        r.offset = eoj_at_;
        ++r.length;
        eoj_open_ = false;
    }
    if (held_.size() == HELD) {
        out_.put(std::move(held_.front()));
        held_.pop_front();
        job_put_ = true;
    }
    held_.push_back(std::move(r));
}

void postscript_reader::put_held() {
    for (explain_record& r : held_) out_.put(std::move(r));
    held_.clear();
}

// The bytes from done_ to `at` that no item took: glue joins the record
// before it, the rest is text or data.
void postscript_reader::cut_run(uint64_t at) {
    if (at <= done_) return;
    const bool glue_only = first_word_ >= at;
    if (glue_only && !held_.empty() && held_.back().offset + held_.back().length == done_) {
        explain_record& before = held_.back();
        before.length += at - done_;
        if (before.is(record_kind::text) || before.is(record_kind::data))
            before.description = run_text(before.is(record_kind::text), before.length);
    } else {
        explain_record r;
        r.offset = done_;
        r.length = at - done_;
        r.language = explain_language::postscript;
        const bool binary = scan_.first_binary < at;
        r.kind = binary ? record_kind::data : record_kind::text;
        r.description = run_text(!binary, r.length);
        r.truncated = cut_tail_ && at == scan_.position();
        // Text of a job is never shown byte by byte: it may hold a password.
        if (binary) r.take_first(region_.bytes, region_.len < r.length ? region_.len : r.length);
        hold(std::move(r));
    }
    set_done(at);
}

void postscript_reader::item(const ps_anchor& start, uint64_t end, explain_record&& r) {
    if (in_font_) return;  // a font's own definitions are part of it
    const ps_anchor* from = &start;
    // Glue in front of the first item of a job belongs to it.
    if (start.at < done_ || (first_word_ >= start.at && held_.empty())) from = &region_;
    if (from->at > start.at) {
        // What was to be hidden from the start on moves with it.
        const uint64_t shift = from->at - start.at;
        r.shown_limit = static_cast<uint8_t>(r.shown_limit > shift ? r.shown_limit - shift : 0);
    }
    const ps_anchor first = *from;  // cut_run moves the region on
    cut_run(first.at);
    r.offset = first.at;
    r.length = end - first.at;
    r.language = explain_language::postscript;
    const uint8_t limit = r.shown_limit;
    r.take_first(first.bytes, first.len < r.length ? first.len : static_cast<size_t>(r.length));
    r.hide_from(limit);
    hold(std::move(r));
    set_done(end);
}

void postscript_reader::token(const ps_token& t) {
    remember(t);
    if (t.kind == ps_token::open_proc) ++proc_depth_;
    if (t.kind == ps_token::close_proc && proc_depth_ > 0) --proc_depth_;
    if (proc_depth_ > 0 || t.kind == ps_token::close_proc) return;
    if (data_token(t)) return;
    if (dict_.take(t)) return;
    if (font_token(t)) return;
    if (!in_font_) operator_token(t);
}

void postscript_reader::operator_token(const ps_token& t) {
    if (t.kind != ps_token::name) {
        if (t.kind != ps_token::literal) dict_.unready();
        return;
    }
    ps_call call{t, {}, 0, dict_};
    for (size_t i = 1; i <= ps_call::MOST_OPERANDS && back(i); ++i) call.operands[call.count++] = back(i);
    ps_effect e;
    if (name_operator(call, e)) {
        job_exits_ = job_exits_ || e.exits_server;
        if (e.after_job != explain_language::unknown) after_job_ = e.after_job;
        item(*e.start, t.end, std::move(e.record));
    }
    dict_.unready();
}

void postscript_reader::comment(const ps_anchor& start, uint64_t end, std::string_view c) {
    if (font_comment(start, end, c)) return;
    const bool header = c.size() >= 2 && c[1] == '!' && first_word_ == UINT64_MAX && held_.empty() && !in_font_;
    if (!(c.size() >= 2 && (c[1] == '%' || header))) return;  // an ordinary comment
    if (in_font_) return;
    explain_record r;
    r.kind = header ? record_kind::ps_header : starts(c, "%%Page:") ? record_kind::page_comment : record_kind::comment;
    // The argument of an exit-server comment is the password.
    const size_t exit_at = c.find("BeginExitServer");
    size_t hidden = std::string_view::npos;
    if (exit_at != std::string_view::npos) hidden = exit_at + 15;
    else if (contains_password(c)) hidden = 2;
    std::string shown = shown_text(c.substr(0, hidden));
    if (hidden != std::string_view::npos) shown += " (password hidden)";
    r.description = (header ? "PostScript job: " : "Comment ") + shown;
    r.add("comment", shown);
    if (hidden != std::string_view::npos) r.hide_from(hidden);
    item(start, end, std::move(r));
    data_comment(c, end);
}

void postscript_reader::data(const ps_anchor& start, uint64_t end, ps_data kind, bool cut) {
    if (kind == ps_data::eexec || end <= start.at) return;  // a font's encrypted part is part of it
    explain_record r;
    r.kind = record_kind::ps_data;
    r.description = std::string(data_label_) + " (" + byte_count(end - start.at) + ")";
    r.truncated = cut && cut_tail_;
    item(start, end, std::move(r));
}

void postscript_reader::start_data(const ps_data_spec& spec, uint64_t at, const char* label) {
    data_label_ = label;
    scan_.start_data(spec, at);
}

// "%%BeginBinary: 1024", "%%BeginData: 20 Hex Lines": a count of what follows the line.
void postscript_reader::data_comment(std::string_view c, uint64_t end) {
    const bool binary = starts(c, "%%BeginBinary:");
    if (!binary && !starts(c, "%%BeginData:")) return;
    const std::string_view rest = after_colon(c);
    const long long count = number_of(rest);
    if (count <= 0) return;
    ps_data_spec spec;
    spec.kind = rest.find("Lines") != std::string_view::npos ? ps_data::lines : ps_data::count;
    spec.count = static_cast<uint64_t>(count);
    spec.skip = ps_data_spec::line_end;
    start_data(spec, end, binary ? "Binary data of %%BeginBinary" : "Data of %%BeginData");
}

// currentfile ... /ASCII85Decode filter ... image, BI ... ID, << /Length n >> stream.
bool postscript_reader::data_token(const ps_token& t) {
    if (in_inline_ && filter_next_ && t.kind == ps_token::literal && !t.is("F") && !t.is("Filter")) {
        inline_kind_ = filter_end(&t) == ps_data::binary ? ps_data::inline_image : filter_end(&t);
        filter_next_ = false;
    }
    if (t.kind == ps_token::literal && in_inline_ && (t.is("F") || t.is("Filter"))) filter_next_ = true;
    if (t.kind != ps_token::name) return false;
    if (t.is("currentfile")) {
        from_file_ = true;
    } else if (t.is("filter") && from_file_) {
        // The first filter on the file tells where its data ends.
        from_file_ = false;
        armed_ = true;
        armed_spec_ = ps_data_spec{filter_end(back(1)), 0, ps_data_spec::one_blank};
        // currentfile N () /SubFileDecode filter: N bytes.
        const ps_token *eod = back(2), *count = back(3);
        if (back(1) && back(1)->is("SubFileDecode") && eod && eod->kind == ps_token::string && eod->len == 0 && count &&
            count->kind == ps_token::number && number_of(count->str()) > 0)
            armed_spec_ =
                ps_data_spec{ps_data::count, static_cast<uint64_t>(number_of(count->str())), ps_data_spec::one_blank};
        armed_label_ = armed_spec_.kind == ps_data::a85   ? "Data read through the ASCII85Decode filter"
                       : armed_spec_.kind == ps_data::hex ? "Data read through the ASCIIHexDecode filter"
                                                          : "Binary data read through a filter";
    } else if (armed_ && (reads_data(t) || (t.is("filter") && back(1) && back(1)->is("ReusableStreamDecode")))) {
        armed_ = false;
        start_data(armed_spec_, t.end, armed_label_);
        return true;
    } else if (t.is("BI")) {
        in_inline_ = true;
        inline_kind_ = ps_data::inline_image;
    } else if (t.is("ID")) {
        in_inline_ = filter_next_ = false;
        start_data({inline_kind_, 0, ps_data_spec::one_blank}, t.end, "Inline image data");
        return true;
    } else if (t.is("stream") && dict_.length() >= 0 && back(1) && back(1)->kind == ps_token::close_dict) {
        start_data({ps_data::count, static_cast<uint64_t>(dict_.length()), ps_data_spec::line_end}, t.end,
                   "Stream data");
        return true;
    } else if (reads_data(t)) {
        from_file_ = false;
    }
    return false;
}

bool postscript_reader::font_comment(const ps_anchor& start, uint64_t end, std::string_view c) {
    if (starts(c, "%!PS-AdobeFont") || starts(c, "%!FontType1")) {
        start_font(start);
        font_type_ = 1;
        const std::string_view rest = after_colon(c);
        font_name_ = std::string(rest.substr(0, rest.find(' ')));
        return true;
    }
    if (in_font_) {
        if (starts(c, "%%EndResource") || starts(c, "%%EndFont")) end_font(end, false);
        return in_font_ || starts(c, "%%End");
    }
    if (starts(c, "%%BeginResource: font") || starts(c, "%%BeginFont:")) {
        start_font(start);
        font_resource_ = true;
        std::string_view rest = after_colon(c);
        if (starts(rest, "font ")) rest.remove_prefix(5);
        font_name_ = std::string(rest.substr(0, rest.find(' ')));
        return true;
    }
    return false;
}

// /FontName /X def, /FullName (X) def, /FontType 1 def, eexec, and the end of the font.
bool postscript_reader::font_token(const ps_token& t) {
    if (t.kind != ps_token::name) return false;
    const ps_token *a = back(1), *b = back(2), *c = back(3);
    if (t.is("def") && a && b) {
        const ps_token* value = a;
        const ps_token* key = b;
        if ((a->is("readonly") || a->is("noaccess") || a->is("executeonly")) && c) {
            value = b;
            key = c;
        }
        if (key->kind != ps_token::literal) return true;
        if (key->is("FontName") && value->kind == ps_token::literal) font_name_ = value->str();
        else if (key->is("FullName") && value->kind == ps_token::string) full_name_ = value->str();
        else if (key->is("FontType") && value->kind == ps_token::number)
            font_type_ = static_cast<int>(number_of(value->str()) % 1000);
        else return true;
        start_font(key->start);
        return true;
    }
    if (t.is("eexec")) {
        if (!in_font_) start_font(a && a->is("currentfile") ? a->start : t.start);
        font_eexec_ = true;
        from_file_ = false;
        scan_.start_data({ps_data::eexec, 0, ps_data_spec::nothing}, t.end);
        return true;
    }
    if (!in_font_) return false;
    // A font in a resource ends with the resource.
    const bool ends = t.is("cleartomark") ? font_eexec_ : t.is("definefont") && !font_eexec_;
    if (ends && !font_resource_) end_font(t.end, false);
    return true;
}

void postscript_reader::start_font(const ps_anchor& at) {
    if (in_font_) return;
    const ps_anchor from = at.at > done_ && first_word_ >= at.at ? region_ : at;
    cut_run(from.at);
    in_font_ = true;
    font_eexec_ = false;
    font_resource_ = false;
    font_start_ = from;
    font_name_.clear();
    full_name_.clear();
    font_type_ = 0;
}

void postscript_reader::end_font(uint64_t end, bool cut) {
    if (!in_font_) return;
    in_font_ = false;
    explain_record r;
    r.kind = record_kind::font_definition;
    const std::string name = shown_text(full_name_.empty() ? font_name_ : full_name_);
    const std::string type = font_type_ ? "Type " + std::to_string(font_type_) + " font" : "Font";
    r.description = type + " \"" + name + "\" defined";
    r.add("name", name);
    if (!font_name_.empty()) r.add("font_name", shown_text(font_name_));
    if (font_type_) r.add("font_type", font_type_);
    r.truncated = cut;
    const ps_anchor start = font_start_;
    item(start, end, std::move(r));
}

// A job that only downloads a font: its comments, its exit from the
// server loop, the font and a short trailer. True when it was one record.
bool postscript_reader::font_job(uint64_t end, bool with_byte) {
    const explain_record* font = nullptr;
    bool only_font = !job_put_ && !held_.empty();
    for (const explain_record& r : held_) {
        if (r.is(record_kind::font_definition) && !font) font = &r;
        else if (!r.is(record_kind::comment) && !r.is(record_kind::exitserver) && !r.is(record_kind::ps_header) &&
                 !(r.is(record_kind::text) && r.length <= TRAILER_BYTES))
            only_font = false;
    }
    if (!font || !only_font) return false;
    explain_record job;
    job.offset = held_.front().offset;
    job.length = end - job.offset;
    job.language = explain_language::postscript;
    std::memcpy(job.first, held_.front().first, sizeof job.first);
    job.first_count = held_.front().first_count;
    job.shown_limit = held_.front().shown_limit;
    job.kind = record_kind::font_download;
    job.fields = font->fields;
    job.truncated = font->truncated;
    std::string text = font->description;
    if (job_exits_) text.replace(text.rfind(" defined"), 8, " downloaded");
    text += std::string(" (") + (job_exits_ ? "exitserver job, " : "job, ") + size_text(job.length) + ")";
    job.description = std::move(text);
    job.add("job_bytes", static_cast<long long>(job.length));
    job.add_flag("permanent", job_exits_);
    held_.clear();
    job.ends_job = with_byte;
    out_.put(std::move(job));
    return true;
}

// The Ctrl-D of an empty job, alone.
void postscript_reader::end_mark(uint64_t at) {
    explain_record r;
    r.offset = at;
    r.length = 1;
    r.language = explain_language::postscript;
    r.kind = record_kind::end_of_job;
    r.description = "End of job";
    r.first[0] = EOJ;
    r.first_count = 1;
    out_.put(std::move(r));
}

void postscript_reader::end_job(uint64_t at, bool with_byte) {
    if (in_font_) end_font(at, false);
    cut_run(at);
    const uint64_t end = at + (with_byte ? 1 : 0);
    if (font_job(end, with_byte)) {
        // The job is one record, its Ctrl-D too.
    } else if (with_byte && !held_.empty() && held_.back().offset + held_.back().length == at) {
        explain_record& last = held_.back();
        ++last.length;
        if (last.is(record_kind::text) || last.is(record_kind::data))
            last.description = run_text(last.is(record_kind::text), last.length);
        last.description += ", end of job";
        last.ends_job = true;
    } else if (with_byte) {
        put_held();
        if (eoj_open_) end_mark(eoj_at_);
        eoj_open_ = true;
        eoj_at_ = at;
    }
    put_held();
    set_done(end);
    reset_job();
}

void postscript_reader::reset_job() {
    job_put_ = false;
    job_exits_ = false;
    ring_count_ = 0;
    proc_depth_ = 0;
    dict_ = ps_dictionary{};
    from_file_ = armed_ = in_inline_ = filter_next_ = false;
    if (after_job_ != explain_language::unknown) {
        // The rest is read in the mode the job switched to.
        state_.context = after_job_;
        after_job_ = explain_language::unknown;
        scan_.stop();
    }
}

void postscript_reader::flush(bool at_end) {
    cut_tail_ = at_end && scan_.inside();
    scan_.end(at_end);
    if (in_font_) end_font(scan_.position(), cut_tail_);
    end_job(scan_.position(), false);
    cut_tail_ = false;
    if (eoj_open_) {
        end_mark(eoj_at_);
        eoj_open_ = false;
    }
}
