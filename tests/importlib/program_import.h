// The program's own import of a file, through its driver rather than the library's, so that a
// test can set the two side by side. (The two drivers share a name, so they live in separate
// translation units.)
#pragma once

#include <cstdint>
#include <string>

namespace kavo_test {

struct program_import {
    int16_t code = 0;
    std::string out_path, message;
};

program_import import_with_program(const std::string& in, const std::string& out, const std::string& temp,
                                   const char* keyword);

}  // namespace kavo_test
