// The key table of the configuration reader: every key in the order it is compared, each with the
// step that hands its value to the owning setter.
#pragma once

#include <cstddef>
#include <cstdio>
#include <span>

#include "platform/window_handle.h"

// What a key's step gets: the main window, the file (font and Meta Object entries read the lines
// after the key line) and the value of the key line.
struct ini_entry {
    HWND window = nullptr;
    FILE* file = nullptr;
    const char* value = "";
};

// One key: its name (compared without regard to case, held in place), its step by number among the
// table's steps and two small arguments the step reads (a slot, level or colour component), so that
// numbered families share one step. The table holds no pointer (data/numbered_forms.h).
inline constexpr size_t INI_KEY_NAME_SIZE = 24;

struct ini_key {
    char name[INI_KEY_NAME_SIZE];
    unsigned short step;
    int a = 0;
    int b = 0;

    // Hands the entry to the key's step.
    void apply(ini_entry& entry) const;
};

std::span<const ini_key> ini_key_table();

// Reads the next line of the file as it is (no comment skipping), at most 255 characters, into a
// buffer of INI_TEXT_SIZE. False when no line can be read.
bool read_ini_raw_line(FILE* file, char* line);
