#include "explain/record_kinds.h"

#include <cstddef>
#include <iterator>

namespace {

struct kind_row {
    record_kind kind;
    const char* name;
    uint8_t flags;
};

// clang-format off
constexpr kind_row kinds[] = {
    {record_kind::text, "text", KIND_RUN | KIND_UNNAMED},
    {record_kind::data, "data", KIND_RUN | KIND_DATA | KIND_UNNAMED},
    {record_kind::fill, "fill", KIND_RUN | KIND_DATA | KIND_UNNAMED},
    {record_kind::truncated, "truncated", KIND_UNNAMED},
    {record_kind::malformed, "malformed", KIND_UNNAMED},
    {record_kind::pcl_unknown, "pcl_unknown", KIND_UNNAMED},
    {record_kind::kelm_command, "kelm_command", KIND_UNNAMED},
    {record_kind::form_feed, "form_feed", KIND_PAGE},
    {record_kind::font_download, "font_download", KIND_FONT},
    {record_kind::font_select, "font_select", 0},
    {record_kind::font_id, "font_id", 0},
    {record_kind::font_delete, "font_delete", 0},
    {record_kind::font_delete_all, "font_delete_all", 0},
    {record_kind::copies, "copies", 0},
    {record_kind::page_length, "page_length", 0},
    {record_kind::lines_per_inch, "lines_per_inch", 0},
    {record_kind::top_margin, "top_margin", 0},
    {record_kind::left_margin, "left_margin", 0},
    {record_kind::paper_size, "paper_size", 0},
    {record_kind::paper_source, "paper_source", 0},
    {record_kind::orientation, "orientation", 0},
    {record_kind::cursor, "cursor", 0},
    {record_kind::reset, "reset", 0},
    {record_kind::pjl, "pjl", 0},
    {record_kind::uel, "uel", KIND_JOB_BOUNDARY},
    {record_kind::foreign_data, "foreign_data", KIND_DATA},
    {record_kind::mode_switch, "mode_switch", KIND_SWITCH | KIND_JOB_BOUNDARY},
    {record_kind::power_on_defaults, "power_on_defaults", 0},
    {record_kind::default_mode, "default_mode", 0},
    {record_kind::paper, "paper", 0},
    {record_kind::line_unit, "line_unit", 0},
    {record_kind::line_spacing, "line_spacing", 0},
    {record_kind::line_spacing_on, "line_spacing_on", 0},
    {record_kind::line_steps, "line_steps", 0},
    {record_kind::margins, "margins", 0},
    {record_kind::resident_font, "resident_font", 0},
    {record_kind::pcl_command, "pcl_command", 0},
    {record_kind::duplex, "duplex", 0},
    {record_kind::characters_per_inch, "characters_per_inch", 0},
    {record_kind::font_select_id, "font_select_id", 0},
    {record_kind::symbol_set, "symbol_set", 0},
    {record_kind::font_control, "font_control", 0},
    {record_kind::font_permanent, "font_permanent", 0},
    {record_kind::enter_hpgl, "enter_hpgl", 0},
    {record_kind::enter_pcl, "enter_pcl", 0},
    {record_kind::text_length, "text_length", 0},
    {record_kind::perforation_skip, "perforation_skip", 0},
    {record_kind::output_bin, "output_bin", 0},
    {record_kind::job_separation, "job_separation", 0},
    {record_kind::media_type, "media_type", 0},
    {record_kind::left_registration, "left_registration", 0},
    {record_kind::top_registration, "top_registration", 0},
    {record_kind::right_margin, "right_margin", 0},
    {record_kind::print_direction, "print_direction", 0},
    {record_kind::duplex_side, "duplex_side", 0},
    {record_kind::pitch_mode, "pitch_mode", 0},
    {record_kind::line_termination, "line_termination", 0},
    {record_kind::line_wrap, "line_wrap", 0},
    {record_kind::underline, "underline", 0},
    {record_kind::cursor_stack, "cursor_stack", 0},
    {record_kind::macro, "macro", 0},
    {record_kind::unit_of_measure, "unit_of_measure", 0},
    {record_kind::flush_pages, "flush_pages", 0},
    {record_kind::default_font, "default_font", 0},
    {record_kind::rule, "rule", 0},
    {record_kind::pattern_id, "pattern_id", 0},
    {record_kind::pattern_control, "pattern_control", 0},
    {record_kind::symbol_set_code, "symbol_set_code", 0},
    {record_kind::symbol_set_control, "symbol_set_control", 0},
    {record_kind::plot_size, "plot_size", 0},
    {record_kind::picture_frame, "picture_frame", 0},
    {record_kind::pattern_reference, "pattern_reference", 0},
    {record_kind::palette_stack, "palette_stack", 0},
    {record_kind::raster, "raster", 0},
    {record_kind::raster_row_control, "raster_row_control", 0},
    {record_kind::logical_operation, "logical_operation", 0},
    {record_kind::font_characters, "font_characters", 0},
    {record_kind::symbol_set_definition, "symbol_set_definition", 0},
    {record_kind::raster_rows, "raster_rows", 0},
    {record_kind::pattern, "pattern", 0},
    {record_kind::transparent_data, "transparent_data", 0},
    {record_kind::alphanumeric_id, "alphanumeric_id", 0},
    {record_kind::image_configuration, "image_configuration", 0},
    {record_kind::raster_configuration, "raster_configuration", 0},
    {record_kind::dither_matrix, "dither_matrix", 0},
    {record_kind::color_lookup, "color_lookup", 0},
    {record_kind::viewing_illuminant, "viewing_illuminant", 0},
    {record_kind::driver_configuration, "driver_configuration", 0},
    {record_kind::apple_talk, "apple_talk", 0},
    {record_kind::secondary_font_select, "secondary_font_select", 0},
    {record_kind::display_functions, "display_functions", 0},
    {record_kind::half_line_feed, "half_line_feed", 0},
    {record_kind::clear_margins, "clear_margins", 0},
    {record_kind::self_test, "self_test", 0},
    {record_kind::print_quality, "print_quality", 0},
    {record_kind::hpgl_instruction, "hpgl_instruction", 0},
    {record_kind::drawing, "drawing", 0},
    {record_kind::initialize, "initialize", 0},
    {record_kind::pen_thickness, "pen_thickness", 0},
    {record_kind::device_control, "device_control", 0},
    {record_kind::ps_header, "ps_header", 0},
    {record_kind::comment, "comment", 0},
    {record_kind::page_comment, "page_comment", 0},
    {record_kind::exitserver, "exitserver", 0},
    {record_kind::password, "password", 0},
    {record_kind::dostartpage, "dostartpage", 0},
    {record_kind::defaulttrayswitch, "defaulttrayswitch", 0},
    {record_kind::dojamrecovery, "dojamrecovery", 0},
    {record_kind::timeouts, "timeouts", 0},
    {record_kind::idle_fonts, "idle_fonts", 0},
    {record_kind::software_io_mode, "software_io_mode", 0},
    {record_kind::jobtimeout, "jobtimeout", 0},
    {record_kind::papertray, "papertray", 0},
    {record_kind::defaultpapertray, "defaultpapertray", 0},
    {record_kind::pagetype, "pagetype", 0},
    {record_kind::printer_name, "printer_name", 0},
    {record_kind::pagedevice, "pagedevice", 0},
    {record_kind::userparams, "userparams", 0},
    {record_kind::systemparams, "systemparams", 0},
    {record_kind::devparams, "devparams", 0},
    {record_kind::copy_page, "copy_page", 0},
    {record_kind::end_of_job, "end_of_job", KIND_JOB_BOUNDARY},
    {record_kind::font_definition, "font_definition", KIND_FONT},
    {record_kind::ps_data, "ps_data", KIND_DATA},
};
// clang-format on

constexpr size_t KIND_COUNT = static_cast<size_t>(record_kind::last) + 1;
static_assert(std::size(kinds) == KIND_COUNT, "a row for every kind");
static_assert([] {
    for (size_t i = 0; i < KIND_COUNT; ++i)
        if (static_cast<size_t>(kinds[i].kind) != i) return false;
    return true;
}(), "the rows in the order of the kinds");

}  // namespace

const char* kind_name(record_kind kind) { return kinds[static_cast<size_t>(kind)].name; }

bool kind_is(record_kind kind, kind_flag flag) { return (kinds[static_cast<size_t>(kind)].flags & flag) != 0; }
