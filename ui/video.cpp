#include "ui/video.h"

#include "platform/platform.h"
#include "platform/screen.h"
#include "ui/colours.h"

video_state video_setup;

void reset_video_state() { video_setup = video_state{}; }

void detect_video() {
    video_setup.video_mode = platform().has_colour() ? cell_screen.video_mode : 7;
    video_setup.monochrome = (video_setup.video_mode != 1 && video_setup.video_mode != 3) ? 1 : 0;
}

void set_cursor(cursor_mode mode) {
    uint8_t start = cell_screen.cursor_start_byte;
    uint8_t end = cell_screen.cursor_end_byte;
    switch (mode) {
        case CURSOR_HIDE_SAVE:
            video_setup.cursor_start = start & 0x1F;
            video_setup.cursor_end = end & 0x1F;
            start |= 0x20;
            break;
        case CURSOR_RESTORE:
            start = static_cast<uint8_t>((start & ~0x3F) | (video_setup.cursor_start & 0x1F));
            end = static_cast<uint8_t>((end & ~0x1F) | (video_setup.cursor_end & 0x1F));
            break;
        case CURSOR_UNDERLINE:
            start = static_cast<uint8_t>((start & ~0x3F) | ((video_setup.cursor_end - 1) & 0x1F));
            break;
        case CURSOR_HIDE: start |= 0x20; break;
        default: return;
    }
    cell_screen.cursor_start_byte = start;
    cell_screen.cursor_end_byte = end;
}

void restore_screen() {
    cell_screen.fill_attr = colour::PLAIN;
    screen_clear();
    set_cursor(CURSOR_RESTORE);
    screen_move_cursor(1, 1);
    platform().release_terminal();
}
