// Where the program's own files (cards, command files, the guide) are.
#pragma once
#include <string>

struct program_files_t {
    std::string dir;  // ends in its separator, or empty
};

extern program_files_t program_files;

void reset_program_files();
