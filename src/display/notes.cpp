/*
 * Keeps the text notes laid over a spectrum: their list, painting, dragging, editing in a dialog,
 * and writing to and reading from a file section. A note's place is a data point across and a
 * fraction of the drawing height down, so painting works out its pixels afresh and stores the box
 * the text filled. Mouse hits are tested against that stored box. A drag runs from find_note_at
 * through set_note_position and drag_note for each move to drop_note, while the dialog and the
 * font chooser work on the one current note.
 */
#include "display/notes.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "data/dataset.h"
#include "data/list_sections.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/text_util.h"
#include "data/window_state.h"
#include "display/fonts.h"
#include "display/geometry.h"
#include "display/mapping.h"
#include "display/measuring_dc.h"
#include "display/parameter_listing.h"
#include "display/pens.h"
#include "display/printing.h"
#include "display/stacked_plot.h"
#include "display/view_context.h"
#include "platform/dc_devices.h"
#include "platform/dc_recording.h"
#include "platform/dialog_buttons.h"
#include "platform/window.h"
#include "resources/note_dialog.h"

namespace {

constexpr COLORREF FRAME_COLOUR = 0x808000;
constexpr COLORREF HELD_FRAME_COLOUR = 0x800080;
constexpr int FRAME_HANDLE = 2;
constexpr int FILE_LINE = 255;
constexpr char DEFAULT_FACE[] = "Times New Roman";

// Fills in for a new note: face and size only where add_note is given none, weight and italic for
// every note it makes.
struct default_font {
    char face[NOTE_FACE_LIMIT + 1] = "Times New Roman";
    int size = 120;
    int weight = 400;
    int italic = 0;
};

// Owns the notes, and its order is the order of painting and of hit testing. Each record sits
// behind its own pointer, so current and under_mouse stay good when the vector grows.
std::vector<std::unique_ptr<note_record>> notes;
// The note the dialog, the font chooser and the delete button act on; add_note and edit_note set
// it, and it is null once that note is deleted.
note_record* current = nullptr;
// The note picked up by find_note_at, held until it is dropped, opened for editing or deleted, or
// the sub-routine is left.
note_record* under_mouse = nullptr;
int note_show = 1;
// The show flag as it stood before enter_notes forced it on; leave_notes puts it back.
int kept_note_show = 1;
int note_mode = 0;
// The last two mouse positions; drag_note moves the note by their difference.
mouse_point mouse_now, mouse_before;
HBRUSH frame_brush = nullptr;
HBRUSH held_brush = nullptr;
default_font defaults;

void copy_face(char* to, const char* face) {
    std::snprintf(to, NOTE_FACE_LIMIT + 1, "%s", face ? face : "");
}

// The text cut to what a note holds.
void set_text(note_record& n, std::string_view text, size_t limit = NOTE_TEXT_SIZE - 1) {
    n.text.assign(text.substr(0, std::min(text.size(), limit)));
}

// The screen or printer font of a note made again for dc from the screen description.
void make_note_font(note_record& n, const DC& dc, bool printer) {
    // A copy, because lf may be n.screen itself and would otherwise be overwritten while its own
    // face name, weight and italic are being read.
    const log_font base = n.screen;
    log_font& lf = printer ? n.printer : n.screen;
    // The angle is in tenths of a degree, so 900 turns the text a quarter turn to run up the
    // window.
    FontName(nullptr, font_height(dc, n.font_size), font_width(dc, n.font_size), base.weight,
             n.vertical ? 900 : 0, base.italic, base.face_name, &lf);
    HFONT& font = printer ? n.printer_font : n.screen_font;
    // The old font has to be out of every DC by now; draw_one sees to that by selecting the former
    // font back after each note.
    if (font) delete_object(font);
    font = create_font_indirect(lf);
}

// Clears the handles as well, so a second call does nothing and make_note_font will not delete a
// font twice.
void delete_note_fonts(note_record& n) {
    if (n.screen_font) delete_object(n.screen_font);
    if (n.printer_font) delete_object(n.printer_font);
    n.screen_font = n.printer_font = nullptr;
}

// Colour 0 is black: it replaces the note's own colour when the printer is not set to colour or
// the display is set to mono.
COLORREF note_text_colour(const view_context& view, const note_record& n) {
    if (view.on_paper) return is_print_color() ? n.colour : 0;
    return is_display_mono() ? 0 : n.colour;
}

// Where a note's text starts: the parameter note keeps to the left edge of a zoomed view.
int note_x(const note_record& n, int width) {
    const bool left_edge = n.type == NOTE_PARAMETERS && show.display_layout == LAYOUT_ZOOM;
    return point_to_xpixel(left_edge ? long(show.zoom_x0) : n.point, width);
}

// The box is handed over as left, right, top, bottom, unlike the field order of dc_rect. The
// rectangle has to be set first, as draw_drag_rect takes none and draws the one last set.
void frame_note(DC& dc, HBRUSH brush, const note_record& n) {
    set_drag_rect(n.box.left, n.box.right, n.box.top, n.box.bottom, FRAME_HANDLE);
    draw_drag_rect(dc, brush);
}

// A frame drawn in XOR on the window outside a paint.
void frame_on_window(HWND window, HBRUSH brush, const note_record& n) {
    if (!window) return;
    std::unique_ptr<DC> dc = get_window_dc(window);
    if (!dc) return;
    set_drawing_mapping(*dc, draw_width, draw_height);
    frame_note(*dc, brush, n);
}

// The frame comes after the text because draw_note_text is what works out n.box for this size and
// font. Frames appear only while the notes sub-routine runs, and not on paper.
void draw_one(const view_context& view, DC& dc, note_record& n, HFONT font, int width, int height) {
    HFONT kept = font ? dc.select_object(font) : nullptr;
    dc.set_text_color(note_text_colour(view, n));
    draw_note_text(n, dc, note_x(n, width), static_cast<int>(float(height) * n.height));
    if (kept) dc.select_object(kept);
    if (note_mode && !view.on_paper && frame_brush) frame_note(dc, frame_brush, n);
}

// Top left alignment is what the line stepping and the box in draw_note_text count on: each
// position given is the upper corner of a line, not its baseline.
void begin_note_text(DC& dc) {
    dc.set_bk_mode(TRANSPARENT);
    dc.set_text_align(TA_LEFT | TA_TOP);
}

void redraw(HWND window) {
    if (window) invalidate_window(window);
}

// ---- The NOTE dialog ---------------------------------------------------------------------------------

struct note_dialog_state {
    HWND owner = nullptr;
    std::string text_at_opening;
};

// The text follows every edit while the dialog is open, so OK has only the vertical box left to
// read and Cancel has to put the opening text back. Every handler allows for a null current, since
// the dialog can run without a note.
const dialog_button NOTE_BUTTONS[] = {
    {NOTE_DELETE, 1,
     [](HWND, int) {
         if (!current) {
             warning_box("No current record to delete");
             return false;
         }
         delete_current_note();
         return true;
     }},
    {NOTE_CHOOSE_FONT, DIALOG_STAYS_OPEN,
     [](HWND dialog, int) {
         choose_note_font(dialog);
         return true;
     }},
    {DIALOG_ID_OK, 1,
     [](HWND dialog, int) {
         if (current) current->vertical = is_dialog_button_checked(dialog, NOTE_VERTICAL) ? 1 : 0;
         return true;
     }},
    {DIALOG_ID_CANCEL, 0,
     [](HWND dialog, int) {
         if (current) current->text = static_cast<note_dialog_state*>(dialog_param(dialog))->text_at_opening;
         return true;
     }},
};

// Each change in the edit field goes straight into the current note, cut to NOTE_EDIT_LIMIT.
void note_dialog_proc(HWND dialog, const dialog_event& event) {
    switch (event.kind) {
        case DIALOG_INIT:
            if (current) {
                set_dialog_text(dialog, NOTE_TEXT, current->text.c_str());
                check_dialog_button(dialog, NOTE_VERTICAL, current->vertical != 0);
            }
            set_dialog_focus(dialog, NOTE_TEXT, true);
            break;
        case DIALOG_EDIT_CHANGED:
            if (event.id == NOTE_TEXT && current)
                set_text(*current, get_dialog_text(dialog, NOTE_TEXT), NOTE_EDIT_LIMIT);
            break;
        case DIALOG_COMMAND:
            press_dialog_button(dialog, event.id, NOTE_BUTTONS);
            break;
        default:
            break;
    }
}

// ---- The NOTE section ------------------------------------------------------------------------------

bool begins_keyword(const char* line) {
    return std::strncmp(line, "##", 2) == 0;
}

// A text line that could pass for a keyword is saved behind one blank, which reading takes off.
bool write_text_lines(std::FILE* file, const std::string& text) {
    size_t at = 0;
    while (at < text.size()) {
        // A CR, an LF or the pair CR LF ends a line, so "a\r\n\nb" is written as "a", an empty
        // line and "b". A line end at the very end of the text adds no further line, which keeps a
        // text from growing each time it is saved and read.
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        // Without the blank, a text line such as "##$NOTE" would end the note when the section is
        // read back.
        if (begins_keyword(line.c_str()) && std::fputc(' ', file) == EOF) return false;
        if (std::fprintf(file, "%s\r\n", line.c_str()) < 0) return false;
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        at = end + 1;
    }
    return true;
}

// The fields of a "##$NOTE" line after its keyword.
struct note_fields {
    int type = 0;
    int size = 0;
    long point = 0;
    float height = 0;
    char face[NOTE_FACE_LIMIT + 1] = {};
    int vertical = 0;
};

// The next value, separators before it passed over; false when there is none.
bool take_value(const char*& p, const char* separators, std::string& value) {
    p += std::strspn(p, separators);
    if (!*p) return false;
    const size_t n = std::strcspn(p, separators);
    value.assign(p, n);
    p += n;
    if (*p) ++p;  // the separator that ended it
    return true;
}

// Reads for example " = 0, 120, 500, 0.250000, Times New Roman, 1": type 0, size 120, point 500,
// height 0.25, the face, vertical 1. It fails when a value up to the face is missing; a missing
// last value means not vertical.
bool parse_note_line(const char* rest, note_fields& f) {
    const char* p = rest;
    std::string value;
    if (!take_value(p, " =,\r\n", value)) return false;
    f.type = std::atoi(value.c_str());
    if (!take_value(p, " ,\r\n", value)) return false;
    f.size = std::atoi(value.c_str());
    if (!take_value(p, " ,\r\n", value)) return false;
    f.point = std::atol(value.c_str());
    if (!take_value(p, " ,\r\n", value)) return false;
    f.height = static_cast<float>(std::atof(value.c_str()));
    p += std::strspn(p, " ,");
    // Only a comma or the line end stops the face name, since names such as "Times New Roman" hold
    // blanks; those at its end are cut off below.
    const size_t face_length = std::strcspn(p, ",\r\n");
    if (face_length == 0) return false;
    std::string face(p, face_length);
    face.erase(face.find_last_not_of(' ') + 1);
    copy_face(f.face, face.c_str());
    p += face_length;
    f.vertical = *p == ',' ? std::atoi(p + 1) : 0;
    return true;
}

// A line where the binary data begin: no section reaches past it.
bool ends_header_text(const char* line) {
    return std::strncmp(line, "##BINARY(", 9) == 0 || std::strncmp(line, "##XYDATA", 8) == 0;
}

}  // namespace

// ---- The list -------------------------------------------------------------------------------------------

int has_notes() {
    return notes.empty() ? 0 : 1;
}
int note_count() {
    return static_cast<int>(notes.size());
}
note_record* note_at(int index) {
    return index >= 0 && index < note_count() ? notes[size_t(index)].get() : nullptr;
}
note_record* current_note() {
    return current;
}

int get_note_show() {
    return note_show;
}
void set_note_show(int on) {
    note_show = on ? 1 : 0;
}
int is_note_mode() {
    return note_mode;
}
void set_note_mode(int on) {
    note_mode = on ? 1 : 0;
}
// Call this before drag_note for each move. The position at the button press has to be recorded
// too, or the first step is measured from an older place.
void set_note_position(int x, int y) {
    mouse_before = mouse_now;
    mouse_now = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

void set_note_font(const char* face, int size, int weight, int italic) {
    copy_face(defaults.face, face);
    defaults.size = size;
    defaults.weight = weight;
    defaults.italic = italic;
}

note_font_setting get_note_font() {
    return {defaults.face, defaults.size, defaults.weight, defaults.italic};
}

// Makes the note the current one and returns it, or null when it was deleted in the dialog. A font
// size of 0 and a null or empty face take the defaults, and the text is cut to NOTE_TEXT_SIZE - 1.
note_record* add_note(HWND window, const char* text, int show_dialog, int type, int font_size,
                      const char* face, int vertical, long point, float height) {
    auto n = std::make_unique<note_record>();
    set_text(*n, text ? text : "");
    n->type = type;
    n->point = point;
    n->height = height;
    n->vertical = vertical ? 1 : 0;
    n->font_size = font_size ? font_size : defaults.size;
    measuring_dc dc(window);
    FontName(window, font_height(dc.get(), n->font_size), font_width(dc.get(), n->font_size), defaults.weight,
             0, defaults.italic, nullptr, &n->screen);
    copy_face(n->screen.face_name, face && *face ? face : defaults.face);
    n->screen_font = create_font_indirect(n->screen);
    // The note joins the list before the dialog opens, because the dialog edits and deletes
    // through current and the list.
    notes.push_back(std::move(n));
    note_record* added = notes.back().get();
    current = added;
    if (show_dialog) note_dialog(window);
    // The dialog may have deleted it.
    const bool kept =
        std::any_of(notes.begin(), notes.end(), [added](const auto& n) { return n.get() == added; });
    return kept ? added : nullptr;
}

void add_note_at(HWND window, int x, int y) {
    // The height is kept as a fraction: y 150 in a drawing 600 high gives 0.25, which draw_one
    // turns back into 150 there or into 300 at a height of 1200.
    const float height = draw_height > 0 ? float(y) / float(draw_height) : 0.0f;
    add_note(window, "", 1, NOTE_ORDINARY, 0, nullptr, 0, xpixel_to_point(x), height);
    redraw(window);
}

void add_middle_note(HWND window) {
    // A zoom from point 1000 to 3000 gives 2000; in other layouts it is half of the first
    // dimension's points.
    const long middle = show.display_layout == LAYOUT_ZOOM
                            ? (long(show.zoom_x1) - show.zoom_x0) / 2 + show.zoom_x0
                            : long(headerA.points[0]) / 2;
    add_note(window, "", 1, NOTE_ORDINARY, 0, nullptr, 0, middle, 0.5f);
    redraw(window);
}

// Notes of the parameter type that already exist get the new text and keep their font and place;
// one is added, at the top left, only when there is none.
void parameters_to_note(HWND window) {
    const std::string text = parameter_text(NOTE_TEXT_SIZE - 1);
    bool found = false;
    for (auto& n : notes) {
        if (n->type != NOTE_PARAMETERS) continue;
        n->text = text;
        found = true;
    }
    if (!found) add_note(window, text.c_str(), 0, NOTE_PARAMETERS, 80, DEFAULT_FACE, 0, 0, 0.0f);
}

void free_notes() {
    for (auto& n : notes) delete_note_fonts(*n);
    notes.clear();
    current = under_mouse = nullptr;
}

// Returns 0 for a note that is not in the list, which is only compared and not read. Both shared
// pointers are cleared before the record goes, so neither is left pointing at it.
int delete_note(note_record* note) {
    const auto found =
        std::find_if(notes.begin(), notes.end(), [note](const auto& n) { return n.get() == note; });
    if (found == notes.end()) return 0;
    delete_note_fonts(**found);
    if (current == note) current = nullptr;
    if (under_mouse == note) under_mouse = nullptr;
    notes.erase(found);
    return 1;
}

void delete_current_note() {
    if (current) delete_note(current);
    current = nullptr;
}

// ---- Painting
// ----------------------------------------------------------------------------------------------

void draw_note_text(note_record& n, DC& dc, int x, int y) {
    char rest[NOTE_TEXT_SIZE];
    char line[NOTE_TEXT_SIZE];
    std::snprintf(rest, sizeof rest, "%s", n.text.c_str());
    int k = 1;
    int widest = 0;
    // The remainder is written back into rest, so each pass takes one line off the front until
    // nothing is left.
    while (rest[0] && split_first_line(rest, line, rest, NOTE_TEXT_SIZE - 1)) {
        const dc_size size = dc.get_text_extent(line);
        widest = std::max(widest, size.cx);
        if (n.vertical)
            dc.text_out(x + k, y, line);
        else
            dc.text_out(x, y + k, line);
        k += size.cy;
    }
    n.box = n.vertical ? dc_rect{x, y - widest, x + k, y} : dc_rect{x, y, x + widest, y + k};
}

void draw_notes(const view_context& view, DC& dc, int width, int height) {
    if (!note_show) return;
    begin_note_text(dc);
    for (auto& n : notes) {
        const bool printing = view.on_paper;
        // Made again at every painting, so that the size suits this DC and a changed vertical flag
        // or font size takes effect.
        make_note_font(*n, dc, printing);
        draw_one(view, dc, *n, printing ? n->printer_font : n->screen_font, width, height);
    }
}

// Draws the parameter notes whatever the show flag says. Fonts are used as they stand, except that
// a missing printer font is made.
void draw_parameter_notes(const view_context& view, DC& dc, int width, int height) {
    begin_note_text(dc);
    for (auto& n : notes) {
        if (n->type != NOTE_PARAMETERS) continue;
        const bool printing = view.on_paper;
        if (printing && !n->printer_font) make_note_font(*n, dc, true);
        draw_one(view, dc, *n, printing ? n->printer_font : n->screen_font, width, height);
    }
}

// ---- The mouse --------------------------------------------------------------------------------------------

int find_note_at(int x, int y) {
    for (auto& n : notes) {
        const dc_rect& b = n->box;
        if (x < b.left || x > b.right || y < b.top || y > b.bottom) continue;
        under_mouse = n.get();
        frame_on_window(get_main_window(), held_brush, *n);
        return 1;
    }
    return 0;
}

void drag_note(HWND window) {
    if (!under_mouse) return;
    note_record& n = *under_mouse;
    // The frame is drawn in XOR, so drawing it again at the unchanged box removes it. This has to
    // come before the box moves, and the last call then draws it at the new place.
    frame_on_window(window, held_brush, n);
    const int dx = mouse_now.x - mouse_before.x;
    const int dy = mouse_now.y - mouse_before.y;
    // The sideways shift is only summed here, while the height follows at once: 30 pixels down in
    // a drawing 600 high adds 0.05.
    n.pixel_shift += dx;
    n.box.left += dx;
    n.box.right += dx;
    n.box.top += dy;
    n.box.bottom += dy;
    if (draw_height > 0) n.height += float(dy) / float(draw_height);
    frame_on_window(window, held_brush, n);
}

double note_points_per_pixel() {
    return shown_points_per_pixel();
}

void drop_note() {
    if (under_mouse) {
        // Converting the summed shift once loses less to rounding than converting every move: at
        // 0.4 points per pixel, ten single steps would each be cut to 0, while their sum gives 4
        // points.
        under_mouse->point += static_cast<long>(double(under_mouse->pixel_shift) * note_points_per_pixel());
        under_mouse->pixel_shift = 0;
    }
    under_mouse = nullptr;
}

void edit_note(HWND window) {
    // The pick-up ends here and the note becomes the current one, which is what the dialog works
    // on.
    current = under_mouse;
    under_mouse = nullptr;
    note_dialog(window);
    redraw(window);
}

// The opening text is kept in state for Cancel, and state lives only as long as run_dialog runs.
// Returns 1 for result 1, which the OK and delete buttons carry, and 0 for anything else.
int note_dialog(HWND window) {
    note_dialog_state state;
    state.owner = window;
    if (current) state.text_at_opening = current->text;
    return run_dialog(window, NOTE_DIALOG, note_dialog_proc, &state) == 1 ? 1 : 0;
}

void choose_note_font(HWND window) {
    if (current) choose_record_font(window, *current);
}

// ---- The sub-routine
// ----------------------------------------------------------------------------------------

void enter_notes(HWND window) {
    kept_note_show = note_show;
    note_show = 1;
    note_mode = 1;
    set_mode_menu(window, MODE_MENU_NOTE);
    if (!frame_brush) frame_brush = create_solid_brush(FRAME_COLOUR);
    if (!held_brush) held_brush = create_solid_brush(HELD_FRAME_COLOUR);
    show_subroutine_title("Enter Notes");
}

// Clearing the brush handles after deletion lets enter_notes make them anew and keeps draw_one
// from framing with a deleted brush. The title and menu go back to the stacked plot if one is
// shown, otherwise to the main ones.
void leave_notes(HWND window) {
    note_show = kept_note_show;
    note_mode = 0;
    if (frame_brush) delete_object(frame_brush);
    if (held_brush) delete_object(held_brush);
    frame_brush = held_brush = nullptr;
    under_mouse = nullptr;
    if (is_stacked_plot()) {
        show_subroutine_title("Stacked Plot");
        set_mode_menu(window, MODE_MENU_SP);
    } else {
        show_base_title();
        restore_main_menu(window);
    }
}

outcome NO_command(HWND window) {
    enter_notes(window);
    return outcome::done();
}

// ---- The NOTE section
// -----------------------------------------------------------------------------------------

int write_notes(std::FILE* file) {
    if (!file) return 0;
    if (std::fputs("##$NOTE_START\r\n", file) < 0) return 0;
    for (const auto& n : notes) {
        if (std::fprintf(file, "##$NOTE = %d, %d, %ld, %f, %s, %d\r\n", n->type, n->font_size, n->point,
                         double(n->height), n->screen.face_name, n->vertical) < 0)
            return 0;
        if (!write_text_lines(file, n->text)) return 0;
    }
    if (std::fputs("##$NOTE_END\r\n", file) < 0) return 0;
    return std::ferror(file) ? 0 : 1;
}

// Replaces the whole list. Returns 1 at the end line, at a line without a first word or when there
// is no line at all, and 0 when a line is no valid note line or the section stops early; notes
// read up to then stay in the list.
int read_notes(HWND window, std::FILE* file) {
    if (!file) return 0;
    free_notes();
    char line[FILE_LINE + 1];
    if (!read_file_line(line, FILE_LINE, file)) return 1;
    for (;;) {
        // On each pass line holds either the first line of the section or the one that ended the
        // text of the note before.
        const char* start = line + std::strspn(line, " ");
        const size_t word_length = std::strcspn(start, " =");
        const std::string word(start, word_length);
        if (word.empty() || strcasecmp(word.c_str(), "##$NOTE_END") == 0) return 1;
        if (strcasecmp(word.c_str(), "##$NOTE") != 0) return 0;
        note_fields f;
        if (!parse_note_line(start + word_length, f)) return 0;
        std::string text;
        bool more = false;
        for (;;) {
            // The place before the line is remembered so that a line opening the binary data can
            // be given back and read again by whoever comes next.
            const off_t at = ftello(file);
            if (!read_file_line(line, FILE_LINE, file)) break;
            if (ends_header_text(line)) {
                if (at >= 0) fseeko(file, at, SEEK_SET);
                break;
            }
            // The seven characters match both the next note and "##$NOTE_END"; the outer loop
            // tells them apart.
            if (std::strncmp(line, "##$NOTE", 7) == 0) {
                more = true;
                break;
            }
            const char* piece = std::strcmp(line, BLANK_LINE_TEXT) == 0 ? " " : line;
            // Takes off the blank that write_text_lines put before a line beginning with "##".
            if (std::strncmp(piece, " ##", 3) == 0) ++piece;
            text += piece;
            text += "\r\n";
        }
        if (text.size() > NOTE_TEXT_SIZE - 1) text.resize(NOTE_TEXT_SIZE - 1);
        // Weight and italic are not in the note line, so they come from the defaults in force now.
        add_note(window, text.c_str(), 0, f.type, f.size, f.face, f.vertical, f.point, f.height);
        // A section that stops inside a note's text keeps that note but does not count as read.
        if (!more) return 0;
    }
}

// A plain table of the notes without their texts, written only when there are any. The single
// writes go unchecked because the stream keeps its error flag, which is tested at the end.
int write_notes_list(std::FILE* file) {
    if (!has_notes() || !file) return 0;
    std::fputs("##$NOTES_LIST\r\n", file);
    std::fputs("##$ PT1  Type  XOffset  ypos    FontPtsize\r\n", file);
    for (const auto& n : notes)
        std::fprintf(file, "%ld  %d  %d  %f  %d\r\n", n->point, n->type, n->pixel_shift, double(n->height),
                     n->font_size);
    std::fputs("##$END_NOTES_LIST\r\n", file);
    return std::ferror(file) ? 0 : 1;
}

void install_notes_section() {
    install_list_section(list_kind::notes, {[] { return has_notes(); },
                                            [](std::FILE* f, int form) {
                                                // In any other form nothing is written and that
                                                // counts as success.
                                                return form == LIST_FORM_HEADER ? write_notes(f) : 1;
                                            },
                                            [](HWND w, std::FILE* f, int) { return read_notes(w, f); }});
}

// Returns the module to its state at start-up, releasing the fonts and brushes before their
// handles are cleared.
void reset_notes_state() {
    free_notes();
    note_show = kept_note_show = 1;
    note_mode = 0;
    if (frame_brush) delete_object(frame_brush);
    if (held_brush) delete_object(held_brush);
    frame_brush = held_brush = nullptr;
    mouse_now = mouse_before = {};
    defaults = default_font{};
}
