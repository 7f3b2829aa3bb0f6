#include "processing/tags.h"

#include <algorithm>
#include <iterator>

#include "data/dataset.h"
#include "data/filec.h"
#include "data/row_values.h"
#include "data/services.h"
#include "data/wait_cursor.h"
#include "processing/data_walk.h"

namespace {

// The tag set of one level: rows of `points` points, `slices` to a plane.
struct tag_set {
    fcomplex** rows = nullptr;     // levels 0 (one row) and 1
    fcomplex*** planes = nullptr;  // level 3
    long points = 0, slices = 0, plane_count = 0;

    bool present() const { return rows || planes; }
    fcomplex* row(long p, long k) const { return planes ? planes[p][k] : rows[k]; }
    void release() {
        free_cvmx(rows);
        free_cvmx3(planes);
        *this = tag_set{};
    }
};

tag_set tag_sets[3];  // levels 0, 1 and 3

// Set by a TR or TI after the data set changed size: the tags kept would be read past their end.
constexpr const char* MISFIT = "The tagged data no longer fit the data set in size.";

tag_set* tags_of(int level) {
    switch (level) {
        case LEVEL_NONE:
            return &tag_sets[0];
        case LEVEL_COMPLEX:
            return &tag_sets[1];
        case LEVEL_3D:
            return &tag_sets[2];
        default:
            return nullptr;
    }
}

// The shape a tag set of the current data set has: the points of dimension 1, half the slices
// (one row at level 0) and the planes.
struct tag_shape {
    long points, slices, planes;
};

tag_shape shape_for(int level) {
    const data_shape s = shape_of(current_tables(), level);
    return {dimension_points(1), level == LEVEL_NONE ? 1 : s.slices / 2, level == LEVEL_3D ? s.planes : 1};
}

bool fits(const tag_set& t, const tag_shape& s) {
    return t.points == s.points && t.slices == s.slices && t.plane_count == s.planes;
}

bool allocate(tag_set& t, int level, const tag_shape& s) {
    if (level == LEVEL_3D)
        t.planes = alloc_cvmx3(s.planes, s.slices, s.points);
    else
        t.rows = alloc_cvmx(s.slices, s.points);
    if (!t.present()) return false;
    t.points = s.points;
    t.slices = s.slices;
    t.plane_count = s.planes;
    return true;
}

// Part `part` (0 real, 1 imaginary) of the source slices into the tag set of the level: the real
// parts of a new set from slices 2k, the imaginary parts of an existing one from slices 2k + 1.
outcome tag_part(int part, const char* refusal) {
    const int level = get_arrayed_level();
    tag_set* t = tags_of(level);
    if (!t) return refuse_level(refusal, level);
    if (!show.cvNMRdata)
        return outcome::failed(
            part == 0 ? "TR: there is no data set to tag." : "TI: there is no data set to tag.",
            told_by::status);
    const tag_shape s = shape_for(level);
    const bool first = !t->present();
    if (first && !allocate(*t, level, s)) return fail_with_box("Could not allocate memory for reals half!");
    if (!fits(*t, s)) return fail_with_box(MISFIT);
    const level_tables source = current_tables();
    for (long p = 0; p < s.planes; ++p)
        for (long k = 0; k < s.slices; ++k) {
            const long j = level == LEVEL_NONE ? 0 : (first ? 2 * k : 2 * k + 1);
            const fcomplex* from = row_at(source, level, 0, p, j, 0);
            fcomplex* to = t->row(p, k);
            for (long i = 0; i < s.points; ++i) {
                const float value = part == 0 ? from[i].real() : from[i].imag();
                to[i] = first ? fcomplex(value, 0.0f) : fcomplex(to[i].real(), value);
            }
        }
    return outcome::done();
}

const char* const NO_TAGS = "ST: there are no tagged slices to save.";

// Level 0: the tag vector becomes the current vector and goes to File C.
outcome save_tag_vector() {
    tag_set& t = tag_sets[0];
    if (!t.present()) return outcome::failed(NO_TAGS, told_by::status);
    if (!show.cvNMRdata)
        return outcome::failed("ST: there is no data set to take the tagged slice.", told_by::status);
    if (!fits(t, shape_for(LEVEL_NONE))) return outcome::failed(MISFIT, told_by::status);
    std::copy(t.rows[0], t.rows[0] + t.points, show.cvNMRdata);
    if (!write_slice_to_fileC())
        return outcome::failed("ST: the tagged slice was not written to File C.", told_by::status);
    t.release();
    return outcome::done();
}

// Levels 1 and 3: the tag set takes the place of the slice table.
outcome install_tag_set(int level) {
    tag_set& t = *tags_of(level);
    if (!t.present()) return outcome::failed(NO_TAGS, told_by::status);
    if (!fits(t, shape_for(level))) return fail_with_box(MISFIT);
    // A tag row is made of slices 2k and 2k + 1: it keeps their delay, which must be one.
    cdff_header paired = headerA;
    if (long pair = 0; level == LEVEL_COMPLEX && !pair_row_values(paired, t.slices, &pair))
        return fail_with_box(formatted_text("Slices %ld and %ld have different delays (%g s and %g s): the "
                                            "tagged slices made of them are not saved.",
                                            2 * pair + 1, 2 * pair + 2, double(headerA.d1_list[2 * pair]),
                                            double(headerA.d1_list[2 * pair + 1]))
                                 .c_str());
    if (level == LEVEL_COMPLEX) {
        std::copy(std::begin(paired.d1_list), std::end(paired.d1_list), headerA.d1_list);
        free_cvmx(cvmxSlices);
        cvmxSlices = t.rows;
        t.rows = nullptr;
    } else {
        free_cvmx3(cvmx3D);
        cvmx3D = t.planes;
        t.planes = nullptr;
    }
    headerA.points[1] = static_cast<int32_t>(t.slices);
    if (slice_index >= t.slices) slice_index = 0;
    t.release();
    point_at_current_vector();
    return outcome::done();
}

}  // namespace

outcome tag_reals() {
    return tag_part(0, "Tag Reals not supported in Arrayed mode level %d");
}

outcome tag_imags() {
    return tag_part(1, "Tag Imags not supported in Arrayed mode level %d");
}

outcome tags_to_save() {
    const tag_set* t = tags_of(get_arrayed_level());
    if (t && !t->present()) return outcome::failed(NO_TAGS, told_by::status);
    return outcome::done();
}

outcome save_tags() {
    const int level = get_arrayed_level();
    if (level == LEVEL_NONE) return save_tag_vector();
    if (level == LEVEL_COMPLEX || level == LEVEL_3D) return install_tag_set(level);
    return outcome::failed("ST: tagged slices are not kept at this arrayed level.", told_by::status);
}

void free_tags() {
    for (tag_set& t : tag_sets) t.release();
}

outcome tr_command(HWND, const char*) {
    wait_cursor_guard busy;
    return tag_reals();
}

outcome ti_command(HWND, const char*) {
    wait_cursor_guard busy;
    return tag_imags();
}
