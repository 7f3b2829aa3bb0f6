// Conversions of native data files whose numbers are not in the form the reader takes: files
// written with the other byte order, files with 32-bit integer samples, and the exchange of real
// and imaginary parts. Each copies the input to the output word by word; header texts and the
// text tailer after the slices are copied as they are.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class import_probe;

// With `exchange` 1 the two values of every point change places; any other value copies every
// word unchanged. 1 on success, 0 after a warning when a file is missing or cannot be written.
int CDFF_DOS_convert(std::FILE* input, std::FILE* output, int exchange);

// Reverses the bytes of every numeric word: the header's numbers, the count words and the
// samples. A file that does not start with the reversed key word has every word reversed.
int16_t CDFF_UNIX_convert(std::FILE* input, std::FILE* output);

// Turns 32-bit integer samples into floats and clears the integer mark (word 3) of the copy.
int16_t CDFF_INT_convert(std::FILE* input, std::FILE* output);

// The copy that a native file of `code` needs: CDFFDOS exchanges the two values of every point,
// CDFFINT turns integer samples into floats, FELIXNEW and CDFFUNIX reverse every word. 1, or 0
// after a warning.
int convert_native_file(int code, std::FILE* input, std::FILE* output);

// Why the file in `probe` is not of the form `code` names: it does not begin with that form's key
// word (reversed for CDFFUNIX and FELIXNEW; plain, with the integer mark for CDFFINT). Empty when
// it is.
std::string native_form_refusal(const import_probe& probe, int code);

// Why the file in `probe` cannot be copied as a native file of `code`, or empty when it can: it
// must begin with the key word that form carries (reversed for CDFFUNIX and FELIXNEW; plain, with
// the integer mark for CDFFINT) and give at least one point and hold samples after its header.
std::string native_copy_refusal(const import_probe& probe, int code);
