// Services of other subsystems that the macro statements SET, DO and ASK call, whose owners have
// not landed yet. Each definition (standins_statements.cpp) is weak, records its call and gives
// the answer the record holds; an owner that lands deletes its entries here and in the .cpp, and
// the statements include the owner's header instead.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/window_handle.h"

// ---- Display, plotting and printing ---------------------------------------------------------------
// Edges of stored zoom region n (0..9).
void set_zoom_store_x0(int n, double left);
void set_zoom_store_x1(int n, double right);

// ---- One-dimensional processing -----------------------------------------------------------------
void set_LN_points(int n);
void set_LN_mdim(int n);
void set_LN_nsig(int n);
void set_LN_direction(int forward);
void set_RD_points(int n);
void set_RD_direction(int right);
void set_points_to_average(int n);
void reference_biggest_point(HWND window, double hz1, double hz2, int mode);
void set_SZ_ppm(double ppm);

// ---- Exchange formats -----------------------------------------------------------------------------
void set_export_filename(const char* name);
int increment_export_filename();

// ---- Spectrum analysis ------------------------------------------------------------------------------
int set_LF_get_filename(const char* name);
int set_LF_write_filename(const char* name);
int increment_LF_get_filename();
int increment_LF_write_filename();
void set_DP_info_string(const char* text);
void add_integral_range(double first, double second, double third);
// The calculator: registers 0..9, memories 0..99, integrals 0..9.
void set_calc_decimals(int n);
void set_calc_note_name(const char* text);
int set_register(int n, double value);
double get_register(int n);
int set_memory(int n, double value);
void clear_registers();
int calc_add();
int calc_subtract();
int calc_multiply();
int calc_divide();
int calc_ln();
int calc_log10();
int calc_exp();
int calc_power();
int calc_reciprocal();
void show_register_note(int n, int x, int y);
int get_integral_values();
int get_LF_areas();
int enter_register(double value);
int register_to_memory(int n, int m);
int copy_register(int n, int m);
int memory_to_register(int n, int m);
int integral_to_register(int n, int m);
int integral_to_memory(int n, int m);

// ---- Data model ---------------------------------------------------------------------------------------
int extract_ppm_region(double first, double second);
// 1 while the watched file's last-write time is the one seen at the previous call.
int ZZ_file_unchanged();
// Deletes a file as the file-delete command does.
int delete_file_dialog(HWND window, const char* name);

// ---- What the stand-ins saw and answer --------------------------------------------------------------
struct statement_standin_record {
    // Every call, as "<name> <arguments>" (reals with %g).
    std::vector<std::string> calls;
    int result = 1;                           // what the int-returning operations answer
    std::map<int, double> registers;          // what get_register answers (0 for the others)
    int unchanged_tests = 0;                  // ZZ_file_unchanged answers 1 this many times, then 0
    std::function<void()> on_unchanged_test;  // runs at each ZZ_file_unchanged

    void reset() { *this = statement_standin_record{}; }
};
statement_standin_record& statement_standins();
