#include "ui/messages.h"

#include "platform/files.h"
#include "platform/printable_text.h"
#include "ui/colours.h"
#include "ui/window_table.h"

const char SUBJECT_LINE[] = "";

namespace {

constexpr const char* ERROR_TITLE = " ** Error ** ";
constexpr const char* WARNING_TITLE = " ** Warning ** ";
constexpr const char* UNTITLED = "\xC4";  // the top edge looks untitled
constexpr uint8_t CENTRED_TEXT = WIN_TEXT | WIN_CENTRED;
constexpr const char* ANY_KEY = "    Press any key to continue.";

// clang-format off
const message_def messages[] = {
    {ERR_NO_MEMORY, MESSAGE_END_PROGRAM,
     {W_NONE, 18, 8, 46, 0, 0, 5, 0, 0, colour::BOX_ON_CYAN, 0, 0, 0, false},
     nullptr,
     {"Error: not enough memory to continue.", "", "Press any key to exit the program."},
     0, 0, "Not enough memory to continue.", SUBJECT_NONE},
    {ERR_PRINTER_WRITE, MESSAGE_BOX,
     {W_NONE, 14, 8, 38, 4, 0, 8, 2, 1, colour::BOX_ON_CYAN, 0, WIN_TEXT, 4, true},
     ERROR_TITLE,
     {" Unable to access the printer at ", SUBJECT_LINE, "  Please make sure the printer is on",
      " line, and press any key to continue."},
     0, 1, nullptr, SUBJECT_PORT},
    {ERR_ACTION_CUT, MESSAGE_BOX,
     {W_NONE, 4, 8, 38, 4, 0, 9, 2, 1, colour::BOX_ON_CYAN, 0, WIN_TEXT, 5, true},
     ERROR_TITLE,
     {" Unable to access the printer at ", SUBJECT_LINE, SUBJECT_LINE, "  The record keeps nothing of that action.",
      "      Press any key to continue."},
     0, 1, nullptr, SUBJECT_PORT},
    {ERR_PORT_OPEN, MESSAGE_BOX,
     {W_NONE, 10, 6, 38, 0, 43, 9, 2, 1, colour::BOX_ON_CYAN, 0, WIN_TEXT, 5, false},
     ERROR_TITLE,
     {" Unable to access the printer at ", SUBJECT_LINE, "Please choose a different printer port.", " ",
      "     Press any key to continue."},
     0, 1, nullptr, SUBJECT_PORT},
    {ERR_WRONG_MODE, MESSAGE_BOX,
     {W_NONE, 16, 7, 38, 0, 0, 9, 2, 1, colour::BOX_ON_CYAN, colour::BOX_ON_GREY, WIN_TEXT, 5, false},
     ERROR_TITLE,
     {" ", "   The printer is in the wrong ", " emulation mode for this command.", " ", ANY_KEY},
     1, 2, nullptr, SUBJECT_NONE},
    {ERR_CARDS_FILE, MESSAGE_BOX,
     {W_NONE, 16, 7, 38, 0, 0, 9, 2, 1, colour::BOX_ON_GREY, 0, WIN_TEXT, 5, true},
     ERROR_TITLE,
     {" ", "    The file \"cards.dat\" is ", "       missing or corrupt.", " ", ANY_KEY},
     1, 2, nullptr, SUBJECT_NONE},
    {ERR_OPEN_FILE, MESSAGE_BOX,
     {W_NONE, 10, 6, 6, 0, 33, 8, 2, 2, colour::CYAN_WINDOW, 0, CENTRED_TEXT, 3, false},
     ERROR_TITLE,
     {"Unable to open the file:", SUBJECT_LINE, " Press any key to continue."},
     0, 1, nullptr, SUBJECT_FILE},
    {ERR_ID_USED, MESSAGE_BOX,
     {W_KELM_DOWNLOAD, 10, 6, 46, 0, 0, 6, 1, 1, colour::GREY_WINDOW, 0, WIN_TEXT, 4, false},
     ERROR_TITLE,
     {"           The ID specified has", "            already been used.", " ",
      "         Press any key to continue."},
     0, 2, nullptr, SUBJECT_NONE},
    {ERR_SCAN_MEMORY, MESSAGE_WARNING,
     {W_TYPE1_DOWNLOAD, 2, 5, 59, 0, 0, 7, 1, 1, colour::GREY_WINDOW, 0, WIN_TEXT, 5, false},
     WARNING_TITLE,
     {" ", "  There is not enough system memory to search all", "       of the specified directory for fonts.",
      " ", "             Press any key to continue."},
     0, 0, "Not enough memory for the font list.", SUBJECT_NONE},
    {ERR_CHOOSE_DOWNLOAD, MESSAGE_BOX,
     {W_KELM_DOWNLOAD, 5, 6, 56, 0, 0, 7, 1, 1, colour::GREY_WINDOW, 0, CENTRED_TEXT, 4, false},
     UNTITLED,
     {" ", "Use the Spacebar to select the fonts to", "be downloaded, then press Enter.", " ",
      "Press any key to continue."},
     1, 2, nullptr, SUBJECT_NONE},
    {ERR_CHOOSE_DELETE, MESSAGE_BOX,
     {W_DELETE_DOWNLOADED, 5, 6, 56, 0, 0, 7, 1, 1, colour::GREY_WINDOW, 0, CENTRED_TEXT, 4, false},
     UNTITLED,
     {" ", "Use the Spacebar to select the fonts to", "be deleted, then press Enter.", " ",
      "Press any key to continue."},
     1, 2, nullptr, SUBJECT_NONE},
    {ERR_STATE_UNSAVED, MESSAGE_BOX,
     {W_NONE, 12, 7, 56, 0, 0, 9, 2, 1, colour::GREY_WINDOW, 0, WIN_TEXT, 5, false},
     WARNING_TITLE,
     {"  The settings of this run cannot be kept: neither", "  the program's folder nor the state folder in",
      "  your home folder takes the file \"prev.dat\".", " ", "           Press any key to continue."},
     0, 3, nullptr, SUBJECT_NONE},
    {ERR_JOB_WAITS, MESSAGE_BOX,
     {W_NONE, 12, 7, 56, 0, 0, 8, 2, 1, colour::GREY_WINDOW, 0, WIN_TEXT, 4, false},
     " ** Note ** ",
     {"  The print service keeps the job for now:", SUBJECT_LINE, " ", "           Press any key to continue."},
     0, 1, nullptr, SUBJECT_NOTE},
    {ERR_PASSWORD_REFUSED, MESSAGE_BOX,
     {W_NONE, 12, 7, 56, 0, 0, 10, 2, 1, colour::GREY_WINDOW, 0, WIN_TEXT, 6, false},
     WARNING_TITLE,
     {"  The command file's PASSWORD line was ignored: the", "  password is 1 to 5 printable characters without",
      "  blanks, \"%\" or \"\\\", with parentheses only around", "  the whole value, as in (abc).", " ",
      "           Press any key to continue."},
     0, 4, nullptr, SUBJECT_NONE},
};
// clang-format on

std::string trimmed(std::string_view s) {
    const size_t start = s.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    return std::string(s.substr(start, s.find_last_not_of(' ') - start + 1));
}

}  // namespace

std::string port_named(std::string_view name) {
    const std::string given(name);
    const std::string device = device_path(given);
    if (device == given) return given;
    std::string dos = given;
    if (dos.size() == 4) dos += ':';  // LPT1, COM1
    return dos + " (" + device + ")";
}

const message_def* message_of(error_id code) {
    for (const message_def& m : messages)
        if (m.code == code) return &m;
    return nullptr;
}

std::string message_text(error_id code, std::string_view subject, std::string_view reason) {
    const message_def* m = message_of(code);
    if (!m) return "error " + std::to_string(static_cast<int>(code));
    std::string text;
    if (m->said) text = m->said;
    for (int i = m->said_first; !m->said && i < m->said_first + m->said_count; ++i) {
        const std::string part = trimmed(m->lines[i]);
        if (!part.empty()) text += (text.empty() ? "" : " ") + part;
    }
    switch (m->subject) {
        case SUBJECT_PORT: {
            // A reason of two lines is one.
            std::string said(reason);
            for (size_t at; (at = said.find('\n')) != std::string::npos;) said.replace(at, 1, ": ");
            return text + " " + shown_name(port_named(subject)) + (said.empty() ? "" : ": " + said);
        }
        case SUBJECT_FILE: return text + " " + shown_name(subject);
        case SUBJECT_NOTE: return text + " " + std::string(subject);
        case SUBJECT_NONE: break;
    }
    return text;
}
