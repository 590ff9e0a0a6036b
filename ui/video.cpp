#include "ui/video.h"

#include "platform/platform.h"
#include "platform/screen.h"

video_state video;

void reset_video_state() { video = video_state{}; }

void detect_video() {
    video.video_mode = platform().has_colour() ? screen.video_mode : 7;
    video.monochrome = (video.video_mode != 1 && video.video_mode != 3) ? 1 : 0;
}

void set_cursor(int mode) {
    uint8_t start = screen.cursor_start_byte;
    uint8_t end = screen.cursor_end_byte;
    switch (mode) {
        case CURSOR_HIDE_SAVE:
            video.cursor_start = start & 0x1F;
            video.cursor_end = end & 0x1F;
            start |= 0x20;
            break;
        case CURSOR_RESTORE:
            start = static_cast<uint8_t>((start & ~0x3F) | (video.cursor_start & 0x1F));
            end = static_cast<uint8_t>((end & ~0x1F) | (video.cursor_end & 0x1F));
            break;
        case CURSOR_UNDERLINE:
            start = static_cast<uint8_t>((start & ~0x3F) | ((video.cursor_end - 1) & 0x1F));
            break;
        case CURSOR_HIDE:
            start |= 0x20;
            break;
        default:
            return;
    }
    screen.cursor_start_byte = start;
    screen.cursor_end_byte = end;
}

void restore_screen() {
    screen.fill_attr = 0x07;
    screen_clear();
    set_cursor(CURSOR_RESTORE);
    screen_move_cursor(1, 1);
    platform().release_terminal();
}
