// LYBRICS data.
//
// Little-endian 32-bit numbers throughout. Bytes 0-3 "KEYS" (or "NMR" NUL and "KEYS"), then a
// key table of (name, block number) entries: ACQK acquisition, PRCK or PROK processing, PLOK or
// PLTK plot, DATK samples, ENDK its end; a block lies at its number x 512. Parameter blocks hold
// entries of a 4-byte name whose last letter gives the type (L integer, R float) and a value;
// names are compared as texts in any letter case. Samples are 32-bit integers, per decay the
// reals, the (real, imaginary) pairs, or the reals and then the imaginary parts, as the status
// word DSTL says. The key table's offsets, the O1 and SR terms and the order flag are this
// file's alone: a name it lacks gives no offset of an earlier file. Tests:
// tests/import/test_small_instruments.cpp.
#include "import/lybrics.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "data/services.h"
#include "import/detect_order.h"
#include "import/format_record.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/import_probe.h"
#include "import/import_util.h"
#include "import/sample_pump.h"

namespace {

constexpr int BLOCK = 512;
constexpr int KEY_NAMES = 20, BLOCK_NAMES = 512;
constexpr int DOMAIN_BIT = 16, COMPLEX_BIT = 32, INTERLEAVED_BIT = 64, SIMULTANEOUS_BIT = 2048;

// Entries read from a window of the file; bytes beyond its end read as zeros (empty names).
class entries {
   public:
    entries(std::FILE* input, int64_t offset, int bytes) : bytes_(static_cast<size_t>(bytes) + 4, 0) {
        if (seek_to(input, offset)) (void)std::fread(bytes_.data(), 1, static_cast<size_t>(bytes), input);
    }
    bool seek_failed() const { return failed_; }
    // The name at the cursor, compared as a text of at most four characters.
    bool is(const char* name) const {
        return strncasecmp(reinterpret_cast<const char*>(bytes_.data() + at_), name, 4) == 0;
    }
    void skip() { at_ += 4; }
    int32_t integer() {
        const int32_t v = le32_at(bytes_.data(), static_cast<int>(at_));
        at_ += 4;
        return v;
    }
    float real() {
        const float v = le_float_at(bytes_.data(), static_cast<int>(at_));
        at_ += 4;
        return v;
    }

   private:
    bool seek_to(std::FILE* input, int64_t offset) {
        failed_ = offset < 0 || fseeko(input, static_cast<off_t>(offset), SEEK_SET) != 0;
        return !failed_;
    }
    std::vector<unsigned char> bytes_;
    size_t at_ = 0;
    bool failed_ = false;
};

void read_key_table(entries& e, lybrics_state& lybrics) {
    for (int i = 0; i < KEY_NAMES; ++i) {
        int64_t* target = nullptr;
        if (e.is("ACQK"))
            target = &lybrics.acquisition;
        else if (e.is("PRCK") || e.is("PROK"))
            target = &lybrics.processing;
        else if (e.is("PLOK") || e.is("PLTK"))
            target = &lybrics.plot;
        else if (e.is("DATK"))
            target = &lybrics.samples;
        const bool end = e.is("ENDK");
        e.skip();
        if (end) {
            e.skip();
            return;
        }
        if (target) *target = int64_t{e.integer()} * BLOCK;
    }
}

void apply_status(int32_t bits, cdff_header& h, lybrics_state& lybrics) {
    h.domain[0] = h.domain[1] = (bits & DOMAIN_BIT) ? 1 : 0;
    h.acquisition_mode[0] = (bits & COMPLEX_BIT) ? 1 : 0;
    lybrics.interleaved = (bits & INTERLEAVED_BIT) ? 1 : 0;
    if (!(bits & SIMULTANEOUS_BIT) && h.acquisition_mode[0] == 1) {
        h.acquisition_mode[0] = 2;
        lybrics.interleaved = 1;
    }
}

// Where a float entry at the cursor goes, or null for a name that is none of them.
float* float_field(const entries& e, cdff_header& h, float& o1) {
    if (e.is("SW R")) return &h.sweep_width[0];
    if (e.is("SF R")) return &h.frequency[0];
    if (e.is("RD R")) return &h.delay;
    if (e.is("O1 R")) return &o1;
    if (e.is("O2 R")) return &h.offset[1];
    return nullptr;
}

// The acquisition entries; false when SI is not a point count.
bool read_acquisition(entries& e, cdff_header& h, float& o1, lybrics_state& lybrics, int64_t file_size) {
    for (int i = 0; i < BLOCK_NAMES; ++i) {
        if (e.is("SI L")) {
            e.skip();
            const int32_t si = e.integer();
            if (si <= 0) return false;
            h.points[0] = si;
            const int64_t rows = (file_size / 4 - 640) / si;
            h.points[1] = static_cast<int32_t>(std::clamp<int64_t>(rows, 1, INT32_MAX));
        } else if (e.is("TD L")) {
            e.skip();
            const int32_t td = e.integer();
            if (td > 0 && td < h.points[0]) h.points[0] = td;  // a TD of no points leaves SI
        } else if (e.is("PW R")) {
            e.skip();
            h.pulse_length = held_float(double{e.real()} * 1000000.0);
        } else if (float* target = float_field(e, h, o1)) {
            e.skip();
            *target = e.real();
        } else if (e.is("SWPL")) {
            e.skip();
            h.averages = e.integer();
        } else if (e.is("DSTL")) {
            e.skip();
            apply_status(e.integer(), h, lybrics);
        } else {
            e.skip();
        }
    }
    return true;
}

float read_plot_sr(entries& e) {
    float sr = 0.0f;
    for (int i = 0; i < BLOCK_NAMES; ++i) {
        const bool is_sr = e.is("SR R");
        e.skip();
        if (is_sr) sr = e.real();
    }
    return sr;
}

int refuse(const char* text) {
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "%s\n\nError in LYBRICS_Parm Module", text);
    warning_box(message_buffer);
    return 0;
}

}  // namespace

int LYBRICS_test(std::FILE* input) {
    unsigned char head[8];
    if (!read_header_bytes(input, head, sizeof head)) {
        warning_box("Can't move file pointer to desired position in LYBRICS test.");
        return 0;
    }
    const char* text = reinterpret_cast<const char*>(head);
    if (strncasecmp(text, "KEYS", 4) == 0) return 1;
    return strncasecmp(text, "NMR", 4) == 0 && strncasecmp(text + 4, "KEYS", 4) == 0 ? 1 : 0;
}

int LYBRICS_Parm(std::FILE* input, cdff_header& h, lybrics_state& lybrics, int64_t file_size) {
    entries table(input, 4, KEY_NAMES * 8);
    if (table.seek_failed()) {
        warning_box("Can't move file pointer to desired position in LYBRICS input file.");
        return 0;
    }
    read_key_table(table, lybrics);
    if (lybrics.samples <= 0 || lybrics.acquisition <= 0)
        return refuse("Its key table names no acquisition block (ACQK) or no data block (DATK).");
    entries acquisition(input, lybrics.acquisition, BLOCK_NAMES * 8);
    if (acquisition.seek_failed()) {
        warning_box("Can't move file pointer to desired position in LYBRICS input file.");
        return 0;
    }
    float o1 = 0.0f, sr = 0.0f;
    if (!read_acquisition(acquisition, h, o1, lybrics, file_size))
        return refuse("Its size SI is not a number of points.");
    if (lybrics.plot > 0) {
        entries plot(input, lybrics.plot, BLOCK_NAMES * 8);
        if (plot.seek_failed()) {
            warning_box("Can't move file pointer to plotting parameters in LYBRICS input file.");
            return 0;
        }
        sr = read_plot_sr(plot);
    }
    h.offset[0] = held_float(double{o1} - sr);
    if (h.acquisition_mode[0] > 0) h.points[0] /= 2;
    std::snprintf(h.comment, TEXT_SIZE, "LYBRICS Imported file");
    return 1;
}

int LYBRICS_Data(HWND, std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& h,
                 const lybrics_state& lybrics, int64_t& nan_values) {
    const int64_t size = file_length(input);
    if (!position_for_samples(input, lybrics.samples, temp1, temp2, "in data for LYBRICS input file."))
        return 0;
    sample_layout layout{lybrics.samples, 4, decode::int32_le, row_layout::single, false};
    if (h.acquisition_mode[0] > 0)
        layout.layout = lybrics.interleaved ? row_layout::interleaved : row_layout::halves;
    return pump_samples(input, size, layout, h.points[0], h.points[1], temp1, temp2, "LYBRICS_Data",
                        nan_values)
                   .written
               ? 1
               : 0;
}

int translate_lybrics(import_job& job) {
    lybrics_state lybrics{};
    if (!LYBRICS_test(job.input))
        return report_refusal(job.path, "is not a LYBRICS file: it does not begin with KEYS.",
                              "LYBRICS_test");
    if (!LYBRICS_Parm(job.input, *job.header, lybrics, job.frame.file_size)) return 0;
    if (!import_size_fits(*job.header)) return 0;
    return LYBRICS_Data(job.owner, job.input, job.temp1, job.temp2, *job.header, lybrics,
                        job.frame.nan_values);
}

int16_t detect_lybrics(detect_context& c) {
    const auto head = c.probe->head();
    if (head.size() < 4) return 0;
    const char* text = reinterpret_cast<const char*>(head.data());
    if (strncasecmp(text, "KEYS", 4) == 0) return CODE_LYBRICS;
    return head.size() >= 8 && strncasecmp(text, "NMR", 4) == 0 && strncasecmp(text + 4, "KEYS", 4) == 0
               ? CODE_LYBRICS
               : 0;
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

constexpr import_format lybrics_codes[] = {
    {.code = CODE_LYBRICS,
     .keyword = "LYBRICS",
     .message_ending = "of LYBRICS data type.",
     .data_system = "Lybrics",
     .library_code = 33,
     .translate = translate_lybrics},
};

constexpr detect_entry lybrics_detection[] = {
    {detect_stage::content, detect_place::lybrics, "LYBRICS", detect_lybrics, step_final, "LYBRICS keys"},
};

}  // namespace

extern constinit const format_record lybrics_format{"LYBRICS", kept_rows<lybrics_codes>,
                                                    kept_rows<lybrics_detection>};
