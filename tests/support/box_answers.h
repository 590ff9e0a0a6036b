// The fake platform that answers every error box with a key of its own
// (the queued keys stay for the windows) and keeps what the boxes showed.
#pragma once
#include <string>

#include "support/fake_platform.h"
#include "support/harness.h"

struct box_answers : fake_platform {
    std::string boxes;
    int read_key() override {
        await_watch();
        const std::string screen = screen_dump();
        if (screen.find("** Error **") == std::string::npos) return fake_platform::read_key();
        boxes += screen;
        return ' ';
    }
};
