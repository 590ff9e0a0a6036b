// The KELM header reader over any bytes.
#include "fuzz/font_reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz_font_reader(FAMILY_KELM, data, size);
}
