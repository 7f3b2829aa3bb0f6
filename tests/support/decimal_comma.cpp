/*
 * Moves the whole process to a German locale and back, trying two spellings of an installed one
 * before compiling it with localedef.
 */
#include "support/decimal_comma.h"

#include <clocale>
#include <cstdlib>

bool kavo_test::use_decimal_comma_locale(const std::string& folder) {
    for (const char* n : {"de_DE.UTF-8", "de_DE.utf8"})
        if (std::setlocale(LC_ALL, n)) return true;
    std::string cmd = "mkdir -p '" + folder + "' && localedef -i de_DE -f UTF-8 '" + folder +
                      "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return false;
    ::setenv("LOCPATH", folder.c_str(), 1);
    // LOCPATH must be set first, because setlocale searches that folder.
    return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

void kavo_test::restore_c_locale() {
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
}
