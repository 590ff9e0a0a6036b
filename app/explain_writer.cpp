#include "app/explain_writer.h"

#include "explain/explain_render.h"
#include "platform/platform.h"

namespace {

constexpr size_t OUTPUT_BLOCK = 64 * 1024;  // written when this much is waiting
constexpr size_t LONGEST_LINE = 1024;

}  // namespace

explain_writer::explain_writer(bool json, explain_language start)
    : json_(json), decoder_([this](const explain_record& r) { write(r); }, start) {
    out_.reserve(OUTPUT_BLOCK + LONGEST_LINE);
}

void explain_writer::write(const explain_record& r) {
    if (json_) append_explain_json(out_, r);
    else append_explain_line(out_, r);
    out_ += '\n';
    if (out_.size() >= OUTPUT_BLOCK) {
        platform().write_stdout(out_);
        out_.clear();
    }
}

void explain_writer::feed(const void* bytes, size_t n) {
    decoder_.feed(bytes, n);
    if (live_ && !out_.empty()) {
        platform().write_stdout(out_);
        out_.clear();
    }
}

void explain_writer::finish() {
    decoder_.finish();
    out_ += json_ ? explain_summary_json(decoder_.totals()) : explain_summary_line(decoder_.totals());
    out_ += '\n';
    platform().write_stdout(out_);
    out_.clear();
}
