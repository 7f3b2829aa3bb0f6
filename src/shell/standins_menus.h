// Services of other subsystems that the menu commands call, whose owners have not landed yet. Each
// definition (standins_menus.cpp) is weak and does the least its caller needs; an owner that lands
// deletes its entries here and in the .cpp, and menu_commands.cpp includes the owner's header
// instead. The record lets tests see what the menu items asked for.
#pragma once

#include <string>
#include <vector>

#include "platform/window_handle.h"

// ---- Display, printing and metafiles ---------------------------------------------------------------
// The display as a standard metafile (placeable when asked) or an enhanced one (on the printer's
// reference device when asked), into the named file or, with no name, onto the clipboard.
void save_metafile(HWND window, const char* file_name, int placeable);
void write_enhanced_metafile(HWND window, const char* file_name, int printer);
// The page set-up dialog; 1 on OK.
int page_setup_dialog(HWND window);
void print_setup(HWND window);
void get_printer_dc(HWND window);
void IP_display_dialog(HWND window);
void toggle_clip_bottom_projection();
void toggle_clip_left_projection();
void toggle_clip_right_projection();
void toggle_clip_top_projection();
// Edge projections of the 2D display, by edge.
enum projection_edge { EDGE_TOP, EDGE_RIGHT, EDGE_BOTTOM, EDGE_LEFT };
// Asks for a data file and reads its spectrum into that edge's projection; 1 when read.
int load_edge_projection(projection_edge edge, int ask);
void show_edge_projection(projection_edge edge, int shown);
void check_projection_menu();

// ---- Parameter dialogs ------------------------------------------------------------------------------
int open_DisplayBox(HWND window);

// ---- Processing, analysis --------------------------------------------------------------------------
int get_DP_labels_at_top();
int get_DP_snap_to_peak();
void set_DP_snap_to_peak(int on);
void toggle_buffers_outside_BU();

// ---- Shell commands ----------------------------------------------------------------------------------
// The NetTime command; 1 when the clock was set.
int do_NetTime(HWND window);

// ---- What the stand-ins saw ---------------------------------------------------------------------------
struct menus_standin_record {
    // In order: the operation's name, then its arguments separated by blanks ("do_print",
    // "save_metafile <name> 1", "show_edge_projection 2 1").
    std::vector<std::string> calls;
    int NetTime_result = 0;
    // Flags the stand-ins keep.
    int DP_labels_at_top = 0, DP_snap_to_peak = 0;

    void reset() { *this = menus_standin_record{}; }
};
menus_standin_record& menus_standins();
