// "prev.dat": the state kept between runs.
#pragma once

void reset_state_file();
void load_state();
void save_state();
