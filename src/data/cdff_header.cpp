#include "data/cdff_header.h"

#include <cmath>
#include <cstring>

float cdff_header::get_SW(int dimension) const {
    float sw = sweep_width[dimension_index(dimension)];
    if (sw == 0.0f) return 1.0f;
    return std::fabs(sw);
}

int cdff_header::get_acquisition_mode(int dimension) const {
    return acquisition_mode[dimension_index(dimension)];
}

double cdff_header::get_dwell_time(int dimension) const {
    double sw = get_SW(dimension);
    return get_acquisition_mode(dimension) == 0 ? 1.0 / (2.0 * sw) : 1.0 / sw;
}

void set_nucleus_name(cdff_header& header, char* name, int n) {
    if (std::strlen(name) > NUCLEUS_NAME_MAX) name[NUCLEUS_NAME_MAX - 1] = '\0';
    int slot = (n >= 2 && n <= 4) ? n - 1 : 0;
    std::strncpy(header.nucleus[slot], name, TEXT_SIZE - 1);
    header.nucleus[slot][TEXT_SIZE - 1] = '\0';
}
