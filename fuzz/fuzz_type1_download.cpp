// Any font file through the Type 1 download: the segment reader must stay
// inside its buffers and the printer must get the prologue, at most the
// text bytes as they are and the binary ones as two digits each, and the
// end-of-job byte last.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fonts/type1_download.h"
#include "fuzz/fuzz_platform.h"
#include "fuzz/memory_file.h"
#include "printer/port.h"

namespace {

fuzz_platform io;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    set_platform(&io);
    static const int font = memfd_create("font", 0);
    static const int printer = memfd_create("printer", 0);
    if (!load_memory_file(font, data, size) || !load_memory_file(printer, nullptr, 0)) return 0;
    port.printer_handle = printer;

    download_type1_file(memory_file_path(font));

    const std::string prologue = exitserver_prologue();
    const off_t sent = lseek(printer, 0, SEEK_CUR);
    if (sent < static_cast<off_t>(prologue.size() + 1)) std::abort();
    if (static_cast<size_t>(sent) > prologue.size() + 2 * size + 1) std::abort();
    std::string head(prologue.size(), '\0');
    uint8_t last = 0;
    if (pread(printer, head.data(), head.size(), 0) != static_cast<ssize_t>(head.size())) std::abort();
    if (pread(printer, &last, 1, sent - 1) != 1) std::abort();
    if (head != prologue || last != END_OF_JOB) std::abort();
    port.printer_handle = -1;
    return 0;
}
