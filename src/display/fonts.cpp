/*
 * Keeps a fixed table of named fonts, each with a screen and a printer variant, a size and a
 * colour, and creates, resizes, selects and deletes their handles. A change of size or face goes
 * into the screen description first, is copied to the printer description, and is then fitted to
 * the printer's resolution by rebuild_printer_fonts. The select functions pick the variant by
 * view().on_paper and store the text metrics afterwards, so layout code reads the measures of the
 * font last selected. The text_layout functions at the end measure a page without touching that
 * shared state.
 */
#include "display/fonts.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "data/dataset.h"
#include "data/numbered_forms.h"
#include "data/services.h"
#include "display/pens.h"
#include "display/text_metrics.h"
#include "display/view_context.h"
#include "platform/choosers.h"
#include "platform/dc_devices.h"
#include "platform/dc_recording.h"

namespace {

// Held outside the table because horizontal and vertical entries share a colour: a colour chosen
// for the vertical axis font changes the horizontal one too.
COLORREF axis_colour = 0, clip_colour = 0, parm_colour = 0, cmdline_colour = 0, peak_colour = 0,
         integral_colour = 0, molecule_colour = 0;

// One entry owns its two handles. The descriptions are kept beside them so that a handle can be
// made again at another size or resolution without losing face, weight or turn. size is in tenths
// of a point, so 120 is 12 points.
struct named_font {
    const char* name;
    int id;
    const char* default_face;
    int escapement;
    COLORREF* colour;
    log_font screen{};
    log_font printer{};
    HFONT screen_font = nullptr;
    HFONT printer_font = nullptr;
    int size = 120;
};

// In the order the start-up defaults are made.
named_font fonts[] = {
    {"AXIS", AXIS_FONT_ID, "SYSTEM", 0, &axis_colour},
    {"AXIS_VER", AXIS_VER_FONT_ID, "SYSTEM", 900, &axis_colour},
    {"CLIP", CLIP_FONT_ID, "SYSTEM", 0, &clip_colour},
    {"CMDLINE", CMDLINE_FONT_ID, "SYSTEM", 0, &cmdline_colour},
    {"INTEGRAL_VERTICAL", INTEGRAL_VERTICAL_FONT_ID, "Arial", 900, &integral_colour},
    {"INTEGRAL_HORIZONTAL", INTEGRAL_HORIZONTAL_FONT_ID, "Arial", 0, &integral_colour},
    {"PEAK_HOR", PEAK_HOR_FONT_ID, "SYSTEM", 0, &peak_colour},
    {"PEAK_VER", PEAK_VER_FONT_ID, "SYSTEM", 900, &peak_colour},
    {"PARM", PARM_FONT_ID, "SYSTEM", 0, &parm_colour},
    {"MOLE", MOLE_FONT_ID, "Arial", 0, &molecule_colour},
};

// An id that is not in the table yields the first entry, the horizontal axis font, so a wrong id
// changes that font instead of failing.
named_font& font(int id) {
    for (named_font& f : fonts)
        if (f.id == id) return f;
    return fonts[0];
}

named_font* font_named(const char* name) {
    if (!name) return nullptr;
    for (named_font& f : fonts)
        if (strcasecmp(f.name, name) == 0) return &f;
    return nullptr;
}

// The two axis fonts report a failed creation; the others fail silently.
struct creation_failures {
    int id;
    const char* screen;
    const char* printer_at_set;
    const char* printer_at_rebuild;
};
constexpr creation_failures FAILURES[] = {
    {AXIS_FONT_ID, "Failed to create the Horizontal Axis Font for the Screen Display",
     "Failed to create the Horixontal Axis Font for the Printer",
     "Failed to create the Horizontal Axis Font for the Printer"},
    {AXIS_VER_FONT_ID, "Failed to create the Vertical Axis Font for the Screen Display",
     "Failed to create the Vertical Axis Font for the Printer",
     "Failed to create the Vertical Axis Font for the Printer"},
};
const creation_failures* failures_of(int id) {
    for (const creation_failures& f : FAILURES)
        if (f.id == id) return &f;
    return nullptr;
}

// The old handle is deleted before the new one is made, so copies of it held elsewhere, such as
// the one set_font returned, are no longer valid. A failed creation leaves the handle null, which
// select_named checks for.
void replace_font(HFONT& handle, const log_font& lf, const char* failure) {
    if (handle) delete_object(handle);
    handle = create_font_indirect(lf);
    if (!handle && failure) warning_box(failure);
}

// The device context fonts are measured on: the window's, or a 96-dpi screen when the window has
// none (before the main window exists, or without a window at all).
struct reference_dc {
    explicit reference_dc(HWND window) : window_dc(window ? get_window_dc(window) : nullptr) {}
    DC& get() { return window_dc ? *window_dc : screen; }
    std::unique_ptr<DC> window_dc;
    recording_dc screen;
};

// Only height and width are worked out again; face, weight and turn stay as the description has
// them.
void make_screen_variant(named_font& f, const DC& dc) {
    f.screen.height = font_height(dc, f.size);
    f.screen.width = font_width(dc, f.size);
    const creation_failures* fail = failures_of(f.id);
    replace_font(f.screen_font, f.screen, fail ? fail->screen : nullptr);
}

// Angles are in tenths of a degree, so 900 is a quarter turn. Both fields are kept equal so that
// the letters turn with their line.
void set_turn(log_font& lf, int tenths) {
    lf.escapement = lf.orientation = tenths;
}

// The escapement the printer variant is forced to when it is made again.
void fix_printer_turn(named_font& f) {
    if (f.id == AXIS_VER_FONT_ID || f.id == PEAK_VER_FONT_ID) set_turn(f.printer, 900);
    if (f.id == PEAK_HOR_FONT_ID) set_turn(f.printer, 0);
}

// Paper and screen each have their own switch, and either one can turn every font colour to black.
COLORREF text_colour(COLORREF colour) {
    if (view().on_paper) return is_print_color() ? colour : RGB(0, 0, 0);
    return is_display_mono() ? RGB(0, 0, 0) : colour;
}

// The metrics are read after the selection because they describe whatever font the context holds.
// With a null handle the context keeps its present font, and that one is measured.
void select_named(DC& dc, named_font& f) {
    dc.set_text_color(text_colour(*f.colour));
    HFONT handle = view().on_paper ? f.printer_font : f.screen_font;
    if (handle) dc.select_object(handle);
    store_text_metrics(dc);
}

// font_height gives negative heights for positive sizes, hence the absolute value. A height of 0
// falls back to the line height of the font last measured.
int height_of(const named_font& f) {
    const int h = std::abs(view().on_paper ? f.printer.height : f.screen.height);
    return h == 0 ? line_height : h;
}

void step_font(HWND window, named_font& f, int step) {
    f.size += step;
    // A size of 0 is kept, but one below 0 starts again at 10 points: 20 with a step of -30
    // becomes 100.
    if (f.size < 0) f.size = 100;
    reference_dc dc(window);
    make_screen_variant(f, dc.get());
    f.printer = f.screen;
    store_text_metrics(dc.get());
    // Acts only on paper. Otherwise the printer handle keeps its old size until
    // rebuild_printer_fonts is called with a device context.
    rebuild_printer_fonts(nullptr, f.id);
}

// A factor of 0 or more multiplies and a negative one divides: size 120 becomes 180 with 1.5 and
// 60 with -2. The difference to the target is passed as a step, so step_font applies its usual
// rules to the result.
void scale_pair(HWND window, int first, int second, float factor) {
    for (int id : {first, second}) {
        named_font& f = font(id);
        const double size = static_cast<double>(f.size);
        const int target = static_cast<int>(factor >= 0.0f ? size * factor : size / std::fabs(factor));
        step_font(window, f, target - f.size);
    }
}

}  // namespace

// ---- Set-up ---------------------------------------------------------------------------------------

int font_height(const DC& dc, int size) {
    // A configured size may be anything an int holds: the height is worked out in 64 bits and held
    // to the int range.
    const int64_t height = int64_t{size} * dc.get_device_caps(LOGPIXELSY) / 720;
    // 720 is tenths of a point per inch, so size 120 at 96 dpi gives 16, returned as -16; a
    // negative height asks for the height of the characters rather than of the cell. The lower
    // bound is -INT_MAX, not INT_MIN, so that taking the absolute value in height_of cannot
    // overflow.
    const int h = static_cast<int>(std::clamp<int64_t>(height, -INT_MAX, INT_MAX));
    return h > 0 ? -h : h;
}

int font_width(const DC&, int) {
    // Width 0 lets the font mapper choose the width that suits the height.
    return 0;
}

void FontName(HWND, int height, int width, int weight, int escapement, int italic, const char* face,
              log_font* lf) {
    *lf = log_font{};
    lf->height = height;
    lf->width = width;
    lf->escapement = lf->orientation = escapement;
    lf->weight = weight;
    lf->italic = static_cast<std::uint8_t>(italic ? 1 : 0);
    lf->char_set = ANSI_CHARSET;
    lf->out_precision = OUT_STROKE_PRECIS;
    lf->clip_precision = CLIP_STROKE_PRECIS;
    lf->quality = DRAFT_QUALITY;
    lf->pitch_and_family = 0;
    if (!face) return;
    // The terminating null needs a place too, so a name of exactly LF_FACESIZE characters is
    // refused as well. The other fields are already filled by then, and the face name stays blank.
    if (std::strlen(face) >= LF_FACESIZE) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "FontName - %s - too long, max = 32", face);
        warning_box(message_buffer);
        return;
    }
    std::strcpy(lf->face_name, face);
}

// Makes both variants of the named font afresh and returns the printer handle, which the table
// still owns. The turn comes from the table, not from the caller. Null means an unknown name or a
// printer font that could not be created.
HFONT set_font(HWND window, int size, int weight, int italic, const char* face, const char* name) {
    named_font* f = font_named(name);
    if (!f) return nullptr;
    if (size < 0) size = -size;
    reference_dc dc(window);
    const int height = font_height(dc.get(), size);
    const int width = font_width(dc.get(), size);
    FontName(window, height, width, weight, f->escapement, italic, face, &f->screen);
    // Both variants start at the reference context's resolution; rebuild_printer_fonts later fits
    // this one to the printer.
    f->printer = f->screen;
    const creation_failures* fail = failures_of(f->id);
    replace_font(f->screen_font, f->screen, fail ? fail->screen : nullptr);
    replace_font(f->printer_font, f->printer, fail ? fail->printer_at_set : nullptr);
    f->size = size;
    return f->printer_font;
}

// Puts sizes and faces back to the defaults but leaves the colours alone; reset_font_colours deals
// with those.
void init_fonts() {
    HWND window = get_main_window();
    for (named_font& f : fonts) set_font(window, 120, 0, 0, f.default_face, f.name);
    reference_dc dc(window);
    for (named_font& f : fonts) make_screen_variant(f, dc.get());
}

void delete_fonts() {
    struct deletion {
        int id;
        const char* screen;
        const char* printer;
    };
    // Gives the warnings their own order, separate from the font table. A font added to that table
    // needs a row here too, or its handles are not released.
    static constexpr deletion ORDER[] = {
        {AXIS_FONT_ID, "Failed to delete Axis Font", "Failed to delete Axis_Prt Font"},
        {AXIS_VER_FONT_ID, "Failed to delete Axis Font Vertial", "Failed to delete Axis_Prt Font Vertical"},
        {CLIP_FONT_ID, "Failed to delete Clip Font", "Failed to delete Clip_Prt Font"},
        {CMDLINE_FONT_ID, "Failed to delete CmdLine Font", "Failed to delete CmdLine_Prt Font"},
        {MOLE_FONT_ID, "Failed to delete Molecule Font", "Failed to delete Molecule_Prt Font"},
        {PARM_FONT_ID, "Failed to delete Parm Font", "Failed to delete Parm_Prt Font"},
        {PEAK_HOR_FONT_ID, "Failed to delete Horizontal Peak Font",
         "Failed to delete Horizontal Peak_Prt Font"},
        {PEAK_VER_FONT_ID, "Failed to delete Vertical Peak Font", "Failed to delete Vertical Peak_Prt Font"},
        {INTEGRAL_HORIZONTAL_FONT_ID, "Failed to delete Horizontal Integral Font",
         "Failed to delete Horizontal Integral_Prt Font"},
        {INTEGRAL_VERTICAL_FONT_ID, "Failed to delete Vertical Integral Font",
         "Failed to delete Vertical Integral_Prt Font"},
    };
    // A font that was never made is not reported.
    const auto release = [](HFONT& handle, const char* failure) {
        if (handle && !delete_object(handle)) warning_box(failure);
        // Cleared even when the deletion failed, so a second call neither deletes nor warns again.
        handle = nullptr;
    };
    for (const deletion& d : rows_of<ORDER>()) release(font(d.id).screen_font, d.screen);
    for (const deletion& d : rows_of<ORDER>()) release(font(d.id).printer_font, d.printer);
}

// With a device context the fonts are fitted to it in any case; with null, only on paper and to
// the held printer. Size 120 on a 600 dpi printer gives a height of -100, against -16 on a 96 dpi
// screen.
void rebuild_printer_fonts(DC* dc, int id) {
    if (!dc && !view().on_paper) return;
    // On paper the printer is held: the page or picture being drawn is laid out against it.
    DC* target = dc ? dc : get_held_printer_dc();
    if (!target) return;
    for (named_font& f : fonts) {
        if (id != ALL_FONTS && f.id != id) continue;
        f.printer.height = font_height(*target, f.size);
        f.printer.width = font_width(*target, f.size);
        fix_printer_turn(f);
        const creation_failures* fail = failures_of(f.id);
        replace_font(f.printer_font, f.printer, fail ? fail->printer_at_rebuild : nullptr);
    }
}

// ---- Select operations -------------------------------------------------------------------------------

void select_axis_font(DC& dc) {
    // While an insert is drawn, its own colour and fonts stand in for the axis entry of the table.
    const insert_look* insert = view().insert;
    if (!insert) return select_named(dc, font(AXIS_FONT_ID));
    dc.set_text_color(text_colour(insert->colour));
    if (HFONT handle = view().on_paper ? insert->printer_font : insert->screen_font) dc.select_object(handle);
    store_text_metrics(dc);
}
void select_axis_font_ver(DC& dc) {
    set_turn(font(AXIS_VER_FONT_ID).screen, 900);
    select_named(dc, font(AXIS_VER_FONT_ID));
}
void select_clip_font(DC& dc) {
    select_named(dc, font(CLIP_FONT_ID));
}
void select_cmdline_font(DC& dc) {
    select_named(dc, font(CMDLINE_FONT_ID));
}
void select_integral_font_hor(DC& dc) {
    select_named(dc, font(INTEGRAL_HORIZONTAL_FONT_ID));
}
void select_integral_font_ver(DC& dc) {
    select_named(dc, font(INTEGRAL_VERTICAL_FONT_ID));
}
void select_molecule_font(DC& dc) {
    select_named(dc, font(MOLE_FONT_ID));
}
void select_parm_font(DC& dc) {
    select_named(dc, font(PARM_FONT_ID));
}
void select_peak_font_hor(DC& dc) {
    select_named(dc, font(PEAK_HOR_FONT_ID));
}
void select_peak_font_ver(DC& dc) {
    select_named(dc, font(PEAK_VER_FONT_ID));
}

int get_axis_font_height() {
    return height_of(font(AXIS_FONT_ID));
}
int get_axis_font_ver_height() {
    return height_of(font(AXIS_VER_FONT_ID));
}
int get_cmdline_font_height() {
    return height_of(font(CMDLINE_FONT_ID));
}
int get_parm_font_height() {
    return height_of(font(PARM_FONT_ID));
}

// ---- Sizes -----------------------------------------------------------------------------------------------

void step_axis_font(HWND window, int step) {
    // Steps are in tenths of a point: 10 makes the font one point larger, -10 one point smaller.
    step_font(window, font(AXIS_FONT_ID), step);
}
void step_axis_font_ver(HWND window, int step) {
    step_font(window, font(AXIS_VER_FONT_ID), step);
}
void step_clip_font(HWND window, int step) {
    step_font(window, font(CLIP_FONT_ID), step);
}
void step_cmdline_font(HWND window, int step) {
    step_font(window, font(CMDLINE_FONT_ID), step);
}
void step_integral_font_hor(HWND window, int step) {
    step_font(window, font(INTEGRAL_HORIZONTAL_FONT_ID), step);
}
void step_integral_font_ver(HWND window, int step) {
    step_font(window, font(INTEGRAL_VERTICAL_FONT_ID), step);
}
void step_peak_font_hor(HWND window, int step) {
    step_font(window, font(PEAK_HOR_FONT_ID), step);
}
void step_peak_font_ver(HWND window, int step) {
    step_font(window, font(PEAK_VER_FONT_ID), step);
}

void set_molecule_font_size(HWND window, float points) {
    named_font& f = font(MOLE_FONT_ID);
    // Turns an absolute size into the step that leads to it: 14.5 points is 145, so from 120 the
    // step is 25.
    step_font(window, f, static_cast<int>(points * 10.0f) - f.size);
}

void scale_axis_fonts(HWND window, float factor) {
    scale_pair(window, AXIS_FONT_ID, AXIS_VER_FONT_ID, factor);
}
void scale_integral_fonts(HWND window, float factor) {
    scale_pair(window, INTEGRAL_HORIZONTAL_FONT_ID, INTEGRAL_VERTICAL_FONT_ID, factor);
}
void scale_peak_fonts(HWND window, float factor) {
    scale_pair(window, PEAK_HOR_FONT_ID, PEAK_VER_FONT_ID, factor);
}

int get_font_size(int id) {
    return font(id).size;
}
log_font get_screen_log_font(int id) {
    return font(id).screen;
}
log_font get_printer_log_font(int id) {
    return font(id).printer;
}

// ---- Colours
// ------------------------------------------------------------------------------------------------

namespace {
void colour_from_text(COLORREF& colour, const char* text) {
    // Parsed into a local first, so text that is not a colour leaves the old one in place.
    COLORREF parsed = 0;
    if (parse_rgb_text(text, &parsed)) colour = parsed;
}
}  // namespace

void set_axis_font_color(const char* text) {
    colour_from_text(axis_colour, text);
}
void set_clip_font_color(const char* text) {
    colour_from_text(clip_colour, text);
}
void set_parm_font_color(const char* text) {
    colour_from_text(parm_colour, text);
}
void set_cmdline_font_color(const char* text) {
    colour_from_text(cmdline_colour, text);
}
void set_peak_font_color(const char* text) {
    colour_from_text(peak_colour, text);
}
void set_integral_font_color(const char* text) {
    colour_from_text(integral_colour, text);
}
void reset_font_colours() {
    for (COLORREF* c : {&axis_colour, &clip_colour, &parm_colour, &cmdline_colour, &peak_colour,
                        &integral_colour, &molecule_colour})
        *c = 0;
}

COLORREF get_axis_font_color() {
    return axis_colour;
}
COLORREF get_clip_font_color() {
    return clip_colour;
}
COLORREF get_parm_font_color() {
    return parm_colour;
}
COLORREF get_peak_font_color() {
    return peak_colour;
}
COLORREF get_integral_font_color() {
    return integral_colour;
}
COLORREF get_cmdline_font_color() {
    return cmdline_colour;
}

// ---- Choosers
// --------------------------------------------------------------------------------------------------

bool choose_font(HWND window, log_font* lf, int* size, COLORREF* colour) {
    font_choice choice;
    choice.font = *lf;
    choice.color = *colour;
    choice.effects = true;
    // Cancel leaves all three outputs untouched. After OK the point size goes into
    // named_font::size unconverted, so it has to be in tenths of a point.
    if (!run_font_chooser(window, choice)) return false;
    *lf = choice.font;
    *size = choice.point_size;
    *colour = choice.color;
    return true;
}

namespace {

// Size and colour go through locals and reach the entry only after OK, so a cancelled dialog
// changes nothing. Returns whether a font was taken.
bool choose_named(HWND window, int id) {
    named_font& f = font(id);
    int size = f.size;
    COLORREF colour = *f.colour;
    if (!choose_font(window, &f.screen, &size, &colour)) return false;
    replace_font(f.screen_font, f.screen, nullptr);
    f.size = size;
    *f.colour = colour;
    f.printer = f.screen;
    if (f.escapement == 900) {
        set_turn(f.screen, 900);
        set_turn(f.printer, 900);
    }
    if (id == PEAK_HOR_FONT_ID) set_turn(f.printer, 0);
    rebuild_printer_fonts(nullptr, id);
    return true;
}

void tell(HWND window, const char* text) {
    message_box(window, text, nullptr, MB_OK_ONLY | MB_ICON_INFORMATION);
}

// A cancelled dialog is no failure, so the result of choose_named is dropped.
outcome chosen(HWND window, int id) {
    choose_named(window, id);
    return outcome::done();
}

}  // namespace

outcome choose_axis_font(HWND window, const char*) {
    choose_named(window, AXIS_FONT_ID);
    // Only data with more than one row has a vertical axis to label. The second dialog follows
    // even when the first was cancelled.
    if (headerA.points[1] > 1) {
        tell(window, "Next you need to set the Vertical Axis Font for 2D axis label");
        choose_axis_font_ver(window);
    }
    return outcome::done();
}
int choose_axis_font_ver(HWND window) {
    return choose_named(window, AXIS_VER_FONT_ID) ? 1 : 0;
}
outcome choose_clip_font(HWND window, const char*) {
    return chosen(window, CLIP_FONT_ID);
}
outcome choose_cmdline_font(HWND window, const char*) {
    return chosen(window, CMDLINE_FONT_ID);
}
outcome choose_integral_fonts(HWND window, const char*) {
    tell(window, "Need to choose both the horizontal and vertical Integral Fonts.\nFirst choose Horizontal.");
    // Cancelling here still leads on to the vertical font, so either one can be changed alone.
    choose_named(window, INTEGRAL_HORIZONTAL_FONT_ID);
    tell(window, "Now choose Vertical.");
    return chosen(window, INTEGRAL_VERTICAL_FONT_ID);
}
outcome choose_molecule_font(HWND window, const char*) {
    return chosen(window, MOLE_FONT_ID);
}
outcome choose_parm_font(HWND window, const char*) {
    return chosen(window, PARM_FONT_ID);
}
outcome choose_peak_font_ver(HWND window, const char*) {
    return chosen(window, PEAK_VER_FONT_ID);
}
outcome choose_peak_font_hor(HWND window, const char*) {
    return chosen(window, PEAK_HOR_FONT_ID);
}

// ---- Page measures
// -----------------------------------------------------------------------------------------------

void text_layout_clear(text_layout& layout) {
    layout = text_layout{};
}
// The font to be measured must already be selected into the context, because the metrics are those
// of its current font.
void text_layout_init(text_layout& layout, const DC& dc) {
    text_layout_take_metrics(layout, dc);
    text_layout_take_page_size(layout, dc);
}
void text_layout_take_metrics(text_layout& layout, const DC& dc) {
    const text_metrics tm = dc.get_text_metrics();
    layout.line_height = tm.height + tm.external_leading;
    layout.char_width = tm.ave_char_width;
    // Capitals of a proportional font are wider than its average character, so half as much again
    // is allowed: 8 gives 12, and 7 gives 10 after integer division.
    layout.caps_width =
        (tm.pitch_and_family & TMPF_VARIABLE_PITCH) ? tm.ave_char_width * 3 / 2 : tm.ave_char_width;
}
void text_layout_take_page_size(text_layout& layout, const DC& dc) {
    layout.page_height = dc.get_device_caps(VERTRES);
    layout.page_width = dc.get_device_caps(HORZRES);
}
// A negative d narrows the page. Taking the page size again overwrites the adjustment, so it has
// to come after text_layout_init.
void text_layout_add_width(text_layout& layout, int d) {
    layout.page_width += d;
}
void text_layout_add_height(text_layout& layout, int d) {
    layout.page_height += d;
}
