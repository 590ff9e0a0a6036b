#include "explain/postscript_operators.h"

#include <iterator>
#include <string_view>
#include <strings.h>

#include "explain/printer_words.h"

namespace {

constexpr size_t DICT_TEXT = 160;  // of a dictionary's words
constexpr size_t VALUE_TEXT = 40;  // of one value

// clang-format off
constexpr std::string_view glue_words[] = {"statusdict", "begin", "end",  "serverdict", "userdict",
                                           "systemdict", "currentdict", "pop", "cleartomark"};
// clang-format on

bool is_boolean(const ps_token* t) { return t && (t->is("true") || t->is("false")); }
bool is_number(const ps_token* t) { return t && t->kind == ps_token::number; }

using operator_words = bool (*)(const ps_call& call, ps_effect& e);

// The exit from the server loop; the operand in front is the password.
bool exit_server(const ps_call& c, ps_effect& e) {
    const ps_token* password = c.operand(0);
    const ps_token* b = c.operand(1);
    const ps_token* from = password ? password : &c.op;
    const bool exit = c.op.is("exitserver");
    if (exit && b && c.operand(2) && b->is("begin") && c.operand(2)->is("serverdict")) from = c.operand(2);
    if (!exit && is_boolean(b)) from = b;
    e.exits_server = exit || (b && b->is("true"));
    e.record.kind = record_kind::exitserver;
    e.record.description = e.exits_server
                               ? "Leave the server loop: what the job sets stays until the printer is switched off "
                                 "(password hidden)"
                               : "Start an encapsulated job (password hidden)";
    const uint64_t secret = password ? password->start.at : c.op.start.at;
    e.record.hide_from(static_cast<size_t>(secret - from->start.at));
    e.start = &from->start;
    return true;
}

bool set_password(const ps_call& c, ps_effect& e) {
    e.record.kind = record_kind::password;
    e.record.description = "Change the printer's password (passwords hidden)";
    e.record.hide_from(0);
    const ps_token* from = c.operand(1) ? c.operand(1) : c.operand(0) ? c.operand(0) : &c.op;
    e.start = &from->start;
    return true;
}

bool flag(const ps_call& c, ps_effect& e, record_kind kind, const char* name) {
    const ps_token* a = c.operand(0);
    if (!is_boolean(a)) return false;
    e.record.kind = kind;
    e.record.description = std::string(name) + ": " + (a->is("true") ? "Enabled" : "Disabled");
    e.record.add_flag("enabled", a->is("true"));
    e.start = &a->start;
    return true;
}
bool start_page(const ps_call& c, ps_effect& e) { return flag(c, e, record_kind::dostartpage, "Start Page"); }
bool tray_switch(const ps_call& c, ps_effect& e) {
    return flag(c, e, record_kind::defaulttrayswitch, "Tray Switching");
}
bool jam_recovery(const ps_call& c, ps_effect& e) {
    return flag(c, e, record_kind::dojamrecovery, "Paper Jam Recovery");
}

// "job manual-feed wait setdefaulttimeouts"
bool timeouts(const ps_call& c, ps_effect& e) {
    const ps_token *wait = c.operand(0), *manual = c.operand(1), *job = c.operand(2);
    if (!is_number(wait) || !is_number(manual) || !is_number(job)) return false;
    auto seconds = [](const ps_token* t) { return t->is("0") ? std::string("infinite") : t->str() + " s"; };
    e.record.kind = record_kind::timeouts;
    e.record.description =
        "Timeouts: Wait " + seconds(wait) + ", Manual Feed " + seconds(manual) + ", Job " + seconds(job);
    e.record.add("wait", number_of(wait->str()));
    e.record.add("manual_feed", number_of(manual->str()));
    e.record.add("job", number_of(job->str()));
    e.start = &job->start;
    return true;
}

// One idle font: five numbers from `first` on, in the order sent.
std::string idle_font(const ps_call& c, size_t first, const char* which, const char* field, explain_record& r) {
    auto num = [&](size_t k) { return static_cast<int>(number_of(c.operand(first - k)->str()) % 100000); };
    const char* face = idle_typeface_name(num(0));
    const char* rotation = idle_rotation_name(num(3));
    const char* range = idle_range_name(num(4));
    r.add(field, *face ? face : std::to_string(num(0)));
    return std::string(" font ") + which + " " + (*face ? face : "typeface " + std::to_string(num(0))) + ", vertical " +
           number_text(num(2) / 10.0, 1) + " point, horizontal " + number_text(num(1) / 10.0, 1) + " point, " +
           (*rotation ? rotation : "rotation " + std::to_string(num(3))) + ", " +
           (*range ? range : "range " + std::to_string(num(4)));
}

bool idle_fonts(const ps_call& c, ps_effect& e) {
    size_t count = 0;
    while (is_number(c.operand(count))) ++count;
    const ps_token* mark = c.operand(count);
    if (!mark || !mark->is("mark")) return false;
    std::string text = "Fonts for Idle-Time Scan Conversion:";
    if (count == 0) text += " none";
    // The operands hold at most this many fonts.
    static constexpr const char* which[] = {"A", "B", "3"};
    static constexpr const char* field_names[] = {"font_A", "font_B", "font_3"};
    for (size_t f = 0; f + 5 <= count && f / 5 < std::size(which); f += 5)
        text += (f ? ";" : "") + idle_font(c, count - 1 - f, which[f / 5], field_names[f / 5], e.record);
    e.record.kind = record_kind::idle_fonts;
    e.record.description = std::move(text);
    e.start = &mark->start;
    return true;
}

bool software_io_mode(const ps_call& c, ps_effect& e) {
    const ps_token* a = c.operand(0);
    if (!is_number(a)) return false;
    const printer_mode_word* mode = mode_by_io(static_cast<int>(number_of(a->str()) % 1000));
    e.record.kind = record_kind::software_io_mode;
    e.record.description = mode ? std::string("Switch to ") + mode->menu_name + " mode when the job ends"
                                : "Software i/o mode " + a->str();
    e.record.add("io_mode", number_of(a->str()));
    if (mode) {
        e.record.add("mode", mode->name);
        e.after_job = mode->language;
    }
    e.start = &a->start;
    return true;
}

bool numbered(const ps_call& c, ps_effect& e, record_kind kind, const char* before, const char* after) {
    const ps_token* a = c.operand(0);
    if (!is_number(a)) return false;
    e.record.kind = kind;
    e.record.description = before + a->str() + after;
    e.start = &a->start;
    return true;
}
bool job_timeout(const ps_call& c, ps_effect& e) {
    return numbered(c, e, record_kind::jobtimeout, "Job timeout ", " s");
}
bool paper_tray(const ps_call& c, ps_effect& e) { return numbered(c, e, record_kind::papertray, "Paper tray ", ""); }
bool default_tray(const ps_call& c, ps_effect& e) {
    return numbered(c, e, record_kind::defaultpapertray, "Paper tray ", "");
}
bool page_type(const ps_call& c, ps_effect& e) { return numbered(c, e, record_kind::pagetype, "Page type ", ""); }

bool printer_name(const ps_call& c, ps_effect& e) {
    const ps_token* a = c.operand(0);
    if (!a || a->kind != ps_token::string) return false;
    e.record.kind = record_kind::printer_name;
    e.record.description = "Printer name \"" + shown_text(a->str()) + "\"";
    e.start = &a->start;
    return true;
}

// System and device parameters may carry passwords: their values are not shown.
bool parameters(const ps_call& c, ps_effect& e, record_kind kind, const char* name, bool secret) {
    if (!c.dict.ready()) return false;
    e.record.kind = kind;
    e.record.description = std::string(name) + ": " + c.dict.words(secret);
    if (secret) e.record.hide_from(0);
    e.start = &c.dict.start();
    return true;
}
bool page_device(const ps_call& c, ps_effect& e) {
    return parameters(c, e, record_kind::pagedevice, "Page device", false);
}
bool user_params(const ps_call& c, ps_effect& e) {
    return parameters(c, e, record_kind::userparams, "User parameters", false);
}
bool system_params(const ps_call& c, ps_effect& e) {
    return parameters(c, e, record_kind::systemparams, "System parameters", true);
}
bool device_params(const ps_call& c, ps_effect& e) {
    return parameters(c, e, record_kind::devparams, "Device parameters", true);
}

bool show_page(const ps_call& c, ps_effect& e) {
    e.record.kind = record_kind::form_feed;
    e.record.description = "Form Feed (showpage)";
    e.start = &c.op.start;
    return true;
}
bool copy_page(const ps_call& c, ps_effect& e) {
    e.record.kind = record_kind::copy_page;
    e.record.description = "Print the page again (copypage)";
    e.start = &c.op.start;
    return true;
}

struct operator_row {
    std::string_view name;
    operator_words words;
};
// clang-format off
constexpr operator_row operators[] = {
    {"exitserver", exit_server},       {"startjob", exit_server},
    {"setpassword", set_password},     {"setdostartpage", start_page},
    {"setdefaulttrayswitch", tray_switch}, {"setdojamrecovery", jam_recovery},
    {"setdefaulttimeouts", timeouts},  {"setidlefonts", idle_fonts},
    {"setsoftwareiomode", software_io_mode}, {"setjobtimeout", job_timeout},
    {"setpapertray", paper_tray},      {"setdefaultpapertray", default_tray},
    {"setpagetype", page_type},        {"setprintername", printer_name},
    {"setpagedevice", page_device},    {"setuserparams", user_params},
    {"setsystemparams", system_params}, {"setdevparams", device_params},
    {"showpage", show_page},           {"copypage", copy_page},
};
// clang-format on

}  // namespace

bool name_operator(const ps_call& call, ps_effect& e) {
    for (const operator_row& o : operators)
        if (call.op.is(o.name)) return o.words(call, e);
    return false;
}

bool is_glue(const ps_token& t) {
    if (t.kind != ps_token::name) return false;
    for (std::string_view w : glue_words)
        if (t.is(w)) return true;
    return false;
}

bool contains_password(std::string_view s) {
    for (size_t i = 0; i + 8 <= s.size(); ++i)
        if (strncasecmp(s.data() + i, "password", 8) == 0) return true;
    return false;
}

bool ps_dictionary::take(const ps_token& t) {
    if (t.kind == ps_token::open_dict) {
        if (depth_++ == 0) {
            start_ = t.start;
            words_.clear();
            keys_.clear();
            key_next_ = true;
            length_ = -1;
            ready_ = false;
        } else {
            value_token(t);
        }
        return true;
    }
    if (depth_ == 0) return false;
    if (t.kind == ps_token::close_dict && --depth_ == 0) {
        ready_ = true;
        return true;
    }
    if (depth_ == 1 && key_next_ && t.kind == ps_token::literal) {
        const std::string key = shown_text(t.str());
        secret_key_ = contains_password(key);
        length_key_ = key == "Length";
        const std::string sep = words_.empty() ? "" : ", ";
        if (words_.size() < DICT_TEXT) words_ += sep + key;
        if (keys_.size() < DICT_TEXT) keys_ += sep + key;
        key_next_ = false;
        value_.clear();
        return true;
    }
    value_token(t);
    return true;
}

// A value: a single token, or an array, procedure or dictionary up to its end.
void ps_dictionary::value_token(const ps_token& t) {
    const bool opens = t.kind == ps_token::open_array || t.kind == ps_token::open_proc || t.kind == ps_token::open_dict;
    const bool closes =
        t.kind == ps_token::close_array || t.kind == ps_token::close_proc || t.kind == ps_token::close_dict;
    if (value_.size() < VALUE_TEXT) {
        if (!value_.empty() && !closes && value_.back() != '[' && value_.back() != '{' && value_.back() != '<')
            value_ += ' ';
        value_ += t.kind == ps_token::string ? "(" + t.str() + ")" : t.str();
    }
    if (opens) ++nesting_;
    if (closes && nesting_ > 0) --nesting_;
    if (nesting_ > 0 || depth_ != 1) return;
    if (length_key_ && t.kind == ps_token::number) length_ = number_of(t.str());
    const std::string value = secret_key_ ? "(hidden)" : value_.substr(0, VALUE_TEXT);
    if (words_.size() < DICT_TEXT) words_ += " " + shown_text(value);
    key_next_ = true;
}
