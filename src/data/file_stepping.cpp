// File-name stepping and FindFile state (see file_stepping.h).
#include "data/file_stepping.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/dataset.h"
#include "data/path_util.h"
#include "data/services.h"

namespace {
int name_step_count = 0;
int in_find = 0;
char find_target_dir[PATH_SIZE] = "";
}  // namespace

int get_name_step_count() {
    return name_step_count;
}
void set_name_step_count(int n) {
    name_step_count = n;
}

int get_in_find() {
    return in_find;
}
void set_in_find(int flag) {
    in_find = flag;
}
const char* get_find_target_dir() {
    return find_target_dir;
}
void set_find_target_dir(const char* folder) {
    std::snprintf(find_target_dir, PATH_SIZE, "%s", folder ? folder : "");
}

namespace {

// Where the file's own name begins: after the last separator of the path.
size_t name_start(const std::string& path) {
    for (size_t i = path.size(); i > 0; --i)
        if (is_path_separator(path[i - 1])) return i;
    return 0;
}

// name := the first `at` characters of it, `number` and the text from `rest` on; false when that
// would not fit the buffer.
bool put_number(char* name, size_t at, const char* number, const std::string& rest) {
    const std::string text = std::string(name, at) + number + rest;
    if (text.size() >= PATH_SIZE) return false;
    std::memcpy(name, text.c_str(), text.size() + 1);
    return true;
}

// "name-7.jdf": the number after the last "-" of the name, 0 to 10000, moved by one (`step`).
bool step_jdf(char* name, size_t start, size_t dot, int step) {
    const std::string path(name);
    const size_t dash = path.rfind('-', dot);
    if (dash == std::string::npos || dash < start) return false;
    const std::string digits = path.substr(dash + 1, dot - dash - 1);
    const long number = std::strtol(digits.c_str(), nullptr, 10);
    if (number < 0 || number > 10000 || number + step < 0) return false;
    char text[32];
    const int width = static_cast<int>(std::min<size_t>(digits.size(), 8));
    std::snprintf(text, sizeof text, "%0*ld", width, number + step);
    return put_number(name, dash + 1, text, path.substr(dot));
}

// "name.009": the digits after the last "." of the name, stepped by n (down: n is negative) with their
// count kept; a one- or two-digit number gains a digit on reaching 10 or 100 upwards and loses one
// on reaching 9 or 99 downwards.
bool step_extension(char* name, size_t dot, long long n, bool up) {
    const std::string path(name);
    const std::string digits = path.substr(dot + 1);
    long long number = 0;
    if (__builtin_add_overflow(std::strtoll(digits.c_str(), nullptr, 10), n, &number) || number < 0)
        return false;
    size_t width = digits.size();
    if (up && width < 3 && (number == 10 || number == 100)) ++width;
    if (!up && width < 3 && width > 0 && (number == 9 || number == 99)) --width;
    // A number is written with at least as many digits as it had: "f.0001" steps to "f.0002".
    char text[72];
    if (width >= 1 && width < sizeof text - 1)
        std::snprintf(text, sizeof text, "%0*lld", static_cast<int>(width), number);
    else
        std::snprintf(text, sizeof text, "%lld", number);
    return put_number(name, dot + 1, text, "");
}

// Both directions: `up` chooses the ".jdf" step and the warning's word.
int step_file_name(char* name, long long n, bool up) {
    if (!name || !name[0]) {
        warning_box(up ? "Blank file name for incrementing ??" : "Blank file name for decrementing ??");
        return 0;
    }
    const std::string path(name);
    const size_t start = name_start(path);
    // Only a dot inside the file's own name, after its first character, starts its number: a dot
    // in a folder name does not.
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot <= start) return 0;
    const bool jdf = strcasecmp(path.c_str() + dot, ".jdf") == 0;
    if (!(jdf ? step_jdf(name, start, dot, up ? 1 : -1) : step_extension(name, dot, n, up))) return 0;
    name_step_count += up ? 1 : -1;
    return 1;
}

}  // namespace

int increment_file_name(char* name, int n) {
    return step_file_name(name, n, true);
}

int decrement_file_name(char* name, int n) {
    return step_file_name(name, -static_cast<long long>(n), false);
}

void reset_file_stepping() {
    name_step_count = 0;
    in_find = 0;
    find_target_dir[0] = '\0';
}
