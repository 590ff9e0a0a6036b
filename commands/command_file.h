// The command file: user rows for the four command menus.
//
// Each line: a mode keyword in the first column (ANY, KELM, HP, ORVGL,
// POSTSCRIPT), one separator, a label of up to 48 characters ended by ";",
// then either decimal byte values separated by commas or a file name.
// "%" in the first column starts a comment. "PASSWORD value" sets the
// exitserver password.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

constexpr int LINE_READ_LIMIT = 254;  // characters per read
constexpr int LINE_BUFFER = 256;
constexpr int KEYWORD_BUFFER = 15;
constexpr int KEYWORD_READ_LIMIT = 10;
constexpr int MAX_TOKEN_LENGTH = 300;  // one byte value token or a file name
constexpr int FILE_NAME_BUFFER = MAX_TOKEN_LENGTH + 1;
constexpr int COMMAND_FILE_RESERVE = 10240;

// Mode codes of the keywords.
constexpr int MODE_CODE_ANY = 0;

// Payload results of parse_command_bytes besides a value count.
constexpr int PAYLOAD_FILE_NAME = -2;
constexpr int PAYLOAD_INVALID = -1;
constexpr int PAYLOAD_EMPTY = 0;

// The most of a command file that is read: a device or a pipe that never
// ends stops there, with the rows so far.
constexpr size_t COMMAND_FILE_LIMIT = 16u << 20;

// Reads the file at `path` and hands every line to the parser; only
// FILL_PASS stores rows, any other pass counts them. 0 when the file cannot
// be opened (nothing changes), else 1.
int read_command_file(const char* path, int pass);
// The two halves of it: the file's text (at most COMMAND_FILE_LIMIT bytes;
// false when it cannot be opened), and the pass over the text.
bool read_command_text(const char* path, std::string& text);
int parse_command_text(const std::string& text, int pass);

// One line (NUL-terminated, its newline included or not). 0 when it was
// counted or stored as a row or is a valid PASSWORD line, 1 when skipped.
int parse_command_file_line(const char* line, int pass);

// The mode code 0 (ANY) to 4 (POSTSCRIPT) of the line's first word, and the
// label offset (keyword length + 1); -1 with `keyword` emptied for any other
// word. `keyword` holds KEYWORD_BUFFER characters.
int parse_mode_keyword(const char* line, char* keyword, int* label_offset);

// Copies up to 48 characters up to ";" into `label` (49 characters) and adds
// the bytes taken to `offset`. A label in UTF-8 is stored in code page 437
// (utf8_to_cp437), any other as its bytes. Without a ";" there the label is
// emptied. Returns the label's length.
int parse_command_label(const char* text, char* label, int* offset);

// Text from the ";": the number of values (1 to 50) in `values`, or
// PAYLOAD_FILE_NAME with the name in `file_name` (FILE_NAME_BUFFER
// characters), or PAYLOAD_EMPTY / PAYLOAD_INVALID.
int parse_command_bytes(const char* text, uint16_t* values, char* file_name);

// 1 for a written zero (optional blanks, one or more "0"), else 0.
int is_zero_token(const char* token);

// 0 for a line that is not a PASSWORD line; 1 for a valid one (its value
// is taken in the filling pass); 2 for one whose value is refused.
int parse_password_line(const char* line, int pass);
