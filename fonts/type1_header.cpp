// Type 1 fonts in any of their three forms: the full name between
// "FullName (" and the next ")".
#include <cstring>

#include "fonts/font_headers.h"
#include "fonts/type1_form.h"
#include "platform/files.h"

namespace {

constexpr char KEY[] = "FullName (";
constexpr int KEY_LEN = sizeof KEY - 1;
constexpr int PREFIX = 15;  // bytes a search window carries over
constexpr int READ = 285;   // bytes read for each window
constexpr int NAME_LEN = 68;

int find_key(const char* buf, int len) {
    for (int i = 0; i + KEY_LEN <= len; ++i)
        if (std::memcmp(buf + i, KEY, KEY_LEN) == 0) return i;
    return -1;
}

}  // namespace

int read_type1_name(int handle, font_entry&, font_line& line) {
    char window[PREFIX + READ + 1] = {};
    long got = file_read(handle, window, PREFIX + READ);
    if (got <= 0 ||
        type1_form_of_start(reinterpret_cast<const uint8_t*>(window), static_cast<size_t>(got)) == type1_form::none)
        return 1;
    // Each later window starts with the last PREFIX bytes of the one
    // before, so that a key that spans two reads is found.
    int len = static_cast<int>(got);
    int64_t window_at = 0;  // where window[0] stands in the file
    bool more = got == PREFIX + READ;
    int k;
    for (;;) {
        blank_nuls(window, static_cast<size_t>(len));
        k = find_key(window, len);
        if (k >= 0) break;
        if (!more) return 1;  // a short read is the end of the file
        std::memmove(window, window + len - PREFIX, PREFIX);
        window_at += len - PREFIX;
        long n = file_read(handle, window + PREFIX, READ);
        if (n < 0) n = 0;
        len = PREFIX + static_cast<int>(n);
        more = n == READ;
    }
    const int64_t found_at = window_at + k;

    // The name is taken from the window when the window holds all of it.
    char name[NAME_LEN] = {};
    if (k + KEY_LEN + NAME_LEN <= len) {
        std::memcpy(name, window + k + KEY_LEN, NAME_LEN);
    } else {
        if (file_seek(handle, found_at + KEY_LEN) != found_at + KEY_LEN) return 1;
        long n = file_read(handle, name, NAME_LEN);
        if (n < 0) n = 0;
        blank_nuls(name, NAME_LEN);
    }
    if (char* close = static_cast<char*>(std::memchr(name, ')', NAME_LEN)))
        std::memset(close, ' ', static_cast<size_t>(name + NAME_LEN - close));

    std::memset(line.text, ' ', FONT_LINE_LEN);
    std::memcpy(line.text + 2, name, NAME_LEN);
    line.text[FONT_LINE_LEN] = '\0';
    return 0;
}
