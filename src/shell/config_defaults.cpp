/*
 * Gives the program's settings their built-in values and then lets KAVO.INI change them.
 * set_defaults is the entry point: it stores the device size, fills the settings directly and
 * through the helpers above it, and only then calls read_ini_file, whose keys write many of the
 * same variables and setters. That order lets the file win, since a default set after the read
 * would wipe out the user's value. A key absent from the file changes nothing, so its setting
 * keeps the value given here.
 */
#include "shell/config_defaults.h"

#include <cstdint>
#include <cstdio>

#include "analysis/settings.h"
#include "data/defaults.h"
#include "data/numbered_forms.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/window_state.h"
#include "display/axes.h"
#include "display/fonts.h"
#include "display/pens.h"
#include "display/printing.h"
#include "display/scale_settings.h"
#include "display/trace1d.h"
#include "processing/phase.h"
#include "processing/window.h"
#include "shell/config.h"
#include "shell/key_dispatch.h"
#include "shell/links.h"

namespace {

// A colour as red + 256 x green + 65536 x blue.
using rgb_colour = uint32_t;

constexpr const char* BASE_LEVEL = "Base Level";
constexpr const char* DIMENSION_LABELS[] = {"Direct Dimension", "Indirect Dimension 1",
                                            "Indirect Dimension 2", "Indirect Dimension 3"};
constexpr const char* LINK_DEFAULT = "BCEMFTPS";
constexpr const char* LINK2_DEFAULT = "BCEMFTAP";

constexpr rgb_colour rgb(int r, int g, int b) {
    // The unsigned factors make the whole sum unsigned. White comes to 255 + 65280 + 16711680 =
    // 16777215.
    return r + 256u * g + 65536u * b;
}
constexpr rgb_colour WHITE = rgb(255, 255, 255);

struct pen_colour {
    void (*set)(rgb_colour);
    rgb_colour colour;
};
constexpr pen_colour PEN_COLOURS[] = {
    {set_axis_color, rgb(255, 0, 0)},
    {set_real_color, rgb(0, 0, 255)},
    {set_imag_color, rgb(0, 255, 0)},
    {set_integral_color, rgb(128, 128, 128)},
};

// The curve colours of simulation and line fitting, set component by component.
struct curve_colour {
    void (*set)(int component, int value);
    int red, green, blue;
};
constexpr curve_colour CURVE_COLOURS[] = {
    {set_NSCalc_color, 255, 0, 0}, {set_NSDig_color, 255, 0, 0},    {set_LFSum_color, 0, 128, 0},
    {set_LFLine_color, 255, 0, 0}, {set_Diff_color, 128, 128, 128},
};

void set_status_defaults() {
    copy_cut(subroutine_title, sizeof subroutine_title, BASE_LEVEL);
    to_status_bar(1, subroutine_title);
    to_status_bar(2, "Non-Arrayed");
}

void set_label_defaults() {
    for (int d = 0; d < 4; ++d)
        copy_cut(dimension_label[d], DIMENSION_LABEL_SIZE, row_at<DIMENSION_LABELS>(size_t(d)));
    // Entry n is the one the key LINKn overwrites, with LINK0 at entry 0, so the differing default
    // at n == 2 belongs to LINK2.
    for (int n = 0; n < LINK_COUNT; ++n)
        copy_cut(link_strings[n], LINK_STRING_SIZE, n == 2 ? LINK2_DEFAULT : LINK_DEFAULT);
    copy_cut(base_title, sizeof base_title, BASE_LEVEL);
}

void set_colour_defaults(HWND main_window) {
    for (const pen_colour& p : rows_of<PEN_COLOURS>()) p.set(p.colour);
    set_background_color(main_window, WHITE);
    for (const curve_colour& c : rows_of<CURVE_COLOURS>()) {
        // Components are numbered from 0 here, whereas the IP_ colour keys of config_keys.cpp
        // number theirs from 1.
        c.set(0, c.red);
        c.set(1, c.green);
        c.set(2, c.blue);
    }
}

void set_processing_defaults() {
    MH = 20.0f;
    RM = 3.0f;
    set_default_PA(0);
    set_default_PB(0);
    set_default_PC(0);
    set_LB(0);
}

}  // namespace

void set_defaults(HWND main_window, int device_width, int device_height) {
    draw_height = device_height;
    draw_width = device_width;
    set_data_defaults();
    quick_display = 1;
    first_key_latch = 0;
    clear_command_line();
    set_status_defaults();
    set_label_defaults();
    set_colour_defaults(main_window);
    AC_factor = 0.8f;
    // 1 is the position that the key ID_DISPLAY calls END.
    ID_label_position = 1;
    ZO_active = 0;
    set_processing_defaults();
    init_print_dialog(main_window);
    init_fonts();
    // Without a configuration file the defaults above stand; its box has said so.
    (void)read_ini_file(main_window);
    // The colour in force after the read is white, unless BACKGROUND_COLOR in the file changed it.
    set_background_color(main_window, get_background_color());
}
