// Replacing a file whole, so that a crash, a power cut or a full disk never
// leaves it half written.
#pragma once
#include <functional>
#include <string>

// The temporary files are hidden and carry this marker, so that no name a
// user gives a copy of the file is taken for one: ".NAME.pw-save-" and six
// letters or digits.
constexpr char TEMP_MARKER[] = ".pw-save-";
// The temporary name of `path` with `suffix`.
std::string temp_file_name(const std::string& path, const std::string& suffix);

// Writes `bytes` to a new file under a unique temporary name beside `path`
// (created exclusively, never through a symlink), flushes it to disk,
// renames it over `path` and flushes the folder. False on any failure, which leaves the old
// file as it was and no temporary file behind.
bool replace_file(const std::string& path, const std::string& bytes);

// Moves a plain file of this user's (never one reached through a symlink)
// to `to`, written whole as replace_file does, then removes the old one.
// False, with nothing changed, when `from` is not such a file or `to` could
// not be written; `removed` says whether the old file went.
bool move_users_own_file(const std::string& from, const std::string& to, bool& removed);

// The random part of the temporary names; tests give their own.
void set_temp_suffix_source(std::function<std::string()> source);

// A temporary file replace_file left when its run was killed counts as
// stale after this many seconds.
constexpr int STALE_TEMP_SECONDS = 60;

// Removes what killed runs of replace_file left beside `path`: files of its
// temporary names only, ordinary files with no other name (never a link),
// owned by this user, and older than
// STALE_TEMP_SECONDS, or of any age when `no_writer` (the caller holds the
// lock that every writer of `path` takes, so no other is writing).
void remove_stale_temp_files(const std::string& path, bool no_writer);

// Removes a plain file of this user's (a symbolic link or another user's
// file is left), and flushes its folder. True when it is gone (or was
// never there).
bool remove_users_own_file(const std::string& path);
