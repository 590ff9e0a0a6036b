// Jobs as Linux makes them every day, made here from a three-page document
// by Ghostscript's printer drivers and by pstoedit, explained as a user
// would: every page found, nothing read in the wrong language, nothing
// cut that is whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "explain/explain_decoder.h"
#include "explain/explain_render.h"
#include "support/explained.h"
#include "support/harness.h"
#include "support/json_check.h"

namespace {

using lang = explain_language;

// Three pages of text in a font Ghostscript embeds, a line and an image.
const char DOCUMENT[] =
    "%!PS\n"
    "/Bookman-Light findfont 24 scalefont setfont\n"
    "/row 64 string def\n"
    "1 1 3 { /n exch def\n"
    "  72 700 moveto (Page ) show n 3 string cvs show\n"
    "  72 650 moveto (The quick brown fox \\( jumps over the lazy dog 0123) show\n"
    "  newpath 100 100 moveto 300 400 lineto stroke\n"
    "  gsave 200 300 translate 200 200 scale\n"
    "  64 64 8 [64 0 0 64 0 0] { 0 1 63 { row exch dup n mul 7 mul 256 mod put } for row } image\n"
    "  grestore showpage } for\n";
constexpr int PAGES = 3;

bool have(const char* program) {
    return std::system(("command -v " + std::string(program) + " > /dev/null 2>&1").c_str()) == 0;
}

bool run(const std::string& command) { return std::system((command + " > /dev/null 2>&1").c_str()) == 0; }

// The document as a PDF, then as each job.
struct jobs {
    harness h;
    bool made = false;
    jobs() {
        h.write_file("document.ps", DOCUMENT);
        made = run("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile=document.pdf document.ps");
    }
    // The document printed by a Ghostscript device.
    std::string device(const std::string& name) {
        const std::string out = "job." + name;
        if (!run("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=" + name + " -sOutputFile=" + out + " document.pdf"))
            return "";
        return h.read_file(out);
    }
};

size_t count(const std::vector<explain_record>& records, std::function<bool(const explain_record&)> is) {
    return static_cast<size_t>(std::count_if(records.begin(), records.end(), is));
}

// What a user checks of every job: nothing cut, every JSON line strict,
// the same records in pieces of any size, and the pages the summary counts.
void expect_sound(const std::string& bytes, const std::string& name, uint64_t pages) {
    ASSERT_FALSE(bytes.empty()) << name << " was not made";
    std::vector<std::string> json;
    explain_decoder d([&](const explain_record& r) { json.push_back(explain_json(r)); });
    for (size_t at = 0; at < bytes.size(); at += 4093)
        d.feed(bytes.data() + at, std::min<size_t>(4093, bytes.size() - at));
    d.finish();
    json.push_back(explain_summary_json(d.totals()));
    for (const std::string& line : json) EXPECT_TRUE(is_strict_json(line)) << name << ": " << line;
    const std::vector<explain_record> records = explained(bytes);
    ASSERT_EQ(json.size(), records.size() + 1) << name;
    for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(json[i], explain_json(records[i])) << name;
    EXPECT_EQ(d.totals().truncated, 0u) << name << "\n" << listing(records);
    EXPECT_EQ(d.totals().pages, pages) << name << "\n" << explain_summary(d.totals());
}

}  // namespace

TEST(GhostscriptJobs, EachDriverJobIsReadAsThePrinterReadsIt) {
    ASSERT_TRUE(have("gs")) << "gs is not installed: run tools/setup.sh test";
    jobs j;
    ASSERT_TRUE(j.made);

    // PostScript with ASCII85 data: its pages, by their comments.
    const std::string ps = j.device("ps2write");
    expect_sound(ps, "ps2write", PAGES);
    const std::vector<explain_record> ps_records = explained(ps);
    EXPECT_EQ(count(ps_records, [](const explain_record& r) { return r.is(record_kind::page_comment); }), PAGES)
        << listing(ps_records);

    // PCL whose raster sequences go on after their data: no page end made of data.
    const std::string cdj = j.device("cdj550");
    expect_sound(cdj, "cdj550", PAGES);
    const std::vector<explain_record> cdj_records = explained(cdj);
    EXPECT_LE(count(cdj_records, [](const explain_record& r) { return r.is(record_kind::form_feed); }), PAGES)
        << listing(cdj_records);
    EXPECT_EQ(count(cdj_records, [](const explain_record& r) { return kind_is(r.kind, KIND_UNNAMED); }), 0u)
        << listing(cdj_records);

    // Laser-printer PCL.
    expect_sound(j.device("ljet4"), "ljet4", PAGES);

    // PCL XL: data of a language not read, after its PJL line; no PCL record up to the exit.
    const std::string xl = j.device("pxlmono");
    expect_sound(xl, "pxlmono", 0);
    const std::vector<explain_record> xl_records = explained(xl);
    bool in_xl = false;
    for (const explain_record& r : xl_records) {
        if (r.is(record_kind::pjl) && r.description.find("ENTER LANGUAGE") != std::string::npos) in_xl = true;
        if (r.is(record_kind::uel)) in_xl = false;
        if (in_xl) {
            EXPECT_NE(r.language, lang::pcl) << listing(xl_records);
        }
    }
    EXPECT_EQ(count(xl_records, [](const explain_record& r) { return r.is(record_kind::foreign_data); }), 1u)
        << listing(xl_records);
}

TEST(GhostscriptJobs, HpglOfPstoedit) {
    ASSERT_TRUE(have("pstoedit")) << "pstoedit is not installed: run tools/setup.sh test";
    jobs j;
    ASSERT_TRUE(run("pstoedit -f hpgl document.ps document.hpgl"));
    const std::string hpgl = j.h.read_file("document.hpgl");
    expect_sound(hpgl, "pstoedit", PAGES);
    const std::vector<explain_record> records = explained(hpgl);
    EXPECT_EQ(count(records, [](const explain_record& r) { return r.language != lang::hpgl; }), 0u) << listing(records);
}
