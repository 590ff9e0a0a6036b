/*
 * Picks the one folder the kept state is read from and written to: the program's folder if it can
 * be written, else the user's. Until a choice is made, state_dir answers with the program's
 * folder.
 */
#include "app/state_place.h"

#include "commands/program_files.h"
#include "app/state_file.h"
#include "platform/program_location.h"

state_place_state state_place;

void reset_state_place() { state_place = state_place_state{}; }

void choose_state_place() {
    state_place.chosen = true;
    state_place.writable = true;
    const std::string& own = program_files.dir;
    if (folder_writable(own)) {
        state_place.dir = own;
        return;
    }
    const std::string user = user_state_dir();
    if (!user.empty() && make_folders(user) && folder_writable(user)) {
        state_place.dir = user;
        return;
    }
    // Written nowhere: the last state kept is still read where it is.
    state_place.writable = false;
    // The name is appended without a separator, so user must already end in '/'.
    state_place.dir = !user.empty() && file_exists(user + STATE_FILE_NAME) ? user : own;
}

const std::string& state_dir() { return state_place.chosen ? state_place.dir : program_files.dir; }
