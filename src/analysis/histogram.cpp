/*
 * Sums the displayed spectrum into buckets of a fixed ppm width, scales them to a total of 10000
 * and writes position and value as two columns. do_histogram runs the steps in a fixed order:
 * empty the lists, read the optional template, build, normalize, write, empty again. The template
 * fills the width, the Include window and the Eliminate regions in file-level state. Building and
 * normalizing both consult these through is_point_excluded, so they must not change between the
 * two.
 */
#include "analysis/histogram.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "data/c_locale.h"
#include "data/cdff_header.h"
#include "data/command_args.h"
#include "data/dataset.h"
#include "data/memory.h"
#include "data/open_file.h"
#include "data/path_util.h"
#include "data/replacing_file.h"
#include "data/services.h"
#include "data/text_util.h"
#include "data/units.h"

namespace {

constexpr double DEFAULT_DESCRIPTOR_SIZE = 0.04;
constexpr int TEMPLATE_LINE = 100;
constexpr char KEY_SEPARATORS[] = " =\t\r\n";
// Values may also be parted by commas, as in "Eliminate 5.0, 4.5"; a keyword is not ended by one.
constexpr char VALUE_SEPARATORS[] = " ,=\t\r\n";

histogram_bucket* buckets = nullptr;
// The tail, so that appending needs no walk. It must be null whenever the list is empty.
histogram_bucket* last_bucket = nullptr;
histogram_region* regions = nullptr;
double descriptor_size = DEFAULT_DESCRIPTOR_SIZE;
// Both 0 means that no Include window is set.
double include_upper = 0, include_lower = 0;

double ppm_of(int i) {
    return point_to_ppm(headerA.frequency[0], static_cast<float>(i), headerA.sweep_width[0],
                        headerA.points[0], headerA.offset[0]);
}

// The next value of a keyword line; false when there is none.
bool next_value(char** save, double* value) {
    // Continues the split that read_keyword_lines began on the same line, through the shared
    // `save`.
    const char* t = strtok_r(nullptr, VALUE_SEPARATORS, save);
    if (!t) return false;
    *value = std::strtod(t, nullptr);
    return true;
}

// The template's keyword lines from the second on; 1, or 0 after the warning.
int read_keyword_lines(std::FILE* f, const char* file_name) {
    char line[TEMPLATE_LINE + 2];
    // Stays true until a keyword line has been met, so that a template without one is refused.
    bool second = true;
    while (read_file_line(line, TEMPLATE_LINE, f)) {
        char* save = nullptr;
        const char* key = strtok_r(line, KEY_SEPARATORS, &save);
        // A blank line right after the first is an error; a later one ends the reading with
        // success, and what follows it is not read. A line with an unknown keyword is passed over.
        if (!key) {
            if (second) return file_warning_box(nullptr, "Invalid second line in file \n%s", file_name), 0;
            return 1;
        }
        second = false;
        double a = 0, b = 0;
        if (strcasecmp(key, "Descriptor_Size") == 0) {
            // A width that is not positive would never leave the first bucket.
            if (!next_value(&save, &a) || !(a > 0))
                return file_warning_box(nullptr, "Invalid Descriptor_Size in file \n%s", file_name), 0;
            descriptor_size = a;
        } else if (strcasecmp(key, "Eliminate") == 0) {
            if (!next_value(&save, &a))
                return file_warning_box(nullptr, "Invalid Eliminate start value in file \n%s", file_name), 0;
            if (!next_value(&save, &b))
                return file_warning_box(nullptr, "Invalid Eliminate end value in file \n%s", file_name), 0;
            if (!add_histogram_region(a, b))
                return file_warning_box(nullptr, "Could not add Eliminate region from file \n%s", file_name),
                       0;
        } else if (strcasecmp(key, "Include") == 0) {
            if (!next_value(&save, &a))
                return file_warning_box(nullptr, "Invalid Include start value in file \n%s", file_name), 0;
            if (!next_value(&save, &b))
                return file_warning_box(nullptr, "Invalid Include end value in file \n%s", file_name), 0;
            // The bounds may come in either order: "Include 0.5 9.5" gives upper 9.5 and lower
            // 0.5. A second Include replaces the first, while Eliminate regions add up.
            if (a < b) std::swap(a, b);
            include_upper = a;
            include_lower = b;
        }
    }
    if (second) return file_warning_box(nullptr, "Invalid second line in file \n%s", file_name), 0;
    return 1;
}

}  // namespace

const histogram_bucket* get_histogram_list() {
    return buckets;
}
double get_descriptor_size() {
    return descriptor_size;
}

int add_histogram_bucket(double width, double raw_sum, double position) {
    // The record is built in place in a block from alloc_mem, so it must go back through free_mem
    // and not delete.
    void* block = alloc_mem(sizeof(histogram_bucket));
    if (!block) {
        warning_box("Could not allocate memory in histogra");
        return 0;
    }
    auto* b = new (block) histogram_bucket{width, 1.0, raw_sum, raw_sum, position, nullptr};
    if (last_bucket)
        last_bucket->next = b;
    else
        buckets = b;
    last_bucket = b;
    return 1;
}

int free_histogram_list() {
    const int held = buckets ? 1 : 0;
    while (buckets) {
        // The link is read before its record is freed.
        histogram_bucket* next = buckets->next;
        free_mem(buckets);
        buckets = next;
    }
    // Left as it was, the tail would point to a freed record and the next append would write into
    // it.
    last_bucket = nullptr;
    return held;
}

int add_histogram_region(double a, double b) {
    void* block = alloc_mem(sizeof(histogram_region));
    if (!block) {
        warning_box("Could not allocate memory in histogra");
        return 0;
    }
    // is_point_excluded relies on upper being the larger bound; with the two reversed no point
    // would fall inside the region.
    if (a < b) std::swap(a, b);
    auto* r = new (block) histogram_region{a, b, nullptr};
    if (!regions) {
        regions = r;
    } else {
        histogram_region* last = regions;
        while (last->next) last = last->next;
        last->next = r;
    }
    return 1;
}

int free_histogram_regions() {
    const int held = regions ? 1 : 0;
    while (regions) {
        histogram_region* next = regions->next;
        free_mem(regions);
        regions = next;
    }
    return held;
}

void reset_histogram_state() {
    free_histogram_list();
    free_histogram_regions();
    descriptor_size = DEFAULT_DESCRIPTOR_SIZE;
    include_upper = include_lower = 0;
}

// A point on a bound is excluded in both tests: the Include window is open at its ends, an
// Eliminate region closed. With Include 9.5 to 0.5 a point at 9.5 is out; with Eliminate 5.0 to
// 4.5 so is one at 5.0, while 5.01 stays.
int is_point_excluded(double p) {
    if ((include_upper != 0 || include_lower != 0) && !(include_lower < p && p < include_upper)) return 1;
    for (const histogram_region* r = regions; r; r = r->next)
        if (r->lower <= p && p <= r->upper) return 1;
    return 0;
}

int build_histogram_list() {
    free_histogram_list();
    const fcomplex* data = show.cvNMRdata;
    // Without data the loop does not run and the list stays empty; the build still returns 1, and
    // it is the normalizing that then reports 0.
    const int n = data ? headerA.points[0] : 0;
    int i = 0;
    while (i < n) {
        const double p = ppm_of(i);
        // The ppm value falls as the index rises, so a bucket reaches down from its first point.
        // With width 0.04 and a start at 10.00 it takes the points above 9.96, and its stored
        // position is the upper edge, not the middle.
        const double lower = p - descriptor_size;
        // Exclusion is decided at the point where a bucket would start; the points gathered after
        // it are not tested one by one.
        if (is_point_excluded(p)) {
            ++i;
            continue;
        }
        double sum = 0;
        // The body runs before the test, so a bucket takes at least one point and the outer loop
        // advances even when the width is less than the point spacing.
        do {
            sum += data[i].real();
            ++i;
        } while (i < n && ppm_of(i) > lower);
        if (!add_histogram_bucket(descriptor_size, sum, p)) return 0;
    }
    return 1;
}

int normalize_histogram_list() {
    if (!buckets) return 0;
    double total = 0;
    for (const histogram_bucket* b = buckets; b; b = b->next)
        if (!is_point_excluded(b->position) && b->raw_sum >= 0) total += b->raw_sum;
    // Nothing to scale to, and the division below would be by zero.
    if (total == 0) return 0;
    // Raw sums 30, 10 and -5 give a total of 40 and a factor of 250, hence the values 7500, 2500
    // and 0: a negative bucket neither counts nor shows.
    const double factor = 10000.0 / total;
    for (histogram_bucket* b = buckets; b; b = b->next)
        b->value = !is_point_excluded(b->position) && b->raw_sum >= 0 ? b->raw_sum * factor : 0.0;
    return 1;
}

int write_histogram_file(HWND window, const char* path) {
    char chosen[PATH_SIZE] = "";
    if (!path || !*path) {
        char name[PATH_SIZE] = "";
        if (!save_file_dialog(window, chosen, name)) {
            file_warning_box(window, "Common Dialog failed to open File: %s", name);
            return 0;
        }
        // `chosen` is declared outside this block because path points into it until the end of the
        // function.
        path = chosen;
    }
    replacing_file file(path, user_file::histogram);
    std::FILE* out = file.open();
    if (!out) return warn_not_written(window, file, "Could not open File: %s", path).result();
    {
        // The scope covers the number formatting and ends before the commit and its warning.
        c_numeric_scope c_numbers;
        for (const histogram_bucket* b = buckets; b; b = b->next)
            std::fprintf(out, "%12.8f\t%12.8f\r\n", b->position, b->value);
    }
    if (!file.commit()) {
        file_warning_box(window, "Could not open File: %s", path);
        return 0;
    }
    return 1;
}

int read_histogram_template(const char* file_name) {
    // Read only: a template the user may not write is still a template.
    std::FILE* f = open_for_reading(file_name);
    if (!f) {
        file_warning_box(nullptr, "Could not open file\n%s", file_name);
        return 0;
    }
    char line[TEMPLATE_LINE + 2];
    int result = 0;
    if (!read_file_line(line, TEMPLATE_LINE, f)) {
        file_warning_box(nullptr, "Could not read first line in file \n%s", file_name);
    } else {
        char* save = nullptr;
        const char* key = strtok_r(line, " \r\n", &save);
        // Only the first word counts, in either case of letters; the rest of the line is ignored.
        if (!key || strcasecmp(key, "Histogram_Template") != 0) {
            file_warning_box(nullptr, "Invalid first line in file \n%s", file_name);
        } else {
            // strtod follows the numeric locale, so the scope is held while the keyword lines are
            // read.
            c_numeric_scope c_numbers;
            result = read_keyword_lines(f, file_name);
        }
    }
    std::fclose(f);
    return result;
}

outcome do_histogram(HWND window, const char*) {
    // Regions and the Include window start afresh with each command, but a positive
    // descriptor_size is carried over, so a command without a template uses the last width set.
    free_histogram_list();
    free_histogram_regions();
    if (!(descriptor_size > 0)) descriptor_size = DEFAULT_DESCRIPTOR_SIZE;
    include_upper = include_lower = 0;
    char output[PATH_SIZE] = "";

    const char* failure = nullptr;
    const char* first = next_command_token(ARG_SEPARATORS);
    if (first) {
        char template_name[PATH_SIZE];
        // The early returns in this block come before anything is added, so both lists are still
        // empty.
        if (const outcome composed = command_file_path(template_name, first); !composed) return composed;
        // Without a second word `output` stays empty, which makes write_histogram_file ask for the
        // file.
        if (const char* second = next_command_token(ARG_SEPARATORS)) {
            if (const outcome more = no_word_left("HISTOGRAM"); !more) return more;
            if (const outcome composed = command_file_path(output, second); !composed) return composed;
        }
        if (!read_histogram_template(template_name))
            failure = "  Error - Could not read histogram template file";
    }
    // Each step runs only if those before it succeeded, so the first failure supplies the reply.
    if (!failure && !build_histogram_list()) failure = "  Error - Could not create the histogram list";
    if (!failure && !normalize_histogram_list()) failure = "  Error - Could not normalize the histogram list";
    if (!failure && !write_histogram_file(window, output))
        failure = "  Error - Could not save the histogram file";

    // Reached after success and failure alike, so neither list outlives the command.
    free_histogram_list();
    free_histogram_regions();
    // A histogram not written is a failed command, its reply the reason.
    if (failure) return refuse_reply("%s", failure);
    redraw_after_command(window);
    return outcome::done();
}
