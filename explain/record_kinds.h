// What a record is: one typed kind per command the decoder names, with its
// stable name (the "command" of the JSON lines) and what it counts as in
// the summary.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>

// clang-format off
enum class record_kind : uint8_t {
    // Runs of bytes and what no grammar names.
    text, data, fill, truncated, malformed, pcl_unknown, kelm_command,
    // Shared by the languages.
    form_feed, font_download, font_select, font_id, font_delete, font_delete_all, copies, page_length,
    lines_per_inch, top_margin, left_margin, paper_size, paper_source, orientation, cursor, reset,
    // PJL and the printer's own switches.
    pjl, uel, foreign_data, mode_switch, power_on_defaults, default_mode,
    // KELM.
    paper, line_unit, line_spacing, line_spacing_on, line_steps, margins, resident_font,
    // PCL.
    pcl_command, duplex, characters_per_inch, font_select_id, symbol_set, font_control, font_permanent,
    enter_hpgl, enter_pcl, text_length, perforation_skip, output_bin, job_separation, media_type,
    left_registration, top_registration, right_margin, print_direction, duplex_side, pitch_mode,
    line_termination, line_wrap, underline, cursor_stack, macro, unit_of_measure, flush_pages, default_font,
    rule, pattern_id, pattern_control, symbol_set_code, symbol_set_control, plot_size, picture_frame,
    pattern_reference, palette_stack, raster, raster_row_control, logical_operation, font_characters,
    symbol_set_definition, raster_rows, pattern, transparent_data, alphanumeric_id, image_configuration,
    raster_configuration, dither_matrix, color_lookup, viewing_illuminant, driver_configuration, apple_talk,
    secondary_font_select, display_functions, half_line_feed, clear_margins, self_test, print_quality,
    // HP-GL.
    hpgl_instruction, drawing, initialize, pen_thickness, device_control,
    // PostScript.
    ps_header, comment, page_comment, exitserver, password, dostartpage, defaulttrayswitch, dojamrecovery,
    timeouts, idle_fonts, software_io_mode, jobtimeout, papertray, defaultpapertray, pagetype, printer_name,
    pagedevice, userparams, systemparams, devparams, copy_page, end_of_job, font_definition, ps_data,
    last = ps_data
};
// clang-format on

// What a kind counts as.
// clang-format off
enum kind_flag : uint8_t {
    KIND_RUN = 1,          // a run of text or data bytes, no command
    KIND_PAGE = 2,         // ends a page
    KIND_FONT = 4,         // defines or downloads a font
    KIND_SWITCH = 8,       // switches the printer's mode
    KIND_JOB_BOUNDARY = 16,  // ends what came before as a job
    KIND_DATA = 32,        // its bytes count as data
    KIND_UNNAMED = 64,     // bytes no grammar names
};
// clang-format on

// One row per kind, in the order of the kinds.
struct kind_row {
    record_kind kind;
    const char* name;
    uint8_t flags;
};

// clang-format off
inline constexpr kind_row record_kind_rows[] = {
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

inline constexpr size_t KIND_COUNT = static_cast<size_t>(record_kind::last) + 1;
static_assert(std::size(record_kind_rows) == KIND_COUNT, "a row for every kind");
static_assert(
    [] {
        for (size_t i = 0; i < KIND_COUNT; ++i)
            if (static_cast<size_t>(record_kind_rows[i].kind) != i) return false;
        return true;
    }(),
    "the rows in the order of the kinds");

// "copies", "mode_switch", "text" ...
inline const char* kind_name(record_kind kind) { return record_kind_rows[static_cast<size_t>(kind)].name; }
inline bool kind_is(record_kind kind, kind_flag flag) {
    return (record_kind_rows[static_cast<size_t>(kind)].flags & flag) != 0;
}
