// What the decoder knows of the printer at a point of the stream, and the
// shape of a parser of buffered commands.
#pragma once
#include <cstddef>
#include <cstdint>

#include "explain/explain_record.h"

// The language of the bytes to come where it is none the decoder reads:
// named by the PJL line that entered it, up to the next exit to PJL.
struct foreign_language {
    bool on = false;
    char name[16] = {};
};

struct stream_state {
    explain_language context = explain_language::unknown;  // the printer's mode
    foreign_language foreign;
    // KELM
    int kelm_font_id = -1;   // given by the last ID command, for the next font
    int kelm_line_unit = 0;  // units per inch of ESC [ \, 0 before any
    double kelm_lines_per_inch = 0;
    // PCL
    int pcl_font_id = -1;   // ESC * c # D
    double pcl_hmi = 12;    // 1/120 inch
    double pcl_vmi = 8;     // 1/48 inch
    int pcl_page_size = 0;  // ESC & l # A, 0 before any
    bool pcl_landscape = false;
    // A combined sequence goes on after the data of a lower-case parameter:
    // its parameter and group characters.
    char pcl_resume_pc = 0, pcl_resume_group = 0;
    // HP-GL
    uint8_t label_end = 0x03;  // ends the text of LB
    bool hpgl_in_pcl = false;  // HP-GL/2 entered from PCL, which ESC E and ESC % A return to
};

// The printer's state as a switch to `language` leaves it.
void enter_mode(stream_state& state, explain_language language);

// What a parser of a buffered command makes of the bytes in view.
struct command_match {
    enum result { no_match, need_more, matched };
    result status = no_match;
    size_t length = 0;        // bytes of the command in view
    uint64_t data_after = 0;  // bytes beyond them that belong to it, passed over by count
    size_t sequence = 0;      // of its first bytes, those shown as the command as sent
    explain_record rec;       // language, kind, description and fields
};

// Looks at `n` bytes from a command's first byte; `at_end` when no more
// will come. Changes `state` only on a match.
using command_parser = command_match (*)(const uint8_t* p, size_t n, bool at_end, stream_state& state);

// Up to this many bytes of a command are held in view; the rest of a longer
// one is passed over by its count.
constexpr size_t COMMAND_VIEW = 1024;

inline command_match need_more() {
    command_match m;
    m.status = command_match::need_more;
    return m;
}

// A command the stream ends inside: `n` of its `total` bytes came (0: not known).
command_match cut_short(size_t n, explain_language language, const char* name, uint64_t total);

inline command_match matched(size_t length, explain_language language, record_kind kind, size_t sequence = 0) {
    command_match m;
    m.status = command_match::matched;
    m.length = length;
    m.sequence = sequence;
    m.rec.language = language;
    m.rec.kind = kind;
    return m;
}
