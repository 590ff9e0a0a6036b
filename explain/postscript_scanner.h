// PostScript bytes as the interpreter's scanner reads them: tokens,
// comments, and the data that an operator reads from the file itself
// (through a filter, an inline image, a counted block, a font's encrypted
// part), passed over up to its end. A Ctrl-D ends the job wherever it
// stands, inside a string or data too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "explain/explain_record.h"

// A place in the stream and the bytes from there on, as many as are shown.
struct ps_anchor {
    uint64_t at = 0;
    uint8_t bytes[EXPLAIN_FIRST_BYTES] = {};
    uint8_t len = 0;
};

struct ps_token {
    enum kind_t : uint8_t {
        number,
        name,
        literal,
        string,
        open_proc,
        close_proc,
        open_array,
        close_array,
        open_dict,
        close_dict
    };
    static constexpr size_t TEXT = 64;
    kind_t kind = name;
    char text[TEXT] = {};  // the first characters; a string's without its delimiters
    uint8_t len = 0;
    ps_anchor start;
    uint64_t end = 0;
    bool is(std::string_view word) const { return word.size() == len && std::memcmp(text, word.data(), len) == 0; }
    std::string str() const { return std::string(text, len); }
};

// How the data that follows is ended.
enum class ps_data : uint8_t {
    a85,           // "~>"
    hex,           // ">"
    count,         // a number of bytes
    lines,         // a number of line ends
    inline_image,  // a blank and "EI"
    eexec,         // a font's encrypted part: a run of "0"s
    binary,        // of unknown end: up to a line that begins with "%%"
};

struct ps_data_spec {
    ps_data kind = ps_data::count;
    uint64_t count = 0;
    enum skip_t : uint8_t { nothing, one_blank, line_end } skip = nothing;  // before the data begins
};

class ps_events {
public:
    virtual ~ps_events() = default;
    // A new piece of bytes is being read: anchors may take more of their bytes.
    virtual void piece() {}
    virtual void token(const ps_token& t) = 0;
    // A comment, its text cut at COMMENT_TEXT characters.
    virtual void comment(const ps_anchor& start, uint64_t end, std::string_view text) = 0;
    // Data passed over; `cut`: the job or the stream ended inside it.
    virtual void data(const ps_anchor& start, uint64_t end, ps_data kind, bool cut) = 0;
    // The Ctrl-D at `at` ended the job.
    virtual void job_end(uint64_t at) = 0;
};

class postscript_scanner {
public:
    static constexpr size_t COMMENT_TEXT = 100;

    explicit postscript_scanner(ps_events& events) : events_(events) {}
    // Reads bytes from `p`, the first at stream offset `at`, and stops
    // before an escape byte; with `escape_plain`, p[0] is an escape byte
    // the printer reads as one of the job. Returns the bytes taken.
    size_t read(const uint8_t* p, size_t n, uint64_t at, bool escape_plain = false);
    // The data an operator reads begins at stream offset `at`, the next byte.
    void start_data(const ps_data_spec& spec, uint64_t at);
    // Ends what is open where the reading stopped; `cut`: the job ends
    // inside it. The scanner starts afresh.
    void end(bool cut);
    // Fills the anchor's bytes from the piece being read.
    void fill(ps_anchor& a) const;
    ps_anchor anchor_at(uint64_t at) const;
    uint64_t position() const { return pos_; }
    // Inside a string or data: what an end of the stream cuts short.
    bool inside() const {
        return step_ == step::string || step_ == step::hex_string || step_ == step::skip || step_ == step::data;
    }
    // Reading stops after the byte being read (a job changed the printer's mode).
    void stop() { stop_ = true; }

    // The first byte of binary (not text) read since the reader last reset it.
    uint64_t first_binary = UINT64_MAX;

private:
    enum class step : uint8_t { between, name, string, hex_string, comment, less, greater, skip, data };

    size_t between(const uint8_t* p, size_t i, size_t n);
    size_t name(const uint8_t* p, size_t i, size_t n);
    size_t string(const uint8_t* p, size_t i, size_t n);
    size_t hex_string(const uint8_t* p, size_t i, size_t n);
    size_t comment(const uint8_t* p, size_t i, size_t n);
    size_t less(const uint8_t* p, size_t i);
    size_t greater(const uint8_t* p, size_t i);
    size_t skip(const uint8_t* p, size_t i);
    size_t data(const uint8_t* p, size_t i, size_t n);
    size_t data_to(const uint8_t* p, size_t i, size_t n, uint8_t last, uint8_t before);
    size_t data_counted(const uint8_t* p, size_t i, size_t n);
    size_t data_lines(const uint8_t* p, size_t i, size_t n);
    size_t data_inline_image(const uint8_t* p, size_t i, size_t n);
    size_t data_to_comment_line(const uint8_t* p, size_t i, size_t n);
    size_t eexec(const uint8_t* p, size_t i, size_t n);
    void plain_escape();
    void end_image(uint64_t at);

    void begin(ps_token::kind_t kind, uint64_t at);
    void add(uint8_t c) {
        if (cur_.len < ps_token::TEXT) cur_.text[cur_.len++] = static_cast<char>(c);
    }
    void finish_token(uint64_t end);
    void single(ps_token::kind_t kind, uint8_t c, uint64_t at);
    void finish_comment(uint64_t end);
    void finish_data(uint64_t end, bool cut);
    void end_of_job(uint64_t at);
    uint64_t here(size_t i) const { return chunk_at_ + i; }

    ps_events& events_;
    step step_ = step::between;
    ps_token cur_;
    int paren_depth_ = 0;
    bool escaped_ = false;
    bool a85_string_ = false;     // "<~": ends at "~>"
    bool literal_begun_ = false;  // a "/" was the last byte read
    std::string comment_;
    ps_anchor comment_start_;
    ps_data_spec data_;
    ps_anchor data_start_;
    uint64_t data_left_ = 0;  // bytes or line ends
    uint8_t data_seen_ = 0;   // of the end mark, or of "EI"; "0"s of a font's end
    bool data_line_start_ = false;

    const uint8_t* chunk_ = nullptr;
    uint64_t chunk_at_ = 0;
    size_t chunk_len_ = 0;
    uint64_t pos_ = 0;  // stream offset of the next byte
    bool stop_ = false;
};
