// Any bytes through the decoder, from any starting mode and in pieces of
// any size: the records must cover the input exactly once, in order, show
// the input's own bytes, and be the same however the input is cut.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "explain/explain_decoder.h"
#include "explain/explain_render.h"

namespace {

struct checked {
    const uint8_t* data;
    size_t size;
    uint64_t at = 0;
    std::string json;
};

std::string decode(const uint8_t* data, size_t size, explain_language start, size_t piece) {
    checked c{data, size, 0, {}};
    explain_decoder d(
        [&](const explain_record& r) {
            if (r.offset != c.at || r.length == 0 || r.offset + r.length > c.size) std::abort();
            if (r.shown_count() > static_cast<int>(r.length)) std::abort();
            if (std::memcmp(r.first, c.data + r.offset, static_cast<size_t>(r.shown_count())) != 0) std::abort();
            if (r.description.empty()) std::abort();
            c.at += r.length;
            c.json += explain_json(r);
            c.json += '\n';
        },
        start);
    for (size_t at = 0; at < size; at += piece) d.feed(data + at, piece < size - at ? piece : size - at);
    d.finish();
    if (c.at != size) std::abort();
    return c.json;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte: the mode the stream starts in and the size of the pieces.
    const auto start = static_cast<explain_language>(data[0] % 5);
    const size_t piece = 1 + (data[0] >> 3);
    const std::string whole = decode(data + 1, size - 1, start, size);
    if (decode(data + 1, size - 1, start, piece) != whole) std::abort();
    return 0;
}
