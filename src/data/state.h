// The data model's state as a whole: every global of the data layer that other files read or
// write, and the reset that puts the layer's state back to the values the program starts with,
// which lets test programs run their cases in any order. The part headers (dataset.h,
// subroutine_state.h, window_state.h, ...) include this one, so their users see the globals as
// before. The sine table is a resource filled at start-up and stays. What a part keeps to itself
// lives in its own file and comes back through the part's reset below.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/cdff_header.h"  // cdff_header, PATH_SIZE
#include "data/memory.h"       // fcomplex, cvpair

struct show_record;        // data/dataset.h
struct zoom_store_tables;  // data/zoom_store.h

// ---- The data set (dataset.h) ---------------------------------------------------------------------

extern cdff_header headerA;  // File A, the current data set
extern cdff_header headerC;  // File C, the output built slice by slice
extern show_record show;

// The slice tables of the arrayed levels: only the current level's holds data, the others are null.
extern fcomplex** cvmxSlices;  // levels 0 (one row) and 1 (one row per slice)
extern cvpair** cvmxPairs;     // level 2
extern fcomplex*** cvmx3D;     // level 3: [plane][slice]
extern fcomplex**** cvmx4D;    // level 4: [cube][plane][slice]

extern int slice_index;
extern int plane_index;
extern int cube_index;
extern int data_modified;

extern char fileA_name[PATH_SIZE];
extern char fileB_name[PATH_SIZE];
extern char fileC_name[PATH_SIZE];
extern char fileA_title[PATH_SIZE];

// File B's name without its folder, beside fileB_name (save.h).
extern char fileB_title[PATH_SIZE];

// File C, the output built slice by slice (filec.h).
extern std::FILE* fileC;  // open while fileC_open is 1
extern int fileC_open;
extern long fileC_slice;             // slices written so far: the index of the next one
extern char fileC_title[PATH_SIZE];  // fileC_name without its folder, as the dialogs give it

// The export file name that macros set (export_file.h). Empty at start-up; only
// set_export_filename and the stepping of its number change it.
extern char export_filename[PATH_SIZE];

// The ten stored zoom regions (zoom_store.h), all 0 at start.
extern zoom_store_tables zoom_store;

// ---- Settings ---------------------------------------------------------------------------------------

// Start folders of the data-file and import dialogs, each ending with a separator. The start-up
// code sets them; remember_data_dir and remember_import_dir follow the files chosen (path_util.h).
extern char data_dir[PATH_SIZE];
extern char import_dir[PATH_SIZE];
// The program's folders, each ending with a separator, set at start-up: the program folder
// (that of the executable), and the first folder of the macro dialog (root_path + "MAC/", or the
// configuration's MACRODIR). Tables, reports and the molecule files are found under root_path.
extern char root_path[PATH_SIZE];
extern char macro_dir[PATH_SIZE];
// The web browser's command for HTML reports (configuration key Browser; "NONE" for none).
extern char browser_path[PATH_SIZE];
// The scratch file whose folder receives every temporary file of the program ("KAVOFILE.TMP" in
// the user's private temp folder), set at start-up.
extern char temp_file_path[PATH_SIZE];

// The text tailer (tailer.h). Read the tailer after every FileRead and undo restore
// (configuration key AUTOTAILER).
extern int16_t auto_tailer_read;
// Write all three list sections even when their lists are empty, so older ones are replaced.
extern int16_t auto_tailer_overwrite;

// The JCAMP-DX form of the native file (jcampdxb.h). 1 while the header of the last tested file
// starts at byte 128, else 0.
extern int header_at_128;
// Y factors of the text form as its ##FACTOR line gives them (the page writer divides by the exact
// ones, jcamp_y_factor). Program-wide, 1.0 at start; only the text form of the header sets them.
extern float real_factor;
extern float imag_factor;

// ---- Sub-routines (subroutine_state.h) ------------------------------------------------------------

// The active sub-routine's title (status-bar part 1) and the base level's ("Base Level").
constexpr int SUBROUTINE_TITLE_SIZE = 80;
extern char subroutine_title[SUBROUTINE_TITLE_SIZE];
extern char base_title[SUBROUTINE_TITLE_SIZE];

// Mode flags tested by the key, Return and mouse handlers.
extern int ZO_active;    // zoom
extern int ID_active;    // integrals
extern int PE_active;    // two-region phasing
extern int PH_active;    // phasing with the mouse (entered and left by the phase commands)
extern int LOOK_active;  // the file viewer (display/look.h)
// Modes and views whose owners are not built yet: only their entries, still to come, set them.
extern int shim_sim_active;  // the shim simulator
extern int BU_active;        // the buffers
extern int AS_active;        // add and subtract

// Which region of the two-region phasing the mouse drags (left button 1, right button 2) and the
// last change of each, in the configured change per pixel.
extern int PE_drag_1, PE_drag_2;
extern int PE_step_1, PE_step_2;
// The integrals' baseline correction (ID key B): on while the mouse drags its offset (bias) and
// tilt (slope); full_integrals shows the integrals over the whole slice meanwhile.
extern int ID_baseline_active;
extern float ID_bias, ID_slope;
extern int full_integrals;

// The read-out cursor of the mouse handlers: 0 none; 1 a cursor is shown (crosshair, or the ID
// cursor line); 2 an ID integral has been begun and waits for its end. Any other value is cleared
// by the next key.
extern int cursor_mode;
// The last button position in client coordinates, y less the tool bar's height.
extern int16_t click_x, click_y;

// 0 at start; the file opening routines then ask before replacing modified data.
extern int16_t expert_mode;

// ---- Macros, links, the command line and the shared texts -------------------------------------------

// Set while a macro or a link runs: no redraw after each command, most questions skipped
// (services.h).
extern int macro_running;
extern int link_running;
// The number of times the running link's string has been typed again (0 on the first pass; the
// shell's link runner counts).
extern int link_pass;
// Set when the running macro named File A or File B (SET FILEA, ASK FILEB ...), so that the save
// commands need no file dialog; the macro runner clears both when a macro starts.
extern int16_t macro_named_A, macro_named_B;

// The typed command line (command_line.h): the prompt ">" and what was typed, zero-terminated.
// Replies appended to the line keep it below COMMAND_LINE_SIZE bytes with the terminator.
constexpr int COMMAND_LINE_SIZE = 512;
extern char command_line[COMMAND_LINE_SIZE];
// 1 while the running command has written its own, more detailed line to the log: the
// interpreter clears it before each command and logs the typed line itself only when it is 0
// (cmdlog.h).
extern int command_logged;

// The one shared text buffer into which messages and replies are formatted (services.h).
constexpr int MESSAGE_BUFFER_SIZE = 2048;
extern char message_buffer[MESSAGE_BUFFER_SIZE];
// The one static text that strip_quotes, format_with_commas and other text routines return; a
// result there is valid until the next call of any of them (text_util.h).
constexpr int RESULT_TEXT_SIZE = 2048;
extern char result_text_buffer[RESULT_TEXT_SIZE];

// ---- The view and the window --------------------------------------------------------------------------

// The sweep-width warning of the axis of dimension 1 (2) has been shown since it was re-armed
// (view_range.h).
extern int axis_warning_shown[2];
// The display modes that commands of every layer test: the 2D intensity or contour display (the
// display's set_2D_display sets it on entering and clears it on leaving), and the worksheet view
// (WindowView), whose flag stays 0 while its owner is not built.
extern int display_2D_on;
extern int window_view_on;

// Size in pixels of the drawing area (window_state.h): the client area (set at every resize), or
// the printable page while printing. At start the screen's size.
extern int draw_width;
extern int draw_height;
// The tool bar's height plus 1 while it is shown, else 0. Drawing and mouse code measure their y
// from this line down.
extern int toolbar_height;

// Every global above, for the test that holds the reset to them: X(name) once each.
// clang-format off
#define KAVO_DATA_RESET_GLOBALS(X) \
    X(headerA) X(headerC) X(show) X(slice_index) X(plane_index) X(cube_index) X(data_modified) \
    X(fileA_name) X(fileB_name) X(fileC_name) X(fileA_title) X(fileB_title) \
    X(fileC) X(fileC_open) X(fileC_slice) X(fileC_title) X(export_filename) X(zoom_store) \
    X(data_dir) X(import_dir) X(root_path) X(macro_dir) X(browser_path) X(temp_file_path) \
    X(auto_tailer_read) X(auto_tailer_overwrite) X(header_at_128) X(real_factor) X(imag_factor) \
    X(subroutine_title) X(base_title) X(ZO_active) X(ID_active) X(PE_active) X(PH_active) X(LOOK_active) \
    X(shim_sim_active) X(BU_active) X(AS_active) X(PE_drag_1) X(PE_drag_2) X(PE_step_1) X(PE_step_2) \
    X(ID_baseline_active) X(ID_bias) X(ID_slope) X(full_integrals) \
    X(cursor_mode) X(click_x) X(click_y) X(expert_mode) \
    X(macro_running) X(link_running) X(link_pass) X(macro_named_A) X(macro_named_B) \
    X(command_line) X(command_logged) X(message_buffer) X(result_text_buffer) \
    X(axis_warning_shown) X(display_2D_on) X(window_view_on) X(draw_width) X(draw_height) X(toolbar_height)
// clang-format on
// The slice tables, which the reset frees (they are not changed byte by byte).
#define KAVO_DATA_SLICE_TABLES(X) X(cvmxSlices) X(cvmxPairs) X(cvmx3D) X(cvmx4D)

// ---- Resources made at start-up (the reset leaves them) ------------------------------------------------

// The integer sine table (sine_table.h): entry i is sin(i x 0.1 degree) x 1,000,000, truncated,
// for i from 0 to 1799. The step is the single-precision pi divided by 1800, so entry 900 is
// 999999.
constexpr int SINE_TABLE_SIZE = 1800;
extern int32_t sine_table[SINE_TABLE_SIZE];

// No data set, no file names, the settings at their defaults, an empty command line, no undo
// steps, no open File C or command log, no sub-routine, macro or link running, no pending mark.
// Services and callbacks that a higher layer installed stay installed.
void reset_data_state();

// The parts whose state is private to their own file.
void reset_undo_state();  // undo.cpp: the slots are forgotten (their files are the caller's)
