#include "commands/program_files.h"

program_files_t program_files;

void reset_program_files() { program_files = program_files_t{}; }
