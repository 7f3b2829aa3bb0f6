// Byte-order reversal of 16-, 32- and 64-bit values, the VAX F-floating format, and the readers of
// single samples used by the binary file viewer and the import driver. The machine is
// little-endian; every routine takes and returns values, never pointers.
#pragma once

#include <cstdint>
#include <cstdio>

int32_t swap_long(int32_t value);
// The word with its four bytes reversed, read as a float.
float swap_float(uint32_t word);
// The 64-bit value whose low word is `low` and high word `high`, all eight bytes reversed, read
// as a double.
double swap_double(uint32_t low, uint32_t high);
int16_t swap_short(int16_t value);
// The 64-bit integer (low, high) with all eight bytes reversed.
int64_t swap_long_pair(uint32_t low, uint32_t high);
// The two 16-bit halves exchanged: bytes 0 1 2 3 become 2 3 0 1.
uint32_t swap_halves(uint32_t word);
// A VAX F-floating word as read from a file, converted to an IEEE float.
float vax_float(uint32_t word);

// The 32-bit word (machine order) at byte 4n of the stream; 0 when it cannot be read.
int32_t read_long_at(FILE* stream, long n);
// Sample n of a file of packed 20-bit samples (layout 0: two in five bytes; layout 1: the low
// 20 bits of big-endian words), sign-extended; 0 when it cannot be read or the layout is unknown.
int32_t read_20bit_packed(int handle, long n, int layout);
// A value of the "1280" layout from its two samples.
double decode_1280_float(int32_t a, int32_t b);
// Sample n of a file of 24-bit samples, little-endian when `little` is non-zero, sign-extended;
// 0 when it cannot be read.
int32_t read_24bit(int handle, long n, int little);
