// Least stand-ins for services the tailer and File C need from subsystems not built yet (see
// standins_tailer.h). Weak, so an owner's definition wins wherever both are linked.
#include "data/standins_tailer.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "data/cdff_header.h"
#include "data/path_util.h"
#include "data/standins_type3.h"
#include "data/text_util.h"

#define STANDIN __attribute__((weak))

namespace {

// Notes the section and reads up to its end line.
int read_section(const char* name, const char* end, std::FILE* stream) {
    type3_standins().calls.push_back(name);
    char line[201];
    while (read_file_line(line, 200, stream))
        if (strcasecmp(line, end) == 0) return 1;
    return 0;
}

}  // namespace

STANDIN int read_peak_list_file(HWND, std::FILE* stream) {
    return read_section("PEAKLIST", "END_PEAKLIST", stream);
}

STANDIN int read_INTEGRALS_section(std::FILE* stream) {
    return read_section("INTEGRALS", "END_INTEGRALS", stream);
}
