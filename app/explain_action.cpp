#include "app/explain_action.h"

#include <cstring>
#include <string>

#include "app/explain_writer.h"
#include "platform/files.h"
#include "platform/block_reader.h"
#include "platform/platform.h"
#include "platform/printable_text.h"
#include "ui/messages.h"

explain_options_state explain_options;

namespace {

constexpr size_t READ_BLOCK = 256 * 1024;
constexpr int READ_BLOCKS = 4;  // read ahead of the decoder
constexpr int STDIN_HANDLE = 0;
constexpr int STDOUT_HANDLE = 1;

}  // namespace

explain_language language_of_mode(emulation_mode mode) {
    switch (mode) {
        case MODE_KELM: return explain_language::kelm;
        case MODE_HP: return explain_language::pcl;
        case MODE_PLOTTER: return explain_language::hpgl;
        case MODE_POSTSCRIPT: return explain_language::postscript;
        default: return explain_language::unknown;
    }
}

void reset_explain_options() { explain_options = explain_options_state{}; }

bool take_explain_json(const char*, std::string&) {
    explain_options.json = true;
    return true;
}

bool take_explain_mode(const char* value, std::string& why) {
    explain_options.start = language_of_mode(mode_of_word(value));
    if (explain_options.start != explain_language::unknown) return true;
    why = "not a mode";
    return false;
}

int run_explain(int argc, char** argv) {
    const char* file = argc > 2 ? argv[2] : nullptr;
    const bool from_stdin = !file || std::strcmp(file, "-") == 0;
    const int handle = from_stdin ? STDIN_HANDLE : file_open_read(file);
    if (handle == NO_HANDLE) {
        say_error(message_text(ERR_OPEN_FILE, file));
        return EXIT_FAILED;
    }
    const bool stream = file_is_stream(handle);
    file_read_in_order(handle);
    explain_writer writer(explain_options.json, explain_options.start);
    // Someone watches: each piece's lines at once.
    if (stream || file_is_terminal(STDOUT_HANDLE)) writer.write_as_they_come();
    int status = EXIT_DONE;
    {
        // The next blocks are read while the decoder works on this one.
        block_reader blocks(handle, stream, READ_BLOCK, READ_BLOCKS);
        const unsigned char* bytes = nullptr;
        for (long got; (got = blocks.next(bytes)) != 0;) {
            if (got < 0) {
                say_error("Unable to read the file: " + shown_name(from_stdin ? "-" : file));
                status = EXIT_FAILED;
                break;
            }
            writer.feed(bytes, static_cast<size_t>(got));
        }
    }
    writer.finish();
    if (!from_stdin) file_close(handle);
    return status;
}
