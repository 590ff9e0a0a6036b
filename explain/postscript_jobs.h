// PostScript at the level of its jobs: each job ends with 0x04. Named are
// the exit from the server loop (its password never shown), the statusdict
// and page-device settings, %% comments, font definitions; a job that
// defines a font is one record. The rest is text or data by its bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>

#include "explain/record_sink.h"
#include "explain/stream_state.h"

class postscript_reader {
public:
    postscript_reader(record_sink& out, stream_state& state) : out_(out), state_(state) {}
    // Takes bytes from `p`, the first at stream offset `at`. Stops before an
    // escape byte outside a string, and after the end of a job that changes
    // the printer's mode. Returns the bytes taken.
    // With `escape_plain`, an escape byte at p[0] is read as data.
    size_t read(const uint8_t* p, size_t n, uint64_t at, bool escape_plain = false);
    // Ends what is open, before an escape sequence or at the end of the
    // stream (`at_end`: a string or font left open is reported cut short).
    void flush(bool at_end);

private:
    static constexpr size_t TOKEN_TEXT = 64;
    static constexpr size_t RING = 16;
    static constexpr size_t HELD = 8;

    enum class token_kind : uint8_t { number, name, literal, string, dict_open, dict_close, other };
    // Up to EXPLAIN_FIRST_BYTES bytes as they came.
    struct lead {
        uint8_t bytes[EXPLAIN_FIRST_BYTES] = {};
        uint8_t len = 0;
        void add(uint8_t b) {
            if (len < EXPLAIN_FIRST_BYTES) bytes[len++] = b;
        }
    };
    struct token {
        token_kind kind = token_kind::other;
        char text[TOKEN_TEXT] = {};
        uint8_t len = 0;
        lead first;  // the token's own first bytes
        uint64_t start = 0, end = 0;
        bool is(std::string_view word) const { return word.size() == len && std::memcmp(text, word.data(), len) == 0; }
        std::string str() const { return std::string(text, len); }
    };
    enum class step : uint8_t { between, name, string, hex_string, comment, less, greater, eexec };

    void begin_token(token_kind kind, uint64_t at);
    void add_char(uint8_t c);
    void end_token(uint64_t end);
    // Ends the token "<<" or ">>" (c twice) at `end`.
    void end_pair(token_kind kind, char c, uint64_t end);
    void on_token(const token& t);
    void on_comment(uint64_t end);
    // `first` are the first bytes from `start`; where glue before the item
    // joins it, they are those of the region instead, unless not `glue_first`.
    void item(uint64_t start, uint64_t end, explain_record&& r, const lead& first, bool glue_first = true);
    void item(const token& from, uint64_t end, explain_record&& r) { item(from.start, end, std::move(r), from.first); }
    void set_done(uint64_t at);
    void cut_run(uint64_t at);
    void hold(explain_record&& r);
    void end_job(uint64_t at, bool with_byte);
    void end_font(uint64_t end, bool cut);
    void put_held();
    static void grow(explain_record& r, uint64_t n);
    void start_font(uint64_t at, const lead& first);
    const token* back(size_t i) const;  // 0: the latest
    bool glue(const token& t) const;

    record_sink& out_;
    stream_state& state_;
    step step_ = step::between;

    token cur_;                   // the token being read
    int paren_depth_ = 0;
    bool escaped_ = false;
    token ring_[RING];
    size_t ring_count_ = 0, ring_next_ = 0;

    // The bytes from done_ on that no item has taken: where the first word
    // other than glue and the first binary byte among them stand.
    uint64_t first_word_ = UINT64_MAX;
    uint64_t first_binary_ = UINT64_MAX;

    std::deque<explain_record> held_;  // the job's records not yet handed on
    uint64_t done_ = 0;           // where the bytes handed on end
    bool eoj_open_ = false;       // an 0x04 ended an empty job; it opens the next
    uint64_t eoj_at_ = 0;
    bool job_exits_ = false;      // the job left the server loop
    explain_language after_job_ = explain_language::unknown;

    // A font being defined, from font_start_; a job that does nothing else
    // than download it is one record.
    bool in_font_ = false;
    bool font_eexec_ = false;     // its private part has begun
    bool font_resource_ = false;  // it ends with its %%EndResource
    uint64_t font_start_ = 0;
    lead font_first_;
    bool job_put_ = false;        // records of this job went on already
    std::string font_name_, full_name_;
    int font_type_ = 0;
    int zeros_ = 0;               // "0"s in a row inside the eexec part

    // A dictionary << ... >> as its keys and values, for the operator after it.
    int dict_depth_ = 0;
    uint64_t dict_start_ = 0;
    lead dict_first_;
    bool dict_ready_ = false;
    std::string dict_text_;
    std::string dict_secret_text_;  // the same with the values of password keys
    bool dict_key_ = true;
    int dict_nesting_ = 0;        // arrays and procedures open in a value
    bool dict_secret_key_ = false;
    std::string dict_value_;

    std::string comment_;         // as it came, cut at COMMENT_TEXT
    uint64_t comment_start_ = 0;
    uint64_t pos_ = 0;            // stream offset of the next byte
    bool cut_tail_ = false;       // the stream ended inside the bytes cut now

    // The first bytes from done_ on, taken from the reads as they come.
    lead region_first_;
    const uint8_t* chunk_ = nullptr;  // the read in progress
    uint64_t chunk_at_ = 0;
    size_t chunk_len_ = 0;
    void take_region_first();
    // Adds to `l`, the first bytes of what begins at `start`, those of the
    // current piece that follow them.
    void take_first_from_chunk(lead& l, uint64_t start) const;
};
