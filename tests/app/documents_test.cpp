// The README, the man page, the package's description and the usage lines
// say what the command line has: its actions and where -n goes (read from
// the command line's rows) and the exit statuses the program ends with.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/platform.h"
#include "support/text_lines.h"
#include "support/harness.h"

namespace {

std::string source_file(const std::string& name) {
    std::ifstream in(std::string(PRINTWARDEN_SOURCE_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines of a section of the man page, "\-" read as "-".
std::vector<std::string> man_section(const std::string& title) {
    std::vector<std::string> section;
    bool in = false;
    for (std::string line : lines_of(source_file("man/printwarden.1"))) {
        if (line.rfind(".SH ", 0) == 0) {
            in = line == ".SH " + title;
            continue;
        }
        for (size_t at; (at = line.find("\\-")) != std::string::npos;) line.erase(at, 1);
        if (in) section.push_back(line);
    }
    return section;
}

// The forms that are actions: a word of their own, not an option.
std::set<std::string> action_words() {
    std::set<std::string> words;
    for (const command_line_form& f : command_line_forms())
        if (f.word && f.word[0] != '-') words.insert(f.word);
    return words;
}

const command_line_form* form_of(const std::string& word) {
    for (const command_line_form& f : command_line_forms())
        if (f.word && word == f.word) return &f;
    return nullptr;
}

// The paragraph of `text` that begins with `start`, up to a blank line.
std::string paragraph(const std::string& text, const std::string& start) {
    const size_t from = text.find(start);
    if (from == std::string::npos) return {};
    const size_t to = text.find("\n\n", from);
    return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// The numbers a text lists: each number, but not "128 +" of "128 + N".
std::set<int> statuses_in(const std::string& text) {
    std::set<int> found;
    static const std::regex number("\\b([0-9]+)\\b(?! \\+)");
    for (std::sregex_iterator i(text.begin(), text.end(), number), end; i != end; ++i) found.insert(std::stoi((*i)[1]));
    return found;
}

}  // namespace

// Each action has its place in the man page (SYNOPSIS and COMMANDS), in the
// README's list of the command line and in the package's description, and
// none of them names another.
TEST(Documents, NameEveryActionOfTheCommandLine) {
    const std::set<std::string> actions = action_words();
    ASSERT_FALSE(actions.empty());

    std::set<std::string> commands;
    static const std::regex heading("^\\.SS \"printwarden ([a-z]+)");
    for (const std::string& line : man_section("COMMANDS")) {
        std::smatch m;
        if (std::regex_search(line, m, heading)) commands.insert(m[1]);
    }
    EXPECT_EQ(commands, actions) << "the man page's COMMANDS";

    std::string synopsis;
    for (const std::string& line : man_section("SYNOPSIS")) synopsis += line + "\n";
    for (const std::string& word : actions)
        EXPECT_TRUE(std::regex_search(synopsis, std::regex("\\b" + word + "\\b"))) << "SYNOPSIS: " << word;

    // The README's list of the forms, in its section "Command line".
    std::set<std::string> listed;
    const std::string readme = source_file("README.md");
    const size_t from = readme.find("\n## Command line\n");
    ASSERT_NE(from, std::string::npos);
    const std::string section = readme.substr(from, readme.find("\n## ", from + 1) - from);
    static const std::regex readme_line("\n    printwarden ([a-z]+) ");
    for (std::sregex_iterator i(section.begin(), section.end(), readme_line), end; i != end; ++i)
        listed.insert((*i)[1]);
    EXPECT_EQ(listed, actions) << "the README's command line";

    const std::string package = source_file("packaging/package.cmake");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(package, m, std::regex("Command-line actions \\(([^)]*)\\)")));
    std::string list = std::regex_replace(std::string(m[1]), std::regex("\\s+"), " ");
    std::set<std::string> described;
    for (size_t start = 0, end = 0; end != std::string::npos; start = end + 2) {
        end = list.find(", ", start);
        described.insert(list.substr(start, end == std::string::npos ? std::string::npos : end - start));
    }
    EXPECT_EQ(described, actions) << "the package's description";
}

// -n shows where it goes: in each entry of the man page's SYNOPSIS and in
// the usage line a wrong command line gives.
TEST(Documents, ShowDryRunWhereItGoes) {
    const std::set<std::string> actions = action_words();
    std::string entry;
    std::vector<std::string> entries;
    for (const std::string& line : man_section("SYNOPSIS")) {
        if (line == ".br") {
            entries.push_back(entry);
            entry.clear();
        } else {
            entry += line + "\n";
        }
    }
    entries.push_back(entry);
    for (const std::string& e : entries) {
        const bool shows = e.find("[ -n ]") != std::string::npos;
        for (const std::string& word : actions) {
            if (!std::regex_search(e, std::regex("\\b" + word + "\\b"))) continue;
            EXPECT_EQ(shows, form_of(word)->may_dry_run) << "SYNOPSIS: " << e;
        }
    }

    for (const std::string& word : actions) {
        harness h;
        EXPECT_EQ(h.run({word, "-x"}), EXIT_USAGE) << word;
        const size_t at = h.io.err.find("Usage: ");
        ASSERT_NE(at, std::string::npos) << h.io.err;
        const std::string line = h.io.err.substr(at, h.io.err.find('\n', at) - at);
        EXPECT_EQ(line.find(" [-n] ") != std::string::npos, form_of(word)->may_dry_run) << line;
    }
}

// The man page's EXIT STATUS, the README and --help list the statuses the
// program ends with: its own, and 128 + the number of a signal that stops it.
TEST(Documents, ListTheExitStatusesTheProgramUses) {
    const std::set<int> used = {EXIT_DONE, EXIT_FAILED, EXIT_USAGE, 128 + SIGHUP, 128 + SIGINT, 128 + SIGTERM};

    std::string headings;
    const std::vector<std::string> section = man_section("EXIT STATUS");
    for (size_t i = 0; i + 1 < section.size(); ++i)
        if (section[i] == ".TP") headings += section[i + 1] + "\n";
    EXPECT_EQ(statuses_in(headings), used) << "the man page:\n" << headings;

    const std::string readme = paragraph(source_file("README.md"), "The exit status is ");
    EXPECT_EQ(statuses_in(readme), used) << "the README:\n" << readme;

    const std::string usage = usage_text();
    const size_t from = usage.find("Exit status:");
    ASSERT_NE(from, std::string::npos);
    const std::string help = usage.substr(from, usage.find(".\n", from) - from);
    EXPECT_EQ(statuses_in(help), used) << "--help:\n" << help;
}
