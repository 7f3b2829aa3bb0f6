// Elscint import.
//
// The file is not walked entry by entry: a window of the last four bytes read moves through it one
// byte at a time, and a window that holds a handled tag (group and element big-endian) is
// followed by a 32-bit big-endian length and the value. The imaging frequency (0018,0084) must
// lie strictly between 10 and 100 MHz. The samples are the value of (72FF,1041): rows of 16-bit
// big-endian integer pairs, real part first; the spectrum is stored in the frequency domain.
// Named by keyword or detected, the file's test runs first. Tests: tests/import/test_acr_nema.cpp.
#include "import/elscint.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/services.h"
#include "import/acr_nema.h"
#include "import/bruker_params.h"
#include "import/detect_order.h"
#include "import/format_record.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/import_probe.h"
#include "import/import_util.h"
#include "import/probe_window.h"
#include "import/sample_pairs.h"

namespace {

constexpr uint32_t tag(uint16_t group, uint16_t element) {
    return (uint32_t{group} << 16) | element;
}
constexpr uint32_t ACQUISITION_DATE = tag(0x0008, 0x0022), ACQUISITION_TIME = tag(0x0008, 0x0032);
constexpr uint32_t LENGTH_ONLY = tag(0x0008, 0x1090);
constexpr uint32_t FREQUENCY = tag(0x0018, 0x0084), NUCLEUS = tag(0x0018, 0x0085);
constexpr uint32_t BANDWIDTH = tag(0x0018, 0x0095);
constexpr uint32_t ROWS = tag(0x0207, 0x1016), SAMPLES = tag(0x72FF, 0x1041);
constexpr int64_t LONGEST_FREQUENCY_TEXT = 500, LONGEST_DATE = 20;
// Texts longer than this are cut; the rest of the value is passed over.
constexpr int64_t TEXT_LIMIT = 511;

// The file read one byte at a time, the last four bytes kept as a window.
class tag_scanner {
   public:
    explicit tag_scanner(const import_probe& probe) : bytes_(probe, probe.size()) {}
    int64_t position() const { return pos_; }
    // Moves one byte on; false at the end of the file.
    bool step() {
        const int b = bytes_.byte_at(pos_);
        if (b < 0) return false;
        ++pos_;
        window_ = (window_ << 8) | static_cast<uint32_t>(b);
        return true;
    }
    uint32_t window() const { return window_; }
    // The 32-bit big-endian length after a tag (0 for what the file does not hold).
    uint32_t length() {
        unsigned char b[4] = {};
        pos_ += bytes_.read(pos_, b, 4);
        return static_cast<uint32_t>(big_endian_32(b));
    }
    // A text value of n bytes, cut to TEXT_LIMIT; the position moves past the whole value.
    std::string text(uint32_t n) {
        std::string t(static_cast<size_t>(std::min<int64_t>(n, TEXT_LIMIT)), '\0');
        t.resize(static_cast<size_t>(
            bytes_.read(pos_, reinterpret_cast<unsigned char*>(t.data()), static_cast<int64_t>(t.size()))));
        pos_ += n;
        return t.substr(0, t.find('\0'));
    }
    int16_t short_value(uint32_t n) {
        unsigned char b[2] = {};
        bytes_.read(pos_, b, 2);
        pos_ += n;
        return big_endian_16(b);
    }

   private:
    probe_window bytes_;
    int64_t pos_ = 0;
    uint32_t window_ = 0;
};

// The acquisition tags stand before the samples, in the file's first part: a file that has not
// given the frequency tag within this many bytes is no Elscint file, however long it is.
constexpr int64_t FREQUENCY_TAG_WITHIN = int64_t{4} << 20;

// Where the scan's window first holds (0018,0084): the file position after its four bytes, or -1.
// The window starts as four zero bytes, so a file may begin with the last three bytes of the tag:
// the search runs over a zero byte followed by the file's first FREQUENCY_TAG_WITHIN bytes, in
// chunks that overlap by three bytes.
int64_t frequency_tag_end(const import_probe& probe) {
    static constexpr unsigned char TAG[4] = {0x00, 0x18, 0x00, 0x84};
    constexpr int64_t CHUNK = int64_t{1} << 20;
    const int64_t searched = std::min(probe.size(), FREQUENCY_TAG_WITHIN);
    // Sized to the file when it is smaller: the probe asks this of every file a user imports.
    std::vector<unsigned char> buffer(
        static_cast<size_t>(std::min(CHUNK, std::max<int64_t>(searched, 0)) + 3));
    buffer[0] = 0;
    int64_t kept = 1, first = 0;  // bytes carried over; the searched index of buffer[0]
    for (int64_t at = 0; at < searched;) {
        const int64_t n = std::min(CHUNK, searched - at);
        if (!probe.read_at(at, buffer.data() + kept, n)) return -1;
        const int64_t length = kept + n;
        const void* hit = memmem(buffer.data(), static_cast<size_t>(length), TAG, sizeof TAG);
        if (hit) return first + (static_cast<const unsigned char*>(hit) - buffer.data()) + 3;
        at += n;
        if (length < 3) break;
        std::memmove(buffer.data(), buffer.data() + length - 3, 3);
        first += length - 3;
        kept = 3;
    }
    return -1;
}

bool elscint_test(const import_probe& probe) {
    const int64_t end = frequency_tag_end(probe);
    if (end < 0) return false;
    unsigned char b[4] = {};
    if (!probe.read_at(end, b, 4)) return false;
    const uint32_t n = static_cast<uint32_t>(big_endian_32(b));
    if (n == 0 || n > LONGEST_FREQUENCY_TEXT) return false;
    std::string text(n, '\0');
    const int64_t held = std::min<int64_t>(n, probe.size() - end - 4);
    if (held > 0) probe.read_at(end + 4, text.data(), held);
    text.resize(static_cast<size_t>(std::max<int64_t>(held, 0)));
    const double mhz = token_number(text.substr(0, text.find('\0')));
    return mhz > 10 && mhz < 100;
}

void set_fixed_values(cdff_header& h) {
    h.date[0] = '\0';  // no date of an earlier import stays
    for (int d = 0; d < MAX_DIMENSIONS; ++d) {
        h.points[d] = 1;
        // Not given until a tag gives them: the output stage names what is missing.
        h.frequency[d] = h.sweep_width[d] = d == 0 ? -1.0f : 1.0f;
        h.acquisition_mode[d] = 1;
        h.domain[d] = 1;
    }
}

struct scan_result {
    int64_t data_offset = 0;  // 0: no sample block met
    double bandwidth = 0;
    bool bandwidth_given = false;
    bool zero_rows = false;  // a sample block met while the row count was 0 or less
};

// Acts on one handled tag at the scanner's position.
void take_tag(tag_scanner& scan, cdff_header& h, scan_result& r, int64_t& nan_values) {
    const uint32_t t = scan.window();
    switch (t) {
        case ACQUISITION_DATE: {
            const uint32_t n = scan.length();
            if (n <= LONGEST_DATE) copy_text(h.date, TEXT_SIZE, scan.text(n), TEXT_SIZE - 1);
            break;
        }
        case ACQUISITION_TIME:
            append_text(h.date, TEXT_SIZE, "  " + scan.text(scan.length()));
            break;
        case LENGTH_ONLY:
            scan.length();
            break;
        case FREQUENCY:
            h.frequency[0] = to_float(token_number(scan.text(scan.length())), nan_values);
            break;
        case NUCLEUS: {
            char name[TEXT_SIZE];
            copy_text(name, TEXT_SIZE, scan.text(scan.length()), TEXT_SIZE - 1);
            set_nucleus_name(h, name, 1);
            break;
        }
        case BANDWIDTH:
            r.bandwidth = whole_token_number(scan.text(scan.length()));
            r.bandwidth_given = true;
            break;
        case ROWS:
            h.points[1] = scan.short_value(scan.length());
            break;
        case SAMPLES: {
            const uint32_t n = scan.length();
            r.data_offset = scan.position();
            if (h.points[1] <= 0) {
                r.zero_rows = true;
                break;
            }
            h.points[0] = static_cast<int32_t>(
                std::min<uint32_t>(n / 4 / static_cast<uint32_t>(h.points[1]), INT32_MAX));
            break;
        }
        default:
            break;
    }
}

bool handled(uint32_t t) {
    for (uint32_t h :
         {ACQUISITION_DATE, ACQUISITION_TIME, LENGTH_ONLY, FREQUENCY, NUCLEUS, BANDWIDTH, ROWS, SAMPLES})
        if (t == h) return true;
    return false;
}

scan_result ELCINT_Parm(const import_probe& probe, cdff_header& h, int64_t& nan_values) {
    set_fixed_values(h);
    scan_result r;
    tag_scanner scan(probe);
    while (scan.step()) {
        if (r.data_offset && scan.position() > r.data_offset) break;
        if (handled(scan.window())) take_tag(scan, h, r, nan_values);
    }
    // (0018,0095) is a bandwidth per point, in Hz: the spectrum's points span that many Hz each.
    // A bandwidth that is none (not a number, 0 or below) gives none, for the output stage to name.
    if (r.bandwidth_given && h.points[0] > 0)
        h.sweep_width[0] = to_float(h.points[0] * r.bandwidth, nan_values);
    return r;
}

}  // namespace

int16_t detect_elscint(detect_context& c) {
    return elscint_test(*c.probe) ? CODE_ELCINT : 0;
}

int translate_elscint(import_job& job) {
    if (!elscint_test(*job.probe))
        return report_refusal(job.path,
                              "is not an Elscint file: its imaging frequency (0018,0084) is missing or "
                              "not between 10 and 100 MHz.",
                              "ELCINT_Test");
    cdff_header& h = *job.header;
    const scan_result r = ELCINT_Parm(*job.probe, h, job.frame.nan_values);
    import_of_comment(h, "Elcint", job.path);
    if (r.zero_rows)
        return report_refusal(job.path,
                              "gives 0 rows (0207,1016) before its sample block: no point count follows.",
                              "ELCINT_Parm");
    if (r.data_offset == 0)
        return report_refusal(job.path, "holds no sample block (72FF,1041).", "ELCINT_Data");
    if (!import_size_fits(h)) return 0;
    const int64_t points = int64_t{h.points[0]} * h.points[1];
    const pair_layout layout{.kind = sample_kind::int16, .big_endian = true};
    if (!rewind_scratch(job.temp1, job.temp2) ||
        copy_sample_points(job.input, job.probe->size(), r.data_offset, points, layout, job.temp1, job.temp2,
                           job.frame.nan_values) < 0) {
        warning_box(
            "Can't move file pointer to desired location\nin data input file.\n\nError in ELCINT_Data "
            "Module");
        return 0;
    }
    return 1;
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

constexpr import_format elscint_codes[] = {
    {.code = CODE_ELCINT,
     .keyword = "ELCINT",
     .message_ending = "of Elcint conversion type.",
     .data_system = "Elcint Import",
     .translate = translate_elscint},
};

constexpr detect_entry elscint_detection[] = {
    {detect_stage::content, detect_place::elscint, "Elcint", detect_elscint, step_final | step_program_only},
};

}  // namespace

extern constinit const format_record elscint_format{"Elcint", kept_rows<elscint_codes>,
                                                    kept_rows<elscint_detection>};
