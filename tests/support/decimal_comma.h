// A process-wide locale with a decimal comma, for tests that show numbers in files keep ".".
#pragma once

#include <string>

namespace kavo_test {

// Switches the process to de_DE.UTF-8, building that locale in `folder` (LOCPATH) where the system
// has none but its sources are installed. False when no such locale can be had: the caller skips.
bool use_decimal_comma_locale(const std::string& folder);
// Puts the "C" locale back and forgets LOCPATH.
void restore_c_locale();

}  // namespace kavo_test
