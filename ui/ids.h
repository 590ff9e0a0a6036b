// Names of the windows, the forms and the error boxes. The values are the
// window numbers and error codes used by the window table, the saved state
// and the help texts. Key codes are named in platform/keys.h.
#pragma once
#include <cstdint>

enum window_id : uint8_t {
    W_NONE = 0,
    W_MAIN = 1,
    W_KELM_MENU = 2,
    W_HP_MENU = 3,
    W_PLOTTER_MENU = 4,
    W_PS_MENU = 5,
    W_PORT_MENU = 6,
    W_MESSAGE_BOX = 7,
    W_PAGE_FORMAT = 8,
    W_PAPER = 9,
    W_FONT_SELECTION = 10,
    W_RESIDENT_FONTS = 11,
    W_FONT_CARDS = 12,
    W_CARD_FONTS = 13,
    W_COPIES = 14,
    W_LINE_SPACING = 15,
    W_SEND_BOX = 16,
    W_SETTING_DEFAULTS = 17,
    W_POWER_ON = 18,
    W_KELM_DEFAULTS = 19,
    W_HP_DEFAULTS = 20,
    W_PLOTTER_DEFAULTS = 21,
    W_COMMON_DEFAULTS = 22,
    W_PS_DEFAULTS = 23,
    W_IDLE_FONTS = 24,
    W_PCL_DOWNLOAD = 25,
    W_PEN = 26,
    W_TYPE1_DOWNLOAD = 27,
    W_KELM_DOWNLOAD = 28,
    W_FONT_PATH = 29,
    W_SELECT_DOWNLOADED = 30,
    W_DELETE_DOWNLOADED = 31,
    W_PRINT_FILE = 32,
    W_PRINTER_STATUS = 33,
    W_MARGINS = 34,
    W_PORT_PROMPT = 35,
    W_DEFAULTS_QUESTION = 36,
    W_EXPLAIN_BOX = 37,
};
constexpr int W_LAST = W_EXPLAIN_BOX;  // the last window; the table has W_LAST + 1

// The settings forms, named by the window that shows them.
enum form_id : uint8_t {
    FORM_PAGE_FORMAT = W_PAGE_FORMAT,
    FORM_PAPER = W_PAPER,
    FORM_KELM_DEFAULTS = W_KELM_DEFAULTS,
    FORM_HP_DEFAULTS = W_HP_DEFAULTS,
    FORM_PLOTTER_DEFAULTS = W_PLOTTER_DEFAULTS,
    FORM_COMMON_DEFAULTS = W_COMMON_DEFAULTS,
    FORM_PS_DEFAULTS = W_PS_DEFAULTS,
    FORM_IDLE_FONTS = W_IDLE_FONTS,
    FORM_MARGINS = W_MARGINS,
};
constexpr window_id window_of(form_id form) { return static_cast<window_id>(form); }
// The form a form window shows; only for the windows above.
constexpr form_id form_of(window_id window) { return static_cast<form_id>(window); }

enum error_id : uint16_t {
    ERR_NO_MEMORY = 101,
    ERR_PRINTER_WRITE = 102,
    ERR_PORT_OPEN = 103,
    ERR_WRONG_MODE = 104,
    ERR_CARDS_FILE = 105,
    ERR_OPEN_FILE = 106,
    ERR_ID_USED = 107,
    ERR_SCAN_MEMORY = 108,
    ERR_CHOOSE_DOWNLOAD = 110,
    ERR_CHOOSE_DELETE = 111,
    ERR_STATE_UNSAVED = 112,
    ERR_JOB_WAITS = 113,  // a note: the print service keeps the job for now
    ERR_PASSWORD_REFUSED = 114,
    ERR_ACTION_CUT = 115,  // a network printer reset the connection after an action
};

static_assert(W_DEFAULTS_QUESTION == 36 && W_PORT_PROMPT == 35 && W_PRINTER_STATUS == 33);
