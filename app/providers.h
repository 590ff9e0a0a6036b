// Hands the toolkit and the output channel what they must know of the rest:
// the status-line values, the command-line switch, the 102 box and the font
// windows' hooks.
#pragma once

void install_providers();
