#include "app/state_file.h"

// Reading and writing arrive with the downloaded-font memory.
void reset_state_file() {}
void load_state() {}
void save_state() {}
