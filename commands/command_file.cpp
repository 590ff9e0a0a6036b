#include "commands/command_file.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>

#include "commands/command_menus.h"
#include "commands/switch_sequences.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "ui/error_box.h"
#include "ui/ids.h"

namespace {

// The keyword of a row for every menu; each mode has its own (mode_table).
constexpr char ANY_KEYWORD[] = "ANY";

constexpr char PASSWORD_KEYWORD[] = "PASSWORD";

bool is_c_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A token read like a decimal long: its low 16 bits and whether it is
// non-zero. Digits are folded as they come, so no length overflows.
struct token_value {
    uint16_t low;
    bool nonzero;
};

token_value convert_token(const char* t) {
    while (is_c_space(*t)) ++t;
    bool negative = false;
    if (*t == '+' || *t == '-') negative = *t++ == '-';
    uint32_t low = 0;
    bool nonzero = false;
    for (; is_digit(*t); ++t) {
        low = (low * 10 + static_cast<uint32_t>(*t - '0')) & 0xFFFF;
        if (*t != '0') nonzero = true;
    }
    if (negative) low = (0x10000 - low) & 0xFFFF;
    return {static_cast<uint16_t>(low), nonzero};
}

// Takes pieces of at most LINE_READ_LIMIT characters, each ending after a
// newline or at the limit, like a line read of the C library.
struct piece_reader {
    const std::string& text;
    size_t pos = 0;

    // False at the end of the text.
    bool read(char* line) {
        if (pos >= text.size()) return false;
        size_t avail = text.size() - pos < static_cast<size_t>(LINE_READ_LIMIT) ? text.size() - pos : LINE_READ_LIMIT;
        const char* start = text.data() + pos;
        const char* newline = static_cast<const char*>(std::memchr(start, '\n', avail));
        size_t take = newline ? static_cast<size_t>(newline - start + 1) : avail;
        std::memcpy(line, start, take);
        pos += take;
        return true;
    }
};

// A carriage return before the newline (or at the end of the piece) would
// end up in file names and byte tokens: it goes.
void strip_carriage_return(char* line) {
    size_t n = std::strlen(line);
    if (n >= 2 && line[n - 1] == '\n' && line[n - 2] == '\r') {
        line[n - 2] = '\n';
        line[n - 1] = '\0';
    } else if (n >= 1 && line[n - 1] == '\r') {
        line[n - 1] = '\0';
    }
}

bool room_in(window_id menu) { return command_menus[menu].custom_count < MAX_MENU_ROWS - menu_builtin_count(menu); }

// A row of mode code `mode` goes into the menu of that mode, or into all
// four for ANY.
bool row_for(int mode, const mode_traits& menu) { return mode == MODE_CODE_ANY || menu.mode == mode; }

void count_line(int mode) {
    for (const mode_traits& t : mode_table)
        if (row_for(mode, t) && room_in(t.menu)) command_menus[t.menu].custom_count++;
}

void store_line(int mode, const char* label, int result, const uint16_t* values, const char* file_name) {
    const uint8_t* shared = nullptr;  // one buffer for every menu of the line
    bool is_file = result == PAYLOAD_FILE_NAME;
    for (const mode_traits& t : mode_table) {
        if (!row_for(mode, t)) continue;
        const window_id menu = t.menu;
        command_menu& m = command_menus[menu];
        size_t row = static_cast<size_t>(menu_builtin_count(menu)) + m.custom_count;
        // Rows the counting pass did not see have no place to go.
        if (!room_in(menu) || row >= m.item_count || row >= m.entries.size()) continue;
        if (!shared) {
            size_t size = is_file ? std::strlen(file_name) + 1 : static_cast<size_t>(result);
            uint8_t* p = allocate_command_bytes(size);
            if (!p) return;
            if (is_file) std::memcpy(p, file_name, size);
            else
                for (int i = 0; i < result; ++i) p[i] = static_cast<uint8_t>(values[i] & 0xFF);
            shared = p;
        }
        std::memcpy(&m.labels[row * COMMAND_LABEL_SLOT], label, COMMAND_LABEL_WIDTH);
        m.labels[row * COMMAND_LABEL_SLOT + COMMAND_LABEL_WIDTH] = '\0';
        command_entry& e = m.entries[row];
        e.kind = static_cast<uint16_t>(KIND_FROM_FILE + mode + (is_file ? KIND_SEND_FILE : 0));
        e.count = is_file ? 0 : static_cast<int16_t>(result);
        e.bytes = shared;
        m.custom_count++;
    }
}

}  // namespace

int is_zero_token(const char* token) {
    const char* t = token;
    while (*t == ' ') ++t;
    if (*t != '0') return 0;
    while (*t == '0') ++t;
    return *t == '\0' ? 1 : 0;
}

int parse_mode_keyword(const char* line, char* keyword, int* label_offset) {
    std::memset(keyword, 0, KEYWORD_BUFFER);
    const char* p = line;
    while (is_c_space(*p)) ++p;
    int n = 0;
    while (n < KEYWORD_READ_LIMIT && p[n] && !is_c_space(p[n])) {
        keyword[n] = p[n];
        ++n;
    }
    if (std::strcmp(keyword, ANY_KEYWORD) == 0) {
        *label_offset = static_cast<int>(sizeof ANY_KEYWORD);
        return MODE_CODE_ANY;
    }
    for (const mode_traits& t : mode_table) {
        if (std::strcmp(keyword, t.keyword) == 0) {
            *label_offset = static_cast<int>(std::strlen(t.keyword)) + 1;
            return t.mode;
        }
    }
    std::memset(keyword, 0, KEYWORD_BUFFER);
    return -1;
}

int parse_command_label(const char* text, char* label, int* offset) {
    // A label in UTF-8 is shown in the nearest code page characters; any
    // other is taken as code page 437 bytes.
    if (const char* semi = std::strchr(text, ';')) {
        const std::string raw(text, static_cast<size_t>(semi - text));
        std::string shown;
        const bool non_ascii = std::any_of(raw.begin(), raw.end(), [](char c) { return c & 0x80; });
        if (non_ascii && utf8_to_cp437(raw, shown) && shown.size() <= static_cast<size_t>(COMMAND_LABEL_WIDTH)) {
            std::memcpy(label, shown.data(), shown.size());
            label[shown.size()] = '\0';
            *offset += static_cast<int>(raw.size());
            return static_cast<int>(shown.size());
        }
    }
    int n = 0;
    while (n < COMMAND_LABEL_WIDTH && text[n] && text[n] != ';') {
        label[n] = text[n];
        ++n;
    }
    label[n] = '\0';
    if (text[n] != ';') {
        label[0] = '\0';
        return 0;
    }
    *offset += n;
    return n;
}

int parse_command_bytes(const char* text, uint16_t* values, char* file_name) {
    const char* p = text;
    if (*p == ';') ++p;
    while (*p == ' ') ++p;
    if (*p == '\0' || *p == '\n') return PAYLOAD_EMPTY;
    if (!is_digit(*p)) {
        size_t len = 0;
        while (p[len] && p[len] != ' ' && p[len] != '\n') ++len;
        if (len > static_cast<size_t>(MAX_TOKEN_LENGTH)) return PAYLOAD_INVALID;
        std::memcpy(file_name, p, len);
        file_name[len] = '\0';
        return PAYLOAD_FILE_NAME;
    }
    int n = 0;
    char token[MAX_TOKEN_LENGTH + 1];
    while (n < MAX_COMMAND_BYTES) {
        size_t len = 0;
        while (p[len] && p[len] != ',' && p[len] != '\n') ++len;
        if (len == 0) break;  // an empty token ends the list
        if (len > static_cast<size_t>(MAX_TOKEN_LENGTH)) return PAYLOAD_INVALID;
        std::memcpy(token, p, len);
        token[len] = '\0';
        token_value v = convert_token(token);
        if (!v.nonzero && !is_zero_token(token)) return PAYLOAD_INVALID;
        values[n++] = v.low;
        p += len;
        if (*p != ',') break;
        ++p;
    }
    return n;
}

int parse_password_line(const char* line, int pass) {
    size_t k = sizeof PASSWORD_KEYWORD - 1;
    if (std::strncmp(line, PASSWORD_KEYWORD, k) != 0) return 0;
    char after = line[k];
    if (after != ' ' && after != '\n' && after != '\0') return 0;
    if (after != ' ') return 2;
    const char* v = line + k + 1;
    size_t len = std::strcspn(v, "\n");
    if (len > static_cast<size_t>(PASSWORD_WIDTH)) return 2;
    char value[PASSWORD_WIDTH + 1];
    std::memcpy(value, v, len);
    value[len] = '\0';
    if (check_exitserver_password(value) != 0) return 2;
    if (pass == FILL_PASS) set_exitserver_password(value);
    return 1;
}

// "log FILE": where the log of what was sent goes. 0 for another line.
static int parse_log_line(const char* line, int pass) {
    constexpr char LOG_KEYWORD[] = "log ";
    if (strncasecmp(line, LOG_KEYWORD, sizeof LOG_KEYWORD - 1) != 0) return 0;
    std::string name(line + sizeof LOG_KEYWORD - 1, std::strcspn(line + sizeof LOG_KEYWORD - 1, "\r\n"));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.empty()) return 2;
    if (pass == FILL_PASS) command_file_memory.log_file = name;
    return 1;
}

int parse_command_file_line(const char* line, int pass) {
    if (int l = parse_log_line(line, pass)) return l == 1 ? 0 : 1;
    if (int p = parse_password_line(line, pass)) {
        if (p == 2) command_file_memory.password_refused = true;
        return p == 1 ? 0 : 1;
    }
    char keyword[KEYWORD_BUFFER];
    char label[COMMAND_LABEL_SLOT];
    std::memset(label, 0, sizeof label);
    int offset = 0;
    int mode = parse_mode_keyword(line, keyword, &offset);
    if (mode < 0 || mode > 4) return 1;
    if (static_cast<size_t>(offset) > std::strlen(line)) return 1;
    if (parse_command_label(line + offset, label, &offset) == 0) return 1;
    size_t len = std::strlen(label);
    std::memset(label + len, ' ', COMMAND_LABEL_WIDTH - len);
    label[COMMAND_LABEL_WIDTH] = '\0';
    uint16_t values[MAX_COMMAND_BYTES];
    char file_name[FILE_NAME_BUFFER];
    int result = parse_command_bytes(line + offset, values, file_name);
    if (result <= 0 && result != PAYLOAD_FILE_NAME) return 1;
    if (pass == FILL_PASS) store_line(mode, label, result, values, file_name);
    else count_line(mode);
    return 0;
}

bool read_command_text(const char* path, std::string& text) {
    text.clear();
    if (!path || !*path) return false;
    int handle = file_open_read(path);
    if (handle == NO_HANDLE) return false;
    file_read_bounded(handle, text, COMMAND_FILE_LIMIT);
    file_close(handle);
    return true;
}

int parse_command_text(const std::string& text, int pass) {
    // Lines between two looks at Ctrl-C, which ends the program here too.
    constexpr int LINES_PER_LOOK = 4096;
    const uint64_t free = platform().free_memory();
    if (free < static_cast<uint64_t>(COMMAND_FILE_RESERVE)) {
        report_error(ERR_NO_MEMORY);
        return 1;
    }
    command_file_memory.memory_left = free;
    command_file_memory.reserve_held = COMMAND_FILE_RESERVE;
    for (const mode_traits& t : mode_table) command_menus[t.menu].custom_count = 0;
    piece_reader reader{text};
    char line[LINE_BUFFER];
    for (int n = 1;; ++n) {
        std::memset(line, 0, sizeof line);
        if (!reader.read(line)) break;
        strip_carriage_return(line);
        if (line[0] != '%') parse_command_file_line(line, pass);
        if (n % LINES_PER_LOOK == 0) check_interrupt();
    }
    command_file_memory.reserve_held = 0;
    return 1;
}

int read_command_file(const char* path, int pass) {
    std::string text;
    if (!read_command_text(path, text)) return 0;
    return parse_command_text(text, pass);
}
