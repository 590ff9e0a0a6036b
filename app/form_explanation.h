// What F1 shows in a settings form: the explanation of the bytes the form's
// current values would send. Nothing is sent and nothing is kept.
#pragma once
#include <string>
#include <vector>

#include "ui/ids.h"

std::vector<std::string> explain_form(window_id form);
