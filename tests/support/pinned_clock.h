// A fixed clock for the command log's date lines: Wednesday 9 December 2026 11:36:20, local time.
#pragma once

#include <ctime>

namespace kavo_test {

inline std::time_t pinned_clock() {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 9;
    t.tm_hour = 11;
    t.tm_min = 36;
    t.tm_sec = 20;
    t.tm_isdst = -1;
    return std::mktime(&t);
}
// The date line the log writes at that time.
inline constexpr const char* PINNED_DATE = "Wednesday December 09, 2026 11:36:20";

}  // namespace kavo_test
