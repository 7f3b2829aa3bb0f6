// Weak stand-ins; see standins_slices.h.
#include "data/standins_slices.h"

#include <map>
#include <string>

#include "data/services.h"

namespace {
int link_pass = 0;

std::map<std::string, int>& calls() {
    static std::map<std::string, int> counts;
    return counts;
}
}  // namespace

void standin_set_link_pass(int pass) {
    link_pass = pass;
}
int standin_calls(const char* name) {
    auto it = calls().find(name);
    return it == calls().end() ? 0 : it->second;
}
void standin_reset_calls() {
    calls().clear();
}

__attribute__((weak)) void end_link(HWND) {
    ++calls()["end_link"];
    link_running = 0;
}
__attribute__((weak)) int get_link_pass() {
    return link_pass;
}
__attribute__((weak)) void find_tallest_slice(HWND) {
    ++calls()["find_tallest_slice"];
}
