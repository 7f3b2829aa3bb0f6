/*
 * Runs a stack calculator on the one shared calculator object. Entered values go into register 0
 * and push the others up; an operation on two operands leaves its result in register 0 and pulls
 * the rest down. Arithmetic results pass through finite_result, which alone decides whether the
 * registers change. Integral values are filled from sums over the stored zoom regions or from
 * line-fit areas, and are then copied into registers or memories.
 */
#include "analysis/calculator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>

#include "analysis/line_fit_work.h"
#include "data/dataset.h"
#include "data/zoom_store.h"

calculator_state calculator;

namespace {

bool is_register(int n) {
    return n >= 0 && n < CALC_REGISTER_COUNT;
}
bool is_memory(int n) {
    return n >= 0 && n < CALC_MEMORY_COUNT;
}
bool is_integral(int n) {
    return n >= 0 && n < CALC_INTEGRAL_COUNT;
}

// Register 0 is left out because it already holds the result. Adding with registers 3, 4, 5, 6
// gives 7, 5, 6: the used operand 4 disappears and the top register becomes 0.
void drop_stack() {
    double* r = calculator.registers;
    for (int k = 1; k < CALC_REGISTER_COUNT - 1; ++k) r[k] = r[k + 1];
    r[CALC_REGISTER_COUNT - 1] = 0.0;
}

// For 3 decimals this gives "%15.3f", a value set to the right in 15 characters.
std::string fixed_format(int decimals) {
    return "%15." + std::to_string(decimals) + "f";
}

}  // namespace

void reset_calculator() {
    calculator = calculator_state{};
}

void set_calc_decimals(int n) {
    calculator.decimals = n < 0 ? 0 : (n > 9 ? 9 : n);
    // The format must be rebuilt with the decimals, or calc_value_text would go on showing the old
    // precision.
    calculator.value_format = fixed_format(calculator.decimals);
}

void set_calc_note_name(const char* text) {
    calculator.note_name = text ? text : "";
    if (calculator.note_name.size() > CALC_NOTE_NAME_LIMIT) calculator.note_name.resize(CALC_NOTE_NAME_LIMIT);
}

// An index out of range reads as 0, which the caller cannot tell from a stored 0.
double get_register(int n) {
    return is_register(n) ? calculator.registers[n] : 0.0;
}
double get_memory(int n) {
    return is_memory(n) ? calculator.memory[n] : 0.0;
}
int set_register(int n, double value) {
    if (!is_register(n)) return 0;
    calculator.registers[n] = value;
    return 1;
}
int set_memory(int n, double value) {
    if (!is_memory(n)) return 0;
    calculator.memory[n] = value;
    return 1;
}
int copy_register(int from, int to) {
    if (!is_register(from) || !is_register(to)) return 0;
    calculator.registers[to] = calculator.registers[from];
    return 1;
}
int register_to_memory(int n, int m) {
    if (!is_register(n) || !is_memory(m)) return 0;
    calculator.memory[m] = calculator.registers[n];
    return 1;
}
int memory_to_register(int m, int n) {
    if (!is_memory(m) || !is_register(n)) return 0;
    calculator.registers[n] = calculator.memory[m];
    return 1;
}
int integral_to_register(int k, int n) {
    if (!is_integral(k) || !is_register(n)) return 0;
    calculator.registers[n] = calculator.integrals[k];
    return 1;
}
int integral_to_memory(int k, int m) {
    if (!is_integral(k) || !is_memory(m)) return 0;
    calculator.memory[m] = calculator.integrals[k];
    return 1;
}

int enter_register(double value) {
    double* r = calculator.registers;
    // Runs from the top down so that each value is read before it is overwritten; the old content
    // of register 9 is lost.
    for (int k = CALC_REGISTER_COUNT - 1; k > 0; --k) r[k] = r[k - 1];
    r[0] = value;
    return 1;
}

// The decimals, the value format and the note name are kept, unlike in reset_calculator.
void clear_registers() {
    for (double& v : calculator.registers) v = 0.0;
    for (double& v : calculator.integrals) v = 0.0;
    for (double& v : calculator.memory) v = 0.0;
}

int swap_registers() {
    std::swap(calculator.registers[0], calculator.registers[1]);
    return 1;
}

namespace {

// Register 0 := `result` and the stack dropped when the operation takes two operands: only a finite
// result, as the buffers hold only finite points; else 0 and the registers as they were.
int finite_result(double result, bool drop) {
    // The caller has only computed the result so far, so returning here leaves both operands in
    // place.
    if (!std::isfinite(result)) return 0;
    calculator.registers[0] = result;
    if (drop) drop_stack();
    return 1;
}

}  // namespace

int calc_add() {
    return finite_result(calculator.registers[0] + calculator.registers[1], true);
}
int calc_subtract() {
    // Register 1 holds the value entered earlier: entering 10 and then 4 gives 10 - 4 = 6.
    return finite_result(calculator.registers[1] - calculator.registers[0], true);
}
int calc_multiply() {
    return finite_result(calculator.registers[0] * calculator.registers[1], true);
}
int calc_divide() {
    // Dividing by 0 gives an infinity or a NaN, which finite_result turns down, so no test of the
    // divisor is needed.
    return finite_result(calculator.registers[1] / calculator.registers[0], true);
}
int calc_ln() {
    return finite_result(std::log(calculator.registers[0]), false);
}
int calc_log10() {
    return finite_result(std::log10(calculator.registers[0]), false);
}
int calc_exp() {
    return finite_result(std::exp(calculator.registers[0]), false);
}
int calc_power() {
    // Register 0 is the base, the reverse of the order in subtraction and division: entering 3 and
    // then 2 gives 2 to the power 3 = 8. The stack does not drop, so registers 2 and up stay where
    // they are.
    if (!finite_result(std::pow(calculator.registers[0], calculator.registers[1]), false)) return 0;
    calculator.registers[1] = 0.0;
    return 1;
}
int calc_reciprocal() {
    return finite_result(1.0 / calculator.registers[0], false);
}

int get_integral_values() {
    const long n = headerA.points[0];
    const fcomplex* data = show.cvNMRdata;
    if (!data || n < 2) return 0;
    // The sums are collected here and copied over only after the last region, so that a refused
    // region leaves no half-updated set.
    double sums[CALC_INTEGRAL_COUNT];
    for (int k = 0; k < CALC_INTEGRAL_COUNT; ++k) {
        sums[k] = calculator.integrals[k];
        // A region whose edge is not a finite number names no points: its integral is not a number
        // the calculator holds, and stays as it was.
        if (!std::isfinite(get_zoom_store_x0(k)) || !std::isfinite(get_zoom_store_x1(k))) continue;
        long a = zoom_store_edge_point(get_zoom_store_x0(k));
        long b = zoom_store_edge_point(get_zoom_store_x1(k));
        // The edges of a stored region may come in either order.
        if (a > b) std::swap(a, b);
        if (a < 0) a = 0;
        if (a > n - 1) a = n - 2;
        if (b < 1) b = 1;
        if (b > n - 1) b = n - 1;
        double sum = 0.0;
        // The end point is left out: edges at points 10 and 13 add up points 10, 11 and 12.
        for (long p = a; p < b; ++p) sum += data[p].real();
        // A region over a point that is not a finite number has no integral: none is taken.
        if (!std::isfinite(sum)) return -1 - k;
        sums[k] = sum;
    }
    std::copy(std::begin(sums), std::end(sums), calculator.integrals);
    return 1;
}

int get_LF_areas() {
    // Starts at zero, so entries that LF_areas_to_array does not fill clear the old integral
    // values.
    float areas[CALC_INTEGRAL_COUNT] = {};
    LF_areas_to_array(areas);
    for (int k = 0; k < CALC_INTEGRAL_COUNT; ++k) calculator.integrals[k] = areas[k];
    return 1;
}

std::string calc_value_text(double value) {
    // Wide enough for the largest double in fixed notation: 309 digits, a sign, a point and 9
    // decimals.
    char text[400];
    std::snprintf(text, sizeof text, calculator.value_format.c_str(), value);
    return text;
}

std::string register_note_text(int n) {
    char value[400];
    // Built from the decimals rather than from value_format. With the name "A", 2 decimals and 1.5
    // in the register, the note is "A = ", 11 spaces and "1.50".
    std::snprintf(value, sizeof value, fixed_format(calculator.decimals).c_str(), get_register(n));
    return calculator.note_name + " = " + value;
}
