// Weak stand-ins; see standins_slices.h.
#include "data/standins_slices.h"

#include <map>
#include <string>

#include "data/services.h"

namespace {
// Built on the first call, so counting works even during another file's static initialisation.
std::map<std::string, int>& calls() {
    static std::map<std::string, int> counts;
    return counts;
}
}  // namespace

// Looks up with find because [] would add an entry; an uncounted name gives 0.
int standin_calls(const char* name) {
    auto it = calls().find(name);
    return it == calls().end() ? 0 : it->second;
}
void standin_reset_calls() {
    calls().clear();
}

__attribute__((weak)) void find_tallest_slice(HWND) {
    ++calls()["find_tallest_slice"];
}
