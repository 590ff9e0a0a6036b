// The box F1 opens over a command menu or a settings form: what the
// highlighted row or the form's values would send, in lines its owner
// makes. Nothing is sent.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "ui/ids.h"

// The lines that say what row `row` (from 0) of `menu` sends; for a form,
// what its values send.
using explanation_source = std::vector<std::string> (*)(window_id menu, int row);
void set_explanation_source(explanation_source source);

// The box of the row's lines, over the menu; arrows, PgUp and PgDn scroll
// it, any other key closes it.
void show_explanation(window_id menu, int row);

// The lines cut at a blank to at most `width` characters; a word longer
// than that is cut at the width.
std::vector<std::string> wrap_lines(const std::vector<std::string>& lines, size_t width);
