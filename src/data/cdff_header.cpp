#include "data/cdff_header.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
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

const char* const process_type_words[PROCESS_TYPE_COUNT] = {
    "1D",         "2D_MAGNITUDE", "2D_TPPI", "2D_HYPERCOMPLEX", "2D_ECHOANTIECHO", "2D_STATESTPPI",
    "3D_GENERIC", "4D_GENERIC",
};

int process_type_index(const char* text) {
    if (!text) return -1;
    for (int i = 0; i < PROCESS_TYPE_COUNT; ++i)
        if (strcasecmp(text, process_type_words[i]) == 0) return i;
    return -1;
}

void cdff_header::set_process_type(const char* text) {
    std::snprintf(process_type, sizeof process_type, "%s", text ? text : "");
}

const char* cdff_header::validate_process_type() {
    process_type[PROCESS_TYPE_SIZE - 1] = '\0';
    if (process_type_index(process_type) < 0) set_process_type("1D");
    return process_type;
}
