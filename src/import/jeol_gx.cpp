// JEOL GX and generic-export data.
//
// GX: <name>.GXD beside <name>.gxp. The parameter file is text (five preamble lines, the fifth
// starting with the number of rows, then one record a line: a five-character name, blanks, the
// value) or binary (its first 16-bit little-endian word is 6: length-prefixed records, five of
// them a preamble). A .gxp that a Macintosh copy prefixed with its resource fork starts with the
// file's own name (a 16-bit length, then the name) and is read from fixed positions; its .GXD
// then holds 128 bytes before the samples. Samples: pairs of 32-bit little-endian integers,
// imaginary part first.
// Generic export: <name>.BIN beside the text header <name>.hdr (key, value lines). Samples:
// real then imaginary, big-endian 64-bit floats or (STORAGE integer) 32-bit integers.
// Tests build their files with tests/import/test_jeol_gx.cpp.
#include "import/jeol_gx.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "data/replacing_file.h"
#include "data/services.h"
#include "data/text_util.h"
#include "import/bruker_params.h"
#include "import/detect_order.h"
#include "import/detect_util.h"
#include "import/format_record.h"
#include "import/import_header.h"
#include "import/import_util.h"
#include "import/line_cursor.h"

namespace {

constexpr int PREAMBLE_LINE_MAX = 2047;
constexpr int HEADER_LINE_MAX = 2047;
constexpr int TEXT_MAX = 127;
constexpr const char* WORD_SEPARATORS = " =,\t\n\r[]";
constexpr const char* UNIT_SEPARATORS = " \r\n";

// The number of a value's first word (blanks and tabs before it skipped; a unit may follow after
// a blank): the whole word or none, so "51Q" is not 51. None is NaN, for the output stage to name,
// and 0 as a count.
double number_of(const std::string& value) {
    const size_t start = value.find_first_not_of(" \t");
    if (start == std::string::npos) return std::numeric_limits<double>::quiet_NaN();
    const size_t end = value.find_first_of(" \t\r\n", start);
    return whole_token_number(
        value.substr(start, end == std::string::npos ? std::string::npos : end - start));
}
int32_t integer_of(const std::string& value) {
    return bruker_param_reader::to_int32(number_of(value));
}

bool same(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

int cannot_open(const std::string& path) {
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Can't open header file: %s\n", path.c_str());
    warning_box(message_buffer);
    return 0;
}

// The parameter listing JEOL.PAR of the header-dump option, written whole when the stage ends.
class parameter_listing {
   public:
    explicit parameter_listing(bool wanted) {
        if (wanted) {
            file_.emplace("JEOL.PAR", false);
            out_ = file_->open();
        }
    }
    ~parameter_listing() {
        if (out_) file_->commit();
    }
    void line(const std::string& text) {
        if (out_) std::fprintf(out_, "%s\r\n", text.c_str());
    }
    void record(const std::string& name, const std::string& value) {
        if (out_) std::fprintf(out_, "%s   %s\r\n", name.c_str(), value.c_str());
    }

   private:
    std::optional<replacing_file> file_;
    std::FILE* out_ = nullptr;
};

// Observe frequency and offset, gathered from the records and added at the end.
struct observe {
    double frequency = -1, offset = 0;  // -1: no OBFRQ record
};

// Applies one record; false when the record loop must end (an OBFIN without its unit).
bool take_record(const std::string& name, const std::string& value, cdff_header& h, observe& obs,
                 int64_t& nan_values) {
    if (same(name, "CLMOD")) {
        h.domain[1] = static_cast<int16_t>(integer_of(value));
    } else if (same(name, "CLFRQ")) {
        h.sweep_width[1] = to_float(number_of(value), nan_values);
    } else if (same(name, "IRFRQ") || same(name, "IFR  ")) {
        h.frequency[1] = static_cast<float>(integer_of(value));
    } else if (same(name, "DATIM")) {
        copy_text(h.date, TEXT_SIZE, value, TEXT_MAX);
    } else if (same(name, "COMNT")) {
        copy_text(h.comment, TEXT_SIZE, value, 80);
    } else if (same(name, "EXPCM")) {
        copy_text(h.pulse_program, TEXT_SIZE, value, 39);
    } else if (same(name, "FREQU")) {
        h.sweep_width[0] = to_float(number_of(value), nan_values);
    } else if (same(name, "OBFRQ") || same(name, "OFR  ")) {
        obs.frequency = number_of(value);
    } else if (same(name, "OBFIN")) {
        line_cursor words(value.c_str());
        std::string number, unit;
        if (!words.next(UNIT_SEPARATORS, number) || !words.next(UNIT_SEPARATORS, unit)) return false;
        obs.offset = number_of(number) / (same(unit, "Hz") ? 1e6 : 1.0);
    } else if (same(name, "PW1  ")) {
        h.pulse_length = to_float(number_of(value), nan_values);
    } else if (same(name, "PD   ")) {
        h.delay = to_float(number_of(value), nan_values);
    } else if (same(name, "SCANS")) {
        h.averages = integer_of(value);
    } else if (same(name, "SMODE")) {
        h.domain[0] = static_cast<int16_t>(integer_of(value));
    } else if (same(name, "POINT")) {
        h.points[0] = integer_of(value);
    }
    return true;
}

// `n` bytes at `offset` as text (cut at a NUL); empty when the file ends before them.
std::string field_at(std::FILE* file, long offset, size_t n) {
    std::string bytes(n, '\0');
    if (std::fseek(file, offset, SEEK_SET) != 0 || std::fread(bytes.data(), 1, n, file) != n) return {};
    bytes.resize(std::strlen(bytes.c_str()));
    return bytes;
}

// A file whose first word n (7 to 127) is followed by its own name in n bytes carries a resource
// fork. The file is left after the name when the test fails for n in that range, else after the
// word.
bool starts_with_own_name(std::FILE* file, int n, const std::string& own_name) {
    if (n < 7 || n > 127) return false;
    std::string bytes(static_cast<size_t>(n), '\0');
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) return false;
    return bytes.size() == own_name.size() && strncasecmp(bytes.data(), own_name.data(), bytes.size()) == 0;
}

// Rows from the word the preamble's fifth line starts with; false when the line has none.
bool rows_from_line(const char* line, int32_t& rows, std::string& word) {
    // The whole first word: "300,13 rows" gives no count, not 300.
    const std::string text(line);
    const size_t start = text.find_first_not_of(WORD_SEPARATORS);
    if (start == std::string::npos) return false;
    word = text.substr(start, text.find_first_of(" \t\r\n", start) - start);
    rows = integer_of(word);
    return true;
}

// Reads `rows` rows of `points` pairs of words from byte `start` into the scratch files: the
// first word of each pair to `first`, the second to `second`. Only the pairs the file holds are
// written; the output stage keeps them and says how many of the rows' points they are.
int copy_pairs(std::FILE* data, std::FILE* first, std::FILE* second, cdff_header& h, int64_t start,
               bruker_word_format format, const char* routine, int64_t& nan_values) {
    if (!import_size_fits(h)) return 0;
    const int64_t size = file_length(data);
    bruker_sample_reader reader(data, size, format, nan_values);
    const int64_t points = std::max(h.points[0], 0), rows = std::max(h.points[1], 1);
    const int64_t held = std::max<int64_t>(size - start, 0) / (2 * int64_t{reader.word_bytes()});
    bruker_raw_layout layout;
    layout.first_byte = start;
    layout.row_bytes = points * 2 * reader.word_bytes();
    const int64_t whole_rows = points > 0 ? std::min(rows, held / points) : 0;
    if (!bruker_write_raw_rows(reader, layout, static_cast<int32_t>(points), whole_rows, first, second,
                               nullptr, false, routine))
        return 0;
    if (whole_rows == rows) return 1;
    layout.first_byte = start + whole_rows * layout.row_bytes;
    return bruker_write_raw_rows(reader, layout, static_cast<int32_t>(held - whole_rows * points), 1, first,
                                 second, nullptr, false, routine);
}

}  // namespace

int JEOL_read_text_record(std::FILE* file, std::string& name, std::string& value) {
    name = "     ";
    value.clear();
    char line[TEXT_MAX + 1];
    if (!read_file_line(line, TEXT_MAX, file)) return 0;
    const std::string text(line);
    name = text.substr(0, 5);
    name.resize(5, ' ');
    const size_t start = text.size() > 5 ? text.find_first_not_of(' ', 5) : std::string::npos;
    if (start != std::string::npos) value = text.substr(start);
    return ' ';
}

int JEOL_read_binary_record(std::FILE* file, std::string& name, std::string& value, std::string& raw) {
    name = "     ";
    value.clear();
    raw.clear();
    unsigned char head[3];
    if (std::fread(head, 1, 3, file) != 3) return 0;
    int length;
    std::string body;
    if (head[1] == 0) {
        length = head[0];
        body.push_back(static_cast<char>(head[2]));  // the first byte of the record itself
    } else {
        length = head[1] + 256 * head[2];
    }
    if (length < 5) return 0;
    for (int k = static_cast<int>(body.size()); k < length; ++k) {
        const int c = std::fgetc(file);
        if (c == EOF || c == 255) return 0;
        body.push_back(static_cast<char>(c));
    }
    if (static_cast<unsigned char>(body[0]) == 255) return 0;
    name = std::string(body.c_str(), strnlen(body.data(), 5));
    // The value field holds 127 characters; the rest of a longer record is passed over.
    const std::string bytes = body.substr(5, TEXT_MAX);
    value = std::string(bytes.c_str());
    raw = body.substr(0, 5 + TEXT_MAX);
    if (same(name, "     ") && value.empty()) return 0;
    return ' ';
}

int JEOL_mac_fork(std::FILE* file, cdff_header& h, int64_t& nan_values) {
    const std::string type = field_at(file, 65, 4), creator = field_at(file, 69, 4);
    std::snprintf(
        message_buffer, MESSAGE_BUFFER_SIZE,
        "File corrupted by Macintosh Resource Fork\nType    = %s\nCreator = %s\nWill attempt basic import.",
        type.c_str(), creator.c_str());
    warning_box(message_buffer);
    auto number = [file](long offset) { return number_of(field_at(file, offset, 6)); };
    const int32_t rows = bruker_param_reader::to_int32(number(156));
    const int32_t points = bruker_param_reader::to_int32(number(1368)) / 2;
    if (points < 1) return 0;
    // A row count below 1 is settled against the rows the data file holds (translate_jeol_gx).
    h.points[1] = rows;
    h.points[0] = points;
    h.frequency[0] = to_float(number(1189), nan_values);
    h.frequency[1] = to_float(number(884), nan_values);
    h.sweep_width[0] = to_float(number(716), nan_values);
    h.averages = bruker_param_reader::to_int32(number(1698));
    h.domain[0] = static_cast<int16_t>(bruker_param_reader::to_int32(number(1772)));
    return 1;
}

int JEOLParm(const std::string& path, cdff_header& h, jeol_gx_state& gx, bool header_dump,
             int64_t& nan_values) {
    constexpr const char* ROUTINE = "JEOLParm";
    h.points[0] = -1;
    observe obs;
    bruker_file file(std::fopen(path.c_str(), "r"));
    if (!file) return cannot_open(path);
    h.acquisition_mode[0] = 1;
    h.domain[0] = h.domain[1] = 0;
    parameter_listing listing(header_dump);
    gx.mac_fork_found = false;

    unsigned char word[2] = {0, 0};
    const size_t got = std::fread(word, 1, 2, file.get());
    const int n = got == 2 ? word[0] + 256 * word[1] : -1;
    const size_t slash = path.find_last_of('/');
    if (starts_with_own_name(file.get(), n, path.substr(slash == std::string::npos ? 0 : slash + 1))) {
        gx.mac_fork_found = true;
        gx.rows_given = "the row count " + blank_trimmed(field_at(file.get(), 156, 6)) + " (byte 156)";
        return JEOL_mac_fork(file.get(), h, nan_values);
    }
    // Both forms are read from the start: the first word belongs to the first record or line.
    if (std::fseek(file.get(), 0, SEEK_SET) != 0) {
        bruker_seek_warning("in data input file.\n", ROUTINE);
        return 0;
    }
    const bool binary = n == 6;
    int32_t rows = 1;
    std::string name, value, raw;
    if (binary) {
        // The binary form says nothing of its rows: one row.
        for (int k = 0; k < 5; ++k) {
            JEOL_read_binary_record(file.get(), name, value, raw);
            listing.record(name, value);
        }
    } else {
        std::vector<char> line(PREAMBLE_LINE_MAX + 1);
        for (int k = 0; k < 5; ++k) {
            if (!read_file_line(line.data(), PREAMBLE_LINE_MAX, file.get())) return 0;
            listing.line(line.data());
        }
        std::string word;
        if (!rows_from_line(line.data(), rows, word)) return 0;
        gx.rows_given = "the row count " + word + " (the fifth line)";
    }
    // A count below 1 is settled against the rows the data file holds (translate_jeol_gx).
    h.points[1] = rows;

    for (;;) {
        const int status = binary ? JEOL_read_binary_record(file.get(), name, value, raw)
                                  : JEOL_read_text_record(file.get(), name, value);
        listing.record(name, value);
        if (status != ' ' || !take_record(name, value, h, obs, nan_values)) break;
    }
    // The offset refines a frequency; without one (no OBFRQ, or one of 0 or below) the output stage
    // names what the file gave.
    h.frequency[0] = to_float(obs.frequency > 0 ? obs.frequency + obs.offset : obs.frequency, nan_values);
    h.total_lb[0] = 0.0f;
    if (h.acquisition_mode[0] != 0 && h.points[0] > 0) h.points[0] /= 2;
    return 1;
}

int JEOLData(std::FILE* data, std::FILE* temp1, std::FILE* temp2, cdff_header& h, const jeol_gx_state& gx,
             int64_t file_size, int64_t& nan_values) {
    constexpr const char* ROUTINE = "JEOLData";
    const int64_t start = gx.mac_fork_found ? 128 : 0;
    if (!data || std::fseek(data, static_cast<long>(start), SEEK_SET) != 0) {
        bruker_seek_warning("in data input file.\n", ROUTINE);
        return 0;
    }
    if (!bruker_rewind(temp1, "in data temporary file 1.\n", ROUTINE) ||
        !bruker_rewind(temp2, "in temporary file 2.\n", ROUTINE))
        return 0;
    // Without a POINT record the file's size gives the points, and one row. A count beyond the
    // pairs the file holds keeps those it holds. Either is said.
    const int64_t pairs = std::max<int64_t>(file_size - start, 0) / 8;
    if (h.points[0] < 0) {
        // -1 is the mark of no POINT record; a count below it is the record's own.
        char given[48] = "no point count (POINT)";
        if (h.points[0] < -1) std::snprintf(given, sizeof given, "the point count %d (POINT)", h.points[0]);
        int64_t n = 1;
        while (n < file_size / 4) n *= 2;
        h.points[0] = static_cast<int32_t>(n / 4);
        h.points[1] = 1;
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "The parameter file gives %s:\nthe %d points the data file's size gives are read.",
                      given, h.points[0]);
        warning_box(message_buffer);
    } else if (h.points[0] > pairs && pairs >= 2) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "The file holds %lld of the %lld points its header gives:\nthe data set keeps the %lld "
                      "points read.",
                      static_cast<long long>(pairs),
                      static_cast<long long>(int64_t{h.points[0]} * std::max(h.points[1], 1)),
                      static_cast<long long>(pairs));
        warning_box(message_buffer);
        h.points[0] = static_cast<int32_t>(pairs);
        h.points[1] = 1;
    }
    // The imaginary part comes first in each pair.
    return copy_pairs(data, temp2, temp1, h, start, {}, ROUTINE, nan_values);
}

int JEOL_GENERIC_Parm(const std::string& path, cdff_header& h, jeol_gx_state& gx, int64_t& nan_values) {
    bruker_file file(std::fopen(path.c_str(), "r"));
    if (!file) return cannot_open(path);
    gx.generic_float = true;
    h.acquisition_mode[0] = 1;
    h.points[0] = h.points[1] = 1;
    h.domain[0] = h.domain[1] = 0;
    h.total_lb[0] = 0.0f;
    std::vector<char> line(HEADER_LINE_MAX + 1);
    if (!read_file_line(line.data(), HEADER_LINE_MAX, file.get())) return 0;
    h.comment[0] = '\0';
    do {
        line_cursor c(line.data());
        std::string key;
        if (!c.next(WORD_SEPARATORS, key)) continue;
        // Text keys take the rest of the line, blanks and tabs before it skipped.
        std::string rest = c.rest();
        rest.erase(0, std::min(rest.size(), rest.find_first_not_of(" \t")));
        auto text = [&rest](char* field) {
            if (!rest.empty()) copy_text(field, TEXT_SIZE, rest, TEXT_MAX);
        };
        if (key == "content") {
            text(h.pulse_program);
        } else if (key == "title") {
            text(h.comment);
        } else if (key == "author") {
            text(h.user);
        } else if (key == "samplesolvent") {
            const std::string solvent = blank_trimmed(rest);
            if (!solvent.empty()) copy_text(h.solvent, TEXT_SIZE, solvent, TEXT_MAX);
        } else {
            // A number is the first blank-separated word of the whole value ("300,13" is none).
            const std::string whole = c.whole_value(" =\t");
            std::string value;
            if (!c.next(WORD_SEPARATORS, value)) continue;
            const double number = number_of(whole);
            if (key == "x_curr_points") {
                h.points[0] = integer_of(whole);
            } else if (key == "scans") {
                h.averages = integer_of(whole);
            } else if (key == "y_curr_points") {
                h.points[1] = integer_of(whole);
            } else if (key == "xmachinefrequency" || key == "x_freq") {
                h.frequency[0] = to_float(number, nan_values);
            } else if (key == "ymachinefrequency" || key == "y_freq") {
                h.frequency[1] = to_float(number, nan_values);
            } else if (key == "x_90_width") {
                h.pulse_length = to_float(number, nan_values);
            } else if (key == "relaxation_delay") {
                h.delay = to_float(number, nan_values);
            } else if (key == "xfrequency") {
                h.sweep_width[0] = to_float(number * 1000.0, nan_values);
            } else if (key == "x_sweep") {
                h.sweep_width[0] =
                    to_float(number * (same(c.next(WORD_SEPARATORS), "kHz") ? 1000.0 : 1.0), nan_values);
            } else if (key == "yfrequency") {
                h.sweep_width[1] = to_float(number * 1000.0, nan_values);
            } else if (key == "y_sweep") {
                h.sweep_width[1] = to_float(number, nan_values);
            } else if (key == "sampletemperature") {
                h.temperature = to_float(number, nan_values);
            } else if (same(key, "STORAGE")) {
                // The word that chooses the samples: 64-bit floats or 32-bit integers, nothing else.
                const std::string storage = blank_trimmed(whole);
                if (same(storage, "float"))
                    gx.generic_float = true;
                else if (same(storage, "integer"))
                    gx.generic_float = false;
                else
                    return refuse_decoding_word("STORAGE", storage, path, "a storage (float or integer)");
            }
        }
    } while (read_file_line(line.data(), HEADER_LINE_MAX, file.get()));
    return 1;
}

int JEOL_GENERIC_Data(std::FILE* data, std::FILE* temp1, std::FILE* temp2, cdff_header& h,
                      const jeol_gx_state& gx, int64_t& nan_values) {
    constexpr const char* ROUTINE = "JEOL_GENERIC_Data";
    if (!bruker_rewind_all(data, temp1, temp2, ROUTINE)) return 0;
    bruker_word_format format;
    format.reversed = true;
    format.doubles = gx.generic_float;
    return copy_pairs(data, temp1, temp2, h, 0, format, ROUTINE, nan_values);
}

namespace {

// The parameter file beside the input: found in any letter case, else named as the input.
std::string parameter_path(const import_job& job, const char* ext) {
    std::string found = find_companion(job.folder, job.name + ext);
    return found.empty() ? job.folder + job.name + ext : found;
}

}  // namespace

int translate_jeol_gx(import_job& job) {
    jeol_gx_state gx{};
    cdff_header& h = *job.header;
    if (!JEOLParm(parameter_path(job, ".gxp"), h, gx, job.frame.header_dump, job.frame.nan_values)) return 0;
    const int64_t start = gx.mac_fork_found ? 128 : 0;
    if (!settle_count(h.points[1], gx.rows_given,
                      rows_held(job.frame.file_size - start, int64_t{std::max(h.points[0], 0)} * 8),
                      job.path))
        return 0;
    return JEOLData(job.input, job.temp1, job.temp2, *job.header, gx, job.frame.file_size,
                    job.frame.nan_values);
}

int translate_jeol_generic(import_job& job) {
    jeol_gx_state gx{};
    cdff_header& h = *job.header;
    if (!JEOL_GENERIC_Parm(parameter_path(job, ".hdr"), h, gx, job.frame.nan_values)) return 0;
    const int64_t row_bytes = int64_t{std::max(h.points[0], 1)} * 2 * (gx.generic_float ? 8 : 4);
    const std::string rows_given = "y_curr_points " + std::to_string(h.points[1]);
    const int64_t held = file_length(job.input) / row_bytes;
    if (!settle_count(h.points[1], rows_given, held, job.path)) return 0;
    note_rows_beyond_count(h.points[1], rows_given, held, job.path);
    return JEOL_GENERIC_Data(job.input, job.temp1, job.temp2, *job.header, gx, job.frame.nan_values);
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

int16_t detect_jeol_gxd(detect_context& c) {
    return by_extension(c, ".GXD", ".gxp", CODE_JEOL);
}

int16_t detect_jeol_generic_bin(detect_context& c) {
    return by_extension(c, ".BIN", ".hdr", CODE_JEOL_GENERIC);
}

// The library knows the generic export under a keyword and texts of its own.
constexpr library_names generic_in_library{"JEOLDELTA", "of JEOL Delta type.", "JEOL Delta"};

constexpr import_format jeol_gx_codes[] = {
    {.code = CODE_JEOL,
     .keyword = "JEOL",
     .message_ending = "of JEOL type.",
     .data_system = "JEOL",
     .library_code = 16,
     .translate = translate_jeol_gx},
    {.code = CODE_JEOL_GENERIC,
     .keyword = "JEOL_GENERIC",
     .message_ending = "of JEOL Generic type.",
     .data_system = "JEOL Generic Export",
     .library_code = 17,
     .translate = translate_jeol_generic,
     .library = &generic_in_library},
};

constexpr detect_entry jeol_gx_detection[] = {
    {detect_stage::content, detect_place::jeol_gxd, ".GXD beside .gxp: JEOL", detect_jeol_gxd, step_final,
     ".GXD beside .gxp: JEOL GX"},
    {detect_stage::content, detect_place::jeol_generic_bin, ".BIN beside .hdr: JEOL generic export",
     detect_jeol_generic_bin, step_final},
};

}  // namespace

extern constinit const format_record jeol_gx_format{"JEOL GX and the JEOL generic export",
                                                    kept_rows<jeol_gx_codes>, kept_rows<jeol_gx_detection>};
