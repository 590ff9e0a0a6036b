// The benchmarks' scratch folder, removed with everything in it when the
// benchmark program ends.
#pragma once
#include <string>

// A folder under the benchmark folder, made on first use.
std::string bench_folder(const std::string& name);
// The largest Type 1 font of fonts-urw-base35, or empty.
const std::string& largest_urw_font();
// A folder of 896 Type 1 fonts: the URW fonts copied over and over; empty
// when the URW fonts are missing.
const std::string& type1_font_folder();
// True when `program` is found on PATH.
bool have_program(const std::string& program);
