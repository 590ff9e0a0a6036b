// PostScript at the level of its jobs: each job ends with a Ctrl-D.
// Named are the operators of the table (postscript_operators.h), %%
// comments, font definitions and the data the job reads from the file
// itself; a job that only downloads a font is one record. Only what runs
// as it is read counts: nothing inside a procedure's braces. The rest is
// text or data by its bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "explain/postscript_operators.h"
#include "explain/postscript_scanner.h"
#include "explain/record_sink.h"
#include "explain/stream_state.h"

class postscript_reader : private ps_events {
public:
    postscript_reader(record_sink& out, stream_state& state) : out_(out), state_(state), scan_(*this) {}
    // Takes bytes from `p`, the first at stream offset `at`. Stops before an
    // escape byte, and after the end of a job that changes the printer's
    // mode. Returns the bytes taken.
    // With `escape_plain`, an escape byte at p[0] is read as one of the job.
    size_t read(const uint8_t* p, size_t n, uint64_t at, bool escape_plain = false);
    // Ends the job: before a command that ends it (the exit to PJL, a mode
    // switch) or at the end of the stream (`at_end`: what is open is cut).
    void flush(bool at_end);

private:
    static constexpr size_t RING = 16;
    static constexpr size_t HELD = 8;

    void piece() override;
    void token(const ps_token& t) override;
    void comment(const ps_anchor& start, uint64_t end, std::string_view text) override;
    void data(const ps_anchor& start, uint64_t end, ps_data kind, bool cut) override;
    void job_end(uint64_t at) override { end_job(at, true); }

    // The tokens read, the latest first.
    void remember(const ps_token& t);
    const ps_token* back(size_t i) const;

    // Records, in the order of their bytes.
    void item(const ps_anchor& start, uint64_t end, explain_record&& r);
    void cut_run(uint64_t at);
    void set_done(uint64_t at);
    void hold(explain_record&& r);
    void put_held();
    void end_job(uint64_t at, bool with_byte);
    bool font_job(uint64_t end, bool with_byte);
    void end_mark(uint64_t at);
    void reset_job();

    // Fonts.
    bool font_comment(const ps_anchor& start, uint64_t end, std::string_view c);
    bool font_token(const ps_token& t);
    void start_font(const ps_anchor& at);
    void end_font(uint64_t end, bool cut);

    // Data the job reads from the file itself.
    bool data_token(const ps_token& t);
    void data_comment(std::string_view c, uint64_t end);
    void start_data(const ps_data_spec& spec, uint64_t at, const char* label);

    void operator_token(const ps_token& t);

    record_sink& out_;
    stream_state& state_;
    postscript_scanner scan_;

    ps_token ring_[RING];
    size_t ring_count_ = 0, ring_next_ = 0;
    int proc_depth_ = 0;  // braces open: their body runs later, if at all
    ps_dictionary dict_;

    uint64_t done_ = 0;                 // where the bytes handed on end
    ps_anchor region_;                  // the bytes from done_ on that no item has taken
    uint64_t first_word_ = UINT64_MAX;  // the first word among them other than glue
    bool cut_tail_ = false;             // the stream ended inside the bytes cut now

    std::deque<explain_record> held_;  // the job's records not yet handed on
    bool job_put_ = false;             // records of this job went on already
    bool eoj_open_ = false;            // a Ctrl-D ended an empty job; it opens the next
    uint64_t eoj_at_ = 0;
    bool job_exits_ = false;  // the job left the server loop
    explain_language after_job_ = explain_language::unknown;

    // A font being defined, from font_start_; a job that does nothing else
    // than download it is one record.
    bool in_font_ = false;
    bool font_eexec_ = false;     // its private part has begun
    bool font_resource_ = false;  // it ends with its %%EndResource
    ps_anchor font_start_;
    std::string font_name_, full_name_;
    int font_type_ = 0;

    // currentfile, then a filter: the data begins where an operator reads it.
    bool from_file_ = false;
    bool armed_ = false;
    ps_data_spec armed_spec_;
    const char* armed_label_ = "";
    // BI ... ID: the inline image's filter.
    bool in_inline_ = false;
    bool filter_next_ = false;
    ps_data inline_kind_ = ps_data::inline_image;
    const char* data_label_ = "";
};
