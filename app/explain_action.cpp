#include "app/explain_action.h"

#include <cstring>
#include <string>

#include "app/explain_writer.h"
#include "app/startup.h"
#include "commands/emulation_mode.h"
#include "platform/files.h"
#include "platform/page_buffer.h"
#include "platform/platform.h"
#include "platform/printable_text.h"
#include "ui/messages.h"

namespace {

constexpr size_t READ_BLOCK = 256 * 1024;
constexpr int STDIN_HANDLE = 0;

int usage(const std::string& why) {
    say_error(why);
    platform().write_stderr("Usage: printwarden explain [--json] [--mode MODE] [FILE | -]\n");
    return EXIT_USAGE;
}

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

int run_explain(int argc, char** argv) {
    bool json = false;
    explain_language start = explain_language::unknown;
    const char* file = nullptr;
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--json") {
            json = true;
        } else if (word == "--mode" || word.rfind("--mode=", 0) == 0) {
            const std::string mode = word == "--mode" ? (i + 1 < argc ? argv[++i] : "") : word.substr(7);
            start = language_of_mode(mode_of_word(mode.c_str()));
            if (start == explain_language::unknown) return usage("not a mode: " + mode);
        } else if (word.size() > 1 && word[0] == '-') {
            return usage("unknown option " + word);
        } else if (file) {
            return usage("explain takes one file");
        } else {
            file = argv[i];
        }
    }
    const bool from_stdin = !file || std::strcmp(file, "-") == 0;
    const int handle = from_stdin ? STDIN_HANDLE : file_open_read(file);
    if (handle == NO_HANDLE) {
        say_error(message_text(ERR_OPEN_FILE, file));
        return EXIT_FAILED;
    }
    file_read_in_order(handle);
    explain_writer writer(json, start);
    // On a page boundary: the kernel's copy into it is most of the work.
    page_buffer block(READ_BLOCK);
    int status = EXIT_DONE;
    for (;;) {
        const long got = file_read(handle, block.data(), block.size());
        if (got < 0) {
            say_error("Unable to read the file: " + shown_name(from_stdin ? "-" : file));
            status = EXIT_FAILED;
            break;
        }
        if (got == 0) break;
        writer.feed(block.data(), static_cast<size_t>(got));
    }
    writer.finish();
    if (!from_stdin) file_close(handle);
    return status;
}
