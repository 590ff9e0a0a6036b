// Records as the output shows them: a line each, or a JSON object each,
// and the one-line summary of a whole stream.
#pragma once
#include <string>

#include "explain/explain_decoder.h"
#include "explain/explain_record.h"

// "0          1b 26 6c 33 58   PCL    Number of copies: 3", no line end.
std::string explain_line(const explain_record& record);
// {"offset":0,"length":5,"bytes":"1b266c3358","language":"PCL",...}, no line end.
std::string explain_json(const explain_record& record);
// The same, appended to `out`.
void append_explain_line(std::string& out, const explain_record& record);
void append_explain_json(std::string& out, const explain_record& record);
// "98 bytes, 2 commands: Switch to HP mode (...); Form Feed".
std::string explain_summary(const explain_totals& totals);
