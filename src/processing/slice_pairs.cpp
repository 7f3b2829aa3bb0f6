#include "processing/slice_pairs.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "data/dataset.h"
#include "data/row_values.h"
#include "data/services.h"
#include "data/wait_cursor.h"

namespace {

// The two signs of a combination: +1 or -1.
struct signs {
    float first;
    float second;
};

const char* const NO_SLICES = "There are no slice pairs to combine: the data set is kept.";

// Level 1: the new table of half the slices is built whole before the old one goes, so a short
// heap leaves the data set as it was.
outcome combine_slices(signs s) {
    const long p1 = headerA.points[0];
    const long half = headerA.points[1] / 2;
    if (!cvmxSlices) return outcome::failed(NO_SLICES, told_by::status);
    // Each row made keeps the delay of its two rows; rows of different delays make no row.
    cdff_header paired = headerA;
    if (long pair = 0; !pair_row_values(paired, half, &pair))
        return fail_with_box(
            formatted_text("Slices %ld and %ld have different delays (%g s and %g s): they are "
                           "not one pair, and are not combined.",
                           2 * pair + 1, 2 * pair + 2, double(headerA.d1_list[2 * pair]),
                           double(headerA.d1_list[2 * pair + 1]))
                .c_str());
    fcomplex** table = alloc_cvmx(half, p1, new_rows::overwritten);
    if (!table) return fail_with_box("Memory allocation failure in combining slices");
    for (long i = 0; i < half; ++i) {
        const fcomplex* a = cvmxSlices[2 * i];
        const fcomplex* b = cvmxSlices[2 * i + 1];
        fcomplex* out = table[i];
        for (long j = 0; j < p1; ++j)
            out[j] = {a[j].real() + s.first * b[j].real(), a[j].imag() + s.second * b[j].imag()};
    }
    free_cvmx(cvmxSlices);
    cvmxSlices = table;
    std::copy(std::begin(paired.d1_list), std::end(paired.d1_list), headerA.d1_list);
    headerA.points[1] = static_cast<int32_t>(half);
    headerA.acquisition_mode[0] = headerA.acquisition_mode[1] = 1;
    slice_index = 0;
    show.cvNMRdata = table[0];
    return outcome::done();
}

outcome combine_vectors(signs s) {
    const long p1 = headerA.points[0];
    if (!cvmxPairs) return outcome::failed(NO_SLICES, told_by::status);
    for (long k = 0; k < headerA.points[1]; ++k) {
        fcomplex* a = cvmxPairs[k]->A;
        fcomplex* b = cvmxPairs[k]->B;
        for (long j = 0; j < p1; ++j) {
            const fcomplex x = a[j];
            const fcomplex y = b[j];
            a[j] = x + s.first * y;
            b[j] = x + s.second * y;
        }
    }
    return outcome::done();
}

outcome combine_pairs(signs s) {
    const int level = get_arrayed_level();
    if (level != LEVEL_COMPLEX && level != LEVEL_PAIRWISE) {
        return refuse_with_box(
            formatted_text("Not supported for Non-Arrayed mode level = %d", level).c_str());
    }
    // Level 1 pairs neighbouring slices: a last slice without a partner (an acquisition stopped
    // between the two rows of a pair) is left out, and the user hears which. Level 2 holds whole
    // pairs, whatever their count.
    const long slices = headerA.points[1];
    const bool unpaired = level == LEVEL_COMPLEX && slices % 2 != 0;
    if (unpaired && slices < 2)
        return refuse_with_box("There is no pair of slices to combine: one slice is held.");
    wait_cursor_guard busy;
    if (const outcome combined = level == LEVEL_COMPLEX ? combine_slices(s) : combine_vectors(s); !combined)
        return combined;
    if (unpaired)
        warning_box(formatted_text("The last of the %ld slices has no partner:\nit is left out, and the %ld "
                                   "slices (%ld pairs) before it are combined.",
                                   slices, slices - 1, slices / 2)
                        .c_str());
    data_modified = 1;
    return outcome::done();
}

}  // namespace

outcome combine_pairs_pp(HWND) {
    return combine_pairs({1.0f, 1.0f});
}
outcome combine_pairs_pm(HWND) {
    return combine_pairs({1.0f, -1.0f});
}
outcome combine_pairs_mp(HWND) {
    return combine_pairs({-1.0f, 1.0f});
}
outcome combine_pairs_mm(HWND) {
    return combine_pairs({-1.0f, -1.0f});
}
