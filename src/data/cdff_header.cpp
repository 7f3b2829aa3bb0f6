/*
 * Derives acquisition values from the header record, keeps its nucleus and process-type texts
 * bounded, and rearranges its list of per-row values when rows are cut, merged, reversed, paired
 * or interleaved. The list functions build the new list in a local array and copy it back at the
 * end, so no slot is overwritten while it is still needed as a source. The list holds 64 values,
 * so rows beyond that have none.
 */
#include "data/cdff_header.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "data/row_values.h"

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
    // get_SW turns a zero width into 1, so the division is defined. A width of 5000 gives 0.0001 s
    // in mode 0 and 0.0002 s in the others.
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
    // The comparison below needs a terminated text, whatever filled the array.
    process_type[PROCESS_TYPE_SIZE - 1] = '\0';
    if (process_type_index(process_type) < 0) set_process_type("1D");
    return process_type;
}

// Moves the values of rows first to first + count - 1 to the front: with first 3 and count 2,
// slots 3 and 4 go to 0 and 1. The remaining slots become 0.
void cut_row_values(cdff_header& header, long first, long count) {
    float kept[D1_LIST_SIZE] = {};
    for (long k = 0; k < count && k < D1_LIST_SIZE; ++k)
        if (first + k >= 0 && first + k < D1_LIST_SIZE) kept[k] = header.d1_list[first + k];
    std::copy(std::begin(kept), std::end(kept), header.d1_list);
}

void merge_row_values(cdff_header& header, long first, long count) {
    float kept[D1_LIST_SIZE] = {};
    if (count > 0 && first >= 0 && first + count <= D1_LIST_SIZE) {
        const float value = header.d1_list[first];
        bool same = true;
        for (long k = first + 1; k < first + count; ++k) same = same && header.d1_list[k] == value;
        // Merged rows keep a value only if they all shared it: 5 5 5 leaves 5 in slot 0, while 5 5
        // 7 leaves a list of zeros.
        if (same && std::isfinite(value)) kept[0] = value;
    }
    std::copy(std::begin(kept), std::end(kept), header.d1_list);
}

void reverse_row_values(cdff_header& header, long rows, long group) {
    if (group < 1 || rows < group) return;
    float kept[D1_LIST_SIZE];
    std::copy(std::begin(header.d1_list), std::end(header.d1_list), kept);
    const long groups = rows / group;
    for (long k = 0; k < groups * group && k < D1_LIST_SIZE; ++k) {
        // Groups swap places but keep their inner order: 6 rows in groups of 2 take their values
        // from slots 4 5 2 3 0 1. Rows after the last full group stay where they are.
        const long from = (groups - 1 - k / group) * group + k % group;
        kept[k] = from < D1_LIST_SIZE ? header.d1_list[from] : 0.0f;
    }
    std::copy(std::begin(kept), std::end(kept), header.d1_list);
}

bool pair_row_values(cdff_header& header, long pairs, long* pair) {
    float kept[D1_LIST_SIZE] = {};
    for (long k = 0; k < pairs && 2 * k < D1_LIST_SIZE; ++k) {
        const float a = header.d1_list[2 * k];
        const float b = 2 * k + 1 < D1_LIST_SIZE ? header.d1_list[2 * k + 1] : a;
        // Two NaNs count as equal here. On a mismatch the list is left unchanged and `pair`
        // receives the index of the first differing pair.
        if (a != b && !(std::isnan(a) && std::isnan(b))) {
            if (pair) *pair = k;
            return false;
        }
        if (k < D1_LIST_SIZE) kept[k] = a;
    }
    std::copy(std::begin(kept), std::end(kept), header.d1_list);
    return true;
}

// Rows 1 2 and 3 4 become 1 3 2 4, followed by zeros. Both inputs must hold a value for each row
// used, at most 32; either may point into the header's own list, which is written last.
void interleave_row_values(cdff_header& header, const float* first, const float* second, long rows) {
    float merged[D1_LIST_SIZE] = {};
    for (long k = 0; k < rows && 2 * k < D1_LIST_SIZE; ++k) {
        merged[2 * k] = first[k];
        if (2 * k + 1 < D1_LIST_SIZE) merged[2 * k + 1] = second[k];
    }
    std::copy(std::begin(merged), std::end(merged), header.d1_list);
}
