// Values and texts of the words of old instrument files that the file viewer shows: the floating
// numbers of Aspect computers (two 24-bit words) and the six-bit characters of Aspect (24-bit)
// and Nicolet (20-bit) words. The 20-bit floating pair is decode_1280_float (data/byte_order.h).
#pragma once

#include <cstdint>

// The Aspect floating number in two 24-bit words: an 11-bit two's-complement exponent in bits
// 13..23 of the second word, a 36-bit two's-complement fraction in the first word and the rest
// of the second.
double Aspect_float(int32_t first, int32_t second);

// The four six-bit characters of an Aspect word (fields at bits 18, 12, 6, 0) into `buffer`
// (5 bytes, zero-terminated): a field of 0 is a blank, any other its signed value plus 64; a
// character outside 32..126 becomes ".".
void Aspect_word_text(char* buffer, int32_t word);

// The three six-bit characters of a 20-bit word (fields at bits 12, 6, 0) into `buffer` (4 bytes,
// zero-terminated) by the same rule, except that characters of 32 or less, and 127, are blanks.
void NIC_word_text(char* buffer, int32_t word);
