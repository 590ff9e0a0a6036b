// What the decoder has seen of a whole stream, for its summary: bytes,
// commands, languages, jobs, pages, fonts, mode switches.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "explain/explain_record.h"

struct explain_totals {
    uint64_t bytes = 0;
    uint64_t records = 0;
    uint64_t commands = 0;  // records other than runs of text or data
    uint64_t truncated = 0;
    uint64_t text_bytes = 0;
    uint64_t data_bytes = 0;
    uint64_t jobs = 0;  // parts between exits to PJL, Ctrl-Ds and switches that hold something
    uint64_t pages = 0;
    uint64_t fonts = 0;  // defined or downloaded
    uint64_t mode_switches = 0;
    std::vector<std::string> languages;       // as named, in the order first seen
    std::vector<std::string> first_commands;  // the first few descriptions

    // Counts a record as it is handed on.
    void count(const explain_record& r);
    // The stream ended.
    void end() { close_job(); }

private:
    void close_job();
    void seen_language(const std::string& name);
    void seen_language(explain_language language);

    unsigned known_ = 0;  // bits of the languages seen, by explain_language, and PJL's
    bool job_open_ = false;
    uint64_t job_pages_ = 0;          // page ends of the job
    uint64_t job_page_comments_ = 0;  // its %%Page: comments
};
