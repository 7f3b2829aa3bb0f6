// The words of old instrument files: 24-bit words of Bruker Aspect files (three bytes, most
// significant first, or least significant first in byte-swapped copies) and 20-bit words of
// Nicolet and GE 1280 files (two words packed in five big-endian bytes, or one word in the low 20
// bits of a big-endian 32-bit integer in NicNet copies). Both are two's complement and come back
// sign-extended.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

class import_probe;

// Aspect word n (bytes 3n to 3n + 2) of the file; 0 when the file ends before it.
int32_t ASPECT_read_word(std::FILE* file, int64_t n, int swapped);
// Nicolet word n; `nicnet` selects the NicNet packing. 0 when the file ends before it.
int32_t NIC_read_word(std::FILE* file, int64_t n, int nicnet);

// The same from a probe; nothing when the file ends before the word.
std::optional<int32_t> aspect_word(const import_probe& probe, int64_t n, bool swapped);
std::optional<int32_t> nic_word(const import_probe& probe, int64_t n, bool nicnet);

// The words from their bytes: three Aspect bytes as stored; the three Nicolet bytes that hold an
// even word (its 20 bits are the upper ones) or an odd word (the lower 20 of bytes 2-4 of its
// pair); the four bytes of a NicNet word.
int32_t aspect_word_of(const unsigned char bytes[3], bool swapped);
int32_t nic_word_of(const unsigned char bytes[3], bool odd);
int32_t nicnet_word_of(const unsigned char bytes[4]);

// The form of Bruker Aspect file that word 0 names: 11 plain, 19 byte-swapped, 29 BrukNet header
// (the swapped magic whose first 32-bit word is the plain magic), 20 Ethernet transfer copy, 64
// single-file 32-bit copy; 0 for any other word.
int16_t aspect_magic_code(const import_probe& probe);
