// Replacing a file whole, so that a crash, a power cut or a full disk never
// leaves it half written.
#pragma once
#include <functional>
#include <string>

// Writes `bytes` to a new file under a unique name beside `path` (created
// exclusively, never through a symlink), flushes it to disk, renames it over
// `path` and flushes the folder. False on any failure, which leaves the old
// file as it was and no temporary file behind.
bool replace_file(const std::string& path, const std::string& bytes);

// Moves a plain file of this user's (never one reached through a symlink)
// to `to`, written whole as replace_file does, then removes the old one.
// False, with nothing changed, when `from` is not such a file or `to` could
// not be written; `removed` says whether the old file went.
bool move_users_own_file(const std::string& from, const std::string& to, bool& removed);

// The random part of the temporary names; tests give their own.
void set_temp_suffix_source(std::function<std::string()> source);
