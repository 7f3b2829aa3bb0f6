// Least stand-ins for the services links and macros call (see standins_macro.h). Every definition
// is weak: the owner's definition replaces it, and the owner deletes it here.
#include "shell/standins_macro.h"


#define STANDIN __attribute__((weak))

std::vector<std::string> macro_standin_record::calls_starting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

macro_standin_record& macro_standins() {
    static macro_standin_record record;
    return record;
}

namespace {
void note(const std::string& call) {
    macro_standins().calls.push_back(call);
}
}  // namespace

STANDIN int increment_file_name(char* name, int n) {
    note("increment_file_name " + std::string(name ? name : "") + " " + std::to_string(n));
    if (macro_standins().increments_left <= 0) return 0;
    --macro_standins().increments_left;
    return 1;
}

STANDIN void recalc_integrals() {
    note("recalc_integrals");
}
STANDIN void set_PP_draw_flag(int flag) {
    note("set_PP_draw_flag " + std::to_string(flag));
}
