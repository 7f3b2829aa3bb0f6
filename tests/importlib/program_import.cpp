/*
 * Runs one conversion through the program's driver and returns its code, with the output path and
 * message as the call left them in their buffers.
 */
#include "program_import.h"

#include <cstdio>

#include "import/import_formats.h"
#include "import/tranauto.h"

kavo_test::program_import kavo_test::import_with_program(const std::string& in, const std::string& out,
                                                         const std::string& temp, const char* keyword) {
    char in_path[IMPORT_PATH_SIZE], out_path[IMPORT_PATH_SIZE], message[IMPORT_MESSAGE_SIZE] = "";
    // snprintf cuts an overlong path to fit and still terminates it.
    std::snprintf(in_path, sizeof in_path, "%s", in.c_str());
    std::snprintf(out_path, sizeof out_path, "%s", out.c_str());
    program_import result;
    result.code = cdff_main(nullptr, in_path, out_path, temp.c_str(), 0, keyword, message, 1, 0);
    result.out_path = out_path;
    result.message = message;
    return result;
}
