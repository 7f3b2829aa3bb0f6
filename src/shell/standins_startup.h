// Services of other subsystems that start-up, the main window procedure and shut-down call, whose
// owners have not landed yet. Each definition (standins_startup.cpp) is weak and does the least
// its caller needs; an owner that lands deletes its entries here and in the .cpp, and the shell
// includes the owner's header instead. The record lets tests see what start-up handed on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/cdff_header.h"  // PATH_SIZE
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/window_handle.h"

// ---- Display, processing, analysis, simulation --------------------------------------------------
int is_2D_display();
int is_LOOK_mode();
void LOOK_move(int n);
void delete_all_PPM_lines();
void close_LOOK_file();
void free_LOOK_text();
void free_LP_clipboard();
void free_MT_regions();
void free_notes();
int clear_projections();
int free_printer_dc();
void destroy_LOOK_menu();
void keep_clipboard_prompt();
void free_Meta_list();
void free_tags();
void free_buffer_storage();
void clear_integrals();
void free_exchange_data();
void clear_LF_lines();
void clear_peak_list();
void free_tables();
void free_AI_segments();
int free_AS_buffer();
int free_histogram_list();
int free_LF_calc_spectrum(HWND window);
int free_compare_markers();
int is_AS_active();
int get_AS_offset();
void set_AS_offset(int offset);
int is_data_table_shown();
void data_table_cursor_up();
void data_table_cursor_down();
void data_table_cursor_left();
void data_table_cursor_right();
void free_molecule_list();
int molecule_list_exists();
void free_QEL_buffers();
void free_water_data();
void free_vspec_sample();
void free_hit_list();
void free_CSA();
int free_DF_buffer();

// ---- What the stand-ins saw ---------------------------------------------------------------------
struct startup_standin_record {
    // In order: "LOOK_move <n>", "AS_offset <n>", "table_up" ... ("table_right").
    std::vector<std::string> calls;
    // Answers of the stand-ins.
    bool LOOK_mode = false, data_table = false, AS_active = false;
    int AS_offset = 0;
    int debug_releases = 0;  // the reporting releases answer this (non-zero: "something was held")

    void reset() { *this = startup_standin_record{}; }
    // Calls that start with `prefix`.
    std::vector<std::string> calls_starting(const std::string& prefix) const;
};
startup_standin_record& startup_standins();
