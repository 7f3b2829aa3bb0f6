// Notes: blocks of text placed on the display at a data point and a fraction of the drawing
// height, each in its own font and colour, horizontal or turned by 90 degrees. The parameter note
// (type 1) holds the parameter listing. The notes sub-routine (NO) adds, drags, edits and deletes
// them; the paint dispatcher draws them; the type-3 header saves them in a NOTE section.
#pragma once

#include <cstdio>
#include <string>

#include "data/outcome.h"
#include "platform/dc.h"
#include "platform/window_handle.h"

struct view_context;

// Room of a note's text, terminator included; the NOTE dialog takes at most NOTE_EDIT_LIMIT.
constexpr int NOTE_TEXT_SIZE = 4096;
constexpr int NOTE_EDIT_LIMIT = 1023;
constexpr int NOTE_FACE_LIMIT = 31;

enum note_type : int { NOTE_ORDINARY = 0, NOTE_PARAMETERS = 1 };

struct note_record {
    long point = 0;  // data point (dimension 1) of the left edge
    int type = NOTE_ORDINARY;
    int pixel_shift = 0;  // horizontal pixels moved during a drag
    float height = 0;     // y of the text's top as a fraction of the drawing height
    dc_rect box{};        // left, top, right, bottom in pixels, measured when drawn
    int font_size = 0;    // tenths of a point
    int vertical = 0;
    log_font screen{};
    log_font printer{};
    COLORREF colour = 0;
    HFONT screen_font = nullptr;
    HFONT printer_font = nullptr;
    std::string text;  // lines separated by CR LF, at most NOTE_TEXT_SIZE - 1 characters
};

int has_notes();
int note_count();
// The notes in creation order (null past the end), the current one (null when none).
note_record* note_at(int index);
note_record* current_note();

int get_note_show();
void set_note_show(int on);
int is_note_mode();
void set_note_mode(int on);
void set_note_position(int x, int y);

// NO (and N of the stacked plot): the notes sub-routine; Return leaves it.
void enter_notes(HWND window);
void leave_notes(HWND window);
outcome NO_command(HWND window);

// The default note font (NoteFont): face, size in tenths of a point, weight, italic flag.
void set_note_font(const char* face, int size, int weight, int italic);
struct note_font_setting {
    std::string face;
    int size = 0;
    int weight = 0;
    int italic = 0;
};
note_font_setting get_note_font();

// Appends a note, which becomes the current one: size 0 and a null face take the default font.
// With show_dialog the NOTE dialog opens for it. Null when there is no room.
note_record* add_note(HWND window, const char* text, int show_dialog, int type, int font_size,
                      const char* face, int vertical, long point, float height);
// A new note where the mouse is, with the dialog.
void add_note_at(HWND window, int x, int y);
// Key A: a new note at half height in the middle of the points shown, with the dialog.
void add_middle_note(HWND window);
// The parameter listing into every parameter note; a new one at the top left when there is none.
void parameters_to_note(HWND window);

void draw_notes(const view_context& view, DC& dc, int width, int height);
void draw_parameter_notes(const view_context& view, DC& dc, int width, int height);
// The text line by line from (x, y); measures the note's box.
void draw_note_text(note_record& note, DC& dc, int x, int y);

void free_notes();
void delete_current_note();
// 1 when the note was in the list (and is gone), else 0.
int delete_note(note_record* note);

// The mouse in the notes sub-routine.
int find_note_at(int x, int y);
void drag_note(HWND window);
void drop_note();
// Points of dimension 1 a pixel of the drawing width moves a note by.
double note_points_per_pixel();
void edit_note(HWND window);
// The NOTE dialog on the current note; its result (1 OK or Delete, 0 Cancel).
int note_dialog(HWND window);
void choose_note_font(HWND window);

// The NOTE section of the type-3 header: written after the command log; read from just after
// its first line. 1 or 0.
int write_notes(std::FILE* file);
int read_notes(HWND window, std::FILE* file);
// The list as a table; 0 when there are no notes.
int write_notes_list(std::FILE* file);
// Makes the notes the owner of the NOTE sections of native files.
void install_notes_section();

// No notes, shown, not in the sub-routine, the default font.
void reset_notes_state();
