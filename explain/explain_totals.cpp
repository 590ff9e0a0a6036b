#include "explain/explain_totals.h"

#include <algorithm>

namespace {

constexpr size_t FIRST_COMMANDS = 6;
constexpr unsigned PJL_BIT = 1u << 7;  // beside those of the languages

}  // namespace

void explain_totals::seen_language(const std::string& name) {
    if (std::find(languages.begin(), languages.end(), name) == languages.end()) languages.push_back(name);
}

void explain_totals::seen_language(explain_language language) {
    const unsigned bit = 1u << static_cast<unsigned>(language);
    if (known_ & bit) return;
    known_ |= bit;
    seen_language(language_name(language));
}

void explain_totals::close_job() {
    if (!job_open_) return;
    ++jobs;
    // A PostScript job may say its pages in comments and end them in procedures.
    pages += std::max(job_pages_, job_page_comments_);
    job_open_ = false;
    job_pages_ = job_page_comments_ = 0;
}

void explain_totals::count(const explain_record& r) {
    ++records;
    if (r.truncated) ++truncated;
    if (r.is(record_kind::text)) text_bytes += r.length;
    else if (kind_is(r.kind, KIND_DATA)) data_bytes += r.length;
    if (!kind_is(r.kind, KIND_RUN) && !kind_is(r.kind, KIND_DATA)) {
        ++commands;
        if (first_commands.size() < FIRST_COMMANDS) first_commands.push_back(r.description);
    }
    if (r.language != explain_language::unknown) seen_language(r.language);
    if (r.is(record_kind::pjl) && !(known_ & PJL_BIT)) {
        known_ |= PJL_BIT;
        seen_language("PJL");
    }
    if (r.is(record_kind::foreign_data)) {
        const explain_field* f = r.field("language");
        seen_language(f && !f->value.empty() ? f->value : "unnamed");
    }
    if (kind_is(r.kind, KIND_FONT)) ++fonts;
    if (kind_is(r.kind, KIND_SWITCH)) ++mode_switches;
    if (kind_is(r.kind, KIND_JOB_BOUNDARY)) {
        close_job();
        return;
    }
    if (!r.is(record_kind::pjl)) job_open_ = true;
    if (kind_is(r.kind, KIND_PAGE)) ++job_pages_;
    if (r.is(record_kind::page_comment)) ++job_page_comments_;
    if (r.ends_job) close_job();
}
