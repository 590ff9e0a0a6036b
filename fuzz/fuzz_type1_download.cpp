// Any font file through the Type 1 download: the segment reader must stay
// inside its buffers and the printer must get the prologue, at most the
// text bytes as they are and the binary ones as two digits each, and the
// end-of-job byte last.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "fonts/type1_download.h"
#include "fuzz/fuzz_platform.h"
#include "fuzz/memory_file.h"
#include "platform/port_link.h"
#include "printer/port.h"

namespace {

fuzz_platform io;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    set_platform(&io);
    static const int font = memfd_create("font", 0);
    static const int printer = memfd_create("printer", 0);
    if (!load_memory_file(font, data, size) || !load_memory_file(printer, nullptr, 0)) return 0;
    std::string reason;
    output_port.link = open_port_link(memory_file_path(printer), link_open::create, reason);
    if (!output_port.link) std::abort();

    download_type1_file(memory_file_path(font));
    output_port.link.reset();

    const std::string prologue = exitserver_prologue();
    struct stat st {};
    if (fstat(printer, &st) != 0) std::abort();
    const off_t sent = st.st_size;
    if (sent < static_cast<off_t>(prologue.size() + 1)) std::abort();
    if (static_cast<size_t>(sent) > prologue.size() + 2 * size + 1) std::abort();
    std::string head(prologue.size(), '\0');
    uint8_t last = 0;
    if (pread(printer, head.data(), head.size(), 0) != static_cast<ssize_t>(head.size())) std::abort();
    if (pread(printer, &last, 1, sent - 1) != 1) std::abort();
    if (head != prologue || last != END_OF_JOB) std::abort();
    return 0;
}
