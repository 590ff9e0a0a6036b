#include "explain/postscript_scanner.h"

#include <array>

namespace {

constexpr uint8_t EOJ = 0x04;
constexpr uint8_t ESC = 0x1B;
constexpr int EEXEC_END_ZEROS = 32;  // "0"s in a row end a font's encrypted part

// What a byte is to the scanner.
enum byte_class : uint8_t { REGULAR = 0, BLANK = 1, DELIMITER = 2, STOP = 4, BINARY = 8 };

constexpr std::array<uint8_t, 256> classes = [] {
    std::array<uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = b >= 0x80 || b < 0x20 ? BINARY : REGULAR;
    for (int b : {0, 9, 10, 12, 13, 32}) t[b] = BLANK;
    for (int b : {'(', ')', '<', '>', '[', ']', '{', '}', '/', '%'}) t[b] = DELIMITER;
    t[EOJ] = STOP;
    t[ESC] = STOP | BINARY;
    return t;
}();

bool is(uint8_t b, uint8_t c) { return (classes[b] & c) != 0; }
bool is_blank(uint8_t b) { return classes[b] == BLANK; }
// Ends a name: a blank, a delimiter, a Ctrl-D or an escape.
bool ends_name(uint8_t b) { return is(b, BLANK | DELIMITER | STOP); }

bool looks_like_number(const ps_token& t) {
    if (t.len == 0) return false;
    const char c = t.text[0];
    bool number = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
    for (uint8_t i = 1; number && i < t.len; ++i) {
        const char d = t.text[i];
        number = (d >= '0' && d <= '9') || d == '.' || d == 'e' || d == 'E' || d == '#' || d == '-';
    }
    return number;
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
// of them already in a row before p; n when it does not end there. A
// Ctrl-D or an escape byte also stops it.
size_t zeros_end(const uint8_t* p, size_t n, int& zeros) {
    size_t i = 0;
    while (i < n) {
        if (zeros == 0) {
            const size_t from = i;
            while (i + ZEROS_AT_ONCE <= n && !eight_zeros(p + i)) i += ZEROS_STRIDE;
            // A stop byte in what was leapt over ends the search there.
            const size_t upto = i + ZEROS_AT_ONCE <= n ? i : n;
            const void* eoj = std::memchr(p + from, EOJ, upto - from);
            const void* esc = std::memchr(p + from, ESC, upto - from);
            const uint8_t* stop = static_cast<const uint8_t*>(eoj);
            if (esc && (!stop || esc < eoj)) stop = static_cast<const uint8_t*>(esc);
            if (stop) return static_cast<size_t>(stop - p);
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
        if (p[i] == EOJ || p[i] == ESC) return i;
        if (p[i] != '0') {
            zeros = 0;
        } else if (++zeros >= EEXEC_END_ZEROS) {
            return i + 1;
        }
        ++i;
    }
    return n;
}

// The first of two bytes in p[i..n), or n.
size_t find_either(const uint8_t* p, size_t i, size_t n, uint8_t a, uint8_t b) {
    const void* x = std::memchr(p + i, a, n - i);
    const size_t end = x ? static_cast<size_t>(static_cast<const uint8_t*>(x) - p) : n;
    const void* y = std::memchr(p + i, b, end - i);
    return y ? static_cast<size_t>(static_cast<const uint8_t*>(y) - p) : end;
}

}  // namespace

void postscript_scanner::fill(ps_anchor& a) const {
    const uint64_t next = a.at + a.len;
    if (a.len == EXPLAIN_FIRST_BYTES || next < chunk_at_ || next >= chunk_at_ + chunk_len_) return;
    for (size_t i = static_cast<size_t>(next - chunk_at_); i < chunk_len_ && a.len < EXPLAIN_FIRST_BYTES; ++i)
        a.bytes[a.len++] = chunk_[i];
}

ps_anchor postscript_scanner::anchor_at(uint64_t at) const {
    ps_anchor a;
    a.at = at;
    fill(a);
    return a;
}

void postscript_scanner::begin(ps_token::kind_t kind, uint64_t at) {
    cur_.kind = kind;
    cur_.len = 0;
    cur_.start = anchor_at(at);
    cur_.end = 0;
}

void postscript_scanner::finish_token(uint64_t end) {
    cur_.end = end;
    if (cur_.kind == ps_token::name && looks_like_number(cur_)) cur_.kind = ps_token::number;
    step_ = step::between;  // the token may begin a step of its own
    events_.token(cur_);
}

void postscript_scanner::single(ps_token::kind_t kind, uint8_t c, uint64_t at) {
    begin(kind, at);
    add(c);
    finish_token(at + 1);
}

void postscript_scanner::finish_comment(uint64_t end) {
    step_ = step::between;
    events_.comment(comment_start_, end, comment_);
}

void postscript_scanner::start_data(const ps_data_spec& spec, uint64_t at) {
    data_ = spec;
    data_left_ = spec.count;
    data_seen_ = 0;
    data_line_start_ = false;
    data_start_ = anchor_at(at);
    step_ = spec.skip == ps_data_spec::nothing ? step::data : step::skip;
}

void postscript_scanner::finish_data(uint64_t end, bool cut) {
    step_ = step::between;
    events_.data(data_start_, end, data_.kind, cut);
}

void postscript_scanner::end_of_job(uint64_t at) {
    pos_ = at;
    end(true);
    events_.job_end(at);
}

void postscript_scanner::end(bool cut) {
    const uint64_t at = pos_;
    switch (step_) {
        case step::name:
        case step::string:
        case step::hex_string:
        case step::greater: finish_token(at); break;
        case step::less:
            cur_.kind = ps_token::string;
            finish_token(at);
            break;
        case step::comment: finish_comment(at); break;
        case step::skip:
        case step::data:
            if (data_.kind == ps_data::inline_image && data_seen_ == 3) {
                // "EI" at the very end: the data ends before it.
                finish_data(at - 2, false);
                end_image(at - 2);
                finish_token(at);
            } else {
                finish_data(at, cut);
            }
            break;
        case step::between: break;
    }
    step_ = step::between;
    paren_depth_ = 0;
    escaped_ = false;
    literal_begun_ = false;
}

size_t postscript_scanner::read(const uint8_t* p, size_t n, uint64_t at, bool escape_plain) {
    chunk_ = p;
    chunk_at_ = at;
    chunk_len_ = n;
    pos_ = at;
    fill(cur_.start);
    fill(comment_start_);
    fill(data_start_);
    events_.piece();
    size_t i = 0;
    if (escape_plain && n > 0) {
        plain_escape();
        i = 1;
    }
    while (i < n) {
        const uint8_t b = p[i];
        if (b == ESC) break;
        if (b == EOJ) {
            end_of_job(here(i));
            pos_ = here(++i);
            if (stop_) break;
            continue;
        }
        switch (step_) {
            case step::between: i = between(p, i, n); break;
            case step::name: i = name(p, i, n); break;
            case step::string: i = string(p, i, n); break;
            case step::hex_string: i = hex_string(p, i, n); break;
            case step::comment: i = comment(p, i, n); break;
            case step::less: i = less(p, i); break;
            case step::greater: i = greater(p, i); break;
            case step::skip: i = skip(p, i); break;
            case step::data: i = data(p, i, n); break;
        }
        pos_ = here(i);
    }
    pos_ = here(i);
    chunk_len_ = 0;
    stop_ = false;
    return i;
}

// An escape byte that is no command: a byte like any other where it stands.
void postscript_scanner::plain_escape() {
    const uint64_t at = pos_;
    switch (step_) {
        case step::between:
            if (first_binary == UINT64_MAX) first_binary = at;
            begin(ps_token::name, at);
            add(ESC);
            step_ = step::name;
            break;
        case step::name:
            literal_begun_ = false;
            add(ESC);
            break;
        case step::string: add(ESC); break;
        case step::comment:
            if (comment_.size() < COMMENT_TEXT) comment_ += static_cast<char>(ESC);
            break;
        case step::less: step_ = step::hex_string; break;
        case step::greater: finish_token(at); break;
        case step::skip:
            step_ = step::data;
            data_start_ = anchor_at(at);
            [[fallthrough]];
        case step::data:
            if (data_.kind == ps_data::count && data_left_ > 0) --data_left_;
            data_seen_ = 0;
            data_line_start_ = false;
            if (data_.kind == ps_data::count && data_left_ == 0) finish_data(at + 1, false);
            break;
        case step::hex_string: break;
    }
    pos_ = at + 1;
}

size_t postscript_scanner::between(const uint8_t* p, size_t i, size_t n) {
    while (i < n && is_blank(p[i])) ++i;
    if (i == n || is(p[i], STOP)) return i;
    const uint8_t b = p[i];
    const uint64_t at = here(i++);
    if (is(b, BINARY) && first_binary == UINT64_MAX) first_binary = at;
    switch (b) {
        case '%':
            step_ = step::comment;
            comment_ = "%";
            comment_start_ = anchor_at(at);
            break;
        case '(':
            begin(ps_token::string, at);
            paren_depth_ = 1;
            escaped_ = false;
            step_ = step::string;
            break;
        case '<':
            begin(ps_token::string, at);
            step_ = step::less;
            break;
        case '>':
            begin(ps_token::close_dict, at);
            add(b);
            step_ = step::greater;
            break;
        case '{': single(ps_token::open_proc, b, at); break;
        case '}': single(ps_token::close_proc, b, at); break;
        case '[': single(ps_token::open_array, b, at); break;
        case ']': single(ps_token::close_array, b, at); break;
        case ')': single(ps_token::name, b, at); break;
        case '/':
            begin(ps_token::literal, at);
            step_ = step::name;
            literal_begun_ = true;  // "//": an immediately evaluated name
            break;
        default:
            begin(ps_token::name, at);
            add(b);
            step_ = step::name;
            break;
    }
    return i;
}

size_t postscript_scanner::name(const uint8_t* p, size_t i, size_t n) {
    if (literal_begun_ && p[i] == '/') ++i;
    literal_begun_ = false;
    while (i < n && !ends_name(p[i])) {
        if (is(p[i], BINARY) && first_binary == UINT64_MAX) first_binary = here(i);
        add(p[i++]);
    }
    if (i < n && !is(p[i], STOP)) finish_token(here(i));
    return i;
}

size_t postscript_scanner::string(const uint8_t* p, size_t i, size_t n) {
    while (i < n) {
        const uint8_t b = p[i];
        if (is(b, STOP)) return i;
        ++i;
        if (escaped_) {
            escaped_ = false;
        } else if (b == '\\') {
            escaped_ = true;
        } else if (b == '(') {
            ++paren_depth_;
        } else if (b == ')' && --paren_depth_ == 0) {
            finish_token(here(i));
            return i;
        }
        add(b);
    }
    return i;
}

size_t postscript_scanner::hex_string(const uint8_t* p, size_t i, size_t n) {
    const size_t end = find_either(p, i, n, '>', EOJ);
    size_t stop = find_either(p, i, end, ESC, ESC);
    for (; i < stop; ++i) {
        if (a85_string_ && p[i] == '~') continue;
        add(p[i]);
    }
    if (stop < n && p[stop] == '>') {
        finish_token(here(stop + 1));
        return stop + 1;
    }
    return stop;
}

size_t postscript_scanner::comment(const uint8_t* p, size_t i, size_t n) {
    while (i < n && p[i] != '\r' && p[i] != '\n' && !is(p[i], STOP)) {
        if (comment_.size() < COMMENT_TEXT) comment_ += static_cast<char>(p[i]);
        ++i;
    }
    // The line end is read between tokens.
    if (i < n && !is(p[i], STOP)) finish_comment(here(i));
    return i;
}

size_t postscript_scanner::less(const uint8_t* p, size_t i) {
    if (p[i] == '<') {
        cur_.kind = ps_token::open_dict;
        add('<');
        add('<');
        finish_token(here(i + 1));
        return i + 1;
    }
    a85_string_ = p[i] == '~';
    step_ = step::hex_string;
    return a85_string_ ? i + 1 : i;
}

size_t postscript_scanner::greater(const uint8_t* p, size_t i) {
    if (p[i] == '>') {
        add('>');
        finish_token(here(i + 1));
        return i + 1;
    }
    cur_.kind = ps_token::name;  // a ">" alone
    finish_token(here(i));
    return i;
}

size_t postscript_scanner::skip(const uint8_t* p, size_t i) {
    const uint8_t b = p[i];
    if (data_.skip == ps_data_spec::line_end && b == '\r' && data_seen_ != '\r') {
        data_seen_ = '\r';  // a line feed may follow it
        return i + 1;
    }
    const bool skipped = data_.skip == ps_data_spec::line_end ? b == '\n' : is_blank(b);
    if (skipped) ++i;
    data_seen_ = 0;
    // The data begins after what was skipped.
    step_ = step::data;
    data_start_ = anchor_at(here(i));
    if (data_.kind == ps_data::count && data_left_ == 0) finish_data(here(i), false);
    return i;
}

size_t postscript_scanner::data(const uint8_t* p, size_t i, size_t n) {
    switch (data_.kind) {
        case ps_data::a85: return data_to(p, i, n, '>', '~');
        case ps_data::hex: return data_to(p, i, n, '>', 0);
        case ps_data::count: return data_counted(p, i, n);
        case ps_data::lines: return data_lines(p, i, n);
        case ps_data::inline_image: return data_inline_image(p, i, n);
        case ps_data::eexec: return eexec(p, i, n);
        case ps_data::binary: return data_to_comment_line(p, i, n);
    }
    return n;
}

// Up to `last`, which `before` must come just before where it is not 0.
size_t postscript_scanner::data_to(const uint8_t* p, size_t i, size_t n, uint8_t last, uint8_t before) {
    while (i < n) {
        const uint8_t b = p[i];
        if (is(b, STOP)) return i;
        ++i;
        if (b == last && (!before || data_seen_)) {
            finish_data(here(i), false);
            return i;
        }
        data_seen_ = before && b == before;
    }
    return i;
}

size_t postscript_scanner::data_counted(const uint8_t* p, size_t i, size_t n) {
    const size_t room = n - i;
    const size_t upto = data_left_ < room ? i + static_cast<size_t>(data_left_) : n;
    const size_t stop = find_either(p, i, upto, EOJ, ESC);
    data_left_ -= stop - i;
    if (data_left_ == 0) finish_data(here(stop), false);
    return stop;
}

size_t postscript_scanner::data_lines(const uint8_t* p, size_t i, size_t n) {
    while (i < n) {
        const uint8_t b = p[i];
        if (is(b, STOP)) return i;
        // After the last line's carriage return, its line feed.
        if (data_left_ == 0) {
            if (b == '\n') ++i;
            finish_data(here(i), false);
            return i;
        }
        ++i;
        if (b == '\r' || (b == '\n' && data_seen_ != '\r')) --data_left_;
        data_seen_ = b;
        if (data_left_ == 0 && b == '\n') {
            finish_data(here(i), false);
            return i;
        }
    }
    return i;
}

// The token "EI" at `at`, which the search for the end of the image read.
void postscript_scanner::end_image(uint64_t at) {
    begin(ps_token::name, at);
    cur_.start.bytes[0] = 'E';
    cur_.start.bytes[1] = 'I';
    cur_.start.len = 2;
    fill(cur_.start);
    add('E');
    add('I');
}

// Up to a blank, "EI" and a byte that ends a name.
size_t postscript_scanner::data_inline_image(const uint8_t* p, size_t i, size_t n) {
    while (i < n) {
        const uint8_t b = p[i];
        if (data_seen_ == 3 && ends_name(b)) {
            finish_data(here(i) - 2, false);
            end_image(here(i) - 2);
            finish_token(here(i));
            return i;
        }
        if (is(b, STOP)) return i;
        ++i;
        data_seen_ = is_blank(b) ? 1 : data_seen_ == 1 && b == 'E' ? 2 : data_seen_ == 2 && b == 'I' ? 3 : 0;
    }
    return i;
}

// Up to a line that begins with "%%", which is read as a comment.
size_t postscript_scanner::data_to_comment_line(const uint8_t* p, size_t i, size_t n) {
    while (i < n) {
        const uint8_t b = p[i];
        if (is(b, STOP)) return i;
        ++i;
        if (data_seen_ == 1 && b == '%') {
            finish_data(here(i) - 2, false);
            step_ = step::comment;
            comment_ = "%%";
            comment_start_ = anchor_at(here(i) - 2);
            comment_start_.bytes[0] = comment_start_.bytes[1] = '%';
            comment_start_.len = 2;
            fill(comment_start_);
            return i;
        }
        data_seen_ = data_line_start_ && b == '%' ? 1 : 0;
        data_line_start_ = b == '\r' || b == '\n';
    }
    return i;
}

size_t postscript_scanner::eexec(const uint8_t* p, size_t i, size_t n) {
    int zeros = data_seen_;
    const size_t end = i + zeros_end(p + i, n - i, zeros);
    data_seen_ = static_cast<uint8_t>(zeros);
    if (zeros >= EEXEC_END_ZEROS) finish_data(here(end), false);
    return end;
}
