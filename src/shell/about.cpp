#include "shell/about.h"

#include <cstdio>
#include <cstring>

#include "platform/system.h"

namespace {

// The system code of the current family of systems, which takes the modern branch wherever the
// code is tested (HTML help among them).
constexpr int16_t CURRENT_SYSTEM = 3;

char version_text[128] = "";

// __DATE__ ("Mmm dd yyyy") as month, day and year.
void build_date(int* month, int* day, int* year) {
    static const char* const MONTHS = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const char* date = __DATE__;
    char name[4] = {};
    *month = *day = *year = 0;
    if (std::sscanf(date, "%3s %d %d", name, day, year) != 3) return;
    const char* found = std::strstr(MONTHS, name);
    if (found) *month = static_cast<int>(found - MONTHS) / 3 + 1;
}

}  // namespace

std::string os_version_line(const std::string& description) {
    char system[64] = "";
    int major = 0, minor = 0;
    if (std::sscanf(description.c_str(), "%63s %d.%d", system, &major, &minor) != 3) return description;
    char line[128];
    std::snprintf(line, sizeof line, "%s %d.%d", system, major, minor);
    return line;
}

int16_t get_os_version() {
    return CURRENT_SYSTEM;
}

// Read from the system when first asked for (the About box), not at every start.
const char* get_os_version_text() {
    if (!version_text[0])
        std::snprintf(version_text, sizeof version_text, "%s", os_version_line(os_version_text()).c_str());
    return version_text;
}

std::string about_box_text(int field) {
    if (field == ABOUT_OS_FIELD) return std::string("Current OpSys = ") + get_os_version_text();
    if (field != ABOUT_COMPILE_FIELD) return {};
    int month, day, year;
    build_date(&month, &day, &year);
    char line[64];
    std::snprintf(line, sizeof line, "Compile Date: %d/%d/%d", month, day, year);
    return line;
}
