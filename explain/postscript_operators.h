// The PostScript operators the decoder names, one table row each: the
// exit from the server loop (its password never shown), statusdict and
// page-device settings, showpage; and the words of the dictionary an
// operator such as setpagedevice takes.
#pragma once
#include <cstddef>
#include <string>

#include "explain/postscript_scanner.h"
#include "explain/stream_state.h"

// A dictionary << ... >> as its keys and values, for the operator after it;
// only its first words are kept, however long it is.
class ps_dictionary {
public:
    // Takes a token; true while it is part of a dictionary.
    bool take(const ps_token& t);
    // A dictionary ended with the token before.
    bool ready() const { return ready_; }
    void unready() { ready_ = false; }
    const ps_anchor& start() const { return start_; }
    void fill(const postscript_scanner& scan) { scan.fill(start_); }
    // "PageSize [595 842], Duplex true"; with `secret`, the keys alone.
    const std::string& words(bool secret) const { return secret ? keys_ : words_; }
    // Its /Length, when it has a whole number there; -1 otherwise.
    long long length() const { return length_; }

private:
    void value_token(const ps_token& t);

    int depth_ = 0;
    int nesting_ = 0;  // arrays and procedures open in a value
    bool ready_ = false;
    bool key_next_ = true;
    bool secret_key_ = false;
    bool length_key_ = false;
    long long length_ = -1;
    ps_anchor start_;
    std::string words_, keys_;
    std::string value_;  // the value being read, its first characters
};

// An operator and the tokens before it.
struct ps_call {
    static constexpr size_t MOST_OPERANDS = 15;
    const ps_token& op;
    const ps_token* operands[MOST_OPERANDS] = {};  // [0]: the token just before the operator
    size_t count = 0;
    const ps_dictionary& dict;
    const ps_token* operand(size_t i) const { return i < count ? operands[i] : nullptr; }
};

// What a named operator does: its record, where it begins, and what it
// changes of the printer.
struct ps_effect {
    explain_record record;
    const ps_anchor* start = nullptr;  // an operand's, the dictionary's or the operator's own
    bool exits_server = false;         // what the job sets stays
    explain_language after_job = explain_language::unknown;
};

// True when the operator is one the decoder names; fills `e`.
bool name_operator(const ps_call& call, ps_effect& e);

// True for a word that only sets up the dictionary stack ("statusdict
// begin"): it joins the record before it.
bool is_glue(const ps_token& t);

// True when a name or comment holds "password", in any case.
bool contains_password(std::string_view s);
