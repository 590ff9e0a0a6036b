// What a record is: one typed kind per command the decoder names, with its
// stable name (the "command" of the JSON lines) and what it counts as in
// the summary.
#pragma once
#include <cstdint>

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

// What a kind counts as.
enum kind_flag : uint8_t {
    KIND_RUN = 1,          // a run of text or data bytes, no command
    KIND_PAGE = 2,         // ends a page
    KIND_FONT = 4,         // defines or downloads a font
    KIND_SWITCH = 8,       // switches the printer's mode
    KIND_JOB_BOUNDARY = 16,  // ends what came before as a job
    KIND_DATA = 32,        // its bytes count as data
    KIND_UNNAMED = 64,     // bytes no grammar names
};

// "copies", "mode_switch", "text" ...
const char* kind_name(record_kind kind);
bool kind_is(record_kind kind, kind_flag flag);
