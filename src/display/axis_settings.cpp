// The settings of the axes (state record, tick density, unit labels, grid-lines flag) and the
// commands that change them. Nothing here draws.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/services.h"
#include "display/axes.h"
#include "display/state.h"

char dimension_label[4][DIMENSION_LABEL_SIZE];

namespace {

axis_state_record axis_state;
int16_t gridlines = 0;

constexpr int LABEL_SIZE = 16;
char label_ppm[LABEL_SIZE] = "PPM";
char label_hz[LABEL_SIZE] = "Hz";
char label_mm[LABEL_SIZE] = "mm";
char label_sec[LABEL_SIZE] = "sec";
char label_pts[LABEL_SIZE] = "pts";
char label_slice[LABEL_SIZE] = "slice";

void set_label(char (&label)[LABEL_SIZE], const char* text) {
    std::snprintf(label, LABEL_SIZE, "%s", text ? text : "");
}

bool read_float(float* value) {
    const char* token = next_command_token(ARG_SEPARATORS);
    if (!token) return false;
    *value = static_cast<float>(std::atof(token));
    return true;
}

}  // namespace

axis_state_record* get_axis_state() {
    return &axis_state;
}

void set_axis_tick_density(float density) {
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
    gridlines = flag != 0 ? 1 : 0;
}
int16_t toggle_gridlines() {
    const int16_t old = gridlines;
    gridlines = old ? 0 : 1;
    return old;
}

// ---- Commands ------------------------------------------------------------------------------------

int hzpermm_command(HWND, const char*) {
    for (float& value : headerA.hz_per_mm) {
        if (!read_float(&value)) {
            to_command_line("  -- Usage: hzpermm <Xvalue> <Yvalue> <Zvalue>");
            return 2;
        }
    }
    return 1;
}

int axis_command(HWND, const char*) {
    const char* dimension_word = next_command_token(ARG_SEPARATORS);
    const int dimension = dimension_word ? std::atoi(dimension_word) : 0;
    const char* type_word =
        dimension >= 1 && dimension <= MAX_DIMENSIONS ? next_command_token(ARG_SEPARATORS) : nullptr;
    if (!type_word) {
        to_command_line("  -- Axis [dimension] [ Type 0=None, 1=points, 2=Hertz, 3=PPM,  4=MM ] ");
        return 2;
    }
    int type = std::atoi(type_word);
    if (type < 0) type = AXIS_NONE;
    if (type > AXIS_MM) type = AXIS_PPM;
    headerA.axis_type[dimension - 1] = static_cast<int16_t>(type);
    return 1;
}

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
