// The one reading of a number word that every reader shares: a command's words (data/command_args.h
// and the processing layer's argument check) and every value of a text header, in the native
// reader and in every translator of the import.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

// The length of the decimal number `text` begins with: an optional sign, digits with at most one
// point among them (one digit at least), and an optional exponent (e or E, an optional sign,
// digits). 0 when it begins with none; "0x10" begins with "0", "1e" with "1".
size_t decimal_length(std::string_view text);

// Decimal only: an optional sign, digits with an optional point and an optional exponent ("0x10"
// and "1p3" are no numbers), or "inf" / "nan" as what they name, for the reader to refuse as not
// finite. False, *value unchanged, for anything else.
bool decimal_word(const char* word, double* value);

// The number a header value gives. The whole token (blanks, tabs and line ends around it allowed)
// is a decimal number as decimal_length reads it, or it is no number: NaN. A decimal comma
// ("300,13"), a letter ("40Q.112"), hex ("0x10"), "nan", "inf" and bytes after the number all make
// it no number; a format's reader splits a line into its fields only after it knows the value is
// a number. A decimal number beyond the double range reads as infinite of its sign (1e999), one
// too small for it as 0. The same whatever locale the program runs in.
double header_number(std::string_view token);

// A header word that chooses how the samples are decoded (a byte order, a word size, a data type,
// a packing flag): its whole token is a number as header_number reads it, with no fraction, that
// is one of `values`. False, *value unchanged, for anything else ("2x9", "nan", "2,0", "0x2",
// "1.5", "1e30", nothing, or a whole number outside the set), so that no such word is read as a
// default. number_choice does the same for a value a binary header holds as a number.
bool header_choice(std::string_view token, std::initializer_list<int> values, int* value);
bool number_choice(double number, std::initializer_list<int> values, int* value);
