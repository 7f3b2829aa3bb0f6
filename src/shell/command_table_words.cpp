// The command table as data: the word table in its fixed order (the first entry that holds a word
// wins, so the order decides "D1" and "F1" to "F3"), the words the menus type that the table lacks,
// and the two-character commands. An entry without an action names an operation not built yet.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>
#include <type_traits>

#include "analysis/as_buffer.h"
#include "analysis/auto_integrate.h"
#include "analysis/compare_2d.h"
#include "analysis/ernst.h"
#include "analysis/exchange.h"
#include "analysis/histogram.h"
#include "analysis/line_fit.h"
#include "analysis/lorentzian_fit.h"
#include "analysis/mrq.h"
#include "analysis/peak_list.h"
#include "analysis/relaxation.h"
#include "analysis/resonance.h"
#include "analysis/simplex.h"
#include "data/array.h"
#include "data/cmdlog.h"
#include "data/filec.h"
#include "data/find_file.h"
#include "data/header_scan.h"
#include "data/jcamp_export.h"
#include "data/numbered_forms.h"
#include "data/save.h"
#include "data/subroutine_state.h"
#include "data/tailer.h"
#include "data/view_slices.h"
#include "data/watched_file.h"
#include "display/archive_display.h"
#include "display/as_display.h"
#include "display/axes.h"
#include "display/buffer_display.h"
#include "display/calculator_display.h"
#include "display/data_table_display.h"
#include "display/define_peaks.h"
#include "display/display_2d.h"
#include "display/dr_display.h"
#include "display/fonts.h"
#include "display/geometry.h"
#include "display/image_display.h"
#include "display/inserts.h"
#include "display/integral_display.h"
#include "display/ip_levels.h"
#include "display/look.h"
#include "display/mag_transfer.h"
#include "display/meta_objects.h"
#include "display/metafiles.h"
#include "display/molecule_display.h"
#include "display/notes.h"
#include "display/parameter_listing.h"
#include "display/pens.h"
#include "display/ppm_lines.h"
#include "display/previous_zoom.h"
#include "display/printing.h"
#include "display/projections.h"
#include "display/referencing.h"
#include "display/stacked_plot.h"
#include "display/vrange.h"
#include "display/zoom.h"
#include "import/ascii_export.h"
#include "import/base64.h"
#include "import/import_command.h"
#include "import/see.h"
#include "processing/auto_phase.h"
#include "processing/auto_phase_simplex.h"
#include "processing/baseline.h"
#include "processing/burg.h"
#include "processing/convolution_filter.h"
#include "processing/digital_filter.h"
#include "processing/dispersion.h"
#include "processing/fft_core.h"
#include "processing/filter_delay.h"
#include "processing/fit_baseline.h"
#include "processing/fix_baseline.h"
#include "processing/ft.h"
#include "processing/linear_prediction.h"
#include "processing/magnitude.h"
#include "processing/phase.h"
#include "processing/phase_expanded.h"
#include "processing/quick_baseline.h"
#include "processing/registering.h"
#include "processing/reorder.h"
#include "processing/signal_noise.h"
#include "processing/slice_edits.h"
#include "processing/slice_pairs.h"
#include "processing/smoothing.h"
#include "processing/su.h"
#include "processing/symmetrize.h"
#include "processing/tags.h"
#include "processing/transpose.h"
#include "processing/window.h"
#include "processing/zero_fill.h"
#include "processing/zeroing.h"
#include "processing/zoom_extract.h"
#include "shell/acquisition_commands.h"
#include "shell/command_table.h"
#include "shell/command_table_actions.h"
#include "shell/contour_scale_convert.h"
#include "shell/csa.h"
#include "shell/described_words.h"
#include "shell/fid_sound.h"
#include "shell/file_stepping_commands.h"
#include "shell/help.h"
#include "shell/info_dialog.h"
#include "shell/inline_commands.h"
#include "shell/link_dialogs.h"
#include "shell/links.h"
#include "shell/macros.h"
#include "shell/nucleus.h"
#include "shell/parameter_dialogs.h"
#include "shell/pts2ave_dialog.h"
#include "shell/see_dialog.h"
#include "shell/shim_mode.h"
#include "shell/shrink_dialog.h"
#include "shell/startup.h"
#include "shell/system_commands.h"
#include "shell/uucode.h"
#include "shell/vspec_commands.h"
#include "shell/window_view.h"
#include "simulation/ns_mode.h"
#include "simulation/shift_search.h"
#include "simulation/water.h"

namespace {

using enum entry_rule;

// An entry as written below: its words, operation, action and sub-word list by pointer. The program
// keeps each table as command_entry values made from these when it is compiled (names in place,
// actions and sub-word lists by number), so no table holds a pointer the loader must write.
struct written_entry {
    // Synonyms a row leaves out stay null here, so {"2A"} means "2A", null, null. The finished
    // command_entry holds "" in those places, so the two forms need different tests for an unused
    // slot. The first synonym must be given, because the derived families and the search of the
    // two-character rows read words[0] without testing it.
    const char* words[3];
    // Copied unchanged into the finished entry. An action that asks for its redraw itself is
    // paired with pass, as FX and B+ are, because redraw would ask for it again.
    entry_rule rule;
    // A descriptive text, not a key: nothing here looks an entry up by it, and the call goes
    // through the action. Rows may share it, as HL and VL do.
    const char* operation;
    // Its meaning belongs to the action alone. The region digits show this: the X and Z rows pass
    // 0 to 9, while the R and Y rows pass 48 to 57, the character codes of '0' to '9'.
    int argument;
    // Given as a function here and turned into a number in the finished entry. Adding or moving a
    // row shifts the numbers of the rows after it; that needs no upkeep, because the list of
    // actions and the numbers are both made from these rows.
    form_ref<entry_action::outcome_form> action;
    // Null when the action dispatches from no list. Rows fill the fields by position, so one that
    // states effects but has no sub-words must write nullptr here first, as BA does before
    // BASELINE.
    form_ref<entry_sub_words::list_form> sub_words = nullptr;
    // A row that leaves this out states no need and no change, and so joins neither of the two
    // families that are picked by effects.
    entry_effects effects = {};  // what its word needs and may change
};

// The effects the rows below name: what a word needs before it runs and what it may change.
constexpr entry_effects TRANSFORM{need_data, change_points | change_domain, finite_check::by_word};
// For DF and TJ, which need a FID and also change the header. Needs are 1 + 4 = 5 and changes 1 +
// 2 + 4 = 7. The domain bit places them among the transforms and keeps them out of the windows,
// although they need a FID and change points. The check is left at whole_set, unlike that of
// TRANSFORM.
constexpr entry_effects FID_TRANSFORM{need_data | need_fid, change_points | change_domain | change_header};
// The needs are those of FID_TRANSFORM, but only the points change, and the missing domain bit is
// what makes a row a window. Adding change_domain here would move every window into the family of
// transforms.
constexpr entry_effects WINDOW{need_data | need_fid, change_points, finite_check::by_word};
// Needs a spectrum where the windows need a FID. The points are counted before and after the word,
// since check stays at whole_set. The rows that use this and the list BASELINE_WORDS are kept in
// step by hand.
constexpr entry_effects BASELINE{need_data | need_spectrum, change_points};
// For words that rework points in either domain and leave the header alone, such as MC and SR: no
// domain is asked for, only a data set.
constexpr entry_effects POINTS{need_data, change_points};
// Also used by CH, which keeps its place here because it changes points and header fields, not
// because of the name. The extract row has these effects too, so they cannot tell a cut from the
// other rows that share them.
constexpr entry_effects RESIZE{need_data, change_points | change_header};
// The same needs and changes as RESIZE; only the check differs. It stays a separate constant so
// that ZF alone skips the two counts over the whole set.
constexpr entry_effects ZERO_FILL{need_data, change_points | change_header, finite_check::by_word};
// For SUM and PJ, which need a set of slices (1 + 8 = 9) but no stored region. The header changes
// along with the points.
constexpr entry_effects REDUCTION{need_data | need_2d, change_points | change_header};
// REDUCTION with a stored region added: 1 + 8 + 16 = 25. The rows Y0 to Y9 use it, and each takes
// its region from its argument.
constexpr entry_effects REGION_AVERAGE{need_data | need_2d | need_region, change_points | change_header};
// Unlike REGION_AVERAGE this asks for no set of slices, so X0 to X9 are not held back by that need
// on a single spectrum or FID.
constexpr entry_effects REGION_CUT{need_data | need_region, change_points | change_header};
// The needs are those of REGION_AVERAGE, but no header change is stated, so the rows R0 to R9
// declare that they alter points and nothing else.
constexpr entry_effects REGION_REGISTER{need_data | need_2d | need_region, change_points};
// The only effects here with needs but without need_data: Z0 to Z9 ask for a stored region alone.
constexpr entry_effects REGION_VIEW{need_region, 0};
// States a data set and no change, so the check on points, which concerns words that change them,
// has nothing to count for an export.
constexpr entry_effects EXPORT{need_data, 0};
// Equal in value to EXPORT but kept apart, because SN is no member of the exports. The needs of
// one can then be altered without touching the other.
constexpr entry_effects READ_OUT{need_data, 0};
// For PR and SZ. Only header fields change, so the value of check plays no part: it concerns words
// that change points.
constexpr entry_effects REFERENCE{need_data, change_header};
// For LF and PP. The lists are the only thing stated to change; the points and the header are not
// named.
constexpr entry_effects LISTS{need_data, change_lists};

// The exit gives no outcome that is used here, so the word always answers done, and the redraw
// comes from the rule of the AO row.
outcome leave_subroutines_action(HWND window, const char*, int) {
    exit_all_subroutines(window);
    return outcome::done();
}

outcome LOOK_action(HWND window, const char*, int) {
    return do_LOOK(window);
}

// The automatic phasing's simplex keyword runs the analysis layer's minimiser.
outcome autophase_action(HWND window, const char* word, int) {
    // The minimiser goes in as an argument, so the caller chooses it here and autophase_command
    // needs no fixed tie to the analysis layer. The typed word goes along with it; the fixed
    // argument of the row is not used.
    return autophase_command(window, word, run_simplex_double);
}

// RU runs the macro module's runner.
outcome run_macro_entry(HWND window, const char* word, int argument) {
    // Unlike most of the wrappers around it, this one passes the fixed argument on as well; the RU
    // row gives 0.
    return run_macro_action(window, word, argument);
}

// QT's phase search runs the analysis layer's minimiser.
outcome qt_action(HWND window, const char* word, int) {
    // Handed the same minimiser as the automatic phasing, so a change to run_simplex_double
    // reaches both words.
    return qt_command(window, word, run_simplex_double);
}

// The simplex fit of FB runs the analysis layer's minimiser.
outcome fit_baseline_action(HWND window, const char* word, int) {
    // FB and ED are handed simplex_optimize, while AP and QT get run_simplex_double. Each
    // operation must get the one whose signature matches its parameter.
    return do_FB(window, word, simplex_optimize);
}

// The line fit of ED runs the analysis layer's minimiser.
outcome eliminate_dispersion_action(HWND window, const char* word, int) {
    return do_eliminate_dispersion(window, word, simplex_optimize);
}

// R0-R9: the entry's argument is the region's digit.
outcome register_action(HWND window, const char*, int digit) {
    // The argument is a character code, not a value from 0 to 9: the row R3 gives 51, and the cast
    // turns it into '3'. A new row that passed 3 would name a different character.
    return do_register(window, static_cast<char>(digit));
}

// SEE asks its settings with the dialog SEE.
outcome see_action(HWND window, const char* word, int) {
    // The dialog is passed in as a function, so do_SEE can ask for its settings without naming the
    // dialog itself.
    return do_SEE(window, word, SEE_dialog);
}

// AN and AF: the entry's argument is the show-integrals flag.
outcome show_integrals_action(HWND, const char*, int on) {
    // The AN row gives 1 and the AF row 0. Only the flag is set here; both rows carry the rule
    // redraw, which brings the change to the screen.
    set_show_integrals(on);
    return outcome::done();
}

// MO opens its helper while helper windows are on.
outcome MO_action(HWND window, const char*, int) {
    // The setting is read when the command runs, so a change to helper_windows takes effect at the
    // next MO.
    enter_MO(window, helper_windows);
    return outcome::done();
}

// DE lets the user choose the file to delete.
outcome delete_file_action(HWND window, const char*, int) {
    return delete_file_dialog(window, "");
}

// FX redraws whatever it answers.
outcome fix_baseline_action(HWND window, const char* word, int) {
    // The outcome is held until the redraw has been requested, so the display is refreshed after a
    // refusal or failure too. A rule could not do this, since rules add their redraw only to a
    // success; the row therefore carries pass.
    const outcome result = do_FX(window, word);
    redraw_after_command(window);
    return result;
}

// HL and VL: the entry's argument says vertical.
outcome HL_action(HWND window, const char*, int vertical) {
    // HL stands in the word table with argument 0 and VL among the two-character commands with 1.
    // One action serves both tables.
    return HL_command(window, vertical);
}

outcome load_AS_action(HWND window, const char*, int) {
    return load_AS_buffer(window);
}

// AS answers 1 whatever it did.
outcome enter_AS_action(HWND window, const char*, int) {
    return enter_AS(window);
}

// B+ and B-: the display is redrawn whether or not the slots could be combined.
outcome combine_buffers_action(HWND window, const char*, int add) {
    // The B+ row gives 1 and the B- row 0. As in FX, the outcome is kept across the redraw and the
    // row carries pass, because the redraw rule would act on a success only.
    const outcome combined = combine_Buffer1_Buffer2(add);
    redraw_after_command(window);
    return combined;
}

// SUM and PJ leave one slice of a 2D set: the 2D display goes first, back to the intensity map.
void leave_2D_for_one_slice(HWND window) {
    // Clearing the contour mode here means that a later entry to the 2D display starts from the
    // intensity map, unless a word such as CP sets the mode again.
    set_2D_contour_mode(0);
    leave_2D_display(window);
}

outcome sum_action(HWND window, const char* word, int) {
    // Leaving the 2D display is handed over as a function and is not done here, so sum_command
    // decides whether and when it happens. Calling it here first would change the display even for
    // a command that is then refused.
    return sum_command(window, word, leave_2D_for_one_slice);
}

outcome PJ_action(HWND window, const char*, int) {
    // PJ hands over the same leaving step as SUM. Both share it so that they end in the same
    // display state.
    return do_PJ(window, leave_2D_for_one_slice);
}

// Y0-Y9: the entry's argument is the region's digit.
outcome block_average_action(HWND window, const char*, int digit) {
    // The digit travels as a character code here too: the row Y4 gives 52, which is '4'. It goes
    // on as an int, without the cast that register_action needs.
    return block_average(window, digit);
}

outcome store_Buffer1_action(HWND, const char*, int) {
    return store_Buffer1();
}
outcome store_Buffer2_action(HWND, const char*, int) {
    return store_Buffer2();
}

// JJ and JJC search the carbon-13 tables, JJH (argument 1) the proton tables.
outcome JJ_action(HWND window, const char*, int proton) {
    // Any nonzero argument picks the proton tables. The nucleus is passed as text, so these
    // spellings have to match the names JJ_command knows.
    return JJ_command(window, proton ? "1H" : "13C");
}

// clang-format off
constexpr written_entry WRITTEN_WORDS[] = {
    {{"1D"}, pass, "inline: leave the 2D or the image display", 0, handler_action<leave_2D_command>},  // 1
    {{"21"}, pass, "inline: test data, value 1.0", 0, handler_action<test_line_1_command>},  // 2
    {{"2A"}, redraw, "show_PTS2AVE", 0, handler_action<pts2ave_command>},  // 3
    {{"2D"}, checked, "enter_2D_display", 0, window_action<enter_2D_display>},  // 4
    {{"2F"}, redraw, "set_two_letter_mode", 0, set_two_letter_action},  // 5
    {{"2L"}, pass, "inline: test data, value 4096.0", 0, handler_action<test_line_4096_command>},  // 6
    {{"2N"}, redraw, "set_two_letter_mode", 1, set_two_letter_action},  // 7
    {{"2S"}, modified, "smooth_2_point", 0, handler_action<smooth_2_command>},  // 8
    {{"3S"}, modified, "smooth_3_point", 0, handler_action<smooth_3_command>},  // 9
    {{"A0"}, plain, "start_link", 0, link_string_action},  // 10
    {{"A1"}, plain, "start_link", 1, link_string_action},  // 11
    {{"A2"}, plain, "start_link", 2, link_string_action},  // 12
    {{"A3"}, plain, "start_link", 3, link_string_action},  // 13
    {{"A4"}, plain, "start_link", 4, link_string_action},  // 14
    {{"A5"}, plain, "start_link", 5, link_string_action},  // 15
    {{"A6"}, plain, "start_link", 6, link_string_action},  // 16
    {{"A7"}, plain, "start_link", 7, link_string_action},  // 17
    {{"A8"}, plain, "start_link", 8, link_string_action},  // 18
    {{"A9"}, plain, "start_link", 9, link_string_action},  // 19
    {{"SwitchAB", "AB"}, pass, "do_switch_AB", 0, handler_action<do_switch_AB>, switch_AB_sub_words},  // 20
    {{"AC"}, pass, "inline: amplitude change", 0, handler_action<amplitude_change_command>},  // 21
    {{"ACQORDER"}, pass, "inline: acquisition order", 0, handler_action<acq_order_command>, question_sub_words},  // 22
    {{"AD"}, modified, "do_AD", 0, handler_action<ad_command>},  // 23
    {{"AF"}, redraw, "set_show_integrals", 0, show_integrals_action},  // 24
    {{"AutoIntegrate", "AI"}, pass, "AI_command", 0, handler_action<AI_command>, AI_sub_words},  // 25
    {{"AL"}, redraw, "load_AS_buffer", 0, load_AS_action},  // 26
    {{"AM"}, redraw, "AS_parm_dlg_proc", 0, window_action<AM_command>},  // 27
    {{"AN"}, redraw, "set_show_integrals", 1, show_integrals_action},  // 28
    {{"AO"}, redraw, "exit_all_subroutines", 0, leave_subroutines_action},  // 29
    {{"ARRAY", "AR"}, pass, "array_command", 0, handler_action<array_command>, array_sub_words},  // 30
    {{"AS"}, checked, "enter_AS", 0, enter_AS_action},  // 31
    {{"AutoPhase", "QP", "AP"}, pass, "do_autophase", 0, autophase_action, autophase_sub_words},  // 32
    {{"Axis"}, pass, "do_axis", 0, handler_action<axis_command>},  // 33
    {{"AxisPen"}, pass, "inline: axis pen widths and colour", 0, handler_action<axispen_command>, axis_pen_sub_words},  // 34
    {{"B+"}, pass, "combine_Buffer1_Buffer2", 1, combine_buffers_action},  // 35
    {{"B-"}, pass, "combine_Buffer1_Buffer2", 0, combine_buffers_action},  // 36
    {{"B1"}, flag, "store_Buffer1", 0, store_Buffer1_action},  // 37
    {{"B2"}, flag, "store_Buffer2", 0, store_Buffer2_action},  // 38
    {{"BA"}, modified, "do_ba", 0, handler_action<ba_command>, nullptr, BASELINE},  // 39
    {{"BASE64"}, pass, "do_base64", 0, handler_action<do_base64>, base64_sub_words},  // 40
    {{"BASELINE", "QB"}, checked, "do_QB", 0, handler_action<do_QB>, nullptr, BASELINE},  // 41
    {{"BC"}, modified, "do_bc", 0, handler_action<bc_command>, nullptr, BASELINE},  // 42
    {{"BD"}, checked_modified, "filter_buffer_to_data", 0, handler_action<bd_command>},  // 43
    {{"BF"}, modified, "do_BF", 0, handler_action<bf_command>, nullptr, BASELINE},  // 44
    {{"brickwall", "/2"}, pass, "do_brickwall", 0, handler_action<brickwall_command>, nullptr, RESIZE},  // 45
    {{"BRUKER", "BR"}, checked, "do_bc_vendor", 0, handler_action<bruker_command>, vendor_baseline_sub_words, BASELINE},  // 46
    {{"BS"}, modified, "byte_swap_command", 0, handler_action<bs_command>},  // 47
    {{"BT"}, pass, "do_sequential_ft", 0, handler_action<bt_command>, nullptr, TRANSFORM},  // 48
    {{"BU"}, redraw, "enter_BU", 0, window_action<enter_BU>},  // 49
    {{"BV"}, modified, "vax_swap_command", 0, handler_action<bv_command>},  // 50
    {{"BW"}, redraw, "set_display_mono", 1, handler_action<bw_command>},  // 51
    {{"BZ"}, pass, "do_BZ", 0, handler_action<bz_command>},  // 52
    {{"C+"}, pass, "contour_plus", 0, handler_action<contour_plus>},  // 53
    {{"C-"}, pass, "contour_minus", 0, handler_action<contour_minus>},  // 54
    {{"C0"}, pass, "contour_both", 0, handler_action<contour_both>},  // 55
    {{"C1"}, checked, "combine_pairs_pp", 0, window_action<combine_pairs_pp>},  // 56
    {{"C2"}, checked, "combine_pairs_pm", 0, window_action<combine_pairs_pm>},  // 57
    {{"C3"}, checked, "combine_pairs_mp", 0, window_action<combine_pairs_mp>},  // 58
    {{"C4"}, checked, "combine_pairs_mm", 0, window_action<combine_pairs_mm>},  // 59
    {{"CA"}, redraw, "apply_convolution_filter", 0, handler_action<ca_command>},  // 60
    {{"clipboard", "CB"}, pass, "inline: clipboard text on or off", 0, handler_action<clipboard_command>, clipboard_sub_words},  // 61
    {{"CC"}, pass, "close_fileC_command", 0, window_action<close_fileC_command>},  // 62
    {{"CD"}, redraw, "set_display_mono", 0, handler_action<cd_command>},  // 63
    {{"CF"}, redraw, "calc_convolution_filter", 0, handler_action<cf_command>},  // 64
    {{"CH"}, pass, "inline: reference and scale to the tallest point", 0, handler_action<ch_command>, nullptr, RESIZE},  // 65
    {{"CL"}, redraw, "set_CL_on", 0, handler_action<cl_command>},  // 66
    {{"CO"}, acquisition, "select_acq_CO", 0, acquisition_field_action<select_acq_CO>},  // 67
    {{"CP"}, pass, "set_2D_contour_mode", 1, plot_2D_action},  // 68
    {{"CR"}, redraw, "ColorArray_proc", 0, color_array_action},  // 69
    {{"CS"}, redraw, "clear_fixed_scale", 0, handler_action<cs_command>},  // 70
    {{"CSA"}, pass, "do_csa", 0, handler_action<do_csa>, CSA_sub_words},  // 71
    {{"CT"}, pass, "complex_ft_1D", 0, handler_action<ct_command>, nullptr, TRANSFORM},  // 72
    {{"CV"}, redraw, "view_convolution_filter", 0, handler_action<cv_command>},  // 73
    {{"CX"}, redraw, "do_CX", 0, CX_action},  // 74
    {{"CONTOUR"}, pass, "do_contour", 0, handler_action<do_contour>, contour_sub_words},  // 75
    {{"COSINE"}, pass, "do_cosine", 0, handler_action<cosine_command>, nullptr, WINDOW},  // 76
    {{"COMPARE"}, pass, "compare_2D_command", 0, handler_action<compare_2D_command>, compare_sub_words},  // 77
    {{"cmdlog", "commandlog"}, pass, "cmdlog_command", 0, handler_action<cmdlog_command>, cmdlog_sub_words},  // 78
    {{"D1"}, pass, "do_time_array", 0, handler_action<do_time_array>, question_sub_words},  // 79
    {{"D2"}, pass, "decimate_by_2", 0, handler_action<do_decimate_by_2>},  // 80
    {{"DA"}, acquisition, "select_acq_DA", 0, acquisition_field_action<select_acq_DA>},  // 81
    {{"DB"}, redraw, "data_to_filter_buffer", 0, handler_action<db_command>},  // 82
    {{"DC"}, redraw, "enter_dc_scroll", 0, handler_action<dc_command>},  // 83
    {{"DD"}, redraw, "set_dual_display", 0, window_action<toggle_dual_display>},  // 84
    {{"DF"}, checked, "undigital_filter", 0, handler_action<df_command>, nullptr, FID_TRANSFORM},  // 85
    {{"DH"}, checked, "do_digital_filter", 1, handler_action<dh_command>},  // 86
    {{"DIMENSIONS", "DIMS"}, pass, "do_dimensions", 0, handler_action<do_dimensions>},  // 87
    {{"DIR2", "DI"}, pass, "show_directory_listing", 0, handler_action<directory_listing_command>},  // 88
    {{"DIVIDE"}, pass, "inline: divide the current slice", 0, handler_action<divide_command>},  // 89
    {{"DL"}, checked, "do_digital_filter", 0, handler_action<dl_command>},  // 90
    {{"DM"}, plain, "make_DB_list", 0, window_action<make_DB_list>},  // 91
    {{"DP"}, plain, "enter_DP", 0, window_action<enter_DP>},  // 92
    {{"DR"}, redraw, "enter_DR", 0, window_action<enter_DR>},  // 93
    {{"DS"}, plain, "search_database", 0, window_action<search_database>},  // 94
    {{"DT", "DataTable", "SUMMARY"}, pass, "DT_command", 0, handler_action<DT_command>, DT_sub_words},  // 95
    {{"DX"}, plain, "step_file_names_back", 0, handler_action<step_file_names_back>},  // 96
    {{"E1"}, flag, "export_ascii_full", 0, window_action<export_ascii_full>, nullptr, EXPORT},  // 97
    {{"E2"}, flag, "export_ascii_header", 0, window_action<export_ascii_header>, nullptr, EXPORT},  // 98
    {{"E3"}, flag, "export_ascii_reals", 0, window_action<export_ascii_reals>, nullptr, EXPORT},  // 99
    {{"E4"}, flag, "export_ascii_data", 0, window_action<export_ascii_data>, nullptr, EXPORT},  // 100
    {{"E5"}, flag, "export_ascii_ppm", 0, window_action<export_ascii_ppm>, nullptr, EXPORT},  // 101
    {{"E6"}, pass, "export_jcamp_full", 0, window_action<export_jcamp_full>, nullptr, EXPORT},  // 102
    {{"EF"}, pass, "inline: mail the current file", 0, handler_action<mail_file_command>},  // 103
    {{"EI"}, flag, "increment_export_filename", 0, window_action<increment_export_command>},  // 104
    {{"EJ"}, checked, "export_jcamp_xydata", 0, window_action<export_jcamp_xydata>, nullptr, EXPORT},  // 105
    {{"EliminateDispersion", "ED"}, pass, "do_eliminate_dispersion", 0, eliminate_dispersion_action},  // 106
    {{"EndDoc"}, pass, "end_print_job", 0, handler_action<end_doc_command>},  // 107
    {{"Ernst"}, pass, "ERNST_command", 0, handler_action<ERNST_command>},  // 108
    {{"ExpertMode"}, pass, "inline: expert mode on or off", 0, handler_action<expert_mode_command>, expert_mode_sub_words},  // 109
    {{"EP"}, pass, "IP_display_dialog", 0, IP_display_action},  // 110
    {{"expand", "*2"}, pass, "do_expand", 0, handler_action<expand_command>, nullptr, RESIZE},  // 111
    {{"Exchange", "exc"}, pass, "exchange_command", 0, handler_action<exchange_command>, exchange_sub_words},  // 112
    {{"ExpMult", "EM"}, pass, "do_em", 0, handler_action<em_command>, em_sub_words, WINDOW},  // 113
    {{"EX"}, acquisition, "select_acq_EX", 0, acquisition_field_action<select_acq_EX>},  // 114
    {{"EZ"}, redraw, "zoom_regions_dialog", 0, zoom_regions_action},  // 115
    {{"F1"}, redraw, "select_acq_F1", 0, acquisition_F1_action},  // 116
    {{"F2"}, acquisition, "select_acq_F2", 0, acquisition_field_action<select_acq_F2>},  // 117
    {{"F3"}, acquisition, "select_acq_F3", 0, acquisition_field_action<select_acq_F3>},  // 118
    {{"FA"}, redraw, "choose_axis_font", 0, handler_action<choose_axis_font>},  // 119
    {{"FITBASELINE", "FB"}, checked, "do_FB", 0, fit_baseline_action, FB_sub_words, BASELINE},  // 120
    {{"FC"}, redraw, "choose_clip_font", 0, handler_action<choose_clip_font>},  // 121
    {{"FindNext", "FF"}, pass, "FF_command", 0, handler_action<FF_command>},  // 122
    {{"FH"}, redraw, "choose_peak_font_hor", 0, handler_action<choose_peak_font_hor>},  // 123
    {{"FI"}, redraw, "choose_integral_fonts", 0, handler_action<choose_integral_fonts>},  // 124
    {{"Fj"}, redraw, "choose_molecule_font", 0, handler_action<choose_molecule_font>},  // 125
    {{"FL"}, redraw, "choose_cmdline_font", 0, handler_action<choose_cmdline_font>},  // 126
    {{"FM"}, redraw, "choose_parm_font", 0, handler_action<choose_parm_font>},  // 127
    {{"FN"}, redraw, "new_file_dialog", 0, handler_action<new_file_dialog>},  // 128
    {{"FP"}, pass, "plafid", 0, handler_action<play_fid_command>},  // 129
    {{"FR"}, redraw, "do_fr", 0, handler_action<fr_command>},  // 130
    {{"FS"}, redraw, "set_fixed_scale", 0, handler_action<fs_command>},  // 131
    {{"FourierTransform", "FT"}, pass, "do_ft", 0, handler_action<ft_command>, ft_sub_words, TRANSFORM},  // 132
    {{"FV"}, redraw, "choose_peak_font_ver", 0, handler_action<choose_peak_font_ver>},  // 133
    {{"FIXBASELINE", "FX"}, pass, "do_FX", 0, fix_baseline_action, nullptr, BASELINE},  // 134
    {{"GetFile", "GA", "OpenFile"}, pass, "inline: read File A", 0, handler_action<get_file_A_command>},  // 135
    {{"GetFileB", "GB", "OpenFileB"}, pass, "inline: read under File B's name", 0, handler_action<get_file_B_command>},  // 136
    {{"GC"}, pass, "inline: read File C", 0, handler_action<get_file_C_command>},  // 137
    {{"GF"}, processing, "select_proc_GF", 0, processing_field_action<select_proc_GF>},  // 138
    {{"GaussMult", "GM"}, pass, "do_em", 1, handler_action<gm_command>, em_sub_words, WINDOW},  // 139
    {{"GR"}, redraw, "collect_DR_data", 0, window_action<collect_DR_data>},  // 140
    {{"GS"}, plain, "get_vspec_sample", 0, get_vspec_sample_action},  // 141
    {{"header"}, pass, "inline: header version for new files", 0, handler_action<header_command>, header_sub_words},  // 142
    {{"hdrsearch", "headersearch"}, pass, "hdrsearch_command", 0, handler_action<hdrsearch_command>},  // 143
    {{"histogram", "HI"}, pass, "do_histogram", 0, handler_action<do_histogram>},  // 144
    {{"HL"}, redraw, "HL_command", 0, HL_action},  // 145
    {{"HT"}, pass, "do_hilbert_ft", 0, handler_action<ht_command>, nullptr, TRANSFORM},  // 146
    {{"HS"}, plain, "set_html_help", 0, switch_html_help},  // 147
    {{"HZPERMM"}, pass, "do_hzpermm", 0, handler_action<hzpermm_command>},  // 148
    {{"IA"}, pass, "inline: next slice", 0, handler_action<next_slice_command>},  // 149
    {{"IB"}, flag, "increment_file_name", 0, increment_B_action},  // 150
    {{"ID"}, redraw, "enter_ID", 0, window_action<ID_command>},  // 151
    {{"IncrementExt", "IE"}, pass, "inline: step numbered file names", 0, increment_ext_action, increment_ext_sub_words},  // 152
    {{"IF", "info"}, plain, "info_dialog", 0, window_action<info_dialog>},  // 153
    {{"IG"}, pass, "do_em_1D", 0, handler_action<ig_command>, nullptr, WINDOW},  // 154
    {{"II"}, pass, "negate_imaginary", 0, handler_action<ii_command>},  // 155
    {{"IL"}, plain, "integrals_to_clipboard", 0, window_action<integrals_to_clipboard>},  // 156
    {{"Import", "IM"}, pass, "import_command", 0, handler_action<import_command>, import_sub_words},  // 157
    {{"kavoini", "ini"}, pass, "inline: read the configuration file again", 0, handler_action<read_ini_command>},  // 158
    {{"IN"}, pass, "inline: link increment", 0, link_increment_action},  // 159
    {{"IP"}, pass, "set_2D_contour_mode", 0, plot_2D_action},  // 160
    {{"IS", "insert"}, pass, "do_insert", 0, handler_action<do_insert>, insert_sub_words},  // 161
    {{"IT"}, pass, "do_inverse_ft", 0, handler_action<it_command>, nullptr, TRANSFORM},  // 162
    {{"IV"}, redraw, "redraw_after_command", 0, redraw_only_action},  // 163
    {{"inadequate"}, pass, "do_inadequate", 0, handler_action<do_inadequate>, inadequate_sub_words},  // 164
    {{"Interleave"}, pass, "inline: interleave two files", 0, handler_action<interleave_command>},  // 165
    {{"invert"}, pass, "do_invert", 0, handler_action<do_invert>, invert_sub_words},  // 166
    {{"JEOL", "JE"}, checked, "do_bc_vendor", 0, handler_action<jeol_command>, vendor_baseline_sub_words, BASELINE},  // 167
    {{"JJ", "JJC"}, pass, "JJ_command", 0, JJ_action},  // 168
    {{"JJH"}, pass, "JJ_command", 1, JJ_action},  // 169
    {{"JT"}, pass, "do_JT", 0, handler_action<jt_command>, nullptr, WINDOW},  // 170
    {{"L0"}, link, "select_link_L0", 0, link_box_action},  // 171
    {{"L1"}, link, "select_link_L1", 1, link_box_action},  // 172
    {{"L2"}, link, "select_link_L2", 2, link_box_action},  // 173
    {{"L3"}, link, "select_link_L3", 3, link_box_action},  // 174
    {{"L4"}, link, "select_link_L4", 4, link_box_action},  // 175
    {{"L5"}, link, "select_link_L5", 5, link_box_action},  // 176
    {{"L6"}, link, "select_link_L6", 6, link_box_action},  // 177
    {{"L7"}, link, "select_link_L7", 7, link_box_action},  // 178
    {{"L8"}, link, "select_link_L8", 8, link_box_action},  // 179
    {{"L9"}, link, "select_link_L9", 9, link_box_action},  // 180
    {{"LineBroadening", "LB"}, pass, "set_LB", 0, handler_action<line_broadening_command>},  // 181
    {{"LF"}, redraw, "enter_LF", 0, window_action<enter_LF>, nullptr, LISTS},  // 182
    {{"LG"}, pass, "do_lorentz_gauss", 0, handler_action<lg_command>, nullptr, WINDOW},  // 183
    {{"LI"}, link, "select_link_L1", 1, link_box_action},  // 184
    {{"LL", "ppmlines"}, pass, "do_PPM_lines", 0, handler_action<PPM_lines_command>},  // 185
    {{"LN"}, checked, "do_linear_prediction", 0, window_action<do_linear_prediction>},  // 186
    {{"LO"}, plain, "do_LOOK", 0, LOOK_action},  // 187
    {{"LP"}, redraw, "do_LP", 0, window_action<LP_command>},  // 188
    {{"LS"}, pass, "do_left_shift", 0, handler_action<do_left_shift>},  // 189
    {{"LV"}, redraw, "LvlArray_proc", 0, level_array_action},  // 190
    {{"LZ"}, redraw, "swap_previous_zoom", 0, swap_previous_zoom_action},  // 191
    {{"LoadCurrentFile", "LC"}, pass, "load_current_file", 0, handler_action<load_current_file>},  // 192
    {{"LorentzianFit", "lfit"}, pass, "do_lfit", 0, handler_action<do_lfit>},  // 193
    {{"M2", "PowerSpectrum", "PwrSpec"}, pass, "do_power_spectrum", 0, handler_action<m2_command>, nullptr, TRANSFORM},  // 194
    {{"MA"}, pass, "inline: calculator result into the line", 0, handler_action<calculator_command>},  // 195
    {{"MC"}, pass, "do_magnitude", 0, handler_action<mc_command>, nullptr, POINTS},  // 196
    {{"burg", "mem", "ME"}, pass, "do_burg_mem", 0, handler_action<burg_command>, burg_sub_words},  // 197
    {{"metafile"}, pass, "do_metafile", 0, handler_action<metafile_command>, metafile_sub_words},  // 198
    {{"MF"}, pass, "inline: scale to the tallest point", 0, handler_action<mf_command>},  // 199
    {{"MinHt", "MH"}, pass, "inline: minimum peak height", 0, handler_action<min_height_command>, min_height_sub_words},  // 200
    {{"molecule", "mole", "ML"}, redraw, "enter_molecule_mode", 0, window_action<enter_molecule_mode>},  // 201
    {{"MO"}, plain, "enter_MO", 0, MO_action},  // 202
    {{"MP"}, plain, "set_print_color", 0, handler_action<mp_command>},  // 203
    {{"MS"}, pass, "do_sine_bell", 0, handler_action<ms_command>, nullptr, WINDOW},  // 204
    {{"MT"}, redraw, "enter_MT", 0, window_action<enter_MT>},  // 205
    {{"image", "mri", "MR"}, pass, "do_IMAGE", 0, handler_action<image_command>, image_sub_words},  // 206
    {{"mrq"}, pass, "do_mrq", 0, handler_action<do_mrq>},  // 207
    {{"MULTIPLY"}, pass, "inline: multiply the current slice", 0, handler_action<multiply_command>},  // 208
    {{"NA"}, acquisition, "select_acq_NA", 0, acquisition_field_action<select_acq_NA>},  // 209
    {{"NB"}, redraw, "set_debug_messages", 0, debug_messages_action},  // 210
    {{"NoiseFigure", "NF"}, pass, "do_noise_figure", 0, handler_action<noise_figure_command>},  // 211
    {{"NO"}, redraw, "enter_notes", 0, window_action<NO_command>},  // 212
    {{"NS"}, pass, "NS_command", 0, handler_action<NS_command>},  // 213
    {{"Nucleus", "NU"}, pass, "do_nucleus", 0, handler_action<do_nucleus>},  // 214
    {{"o1"}, acquisition, "select_acq_O1", 0, acquisition_field_action<select_acq_O1>},  // 215
    {{"o2"}, acquisition, "select_acq_O2", 0, acquisition_field_action<select_acq_O2>},  // 216
    {{"o3"}, acquisition, "select_acq_O3", 0, acquisition_field_action<select_acq_O3>},  // 217
    {{"o4"}, acquisition, "select_acq_O4", 0, acquisition_field_action<select_acq_O4>},  // 218
    {{"OC"}, pass, "open_fileC_append_command", 0, window_action<open_fileC_append_command>},  // 219
    {{"P1"}, pass, "do_P1", EDGE_TOP, projection_toggle_action},  // 220
    {{"P2"}, pass, "do_P2", EDGE_RIGHT, projection_toggle_action},  // 221
    {{"P3"}, pass, "do_P3", EDGE_BOTTOM, projection_toggle_action},  // 222
    {{"P4"}, pass, "do_P4", EDGE_LEFT, projection_toggle_action},  // 223
    {{"PhaseA", "PA"}, pass, "set_default_PA", 0, handler_action<phase_A_command>},  // 224
    {{"passwd"}, pass, "do_passwd", 0, handler_action<do_passwd>},  // 225
    {{"PhaseB", "PB"}, pass, "set_default_PB", 0, handler_action<phase_B_command>},  // 226
    {{"PhaseCorrect", "PC"}, pass, "phase_correct", 0, handler_action<pc_command>},  // 227
    {{"PD"}, acquisition, "select_acq_PD", 0, acquisition_field_action<select_acq_PD>},  // 228
    {{"PhaseExpanded", "PE"}, checked_modified, "enter_PE", 0, handler_action<pe_command>},  // 229
    {{"PF"}, redraw, "set_peak_labels_on", 0, peak_labels_action},  // 230
    {{"PhaseMouse", "PH"}, pass, "enter_PH", 0, handler_action<ph_command>},  // 231
    {{"PhaseIncrement", "PI"}, pass, "do_phase_increment", 0, handler_action<pi_command>, pi_sub_words},  // 232
    {{"PJ"}, pass, "do_PJ", 0, PJ_action, nullptr, REDUCTION},  // 233
    {{"PL"}, checked, "do_print", 0, handler_action<print_command>},  // 234
    {{"PN"}, redraw, "set_peak_labels_on", 1, peak_labels_action},  // 235
    {{"PP"}, plain, "do_peak_listing", 0, peak_listing_action, nullptr, LISTS},  // 236
    {{"PR"}, redraw, "restore_reference", 0, handler_action<pr_command>, nullptr, REFERENCE},  // 237
    {{"PS"}, pass, "phase_correct", 0, handler_action<ps_command>},  // 238
    {{"ProcessType", "PT"}, pass, "process_type_command", 0, process_type_action},  // 239
    {{"PW"}, acquisition, "select_acq_PW", 0, acquisition_field_action<select_acq_PW>},  // 240
    {{"PhaseC"}, pass, "set_default_PC", 0, handler_action<phase_C_command>},  // 241
    {{"Plane"}, pass, "inline: current plane", 0, handler_action<plane_command>, plane_sub_words},  // 242
    {{"Projection", "proj"}, pass, "do_projection", 0, handler_action<projection_command>},  // 243
    {{"QuickA", "QA"}, pass, "do_QA", 0, handler_action<qa_command>},  // 244
    {{"QD"}, redraw, "quick_display", 1, quick_display_action},  // 245
    {{"QT"}, redraw, "do_QT", 0, qt_action},  // 246
    {{"R0"}, redraw, "do_register", 48, register_action, nullptr, REGION_REGISTER},  // 247
    {{"R1"}, redraw, "do_register", 49, register_action, nullptr, REGION_REGISTER},  // 248
    {{"R2"}, redraw, "do_register", 50, register_action, nullptr, REGION_REGISTER},  // 249
    {{"R3"}, redraw, "do_register", 51, register_action, nullptr, REGION_REGISTER},  // 250
    {{"R4"}, redraw, "do_register", 52, register_action, nullptr, REGION_REGISTER},  // 251
    {{"R5"}, redraw, "do_register", 53, register_action, nullptr, REGION_REGISTER},  // 252
    {{"R6"}, redraw, "do_register", 54, register_action, nullptr, REGION_REGISTER},  // 253
    {{"R7"}, redraw, "do_register", 55, register_action, nullptr, REGION_REGISTER},  // 254
    {{"R8"}, redraw, "do_register", 56, register_action, nullptr, REGION_REGISTER},  // 255
    {{"R9"}, redraw, "do_register", 57, register_action, nullptr, REGION_REGISTER},  // 256
    {{"RE"}, redraw, "enter_RE", 0, window_action<enter_RE>},  // 257
    {{"RI"}, modified, "do_swap_re_im", 0, handler_action<do_swap_re_im>},  // 258
    {{"RM"}, processing, "select_proc_RM", 0, processing_field_action<select_proc_RM>},  // 259
    {{"RO"}, pass, "inline: signed square root", 0, handler_action<square_root_command>},  // 260
    {{"RR"}, plain, "read_relaxation_data", 0, window_action<read_relaxation_data>},  // 261
    {{"RS"}, pass, "do_right_shift", 0, handler_action<do_right_shift>},  // 262
    {{"RT"}, pass, "do_real_ft", 0, handler_action<rt_command>, nullptr, TRANSFORM},  // 263
    {{"realft"}, pass, "real_ft", 0, handler_action<realft_command>, realft_sub_words, TRANSFORM},  // 264
    {{"RotateData", "RD"}, pass, "do_rotate_data", 0, handler_action<rd_command>, rd_sub_words},  // 265
    {{"RunMacro", "run", "RU"}, pass, "inline: run a macro file", 0, run_macro_entry},  // 266
    {{"S#"}, processing, "select_proc_SN", 0, processing_field_action<select_proc_SN>},  // 267
    {{"S@"}, pass, "show_SH_Parm", 0, handler_action<sh_parm_command>},  // 268
    {{"S0"}, pass, "inline: reset the vertical scale", 0, handler_action<reset_scale_command>},  // 269
    {{"S2"}, pass, "save_2D_command", 0, window_action<save_2D_command>},  // 270
    {{"SaveFile", "SA"}, pass, "inline: save under File A's name", 0, handler_action<save_file_command>},  // 271
    {{"SaveFileB", "SB"}, pass, "inline: save under File B's name", 0, handler_action<save_file_B_command>},  // 272
    {{"SC"}, flag, "open_fileC_command", 0, window_action<open_fileC_command>},  // 273
    {{"SD"}, redraw, "quick_display", 0, quick_display_action},  // 274
    {{"SG"}, pass, "do_em_1D", 0, handler_action<sg_command>, nullptr, WINDOW},  // 275
    {{"SN"}, pass, "inline: signal-to-noise into the line", 0, handler_action<signal_to_noise_command>, nullptr, READ_OUT},  // 276
    {{"square2d"}, pass, "do_square2d", 0, handler_action<square2d_command>, square2d_sub_words},  // 277
    {{"SS"}, redraw, "find_tallest_slice", 0, handler_action<ss_command>},  // 278
    {{"ST"}, pass, "inline: save tags", 0, handler_action<save_tags_command>},  // 279
    {{"Shrink", "SH"}, pass, "do_shrink", 0, handler_action<sh_command>, nullptr, RESIZE},  // 280
    {{"shuffle"}, checked_modified, "do_shuffle", 0, handler_action<do_shuffle>},  // 281
    {{"Sleep"}, pass, "inline: wait", 0, handler_action<sleep_command>},  // 282
    {{"Slice", "SL"}, pass, "inline: current slice", 0, handler_action<slice_command>, slice_sub_words},  // 283
    {{"qel", "SM"}, plain, "enter_QEL_mode", 0, window_action<enter_QEL_mode>},  // 284
    {{"SEE", "SE"}, pass, "do_SEE", 0, see_action},  // 285
    {{"SENDKEY"}, pass, "do_sendkey", 0, handler_action<do_sendkey>},  // 286
    {{"SETX"}, pass, "inline: slice, cube and plane index", 0, handler_action<set_x_command>, question_sub_words},  // 287
    {{"SETY"}, pass, "inline: slice, cube and plane index", 1, handler_action<set_y_command>, question_sub_words},  // 288
    {{"SETZ"}, pass, "inline: slice, cube and plane index", 2, handler_action<set_z_command>, question_sub_words},  // 289
    {{"SMOOTH", "SO"}, pass, "smooth_data", 0, handler_action<smooth_command>},  // 290
    {{"SOLVENT", "SV"}, pass, "do_solvent", 0, handler_action<do_solvent>, question_sub_words},  // 291
    {{"SF1", "SF"}, pass, "set_SF1", 0, handler_action<set_SF1>, question_sub_words},  // 292
    {{"SF2"}, pass, "set_SF2", 0, handler_action<set_SF2>, question_sub_words},  // 293
    {{"SF3"}, pass, "set_SF3", 0, handler_action<set_SF3>, question_sub_words},  // 294
    {{"SF4", "F4"}, pass, "set_SF4", 0, handler_action<set_SF4>, question_sub_words},  // 295
    {{"SR", "SpectrumReverse"}, pass, "do_spectrum_reverse", 0, handler_action<do_spectrum_reverse>, nullptr, POINTS},  // 296
    {{"SW1", "SW", "W1"}, pass, "set_SW1", 0, handler_action<set_SW1>, question_sub_words},  // 297
    {{"SW2", "W2"}, pass, "set_SW2", 0, handler_action<set_SW2>, question_sub_words},  // 298
    {{"SW3", "W3"}, pass, "set_SW3", 0, handler_action<set_SW3>, question_sub_words},  // 299
    {{"SW4", "W4"}, pass, "set_SW4", 0, handler_action<set_SW4>, question_sub_words},  // 300
    {{"StackedPlot", "SP"}, redraw, "enter_SP", 0, handler_action<SP_command>},  // 301
    {{"Stardate"}, pass, "inline: stardate reply", 0, handler_action<stardate_command>},  // 302
    {{"StartDoc"}, pass, "start_print_job", 0, handler_action<start_doc_command>},  // 303
    {{"SUBSTITUTE"}, pass, "substitute_command", 0, handler_action<substitute_command>},  // 304
    {{"SUM", "SU"}, pass, "sum_command", 0, sum_action, sum_sub_words, REDUCTION},  // 305
    {{"SY"}, pass, "symmetrize_command", 0, handler_action<symmetrize_command>},  // 306
    {{"SZ"}, redraw, "reference_biggest_point", 0, handler_action<sz_command>, nullptr, REFERENCE},  // 307
    {{"T-"}, redraw, "strip_tailer", 0, window_action<strip_tailer>},  // 308
    {{"T+"}, redraw, "append_tailer", 0, window_action<append_tailer>},  // 309
    {{"T1"}, processing, "select_proc_T1", 0, processing_field_action<select_proc_T1>},  // 310
    {{"T2"}, processing, "select_proc_T2", 0, processing_field_action<select_proc_T2>},  // 311
    {{"TA"}, redraw, "read_tailer", 0, window_action<read_tailer>},  // 312
    {{"TB", "tabs"}, pass, "do_tabs", 0, handler_action<do_tabs>},  // 313
    {{"TC"}, plain, "show_calculation_dialog", 0, window_action<show_calculation_dialog>},  // 314
    {{"TRANSPOSE", "TD"}, pass, "TD_command", 0, handler_action<TD_command>},  // 315
    {{"TF"}, pass, "do_TF", 0, handler_action<tf_command>, nullptr, WINDOW},  // 316
    {{"TI"}, flag, "tag_imags", 0, handler_action<ti_command>},  // 317
    {{"tilt", "TL"}, pass, "tilt_command", 0, handler_action<tilt_command>, tilt_sub_words},  // 318
    {{"JEOLFT", "TJ"}, pass, "do_jeol_ft", 0, handler_action<tj_command>, tj_sub_words, FID_TRANSFORM},  // 319
    {{"TM"}, pass, "trapezoid_multiply", 0, handler_action<tm_command>, nullptr, WINDOW},  // 320
    {{"TotalPhase", "TP"}, pass, "phase_correct", 0, handler_action<tp_command>, tp_sub_words},  // 321
    {{"TR"}, flag, "tag_reals", 0, handler_action<tr_command>},  // 322
    {{"TS"}, plain, "save_tailer", 0, window_action<save_tailer>},  // 323
    {{"uid"}, pass, "uid_command", 0, handler_action<uid_command>},  // 324
    {{"uudecode"}, pass, "do_uudecode", 0, handler_action<do_uudecode>},  // 325
    {{"uuencode", "UU"}, pass, "do_uuencode", 0, handler_action<do_uuencode>},  // 326
    {{"unshuffle"}, checked_modified, "do_unshuffle", 0, handler_action<do_unshuffle>},  // 327
    {{"Water", "wat"}, pass, "do_water", 0, handler_action<water_line_shape_command>, water_sub_words},  // 328
    {{"WC", "colors"}, pass, "do_colors", 0, handler_action<colors_command>, colors_sub_words},  // 329
    {{"WO", "WorkSheet"}, pass, "do_worksheet", 0, handler_action<do_worksheet>},  // 330
    {{"WP", "WhichPath"}, plain, "do_which_path", 0, handler_action<do_which_path>},  // 331
    {{"WS", "WindowSize"}, redraw, "do_window_size", 0, window_action<do_window_size>},  // 332
    {{"WV", "WindowView"}, redraw, "enter_window_view", 0, handler_action<enter_window_view>},  // 333
    {{"extract", "XT"}, pass, "extract_command", 0, handler_action<extract_command>, extract_sub_words, RESIZE},  // 334
    {{"XZY", "XYZ"}, pass, "inline: slice, plane and cube index together", 0, handler_action<xyz_command>, question_sub_words},  // 335
    {{"zero", "ZE"}, pass, "zero_points", 0, handler_action<zero_points>, zero_sub_words},  // 336
    {{"ZeroDiagonal"}, pass, "inline: zero the diagonal", 0, handler_action<zero_diagonal_command>},  // 337
};

// The menu item "&Delete" types DE: the delete-file dialog, which the table's second "D1" entry
// would call but which no typed word could reach behind the first one.
constexpr written_entry WRITTEN_ADDED_WORDS[] = {
    {{"DE"}, flag, "delete_file_dialog", 0, delete_file_action},
};

// Each row holds one word of exactly two characters and no synonyms; in_tables relies on this and
// compares words[0] only. These rows are not part of the sorted index, so a search for a whole
// word does not find them. The digit arguments differ by group: X2 and Z2 pass 2, but Y2 passes
// 50, the code of '2'. Copying a row from one group to another therefore means changing its
// argument as well as its action.
constexpr written_entry WRITTEN_PAIRS[] = {
    {{"UD"}, plain, "redraw_all", 0, redraw_all_action},
    {{"UF"}, pass, "set_undo", 0, undo_action},
    {{"UH"}, redraw, "UpdateHeaderA", 0, window_action<UpdateHeaderA>},
    {{"UN"}, pass, "set_undo", 1, undo_action},
    {{"US"}, acquisition, "select_acq_US", 0, acquisition_field_action<select_acq_US>},
    {{"VL"}, redraw, "HL_command", 1, HL_action},
    {{"VP"}, redraw, "vspec_parameters", 0, vspec_parameters_action},
    {{"VS"}, redraw, "view_search_results", 0, window_action<view_search_results>},
    {{"VW"}, redraw, "view_slices_command", 0, window_action<view_slices_command>},
    {{"X0"}, checked, "extract_zoom_region", 0, extract_zoom_region_action, nullptr, REGION_CUT},
    {{"X1"}, checked, "extract_zoom_region", 1, extract_zoom_region_action, nullptr, REGION_CUT},
    {{"X2"}, checked, "extract_zoom_region", 2, extract_zoom_region_action, nullptr, REGION_CUT},
    {{"X3"}, checked, "extract_zoom_region", 3, extract_zoom_region_action, nullptr, REGION_CUT},
    {{"X4"}, checked, "extract_zoom_region", 4, extract_zoom_region_action, nullptr, REGION_CUT},
    {{"X5"}, checked, "extract_zoom_region", 5, extract_zoom_region_action, nullptr, REGION_CUT},
    {{"X6"}, checked, "extract_zoom_region", 6, extract_zoom_region_action, nullptr, REGION_CUT},
    {{"X7"}, checked, "extract_zoom_region", 7, extract_zoom_region_action, nullptr, REGION_CUT},
    {{"X8"}, checked, "extract_zoom_region", 8, extract_zoom_region_action, nullptr, REGION_CUT},
    {{"X9"}, checked, "extract_zoom_region", 9, extract_zoom_region_action, nullptr, REGION_CUT},
    {{"XC"}, redraw, "clear_projections", 0, clear_projections_action},
    {{"XL"}, redraw, "extract_line", 0, handler_action<xl_command>},
    {{"XX"}, pass, "inline: close the main window", 0, close_window_action},
    {{"Y0"}, checked, "block_average", 48, block_average_action, nullptr, REGION_AVERAGE},
    {{"Y1"}, checked, "block_average", 49, block_average_action, nullptr, REGION_AVERAGE},
    {{"Y2"}, checked, "block_average", 50, block_average_action, nullptr, REGION_AVERAGE},
    {{"Y3"}, checked, "block_average", 51, block_average_action, nullptr, REGION_AVERAGE},
    {{"Y4"}, checked, "block_average", 52, block_average_action, nullptr, REGION_AVERAGE},
    {{"Y5"}, checked, "block_average", 53, block_average_action, nullptr, REGION_AVERAGE},
    {{"Y6"}, checked, "block_average", 54, block_average_action, nullptr, REGION_AVERAGE},
    {{"Y7"}, checked, "block_average", 55, block_average_action, nullptr, REGION_AVERAGE},
    {{"Y8"}, checked, "block_average", 56, block_average_action, nullptr, REGION_AVERAGE},
    {{"Y9"}, checked, "block_average", 57, block_average_action, nullptr, REGION_AVERAGE},
    {{"Z0"}, redraw, "recall_zoom_region", 0, recall_zoom_region_action, nullptr, REGION_VIEW},
    {{"Z1"}, redraw, "recall_zoom_region", 1, recall_zoom_region_action, nullptr, REGION_VIEW},
    {{"Z2"}, redraw, "recall_zoom_region", 2, recall_zoom_region_action, nullptr, REGION_VIEW},
    {{"Z3"}, redraw, "recall_zoom_region", 3, recall_zoom_region_action, nullptr, REGION_VIEW},
    {{"Z4"}, redraw, "recall_zoom_region", 4, recall_zoom_region_action, nullptr, REGION_VIEW},
    {{"Z5"}, redraw, "recall_zoom_region", 5, recall_zoom_region_action, nullptr, REGION_VIEW},
    {{"Z6"}, redraw, "recall_zoom_region", 6, recall_zoom_region_action, nullptr, REGION_VIEW},
    {{"Z7"}, redraw, "recall_zoom_region", 7, recall_zoom_region_action, nullptr, REGION_VIEW},
    {{"Z8"}, redraw, "recall_zoom_region", 8, recall_zoom_region_action, nullptr, REGION_VIEW},
    {{"Z9"}, redraw, "recall_zoom_region", 9, recall_zoom_region_action, nullptr, REGION_VIEW},
    {{"ZF"}, pass, "do_zero_fill", 0, handler_action<zf_command>, nullptr, ZERO_FILL},
    {{"ZG"}, pass, "collect_vspec_sample", 0, collect_vspec_sample_action},
    {{"ZI"}, pass, "inline: zero the imaginary parts", 0, handler_action<zero_imaginaries_command>},
    {{"ZL"}, redraw, "clear_peak_list", 0, clear_peak_list_action},
    {{"ZN"}, pass, "inline: zero the negative values", 0, handler_action<zero_negatives_command>},
    {{"ZO"}, plain, "enter_zoom", 0, enter_zoom_action},
    {{"ZP"}, pass, "phase_correct", 0, handler_action<zp_command>},
    {{"ZR"}, pass, "inline: zero the real parts", 0, handler_action<zero_reals_command>},
    {{"ZZ"}, redraw, "ZZ_command", 0, handler_action<ZZ_command>},
};
// clang-format on

// The families, each with the one function its members share (the guard and the ending of their
// kind of work), beside the guard of each need and the check of each change (run_command_entry):
// - transforms, every entry that changes the domain: run_transform (processing/ft.h): the data set
//   there and finite, the transform's sums within the float range (transform_stays_finite), the
//   transform's own ending;
// - windows, every entry that needs a FID and changes its points, not its domain: the weights of
//   every window checked before any point changes (processing/window.h);
// - baselines: a data set holding a point that is not a finite number is refused before any point
//   changes (refuse_nonfinite_in_set, or refuse_nonfinite_points for the current slice);
// - reductions: the check of what they read and what they make (processing/su.h);
// - cuts: the edges checked before anything is cut (processing/zoom_extract.h);
// - exports: the replacing file (data/replacing_file.h), written whole or not at all.
constexpr bool is_transform(const entry_effects& e) {
    // One bit decides, whatever the row needs. FT has changes 1 + 2 = 3 and DF has 7; both hold
    // the bit 2 and are members. ZF has 1 + 4 = 5 and is not.
    return (e.changes & change_domain) != 0;
}
constexpr bool is_window(const entry_effects& e) {
    // All three conditions count. COSINE needs 5 and changes 1, so it passes. DF also needs a FID
    // and changes points, but its domain bit rules it out, which keeps the two derived families
    // from sharing a member.
    return (e.needs & need_fid) && (e.changes & change_points) && !(e.changes & change_domain);
}

// Counts first because the length of the array in MEMBERS is part of its type and must be known
// before any word is stored. Both walks have to visit the same tables with the same test: counting
// fewer rows would make the later writes run past the end and stop the build, and counting more
// would leave null words in the family.
template <bool (*Member)(const entry_effects&)>
consteval size_t count_members() {
    size_t n = 0;
    // The three tables are arrays of different lengths and thus of different types. Viewed as
    // spans they share one type, which lets a single loop run over them.
    for (const std::span<const written_entry> table :
         {std::span<const written_entry>(WRITTEN_WORDS), std::span<const written_entry>(WRITTEN_ADDED_WORDS),
          std::span<const written_entry>(WRITTEN_PAIRS)})
        for (const written_entry& e : table) n += Member(e.effects) ? 1 : 0;
    return n;
}

// The first word of every entry of the tables whose effects make it a member, in the tables' order.
template <bool (*Member)(const entry_effects&)>
constexpr auto MEMBERS = [] {
    // The braces set each place to null first. The walk below then fills all of them, since it
    // finds exactly as many members as were counted.
    std::array<const char*, count_members<Member>()> words{};
    size_t n = 0;
    // Word table, added words, two-character commands: the order of this list is the order in
    // which the family gives its members. A new table would have to be added both here and in
    // count_members.
    for (const std::span<const written_entry> table :
         {std::span<const written_entry>(WRITTEN_WORDS), std::span<const written_entry>(WRITTEN_ADDED_WORDS),
          std::span<const written_entry>(WRITTEN_PAIRS)})
        for (const written_entry& e : table)
            if (Member(e.effects)) words[n++] = e.words[0];
    // Only the first synonym is stored, so the transforms list FourierTransform and not FT. A
    // comparison of a typed word with this list must go by the entry and not by the spelling
    // typed. Each instance has static storage, which lets the spans in FAMILIES refer to it.
    return words;
}();
// Written out by hand, unlike the first two families. The names are the first words of the eight
// rows that state BASELINE. A new baseline row has to be added here too: the assertion below
// notices a name the tables lack, but not a row this list leaves out.
constexpr const char* BASELINE_WORDS[] = {"BA",          "BC",          "BF",     "BASELINE",
                                          "FITBASELINE", "FIXBASELINE", "BRUKER", "JEOL"};
// Joins two groups of rows with different effects: SUM and PJ state REDUCTION, Y0 to Y9 state
// REGION_AVERAGE. They also come from two tables, the first two from the word table and the rest
// from the two-character commands.
constexpr const char* REDUCTION_WORDS[] = {"SUM", "PJ", "Y0", "Y1", "Y2", "Y3",
                                           "Y4",  "Y5", "Y6", "Y7", "Y8", "Y9"};
// The effects could not pick this family: extract states RESIZE, and so do brickwall and expand,
// which are not cuts. Membership is therefore a matter of this list alone.
constexpr const char* CUT_WORDS[] = {"X0", "X1", "X2", "X3", "X4", "X5", "X6", "X7", "X8", "X9", "extract"};
// Picking these by their effects would also take in SN, because READ_OUT has the same bits as
// EXPORT. The list keeps the read-out apart from the words that write a file.
constexpr const char* EXPORT_WORDS[] = {"E1", "E2", "E3", "E4", "E5", "E6", "EJ"};

// Each row holds a view of its words, not a copy, so the arrays must last as long as the program;
// they do, being constants at namespace level. A new value of command_family needs a row here, or
// family_words answers with an empty span for it.
constexpr family_list FAMILIES[] = {
    {command_family::transform, "transforms", MEMBERS<is_transform>},
    {command_family::window, "windows", MEMBERS<is_window>},
    {command_family::baseline, "baselines", BASELINE_WORDS},
    {command_family::reduction, "reductions", REDUCTION_WORDS},
    {command_family::cut, "cuts", CUT_WORDS},
    {command_family::export_data, "exports", EXPORT_WORDS},
};

constexpr int lower_ascii(char c) {
    // Going through unsigned char keeps bytes above 127 positive where char is signed. A typed
    // byte 0xC4 becomes 196 and not -60, so it sorts after the ASCII letters and the order is the
    // same on each platform.
    const int u = static_cast<unsigned char>(c);
    // Only A to Z change: 'Q' is 81 and becomes 81 + 32 = 113, which is 'q'. Digits and signs such
    // as '+' or '#' stay as they are, and no locale is involved, so this can run while the program
    // is compiled.
    return u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
}

// Compares two words without regard to ASCII case (the tables' words are ASCII).
constexpr int compare_words(const char* a, const char* b) {
    // The loop has no length to go by: both texts must be there and end with a zero byte. It
    // cannot run past either end, because a difference or a common end returns first.
    for (;; ++a, ++b) {
        const int x = lower_ascii(*a);
        const int y = lower_ascii(*b);
        // When x equals y and is 0, both words end together and the result is 0. A word that is
        // the start of another comes first: "SW" against "SW1" gives 0 - 49 = -49. Whole words are
        // compared in this way, so typing SW does not match SW1 by its beginning.
        if (x != y || x == 0) return x - y;
    }
}

// The description is ordered by upper-case letters, so its search must fold upwards. The direction
// matters for characters between the two alphabets: '_' is 95, which lies after 'Z' (90) but
// before 'a' (97). Folding downwards could send the search into the wrong half.
constexpr int upper_ascii(char c) {
    const int u = static_cast<unsigned char>(c);
    return u >= 'a' && u <= 'z' ? u - ('a' - 'A') : u;
}

// The place of `word` (any case) in DESCRIBED_WORDS, which is sorted by the upper-case words; -1 when
// the description has no line for it.
consteval int described_place(const char* word) {
    // The word, if present, lies from low up to but not including high. The range shrinks with
    // each round, and an empty description leaves it empty from the start, which gives -1.
    size_t low = 0, high = std::size(DESCRIBED_WORDS);
    while (low < high) {
        const size_t mid = (low + high) / 2;
        // These pointers walk along the two words and leave mid and word untouched, so word is
        // read from its start again in the next round.
        const char* a = DESCRIBED_WORDS[mid].word;
        const char* b = word;
        // Stops at the first difference or at the end of a. If b ends first, its zero byte differs
        // from the letter in a and stops the loop as well, so neither word is read beyond its end.
        for (; *a && upper_ascii(*a) == upper_ascii(*b); ++a, ++b) {
        }
        // If the line holds "SW" and the word is "SW1", the walk stops at 0 against '1' and gives
        // -49: the line comes earlier, so the search goes on above mid. The result is 0 only when
        // both words ended together.
        const int order = upper_ascii(*a) - upper_ascii(*b);
        if (order == 0) return int(mid);
        // The middle line has been ruled out in both cases. Moving low to mid + 1 drops it below,
        // and setting high to mid drops it above because high is not part of the range; without
        // the + 1 a range of one line would never shrink.
        if (order < 0)
            low = mid + 1;
        else
            high = mid;
    }
    return -1;
}

// Whether an entry reads words after its own, as the description of its words says: the line of the
// first of its words that has one. An entry none of whose words has a line does not compile.
consteval entry_words described_further(const written_entry& entry) {
    // Synonyms are tried as written, and the first with a line settles it for the whole entry. For
    // {"SF4", "F4"} a line for SF4 decides and F4 is not looked up, so two lines that disagree
    // would go unnoticed here.
    for (const char* w : entry.words) {
        // Unused synonyms are null in the written form and must be passed over, since
        // described_place reads through the pointer.
        if (!w) continue;
        const int place = described_place(w);
        // Place 0 is a valid line, the first one, so the test is for 0 or more and not for
        // nonzero.
        if (place >= 0)
            return DESCRIBED_WORDS[place].takes_words ? entry_words::read_by_action : entry_words::no_words;
    }
    // A constant evaluation that reaches a throw is an error, so this stops the build and nothing
    // is thrown at run time. A new row therefore needs a line in the description for at least one
    // of its words before the program compiles.
    throw "a command word has no line in docs/manual/words.txt";
}

// Whether `word` is a word of an entry of the word table or a two-character command.
consteval bool in_tables(const char* word) {
    // Any synonym counts here, so a family may name an entry by a later one as well as by its
    // first. The added words are not searched: an added word that became a transform or a window
    // through its effects would fail the assertion below until this function covers that table
    // too.
    for (const written_entry& e : WRITTEN_WORDS)
        for (const char* w : e.words)
            if (w && compare_words(w, word) == 0) return true;
    // The two-character rows have a single word each, so the first is the only one compared.
    for (const written_entry& e : WRITTEN_PAIRS)
        if (compare_words(e.words[0], word) == 0) return true;
    // Reached when no row of the two tables holds the word, as for a misspelt name in one of the
    // lists written by hand.
    return false;
}

// Runs over all six families. For the two derived ones the words come from the rows themselves, so
// the test is of most use for the four lists written by hand, where a typing error or a renamed
// command could leave a name without an entry.
consteval bool families_in_tables() {
    for (const family_list& f : FAMILIES)
        for (const char* w : f.words)
            if (!in_tables(w)) return false;
    return true;
}
// Renaming or removing a command that a family still names stops the build here. Comparison
// ignores case, so a change of capitals alone passes.
static_assert(families_in_tables(), "a family names a word the command table does not hold");

// The actions and sub-word lists of the written tables (the word table, the added words, the
// two-character commands), in order, called through call_form: the program keeps no list of them. An entry
// holds its own by number (data/numbered_forms.h).
constexpr auto ENTRY_ACTIONS =
    given_forms<count_given(&written_entry::action, WRITTEN_WORDS, WRITTEN_ADDED_WORDS, WRITTEN_PAIRS)>(
        &written_entry::action, WRITTEN_WORDS, WRITTEN_ADDED_WORDS, WRITTEN_PAIRS);
// Counted apart from the actions, because many rows give no list. SwitchAB is the 20th row but the
// first with sub-words, so it holds action number 20 and list number 1; ACQORDER has 22 and 2. The
// tables must be named in the same order here and in the offsets given to with_described_words, or
// entries would reach the lists of other words.
constexpr auto ENTRY_SUB_WORD_LISTS =
    given_forms<count_given(&written_entry::sub_words, WRITTEN_WORDS, WRITTEN_ADDED_WORDS, WRITTEN_PAIRS)>(
        &written_entry::sub_words, WRITTEN_WORDS, WRITTEN_ADDED_WORDS, WRITTEN_PAIRS);

// A table as written, its names in place, its action and sub-word list by number, and its words as
// the description says.
template <size_t N>
consteval std::array<command_entry, N> with_described_words(const written_entry (&written)[N],
                                                            size_t actions_before, size_t sub_words_before) {
    // Starts with every field at its default, which a constant evaluation needs before the names
    // are copied in place. Each row then fills all the fields.
    std::array<command_entry, N> table{};
    for (size_t i = 0; i < N; ++i) {
        const written_entry& w = written[i];
        command_entry& e = table[i];
        // All three places are copied, the unused ones too, so that a null synonym becomes the ""
        // the searches test for. A word has 20 bytes with its closing zero, which leaves 19
        // letters: EliminateDispersion fills them exactly, and a longer word needs a larger
        // ENTRY_WORD_SIZE.
        for (size_t s = 0; s < 3; ++s) copy_name(e.words[s], w.words[s]);
        e.rule = w.rule;
        copy_name(e.operation, w.operation);
        e.argument = w.argument;
        // Numbers begin at 1, since 0 stands for no action, and they run on from table to table:
        // actions_before is the count given by the tables ahead of this one. The 337 rows of the
        // word table all have an action, so DE holds 338 and UD, the first two-character command,
        // 339.
        e.action = entry_action::numbered(form_number(written, &written_entry::action, i, actions_before));
        // Uses the second offset, not that of the actions, because the two lists are counted
        // separately. A row without sub-words gets no number and later answers with an empty span.
        e.sub_words =
            entry_sub_words::numbered(form_number(written, &written_entry::sub_words, i, sub_words_before));
        // This replaces the default read_by_action in every row, so whether a word accepts further
        // words is settled by its description and cannot be set in the row. A word described as
        // taking none is refused with a further word before its action runs, even if the action
        // would read one.
        e.further = described_further(w);
        // The same effects from which MEMBERS chose the families, so the guards that run and the
        // family lists cannot drift apart for transforms and windows.
        e.effects = w.effects;
    }
    return table;
}

// The first table starts both counts at 0. The rows keep their positions, which is what lets a
// word_place name an entry by its index.
constexpr auto WORDS = with_described_words(WRITTEN_WORDS, 0, 0);
// Both offsets count what the word table gave. They have to cover exactly the tables that stand
// before this one in ENTRY_ACTIONS and ENTRY_SUB_WORD_LISTS; leaving one out would make DE run the
// action of another word.
constexpr auto ADDED_WORDS =
    with_described_words(WRITTEN_ADDED_WORDS, count_given(&written_entry::action, WRITTEN_WORDS),
                         count_given(&written_entry::sub_words, WRITTEN_WORDS));
// Third in the order, so its offsets count both tables before it. DE adds one action but no
// sub-word list, so the two offsets do not grow alike.
constexpr auto PAIRS = with_described_words(
    WRITTEN_PAIRS, count_given(&written_entry::action, WRITTEN_WORDS, WRITTEN_ADDED_WORDS),
    count_given(&written_entry::sub_words, WRITTEN_WORDS, WRITTEN_ADDED_WORDS));

// A word of the tables by its place: the word table (0) or the added words (1), the entry, the
// synonym. Plain numbers: the index below needs no relocation when the program is loaded.
struct word_place {
    // Only 0 and 1 are stored. entry_at takes any other value as the added words, so a third table
    // would need its own case there.
    unsigned char table;
    // From 0 to 2, the position within the words of the entry. It is kept because the entry alone
    // does not tell which of its synonyms put this place into the index.
    unsigned char synonym;
    // Two bytes are needed: the last row of the word table has index 336, beyond the 255 that one
    // byte can hold.
    unsigned short entry;
};

constexpr const command_entry& entry_at(word_place p) {
    // Gives a reference into the constant tables, not to a copy, so the address find_table_word
    // takes from it stays valid for the whole run.
    return p.table == 0 ? WORDS[p.entry] : ADDED_WORDS[p.entry];
}
constexpr const char* word_at(word_place p) {
    // Gives the spelling as written in the table, capitals included. Both the sorting and the
    // search compare through compare_words, which ignores them.
    return entry_at(p).words[p.synonym];
}

// Gives the exact length of the index before it is filled. It tests the first letter for zero,
// because unused synonyms are "" in the finished tables and not null. The filling loops below use
// the same test, so the two agree on the number of places.
constexpr size_t count_words(std::span<const command_entry> table) {
    size_t n = 0;
    for (const command_entry& entry : table)
        for (const char* w : entry.words) n += *w ? 1 : 0;
    return n;
}

// Every word of the word table and then of the added words, sorted without regard to case; among
// equal words the first in the tables' order comes first. A line's word is found by a binary search
// instead of a walk through the 337 entries, and the index is sorted when the program is compiled,
// not at its first command.
constexpr auto WORD_INDEX = [] {
    // Sized for every word of both tables, with no place to spare. Each place starts as {0, 0, 0},
    // which would name the word 1D, so a place left unfilled would be a false entry and not an
    // empty one.
    std::array<word_place, count_words(WORDS) + count_words(ADDED_WORDS)> index{};
    size_t n = 0;
    // An insertion step: the places before n are already sorted, and the new one moves down past
    // the greater words. When AB is added after SwitchAB there are 20 places, at starts at 20,
    // switchab is greater and moves from 19 to 20, a9 is smaller and stops the walk, and AB lands
    // at 19.
    const auto add = [&](word_place p) {
        size_t at = n++;
        // Only a strictly greater word is moved, so a new word stops behind an equal one that was
        // added earlier. This keeps the first entry in front among equal words; moving equal words
        // as well would let the last entry win. The test for at > 0 has to come first, or index[at
        // - 1] would be read before the start.
        for (; at > 0 && compare_words(word_at(index[at - 1]), word_at(p)) > 0; --at)
            index[at] = index[at - 1];
        index[at] = p;
    };
    // Entries in table order and synonyms within each entry: the order of these calls decides
    // between equal words. The counters have the types of the fields in word_place, so the braces
    // in the call need no narrowing conversion.
    for (unsigned short e = 0; e < std::size(WORDS); ++e)
        for (unsigned char s = 0; s < 3; ++s)
            if (WORDS[e].words[s][0]) add({0, s, e});
    // Has to follow the loop over the word table, so that an added word with the same spelling
    // comes second and cannot hide an entry of the table.
    for (unsigned short e = 0; e < std::size(ADDED_WORDS); ++e)
        for (unsigned char s = 0; s < 3; ++s)
            if (ADDED_WORDS[e].words[s][0]) add({1, s, e});
    // By now n equals the length of the array, because both loops used the test that count_words
    // used. From here on the index is constant and is only read.
    return index;
}();

}  // namespace

const command_entry* find_table_word(const char* word) {
    // Finds the first place whose word is not less than the one typed. Among equal words that is
    // the first in the tables' order, which gives the rule that the first entry wins without a
    // further step. The search relies on the same compare_words that sorted the index; another
    // order would make it miss words. The word must be there and end with a zero byte.
    const auto at =
        std::lower_bound(WORD_INDEX.begin(), WORD_INDEX.end(), word,
                         [](word_place p, const char* w) { return compare_words(word_at(p), w) < 0; });
    // The first place not less need not be equal, so the word is compared once more. The end is
    // tested before the place is read: ZZ sorts after the last word, ZeroDiagonal, so the search
    // ends past the index and answers null, which leaves ZZ to the two-character commands. Typing
    // dims finds DIMS and gives the entry of DIMENSIONS.
    return at != WORD_INDEX.end() && compare_words(word_at(*at), word) == 0 ? &entry_at(*at) : nullptr;
}

std::span<const command_entry> command_words() {
    // A view of constants with static storage: nothing is copied, and callers may keep the span or
    // the address of an entry for the whole run.
    return WORDS;
}
std::span<const command_entry> added_command_words() {
    // Kept as a table of its own, so that the word table holds just its 337 rows and their order,
    // while the search still covers both through the index.
    return ADDED_WORDS;
}
std::span<const command_entry> command_pairs() {
    // Only this table is absent from the index, so a lookup of two characters has to search this
    // span by itself.
    return PAIRS;
}

std::span<const family_list> command_families() {
    // The words are reached through a span within each row, so the result can be kept as long as
    // the tables themselves.
    return FAMILIES;
}

std::span<const char* const> family_words(command_family family) {
    // A walk is enough for six rows, and it makes the answer independent of their order: the rows
    // need not follow the order of command_family. Each family has one row, so the first match is
    // the only one.
    for (const family_list& f : FAMILIES)
        if (f.family == family) return f.words;
    // Reached for a value that has no row. Callers can loop over the empty span without a test.
    return {};
}

outcome entry_action::run(HWND window, const char* word, int argument) const {
    // The stored number starts at 1 and the list at 0, so the entry for 1D, number 1, runs form 0.
    // An entry without an action holds 0, which has no form in the list; the caller must test for
    // the action before calling this. The outcome is that of the action alone, before any rule is
    // applied.
    return call_form<ENTRY_ACTIONS>(number_ - 1, window, word, argument);
}

std::span<const sub_word> entry_sub_words::operator()() const {
    // Here 0 is tested, unlike in run, because an entry without sub-words is an ordinary case: BA
    // holds 0 and gives an empty span, while SwitchAB holds 1 and gets list 0. Callers may ask any
    // entry for its sub-words without checking first.
    return number_ ? call_form<ENTRY_SUB_WORD_LISTS>(number_ - 1) : std::span<const sub_word>{};
}
