// The program's own data file: classification, the binary headers of types 1 and 2, the layout
// of the slices, reading a file into the current data set and writing the data set back.
//
// Layout: header, slices (dimension 2 fastest, then 3, then 4; pairs as A0, B0, A1, B1, ...),
// the buffer blocks when saved with buffers (type 3 only), then for types 1 and 2 the text tailer.
// A slice is points[0] complex floats; in a type-1 file each slice follows a 32-bit count word.
// Header words are in machine order; slice floats are byte-reversed on writing when the output
// byte order is 2 or 3 and on reading when the file is not in native order.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "data/cdff_header.h"
#include "data/memory.h"
#include "data/outcome.h"
#include "platform/window_handle.h"

constexpr int32_t CDFF_KEY_WORD = 0x04030201;     // bytes 01 02 03 04 in machine order
constexpr int32_t CDFF_SWAPPED_KEY = 0x01020304;  // written on a machine of the other order
constexpr int TYPE1_HEADER_BYTES = 1032;          // words 0..257
constexpr int TYPE2_HEADER_BYTES = 4104;          // words 0..1025

// -1 missing (with a message unless a link runs or names are being stepped), 0 not a native
// file, 1 a native file (binary or type 3), 2 the variant with word 3 set, 3 the other byte order.
int IsFileCDFF(HWND window, const char* path);
// What IsFileCDFF's box says of a file it cannot open (`reason`, an errno value): every command
// that refuses a missing file says the same, in the window and in a batch run.
std::string file_not_found_text(const char* path, int reason);
// 1 for the key word (native order := 1), 2 for the byte-reversed key (native order := 0), else 0.
int test_key_word(int32_t word);
// Header type of an open file: 1, 2 or 3, or 0 (with a message) for a refused key word. The
// stream is rewound and stays open: the caller owns it.
// The box get_file_header_type shows for a file without the key word.
extern const char* const WRONG_KEY_WORD;
int get_file_header_type(std::FILE* stream);

// 1, or 0 when the whole header cannot be read (the record is then unchanged).
int read_header_type1(std::FILE* stream, cdff_header& header);
int read_header_type2(std::FILE* stream, cdff_header& header);
// Write at the current position; 1 when the whole header was written.
int write_header_type1(std::FILE* stream, const cdff_header& header);
int write_header_type2(std::FILE* stream, const cdff_header& header);
// Rewinds and writes a header of `type` (1, 2, 3; anything else: the header type in force).
int write_header(HWND window, std::FILE* stream, cdff_header& header, int type);

// Typed values: reversed on reading when the native order is 0, on writing when the output byte
// order is 2 or 3. 1 on success.
int read_long(std::FILE* stream, int32_t* value);
int read_float(std::FILE* stream, float* value);
int read_double(std::FILE* stream, double* value);
int write_long(std::FILE* stream, int32_t value);
int write_float(std::FILE* stream, float value);
// The same on an open file descriptor, and raw transfers of all `n` bytes on it.
int write_long_handle(int handle, int32_t value);
int write_float_handle(int handle, float value);
int read_bytes(int handle, void* buffer, long n);
int write_bytes(int handle, const void* buffer, long n);

// Byte offsets of a file described by `header`, in 64 bits.
int64_t get_data_offset(const cdff_header& header);
int64_t get_slice_size(const cdff_header& header);
int64_t get_slice_offset(long n, const cdff_header& header);
int64_t get_tailer_offset(const cdff_header& header);
// The slices a file described by `header` holds: rows x planes x cubes, a pair counting as its two
// rows where the process type has the file read as pairs.
long get_slice_count(const cdff_header& header);

// One slice at the stream's position (type 1: the count word first). 1 when all was read; a
// short read leaves the rest of the vector zero.
int read_slice(std::FILE* stream, fcomplex* vector, const cdff_header& header);
int read_cvector(std::FILE* stream, fcomplex* vector, long n);
// Writes n points (a header type below 2: after the count word). 1 when all was written.
int write_slice(std::FILE* stream, const fcomplex* vector, long n, int header_type);
int write_cvector(std::FILE* stream, const fcomplex* vector, long n);
// `count` vectors of n points one after another, as write_cvector and write_slice would write each
// in turn; long vectors go to the stream's file straight from their memory, and the stream goes
// on after them. 1 when all was written.
int write_cvectors(std::FILE* stream, const fcomplex* const* vectors, long count, long n);
int write_slices(std::FILE* stream, const fcomplex* const* vectors, long count, long n, int header_type);

// Reads the native file at `path` into the current data set, at the arrayed level its process
// type implies. The data set is replaced only when everything was read; a failure says why (in
// its box, when it showed one).
[[nodiscard]] outcome FileRead(HWND window, const char* path);
// FileRead, and on failure also the box `format` (with %s for the path) of the caller; the
// reader's own box, when it showed one, is the reason, else the caller's.
[[nodiscard]] outcome read_file_or_tell(HWND window, const char* path, const char* format);
// Reads every slice of the current level (counts of headerA) from the data offset of `header`.
// The tables are replaced only on success.
[[nodiscard]] outcome read_data_from_file(std::FILE* stream, const cdff_header& header);
// Writes the whole data set of arrayed levels 1 to 4. 1 or 0.
int write_MD_file(HWND window, const char* path);
// Writes one vector of points[0] points as a one-slice data set. 1 or 0.
int FileWrite(HWND window, const char* path, const fcomplex* vector);
