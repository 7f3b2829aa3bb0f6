// Meta Objects: pictures laid over the display - views of the spectrum recorded with enlarged
// fonts, pictures pasted from the clipboard and metafile files (a logo) - each placed by fractions
// of the drawing area so it keeps its place on the screen, on paper and in a recorded metafile.
// The MO sub-routine adds, selects, deletes and places them; the paint dispatcher draws them after
// the data; the file-based ones travel with the data in MO_LIST sections.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "data/outcome.h"
#include "display/geometry.h"
#include "platform/dc.h"
#include "platform/metafile.h"
#include "platform/window_handle.h"

struct view_context;

constexpr int MO_NAME_SIZE = 260;

struct Meta_object {
    int16_t SHOW = 1;
    // Drawing size when the object was made, and the size of its picture's drawing area (0 for
    // objects from files).
    int32_t ScreenX = 0, ScreenY = 0;
    int32_t PlotX = 0, PlotY = 0;
    // Left, top, width and height as fractions of the drawing width and height.
    float X0 = 0.25f, Y0 = 0.25f, XW = 0.25f, YW = 0.25f;
    // Empty for recorded views and pasted pictures; a full path, a name in File A's folder or a
    // name that begins with %KavoRoot% (the program folder).
    char FileName[MO_NAME_SIZE] = {};
    // The picture in memory, at most one of them: a standard one is played with the drawing's
    // area laid onto the object's rectangle (its own window, if it sets one, taking over), an
    // enhanced one with its frame stretched over the rectangle.
    std::shared_ptr<metafile_picture> standard;
    std::shared_ptr<metafile_picture> enhanced;
};

// ---- The list -----------------------------------------------------------------------------------
// Appends an entry with the defaults, which becomes current; 0 (after the box META_MEMORY_SHORT)
// without memory.
int add_Meta_list();
inline constexpr const char* META_MEMORY_SHORT = "Could not allocate memory in add_Meta_list";
int count_Meta_objects();
int has_Meta_list();
Meta_object* Meta_object_at(int index);  // null past the end
Meta_object* current_Meta_object();      // null when none
// The next (previous) entry becomes current; refused at the end (the first) and with no entry,
// which the key's report beeps for.
outcome next_Meta_object();
outcome previous_Meta_object();
// Removes the current entry; the one before it becomes current (for the first, its successor).
// Refused with no entry.
outcome delete_Meta_object();
void free_Meta_list();

// ---- The MO sub-routine -------------------------------------------------------------------------
int is_MO_mode();
// Leaves the other sub-routines and enters MO; the helper dialog opens when open_helper is set
// (helper windows on) and no macro or link runs.
void enter_MO(HWND window, int open_helper);
// Return: back to the main menu and title, the helper closed.
void leave_MO(HWND window);
// The modeless "MO_HELPER" dialog (null when closed).
HWND MO_helper_dialog(HWND window);
HWND get_MO_helper();
// Font factor of recorded views (3.0 at start).
float get_MO_scale();

// Keys. A: the current view recorded as a new object; C: the clipboard's picture as a new object;
// I: a metafile file chosen in the open dialog (or `name`) as a new object. Done when added;
// cancelled when no file was chosen; else failed with the reason.
outcome add_MO_view(HWND window);
outcome paste_Meta_object(HWND window);
outcome load_Meta_object(HWND window, const char* name);
// S: the current object's frame drawn in XOR on the window.
void show_Meta_object_frame(HWND window);

// ---- Drawing and placing ------------------------------------------------------------------------
// Every shown object in list order; in MO (not while printing) the count and the current frame.
void draw_Meta_objects(const view_context& view, DC& dc, int width, int height);
// The current object's frame (the first becomes current when none is) as the rubber band.
void frame_Meta_object(DC& dc);
// The rubber band's rectangle into the current object's position and size.
void set_Meta_object_rect(const drag_rect_record& rect);

// ---- Files ----------------------------------------------------------------------------------------
// A MetaObjectFile line of the configuration: a name and X0, Y0, XW, YW. 1 when an object was
// added.
int read_MO_ini_entry(HWND window, const char* line);
// The MO_LIST section: mode 0 the text tailer, 1 the type-3 header, 2 the archive's short form.
// 0 when the list is empty (nothing written) or a write failed.
int write_Meta_list(std::FILE* file, int mode);
// Replaces the list by the section after its first line; mode 1 the type-3 header form. 1, or 0
// when the section is cut short before its entries or an entry cannot be added.
int read_Meta_list(std::FILE* file, int mode);

// Makes the Meta Objects the owner of the MO_LIST sections. %KavoRoot% in their file names is
// the program folder (root_path).
void install_Meta_objects();

// No objects, not in MO, the helper closed, the factor 3.0.
void reset_Meta_objects_state();
