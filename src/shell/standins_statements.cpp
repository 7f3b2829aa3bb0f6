// Weak stand-ins that record their calls (see standins_statements.h).
#include "shell/standins_statements.h"

#include <cstdio>

// Turns each service call made by the macro statements into one line of text in a shared record,
// so a test can compare what a statement did with the text it expects. Arguments pass through the
// text_of overloads, are joined by blanks and appended by note. Operations that return a status
// then answer the record's result, one value for them all. Nothing is calculated or stored:
// register reads and the file test take their answers from what the test placed in the record
// beforehand.
#define STANDIN __attribute__((weak))

statement_standin_record& statement_standins() {
    static statement_standin_record record;
    return record;
}

namespace {

// %g keeps six significant digits and drops trailing zeros: 2.0 becomes "2" and 0.1234567 becomes
// "0.123457". Expected texts must be written that way, and values that differ only beyond the
// sixth digit look the same. The longest results, such as -1.23457e+308, fit well within 32
// characters.
std::string text_of(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}
std::string text_of(int v) {
    return std::to_string(v);
}
// Building a std::string from a null pointer is undefined, so null becomes empty text. The
// recorded call then ends in a blank after the name, just as it does for an empty string.
std::string text_of(const char* v) {
    return v ? v : "";
}
void note(std::string call) {
    statement_standins().calls.push_back(std::move(call));
}
// Read at the time of each call, so a test can change the result between two statements. It starts
// at 1; setting it to 0 changes the answer of all operations that use it.
int answer() {
    return statement_standins().result;
}

}  // namespace

STANDIN void set_zoom_store_x0(int n, double left) {
    note("set_zoom_store_x0 " + text_of(n) + " " + text_of(left));
}
STANDIN void set_zoom_store_x1(int n, double right) {
    note("set_zoom_store_x1 " + text_of(n) + " " + text_of(right));
}
STANDIN void set_LN_points(int n) {
    note("set_LN_points " + text_of(n));
}
STANDIN void set_LN_mdim(int n) {
    note("set_LN_mdim " + text_of(n));
}
STANDIN void set_LN_nsig(int n) {
    note("set_LN_nsig " + text_of(n));
}
STANDIN void set_LN_direction(int forward) {
    note("set_LN_direction " + text_of(forward));
}
STANDIN void set_RD_points(int n) {
    note("set_RD_points " + text_of(n));
}
STANDIN void set_RD_direction(int right) {
    note("set_RD_direction " + text_of(right));
}
STANDIN void set_points_to_average(int n) {
    note("set_points_to_average " + text_of(n));
}
// The window is left out of the recorded text, so expected calls need no handle.
STANDIN void reference_biggest_point(HWND, double hz1, double hz2, int mode) {
    note("reference_biggest_point " + text_of(hz1) + " " + text_of(hz2) + " " + text_of(mode));
}
STANDIN void set_SZ_ppm(double ppm) {
    note("set_SZ_ppm " + text_of(ppm));
}
STANDIN void set_export_filename(const char* name) {
    note("set_export_filename " + text_of(name));
}
STANDIN int increment_export_filename() {
    note("increment_export_filename");
    return answer();
}
STANDIN int set_LF_get_filename(const char* name) {
    note("set_LF_get_filename " + text_of(name));
    return answer();
}
STANDIN int set_LF_write_filename(const char* name) {
    note("set_LF_write_filename " + text_of(name));
    return answer();
}
STANDIN int increment_LF_get_filename() {
    note("increment_LF_get_filename");
    return answer();
}
STANDIN int increment_LF_write_filename() {
    note("increment_LF_write_filename");
    return answer();
}
STANDIN void set_DP_info_string(const char* text) {
    note("set_DP_info_string " + text_of(text));
}
STANDIN void add_integral_range(double first, double second, double third) {
    note("add_integral_range " + text_of(first) + " " + text_of(second) + " " + text_of(third));
}
STANDIN void set_calc_decimals(int n) {
    note("set_calc_decimals " + text_of(n));
}
STANDIN void set_calc_note_name(const char* text) {
    note("set_calc_note_name " + text_of(text));
}
// Records the value but leaves the registers map alone. A later get_register(3) answers what the
// test put under 3, not what was passed here.
STANDIN int set_register(int n, double value) {
    note("set_register " + text_of(n) + " " + text_of(value));
    return answer();
}
STANDIN double get_register(int n) {
    note("get_register " + text_of(n));
    // Looks up with find, since indexing the map would add an entry for a register that was only
    // read. With {3: 2.5} in the map, register 3 gives 2.5 and register 4 gives 0.
    const auto& r = statement_standins().registers;
    const auto it = r.find(n);
    return it == r.end() ? 0.0 : it->second;
}
STANDIN int set_memory(int n, double value) {
    note("set_memory " + text_of(n) + " " + text_of(value));
    return answer();
}
STANDIN void clear_registers() {
    note("clear_registers");
}
STANDIN int calc_add() {
    note("calc_add");
    return answer();
}
STANDIN int calc_subtract() {
    note("calc_subtract");
    return answer();
}
STANDIN int calc_multiply() {
    note("calc_multiply");
    return answer();
}
STANDIN int calc_divide() {
    note("calc_divide");
    return answer();
}
STANDIN int calc_ln() {
    note("calc_ln");
    return answer();
}
STANDIN int calc_log10() {
    note("calc_log10");
    return answer();
}
STANDIN int calc_exp() {
    note("calc_exp");
    return answer();
}
STANDIN int calc_power() {
    note("calc_power");
    return answer();
}
STANDIN int calc_reciprocal() {
    note("calc_reciprocal");
    return answer();
}
STANDIN void show_register_note(int n, int x, int y) {
    note("show_register_note " + text_of(n) + " " + text_of(x) + " " + text_of(y));
}
STANDIN int get_integral_values() {
    note("get_integral_values");
    return answer();
}
STANDIN int get_LF_areas() {
    note("get_LF_areas");
    return answer();
}
STANDIN int enter_register(double value) {
    note("enter_register " + text_of(value));
    return answer();
}
STANDIN int register_to_memory(int n, int m) {
    note("register_to_memory " + text_of(n) + " " + text_of(m));
    return answer();
}
STANDIN int copy_register(int n, int m) {
    note("copy_register " + text_of(n) + " " + text_of(m));
    return answer();
}
STANDIN int memory_to_register(int n, int m) {
    note("memory_to_register " + text_of(n) + " " + text_of(m));
    return answer();
}
STANDIN int integral_to_register(int n, int m) {
    note("integral_to_register " + text_of(n) + " " + text_of(m));
    return answer();
}
STANDIN int integral_to_memory(int n, int m) {
    note("integral_to_memory " + text_of(n) + " " + text_of(m));
    return answer();
}
STANDIN int extract_ppm_region(double first, double second) {
    note("extract_ppm_region " + text_of(first) + " " + text_of(second));
    return answer();
}
STANDIN int ZZ_file_unchanged() {
    note("ZZ_file_unchanged");
    auto& s = statement_standins();
    // The hook runs before the counter is looked at, so it can still change the answer of this
    // very call, for instance by setting unchanged_tests to 0 to end a wait.
    if (s.on_unchanged_test) s.on_unchanged_test();
    // Counts down to 0 and stays there: a start value of 2 gives the answers 1, 1, 0, 0. A caller
    // that loops while the file is unchanged therefore comes to an end, unless the hook keeps
    // raising the counter.
    if (s.unchanged_tests <= 0) return 0;
    --s.unchanged_tests;
    return 1;
}
STANDIN int delete_file_dialog(HWND, const char* name) {
    note("delete_file_dialog " + text_of(name));
    return answer();
}
