#include "explain/postscript_jobs.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <strings.h>
#include <utility>

#include "explain/printer_words.h"

namespace {

constexpr uint8_t EOJ = 0x04;
constexpr uint8_t ESC = 0x1B;
constexpr int EEXEC_END_ZEROS = 32;  // "0"s in a row end the encrypted part
constexpr size_t COMMENT_TEXT = 100;
constexpr size_t DICT_TEXT = 160;
constexpr uint64_t TRAILER_BYTES = 32;  // after a font, still part of its job

bool is_space(uint8_t b) { return b == 0 || b == 9 || b == 10 || b == 12 || b == 13 || b == 32; }
bool is_delimiter(uint8_t b) {
    return b == '(' || b == ')' || b == '<' || b == '>' || b == '[' || b == ']' || b == '{' || b == '}' ||
           b == '/' || b == '%';
}
bool is_binary(uint8_t b) { return b >= 0x80 || (b < 0x20 && !is_space(b) && b != EOJ); }

constexpr std::string_view glue_words[] = {"statusdict", "begin", "end",  "serverdict", "userdict",
                                           "systemdict", "currentdict", "pop", "cleartomark"};

struct flag_setting {
    std::string_view op;
    const char* name;
};
constexpr flag_setting flag_settings[] = {
    {"setdostartpage", "Start Page"},
    {"setdefaulttrayswitch", "Tray Switching"},
    {"setdojamrecovery", "Paper Jam Recovery"},
};

// Number of bytes as the job record shows it.
std::string size_text(uint64_t n) {
    if (n < 1024) return std::to_string(n) + " bytes";
    return std::to_string((n + 512) / 1024) + " KB";
}

bool contains_password(std::string_view s) {
    for (size_t i = 0; i + 8 <= s.size(); ++i)
        if (strncasecmp(s.data() + i, "password", 8) == 0) return true;
    return false;
}

// Eight "0"s at p. Any run of EEXEC_END_ZEROS of them from some point on
// covers the eight at one of the steps of ZEROS_STRIDE from there.
constexpr size_t ZEROS_AT_ONCE = 8;
constexpr size_t ZEROS_STRIDE = EEXEC_END_ZEROS - ZEROS_AT_ONCE + 1;
bool eight_zeros(const uint8_t* p) {
    uint64_t x;
    std::memcpy(&x, p, ZEROS_AT_ONCE);
    return x == 0x3030303030303030ULL;
}

// Where the first run of EEXEC_END_ZEROS "0"s ends in p[0..n), with `zeros`
// of them already in a row before p; n when it does not end there.
size_t zeros_end(const uint8_t* p, size_t n, int& zeros) {
    size_t i = 0;
    while (i < n) {
        if (zeros == 0) {
            const size_t from = i;
            while (i + ZEROS_AT_ONCE <= n && !eight_zeros(p + i)) i += ZEROS_STRIDE;
            if (i + ZEROS_AT_ONCE > n) {
                // No run ends here: count the zeros at the end.
                size_t start = n;
                while (start > from && p[start - 1] == '0') --start;
                zeros = static_cast<int>(n - start);
                return n;
            }
            // Back to the start of these zeros, then count them one by one.
            while (i > from && p[i - 1] == '0') --i;
        }
        if (p[i] != '0') {
            zeros = 0;
        } else if (++zeros >= EEXEC_END_ZEROS) {
            return i + 1;
        }
        ++i;
    }
    return n;
}

}  // namespace

const postscript_reader::token* postscript_reader::back(size_t i) const {
    if (i >= ring_count_) return nullptr;
    return &ring_[(ring_next_ + RING - 1 - i) % RING];
}

bool postscript_reader::glue(const token& t) const {
    if (t.kind != token_kind::name) return false;
    for (std::string_view w : glue_words)
        if (t.is(w)) return true;
    return false;
}

void postscript_reader::take_first_from_chunk(lead& l, uint64_t start) const {
    const uint64_t next = start + l.len;
    if (l.len == EXPLAIN_FIRST_BYTES || next < chunk_at_ || next >= chunk_at_ + chunk_len_) return;
    for (size_t i = static_cast<size_t>(next - chunk_at_); i < chunk_len_ && l.len < EXPLAIN_FIRST_BYTES; ++i)
        l.add(chunk_[i]);
}

void postscript_reader::take_region_first() { take_first_from_chunk(region_first_, done_); }

void postscript_reader::set_done(uint64_t at) {
    done_ = at;
    first_word_ = UINT64_MAX;
    first_binary_ = UINT64_MAX;
    region_first_ = lead{};
    take_region_first();
}

void postscript_reader::hold(explain_record&& r) {
    if (eoj_open_ && r.offset == eoj_at_ + 1) {
        // The 0x04 that ended an empty job begins this one.
        explain_record with;
        with = std::move(r);
        const uint8_t eoj = EOJ;
        explain_record head;
        head.shown_limit = with.shown_limit < EXPLAIN_FIRST_BYTES ? with.shown_limit + 1 : EXPLAIN_FIRST_BYTES;
        head.take_first(&eoj, 1);
        head.take_first(with.first, with.first_count);
        std::memcpy(with.first, head.first, sizeof with.first);
        with.first_count = head.first_count;
        with.shown_limit = head.shown_limit;
        with.offset = eoj_at_;
        ++with.length;
        eoj_open_ = false;
        r = std::move(with);
    }
    if (held_.size() == HELD) {
        out_.put(std::move(held_.front()));
        held_.pop_front();
        job_put_ = true;
    }
    held_.push_back(std::move(r));
}

void postscript_reader::grow(explain_record& r, uint64_t n) {
    r.length += n;
    if (is_what(r, "text") || is_what(r, "data"))
        r.description = run_text(is_what(r, "text"), r.length);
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
        grow(held_.back(), at - done_);
    } else {
        explain_record r;
        r.offset = done_;
        r.length = at - done_;
        r.language = explain_language::postscript;
        const bool binary = first_binary_ < at;
        r.what = binary ? "data" : "text";
        r.description = run_text(!binary, r.length);
        r.truncated = cut_tail_;
        // Text of a job is never shown byte by byte: it may hold a password.
        if (binary) r.take_first(region_first_.bytes, region_first_.len < r.length ? region_first_.len : r.length);
        r.hide_from(binary ? EXPLAIN_FIRST_BYTES : 0);
        hold(std::move(r));
    }
    set_done(at);
}

void postscript_reader::item(uint64_t start, uint64_t end, explain_record&& r, const lead& first, bool glue_first) {
    if (in_font_) return;  // a font's own definitions are part of it
    if (start < done_) start = done_;
    // Glue in front of the first item of a job belongs to it.
    if (first_word_ >= start && held_.empty()) start = done_;
    const lead from = start == done_ && glue_first ? region_first_ : first;
    cut_run(start);
    r.offset = start;
    r.length = end - start;
    r.language = explain_language::postscript;
    const uint8_t limit = r.shown_limit;
    r.take_first(from.bytes, from.len < r.length ? from.len : static_cast<size_t>(r.length));
    r.hide_from(limit);
    hold(std::move(r));
    set_done(end);
}

void postscript_reader::start_font(uint64_t at, const lead& first) {
    if (in_font_) return;
    font_first_ = first;
    if (at > done_ && first_word_ >= at) at = done_;
    if (at == done_) font_first_ = region_first_;
    cut_run(at);
    in_font_ = true;
    font_eexec_ = false;
    font_resource_ = false;
    font_start_ = at;
    font_name_.clear();
    full_name_.clear();
    font_type_ = 0;
}

void postscript_reader::end_font(uint64_t end, bool cut) {
    if (!in_font_) return;
    in_font_ = false;
    explain_record r;
    r.what = "font_definition";
    const std::string name = shown_text(full_name_.empty() ? font_name_ : full_name_);
    const std::string type = font_type_ ? "Type " + std::to_string(font_type_) + " font" : "Font";
    r.description = type + " \"" + name + "\" defined";
    r.add("name", name);
    if (!font_name_.empty()) r.add("font_name", shown_text(font_name_));
    if (font_type_) r.add("font_type", font_type_);
    r.truncated = cut;
    if (cut) r.description += " (cut short)";
    // The font's start moved the region there: its own first bytes hold.
    item(font_start_, end, std::move(r), font_first_, false);
}

void postscript_reader::end_job(uint64_t at, bool with_byte) {
    if (in_font_) end_font(at, false);
    cut_run(at);
    // A job that only downloads a font: its comments, its exit from the
    // server loop, the font and a short trailer.
    const explain_record* font = nullptr;
    bool only_font = !job_put_ && !held_.empty();
    for (const explain_record& r : held_) {
        if (is_what(r, "font_definition") && !font) font = &r;
        else if (!is_what(r, "comment") && !is_what(r, "exitserver") && !is_what(r, "ps_header") &&
                 !(is_what(r, "text") && r.length <= TRAILER_BYTES))
            only_font = false;
    }
    if (font && only_font) {
        explain_record job;
        job.offset = held_.front().offset;
        job.length = at + (with_byte ? 1 : 0) - job.offset;
        job.language = explain_language::postscript;
        std::memcpy(job.first, held_.front().first, sizeof job.first);
        job.first_count = held_.front().first_count;
        job.shown_limit = held_.front().shown_limit;
        job.what = "font_download";
        job.fields = font->fields;
        job.truncated = font->truncated;
        std::string text = font->description;
        if (job_exits_) text.replace(text.rfind(" defined"), 8, " downloaded");
        text += std::string(" (") + (job_exits_ ? "exitserver job, " : "job, ") + size_text(job.length) + ")";
        job.description = std::move(text);
        job.add("job_bytes", static_cast<long long>(job.length));
        job.add_flag("permanent", job_exits_);
        held_.clear();
        out_.put(std::move(job));
    } else if (with_byte) {
        if (!held_.empty() && held_.back().offset + held_.back().length == at) {
            grow(held_.back(), 1);
            held_.back().description += ", end of job";
        } else {
            if (eoj_open_) {
                explain_record r;
                r.offset = eoj_at_;
                r.length = 1;
                r.language = explain_language::postscript;
                r.what = "end_of_job";
                r.description = "End of job";
                r.first[0] = EOJ;
                r.first_count = 1;
                put_held();
                out_.put(std::move(r));
            }
            put_held();
            eoj_open_ = true;
            eoj_at_ = at;
        }
    }
    put_held();
    set_done(at + (with_byte ? 1 : 0));
    job_put_ = false;
    job_exits_ = false;
    ring_count_ = 0;
    dict_depth_ = 0;
    dict_ready_ = false;
    if (after_job_ != explain_language::unknown) {
        state_.context = after_job_;
        after_job_ = explain_language::unknown;
    }
}

void postscript_reader::begin_token(token_kind kind, uint64_t at) {
    // Only the bytes up to len are ever read: the text is left as it is.
    cur_.kind = kind;
    cur_.len = 0;
    cur_.first = lead{};
    cur_.start = at;
    cur_.end = 0;
}

void postscript_reader::add_char(uint8_t c) {
    if (cur_.len < TOKEN_TEXT) cur_.text[cur_.len++] = static_cast<char>(c);
    cur_.first.add(c);
}

void postscript_reader::end_token(uint64_t end) {
    cur_.end = end;
    if (cur_.kind == token_kind::name && cur_.len > 0) {
        const char c = cur_.text[0];
        bool number = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
        for (uint8_t i = 1; number && i < cur_.len; ++i) {
            const char d = cur_.text[i];
            number = (d >= '0' && d <= '9') || d == '.' || d == 'e' || d == 'E' || d == '#' || d == '-';
        }
        if (number) cur_.kind = token_kind::number;
    }
    if (!glue(cur_) && first_word_ == UINT64_MAX && cur_.start >= done_) first_word_ = cur_.start;
    ring_[ring_next_] = cur_;
    ring_next_ = (ring_next_ + 1) % RING;
    if (ring_count_ < RING) ++ring_count_;
    step_ = step::between;  // the token may begin a step of its own
    on_token(ring_[(ring_next_ + RING - 1) % RING]);
}

void postscript_reader::on_comment(uint64_t end) {
    step_ = step::between;
    const std::string_view c = comment_;
    lead first;
    for (size_t i = 0; i < c.size() && i < EXPLAIN_FIRST_BYTES; ++i) first.add(static_cast<uint8_t>(c[i]));
    const bool header = c.size() >= 2 && c[1] == '!' && first_word_ == UINT64_MAX && held_.empty() && !in_font_;
    if (c.rfind("%!PS-AdobeFont", 0) == 0 || c.rfind("%!FontType1", 0) == 0) {
        start_font(comment_start_, first);
        font_type_ = 1;
        const size_t colon = c.find(':');
        if (colon != std::string_view::npos) {
            std::string_view rest = c.substr(colon + 1);
            while (!rest.empty() && rest[0] == ' ') rest.remove_prefix(1);
            font_name_ = std::string(rest.substr(0, rest.find(' ')));
        }
        return;
    }
    if (!(c.size() >= 2 && (c[1] == '%' || header))) return;  // an ordinary comment
    if (in_font_) {
        if (c.rfind("%%EndResource", 0) == 0 || c.rfind("%%EndFont", 0) == 0) end_font(end, false);
        return;
    }
    if (c.rfind("%%BeginResource: font", 0) == 0 || c.rfind("%%BeginFont:", 0) == 0) {
        start_font(comment_start_, first);
        font_resource_ = true;
        std::string_view rest = c.substr(c.find(':') + 1);
        while (!rest.empty() && rest[0] == ' ') rest.remove_prefix(1);
        if (rest.rfind("font ", 0) == 0) rest.remove_prefix(5);
        font_name_ = std::string(rest.substr(0, rest.find(' ')));
        return;
    }
    explain_record r;
    r.what = header ? "ps_header" : "comment";
    std::string shown;
    // The argument of an exit-server comment is the password.
    const size_t exit_at = c.find("BeginExitServer");
    size_t hidden = std::string_view::npos;
    if (exit_at != std::string_view::npos) hidden = exit_at + 15;
    else if (contains_password(c)) hidden = 2;
    shown = shown_text(c.substr(0, hidden));
    if (hidden != std::string_view::npos) shown += " (password hidden)";
    r.description = (header ? "PostScript job: " : "Comment ") + shown;
    r.add("comment", shown);
    if (hidden != std::string_view::npos) r.hide_from(hidden);
    item(comment_start_, end, std::move(r), first);
}

void postscript_reader::on_token(const token& t) {
    // Dictionaries, for the operator that takes one.
    if (t.kind == token_kind::dict_open) {
        if (dict_depth_++ == 0) {
            dict_start_ = t.start;
            dict_first_ = t.first;
            dict_text_.clear();
            dict_secret_text_.clear();
            dict_key_ = true;
            dict_ready_ = false;
        } else {
            dict_value_ += "<<";
        }
        return;
    }
    if (dict_depth_ > 0) {
        if (t.kind == token_kind::dict_close && --dict_depth_ == 0) {
            dict_ready_ = true;
            return;
        }
        if (dict_depth_ == 1 && dict_key_ && t.kind == token_kind::literal) {
            const std::string key = t.str();
            dict_secret_key_ = contains_password(key);
            const std::string sep = dict_text_.empty() ? "" : ", ";
            if (dict_text_.size() < DICT_TEXT) dict_text_ += sep + key;
            if (dict_secret_text_.size() < DICT_TEXT) dict_secret_text_ += sep + key;
            dict_key_ = false;
            dict_value_.clear();
            return;
        }
        // A value: a single token, or an array or procedure up to its end.
        const bool opens = t.len == 1 && (t.text[0] == '[' || t.text[0] == '{');
        const bool closes = t.len == 1 && (t.text[0] == ']' || t.text[0] == '}');
        if (!dict_value_.empty() && !closes && dict_value_.back() != '[' && dict_value_.back() != '{') dict_value_ += ' ';
        dict_value_ += t.kind == token_kind::string ? "(" + t.str() + ")" : t.str();
        if (opens) ++dict_nesting_;
        if (closes && dict_nesting_ > 0) --dict_nesting_;
        if (dict_nesting_ == 0 && dict_depth_ == 1) {
            const std::string value = dict_secret_key_ ? "(hidden)" : dict_value_;
            if (dict_text_.size() < DICT_TEXT) dict_text_ += " " + shown_text(value.substr(0, 40));
            dict_key_ = true;
        }
        return;
    }
    if (t.kind != token_kind::name) {
        if (t.kind != token_kind::literal) dict_ready_ = false;
        return;
    }
    const token* a = back(1);
    const token* b = back(2);
    const token* c = back(3);
    // Font definitions.
    if (t.is("def") && a && b) {
        const token* value = a;
        const token* key = b;
        if ((a->is("readonly") || a->is("noaccess") || a->is("executeonly")) && c) {
            value = b;
            key = c;
        }
        if (key->kind == token_kind::literal) {
            if (key->is("FontName") && value->kind == token_kind::literal) {
                start_font(key->start, key->first);
                font_name_ = value->str();
            } else if (key->is("FullName") && value->kind == token_kind::string) {
                start_font(key->start, key->first);
                full_name_ = value->str();
            } else if (key->is("FontType") && value->kind == token_kind::number) {
                start_font(key->start, key->first);
                font_type_ = static_cast<int>(number_of(value->str()) % 1000);
            }
        }
        return;
    }
    if (t.is("eexec")) {
        if (!in_font_) {
            const token& from = a && a->is("currentfile") ? *a : t;
            start_font(from.start, from.first);
        }
        font_eexec_ = true;
        zeros_ = 0;
        step_ = step::eexec;
        return;
    }
    if (in_font_) {
        // A font in a resource ends with the resource.
        const bool ends = t.is("cleartomark") ? font_eexec_ : t.is("definefont") && !font_eexec_;
        if (ends && !font_resource_) end_font(t.end, false);
        return;
    }
    explain_record r;
    uint64_t start = t.start;
    // The exit from the server loop; the operand in front is the password.
    if (t.is("exitserver") || t.is("startjob")) {
        const bool exit = t.is("exitserver");
        uint64_t secret = a ? a->start : t.start;
        start = secret;
        if (exit && b && c && b->is("begin") && c->is("serverdict")) start = c->start;
        if (!exit && b && (b->is("true") || b->is("false"))) start = b->start;
        r.what = "exitserver";
        r.description = exit || (b && b->is("true"))
                            ? "Leave the server loop: what the job sets stays until the printer is switched off "
                              "(password hidden)"
                            : "Start an encapsulated job (password hidden)";
        const token* from = &t;
        for (const token* k : {c, b, a})
            if (k && k->start == start) {
                from = k;
                break;
            }
        if (start < done_) start = done_;
        r.hide_from(secret > start ? static_cast<size_t>(secret - start) : 0);
        job_exits_ = job_exits_ || exit || (b && b->is("true"));
        item(start, t.end, std::move(r), from->first);
        return;
    }
    if (t.is("setpassword")) {
        r.what = "password";
        r.description = "Change the printer's password (passwords hidden)";
        r.hide_from(0);
        item(b ? *b : a ? *a : t, t.end, std::move(r));
        return;
    }
    for (const flag_setting& f : flag_settings)
        if (t.is(f.op) && a && (a->is("true") || a->is("false"))) {
            r.what = f.op.substr(3);  // "dostartpage" ...
            r.description = std::string(f.name) + ": " + (a->is("true") ? "Enabled" : "Disabled");
            r.add_flag("enabled", a->is("true"));
            item(*a, t.end, std::move(r));
            return;
        }
    if (t.is("setdefaulttimeouts") && a && b && c && a->kind == token_kind::number &&
        b->kind == token_kind::number && c->kind == token_kind::number) {
        auto seconds = [](const token* k) {
            const std::string v = k->str();
            return v == "0" ? std::string("infinite") : v + " s";
        };
        r.what = "timeouts";
        r.description = "Timeouts: Wait " + seconds(a) + ", Manual Feed " + seconds(b) + ", Job " + seconds(c);
        r.add("wait", number_of(a->str()));
        r.add("manual_feed", number_of(b->str()));
        r.add("job", number_of(c->str()));
        item(*c, t.end, std::move(r));
        return;
    }
    if (t.is("setidlefonts")) {
        size_t count = 0;
        while (back(count + 1) && back(count + 1)->kind == token_kind::number) ++count;
        const token* mark = back(count + 1);
        if (mark && mark->is("mark")) {
            r.what = "idle_fonts";
            std::string text = "Fonts for Idle-Time Scan Conversion:";
            if (count == 0) text += " none";
            for (size_t f = 0; f + 5 <= count; f += 5) {
                auto num = [&](size_t k) { return static_cast<int>(number_of(back(count - f - k)->str()) % 100000); };
                const char* face = idle_typeface_name(num(0));
                const char* rotation = idle_rotation_name(num(3));
                const char* range = idle_range_name(num(4));
                const std::string which = f == 0 ? "A" : f == 5 ? "B" : std::to_string(f / 5 + 1);
                text += std::string(f ? ";" : "") + " font " + which + " " +
                        (*face ? face : "typeface " + std::to_string(num(0))) + ", vertical " +
                        number_text(num(2) / 10.0, 1) + " point, horizontal " + number_text(num(1) / 10.0, 1) +
                        " point, " + (*rotation ? rotation : "rotation " + std::to_string(num(3))) + ", " +
                        (*range ? range : "range " + std::to_string(num(4)));
                r.add("font_" + which, *face ? face : std::to_string(num(0)));
            }
            r.description = std::move(text);
            item(*mark, t.end, std::move(r));
            return;
        }
    }
    if (t.is("setsoftwareiomode") && a && a->kind == token_kind::number) {
        const printer_mode_word* mode = mode_by_io(static_cast<int>(number_of(a->str()) % 1000));
        r.what = "software_io_mode";
        r.description = mode ? std::string("Switch to ") + mode->menu_name + " mode when the job ends"
                             : "Software i/o mode " + a->str();
        r.add("io_mode", number_of(a->str()));
        if (mode) {
            r.add("mode", mode->name);
            after_job_ = mode->language;
        }
        item(*a, t.end, std::move(r));
        return;
    }
    if ((t.is("setjobtimeout") || t.is("setpapertray") || t.is("setdefaultpapertray") || t.is("setpagetype")) &&
        a && a->kind == token_kind::number) {
        r.what = t.str().substr(3);
        r.description = t.is("setjobtimeout") ? "Job timeout " + a->str() + " s"
                        : t.is("setpagetype") ? "Page type " + a->str()
                                              : "Paper tray " + a->str();
        item(*a, t.end, std::move(r));
        return;
    }
    if (t.is("setprintername") && a && a->kind == token_kind::string) {
        r.what = "printer_name";
        r.description = "Printer name \"" + shown_text(a->str()) + "\"";
        item(*a, t.end, std::move(r));
        return;
    }
    if (dict_ready_ && (t.is("setpagedevice") || t.is("setuserparams") || t.is("setsystemparams") ||
                        t.is("setdevparams"))) {
        dict_ready_ = false;
        r.what = t.str().substr(3);
        const char* name = t.is("setpagedevice")   ? "Page device"
                           : t.is("setuserparams") ? "User parameters"
                           : t.is("setsystemparams") ? "System parameters"
                                                     : "Device parameters";
        // System and device parameters may carry passwords: their values
        // are not shown.
        const bool secret = t.is("setsystemparams") || t.is("setdevparams");
        r.description = std::string(name) + ": " + (secret ? dict_secret_text_ : dict_text_);
        if (secret) r.hide_from(0);
        item(dict_start_, t.end, std::move(r), dict_first_);
        return;
    }
    dict_ready_ = false;
    if (t.is("showpage")) {
        r.what = "form_feed";
        r.description = "Form Feed (showpage)";
        item(t, t.end, std::move(r));
    } else if (t.is("copypage")) {
        r.what = "copy_page";
        r.description = "Print the page again (copypage)";
        item(t, t.end, std::move(r));
    }
}

void postscript_reader::end_pair(token_kind kind, char c, uint64_t end) {
    cur_.kind = kind;
    cur_.text[0] = cur_.text[1] = c;
    cur_.len = 2;
    cur_.first.add(static_cast<uint8_t>(c));
    end_token(end);
}

size_t postscript_reader::read(const uint8_t* p, size_t n, uint64_t at, bool escape_plain) {
    chunk_ = p;
    chunk_at_ = at;
    chunk_len_ = n;
    if (at != pos_) set_done(at);  // the bytes since the last read went to other commands
    take_region_first();
    if (in_font_) take_first_from_chunk(font_first_, font_start_);
    size_t i = 0;
    while (i < n) {
        const uint8_t b = p[i];
        const uint64_t here = at + i;
        switch (step_) {
            case step::eexec: {
                const size_t end = i + zeros_end(p + i, n - i, zeros_);
                i = end;
                if (zeros_ >= EEXEC_END_ZEROS) step_ = step::between;
                continue;
            }
            case step::string:
                if (escaped_) {
                    escaped_ = false;
                } else if (b == '\\') {
                    escaped_ = true;
                } else if (b == '(') {
                    ++paren_depth_;
                } else if (b == ')' && --paren_depth_ == 0) {
                    cur_.first.add(b);
                    end_token(here + 1);
                    ++i;
                    continue;
                }
                add_char(b);
                ++i;
                continue;
            case step::hex_string: {
                const void* close = std::memchr(p + i, '>', n - i);
                const size_t end = close ? static_cast<size_t>(static_cast<const uint8_t*>(close) - p) : n;
                for (size_t k = i; k < end && cur_.len < TOKEN_TEXT; ++k) add_char(p[k]);
                i = end;
                if (close) {
                    cur_.first.add('>');
                    ++i;
                    end_token(at + i);
                }
                continue;
            }
            case step::comment:
                if (b == '\r' || b == '\n' || b == EOJ) {
                    on_comment(here);
                    continue;  // the line end is read between tokens
                }
                if (comment_.size() < COMMENT_TEXT) comment_ += static_cast<char>(b);
                ++i;
                continue;
            case step::less:
                if (b == '<') {
                    end_pair(token_kind::dict_open, '<', here + 1);
                    ++i;
                } else {
                    step_ = step::hex_string;  // "<~" ends at "~>" all the same
                }
                continue;
            case step::greater:
                if (b == '>') {
                    end_pair(token_kind::dict_close, '>', here + 1);
                    ++i;
                } else {
                    end_token(here);
                }
                continue;
            case step::name:
                if (is_space(b) || is_delimiter(b) || b == EOJ || (b == ESC && !(i == 0 && escape_plain))) {
                    end_token(here);
                    continue;
                }
                if (is_binary(b) && first_binary_ == UINT64_MAX) first_binary_ = here;
                add_char(b);
                ++i;
                continue;
            case step::between: break;
        }
        if (b == ESC && !(i == 0 && escape_plain)) break;
        if (b == EOJ) {
            end_job(here, true);
            ++i;
            if (state_.context != explain_language::postscript) break;
            continue;
        }
        ++i;
        if (is_space(b)) continue;
        if (is_binary(b) && first_binary_ == UINT64_MAX) first_binary_ = here;
        switch (b) {
            case '%':
                step_ = step::comment;
                comment_ = "%";
                comment_start_ = here;
                break;
            case '(':
                begin_token(token_kind::string, here);
                cur_.first.add(b);
                paren_depth_ = 1;
                escaped_ = false;
                step_ = step::string;
                break;
            case '<':
                begin_token(token_kind::string, here);
                cur_.first.add(b);
                step_ = step::less;
                break;
            case '>':
                begin_token(token_kind::other, here);
                add_char(b);
                step_ = step::greater;
                break;
            case '[':
            case ']':
            case '{':
            case '}':
            case ')':
                begin_token(token_kind::other, here);
                add_char(b);
                end_token(here + 1);
                break;
            case '/':
                begin_token(token_kind::literal, here);
                cur_.first.add(b);
                step_ = step::name;
                if (i < n && p[i] == '/') cur_.first.add(p[i++]);  // an immediately evaluated name
                break;
            default:
                begin_token(token_kind::name, here);
                add_char(b);
                step_ = step::name;
                break;
        }
    }
    chunk_len_ = 0;
    pos_ = at + i;
    return i;
}

void postscript_reader::flush(bool at_end) {
    bool cut = false;
    switch (step_) {
        case step::name:
        case step::greater:
        case step::less: end_token(pos_); break;
        case step::comment: on_comment(pos_); break;
        case step::string:
        case step::hex_string:
            cut = at_end;
            end_token(pos_);
            break;
        case step::eexec:
            cut = at_end;
            step_ = step::between;
            break;
        case step::between: break;
    }
    if (in_font_) end_font(pos_, cut);
    cut_tail_ = cut;
    end_job(pos_, false);
    cut_tail_ = false;
    if (eoj_open_) {
        explain_record r;
        r.offset = eoj_at_;
        r.length = 1;
        r.language = explain_language::postscript;
        r.what = "end_of_job";
        r.description = "End of job";
        r.first[0] = EOJ;
        r.first_count = 1;
        out_.put(std::move(r));
        eoj_open_ = false;
    }
}
