#include "app/form_explanation.h"

#include <memory>
#include <utility>

#include "app/explain_action.h"
#include "app/explain_link.h"
#include "app/row_explanation.h"
#include "commands/emulation_mode.h"
#include "printer/port.h"
#include "settings/forms.h"
#include "settings/margins.h"
#include "settings/page_format.h"
#include "settings/postscript_defaults.h"
#include "settings/power_on.h"
#include "ui/screen_stack.h"
#include "ui/window_table.h"

namespace {

// Everything a form's sender changes when it commits its values, put back
// when the explanation is made.
class kept_settings {
public:
    kept_settings() : page_(page_settings), postscript_(postscript_defaults), variables_(form_variables) {
        for (int f = 0; f < WINDOW_COUNT; ++f)
            if (const field_def* fields = form_table[f].fields)
                fields_[f].assign(fields, fields + window_table[f].item_count);
    }
    ~kept_settings() {
        page_settings = page_;
        postscript_defaults = postscript_;
        form_variables = variables_;
        for (int f = 0; f < WINDOW_COUNT; ++f)
            if (field_def* fields = form_table[f].fields)
                for (size_t i = 0; i < fields_[f].size(); ++i) fields[i] = fields_[f][i];
    }
    kept_settings(const kept_settings&) = delete;
    kept_settings& operator=(const kept_settings&) = delete;

private:
    page_state page_;
    postscript_defaults_state postscript_;
    form_state variables_;
    std::vector<field_def> fields_[WINDOW_COUNT];
};

// The bytes `send` writes, taken from it in the port's place: the port, its
// state and the log's watch are as they were afterwards.
template <typename Send>
std::string bytes_sent_by(Send send) {
    kept_settings kept;
    std::string bytes;
    std::unique_ptr<port_link> link = std::move(output_port.link);
    const bool failed = output_port.action_failed, stopped = output_port.stopped;
    const std::string reason = output_port.reason;
    const port_watch watch = set_port_watch({});
    output_port.link = std::make_unique<explain_link>(
        [&bytes](const void* b, size_t n) { bytes.append(static_cast<const char*>(b), n); });
    output_port.action_failed = false;
    send();
    output_port.link = std::move(link);
    output_port.action_failed = failed;
    output_port.stopped = stopped;
    output_port.reason = reason;
    set_port_watch(watch);
    return bytes;
}

}  // namespace

std::vector<std::string> explain_form(window_id w) {
    const form_id form = form_of(w);
    const emulation_mode mode = mode_of_menu(window_below_top(1));
    std::string bytes;
    std::vector<std::string> lines;
    switch (form) {
        case FORM_PAGE_FORMAT:
        case FORM_PAPER: bytes = bytes_sent_by([&] { apply_paper_settings(ACTION_APPLY, form, mode); }); break;
        case FORM_MARGINS: bytes = bytes_sent_by([&] { send_margins(mode, ACTION_APPLY); }); break;
        case FORM_PS_DEFAULTS: bytes = bytes_sent_by([] { send_postscript_defaults(ACTION_APPLY); }); break;
        case FORM_IDLE_FONTS: bytes = bytes_sent_by([] { send_idle_fonts(ACTION_APPLY); }); break;
        case FORM_KELM_DEFAULTS:
        case FORM_HP_DEFAULTS:
        case FORM_PLOTTER_DEFAULTS:
        case FORM_COMMON_DEFAULTS:
            bytes = power_on_bytes(form);
            lines.push_back("\"Set Printer to Specified Defaults\" sends, with these values:");
            break;
        default: return {"Sends nothing."};
    }
    if (bytes.empty()) return {"Sends nothing in this mode."};
    const bool defaults = !lines.empty();
    if (!defaults && mode != printer_mode.current_mode)
        lines.push_back("The printer is not in this menu's mode: Enter would send nothing. It would send:");
    const std::vector<std::string> decoded =
        explanation_lines(bytes, language_of_mode(defaults ? printer_mode.current_mode : mode));
    lines.insert(lines.end(), decoded.begin(), decoded.end());
    return lines;
}
