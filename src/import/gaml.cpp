// GAML import: the test, the parameter reader and the value reader.
//
// Lines of at most 255 characters (read_file_line; a longer line comes in pieces), tokens taken
// one after another, each with the separators its place calls for. Before the trace: DATE, DECIM,
// DSPFVS, PULPROG, OWNER and offset (ppm of the centre); inside the trace named "real" of technique
// "NMR": DETMODE, SW_HZ, NUCFREQ (MHz), SCANS and SOLVENT up to NMREND; then the Xdata line and its
// values tag with numvalues. Each Ydata block's base64 text is decoded from where the tag of its
// values ends; the decoder leaves the file right after the text it used, so the search for the
// second block starts there. Tests write their files in tests/import/test_gaml.cpp.
#include "import/gaml.h"

#include <strings.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "data/services.h"
#include "data/text_util.h"
#include "import/base64.h"
#include "import/bruker_params.h"
#include "import/detect_order.h"
#include "import/format_record.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/import_probe.h"
#include "import/import_util.h"
#include "import/line_cursor.h"

namespace {

constexpr int LINE_LIMIT = 255;
constexpr int TEXT_LIMIT = 127;

// Separator sets of the element tokens.
constexpr const char* ELEMENT = " \"=\r\n";
constexpr const char* NAME = "\"=\r\n";
constexpr const char* ATTRIBUTE = " \"<=\r\n";
constexpr const char* QUOTED = "\"";
constexpr const char* VALUE = " \"<>=\r\n";
constexpr const char* LABEL = "\"<>=\r\n";

// Keeps why a reader failed in `reason`, for the translator's warning (empty when a warning said
// it already).
int fail(const std::string& why, std::string& reason) {
    reason = why;
    return 0;
}

using line_buffer = char[LINE_LIMIT + 1];

bool read_line(std::FILE* file, line_buffer& line) {
    return read_file_line(line, LINE_LIMIT, file) != nullptr;
}

bool same(const std::string& text, const char* word) {
    return strcasecmp(text.c_str(), word) == 0;
}

std::string cut(std::string text) {
    if (text.size() > TEXT_LIMIT) text.resize(TEXT_LIMIT);
    return text;
}

// The value written between escaped angle brackets ("&lt;zg30&gt;") as its bare text.
std::string entity_stripped(const std::string& value) {
    const size_t semicolon = value.find(';');
    const size_t start = semicolon == std::string::npos ? 0 : semicolon + 1;
    const size_t amp = value.find('&', start);
    return value.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
}

// The first token of a line with `separators`.
std::string first_token(const char* line, const char* separators) {
    return line_cursor(line).next(separators);
}

// A whole decimal number of points, or -1.
int32_t count_of(const std::string& text) {
    const double v = whole_token_number(text);
    if (!(v >= 1 && v <= INT32_MAX) || v != std::trunc(v)) return -1;
    return static_cast<int32_t>(v);
}

// ---- The parameters ---------------------------------------------------------------------------

void take_before_trace(const std::string& name, const std::string& value, cdff_header& h,
                       double& offset_ppm) {
    if (name == "DATE")
        copy_text(h.date, TEXT_SIZE, value, TEXT_LIMIT);
    else if (name == "DECIM")
        h.decimation = token_integer(value);
    else if (name == "DSPFVS")
        h.dsp_firmware = token_integer(value);
    else if (name == "PULPROG")
        copy_text(h.pulse_program, TEXT_SIZE, entity_stripped(value), TEXT_LIMIT);
    else if (name == "OWNER")
        copy_text(h.user, TEXT_SIZE, value, TEXT_LIMIT);
    else if (name == "offset")
        offset_ppm = whole_token_number(value);
}

void take_in_trace(const std::string& name, const std::string& value, cdff_header& h, int64_t& nan_values) {
    if (name == "DETMODE") {
        if (same(value, "SIM")) h.acquisition_mode[0] = 1;
        if (same(value, "SEQ")) h.acquisition_mode[0] = 2;
    } else if (name == "SW_HZ") {
        h.sweep_width[0] = header_float(whole_token_number(value));
    } else if (name == "NUCFREQ") {
        h.frequency[0] = header_float(whole_token_number(value));
    } else if (name == "SCANS") {
        h.averages = token_integer(value);
    } else if (name == "SOLVENT") {
        copy_text(h.solvent, TEXT_SIZE, blank_trimmed(entity_stripped(value)), TEXT_LIMIT);
    }
}

// The Xdata line, the line after it and the tag of the abscissa values: the domain and the count.
int read_abscissa(std::FILE* file, cdff_header& h, std::string& reason) {
    line_buffer line;
    if (!read_line(file, line)) return fail("It ends before its abscissa (Xdata) element.", reason);
    line_cursor c(line);
    std::string label, attribute, unit;
    if (!same(c.next(ATTRIBUTE), "Xdata") || !same(c.next(ATTRIBUTE), "label") || !c.next(LABEL, label) ||
        !c.next(VALUE, attribute) || !c.next(VALUE, unit))
        return fail("The line after NMREND is no abscissa element: Xdata label=\"...\" units=\"...\".",
                    reason);
    if (same(unit, "seconds"))
        h.domain[0] = 0;
    else if (same(unit, "ppm"))
        h.domain[0] = 1;
    else
        return fail("The abscissa unit \"" + unit + "\" is neither seconds nor ppm.", reason);
    std::string tag;
    if (!read_line(file, line) || !GAML_token(file, tag, '>'))
        return fail("It ends before the values tag of its abscissa.", reason);
    line_cursor t(tag.c_str());
    std::string byte_order, format, count;
    const bool complete = same(t.next(ATTRIBUTE), "values") && same(t.next(ATTRIBUTE), "byteorder") &&
                          t.next(ATTRIBUTE, byte_order) && same(t.next(ATTRIBUTE), "format") &&
                          t.next(ATTRIBUTE, format) && same(t.next(ATTRIBUTE), "numvalues") &&
                          t.next(ATTRIBUTE, count);
    if (!complete)
        return fail("The values tag of its abscissa is not: values byteorder=... format=... numvalues=...",
                    reason);
    const int32_t n = count_of(count);
    if (n < 1) return fail("numvalues=\"" + count + "\" is not a number of points.", reason);
    h.points[0] = n;
    return 1;
}

// ---- The values -------------------------------------------------------------------------------

// The value of the attribute `name` (name="value") of a tag, or nothing when the tag has none.
std::optional<std::string> attribute_of(const std::string& tag, const char* name) {
    const std::string key = std::string(name) + "=\"";
    for (size_t at = tag.find(key); at != std::string::npos; at = tag.find(key, at + 1)) {
        if (at > 0 && !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        const size_t start = at + key.size(), end = tag.find('"', start);
        if (end == std::string::npos) return std::string(tag, start);
        return tag.substr(start, end - start);
    }
    return std::nullopt;
}

// The words of an ordinate block's values tag that choose how its bytes are decoded: byteorder
// INTEL and format FLOAT32 (any case), the one form read here; a tag that gives neither is read
// so. Any other value refuses the import, naming it.
bool values_decodable(const std::string& tag, std::string& reason) {
    const std::optional<std::string> order = attribute_of(tag, "byteorder"),
                                     form = attribute_of(tag, "format");
    if (order && !same(*order, "INTEL"))
        return fail("Its ordinate values give byteorder=\"" + *order +
                        "\": only INTEL (little-endian) values are read.",
                    reason);
    if (form && !same(*form, "FLOAT32"))
        return fail("Its ordinate values give format=\"" + *form + "\": only FLOAT32 values are read.",
                    reason);
    return true;
}

int64_t bytes_left(std::FILE* file) {
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return end - here;
}

// Decodes n floats from the file's position and appends them to `out`.
int read_block(std::FILE* file, int32_t n, std::FILE* out, std::string& reason, int64_t& nan_values) {
    // Base64 text of 4n bytes takes at least 16n / 3 characters.
    const int64_t left = bytes_left(file);
    if (left < 0 || (int64_t{n} * 16 + 2) / 3 > left)
        return fail("The file is shorter than numvalues=" + std::to_string(n) + " says.", reason);
    std::FILE* scratch = std::tmpfile();
    if (!scratch) return fail("No scratch file for the decoded values could be made.", reason);
    const bool decoded = base64_decode_words(n, file, scratch) != 0;
    const int64_t got = std::ftell(scratch);
    if (!decoded || got < int64_t{n} * 4 || std::fseek(scratch, 0, SEEK_SET) != 0) {
        std::fclose(scratch);
        return fail(decoded ? "An ordinate block holds fewer than numvalues=" + std::to_string(n) + " values."
                            : std::string("An ordinate block is not complete base64 text."),
                    reason);
    }
    constexpr int32_t BLOCK = 4096;
    std::vector<unsigned char> bytes(static_cast<size_t>(BLOCK) * 4);
    std::vector<float> values(BLOCK);
    bool written = true;
    for (int32_t done = 0; done < n && written;) {
        const int32_t m = std::min(BLOCK, n - done);
        if (std::fread(bytes.data(), 4, static_cast<size_t>(m), scratch) != static_cast<size_t>(m)) break;
        decode_samples(bytes.data(), static_cast<size_t>(m), sample_kind::float32, false, values.data(),
                       nan_values);
        written = std::fwrite(values.data(), 4, static_cast<size_t>(m), out) == static_cast<size_t>(m);
        done += m;
    }
    std::fclose(scratch);
    return written ? 1 : fail("The scratch files could not be written.", reason);
}

}  // namespace

int GAML_token(std::FILE* file, std::string& buffer, char stop) {
    buffer.clear();
    for (int c; (c = std::fgetc(file)) != EOF;) {
        if (c == static_cast<unsigned char>(stop)) return 1;
        if (buffer.size() < LINE_LIMIT) buffer += static_cast<char>(c);
    }
    return 0;
}

int GAML_Test(std::FILE* file) {
    if (!file || std::fseek(file, 0, SEEK_SET) != 0) {
        warning_box("Seek error in GAML_Test.");
        return 0;
    }
    line_buffer line;
    if (!read_line(file, line) || !same(first_token(line, "<=\r\n"), "?xml version")) return 0;
    if (!read_line(file, line) || !same(first_token(line, "<=\r\n"), "GAML version")) return 0;
    return 1;
}

int GAML_parameter(const char* line, std::string& name, std::string& label, std::string& group,
                   std::string& value) {
    name.clear(), label.clear(), group.clear(), value.clear();
    line_cursor c(line);
    const std::string element = c.next(ELEMENT);
    if (same(element, "<parameter")) {
        if (!same(c.next(ELEMENT), "name") || !c.next(NAME, name) || !same(c.next(ATTRIBUTE), "label") ||
            !c.next(QUOTED, label) || !same(c.next(ATTRIBUTE), "group") || !c.next(ATTRIBUTE, group) ||
            !c.next(VALUE, value))
            return 0;
        name = cut(name), label = cut(label), group = cut(group), value = cut(value);
        return 1;
    }
    if (!same(element, "<trace")) return 0;
    std::string trace, technique;
    return same(c.next(ELEMENT), "name") && c.next(NAME, trace) && same(trace, "real") &&
                   same(c.next(ATTRIBUTE), "technique") && c.next(QUOTED, technique) && same(technique, "NMR")
               ? 2
               : 0;
}

int GAML_Parm(std::FILE* file, cdff_header& h, std::string& reason, int64_t& nan_values) {
    if (!file || std::fseek(file, 0, SEEK_SET) != 0) {
        warning_box(
            "Can't move file pointer to desired location\nin data input file.\n\nError in GAML_Parm Module");
        return fail("", reason);
    }
    for (int d = 0; d < MAX_DIMENSIONS; ++d) h.domain[d] = 0, h.acquisition_mode[d] = 1, h.points[d] = 1;
    double offset_ppm = 1.0;
    line_buffer line;
    std::string name, label, group, value;
    bool any = false;
    while (read_line(file, line)) {
        any = true;
        const int kind = GAML_parameter(line, name, label, group, value);
        if (kind == 2) break;
        if (kind == 1) take_before_trace(name, value, h, offset_ppm);
    }
    if (!any) return fail("It holds no line.", reason);
    if (!read_line(file, line))
        return fail("It ends before the trace named \"real\" of technique \"NMR\".", reason);
    bool abscissa = false;
    do {
        if (GAML_parameter(line, name, label, group, value) != 1) continue;
        if (name == "NMREND") {
            abscissa = true;
            break;
        }
        take_in_trace(name, value, h, nan_values);
    } while (read_line(file, line));
    if (abscissa && !read_abscissa(file, h, reason)) return 0;
    h.offset[0] = to_float(offset_ppm * h.frequency[0] - h.sweep_width[0] / 2.0, nan_values);
    if (!read_line(file, line)) return fail("It ends after its abscissa.", reason);
    while (read_line(file, line)) {
        if (first_token(line, " \"=") != "<Ydata") continue;
        std::string tag;
        if (!GAML_token(file, tag, '>'))
            return fail("It ends inside its first ordinate (Ydata) block.", reason);
        return values_decodable(tag, reason) ? 1 : 0;
    }
    return 1;
}

int GAML_Ydata(std::FILE* file, std::string* values_tag) {
    line_buffer line;
    while (read_line(file, line)) {
        if (!same(first_token(line, " \">=\r\n"), "<Ydata")) continue;
        std::string tag;
        const int found = GAML_token(file, tag, '>');
        if (values_tag) *values_tag = tag;
        return found;
    }
    return 0;
}

int GAML_Data(std::FILE* file, std::FILE* temp1, std::FILE* temp2, cdff_header& h, std::string& reason,
              int64_t& nan_values) {
    if (std::fseek(temp1, 0, SEEK_SET) != 0) {
        warning_box(
            "Can't move file pointer to desired location\nin data temporary file 1.\n\nError in GAML_Data "
            "Module");
        return fail("", reason);
    }
    if (std::fseek(temp2, 0, SEEK_SET) != 0) {
        warning_box(
            "Can't move file pointer to desired location\nin temporary file 2.\n\nError in GAML_Data Module");
        return fail("", reason);
    }
    const int32_t n = h.points[0];
    if (n < 1) return fail("It gives no number of points.", reason);
    const bool spectrum = h.domain[0] == 1;
    if (!read_block(file, n, spectrum ? temp1 : temp2, reason, nan_values)) return 0;
    std::string tag;
    if (!GAML_Ydata(file, &tag)) return fail("Its second ordinate (Ydata) block is missing.", reason);
    if (!values_decodable(tag, reason)) return 0;
    return read_block(file, n, spectrum ? temp2 : temp1, reason, nan_values);
}

int translate_gaml(import_job& job) {
    // Whether detected or named by its keyword, the file's own test decides first.
    std::string reason;
    auto refuse = [&job, &reason](const char* module) { return report_refusal(job.path, reason, module); };
    if (!GAML_Test(job.input)) {
        reason =
            "is not a GAML file: its first line is no XML declaration, or its second starts no GAML element.";
        return refuse("GAML_Test");
    }
    if (!GAML_Parm(job.input, *job.header, reason, job.frame.nan_values)) return refuse("GAML_Parm");
    if (!import_size_fits(*job.header)) return 0;
    if (!GAML_Data(job.input, job.temp1, job.temp2, *job.header, reason, job.frame.nan_values))
        return refuse("GAML_Data");
    return 1;
}

int16_t detect_gaml(detect_context& c) {
    return GAML_Test(c.probe->stream()) ? CODE_GAML : 0;
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

constexpr import_format gaml_codes[] = {
    {.code = CODE_GAML,
     .keyword = "GAML",
     .message_ending = "of GAML XML data.",
     .data_system = "GAML XML",
     .translate = translate_gaml},
};

constexpr detect_entry gaml_detection[] = {
    {detect_stage::content, detect_place::gaml, "GAML", detect_gaml, step_final | step_program_only},
};

}  // namespace

extern constinit const format_record gaml_format{"GAML", kept_rows<gaml_codes>, kept_rows<gaml_detection>};
