// Records as the output shows them: a line each, or a JSON object each,
// and the summary of a whole stream. What is written is always UTF-8.
#pragma once
#include <string>

#include "explain/explain_record.h"
#include "explain/explain_totals.h"

// "0          1b 26 6c 33 58   PCL    ESC&l3X           Number of copies: 3", no line end.
std::string explain_line(const explain_record& record);
// {"offset":0,"length":5,"bytes":"1b266c3358","language":"PCL",...}, no line end.
std::string explain_json(const explain_record& record);
// The same, appended to `out`.
void append_explain_line(std::string& out, const explain_record& record);
void append_explain_json(std::string& out, const explain_record& record);
// The command as sent: "ESC&l26A", "ESC E", "SP1;"; empty where none is kept.
std::string sequence_text(const explain_record& record);

// One line of what the log keeps: "98 bytes, 2 commands: Switch to HP mode
// (...); Form Feed; 1 job, 1 page"; the counts that are not 0. `sent`: the
// bytes of the whole stream, when only its first ones were read.
std::string explain_summary(const explain_totals& totals, uint64_t sent = 0);
// The last line of `printwarden explain`: every count, without the commands.
std::string explain_summary_line(const explain_totals& totals);
// {"summary":{"bytes":98,...}}, no line end.
std::string explain_summary_json(const explain_totals& totals);
