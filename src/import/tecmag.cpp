// Tecmag NT files.
//
// Header (1056 bytes, little-endian, reals 64-bit): the point counts of four dimensions, scans,
// frequencies, the offset, the observe channel, half sweep widths, the real/imaginary order, the
// digital filter, temperature, date, nuclei and solvent. Then the samples (pairs of 32-bit
// floats, real first), a 2080-byte block with the domains and the length of the sequence name
// that follows it, and tagged sections to the end of the file, of which "CMNT" gives the comment.
// Tests build their files with tests/import/test_tecmag.cpp.
#include "import/tecmag.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <vector>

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

constexpr int HEADER_BYTES = 1056;
constexpr int BLOCK_BYTES = 2080;
constexpr int TEXT_MAX = 127;
constexpr const char* NO_EXPERIMENT = "No Experiment listed in imported data header";

int say(const char* text) {
    warning_box(text);
    return 0;
}

// The sample bytes of the four point counts; false when they cannot be counted.
bool sample_bytes_of(const cdff_header& h, int64_t& bytes) {
    return checked_product({h.points[0], h.points[1], h.points[2], h.points[3], 8}, bytes);
}

// `n` bytes at `offset`; those the file does not hold read as 0.
std::vector<unsigned char> bytes_at(std::FILE* file, int64_t offset, size_t n) {
    std::vector<unsigned char> bytes(n, 0);
    if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0) (void)std::fread(bytes.data(), 1, n, file);
    return bytes;
}

// The bytes as a text ended by their first NUL.
std::string text_of(const std::vector<unsigned char>& bytes) {
    return bytes.empty() ? std::string() : fixed_text(bytes.data(), static_cast<int>(bytes.size()));
}

// The comment of the first "CMNT" section from `from` to the end of the file: the int32 length 8
// bytes after the tag, then as many bytes (cut to 127 and to what the file holds).
bool find_comment(std::FILE* file, int64_t from, int64_t end, std::string& comment) {
    constexpr size_t CHUNK = 1 << 16;
    std::vector<unsigned char> buffer(CHUNK + 3);
    size_t carried = 0;
    for (int64_t at = from; at < end;) {
        const size_t want = static_cast<size_t>(std::min<int64_t>(CHUNK, end - at));
        if (fseeko(file, static_cast<off_t>(at), SEEK_SET) != 0) return false;
        const size_t got = std::fread(buffer.data() + carried, 1, want, file);
        const size_t held = carried + got;
        for (size_t i = 0; i + 4 <= held; ++i) {
            if (std::memcmp(&buffer[i], "CMNT", 4) != 0) continue;
            const int64_t tag = at - int64_t(carried) + int64_t(i);
            const auto length_bytes = bytes_at(file, tag + 8, 4);
            const int32_t length = le32_at(length_bytes.data(), 0);
            const int64_t room = end - (tag + 12);
            const int64_t n = std::clamp<int64_t>(std::min<int64_t>(length, room), 0, TEXT_MAX);
            const auto text = bytes_at(file, tag + 12, static_cast<size_t>(n));
            comment = text_of(text);
            return true;
        }
        if (got < want) break;
        // The last three bytes may begin a tag that the next piece ends.
        carried = std::min<size_t>(3, held);
        std::memmove(buffer.data(), buffer.data() + held - carried, carried);
        at += int64_t(got);
    }
    return false;
}

// The samples' imaginary parts are stored with the other sign: every second value of the pairs
// the pump reads (from an even count of values) is negated.
void float32_le_negated_imaginary(const unsigned char* bytes, size_t count, float* values,
                                  int64_t& nan_values) {
    decode::float32_le(bytes, count, values, nan_values);
    for (size_t i = 1; i < count; i += 2) values[i] = -values[i];
}

}  // namespace

int TecMagNT_test(std::FILE* file) {
    unsigned char tag[4];
    if (!file || std::fseek(file, 8, SEEK_SET) != 0 || std::fread(tag, 1, 4, file) != 4) return 0;
    return strncasecmp(reinterpret_cast<const char*>(tag), "TMAG", 4) == 0 ? 1 : 0;
}

int16_t detect_tecmag(detect_context& c) {
    unsigned char tag[4];
    if (!c.probe || !c.probe->read_at(8, tag, 4)) return 0;
    return strncasecmp(reinterpret_cast<const char*>(tag), "TMAG", 4) == 0 ? CODE_NTNMR : 0;
}

int TecMagNT_parm(std::FILE* file, cdff_header& h, int64_t file_size, const std::string& path,
                  int16_t& ri_order) {
    unsigned char b[HEADER_BYTES];
    if (!read_header_bytes(file, b, sizeof b)) return say("Seek error in TecMagNT_parm.");
    for (int d = 0; d < 4; ++d) {
        h.acquisition_mode[d] = 1;
        h.domain[d] = 1;
        // A count of dimension 1 below 1 is left for the output stage to name; one of a further
        // dimension is settled below against the rows the file holds.
        h.points[d] = le32_at(b, 36 + 4 * d);
        h.frequency[d] = header_float(le_double_at(b, 104 + 8 * d));
    }
    if (le16_at(b, 216) == 2) std::swap(h.frequency[0], h.frequency[1]);
    for (int d = 0; d < 4; ++d) h.sweep_width[d] = header_float(2.0 * le_double_at(b, 260 + 8 * d));
    const int16_t order = le16_at(b, 356);
    ri_order = order;
    const double offset = le_double_at(b, 200);
    h.offset[0] = held_float(order == 1 ? -offset : offset);
    h.decimation = le32_at(b, 364) != 0 ? le32_at(b, 368) : 0;
    h.dsp_firmware = 0;
    h.averages = le32_at(b, 76);
    h.temperature = held_float(le_double_at(b, 468));
    copy_text(h.date, TEXT_SIZE, fixed_text(b + 884, 31), 31);
    for (int d = 0; d < 4; ++d) copy_text(h.nucleus[d], TEXT_SIZE, fixed_text(b + 916 + 16 * d, 15), 15);
    copy_text(h.solvent, TEXT_SIZE, fixed_text(b + 1012, 15), 15);

    // The rows that fit between the header and the parameter block after the samples, shared among
    // the further dimensions whose counts are not damaged.
    const int64_t rows =
        rows_held(file_size - HEADER_BYTES - BLOCK_BYTES, int64_t{std::max(h.points[0], 0)} * 8);
    for (int d = 1; d < 4; ++d) {
        int64_t others = 1;
        for (int e = 1; e < 4; ++e)
            if (e != d) others *= std::max(h.points[e], 1);
        const std::string given = "the point count " + std::to_string(h.points[d]) + " of dimension " +
                                  std::to_string(d + 1) + " (byte " + std::to_string(36 + 4 * d) + ")";
        if (!settle_count(h.points[d], given, rows / others, path)) return 0;
    }
    int64_t sample_bytes = 0;
    if (!sample_bytes_of(h, sample_bytes) || sample_bytes > file_size)
        return report_refusal(path, "Its point counts describe more samples than the file holds.",
                              "TecMagNT_parm");
    const int64_t block = HEADER_BYTES + sample_bytes;
    const int64_t after_block = block + BLOCK_BYTES;
    if (after_block > file_size)
        return report_refusal(path, "The file ends before the parameter block after its samples.",
                              "TecMagNT_parm");
    if (fseeko(file, static_cast<off_t>(block), SEEK_SET) != 0) return say("Seek error in TecMagNT_parm.");
    const auto second = bytes_at(file, block, BLOCK_BYTES);
    for (int d = 0; d < 4; ++d) h.domain[d] = le16_at(second.data(), 840 + 2 * d);
    const int64_t name_length = std::clamp<int64_t>(le32_at(second.data(), 2076), 0, TEXT_MAX);
    const auto name =
        bytes_at(file, after_block, static_cast<size_t>(std::min(name_length, file_size - after_block)));
    const std::string program = text_of(name);
    copy_text(h.pulse_program, TEXT_SIZE, program.empty() ? NO_EXPERIMENT : program, TEXT_MAX);

    std::string comment;
    if (find_comment(file, after_block, file_size, comment))
        copy_text(h.comment, TEXT_SIZE, comment, TEXT_MAX);
    return 1;
}

int TecMagNT_data(std::FILE* file, std::FILE* temp1, std::FILE* temp2, const cdff_header& h,
                  int64_t& nan_values) {
    if (!file || std::fseek(file, HEADER_BYTES, SEEK_SET) != 0)
        return say("Seek error in TecMagNT_data - fin.");
    if (std::fseek(temp1, 0, SEEK_SET) != 0) return say("Seek error in TecMagNT_data - fout1.");
    if (std::fseek(temp2, 0, SEEK_SET) != 0) return say("Seek error in TecMagNT_data - fout2.");
    if (!import_size_fits(h)) return 0;
    // Every row of the file: those of dimensions 3 and 4 too.
    const int64_t rows = int64_t{h.points[1]} * h.points[2] * h.points[3];
    const sample_layout layout{HEADER_BYTES, 4, float32_le_negated_imaginary, row_layout::interleaved};
    return pump_samples(file, file_length(file), layout, h.points[0], rows, temp1, temp2, "TecMagNT_data",
                        nan_values)
        .written;
}

int translate_tecmag(import_job& job) {
    if (!TecMagNT_parm(job.input, *job.header, job.probe ? job.probe->size() : file_length(job.input),
                       job.path, job.frame.ri_order))
        return 0;
    return TecMagNT_data(job.input, job.temp1, job.temp2, *job.header, job.frame.nan_values);
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

constexpr import_format tecmag_codes[] = {
    {.code = CODE_NTNMR,
     .message_ending = "of TecMag NTNMR type.",
     .data_system = "Tecmag NT-NMR",
     .library_code = 69,
     .translate = translate_tecmag},
};

constexpr detect_entry tecmag_detection[] = {
    {detect_stage::content, detect_place::tecmag, "Tecmag NT-NMR", detect_tecmag, 0, "Tecmag NT-NMR tag"},
};

}  // namespace

extern constinit const format_record tecmag_format{"Tecmag NT-NMR", kept_rows<tecmag_codes>,
                                                   kept_rows<tecmag_detection>};
