// What the last action changed in the printer's record (its mode, the
// power-on values, the remembered fonts), so that an action the printer
// cut leaves nothing of itself there: what it changed goes back to what
// it was, unless something changed it again since.
#pragma once
#include <string>

// The record as it stands before the next action: after it is loaded, and
// at each wait for a key.
void mark_action_start();
// An action ended. `wrote`: it sent bytes; `cut`: the printer may hold none
// of them, and what it changed is undone at once (true then). One that went
// is kept in mind, with its name, as the one a later cut undoes.
bool note_action_end(bool wrote, bool cut, const std::string& name);
// The last action was cut after its end (a network printer reset the
// connection it was sent on): undo what it changed in the record of its
// printer. False when there is no such action.
bool undo_cut_action();
// The name of the action undo_cut_action would undo.
const std::string& last_action_name();

void reset_action_record();
