// The settings of the axes (state record, tick density, unit labels, grid-lines flag) and the
// commands that change them. Nothing here draws.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/services.h"
#include "display/axes.h"
#include "display/state.h"

// With external linkage and static storage, the labels start zero-filled, so each one is an empty
// string until something writes to it.
char dimension_label[4][DIMENSION_LABEL_SIZE];

namespace {

axis_state_record axis_state;
int16_t gridlines = 0;

// Room for 15 characters and the closing null.
constexpr int LABEL_SIZE = 16;
char label_ppm[LABEL_SIZE] = "PPM";
char label_hz[LABEL_SIZE] = "Hz";
char label_mm[LABEL_SIZE] = "mm";
char label_sec[LABEL_SIZE] = "sec";
char label_pts[LABEL_SIZE] = "pts";
char label_slice[LABEL_SIZE] = "slice";

// Taking the array by reference ties the size to LABEL_SIZE at compile time. snprintf cuts and
// terminates the text, so a 20-character label keeps its first 15 characters, and a null pointer
// gives an empty label.
void set_label(char (&label)[LABEL_SIZE], const char* text) {
    std::snprintf(label, LABEL_SIZE, "%s", text ? text : "");
}

// The next word as a finite number of the float range: false when there is none, the refusal in
// *refused when it is anything else.
bool read_float(float* value, outcome* refused) {
    const char* token = next_command_token(ARG_SEPARATORS);
    // *refused stays untouched here, which is how hzpermm_command tells a missing word from a word
    // that was refused.
    if (!token) return false;
    *refused = number_word("HZPERMM", token, -FLT_MAX, FLT_MAX, value);
    return refused->ok();
}

}  // namespace

axis_state_record* get_axis_state() {
    return &axis_state;
}

void set_axis_tick_density(float density) {
    // The comparison is false for NaN as well, so NaN becomes 1 just as zero and negative values
    // do.
    axis_state.tick_density = density > 0.0f ? density : 1.0f;
}

float get_axis_tick_density() {
    return axis_state.tick_density;
}

void set_axis_label_ppm(const char* label) {
    set_label(label_ppm, label);
}
void set_axis_label_hz(const char* label) {
    set_label(label_hz, label);
}
void set_axis_label_mm(const char* label) {
    set_label(label_mm, label);
}
void set_axis_label_sec(const char* label) {
    set_label(label_sec, label);
}
void set_axis_label_pts(const char* label) {
    set_label(label_pts, label);
}
void set_axis_label_slice(const char* label) {
    set_label(label_slice, label);
}
const char* get_axis_label_ppm() {
    return label_ppm;
}
const char* get_axis_label_hz() {
    return label_hz;
}
const char* get_axis_label_mm() {
    return label_mm;
}
const char* get_axis_label_sec() {
    return label_sec;
}
const char* get_axis_label_pts() {
    return label_pts;
}
const char* get_axis_label_slice() {
    return label_slice;
}

int16_t is_gridlines() {
    return gridlines;
}
void set_gridlines(int flag) {
    // Stored as 0 or 1 whatever the caller passes, so a flag of 5 reads back as 1.
    gridlines = flag != 0 ? 1 : 0;
}
int16_t toggle_gridlines() {
    const int16_t old = gridlines;
    gridlines = old ? 0 : 1;
    return old;
}

// ---- Commands ------------------------------------------------------------------------------------

outcome hzpermm_command(HWND, const char*) {
    // The three values are gathered here first, so a missing, refused or surplus word leaves
    // headerA.hz_per_mm as it was.
    float values[3] = {};
    for (float& value : values) {
        outcome refused;
        if (!read_float(&value, &refused))
            return refused.ok() ? refuse_reply("%s", "  -- Usage: hzpermm <Xvalue> <Yvalue> <Zvalue>")
                                : refused;
    }
    if (const outcome more = no_word_left("HZPERMM"); !more) return more;
    std::copy(values, values + 3, headerA.hz_per_mm);
    return outcome::done();
}

outcome axis_command(HWND, const char*) {
    constexpr const char* usage = "  -- Axis [dimension] [ Type 0=None, 1=points, 2=Hertz, 3=PPM,  4=MM ] ";
    const char* dimension_word = next_command_token(ARG_SEPARATORS);
    char* end = nullptr;
    const long dimension = dimension_word ? std::strtol(dimension_word, &end, 10) : 0;
    // end is looked at only when there is a word. "2x" stops at the x and gets the usage reply,
    // and so does a number outside 1 to MAX_DIMENSIONS.
    if (!dimension_word || *end != '\0' || dimension < 1 || dimension > MAX_DIMENSIONS)
        return refuse_reply("%s", usage);
    const char* type_word = next_command_token(ARG_SEPARATORS);
    if (!type_word) return refuse_reply("%s", usage);
    int type = 0;
    // The whole int range is read so that out-of-range types can be mapped below instead of
    // refused: -3 becomes AXIS_NONE and 9 becomes AXIS_PPM.
    if (const outcome read = integer_word("Axis", type_word, INT_MIN, INT_MAX, &type); !read) return read;
    if (const outcome more = no_word_left("Axis"); !more) return more;
    if (type < 0) type = AXIS_NONE;
    if (type > AXIS_MM) type = AXIS_PPM;
    // The command counts dimensions from 1 and the array from 0, so "2 3" writes AXIS_PPM to
    // axis_type[1]. Nothing is redrawn here.
    headerA.axis_type[dimension - 1] = static_cast<int16_t>(type);
    return outcome::done();
}

// A fresh record brings back the defaults in the struct declaration, including a tick density of
// 1. The label texts are repeated here and must match the initial values above.
void reset_axis_settings() {
    axis_state = axis_state_record{};
    gridlines = 0;
    set_label(label_ppm, "PPM");
    set_label(label_hz, "Hz");
    set_label(label_mm, "mm");
    set_label(label_sec, "sec");
    set_label(label_pts, "pts");
    set_label(label_slice, "slice");
    // Empty until the configuration names them, as at start.
    std::memset(dimension_label, 0, sizeof dimension_label);
}
