// Least stand-ins for the services the save commands need (see standins_save.h).
#include "data/standins_save.h"

#define STANDIN __attribute__((weak))

save_standin_record& save_standins() {
    static save_standin_record record;
    return record;
}

STANDIN int fill_LF_calc_spectrum() {
    ++save_standins().LF_fills;
    return save_standins().LF_spectrum.empty() ? 0 : 1;
}
STANDIN fcomplex* get_LF_calc_spectrum() {
    auto& s = save_standins().LF_spectrum;
    return s.empty() ? nullptr : s.data();
}
