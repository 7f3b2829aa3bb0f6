// MacFID and MacNMR files.
//
// The header (2048 bytes, big-endian, reals 64-bit) holds the rows, the complex points a row,
// scans, the program version (9001 to 9911), texts, the frequencies, half the sweep width, the
// delay and the offset. Samples follow it: pairs of big-endian 32-bit floats, real first. A
// MacNMR file ends in a tail block with the scans, a point count that splits each stored row in
// two, the dwell time of dimension 2 and the user.
// Tests build their files with tests/import/test_macfid.cpp.
#include "import/macfid.h"

#include <strings.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "data/services.h"
#include "import/bruker_params.h"
#include "import/detect_order.h"
#include "import/format_record.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/import_probe.h"
#include "import/import_util.h"
#include "import/sample_pump.h"

namespace {

// Recognises MacFID and MacNMR files, fills the common header from their header block and copies
// their samples to two scratch files. MACF_test settles both the file type and the header
// position, which the later steps take from macfid_state, so it has to run first. MACNMR2_parm
// then sets the row and point counts, read_MacTail may divide the rows differently, and MACF_data
// reads by the final counts. Detection runs the same test but keeps only the type.
constexpr int BLOCK = 2048;
constexpr int TEXT_MAX = 127;
constexpr const char* NO_EXPERIMENT = "No Experiment listed in imported data header";

// The 0 it returns is the callers' failure value, so a warning and the return fit in one
// statement.
int say(const char* text) {
    warning_box(text);
    return 0;
}

// A block of the file; bytes it does not hold read as 0. False when the seek fails.
bool read_block(std::FILE* file, int64_t offset, unsigned char* bytes, size_t n) {
    // Clearing first is what makes a short read harmless: a block at or past the end of the file
    // comes back as zeros, which the checks for values above 0 then reject.
    std::memset(bytes, 0, n);
    if (!file || fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    (void)std::fread(bytes, 1, n, file);
    return true;
}

int32_t be32(const unsigned char* b, int at) {
    return make_long_be(b[at], b[at + 1], b[at + 2], b[at + 3]);
}
// Bytes 0x23 0x29 give 9001. A first byte of 0x80 or more gives a negative number.
int16_t be16(const unsigned char* b, int at) {
    return static_cast<int16_t>(b[at] << 8 | b[at + 1]);
}
// The first byte ends up highest, so 3F F0 followed by six zero bytes gives 1.0 whatever the byte
// order of the machine.
double be_double(const unsigned char* b, int at) {
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = bits << 8 | b[at + i];
    return std::bit_cast<double>(bits);  // NaN stays NaN: the output stage names or counts it
}
std::string text_at(const unsigned char* b, int at, int width) {
    return fixed_text(b + at, width);
}

// Both bounds are exclusive: 9001 and 9911 pass, 9000 and 9912 do not.
bool version_ok(const unsigned char* h) {
    const int16_t version = be16(h, 6);
    return version > 9000 && version < 9912;
}

// The content checks of a header away from a MacBinary one.
bool plausible(const unsigned char* h) {
    // A NaN fails the comparisons with 0, as does a block of zeros, so neither passes as a header.
    return be32(h, 0) > 0 && be32(h, 50) > 0 && be32(h, 54) > 0 && be_double(h, 170) > 0 &&
           be_double(h, 154) > 0 && version_ok(h);
}

// Compares the four-letter file type at byte 65 and the creator at byte 69 of a MacBinary header,
// in any letter case. At least 73 bytes must have been read.
bool named(const unsigned char* bytes, const char* type, const char* creator) {
    return strncasecmp(reinterpret_cast<const char*>(bytes) + 65, type, 4) == 0 &&
           strncasecmp(reinterpret_cast<const char*>(bytes) + 69, creator, 4) == 0;
}

// The rows and points of the header as a byte count of samples.
int64_t sample_bytes(const cdff_header& h) {
    // A complex point takes 8 bytes, two 32-bit floats. Negative counts are taken as 0, and the
    // fallback is only half the largest value so that the caller can still add the header position
    // and block length without overflow.
    int64_t bytes = 0;
    return checked_product({std::max(h.points[1], 0), std::max(h.points[0], 0), 8}, bytes) ? bytes
                                                                                           : INT64_MAX / 2;
}

}  // namespace

// The bytes are widened to unsigned before shifting, so a first byte of 0x80 or more reaches the
// sign bit without overflowing a signed int.
int32_t make_long_be(unsigned char b0, unsigned char b1, unsigned char b2, unsigned char b3) {
    return static_cast<int32_t>(uint32_t{b0} << 24 | uint32_t{b1} << 16 | uint32_t{b2} << 8 | b3);
}

int MACF_test(std::FILE* file, macfid_state& macf) {
    unsigned char head[BLOCK];
    // The four type and creator matches below return with this position, just after the 128-byte
    // MacBinary header.
    macf.header_position = 128;
    if (!read_block(file, 0, head, 128)) return say("Seek error in MACF_test.");
    if (named(head, "NDAT", "MNM5")) return 4;
    if (named(head, "NDAT", "MFD2") || named(head, "TDAT", "MNMR")) return 3;
    if (named(head, "NDAT", "MFD5")) return 2;
    if (named(head, "TDAT", "MFID")) return 1;
    // Without a known type and creator, the first four bytes are tried as the header's offset: 00
    // 00 02 00 sends the check to byte 512. Only 1 to 16383 is tried, and a failed check goes on
    // to byte 1024.
    const int32_t v = be32(head, 0);
    if (v > 0 && v < 16384) {
        unsigned char at_v[BLOCK];
        if (!read_block(file, v, at_v, BLOCK)) return say("Seek error in MACF_test_2.");
        if (be32(at_v, 0) > 0 && be32(at_v, 50) > 0 && version_ok(at_v)) {
            macf.header_position = v;
            return 2;
        }
    }
    if (!read_block(file, 1024, head, BLOCK))
        return say("Seek error in MACF_test line 802 - No Resource Fork.");
    if (plausible(head)) {
        macf.header_position = 1024;
        return 2;
    }
    // Set before the last check, so position 0 also stands when no type is found. translate_macfid
    // ignores the returned type and reads the header there.
    macf.header_position = 0;
    if (!read_block(file, 0, head, BLOCK)) return say("Seek error in MACF_test line 802 - No Resource Fork.");
    return plausible(head) ? 4 : 0;
}

int16_t detect_macfid(detect_context& c) {
    macfid_state found;
    const int type = c.probe ? MACF_test(c.probe->stream(), found) : 0;
    // Types 1 to 4 become consecutive codes from CODE_MACFID1, so the four codes must keep that
    // order without gaps.
    return type >= 1 && type <= 4 ? static_cast<int16_t>(CODE_MACFID1 + type - 1) : 0;
}

int MACNMR2_parm(std::FILE* file, cdff_header& h, int read_tail, const macfid_state& macf,
                 const std::string& path, int64_t& nan_values) {
    unsigned char b[BLOCK];
    if (!read_block(file, macf.header_position, b, BLOCK)) return say("Seek error in MACNMR2_parm.");
    h.points[1] = 1;
    h.acquisition_mode[0] = h.acquisition_mode[1] = 1;
    h.domain[0] = h.domain[1] = 1;
    h.points[1] = be32(b, 0);
    h.points[0] = be32(b, 50);
    h.averages = be32(b, 54);
    h.frequency[0] = header_float(be_double(b, 162));
    // The file stores half the width: 2500 there becomes 5000 here.
    h.sweep_width[0] = header_float(2.0 * be_double(b, 170));
    h.frequency[1] = header_float(be_double(b, 202));
    h.delay = to_float(be_double(b, 218), nan_values);
    h.offset[0] = to_float(-be_double(b, 438), nan_values);
    h.domain[0] = h.domain[1] = b[8] != 0 ? 1 : 0;
    // A row count below 1 would read one row of those the file holds, and look for the tail
    // after it.
    if (!settle_count(h.points[1], "the row count " + std::to_string(h.points[1]) + " (byte 0)",
                      rows_held(file_length(file) - (macf.header_position + BLOCK),
                                int64_t{std::max(h.points[0], 0)} * 8),
                      path))
        return 0;

    char version[48];
    std::snprintf(version, sizeof version, "Ver= %d", be16(b, 6));
    copy_text(h.user, TEXT_SIZE, version, 39);
    const std::string program = text_at(b, 90, 19);
    copy_text(h.pulse_program, TEXT_SIZE, program.empty() ? NO_EXPERIMENT : program, TEXT_MAX);
    // The doubled separator leaves an empty third place, as in "a; b; ; c". The joined text is cut
    // to 127 characters, so a long first part leaves less room for the last.
    const std::string comment =
        text_at(b, 122, 27) + "; " + text_at(b, 58, 31) + "; " + "; " + text_at(b, 1024, 1023);
    copy_text(h.comment, TEXT_SIZE, comment, TEXT_MAX);
    // The tail comes last because its position follows from the settled counts, and its scans and
    // user replace those set above.
    return read_tail ? read_MacTail(file, h, macf, nan_values) : 1;
}

int read_MacTail(std::FILE* file, cdff_header& h, const macfid_state& macf, int64_t& nan_values) {
    unsigned char t[BLOCK];
    // The tail's place is worked out from the counts as the header gives them, so this must come
    // before the split below changes them.
    if (!read_block(file, macf.header_position + BLOCK + sample_bytes(h), t, BLOCK))
        return say("Seek error in read_MacTail.");
    h.averages = be32(t, 426);
    if (h.points[1] > 1) {
        const int32_t n = be32(t, 520);
        // The tail's count only decides whether to split; the new length is always half. With 1024
        // points, 64 rows and a count of 512, the result is 512 points in 128 rows, covering the
        // same bytes.
        if (n > 0 && n < h.points[0]) {
            h.points[0] /= 2;
            h.points[1] = h.points[1] <= INT32_MAX / 2 ? h.points[1] * 2 : INT32_MAX;
        }
        const double dwell = be_double(t, 562);
        // A dwell time of 0, below 0 or NaN leaves the width of dimension 2 as it was.
        if (dwell > 0) h.sweep_width[1] = to_float(1.0 / dwell, nan_values);
    }
    copy_text(h.user, TEXT_SIZE, text_at(t, 1944, 39), 39);
    return 1;
}

int MACF_data(std::FILE* file, std::FILE* temp1, std::FILE* temp2, const cdff_header& h,
              const macfid_state& macf, int64_t& nan_values) {
    const int64_t start = macf.header_position + BLOCK;
    if (!file || fseeko(file, static_cast<off_t>(start), SEEK_SET) != 0)
        return say("Seek error in MACF_data - fin.");
    if (std::fseek(temp1, 0, SEEK_SET) != 0) return say("Seek error in MACF_data - fout1.");
    if (std::fseek(temp2, 0, SEEK_SET) != 0) return say("Seek error in MACF_data - fout2.");
    // The sizes come from the file, so they are checked before any sample is read.
    if (!import_size_fits(h)) return 0;
    const sample_layout layout{start, 4, decode::float32_be, row_layout::interleaved};
    return pump_samples(file, file_length(file), layout, h.points[0], h.points[1], temp1, temp2, "MACF_data",
                        nan_values)
        .written;
}

int translate_macfid(import_job& job) {
    // The test fixes where the header stands, also under a keyword.
    macfid_state macf{};
    MACF_test(job.input, macf);
    // The tail is read according to the job's code, not the type the test returned, so a keyword
    // decides it too.
    const bool tail = job.code == CODE_MACNMR1 || job.code == CODE_MACNMR2;
    if (!MACNMR2_parm(job.input, *job.header, tail ? 1 : 0, macf, job.path, job.frame.nan_values)) return 0;
    return MACF_data(job.input, job.temp1, job.temp2, *job.header, macf, job.frame.nan_values);
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

// The four codes share one translator, which tells them apart by the job's code.
constexpr import_format macfid_codes[] = {
    {.code = CODE_MACFID1,
     .keyword = "MACFID1",
     .message_ending = "of MacFID type.",
     .data_system = "MacFID type 1",
     .library_code = 40,
     .translate = translate_macfid},
    {.code = CODE_MACFID2,
     .keyword = "MACFID2",
     .message_ending = "of MacFID type.",
     .data_system = "MacFID type 2",
     .library_code = 41,
     .translate = translate_macfid},
    {.code = CODE_MACNMR1,
     .keyword = "MACNMR1",
     .message_ending = "of MacNMR type.",
     .data_system = "MacNMR type 1",
     .library_code = 42,
     .translate = translate_macfid},
    {.code = CODE_MACNMR2,
     .keyword = "MACNMR2",
     .message_ending = "of MacNMR type.",
     .data_system = "MacNMR type 2",
     .library_code = 43,
     .translate = translate_macfid},
};

constexpr detect_entry macfid_detection[] = {
    {detect_stage::content, detect_place::macfid, "MacFID and MacNMR", detect_macfid, 0,
     "MacFID or MacNMR header"},
};

}  // namespace

// A const object at namespace scope is local to its source file by default; extern lets other
// files refer to this record.
extern constinit const format_record macfid_format{"MacFID and MacNMR", kept_rows<macfid_codes>,
                                                   kept_rows<macfid_detection>};
