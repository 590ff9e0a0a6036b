#include "settings/paper_sizes.h"

#include <array>
#include <cstddef>

// Envelopes 7 3/4 (7.5 in), 9 (8.875 in), 10 (9.5 in), DL (220 mm), C5
// (229 mm), B5 (250 mm): millimetres taken as mm / 25.4 inches and the
// power-on products rounded to the nearest whole number (27581.10,
// 28856.69, 31833.07).
// clang-format off
constexpr paper_size paper_sizes[PAPER_COUNT + ENVELOPE_COUNT] = {
    {" Letter               ", 11.0f, 8.5f,   65, 53, "2",  36000},
    {" Legal                ", 14.0f, 8.5f,   73, 53, "3",  46800},
    {" B5 (paper)           ", 10.1f, 7.2f,   63, 31, "12", 32760},
    {" A4                   ", 11.7f, 8.3f,   67, 39, "26", 38520},
    {" Executive            ", 10.5f, 7.25f,  63, 42, "1",  34200},
    {" Envelope 7 3/4       ", 0.0f,  3.875f, 21, 21, "80", 23400},
    {" Envelope 9           ", 0.0f,  3.875f, 21, 21, "89", 28350},
    {" Envelope 10          ", 0.0f,  4.125f, 21, 21, "81", 30600},
    {" Envelope DL          ", 0.0f,  4.33f,  22, 22, "90", 27581},
    {" Envelope C5          ", 0.0f,  6.38f,  34, 34, "91", 28857},
    {" Envelope B5          ", 0.0f,  6.93f,  40, 40, "99", 31833},
};
// clang-format on

namespace {

constexpr std::array<const char*, std::size(paper_sizes)> labels = [] {
    std::array<const char*, std::size(paper_sizes)> all{};
    for (size_t i = 0; i < all.size(); ++i) all[i] = paper_sizes[i].label;
    return all;
}();

}  // namespace

const char* const* const opt_paper_size = labels.data();
