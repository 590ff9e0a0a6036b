// The benchmark program's main: runs the figures, program and peer in
// turn, and ends with the table.
//
//   printwarden_bench [--pairs N] [WORD...]
//
// WORDs keep only the figures whose names contain one of them; --pairs
// sets the pairs of every figure measured more than once.
#include "bench/support/figure.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

std::vector<figure>& figures() {
    static std::vector<figure> all;
    return all;
}

struct line {
    std::string what;  // the side's name, or "peak RSS"
    std::string program, peer, ratio;
};

struct outcome {
    std::string name;
    std::string note;  // "skipped: ...", "failed: ..." or empty
    std::vector<line> lines;
    int pairs = 0;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string shown(double value, const std::string& unit) {
    char buf[64];
    if (unit.empty()) std::snprintf(buf, sizeof buf, value < 0.01 ? "%.3f ms" : "%.1f ms", value * 1000);
    else std::snprintf(buf, sizeof buf, "%.4g %s", value, unit.c_str());
    return buf;
}

std::string shown_rss(double kb) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f MB", kb / 1024);
    return buf;
}

// "goal <= 0.95x: met", or empty without a goal.
std::string against_goal(double ratio, double goal) {
    if (goal <= 0) return "";
    char buf[64];
    std::snprintf(buf, sizeof buf, "   goal <= %.2fx: %s", goal, ratio <= goal ? "met" : "missed");
    return buf;
}

// The median of the ratios a[i] / b[i], with the smallest and the largest,
// and how the median stands to the goal.
std::string ratio_of(const std::vector<double>& a, const std::vector<double>& b, double goal) {
    std::vector<double> r;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (b[i] > 0) r.push_back(a[i] / b[i]);
    if (r.empty()) return "-";
    char buf[96];
    if (r.size() == 1) std::snprintf(buf, sizeof buf, "%.2fx", r[0]);
    else
        std::snprintf(buf, sizeof buf, "%.2fx  (%.2fx - %.2fx)", median(r), *std::min_element(r.begin(), r.end()),
                      *std::max_element(r.begin(), r.end()));
    return buf + against_goal(median(r), goal);
}

struct series {
    const side* s;
    std::vector<double> values;
    std::vector<double> peak_rss_kb{};  // of the warm-up runs
};

// Warm-up runs that measure the peak resident sets, when the sides have
// them: the figure moves by a few pages from run to run.
constexpr int RSS_RUNS = 3;

outcome measure(const figure& f, int pairs) {
    outcome o{figure_title(f), "", {}, pairs};
    if (f.missing) {
        std::string why = f.missing();
        if (!why.empty()) {
            o.note = "skipped: " + why;
            return o;
        }
    }
    // Program first, then the other ways to run it, then the peer.
    std::vector<series> sides;
    sides.push_back({&f.program, {}});
    for (const side& s : f.also) sides.push_back({&s, {}});
    sides.push_back({&f.peer, {}});
    auto run = [&](series& s, sample& got) {
        got = s.s->run();
        if (got.value >= 0) return true;
        o.note = "failed: " + s.s->name + ": " + (got.error.empty() ? "the run failed" : got.error);
        return false;
    };
    sample got;
    if (f.warm_up) {
        peak_rss_scope rss;  // the warm-up is not timed
        for (int i = 0; i < RSS_RUNS; ++i) {
            for (series& s : sides) {
                if (!run(s, got)) return o;
                if (got.peak_rss_kb > 0) s.peak_rss_kb.push_back(static_cast<double>(got.peak_rss_kb));
            }
            if (sides.front().peak_rss_kb.empty() || sides.back().peak_rss_kb.empty()) break;
        }
    }
    // Program first in even rounds, peer first in odd ones, so that neither
    // side always runs on what the other left warm (or cold).
    for (int round = 0; round < pairs; ++round)
        for (size_t k = 0; k < sides.size(); ++k) {
            series& s = sides[round % 2 ? sides.size() - 1 - k : k];
            if (!run(s, got)) return o;
            s.values.push_back(got.value);
        }
    const series& peer = sides.back();
    for (size_t i = 0; i + 1 < sides.size(); ++i) {
        const series& s = sides[i];
        // The goal is the program's; another way to run it is only beside it.
        o.lines.push_back({s.s->name, shown(median(s.values), f.unit),
                           peer.s->name + " " + shown(median(peer.values), f.unit),
                           ratio_of(s.values, peer.values, i == 0 ? f.goal : 0)});
    }
    const series& program = sides.front();
    if (!program.peak_rss_kb.empty() && !peer.peak_rss_kb.empty()) {
        o.lines.push_back({"peak RSS", shown_rss(median(program.peak_rss_kb)),
                           peer.s->name + " " + shown_rss(median(peer.peak_rss_kb)),
                           ratio_of(program.peak_rss_kb, peer.peak_rss_kb, f.rss_goal)});
    }
    return o;
}

// The longest figure name with its build.
constexpr int NAME_WIDTH = 60;

void print_table(const std::vector<outcome>& outcomes) {
    std::printf("\n%-*s %-12s %-26s %s\n", NAME_WIDTH, "figure", "program", "peer",
                "ratio: median of the rounds (min - max)");
    for (const outcome& o : outcomes) {
        if (!o.note.empty()) {
            std::printf("%-*s %s\n", NAME_WIDTH, o.name.c_str(), o.note.c_str());
            continue;
        }
        for (size_t i = 0; i < o.lines.size(); ++i) {
            const line& l = o.lines[i];
            std::string what = i == 0 ? o.name : "  " + l.what;
            std::printf("%-*s %-12s %-26s %s\n", NAME_WIDTH, what.c_str(), l.program.c_str(), l.peer.c_str(),
                        l.ratio.c_str());
        }
    }
}

// The machine's 1-minute load average, -1 when unknown: the figures are
// only as quiet as the machine was.
double load_average() {
    double load = -1;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = -1;
        std::fclose(f);
    }
    return load;
}

bool wanted(const figure& f, const std::vector<std::string>& words) {
    if (words.empty()) return true;
    for (const std::string& w : words)
        if (figure_title(f).find(w) != std::string::npos) return true;
    return false;
}

}  // namespace

std::string figure_title(const figure& f) { return f.build.empty() ? f.name : f.name + " (" + f.build + ")"; }

bool add_figure(figure f) {
    figures().push_back(std::move(f));
    return true;
}

sample process_sample(const process_run& run) { return {run.seconds, run.peak_rss_kb, run.error}; }

sample process_sample(const pty_run& run) {
    return {run.seconds, run.peak_rss_kb, run.seconds < 0 ? "the process failed in its terminal" : ""};
}

int main(int argc, char** argv) {
    int pairs = 0;
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pairs") == 0 && i + 1 < argc) pairs = std::atoi(argv[++i]);
        else words.push_back(argv[i]);
    }
    std::printf(
        "%ld cores online, 1-minute load average %.2f; each figure: warm-up runs of each side (which\n"
        "measure the peak RSS), then program and peer in turn, the program first in every other round;\n"
        "the ratio is program / peer\n",
        sysconf(_SC_NPROCESSORS_ONLN), load_average());
    std::vector<outcome> outcomes;
    for (const figure& f : figures()) {
        if (!wanted(f, words)) continue;
        std::printf("%s ...", figure_title(f).c_str());
        std::fflush(stdout);
        outcomes.push_back(measure(f, pairs > 0 && f.pairs > 1 ? pairs : f.pairs));
        const outcome& o = outcomes.back();
        if (o.note.empty() && o.pairs == 1) std::printf(" one run: %s\n", o.lines.front().ratio.c_str());
        else if (o.note.empty()) std::printf(" %d pairs: %s\n", o.pairs, o.lines.front().ratio.c_str());
        else std::printf(" %s\n", o.note.c_str());
    }
    print_table(outcomes);
    std::printf("1-minute load average at the end: %.2f\n", load_average());
    return 0;
}
