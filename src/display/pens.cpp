/*
 * Keeps the colours, widths and switches of the display's lines and turns them into the shared
 * pens, the zoom brush and the window background. create_pens throws the old set away and walks
 * two tables to make the new one, so a stored value shows only once a pen is made from it. The
 * single-colour setters replace their one pen at once, while the width setters, the curve colour
 * components and reset_pen_settings only store. The commands parse their words first, then change
 * the stored values, then remake pens, and that order matters because create_pens reads the
 * monochrome switch itself.
 */
#include "display/pens.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/command_args.h"
#include "data/numbered_forms.h"
#include "data/services.h"
#include "data/sub_words.h"
#include "display/printing.h"
#include "display/view_context.h"
#include "platform/choosers.h"
#include "platform/window.h"

// The handles are owned here: create_pens and remake_pen make them, delete_pens frees them. Null
// means not made, so code that draws tests a pen before selecting it.
HPEN BlackPen = nullptr, RedPen = nullptr, RealPen = nullptr, ImagPen = nullptr, AxisPen = nullptr,
     IntPen = nullptr, NSCalcPen = nullptr, NSDigPen = nullptr, LFSumPen = nullptr, LFLinePen = nullptr,
     DiffPen = nullptr;
HPEN DottedRedPen = nullptr, DottedBluePen = nullptr, DottedGreenPen = nullptr, DottedBlackPen = nullptr,
     DottedGrayPen = nullptr;
HBRUSH ZoomBrush = nullptr;

namespace {

constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF WHITE = RGB(255, 255, 255);

// The chosen colours stay stored while the display is monochrome. Only the getters and create_pens
// put black or white in their place, so switching back to colour brings the same choices back.
COLORREF RealColor = RGB(0, 0, 255);
COLORREF ImagColor = RGB(0, 255, 0);
COLORREF AxisColor = RGB(255, 0, 0);
COLORREF IntColor = RGB(128, 128, 128);
COLORREF BackgroundColor = WHITE;
// Kept as separate parts, unlike the colours above, because their setters change one component at
// a time.
int NSCalcColor[3] = {255, 0, 0};
int NSDigColor[3] = {255, 0, 0};
int LFSumColor[3] = {0, 128, 0};
int LFLineColor[3] = {255, 0, 0};
int DiffColor[3] = {128, 128, 128};

int pen_width_screen = 1, pen_width_print = 1, axis_width_screen = 1, axis_width_print = 1;
int monochrome = 0;
int print_color = 0;

// Taking the array by reference fixes its length at three; a bare pointer or a shorter array does
// not compile.
COLORREF from_triple(const int (&c)[3]) {
    return RGB(c[0], c[1], c[2]);
}

// One pen of the set: its handle, whether it takes the axis width, its colour in colour mode.
struct solid_pen {
    HPEN* pen;
    bool axis_width;
    // A function rather than a value: the table is constant, but most of these colours change
    // while the program runs, so the colour is read when the pen is made.
    COLORREF (*colour)();
};
// The axis flag is set for AxisPen alone; the other pens here follow the general line width.
constexpr solid_pen SOLID_PENS[] = {
    {&BlackPen, false, [] { return BLACK; }},
    {&RedPen, false, [] { return RGB(255, 0, 0); }},
    {&RealPen, false, [] { return RealColor; }},
    {&ImagPen, false, [] { return ImagColor; }},
    {&AxisPen, true, [] { return AxisColor; }},
    {&IntPen, false, [] { return IntColor; }},
    {&NSCalcPen, false, [] { return from_triple(NSCalcColor); }},
    {&NSDigPen, false, [] { return from_triple(NSDigColor); }},
    {&LFSumPen, false, [] { return from_triple(LFSumColor); }},
    {&LFLinePen, false, [] { return from_triple(LFLineColor); }},
    {&DiffPen, false, [] { return from_triple(DiffColor); }},
};
struct dotted_pen {
    HPEN* pen;
    COLORREF colour;
};
// Fixed colours that no setter reaches, so plain values are enough. Only the monochrome case
// replaces them, with black.
constexpr dotted_pen DOTTED_PENS[] = {
    {&DottedRedPen, RGB(255, 0, 0)}, {&DottedBluePen, RGB(0, 0, 255)},     {&DottedGreenPen, RGB(0, 255, 0)},
    {&DottedBlackPen, BLACK},        {&DottedGrayPen, RGB(128, 128, 128)},
};

// The order of deletion, each with the warning of its failure.
struct pen_to_delete {
    HPEN* pen;
    const char* failure;
};
// Every pen of SOLID_PENS and DOTTED_PENS needs a row here too. Without one, create_pens would
// overwrite a live handle and the old pen would leak.
constexpr pen_to_delete DELETION_ORDER[] = {
    {&RedPen, "Failed deleting RedPen"},
    {&BlackPen, "Failed deleting BlackPen"},
    {&RealPen, "Failed deleting RealPen"},
    {&ImagPen, "Failed deleting ImagPen"},
    {&AxisPen, "Failed deleting AxisPen"},
    {&IntPen, "Failed deleting IntPen"},
    {&NSCalcPen, "Failed deleting NSCalcPen"},
    {&NSDigPen, "Failed deleting NSDigPen"},
    {&LFLinePen, "Failed deleting LFLinePen"},
    {&LFSumPen, "Failed deleting LFSumPen"},
    {&DiffPen, "Failed deleting DiffPen"},
    {&DottedRedPen, "Failed deleting DottedRedPenPen"},
    {&DottedBluePen, "Failed deleting DottedBluePen"},
    {&DottedGreenPen, "Failed deleting DottedGreenPen"},
    {&DottedBlackPen, "Failed deleting DottedBlackPen"},
    {&DottedGrayPen, "Failed deleting DottedGrayPen"},
};

// Does nothing before the main window exists; the background is then set by a later create_pens.
// The colour is split because set_erase_color takes its three parts as bytes.
void paint_window_background(COLORREF colour) {
    if (HWND window = get_main_window())
        set_erase_color(window, static_cast<unsigned char>(red_of(colour)),
                        static_cast<unsigned char>(green_of(colour)),
                        static_cast<unsigned char>(blue_of(colour)));
}

// Replaces one pen, solid, in the screen width given.
void remake_pen(HPEN& pen, COLORREF colour, int width) {
    // The old pen goes before its handle is overwritten, since nothing else remembers it. A pen
    // that was never made is simply created.
    if (pen) delete_object(pen);
    pen = create_pen(PS_SOLID, width, colour);
}

}  // namespace

// ---- The set ------------------------------------------------------------------------------------

void create_pens(int colour) {
    // Both widths depend on the target at this moment, so the set must be built again after a
    // change between screen and paper for the other widths to count.
    const int line = get_pen_width();
    const int axis = get_axis_width();
    // Pens made one by one before the first set (the colour setters) go too, not only a set.
    delete_pens();
    // The monochrome switch outranks the argument: create_pens(1) still gives a black set while
    // monochrome is on.
    const bool in_colour = colour != 0 && !monochrome;
    // With a line width of 1 and an axis width of 2, AxisPen comes out 2 wide and the other ten
    // pens 1 wide.
    for (const solid_pen& p : rows_of<SOLID_PENS>())
        *p.pen = create_pen(PS_SOLID, p.axis_width ? axis : line, in_colour ? p.colour() : BLACK);
    // The width stays 1 whatever the settings say, because GDI's plain pens keep a dotted pattern
    // only at that width and turn solid when wider.
    for (const dotted_pen& p : rows_of<DOTTED_PENS>())
        *p.pen = create_pen(PS_DOT, 1, in_colour ? p.colour : BLACK);
    // In a black set the brush becomes dark grey instead of black, so zoom areas can still be told
    // from lines.
    ZoomBrush = create_solid_brush(in_colour ? RGB(0, 128, 128) : RGB(64, 64, 64));
    // A black set always gets white behind it, since black lines could vanish on a chosen dark
    // background. The chosen colour stays stored.
    paint_window_background(in_colour ? BackgroundColor : WHITE);
}

// A pen that was never made is not reported.
void delete_pens() {
    // The handle is cleared even when the deletion failed: the user is warned once, and a second
    // call neither deletes nor reports the same pen again.
    for (const pen_to_delete& p : rows_of<DELETION_ORDER>()) {
        if (*p.pen && !delete_object(*p.pen)) warning_box(p.failure);
        *p.pen = nullptr;
    }
    if (ZoomBrush && !delete_object(ZoomBrush)) warning_box("Failed deleting ZoomBrush");
    ZoomBrush = nullptr;
}

// ---- Widths and switches --------------------------------------------------------------------------

void set_axis_width_screen(int width) {
    // Stored as given, with no lower limit, so 0 is kept; the general pen width below is raised to
    // at least 1. The existing AxisPen keeps its width until it is made again.
    axis_width_screen = width;
}
// Puts back the same values the variables start with above, so the two places must be changed
// together. The monochrome and colour-printing switches are left alone, and the existing pens stay
// as they are until the next create_pens.
void reset_pen_settings() {
    pen_width_screen = pen_width_print = axis_width_screen = axis_width_print = 1;
    RealColor = RGB(0, 0, 255);
    ImagColor = RGB(0, 255, 0);
    AxisColor = RGB(255, 0, 0);
    IntColor = RGB(128, 128, 128);
    BackgroundColor = WHITE;
    const int red[3] = {255, 0, 0}, green[3] = {0, 128, 0}, grey[3] = {128, 128, 128};
    std::copy(red, red + 3, NSCalcColor);
    std::copy(red, red + 3, NSDigColor);
    std::copy(green, green + 3, LFSumColor);
    std::copy(red, red + 3, LFLineColor);
    std::copy(grey, grey + 3, DiffColor);
}

int get_axis_width_screen() {
    return axis_width_screen;
}
void set_axis_width_print(int width) {
    axis_width_print = width;
}
int get_axis_width_print() {
    return axis_width_print;
}
void set_pen_width_screen(int width) {
    // Anything below 1 becomes 1, so 0 and -3 both give a one-wide pen.
    pen_width_screen = width < 1 ? 1 : width;
}
int get_pen_width_screen() {
    return pen_width_screen;
}
void set_pen_width_print(int width) {
    pen_width_print = width < 1 ? 1 : width;
}
int get_pen_width_print() {
    return pen_width_print;
}
int get_pen_width() {
    // The target is read from the current view at each call, so the same call answers differently
    // while a page is being printed.
    return view().on_paper ? pen_width_print : pen_width_screen;
}
int get_axis_width() {
    return view().on_paper ? axis_width_print : axis_width_screen;
}

int is_print_color() {
    return print_color;
}
void set_print_color(int flag) {
    // Only stores the flag. The pens do not depend on it.
    print_color = flag;
}
int is_display_mono() {
    return monochrome;
}
void set_display_mono(int flag) {
    // Only stores the switch; the pens and the background change when create_pens runs next.
    monochrome = flag;
}

// ---- Colours ---------------------------------------------------------------------------------------

COLORREF get_real_color() {
    // Callers that draw with a colour instead of a pen go through these getters, so they match the
    // black set without testing the switch themselves.
    return monochrome ? BLACK : RealColor;
}
COLORREF get_imag_color() {
    return monochrome ? BLACK : ImagColor;
}
COLORREF get_axis_color() {
    return monochrome ? BLACK : AxisColor;
}
COLORREF get_integral_color() {
    return monochrome ? BLACK : IntColor;
}
COLORREF get_background_color() {
    return monochrome ? WHITE : BackgroundColor;
}

void set_real_color(COLORREF colour) {
    RealColor = colour;
    remake_pen(RealPen, colour, pen_width_screen);
}
void set_imag_color(COLORREF colour) {
    ImagColor = colour;
    remake_pen(ImagPen, colour, pen_width_screen);
}
void set_integral_color(COLORREF colour) {
    IntColor = colour;
    remake_pen(IntPen, colour, pen_width_screen);
}
void set_axis_color(COLORREF colour) {
    AxisColor = colour;
    // Unlike the three setters above, this one takes the axis width.
    remake_pen(AxisPen, colour, axis_width_screen);
}
void set_background_color(HWND window, COLORREF colour) {
    // Stored even without a window, so the next create_pens can still apply it to the main window.
    BackgroundColor = colour;
    if (window)
        set_erase_color(window, static_cast<unsigned char>(red_of(colour)),
                        static_cast<unsigned char>(green_of(colour)),
                        static_cast<unsigned char>(blue_of(colour)));
}

// Reads three decimal numbers in a row: "255_128 0" gives 255, 128 and 0. Text after the third
// number is ignored. A comma is not skipped, so "255,0,0" fails at the second number.
bool parse_rgb_text(const char* text, COLORREF* colour) {
    if (!text) return false;
    int parts[3];
    const char* p = text;
    for (int& part : parts) {
        while (*p == ' ' || *p == '_') ++p;
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(p, &end, 10);
        // strtol leaves end at the start when it finds no digits, which is how a missing number or
        // a stray letter shows.
        if (end == p) return false;
        // Larger numbers wrap instead of being refused: 300 becomes 44 and 256 becomes 0.
        part = static_cast<int>(value & 0xFF);
        p = end;
    }
    *colour = RGB(parts[0], parts[1], parts[2]);
    return true;
}

namespace {
// The setter is a template argument, so each text form below is a single line. A text that cannot
// be read changes neither the stored colour nor the pen.
template <void (*setter)(COLORREF)>
void colour_from_text(const char* text) {
    COLORREF colour = 0;
    if (parse_rgb_text(text, &colour)) setter(colour);
}
}  // namespace

void set_real_color_text(const char* text) {
    colour_from_text<set_real_color>(text);
}
void set_imag_color_text(const char* text) {
    colour_from_text<set_imag_color>(text);
}
void set_integral_color_text(const char* text) {
    colour_from_text<set_integral_color>(text);
}
void set_axis_color_text(const char* text) {
    colour_from_text<set_axis_color>(text);
}
// Written out because its setter also needs the window, which the template's setter type has no
// room for.
void set_background_color_text(HWND window, const char* text) {
    COLORREF colour = 0;
    if (parse_rgb_text(text, &colour)) set_background_color(window, colour);
}

namespace {
// A component other than 0, 1 or 2 is ignored, which keeps the write inside the array. The value
// itself is stored without a range check.
void set_component(int (&triple)[3], int component, int value) {
    if (component >= 0 && component < 3) triple[component] = value;
}
}  // namespace

void set_NSCalc_color(int component, int value) {
    set_component(NSCalcColor, component, value);
}
void set_NSDig_color(int component, int value) {
    set_component(NSDigColor, component, value);
}
void set_LFSum_color(int component, int value) {
    set_component(LFSumColor, component, value);
}
void set_LFLine_color(int component, int value) {
    set_component(LFLineColor, component, value);
}
void set_Diff_color(int component, int value) {
    set_component(DiffColor, component, value);
}

// The chooser works on a copy, so whatever it leaves there after a cancel is dropped and the
// caller can store the result without asking what happened.
COLORREF choose_color(HWND window, COLORREF initial) {
    COLORREF chosen = initial;
    return run_color_chooser(window, &chosen) ? chosen : initial;
}

// ---- Commands ----------------------------------------------------------------------------------------

namespace {

// Rebuilds everything in the mode now in force, for changes that are not about the mode itself.
void remake_set() {
    create_pens(monochrome ? 0 : 1);
}

enum colors_sub_word_code { COLORS_REAL, COLORS_IMAG, COLORS_AXIS, COLORS_INTEGRAL, COLORS_BACKGROUND };

constexpr sub_word COLORS_SUB_WORDS[] = {
    {{"real"}, COLORS_REAL, sub_word_takes::nothing, ""},
    {{"imag"}, COLORS_IMAG, sub_word_takes::nothing, ""},
    {{"axis"}, COLORS_AXIS, sub_word_takes::nothing, ""},
    {{"integral"}, COLORS_INTEGRAL, sub_word_takes::nothing, ""},
    {{"background"}, COLORS_BACKGROUND, sub_word_takes::nothing, ""},
};

enum axis_pen_sub_word_code {
    AXIS_PEN_USAGE,
    AXIS_PEN_SCREEN,
    AXIS_PEN_PRINT,
    AXIS_PEN_BOTH,
    AXIS_PEN_COLOR
};

using enum sub_word_takes;
// "display" and "screen" share one code, so the code that acts on it never sees which was typed.
constexpr sub_word AXIS_PEN_SUB_WORDS[] = {
    {{"?"}, AXIS_PEN_USAGE, nothing, ""},
    {{"display", "screen"}, AXIS_PEN_SCREEN, numbers, "2"},
    {{"print"}, AXIS_PEN_PRINT, numbers, "2"},
    {{"both"}, AXIS_PEN_BOTH, numbers, "2"},
    {{"color"}, AXIS_PEN_COLOR, numbers, "255 0 0"},
};

// The next word as a whole number from `low` to `high`: false when there is none, a refusal when it
// is no number or out of range.
bool next_number(const std::string& label, int low, int high, int* value, outcome* refused) {
    // When no word is left, *refused is not touched. The caller tells the two failures apart by
    // it: still ok means the number is missing, otherwise it holds the refusal to hand on.
    const char* token = next_command_token(ARG_SEPARATORS);
    if (!token) return false;
    *refused = integer_word(label.c_str(), token, low, high, value);
    return refused->ok();
}

outcome reply_axis_widths() {
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, " - Axis Pen Width Screen = %d   Print = %d",
                  axis_width_screen, axis_width_print);
    to_command_line(message_buffer);
    return outcome::replied();
}

// The AxisPen forms that change something; refused when the number they need is missing, no number
// or out of range (a width below 0, a colour part outside 0 to 255), or a word follows it.
outcome change_axis_pen(const sub_word& s, const char* word) {
    constexpr const char* missing = "   AxisPen %s: the number is missing.";
    const std::string label = sub_word_label("AxisPen", s);
    int n = 0;
    outcome refused;
    // The three width forms share this branch and differ only in which width they store.
    if (s.code != AXIS_PEN_COLOR) {
        if (!next_number(label, 0, INT_MAX, &n, &refused))
            return refused.ok() ? refuse_reply(missing, word) : refused;
        // Checked before anything is stored, so "AxisPen both 2 3" is refused with both widths
        // unchanged.
        if (const outcome more = no_word_left(label.c_str()); !more) return more;
        // Each test rules out the one form that must not write here, so "both" passes the two of
        // them: "AxisPen both 3" sets screen and print to 3.
        if (s.code != AXIS_PEN_PRINT) axis_width_screen = n;
        if (s.code != AXIS_PEN_SCREEN) axis_width_print = n;
        return outcome::done();
    }
    // Fewer than three numbers leave the colour as it was; none at all is a missing value.
    int rgb[3];
    // Counts the numbers read so far. The loop stops at three, at the end of the words or at a bad
    // number, and the tests below sort out which it was.
    int given = 0;
    while (given < 3 && next_number(label, 0, 255, &rgb[given], &refused)) ++given;
    // Tested before the count, so "color 255 300" is refused for the 300 instead of passing as a
    // short list.
    if (!refused) return refused;
    if (given == 0) return refuse_reply(missing, word);
    if (given == 3) {
        if (const outcome more = no_word_left(label.c_str()); !more) return more;
        // Only the colour is stored; axispen_command rebuilds the set afterwards, which makes the
        // pen.
        AxisColor = RGB(rgb[0], rgb[1], rgb[2]);
    }
    return outcome::done();
}

}  // namespace

std::span<const sub_word> axis_pen_sub_words() {
    return AXIS_PEN_SUB_WORDS;
}

outcome axispen_command(HWND, const char*) {
    // With no word, or with "?", the widths are only reported. Otherwise the change is stored, the
    // pens are rebuilt and the reply shows the new widths; a refused change returns before the
    // rebuild.
    const char* word = next_command_token(ARG_SEPARATORS);
    if (!word) return reply_axis_widths();
    const sub_word* s = find_sub_word(AXIS_PEN_SUB_WORDS, word);
    if (!s) return refuse_reply("   AxisPen %.40s: use display, print, both or color.", word);
    if (s->code == AXIS_PEN_USAGE) {
        if (const outcome more = no_word_after("AxisPen", *s); !more) return more;
        return reply_axis_widths();
    }
    if (const outcome changed = change_axis_pen(*s, word); !changed) return changed;
    remake_set();
    return reply_axis_widths();
}

outcome bw_command(HWND, const char*) {
    // Both switches are set before create_pens, which reads monochrome to choose the background as
    // well as the pens.
    print_color = 0;
    monochrome = 1;
    create_pens(0);
    return outcome::done();
}

outcome cd_command(HWND, const char*) {
    print_color = 1;
    // Must be cleared before the call below, or create_pens(1) would still build a black set.
    monochrome = 0;
    create_pens(1);
    return outcome::done();
}

outcome mp_command(HWND, const char*) {
    // Affects printing only: the screen keeps its mode and its pens, so nothing is rebuilt.
    print_color = 0;
    return outcome::done();
}

outcome colors_command(HWND window, const char*) {
    const char* word = next_command_token(ARG_SEPARATORS);
    const sub_word* s = find_sub_word(COLORS_SUB_WORDS, word);
    // A word that is not in the table is refused, whereas no word at all is allowed and means the
    // real trace's colour.
    if (word && !s) return refuse_reply("%s", "Usage: colors [ real / axis ]");
    if (s)
        if (const outcome more = no_word_after("colors", *s); !more) return more;
    switch (s ? s->code : COLORS_REAL) {
        case COLORS_REAL:
            // The chooser starts from the stored colour, not from get_real_color, which would
            // offer black in monochrome. After a cancel the same colour is stored again and the
            // pen is merely remade.
            set_real_color(choose_color(window, RealColor));
            break;
        case COLORS_IMAG:
            set_imag_color(choose_color(window, ImagColor));
            break;
        case COLORS_AXIS:
            set_axis_color(choose_color(window, AxisColor));
            break;
        case COLORS_INTEGRAL:
            set_integral_color(choose_color(window, IntColor));
            break;
        case COLORS_BACKGROUND:
            set_background_color(window, choose_color(window, BackgroundColor));
            break;
    }
    redraw_after_command(window);
    return outcome::done();
}

std::span<const sub_word> colors_sub_words() {
    return COLORS_SUB_WORDS;
}
