// Where the program file is, and where its data, the user's own files and
// its state live on this system.
#pragma once
#include <string>

// The program file itself, symlinks resolved (/proc/self/exe); `fallback`
// (the path the program was started with) when the system cannot say.
std::string program_file_path(const char* fallback);

// `dir` + `name` when that file exists, else the installed data folder
// beside it (`dir` + "../share/printwarden/" + `name`) when the file is
// there; `dir` + `name` when neither has it.
std::string find_data_file(const std::string& dir, const std::string& name);

// An installed program: its data folder ../share/printwarden is beside
// `dir`, the program's folder.
bool installed_layout(const std::string& dir);

// The user's own copy in user_config_dir() when there is one, else
// find_data_file.
std::string find_user_or_data_file(const std::string& dir, const std::string& name);

// $XDG_CONFIG_HOME/printwarden/ and $XDG_STATE_HOME/printwarden/ (defaults
// ~/.config and ~/.local/state), each ending in '/'; empty when neither the
// variable nor HOME gives an absolute folder.
std::string user_config_dir();
std::string user_state_dir();
// user_state_dir(), made when missing, when this user may write it; empty
// when not. A home folder that is missing, not a folder or not writable
// gives none (it is never made); a set XDG_STATE_HOME is made.
std::string ready_state_dir();

bool file_exists(const std::string& path);
// A plain file (not a symlink) owned by the user the program runs as.
bool file_is_users_own(const std::string& path);
// The folder ("" is the current one) can take new files.
bool folder_writable(const std::string& dir);
// Creates the folder and its missing parents (mode 0700); true when it is
// there afterwards.
bool make_folders(const std::string& dir);

// A relative name joined to the current folder; an absolute one as it is.
std::string absolute_file_name(const std::string& name);
// The same file's one name: absolute, with symbolic links, "." and ".."
// resolved as far as the path exists.
std::string canonical_file_name(const std::string& name);
