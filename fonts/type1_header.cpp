// Type 1 fonts in the binary segmented form: the full name between
// "FullName (" and the next ")".
#include <cstring>

#include "fonts/font_headers.h"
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
    long got = file_read(handle, window, PREFIX);
    if (got <= 0 || static_cast<uint8_t>(window[0]) != 0x80) return 1;
    // The window holds `prefix` bytes before the part read at `read_at`;
    // a later window starts with the last bytes of the one before, so that
    // a key that spans two reads is found.
    int prefix = static_cast<int>(got);
    int64_t read_at = got;
    int64_t found_at = -1;
    int key_in_window = 0, window_len = 0;
    for (;;) {
        long n = file_read(handle, window + prefix, READ);
        if (n < 0) n = 0;
        int len = prefix + static_cast<int>(n);
        blank_nuls(window, static_cast<size_t>(len));
        int k = find_key(window, len);
        if (k >= 0) {
            found_at = read_at + k - prefix;
            key_in_window = k;
            window_len = len;
            break;
        }
        if (n < READ) return 1;  // a short read is the end of the file
        int keep = len < PREFIX ? len : PREFIX;
        std::memmove(window, window + len - keep, static_cast<size_t>(keep));
        prefix = keep;
        read_at += n;
    }

    // The name is taken from the window when the window holds all of it.
    char name[NAME_LEN] = {};
    if (key_in_window + KEY_LEN + NAME_LEN <= window_len) {
        std::memcpy(name, window + key_in_window + KEY_LEN, NAME_LEN);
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
