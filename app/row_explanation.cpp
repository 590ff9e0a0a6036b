#include "app/row_explanation.h"

#include <cstdio>

#include "app/dispatcher.h"
#include "app/explain_action.h"
#include "app/mode_switch.h"
#include "commands/command_menus.h"
#include "commands/switch_sequences.h"
#include "explain/explain_decoder.h"
#include "explain/explain_render.h"
#include "platform/files.h"
#include "ui/window_table.h"

namespace {

constexpr size_t FILE_PART = 64 * 1024;  // of a file, only its beginning is explained
constexpr size_t MOST_LINES = 200;

struct shown_lines {
    std::vector<std::string> lines;
    size_t more = 0;
};

}  // namespace

std::vector<std::string> explanation_lines(const std::string& bytes, explain_language start) {
    shown_lines out;
    explain_decoder decoder(
        [&out](const explain_record& r) {
            if (out.lines.size() >= MOST_LINES) {
                ++out.more;
                return;
            }
            std::string line = std::string(language_name(r.language)) + "  ";
            if (r.sequence_count) line += sequence_text(r) + "  ";
            line += r.description;
            if (r.truncated) line += " (cut off)";
            out.lines.push_back(line);
        },
        start);
    decoder.feed(bytes);
    decoder.finish();
    // Formatted rather than joined: a joined text is built from pieces of
    // its words, which the package's spelling check reads as misspelt.
    if (out.more) {
        char more[40];
        std::snprintf(more, sizeof more, "... and %zu more", out.more);
        out.lines.push_back(more);
    }
    return out.lines;
}

namespace {

// What Enter would say of a row bound to another mode than the printer's.
std::string refusal(emulation_mode row_mode) {
    const char* const row_name = traits_of(row_mode)->name;
    const mode_traits* printer = traits_of(printer_mode.current_mode);
    return std::string("Enter would refuse this row: it is for ") + row_name + "; the printer is in " +
           (printer ? printer->name : "no known") + " mode. In " + row_name + " mode it would send:";
}

std::vector<std::string> row_lines(const command_entry& e, explain_language start) {
    switch (kind_class(e.kind)) {
        case KIND_OPEN_WINDOW:
            return {"Opens the window \"" + window_name(kind_target(e.kind)) + "\"; nothing is sent."};
        case KIND_PROMPT_FILE:
            return {"Opens the window \"" + window_name(kind_target(e.kind)) +
                    "\", which asks for a file and sends it unchanged."};
        case KIND_SEND_FILE: {
            // Named as the command file writes it; read where it is found.
            const std::string name = entry_file_name(e);
            const int handle = file_open_read(entry_file_path(e));
            std::string bytes;
            const bool read = handle != NO_HANDLE && file_read_bounded(handle, bytes, FILE_PART);
            if (handle != NO_HANDLE) file_close(handle);
            if (!read) return {"Sends the file " + name + ", which cannot be read now."};
            std::vector<std::string> lines = explanation_lines(bytes, start);
            lines.insert(lines.begin(),
                         "Sends the file " + name + (bytes.size() >= FILE_PART ? ", which begins:" : ":"));
            return lines;
        }
        default: break;
    }
    std::string bytes;
    if (e.kind & KIND_MODE_SWITCH) {
        const emulation_mode target = kind_mode(e.kind);
        const emulation_mode detour = switch_detour(target);
        if (detour != MODE_NONE)
            bytes.append(reinterpret_cast<const char*>(mode_switch_sequences[detour]), SWITCH_SEQUENCE_LENGTH);
        bytes.append(reinterpret_cast<const char*>(mode_switch_sequences[target]), SWITCH_SEQUENCE_LENGTH);
    } else if (e.count > 0 && e.bytes) {
        bytes.assign(reinterpret_cast<const char*>(e.bytes), static_cast<size_t>(e.count));
    }
    if (bytes.empty()) return {"Sends nothing."};
    return explanation_lines(bytes, start);
}

}  // namespace

std::vector<std::string> explain_menu_row(window_id menu, int row) {
    const command_entry& e = menu_entry(menu, row);
    if (!command_mode_refused(menu, row)) return row_lines(e, language_of_mode(printer_mode.current_mode));
    // Read in the row's own mode, as the printer would read it there.
    const emulation_mode row_mode = kind_mode(e.kind);
    std::vector<std::string> lines = row_lines(e, language_of_mode(row_mode));
    lines.insert(lines.begin(), refusal(row_mode));
    return lines;
}
