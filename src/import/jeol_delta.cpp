// JEOL Delta import: the test, the header and the parameter section.
//
// Layout: a 1360-byte header whose numbers are big-endian whatever the file's endian flag (byte
// 8) says; the parameter section at the position the header gives: a 16-byte section header, then
// records of 64 bytes (value at 16, value type at 32, name at 36), whose numbers are big-endian
// when the endian flag is 0 and little-endian otherwise; the samples, 64-bit floats in the same
// order as the parameters, from the position at header offset 1284 (jeol_delta_data.cpp).
// Tests build their files with tests/import/test_jeol_delta.cpp.
#include "import/jeol_delta.h"

#include <strings.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/numbered_forms.h"
#include "data/replacing_file.h"
#include "data/services.h"
#include "data/units.h"
#include "import/bruker_params.h"
#include "import/detect_order.h"
#include "import/format_record.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/import_util.h"
#include "import/jeol_delta_fields.h"

using namespace jeol_delta;

namespace {

constexpr const char* PARM_ROUTINE = "JEOL_DELTA_Parm";
constexpr int TITLE_BYTES = 124;
constexpr int TEXT_BYTES = 128;
constexpr int AXIS_TITLE_BYTES = 32;
constexpr int RECORD_BYTES = 64;
constexpr int SECTION_HEADER_BYTES = 16;
constexpr int UID_MAX = 39;
constexpr int DIGITAL_FILTER_DECIMATION = 17;

// The big-endian field of `bytes` bytes at `offset`, rewritten in the machine's order.
void to_machine_order(jeol_delta_header& hd, int offset, int bytes) {
    unsigned char* p = hd.bytes + offset;
    if constexpr (std::endian::native == std::endian::little) std::reverse(p, p + bytes);
}

// A text field of `bytes` bytes, cut at its first NUL or at `bytes`.
std::string text_at(const jeol_delta_header& hd, int offset, int bytes) {
    const char* p = reinterpret_cast<const char*>(hd.bytes + offset);
    return std::string(p, strnlen(p, static_cast<size_t>(bytes)));
}

std::string without_trailing_blanks(std::string text) {
    const size_t last = text.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string first_word(const std::string& text, const char* separators) {
    const size_t first = text.find_first_not_of(separators);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_first_of(separators, first) - first);
}

void warn(const char* first, const char* second, const char* routine) {
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "%s%s\nError in %s Module", first, second, routine);
    warning_box(message_buffer);
}

// ---- Parameter records ------------------------------------------------------------------------

struct delta_param {
    int32_t type = 0;
    int32_t integer = 0;
    double real = 0;
    std::string text;  // the 16 value bytes up to a NUL
    std::string name;  // the first word of the name
    double number() const { return type == 2 ? real : integer; }
};

delta_param decode_record(const unsigned char* r, bool big_endian) {
    delta_param p;
    p.type = static_cast<int32_t>(word32(r + 32, big_endian));
    p.integer = static_cast<int32_t>(word32(r + 16, big_endian));
    p.real = std::bit_cast<double>(word64(r + 16, big_endian));
    p.text.assign(reinterpret_cast<const char*>(r + 16), strnlen(reinterpret_cast<const char*>(r + 16), 16));
    const char* name = reinterpret_cast<const char*>(r + 36);
    p.name = first_word(std::string(name, strnlen(name, RECORD_BYTES - 36 - 1)), " \t\r\n");
    return p;
}

// What the records say beside the header fields; every translation starts from these values.
struct parm_state {
    int64_t& nan_values;  // the translation's count of values that were not numbers
    bool clipped = false;
    double x90 = 0;
    double irradiation_frequency = 0, irradiation_offset = 0;
};

void list_record(std::FILE* listing, const delta_param& p) {
    if (!listing) return;
    switch (p.type) {
        case 0:
            std::fprintf(listing, "%s = %s as a string\r\n", p.name.c_str(), p.text.c_str());
            break;
        case 1:
            std::fprintf(listing, "%s = %d as an integer\r\n", p.name.c_str(), p.integer);
            break;
        case 2:
            std::fprintf(listing, "%s = %f as a double\r\n", p.name.c_str(), p.real);
            break;
        default:
            std::fprintf(listing, "%s as a type %d\r\n", p.name.c_str(), p.type);
    }
}

using record_action = void (*)(const delta_param&, cdff_header&, parm_state&);
struct record_rule {
    const char* name;
    record_action take;
};

// clang-format off
constexpr record_rule record_rules[] = {
    {"SCANS", [](const delta_param& p, cdff_header& h, parm_state&) { h.averages = p.integer; }},
    {"SOLVENT", [](const delta_param& p, cdff_header& h, parm_state&) {
        copy_text(h.solvent, TEXT_SIZE, blank_trimmed(p.text), TEXT_SIZE - 1); }},
    {"X_SWEEP", [](const delta_param& p, cdff_header& h, parm_state& s) { h.sweep_width[0] = to_float(p.number(), s.nan_values); }},
    {"Y_SWEEP", [](const delta_param& p, cdff_header& h, parm_state& s) { h.sweep_width[1] = to_float(p.number(), s.nan_values); }},
    {"Z_SWEEP", [](const delta_param& p, cdff_header& h, parm_state& s) { h.sweep_width[2] = to_float(p.number(), s.nan_values); }},
    {"Z_OFFSET", [](const delta_param& p, cdff_header& h, parm_state& s) { h.offset[2] = to_float(p.real, s.nan_values); }},
    {"x_angle", [](const delta_param& p, cdff_header& h, parm_state& s) { h.pulse_angle = to_float(p.number(), s.nan_values); }},
    {"x_pulse", [](const delta_param& p, cdff_header& h, parm_state& s) { h.pulse_length = to_float(p.number(), s.nan_values); }},
    {"X90", [](const delta_param& p, cdff_header&, parm_state& s) { s.x90 = p.number(); }},
    {"relaxation_delay", [](const delta_param& p, cdff_header& h, parm_state& s) { h.delay = to_float(p.number(), s.nan_values); }},
    {"EXPERIMENT", [](const delta_param& p, cdff_header& h, parm_state&) {
        copy_text(h.pulse_program, TEXT_SIZE, p.text, TEXT_SIZE - 1); }},
    {"TEMP_GET", [](const delta_param& p, cdff_header& h, parm_state& s) {
        h.temperature = to_float(p.type == 0 ? whole_token_number(p.text) : p.number(), s.nan_values); }},
    {"DIGITAL_FILTER", [](const delta_param& p, cdff_header& h, parm_state&) {
        const std::string word = first_word(p.text, " \r\n");
        if (!word.empty()) h.decimation = word == "TRUE" ? DIGITAL_FILTER_DECIMATION : 0; }},
    {"FILTER_FACTOR", [](const delta_param& p, cdff_header& h, parm_state&) { h.dsp_firmware = p.integer; }},
    {"CHANGER_SAMPLE", [](const delta_param& p, cdff_header& h, parm_state&) { h.changer_slot = p.integer; }},
    {"fft_clipped", [](const delta_param& p, cdff_header&, parm_state& s) {
        if (!p.text.empty() && p.text[0] == 'T') s.clipped = true; }},
    {"IRR_FREQ", [](const delta_param& p, cdff_header& h, parm_state& s) {
        if (h.points[1] == 1) s.irradiation_frequency = p.real / 1000000.0; }},
    {"IRR_OFFSET", [](const delta_param& p, cdff_header& h, parm_state& s) {
        if (h.points[1] == 1) s.irradiation_offset = p.real; }},
};
// clang-format on

void take_record(const delta_param& p, cdff_header& h, parm_state& s) {
    for (const record_rule& rule : rows_of<record_rules>())
        if (p.name == rule.name) return rule.take(p, h, s);
}

// ---- Parameter stage steps --------------------------------------------------------------------

void take_sizes(cdff_header& h, const jeol_delta_header& hd) {
    for (int d = 0; d < MAX_DIMENSIONS; ++d) {
        h.acquisition_mode[d] = 1;
        h.points[d] = 1;
        h.domain[d] = byte_at(hd, AXIS_UNIT + 2 * d) == UNIT_SECONDS ? 0 : 1;
    }
    h.decimation = 0;
    h.dsp_firmware = 0;
    // Dimensions 3 and 4 are not reset between translations; a file that does not give them
    // must not carry the values of the file imported before it.
    for (int d = 2; d < MAX_DIMENSIONS; ++d) h.sweep_width[d] = h.offset[d] = 0.0f;
    const int format = byte_at(hd, DATA_FORMAT);
    const int dimensions = format == 2 || format == 12 ? 2 : format == 3 || format == 13 ? 3 : 1;
    for (int d = 0; d < dimensions; ++d) h.points[d] = int_at(hd, AXIS_POINTS + 4 * d);
}

void take_texts(cdff_header& h, const jeol_delta_header& hd, int64_t& nan_values) {
    for (int d = 0; d < MAX_DIMENSIONS; ++d) {
        h.frequency[d] = to_float(double_at(hd, BASE_FREQUENCY + 8 * d), nan_values);
        const std::string nucleus =
            without_trailing_blanks(text_at(hd, AXIS_TITLE + AXIS_TITLE_BYTES * d, AXIS_TITLE_BYTES - 1));
        copy_text(h.nucleus[d], TEXT_SIZE, nucleus, AXIS_TITLE_BYTES - 1);
    }
    std::string comment = text_at(hd, COMMENT, TEXT_BYTES);
    if (comment.size() > UID_MAX) comment.resize(UID_MAX);
    copy_text(h.uid, CODE_SIZE, comment, UID_MAX);
    copy_text(h.comment, TEXT_SIZE, text_at(hd, TITLE, TITLE_BYTES - 1) + "  (" + comment + ")",
              TEXT_SIZE - 1);
    copy_text(h.user, TEXT_SIZE, text_at(hd, AUTHOR, TEXT_BYTES - 1), TEXT_SIZE - 1);
    JEOL_DELTA_date(static_cast<uint32_t>(int_at(hd, CREATION_TIME)), h.date, TEXT_SIZE);
}

// Reads the records of the parameter section; 0 after a warning when the section cannot be
// reached.
int read_records(std::FILE* input, cdff_header& h, parm_state& s, const jeol_delta_header& hd,
                 bool header_dump) {
    const int32_t length = int_at(hd, PARAM_LENGTH);
    if (length <= 0) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "The header gives the parameter section a length of %d bytes: there are no parameters "
                      "to read.\n\nError in %s Module",
                      length, PARM_ROUTINE);
        warning_box(message_buffer);
        return 0;
    }
    if (std::fseek(input, int_at(hd, PARAM_START), SEEK_SET) != 0) {
        warn("Can't move file pointer to Param_Start location\n", "in data input file.\n", PARM_ROUTINE);
        return 0;
    }
    uint32_t words[4];
    if (std::fread(words, 1, SECTION_HEADER_BYTES, input) != SECTION_HEADER_BYTES) {
        warn("Can't read Param_Start\n", "in data input file.\n", PARM_ROUTINE);
        return 0;
    }
    const bool big_endian = values_big_endian(hd);
    if (big_endian) JEOL_DELTA_swap_param_header(words);
    replacing_file listing_file("DELTAHDR.TXT", false);
    std::FILE* listing = header_dump ? listing_file.open() : nullptr;
    unsigned char record[RECORD_BYTES];
    for (int64_t left = int64_t{length} - SECTION_HEADER_BYTES; left > 0; left -= RECORD_BYTES) {
        if (std::fread(record, 1, RECORD_BYTES, input) != RECORD_BYTES) {
            warn("Can't read a Parameter\n", "in data input file.\n", PARM_ROUTINE);
            break;
        }
        const delta_param p = decode_record(record, big_endian);
        if (p.name.empty()) break;
        list_record(listing, p);
        take_record(p, h, s);
    }
    if (listing) listing_file.commit();
    return 1;
}

// Hz per unit of a spectrum's axis given in plain ppm or Hz; 0 for any other axis.
double spectrum_axis_hertz(const jeol_delta_header& hd, int d, double frequency) {
    if (byte_at(hd, AXIS_UNIT - 1 + 2 * d) != 1) return 0.0;
    const int unit = byte_at(hd, AXIS_UNIT + 2 * d);
    return unit == UNIT_PPM ? frequency : unit == UNIT_HZ ? 1.0 : 0.0;
}

// A processed spectrum whose header gives no offset factor carries its axis as the values of its
// first and last data points (a falling axis): the sweep width and offset come from those, already
// clipped. The two ends span N-1 of the N steps of SW/N, point 0 at the first. False for any
// other file.
bool axis_from_data_ends(cdff_header& h, const jeol_delta_header& hd, int64_t& nan_values) {
    if (double_at(hd, OFFSET_FACTOR) != 0.0 || h.domain[0] == 0) return false;
    const double per_unit = spectrum_axis_hertz(hd, 0, h.frequency[0]);
    const double start = double_at(hd, AXIS_START), stop = double_at(hd, AXIS_STOP);
    if (!(per_unit > 0) || !(start > stop) || !std::isfinite(start - stop)) return false;
    int64_t first = 0, count = 0;
    data_range(hd, h.points[0], first, count);
    const double sw = sweep_width_of_ends((start - stop) * per_unit, static_cast<long>(count));
    h.sweep_width[0] = to_float(sw, nan_values);
    h.offset[0] = to_float(start * per_unit - double{h.sweep_width[0]} / 2.0, nan_values);
    // The base frequency is that of 0 ppm: the carrier lies the offset above it.
    if (h.frequency[0] > 0)
        h.frequency[0] = to_float(carrier_frequency(h.frequency[0], h.offset[0]), nan_values);
    return true;
}

// The offsets follow from the sweep widths and the header's offset factors.
void compute_offsets(cdff_header& h, const parm_state& s, const jeol_delta_header& hd) {
    int64_t& nan_values = s.nan_values;
    auto offset_axis = [&h, &hd, &nan_values](int d) {
        h.offset[d] = to_float(double{h.sweep_width[d]} * double_at(hd, OFFSET_FACTOR + 8 * d), nan_values);
        // A base frequency that is none (0, below 0, below the least a header may give) stays as it
        // is, for the output stage to name.
        h.frequency[d] = to_float(carrier_frequency(h.frequency[d], h.offset[d]), nan_values);
    };
    if (!axis_from_data_ends(h, hd, nan_values)) {
        offset_axis(0);
        if (s.clipped) h.sweep_width[0] = to_float(0.8 * double{h.sweep_width[0]}, nan_values);
    }
    if (s.x90 > 0) h.pulse_angle = to_float(double{h.pulse_length} * 90.0 / s.x90, nan_values);
    if (h.points[1] > 1) {
        for (int d = 1; d < MAX_DIMENSIONS; ++d) offset_axis(d);
        return;
    }
    h.frequency[1] = to_float(s.irradiation_frequency, nan_values);
    h.offset[1] = to_float(s.irradiation_offset * double{h.frequency[1]}, nan_values);
    h.frequency[1] = to_float(double{h.frequency[1]} + double{h.offset[1]} / 1000000.0, nan_values);
}

}  // namespace

namespace jeol_delta {

void decode_values(const unsigned char* bytes, size_t count, float* values, bool big_endian,
                   int64_t& nan_values) {
    for (size_t i = 0; i < count; ++i)
        values[i] = to_float(std::bit_cast<double>(word64(bytes + 8 * i, big_endian)), nan_values);
}

}  // namespace jeol_delta

void JEOL_DELTA_swap_header(jeol_delta_header& hd) {
    to_machine_order(hd, 10, 2);
    for (int field : {176, 208, 240, 1220, 1252})
        for (int i = 0; i < 8; ++i) to_machine_order(hd, field + 4 * i, 4);
    for (int field : {272, 336, 1064, 1128})
        for (int i = 0; i < 8; ++i) to_machine_order(hd, field + 8 * i, 8);
    for (int field : {400, 404, 1208, 1212, 1216, 1284, 1304, 1316}) to_machine_order(hd, field, 4);
    for (int field : {1288, 1296, 1308, 1320}) to_machine_order(hd, field, 8);
}

void JEOL_DELTA_swap_param_header(uint32_t words[4]) {
    for (int i = 0; i < 4; ++i) words[i] = __builtin_bswap32(words[i]);
}

int16_t JEOL_DELTA_Test(HWND, std::FILE* input, jeol_delta_header& hd) {
    hd = jeol_delta_header{};
    if (std::fseek(input, 0, SEEK_SET) != 0) {
        warning_box("Seek error in JEOL_DELTA_Test.");
        return 0;
    }
    if (std::fread(hd.bytes, 1, sizeof hd.bytes, input) < 8) return 0;
    const char* id = reinterpret_cast<const char*>(hd.bytes);
    const int16_t result = strncasecmp(id, "JEOL.NMR", 8) == 0   ? 1
                           : strncasecmp(id, "RMN.LOEJ", 8) == 0 ? 2
                                                                 : 0;
    if (result) JEOL_DELTA_swap_header(hd);
    return result;
}

void JEOL_DELTA_date(uint32_t packed, char* text, size_t size) {
    static const char* const months[] = {"Jan ", "Feb ", "Mar ", "Apr ", "May ", "Jun ",
                                         "Jul ", "Aug ", "Sep ", "Oct ", "Nov ", "Dec "};
    const unsigned year = (packed >> 25) + 1990;
    const unsigned month = (packed >> 21) & 0xf;
    const unsigned day = (packed >> 16) & 0x1f;
    // The instrument's own factor, slightly above 86400 / 65536.
    const int seconds = static_cast<int>((packed & 0xffff) * 1.318379);
    const int h = seconds / 3600, m = (seconds % 3600) / 60, s = seconds % 60;
    std::snprintf(text, size, "%s%u, %u   %02d:%02d:%02d",
                  month >= 1 && month <= 12 ? months[month - 1] : "Nonsense ", day, year, h, m, s);
}

int JEOL_DELTA_Parm(HWND, std::FILE* input, cdff_header& h, const jeol_delta_header& hd, bool header_dump,
                    int64_t& nan_values) {
    if (std::fseek(input, 0, SEEK_SET) != 0) {
        warn("Can't move file pointer to desired location\n", "in data input file.\n", PARM_ROUTINE);
        return 0;
    }
    take_sizes(h, hd);
    take_texts(h, hd, nan_values);
    parm_state state{nan_values};
    if (!read_records(input, h, state, hd, header_dump)) return 0;
    compute_offsets(h, state, hd);
    return 1;
}

namespace {

// The data sections the header's points describe (each a value of 8 bytes a point) against the
// bytes the header gives them (Data_Length, where the file holds them): more is named, and read
// as the points say. A header of no known shape, or without a data length, is left to the data
// stage.
void note_data_beyond_points(const cdff_header& h, const jeol_delta_header& hd, int64_t file_size,
                             const std::string& path) {
    const int format = byte_at(hd, DATA_FORMAT);
    const int dimensions = format == 1 ? 1 : format == 2 || format == 12 ? 2 : format == 3 ? 3 : 0;
    if (dimensions == 0) return;
    int64_t described = int64_t{section_count(hd)} * 8;
    std::string counts = "Data_Points";
    for (int d = 0; d < dimensions; ++d) {
        if (h.points[d] < 1) return;
        described *= h.points[d];
        counts += (d ? " x " : " ") + std::to_string(h.points[d]);
    }
    counts += " (" + std::to_string(section_count(hd)) + " sections)";
    const int64_t held = std::min(long_at(hd, DATA_LENGTH), file_size - int_at(hd, DATA_START));
    if (held > 0) note_bytes_beyond_counts(path, counts, described, held);
}

}  // namespace

int translate_jeol_delta(import_job& job) {
    // Whether detected or named by its keyword, the file's own test reads its header.
    jeol_delta_header delta{};
    if (!JEOL_DELTA_Test(job.owner, job.input, delta)) {
        std::snprintf(
            message_buffer, MESSAGE_BUFFER_SIZE,
            "%s\nis not a JEOL Delta file: it does not begin with JEOL.NMR.\n\nError in JEOL_DELTA_Test "
            "Module",
            job.path.c_str());
        warning_box(message_buffer);
        return 0;
    }
    // The endian flag chooses the order of every parameter and sample value. (The format byte,
    // whose top bits give the value type, is checked whole against the shapes the data stage
    // reads.)
    int order = 0;
    if (!settle_decoding_number("Endian", byte_at(delta, ENDIAN_FLAG), job.path, {0, 1},
                                "a byte order (0 big-endian, 1 little-endian)", order))
        return 0;
    if (!JEOL_DELTA_Parm(job.owner, job.input, *job.header, delta, job.frame.header_dump,
                         job.frame.nan_values))
        return 0;
    note_data_beyond_points(*job.header, delta, job.frame.file_size, job.path);
    return JEOL_DELTA_Data(job.owner, job.temp_path.c_str(), job.input, job.temp1, job.temp2, *job.header,
                           delta, job.frame.nan_values);
}

int16_t detect_jeol_delta(detect_context& c) {
    jeol_delta_header looked_at;  // the translation reads the header again for itself
    return JEOL_DELTA_Test(c.owner, c.probe->stream(), looked_at) ? CODE_JEOL_DELTA : 0;
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

constexpr import_format jeol_delta_codes[] = {
    {.code = CODE_JEOL_DELTA,
     .keyword = "JEOL_DELTA",
     .message_ending = "of JEOL Delta type.",
     .data_system = "JEOL Delta",
     .translate = translate_jeol_delta},
};

constexpr detect_entry jeol_delta_detection[] = {
    {detect_stage::content, detect_place::jeol_delta, "JEOL Delta", detect_jeol_delta,
     step_final | step_program_only},
};

}  // namespace

extern constinit const format_record jeol_delta_format{"JEOL Delta", kept_rows<jeol_delta_codes>,
                                                       kept_rows<jeol_delta_detection>};
