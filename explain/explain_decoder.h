// A streaming decoder of the printer's four languages: bytes go in by
// feed() in pieces of any size, records come out in the order of their
// offsets, one per command, text run or data run; finish() ends the stream
// and reports a command it ends inside as truncated. Memory stays the same
// whatever the length of the stream.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "explain/explain_record.h"
#include "explain/explain_totals.h"
#include "explain/hpgl_instructions.h"
#include "explain/postscript_jobs.h"
#include "explain/record_sink.h"
#include "explain/stream_state.h"

class explain_decoder : private record_sink {
public:
    using record_handler = std::function<void(const explain_record&)>;
    // `start`: the printer's mode when the first byte arrives, where known.
    explicit explain_decoder(record_handler on_record, explain_language start = explain_language::unknown);
    explain_decoder(const explain_decoder&) = delete;
    explain_decoder& operator=(const explain_decoder&) = delete;

    void feed(const void* bytes, size_t n);
    void feed(std::string_view bytes) { feed(bytes.data(), bytes.size()); }
    // No more bytes come: every record still open is handed on.
    void finish();

    const explain_totals& totals() const { return totals_; }

private:
    enum class run_kind : uint8_t { none, text, data, fill };

    // The stream, a step at a time: each takes bytes from p[0..n).
    size_t step(const uint8_t* p, size_t n, bool at_end);
    size_t process(const uint8_t* p, size_t n, bool at_end);
    size_t take_skipped(size_t n);
    size_t take_buffered(const uint8_t* p, size_t n, bool at_end);
    size_t read_language(const uint8_t* p, size_t n, bool at_end);
    size_t scan_runs(const uint8_t* p, size_t n, bool at_end);
    size_t scan_foreign(const uint8_t* p, size_t n);
    size_t resume_sequence(const uint8_t* p, size_t n, bool at_end);
    size_t start_command(const uint8_t* p, size_t n, bool at_end);
    size_t gather(const uint8_t* p, size_t n, char pc, char group);
    size_t apply(command_match& m, const uint8_t* view, size_t n);
    size_t plain_byte(const uint8_t* p);
    void switch_reader();

    // Commands: what the bytes at p begin, in the printer's mode of `trial`.
    command_match try_command(const uint8_t* p, size_t n, bool at_end, stream_state& trial);
    command_match escape(const uint8_t* p, size_t n, bool at_end, stream_state& trial);
    command_match escape_in_postscript(const uint8_t* p, size_t n, bool at_end, stream_state& trial);
    command_match escape_in_hpgl(const uint8_t* p, size_t n, bool at_end, stream_state& trial);
    command_match escape_in_pcl(const uint8_t* p, size_t n, bool at_end, stream_state& trial);

    // Runs of bytes no command takes.
    void form_feed(const uint8_t* p);
    void extend_run(run_kind kind, const uint8_t* p, size_t n);
    void close_run();
    void end_foreign(uint64_t end);

    // Records: the last one waits for what may join it.
    void put(explain_record&& record) override;
    void emit(explain_record& record);
    bool merge(explain_record& into, const explain_record& next);
    bool join(explain_record& into, const explain_record& next);

    record_handler on_record_;
    stream_state state_;
    explain_language active_;  // whose reader may hold open records
    hpgl_reader hpgl_;
    postscript_reader ps_;

    uint64_t offset_ = 0;       // stream offset of the next byte not taken
    std::vector<uint8_t> buf_;  // a command's first bytes, not yet taken
    uint64_t skip_left_ = 0;    // data bytes of skip_ still to come
    explain_record skip_;
    bool skip_pending_ = false;  // the data joins pending_ instead
    explain_record run_;         // the open text, data or zero run
    run_kind run_kind_ = run_kind::none;
    explain_record foreign_;  // the open data of a language not read
    bool in_foreign_ = false;
    uint8_t uel_seen_ = 0;    // bytes of an exit to PJL read so far
    explain_record pending_;  // the last record, for what may join it
    bool has_pending_ = false;
    explain_totals totals_;
};
