/*
 * Holds the current data set as globals and its settings behind getters and setters, and reports
 * points that are not finite. The checks take their count from nonfinite_points or from the
 * caller, and a count of 0 lets the command go on without a message. Otherwise the warn functions
 * only show a box, while the fail and refuse functions also return an outcome for the command to
 * pass on.
 */
#include "data/dataset.h"

#include <cmath>
#include <cstdio>

#include "data/nonfinite.h"
#include "data/services.h"

cdff_header headerA;
cdff_header headerC;
show_record show;

fcomplex** cvmxSlices = nullptr;
cvpair** cvmxPairs = nullptr;
fcomplex*** cvmx3D = nullptr;
fcomplex**** cvmx4D = nullptr;

int slice_index = 0;
int plane_index = 0;
int cube_index = 0;
int data_modified = 0;

char fileA_name[PATH_SIZE];
char fileB_name[PATH_SIZE];
char fileC_name[PATH_SIZE];
char fileA_title[PATH_SIZE];

namespace {
int arrayed_level = LEVEL_NONE;
// The same 3 that set_header_type falls back to.
int header_type = 3;
int output_byte_order = 0;
int native_order = 1;
int no_overwrite = 0;
int axis_from_header = 1;
int default_axis = 3;
int interpolate_peaks = 0;
int snap_to_peak = 0;
}  // namespace

long nonfinite_points() {
    const fcomplex* v = show.cvNMRdata;
    long bad = 0;
    // A null slice ends the loop at once and counts as 0, so the checks pass when there are no
    // data. A point with both parts bad counts once.
    for (long i = 0; v && i < headerA.points[0]; ++i)
        bad += std::isfinite(v[i].real()) && std::isfinite(v[i].imag()) ? 0 : 1;
    return bad;
}

namespace {
// The text that counts `bad` points that are not finite and says what follows from them.
void describe_nonfinite_points(long bad, const char* consequence, char* text, size_t size) {
    // Longer texts are cut to fit, and the consequence, coming last, is what gets lost.
    std::snprintf(text, size, "The data hold %ld points that are not finite numbers (NaN or infinite):\n%s",
                  bad, consequence);
}
}  // namespace

bool warn_nonfinite_count(long bad, const char* consequence) {
    if (bad == 0) return false;
    char text[512];
    describe_nonfinite_points(bad, consequence, text, sizeof text);
    warning_box(text);
    return true;
}

bool warn_nonfinite_points(const char* consequence) {
    return warn_nonfinite_count(nonfinite_points(), consequence);
}

outcome fail_nonfinite_points(const char* consequence) {
    const long bad = nonfinite_points();
    if (bad == 0) return outcome::done();
    char text[512];
    describe_nonfinite_points(bad, consequence, text, sizeof text);
    return fail_with_box(text);
}

outcome refuse_nonfinite_count(long bad, const char* command) {
    if (bad == 0) return outcome::done();
    // The fixed words take 49 of the 95 usable characters, so a command name longer than 46 cuts
    // off the end of the sentence.
    char consequence[96];
    std::snprintf(consequence, sizeof consequence, "%s would spread them or store them, and is refused.",
                  command);
    char text[512];
    describe_nonfinite_points(bad, consequence, text, sizeof text);
    return refuse_with_box(text);
}

// Here bad counts points that are finite now and would be spoiled by source, a count the caller
// makes beforehand. The shared text speaks of points already bad, hence a separate one.
outcome refuse_nonfinite_carried(long bad, const char* source, const char* command) {
    if (bad == 0) return outcome::done();
    char text[512];
    std::snprintf(text, sizeof text,
                  "%s would turn %ld finite points of the data into points that are not finite numbers\n"
                  "(NaN or infinite) from %s, and is refused: the data are kept.",
                  command, bad, source);
    return refuse_with_box(text);
}

outcome refuse_nonfinite_points(const char* command) {
    return refuse_nonfinite_count(nonfinite_points(), command);
}

int get_arrayed_level() {
    return arrayed_level;
}
void set_arrayed_level(int level) {
    // Only the number is recorded; the slice tables are not touched, so whoever changes the level
    // must keep them in step.
    arrayed_level = (level >= 0 && level <= 4) ? level : LEVEL_NONE;
}

int get_header_type() {
    return header_type;
}
int set_header_type(int type) {
    if (type >= 1 && type <= 3) {
        header_type = type;
        return 1;
    }
    // A refused type still changes the setting: with 2 stored, a call with 7 returns 0 and leaves
    // 3, not 2.
    header_type = 3;
    return 0;
}

int get_output_byte_order() {
    return output_byte_order;
}
void set_output_byte_order(int order) {
    output_byte_order = order;
}
int get_native_order() {
    return native_order;
}
void set_native_order(int native) {
    native_order = native;
}
int get_no_overwrite() {
    return no_overwrite;
}
void set_no_overwrite(int v) {
    // Any value but 1 turns the protection off, 2 and -1 included.
    no_overwrite = (v == 1) ? 1 : 0;
}
int get_axis_from_header() {
    return axis_from_header;
}
void set_axis_from_header(int v) {
    // Stored as given, with no clamping, as in the axis and peak setters that follow.
    axis_from_header = v;
}
int get_default_axis() {
    return default_axis;
}
void set_default_axis(int axis) {
    default_axis = axis;
}
int get_interpolate_peaks() {
    return interpolate_peaks;
}
void set_interpolate_peaks(int v) {
    interpolate_peaks = v;
}
int get_snap_to_peak() {
    return snap_to_peak;
}
void set_snap_to_peak(int v) {
    snap_to_peak = v;
}
