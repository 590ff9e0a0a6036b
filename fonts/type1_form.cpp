#include "fonts/type1_form.h"

#include <cstring>

#include "platform/files.h"

namespace {

constexpr char EEXEC[] = "eexec";
constexpr size_t EEXEC_LEN = sizeof EEXEC - 1;
constexpr char CLEARTOMARK[] = "cleartomark";
constexpr size_t CLEARTOMARK_LEN = sizeof CLEARTOMARK - 1;
constexpr size_t CHUNK = 4096;
constexpr size_t TAIL = 4096;  // the trailer is looked for in the file's last bytes

bool starts_with(const uint8_t* p, size_t n, const char* word) {
    size_t len = std::strlen(word);
    return n >= len && std::memcmp(p, word, len) == 0;
}

bool is_line_end(uint8_t c) { return c == '\r' || c == '\n'; }

long read_at(int handle, int64_t at, uint8_t* buf, size_t n) {
    if (file_seek(handle, at) != at) return -1;
    return file_read(handle, buf, n);
}

// The file position just past the token "eexec" and the blank after it,
// or -1 when there is none (or on a read error: -2).
int64_t find_eexec(int handle, int64_t length) {
    uint8_t buf[CHUNK];
    int64_t at = 0;
    while (at < length) {
        long got = read_at(handle, at, buf, sizeof buf);
        if (got < 0) return -2;
        if (got == 0) return -1;
        const size_t n = static_cast<size_t>(got);
        for (size_t i = 0; i + EEXEC_LEN < n; ++i) {
            if (std::memcmp(buf + i, EEXEC, EEXEC_LEN) != 0 || !type1_blank(buf[i + EEXEC_LEN])) continue;
            if (i == 0 ? at != 0 : !type1_blank(buf[i - 1])) continue;
            return at + static_cast<int64_t>(i + EEXEC_LEN);
        }
        if (n < sizeof buf) return -1;
        at += static_cast<int64_t>(n - EEXEC_LEN - 1);  // a token across two reads is found
    }
    return -1;
}

}  // namespace

type1_form type1_form_of_start(const uint8_t* head, size_t n) {
    if (n >= 1 && head[0] == 0x80) return type1_form::segmented;
    if (starts_with(head, n, "%!PS-AdobeFont") || starts_with(head, n, "%!FontType1")) return type1_form::text;
    return type1_form::none;
}

int64_t type1_trailer_start(type1_form form, const uint8_t* tail, size_t n, int64_t tail_at, int64_t data_start) {
    // The last "cleartomark" ends the trailer.
    size_t mark = n;
    for (size_t i = n >= CLEARTOMARK_LEN ? n - CLEARTOMARK_LEN + 1 : 0; i-- > 0;)
        if (std::memcmp(tail + i, CLEARTOMARK, CLEARTOMARK_LEN) == 0) {
            mark = i;
            break;
        }
    if (mark == n) return tail_at + static_cast<int64_t>(n);
    // The zeros and line ends before it, not reaching back into the clear
    // text.
    size_t floor = data_start > tail_at ? static_cast<size_t>(data_start - tail_at) : 0;
    size_t run = mark;
    while (run > floor && (tail[run - 1] == '0' || type1_blank(tail[run - 1]))) --run;
    size_t first_zero = run;
    while (first_zero < mark && tail[first_zero] != '0') ++first_zero;
    if (first_zero == mark) return tail_at + static_cast<int64_t>(mark);

    size_t start = first_zero;
    if (form == type1_form::raw) {
        // The encrypted bytes run straight into the zeros and may end with
        // a '0' themselves: the trailer is the last 512 zeros.
        int zeros = 0;
        for (size_t i = mark; i > first_zero && zeros < TYPE1_TRAILER_ZEROS;)
            if (tail[--i] == '0' && ++zeros == TYPE1_TRAILER_ZEROS) start = i;
    } else {
        // Hexadecimal lines end with a line end; the trailer is the zeros
        // from the first line that holds nothing else.
        for (size_t i = first_zero; i < mark; ++i)
            if (tail[i] == '0' && i > 0 && is_line_end(tail[i - 1])) {
                start = i;
                break;
            }
    }
    return tail_at + static_cast<int64_t>(start);
}

bool type1_layout_of(int handle, int64_t length, type1_layout& layout) {
    layout = type1_layout{};
    const int64_t after_eexec = find_eexec(handle, length);
    if (after_eexec == -2) return false;
    if (after_eexec < 0) {
        layout.data_start = layout.trailer_start = length;
        return true;
    }
    // Blanks after "eexec" belong to the clear text.
    int64_t data = after_eexec;
    uint8_t buf[CHUNK];
    for (;;) {
        long got = read_at(handle, data, buf, sizeof buf);
        if (got < 0) return false;
        size_t i = 0;
        while (i < static_cast<size_t>(got) && type1_blank(buf[i])) ++i;
        data += static_cast<int64_t>(i);
        if (i < static_cast<size_t>(got) || got == 0) break;
    }
    layout.data_start = data;
    // At least one of the first four encrypted bytes is no hexadecimal
    // digit; in the text form all four are.
    uint8_t first[4];
    long got = read_at(handle, data, first, sizeof first);
    if (got < 0) return false;
    bool hex = got == 4;
    for (long i = 0; i < got; ++i) hex = hex && type1_hex_digit(first[i]);
    layout.form = hex ? type1_form::text : type1_form::raw;

    const int64_t tail_at = length - data > static_cast<int64_t>(TAIL) ? length - static_cast<int64_t>(TAIL) : data;
    uint8_t tail[TAIL];
    got = read_at(handle, tail_at, tail, static_cast<size_t>(length - tail_at));
    if (got < 0) return false;
    layout.trailer_start = type1_trailer_start(layout.form, tail, static_cast<size_t>(got), tail_at, data);
    return true;
}
