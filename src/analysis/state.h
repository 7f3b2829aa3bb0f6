// The analysis commands' state as a whole: the analysis globals that other files read or write,
// and the reset that puts them back to the values the program starts with, which lets test
// programs run their cases in any order. What a part keeps to itself lives in its own file and
// comes back through the part's reset, which reset_analysis_state calls.
#pragma once

#include <cstdint>
#include <string>

#include "data/cdff_header.h"  // PATH_SIZE

// ---- Settings (settings.h) ----------------------------------------------------------------------

extern float MH;                   // peak-picking threshold, percent of the maximum; 20 at start
extern int16_t ID_label_position;  // integral labels: 0 top, 1 middle, 2 bottom; 1 at start
extern int calculation_type;       // 1 native, 0 WIN32

// ---- The peak list (peak_list.h) ----------------------------------------------------------------

constexpr int PEAK_LABEL_SIZE = 80;  // label texts hold at most 79 characters

enum peak_kind : uint32_t { PEAK_1D = 0, PEAK_2D = 1 };

struct PeakRecord;

// The working values add_peak builds the next record from; producers fill them. They stay after
// each add, so a value a producer does not set is the one the previous producer left.
struct current_peak_values {
    uint32_t kind = PEAK_1D;
    int32_t x_point = 0;
    int32_t label_shift = 0;
    float y_offset = 0, x_offset = 0;
    float x_hz = 0, x_point_hz = 0;
    float intensity = 0, rel_intensity = 0, area = 0;
    int32_t y_slice = 0;
    float y_hz = 0, y_slice_hz = 0;
    char label[PEAK_LABEL_SIZE] = {};
    bool operator==(const current_peak_values&) const = default;
};

extern PeakRecord* peak_list;    // first record, null when empty
extern PeakRecord* peak_cursor;  // the record appended last (the info dialog's record)
extern int peak_next_id;         // id of the last record added; 0 for an empty list
extern current_peak_values current_peak;
extern float area_scale;  // area -> rel_area; 1 at start

// ---- Integrals (integrals.h) ---------------------------------------------------------------------

// The scale of the shown integral values (shown = REL_VALUE x raw); 0 means no scale has been set.
extern float REL_VALUE;

// ---- The line fit (line_fit.h) -------------------------------------------------------------------

struct LF_line;

// The list in order, the current line (null when none) and the number given to the last line
// added.
struct LF_lines {
    LF_line* head = nullptr;
    LF_line* current = nullptr;
    int16_t counter = 0;
    bool operator==(const LF_lines&) const = default;
};
extern LF_lines LF_line_list;

extern float fraction_lorentzian;    // fraction given to new lines; 1 at start
extern float AreaScale;              // relative area = AreaScale x area; 1 at start
extern float LF_default_line_width;  // Hz, width given to new lines

// ---- Resonance extraction (resonance.h) and the Lorentzian fit (lorentzian_fit.h) ---------------

struct RE_parameter_set {
    float amplitude = 0;         // A, data units
    float omega = 0;             // w, radians per second
    float phase = 0;             // p, radians
    float width_lorentzian = 0;  // L, Hz
    float width_gaussian = 0;    // G, Hz
    bool operator==(const RE_parameter_set&) const = default;
};
extern RE_parameter_set RE_parameters;
// The end of the points the costs use (up to RE_point_count - 1), set by each fit.
extern int RE_point_count;

struct lfit_record {
    double centre_hz = 0;
    double amplitude = 0;  // data units times scale
    double width_hz = 0;   // full width at half height
    double scale = 0;      // 1, or 1/1000 for each restart after the sums overflowed
    bool operator==(const lfit_record&) const = default;
};
// The last fit made, kept for display.
extern lfit_record lfit_result;

// ---- The calculator (calculator.h) --------------------------------------------------------------

constexpr int CALC_REGISTER_COUNT = 10;
constexpr int CALC_MEMORY_COUNT = 100;
constexpr int CALC_INTEGRAL_COUNT = 10;

struct calculator_state {
    double registers[CALC_REGISTER_COUNT] = {};
    double memory[CALC_MEMORY_COUNT] = {};
    double integrals[CALC_INTEGRAL_COUNT] = {};
    int decimals = 3;                      // 0..9
    std::string value_format = "% 15.3f";  // rebuilt as "%15.<decimals>f" by every change
    std::string note_name;                 // put before a value that goes to a note
    int note_x = 20, note_y = 20;          // percent; where "Answer to Note" puts the next note
    bool operator==(const calculator_state&) const = default;
};
extern calculator_state calculator;

// ---- The data table (data_table.h) --------------------------------------------------------------

// The paths of the last data-table file dialog ("DataTable.txt" at start).
extern char data_table_path[PATH_SIZE];
extern char data_table_file_name[PATH_SIZE];

// Every global above, for the test that holds the reset to them: X(name) once each.
// clang-format off
#define KAVO_ANALYSIS_RESET_GLOBALS(X)                                                             \
    X(MH) X(ID_label_position) X(calculation_type) X(peak_list) X(peak_cursor) X(peak_next_id)     \
    X(current_peak) X(area_scale) X(REL_VALUE) X(LF_line_list) X(fraction_lorentzian) X(AreaScale) \
    X(LF_default_line_width) X(RE_parameters) X(RE_point_count) X(lfit_result) X(calculator)       \
    X(data_table_path) X(data_table_file_name)
// clang-format on

// Every global above and every part's own state back to the start.
void reset_analysis_state();
