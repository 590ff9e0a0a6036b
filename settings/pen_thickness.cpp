#include "settings/pen_thickness.h"

#include <cstring>

#include "printer/port.h"
#include "ui/ids.h"
#include "ui/window_table.h"

namespace {

// By item: 1, 2, 4, 8 and 12 dots.
const char* const pen_instruction[5] = {"PT 0.1;", "PT 0.2;", "PT 0.3;", "PT 0.68;", "PT 1.0;"};

}  // namespace

int send_pen_thickness() {
    int item = window_table[W_PEN].current;
    if (item < 1 || item > 5) return 0;
    const char* text = pen_instruction[item - 1];
    return printer_write(text, std::strlen(text));
}
