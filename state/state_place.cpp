#include "state/state_place.h"

#include "commands/program_files.h"
#include "state/state_file.h"
#include "platform/file_replace.h"
#include "platform/platform.h"
#include "platform/printable_text.h"
#include "platform/program_location.h"

state_place_state state_place;

void reset_state_place() { state_place = state_place_state{}; }

namespace {

// An earlier version kept the state beside an installed program whenever
// it could write there (root always could): taken over once, if it is this
// user's and the new place has none yet.
void take_earlier_state(const std::string& bin, const std::string& dir) {
    const std::string old = bin + STATE_FILE_NAME;
    if (file_exists(dir + STATE_FILE_NAME) || !file_is_users_own(old)) return;
    if (move_users_own_file(old, dir + STATE_FILE_NAME, state_place.moved_whole)) state_place.moved_from = old;
}

}  // namespace

void choose_state_place() {
    state_place = state_place_state{};
    state_place.chosen = true;
    const std::string& own = program_files.dir;
    const bool installed = installed_layout(own);
    if (!installed && folder_writable(own)) {
        state_place.dir = own;
        return;
    }
    const std::string user = ready_state_dir();
    if (!user.empty()) {
        state_place.dir = user;
        if (installed) take_earlier_state(own, user);
        return;
    }
    // Written nowhere: the last state this user kept is still read where it
    // is, never another user's.
    state_place.writable = false;
    const std::string kept = user_state_dir();
    if (!kept.empty() && file_is_users_own(kept + STATE_FILE_NAME)) state_place.dir = kept;
    else if (!installed && file_is_users_own(own + STATE_FILE_NAME)) state_place.dir = own;
    else state_place.readable = false;
}

const std::string& state_dir() { return state_place.chosen ? state_place.dir : program_files.dir; }

void say_state_moved() {
    if (state_place.moved_from.empty()) return;
    const std::string to = state_place.dir + STATE_FILE_NAME;
    const std::string from = shown_name(state_place.moved_from);
    say_error(state_place.moved_whole
                  ? "moved " + from + " to " + shown_name(to)
                  : "copied " + from + " to " + shown_name(to) + "; the old file could not be removed");
    state_place.moved_from.clear();
}
