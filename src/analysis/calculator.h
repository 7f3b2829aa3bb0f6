// The calculator: a stack of ten registers (register 0 is the answer), a hundred memories and ten
// integral values, driven by the CALC dialog (MA) and by the macro keywords DO/SET/ASK MATH. The
// integral values come from the stored zoom regions or the line-fit areas. Nothing is saved in a
// file; the values live for the whole run.
#pragma once

#include <string>

#include "analysis/state.h"

constexpr int CALC_NOTE_NAME_LIMIT = 254;

// The calculator's registers, memories, integral values and settings (calculator_state,
// calculator) are analysis state (analysis/state.h).

// Everything back to the start values.
void reset_calculator();

// Accessors: an index outside 0..9 (registers, integral values) or 0..99 (memories) makes them
// return 0 and change nothing; setters return 1 when they stored.
void set_calc_decimals(int n);  // clamped to 0..9; the value format follows
void set_calc_note_name(const char* text);
double get_register(int n);
double get_memory(int n);
int set_register(int n, double value);
int set_memory(int n, double value);
int copy_register(int from, int to);
int register_to_memory(int n, int m);
int memory_to_register(int m, int n);
int integral_to_register(int k, int n);
int integral_to_memory(int k, int m);
// Registers 9..1 := 8..0, then register 0 := value.
int enter_register(double value);
// Registers, integral values and memories to 0.
void clear_registers();
// Registers 0 and 1 exchanged.
int swap_registers();

// Two operands: register 0 := 0 + 1, 1 - 0, 0 x 1, 1 / 0; then the stack drops (1..8 := 2..9,
// 9 := 0). Each operation here gives 1, or 0 with the registers as they were when its result is
// not a finite number (a division by 0, the logarithm of 0 or of a negative number, an overflow).
int calc_add();
int calc_subtract();
int calc_multiply();
int calc_divide();
// One operand, on register 0; the power takes register 1 as exponent and clears it.
int calc_ln();
int calc_log10();
int calc_exp();
int calc_power();
int calc_reciprocal();

// Integral value k := the sum of the real parts of points a..b-1 of the current slice, a and b the
// points of stored zoom region k's edges (ordered, a held in 0..N-2, b in 1..N-1). 0 without data;
// -1 - k, with every integral as it was, when region k's sum is not a finite number.
int get_integral_values();
// The ten integral values := the areas of the first ten line-fit lines, 0 after the last line.
int get_LF_areas();

// A value as the calculator shows it (value_format).
std::string calc_value_text(double value);
// The text of a note for register n: the note name, " = " and the value in 15 characters with the
// set decimals.
std::string register_note_text(int n);
