// The one reading of a number word that every command's reader shares (data/command_args.h and the
// processing layer's argument check).
#pragma once

// Decimal only: an optional sign, digits with an optional point and an optional exponent ("0x10"
// and "1p3" are no numbers), or "inf" / "nan" as what they name, for the reader to refuse as not
// finite. False, *value unchanged, for anything else.
bool decimal_word(const char* word, double* value);
