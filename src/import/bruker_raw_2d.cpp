// The rows of a raw Bruker 2D set (see bruker_raw_2d.h).
#include "import/bruker_raw_2d.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "data/c_locale.h"
#include "data/decimal_word.h"
#include "import/bruker_params.h"

const char* bruker_process_type_of_fnmode(long fnmode) {
    static const char* const types[] = {"2D_MAGNITUDE",    "2D_TPPI",       "2D_TPPI",
                                        "2D_HYPERCOMPLEX", "2D_STATESTPPI", "2D_ECHOANTIECHO"};
    return fnmode >= 1 && fnmode <= 6 ? types[fnmode - 1] : nullptr;
}

namespace {

// The integer value of `key` in a parameter file; `missing` when the file or the key is not there.
long parameter_of(std::FILE* file, const char* key, long missing) {
    if (!file) return missing;
    bruker_param_reader r(file, BRUKER_LINE);
    for (bool more = r.first(); more && !r.at_end_key(); more = r.next())
        if (r.key_is(key)) return r.integer();
    return missing;
}

// One delay of a variable delay list: a number, then at most a unit (s seconds, m milliseconds,
// u microseconds) and blanks. False for anything else, a negative or a non-finite delay.
bool vdlist_delay(const char* line, double& seconds) {
    // The number is decimal (header_number): hex ("0x10") or "inf" give no delay.
    const char* number = line + std::strspn(line, " \t");
    const size_t length = decimal_length(number);
    const double v = length ? header_number(std::string_view(number, length)) : 0.0;
    const char* end = number + length;
    if (length == 0 || !std::isfinite(v) || v < 0) return false;
    double unit = 1.0;
    while (*end == ' ' || *end == '\t') ++end;
    switch (std::tolower(static_cast<unsigned char>(*end))) {
        case 's':
            ++end;
            break;
        case 'm':
            unit = 1e-3;
            ++end;
            break;
        case 'u':
            unit = 1e-6;
            ++end;
            break;
        default:
            break;
    }
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
    if (*end != '\0') return false;
    seconds = v * unit;
    return true;
}

}  // namespace

void bruker_take_row_delays(const std::string& experiment, cdff_header& h, int64_t& nan_values) {
    bruker_file file(bruker_path::open(experiment, "vdlist"));
    if (!file) return;
    char line[BRUKER_LINE + 1];
    int n = 0;
    while (n < D1_LIST_SIZE && std::fgets(line, sizeof line, file.get())) {
        if (line[std::strspn(line, " \t\r\n")] == '\0') continue;
        double seconds = 0;
        if (!vdlist_delay(line, seconds)) break;
        h.d1_list[n++] = to_float(seconds, nan_values);
    }
}

void bruker_take_indirect_scheme(cdff_header& h, std::FILE* acqu2s, std::FILE* proc2s) {
    if (h.points[2] > 1) return;
    const char* type = bruker_process_type_of_fnmode(parameter_of(acqu2s, "##$FnMODE", 0));
    if (!type) type = bruker_process_type_of_fnmode(parameter_of(proc2s, "##$MC2", -1) + 1);
    if (type) h.set_process_type(type);
}

int bruker_write_ser_rows(bruker_sample_reader& reader, const bruker_raw_layout& layout, const cdff_header& h,
                          int64_t rows, std::FILE* t1, std::FILE* t2, import_sample_rows* held,
                          const char* routine) {
    const bool states = std::strcmp(h.process_type, "2D_HYPERCOMPLEX") == 0 ||
                        std::strcmp(h.process_type, "2D_STATESTPPI") == 0;
    return bruker_write_raw_rows(reader, layout, h.points[0], std::max<int64_t>(rows, 0), t1, t2, held, true,
                                 routine, states && h.points[2] <= 1);
}
