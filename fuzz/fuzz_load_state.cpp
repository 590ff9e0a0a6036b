// Any "prev.dat": the loader must stay inside its buffers and leave a
// state that saves and loads back to the same bytes. The first pass runs
// as the command-line switch, which never asks about the fonts; the second
// answers the question so that the font block is read too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/core_state.h"
#include "app/startup.h"
#include "app/state_load.h"
#include "state/state_file.h"
#include "fonts/downloaded_fonts.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "fuzz/fuzz_platform.h"
#include "fuzz/scratch_folder.h"

namespace {

// Answers the question with "remained on": the font block is read too.
struct answering_platform : fuzz_platform {
    int next = 0;
    int read_key() override {
        static const int keys[] = {KEY_PGDN, KEY_DOWN, KEY_DOWN, KEY_ENTER};
        return keys[next++ % 4];
    }
};

answering_platform io;

const std::string& program_dir() {
    static const scratch_folder folder("pw-fuzz");
    static const std::string dir = folder.path.string() + "/";
    return dir;
}

std::string read_all(const std::string& path) {
    std::string s;
    int h = file_open_read(path);
    if (h < 0) return s;
    char buf[4096];
    long n;
    while ((n = file_read(h, buf, sizeof buf)) > 0) s.append(buf, static_cast<size_t>(n));
    file_close(h);
    return s;
}

void write_all(const std::string& path, const uint8_t* data, size_t size) {
    int h = file_create(path);
    if (h < 0) std::abort();
    if (size && file_write(h, data, size) != static_cast<long>(size)) std::abort();
    file_close(h);
}

void start(int command_line_switch) {
    reset_all_state();
    program_files.dir = program_dir();
    program_run.command_line_switch = command_line_switch;
    io.next = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    set_platform(&io);
    if (size > 200000) size = 200000;
    const std::string path = program_dir() + STATE_FILE_NAME;
    for (int pass : {1, 0}) {
        write_all(path, data, size);
        start(pass);
        load_state();
        for (int i = 0; i < downloaded_fonts.count; ++i)
            if (strnlen(downloaded_fonts.lines[i].text, LIST_SLOT) > DOWNLOADED_LINE_LEN) std::abort();
        save_state();
        const std::string first = read_all(path);
        // What was saved loads back to the same state.
        start(pass);
        load_state();
        save_state();
        if (read_all(path) != first) std::abort();
    }
    return 0;
}
