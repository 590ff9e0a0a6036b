// Every figure is measured as a pair (or more) of benchmarks named
// "FIGURE/program" and "FIGURE/PEER". After the runs one table lists each
// peer beside the program with the ratio program / peer.
//
// A benchmark that measures something other than time sets the counter
// FIGURE_VALUE (and the label to its unit); time rows are milliseconds of
// real (or manual) time per iteration.
#pragma once

constexpr const char FIGURE_VALUE[] = "figure_value";
