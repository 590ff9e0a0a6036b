// HP-GL instructions as they stream: a two-letter mnemonic, its parameters
// up to the terminator or the next mnemonic, label text up to the label
// terminator, the encoded data of PE up to its ";". Pen moves and shapes in
// a row make one drawing record. Also the plotters' ESC . device-control
// sequences.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "explain/record_sink.h"
#include "explain/stream_state.h"

class hpgl_reader {
public:
    hpgl_reader(record_sink& out, stream_state& state) : out_(out), state_(state) {}
    // Takes bytes from `p`, the first at stream offset `at`; stops before an
    // escape byte. Returns the bytes taken.
    // With `escape_plain`, an escape byte at p[0] is read as data.
    size_t read(const uint8_t* p, size_t n, uint64_t at, bool escape_plain = false);
    // Ends what is open: before an escape sequence, at a change of mode and
    // at the end of the stream (`at_end`: an open label is cut short).
    void flush(bool at_end);

private:
    enum class step : uint8_t { between, second_letter, parameters, encoded, label, terminator_char };
    // Each step takes the byte b at stream offset `at`; false: read it again.
    bool between(uint8_t b, uint64_t at);
    bool second_letter(uint8_t b);
    bool parameter(uint8_t b);
    bool encoded(uint8_t b);
    bool label(uint8_t b);
    bool terminator_char(uint8_t b);

    void start(uint64_t at, uint8_t letter);
    void take(uint8_t b);
    void finish_instruction();
    void lone_letter();
    void hold(explain_record&& r);
    void release();  // hands the held instruction on
    void open_data(uint64_t at, uint8_t byte);
    void close_data();

    record_sink& out_;
    stream_state& state_;
    step step_ = step::between;
    explain_record cur_;   // the instruction being read
    explain_record held_;  // the last one read: separators and drawing join it
    bool holding_ = false;
    explain_record data_;  // bytes no instruction takes
    bool in_data_ = false;
    char mnemonic_[3] = {};
    std::string params_;          // the first of them, for the description
    bool quoted_ = false;         // inside "..." of a parameter
    uint64_t encoded_bytes_ = 0;  // of PE
    explain_record gap_;          // separators with no instruction before them
    bool in_gap_ = false;
};

// True when `text` begins with a known HP-GL instruction: its mnemonic and
// then a parameter, a terminator or the end of the text.
bool looks_like_hpgl(const uint8_t* p, size_t n, bool at_end, bool& need_more);

// ESC . and a letter, its parameters up to ":"; no match for another escape.
command_match parse_device_control(const uint8_t* p, size_t n, bool at_end, stream_state& state);
