/*
 * Finds the printer library in the directory of the running executable, loads it, and asks its one
 * exported function for the table of printer functions.
 */
#include "platform/qt/printer_module.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/system.h"

const printer_module* printer_functions() {
    // A null result is kept too, so a failed load is not tried again.
    static const printer_module* const functions = [] {
        // The module is built beside the program (and beside the test and benchmark programs).
        const std::string path =
            (std::filesystem::path(executable_path()).parent_path() / "libkavo_printer.so").string();
        using entry = const printer_module* (*)();
        const auto get =
            reinterpret_cast<entry>(find_symbol(load_library(path.c_str()), "kavo_printer_module"));
        if (!get) std::fprintf(stderr, "Cannot load the printer module %s\n", path.c_str());
        return get ? get() : nullptr;
    }();
    return functions;
}
