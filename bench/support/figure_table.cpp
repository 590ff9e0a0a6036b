// The benchmark program's main: the usual Google Benchmark output, then the
// figure table.
#include "bench/support/figure_table.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct measured {
    std::string side;
    double value = 0;
    std::string unit;
    bool failed = false;
};

struct figure {
    std::string name;
    std::vector<measured> sides;  // in the order they ran
};

// Prints what the console reporter prints and gathers the same runs by figure, for print_table to
// use once all benchmarks are done.
class table_reporter : public benchmark::ConsoleReporter {
public:
    std::vector<figure> figures;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // Leaves out aggregate rows such as mean and median, which would appear as extra
            // sides.
            if (r.run_type != Run::RT_Iteration) continue;
            std::string name = r.run_name.function_name;
            // Cut at the last '/': "send 100 MB to a file/dd bs=64k" becomes that figure and the
            // side "dd bs=64k". A name without '/' belongs to no figure.
            size_t cut = name.rfind('/');
            if (cut == std::string::npos) continue;
            measured m;
            m.side = name.substr(cut + 1);
            m.failed = r.error_occurred;
            auto v = r.counters.find(FIGURE_VALUE);
            if (v != r.counters.end()) {
                m.value = v->second.value;
                m.unit = r.report_label;
            } else {
                // Time per iteration in the benchmark's own unit. The "ms" is fixed, so a timed
                // benchmark must be registered with kMillisecond.
                m.value = r.GetAdjustedRealTime();
                m.unit = "ms";
            }
            figure_of(name.substr(0, cut)).sides.push_back(m);
        }
    }

private:
    // The reference holds only until the next figure is added, as the vector may then move; the
    // caller uses it at once.
    figure& figure_of(const std::string& name) {
        for (figure& f : figures)
            if (f.name == name) return f;
        figures.push_back({name, {}});
        return figures.back();
    }
};

std::string shown(const measured& m) {
    if (m.failed) return "failed";
    char buf[64];
    // Four significant digits: 12.3456 is shown as "12.35 ms".
    std::snprintf(buf, sizeof buf, "%.4g %s", m.value, m.unit.c_str());
    return buf;
}

void print_table(const std::vector<figure>& figures) {
    std::printf("\n%-44s %-14s %-24s %s\n", "figure", "program", "peer", "ratio");
    for (const figure& f : figures) {
        // Points into f.sides, which must not change while the rows are printed. If the program
        // ran more than once, its last run is taken.
        const measured* program = nullptr;
        for (const measured& m : f.sides)
            if (m.side == "program") program = &m;
        if (!program) continue;
        for (const measured& m : f.sides) {
            // Compares addresses, so only the chosen entry itself is left out.
            if (&m == program) continue;
            std::string ratio = "-";
            // A failed side or a zero divisor leaves "-". A program at 50 ms against a peer at 100
            // ms gives "0.50x", so below 1 the program took less.
            if (!program->failed && !m.failed && m.value > 0) {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%.2fx", program->value / m.value);
                ratio = buf;
            }
            std::printf("%-44s %-14s %-24s %s\n", f.name.c_str(), shown(*program).c_str(),
                        (m.side + " " + shown(m)).c_str(), ratio.c_str());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of argv, so what remains is unrecognized.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    table_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    print_table(reporter.figures);
    return 0;
}
