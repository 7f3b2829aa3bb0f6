// Bruker X32 data sets.
//
// Parameter files (acqus, acqu2s, pdata/1/procs beside the fid or ser): records of 28 bytes, a
// NUL-ended name in the first 20, the value in the last 8 (double, or two 32-bit integers, or two
// floats), little-endian; the first record is "A000", the last "ENDE", at most 1024 are read.
// Samples: (real, imaginary) pairs of 32-bit little-endian integers, one FID after the other;
// the imaginary parts are written negated, as every Bruker road writes them.
// Tests build their data sets with tests/import/test_bruker_x32.cpp.
#include "import/bruker_x32.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "data/replacing_file.h"
#include "data/services.h"
#include "import/bruker_params.h"
#include "import/format_record.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/import_probe.h"

namespace {

constexpr const char* DUMP_FILE = "BruXhdr.txt";

bool named(const x32_record& r, const char* name) {
    return strcasecmp(r.name, name) == 0;
}

void show_rewind_failure(const char* routine) {
    bruker_seek_warning("in data input file.\n", routine);
}

// Walks the records of a file until one that `handle` says is the last, the end of the file or
// the record limit.
template <typename Handler>
void for_each_record(std::FILE* file, Handler handle) {
    x32_record r;
    for (int n = 0; n < X32_RECORD_LIMIT && read_x32_record(file, r); ++n)
        if (!handle(r)) break;
}

void dump_record(std::FILE* dump, const x32_record& r) {
    if (!dump) return;
    std::fprintf(dump, "%.8s\t%f\t%d\t%d\t%f\t%f\r\n", r.name, r.number, r.long1, r.long2, r.float1,
                 r.float2);
}

std::string number_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

int16_t limited_mode(int32_t long1) {
    auto mode = static_cast<int16_t>(static_cast<uint32_t>(long1) & 0xFFFFu);
    return std::clamp<int16_t>(mode, 0, 2);
}

}  // namespace

bool read_x32_record(std::FILE* file, x32_record& r) {
    unsigned char bytes[X32_RECORD_BYTES];
    if (!file || std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) return false;
    std::memcpy(r.name, bytes, 20);
    r.name[20] = '\0';
    std::memcpy(r.value, bytes + 20, 8);
    std::memcpy(&r.number, bytes + 20, 8);
    std::memcpy(&r.long1, bytes + 20, 4);
    std::memcpy(&r.float1, bytes + 20, 4);
    std::memcpy(&r.long2, bytes + 24, 4);
    std::memcpy(&r.float2, bytes + 24, 4);
    return true;
}

int16_t BRUX_Test(HWND, std::FILE* file) {
    char head[4];
    if (!file || std::fseek(file, 0, SEEK_SET) != 0 || std::fread(head, 1, 4, file) != 4) return 0;
    return strncasecmp(head, "A000", 4) == 0 ? 1 : 0;
}

int BRUX_Parm_1D(HWND, std::FILE* file, cdff_header& h, const translation_frame& frame, int64_t& nan_values,
                 bruker_acquisition_words* words) {
    if (!file || std::fseek(file, 0, SEEK_SET) != 0) {
        show_rewind_failure("BRUX_Parm_1D");
        return 0;
    }
    h.comment[0] = '\0';
    h.points[0] = h.points[1] = 1;
    h.domain[0] = 0;
    h.acquisition_mode[0] = 2;
    h.group_delay = 0;  // neither a filter delay nor a date of an earlier file stays behind
    h.date[0] = '\0';
    replacing_file dump_file(DUMP_FILE, false);
    std::FILE* dump = frame.header_dump ? dump_file.open() : nullptr;
    if (dump) std::fputs("Name\tdouble\tlong1\tlong2\tfloat1\tfloat2 \r\n", dump);
    int names_aunm = 0;
    for_each_record(file, [&](const x32_record& r) {
        dump_record(dump, r);
        if (named(r, "DATE")) {
            copy_text(h.date, TEXT_SIZE, bruker_date_text(r.long1, false), 24);
        } else if (named(r, "SFO1")) {
            h.frequency[0] = to_float(r.number, nan_values);
            if (words) words->sfo1 = number_text(r.number), words->sfo1_seen = true;
        } else if (named(r, "SFO2")) {
            h.frequency[1] = to_float(r.number, nan_values);
        } else if (named(r, "SW_h")) {
            h.sweep_width[0] = to_float(r.number, nan_values);
            if (words) words->sw = number_text(r.number), words->sw_seen = true, words->sw_key = "SW_h";
        } else if (named(r, "AQ_MOD")) {
            h.acquisition_mode[0] = limited_mode(r.long1);
        } else if (named(r, "O2")) {
            h.offset[1] = to_float(r.number, nan_values);
        } else if (named(r, "TD")) {
            // The words of the data file bound the size, as for the text parameter files.
            h.points[0] = std::min<int32_t>(r.long1, frame.file_size / 4) / 2;
            if (words) words->td = std::to_string(r.long1), words->td_seen = true;
        } else if (named(r, "NS")) {
            h.averages = r.long1;
        } else if (named(r, "PW")) {
            h.pulse_length = r.float1;
        } else if (named(r, "RD")) {
            h.delay = r.float1;
        } else if (named(r, "PULPROG")) {
            copy_text(h.pulse_program, TEXT_SIZE,
                      std::string(reinterpret_cast<const char*>(r.value),
                                  strnlen(reinterpret_cast<const char*>(r.value), 8)),
                      7);
        } else if (named(r, "AUNM") && ++names_aunm == 2) {
            return false;
        }
        return !named(r, "ENDE");
    });
    if (dump) dump_file.commit();
    h.offset[0] = -1.0f;  // unknown until a procs file gives it
    return 1;
}

int BRUX_Procs_1D(HWND, std::FILE* file, cdff_header& h, int64_t& nan_values) {
    if (!file || std::fseek(file, 0, SEEK_SET) != 0) {
        show_rewind_failure("BRUX_Procs_1D");
        return 0;
    }
    for_each_record(file, [&](const x32_record& r) {
        if (named(r, "OFFSET"))
            h.offset[0] =
                to_float(offset_for_first_ppm(r.float1, h.sweep_width[0], h.frequency[0]), nan_values);
        return !named(r, "ENDE");
    });
    return 1;
}

int BRUX_Parm_2D(HWND, std::FILE* file, cdff_header& h, int64_t& nan_values) {
    if (!file || std::fseek(file, 0, SEEK_SET) != 0) {
        show_rewind_failure("BRUX_Parm_2D");
        return 0;
    }
    h.points[1] = 1;
    h.acquisition_mode[1] = 1;
    for_each_record(file, [&](const x32_record& r) {
        if (named(r, "SFO2"))
            h.frequency[1] = to_float(r.number, nan_values);
        else if (named(r, "SW_h"))
            h.sweep_width[1] = to_float(r.number, nan_values);
        else if (named(r, "O1"))
            h.offset[1] = to_float(r.number, nan_values);
        else if (named(r, "TD"))
            h.points[1] = r.long1 / 2;
        // Only the upper-case end record ends this file.
        return std::strcmp(r.name, "ENDE") != 0;
    });
    return 1;
}

int BRUX_Data(HWND, std::FILE* input, std::FILE* t1, std::FILE* t2, import_sample_rows* held, cdff_header& h,
              int64_t& nan_values) {
    if (!bruker_rewind_all(input, t1, t2, "BRUX_Data")) return 0;
    const int64_t size = std::max<int64_t>(file_length(input), 0);
    bruker_raw_layout layout;
    layout.fit(size, h.points[0], h.points[1], h.points[2], 4);
    if (!import_size_fits(h)) return 0;
    bruker_sample_reader reader(input, size, {}, nan_values);
    return bruker_write_raw_rows(reader, layout, h.points[0], std::max(h.points[1], 0), t1, t2, held, true,
                                 "BRUX_Data");
}

namespace {

// The parameter file `name` beside the input, which must hold X32 records; null after the
// driver's message or a warning.
std::FILE* open_x32_params(import_job& job, const char* name) {
    std::FILE* f = job.open_companion(name, "rb");
    if (!f) {
        std::snprintf(job.message, IMPORT_MESSAGE_SIZE, "File error for Bruker %s", name);
        return nullptr;
    }
    if (BRUX_Test(job.owner, f)) return f;
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                  "%s%s\nis not a Bruker X32 parameter file.\n\nError in BRUX_Test Module",
                  job.folder.c_str(), name);
    warning_box(message_buffer);
    return nullptr;
}

}  // namespace

int translate_bruker_x32(import_job& job) {
    cdff_header& h = *job.header;
    const bool two_d = job.code == CODE_BRUKERX32_2D;
    if (!rename_output_after_folder(job, 2)) return 0;
    std::FILE* acqus = open_x32_params(job, "acqus");
    if (!acqus) return 0;
    std::FILE* acqu2s = two_d ? open_x32_params(job, "acqu2s") : nullptr;
    if (two_d && !acqu2s) return 0;
    bruker_acquisition_words words;
    if (!BRUX_Parm_1D(job.owner, acqus, h, job.frame, job.frame.nan_values, &words)) return 0;
    // Without a TD record the records' own default of one point holds.
    const int64_t data_bytes = job.probe ? job.probe->size() : 0;
    if (words.td_seen ? !settle_points(h, words, data_bytes, true, "acqus", job.path)
                      : !settle_data_holds_point(data_bytes, 4, job.path))
        return 0;
    settle_axis(h, words, "acqus", job.frame.nan_values);
    h.domain[0] = 0;
    bruker_file procs(bruker_path::open(job.folder, "pdata/1/procs"));
    if (procs && !BRUX_Procs_1D(job.owner, procs.get(), h, job.frame.nan_values)) return 0;
    if (two_d) {
        if (!BRUX_Parm_2D(job.owner, acqu2s, h, job.frame.nan_values) ||
            !settle_rows(h.points[1], "acqu2s", data_bytes, int64_t{std::max(h.points[0], 0)} * 8, job.path))
            return 0;
        h.domain[1] = 0;
    } else {
        h.points[1] = 1;
    }
    return BRUX_Data(job.owner, job.input, job.temp1, job.temp2, job.rows, h, job.frame.nan_values);
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

constexpr import_format bruker_x32_codes[] = {
    {.code = CODE_BRUKERX32_1D,
     .keyword = "BRUKERX32_1D",
     .message_ending = "of Bruker X32 1D data type.",
     .data_system = "Bruker X32 1D",
     .library_code = 27,
     .translate = translate_bruker_x32},
    {.code = CODE_BRUKERX32_2D,
     .keyword = "BRUKERX32_2D",
     .message_ending = "of Bruker X32 2D data type.",
     .data_system = "Bruker X32 2D",
     .library_code = 28,
     .translate = translate_bruker_x32},
};

}  // namespace

extern constinit const format_record bruker_x32_format{"Bruker X32", kept_rows<bruker_x32_codes>};
