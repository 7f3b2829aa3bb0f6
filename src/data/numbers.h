// Small numeric routines: power-of-two tests, minimum, maximum and absolute values, the
// thousands-separated number text, the chemical shift of a plane and the "Stardate" value.
#pragma once

#include <cstdint>

// A calendar time as the system clock gives it (month 1-12, day of week 0 = Sunday).
struct system_time {
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t day_of_week = 0;
    uint16_t day = 0;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t millisecond = 0;
};

// 1 for 2, 4, 8, ... 2^31 (INT32_MIN); 1 itself is not counted.
int16_t is_power_of_two(int32_t n);
// The smallest power of two not below n, at least 1; 0 when n is above 2^30 (none fits).
int32_t next_power_of_two(int32_t n);

int32_t max_int(int32_t a, int32_t b);
int32_t min_int(int32_t a, int32_t b);
float abs_float(float x);
double abs_double(double x);
int32_t abs_int(int32_t n);  // INT32_MIN stays INT32_MIN
float sqrt_float(float x);

// x rounded to an integer with a comma between groups of three digits, right-aligned in 15
// characters ("      1,234,567"); a value that needs more characters is shown whole. The text is
// in result_text_buffer.
char* format_with_commas(double x);

// The chemical shift of plane n (0-based) of dimension 3 of headerA: in ppm when the
// spectrometer frequency is above 0, else in Hz. The planes are sweep width / (points - 1)
// apart; with fewer than two planes every plane lies at the centre.
float plane_to_ppm(long n);

// year + (day of year + fraction of the day) / days in the year; every year divisible by 4 is
// a leap year, milliseconds are not used.
double get_stardate(const system_time& t);
