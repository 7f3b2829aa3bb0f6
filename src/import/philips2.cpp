// Philips2 import.
//
// Parameter file: text lines; a banner of lines beginning "!" whose first line begins "!--" and
// whose third line names GYROSCAN (or, when the third holds no word, whose seventh names CAUTION);
// then "key : value" lines, keys in any letter case. Data file: the parameter file's name with the
// extension ".sdat" (any letter case), opened for reading only: rows of points of two 32-bit VAX
// F-floating values, the imaginary part first. A data file opened on its own is translated with
// the parameter file of its name beside it. Tests: tests/import/test_ge_medical.cpp.
#include "import/philips2.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/path_util.h"
#include "data/replacing_file.h"
#include "data/services.h"
#include "data/text_util.h"
#include "import/bruker_params.h"
#include "import/detect_order.h"
#include "import/format_record.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/import_probe.h"
#include "import/import_util.h"
#include "import/sample_pairs.h"
#include "import/siemens.h"

namespace {

constexpr int LINE_LIMIT = 255;
constexpr std::string_view KEY_SEPARATORS{" \t\r\n"};
constexpr std::string_view NUMBER_SEPARATORS{" :\t\r\n"};
constexpr std::string_view BANNER_SEPARATORS{" !\t\r\n"};

// The first word of the next line, or empty; false at the end of the file.
bool banner_word(std::FILE* f, std::string& word) {
    char line[LINE_LIMIT + 1];
    if (!read_file_line(line, LINE_LIMIT, f)) return false;
    const auto tokens = split_tokens(line, BANNER_SEPARATORS);
    word = tokens.empty() ? "" : tokens[0];
    return true;
}

bool Philips2_Test(std::FILE* f) {
    char line[LINE_LIMIT + 1];
    if (std::fseek(f, 0, SEEK_SET) != 0 || !read_file_line(line, LINE_LIMIT, f) ||
        std::strncmp(line, "!--", 3) != 0)
        return false;
    std::string word;
    if (!banner_word(f, word) || !banner_word(f, word)) return false;  // line 2 is not used
    if (!word.empty()) return strcasecmp(word.c_str(), "GYROSCAN") == 0;
    for (int line_number = 4; line_number <= 7; ++line_number)
        if (!banner_word(f, word)) return false;
    return strcasecmp(word.c_str(), "CAUTION") == 0;
}

// The text value of a line: what follows its key up to a tab, CR or LF, less one leading ":" and
// then one leading blank.
std::string text_value(const std::string& line, const std::string& key) {
    std::string rest = line.substr(std::min(line.size(), line.find(key) + key.size() + 1));
    rest = rest.substr(0, rest.find_first_of("\t\r\n"));
    if (!rest.empty() && rest[0] == ':') rest.erase(0, 1);
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    return rest;
}

// What the lines give beside the header's own fields.
struct spar_values {
    std::string name, birth, position, orientation;  // the patient texts
    double offset_hz = 0;                            // of the carrier from the water resonance
};

// One "key : value" line; false when a point count is not above 0.
bool take_line(const std::string& line, cdff_header& h, spar_values& p, int64_t& nan_values) {
    const auto tokens = split_tokens(line, KEY_SEPARATORS);
    if (tokens.empty()) return true;
    const std::string& key = tokens[0];
    auto is = [&key](const char* k) { return strcasecmp(key.c_str(), k) == 0; };
    const auto numbers = split_tokens(
        std::string_view(line).substr(std::min(line.size(), line.find(key) + key.size())), NUMBER_SEPARATORS);
    const std::string number = numbers.empty() ? "" : numbers[0];
    if (is("samples") || is("rows")) {
        const int32_t n = token_integer(number);
        if (n <= 0) return false;
        h.points[is("rows") ? 1 : 0] = n;
    } else if (is("averages")) {
        if (!number.empty()) h.averages = std::max(token_integer(number), 0);
    } else if (is("synthesizer_frequency")) {
        // Given in Hz; kept in MHz, as the native header reader would take it.
        if (!number.empty()) h.frequency[0] = frequency_in_mhz(whole_token_number(number));
    } else if (is("sample_frequency")) {
        if (!number.empty()) h.sweep_width[0] = to_float(whole_token_number(number), nan_values);
    } else if (is("offset_frequency")) {
        if (!number.empty()) p.offset_hz = token_number(number);
    } else if (is("scan_date")) {
        copy_text(h.date, TEXT_SIZE, text_value(line, key), TEXT_SIZE - 1);
    } else if (is("scan_id")) {
        copy_text(h.pulse_program, TEXT_SIZE, text_value(line, key), TEXT_SIZE - 1);
    } else if (is("patient_name")) {
        p.name = text_value(line, key);
    } else if (is("patient_birth_date")) {
        p.birth = text_value(line, key);
    } else if (is("patient_position")) {
        p.position = text_value(line, key);
    } else if (is("patient_orientation")) {
        p.orientation = text_value(line, key);
    }
    return true;
}

int Philips2_Parm(std::FILE* f, cdff_header& h, int64_t& nan_values) {
    if (std::fseek(f, 0, SEEK_SET) != 0) {
        warning_box(
            "Can't move file pointer to desired location\nin data input file.\n\nError in Philips2_Parm "
            "Module");
        return 0;
    }
    for (int d = 0; d < MAX_DIMENSIONS; ++d) h.domain[d] = 0, h.acquisition_mode[d] = 1, h.points[d] = 1;
    h.date[0] = '\0';  // no date of an earlier import stays
    spar_values p;
    char line[LINE_LIMIT + 1];
    while (read_file_line(line, LINE_LIMIT, f))
        if (!take_line(line, h, p, nan_values)) return 0;
    copy_text(h.comment, TEXT_SIZE, p.name + "; " + p.birth + "; " + p.position + "; " + p.orientation,
              TEXT_SIZE - 1);
    take_water_carrier(h, p.offset_hz, true);
    return 1;
}

}  // namespace

int16_t detect_philips2(detect_context& c) {
    return Philips2_Test(c.probe->stream()) ? CODE_PHILIPS2 : 0;
}

int16_t detect_philips2_data(detect_context& c) {
    if (strcasecmp(c.ext.c_str(), ".sdat") != 0) return 0;
    std::FILE* f = open_companion(c.folder, c.name + ".spar", "rb");
    if (!f) return 0;
    const bool parameters = Philips2_Test(f);
    std::fclose(f);
    return parameters ? CODE_PHILIPS2 : 0;
}

int translate_philips2(import_job& job) {
    // A data file opened on its own leads to its parameter file.
    std::FILE* parameters = job.input;
    if (strcasecmp(job.ext.c_str(), ".sdat") == 0) {
        const std::string name = job.name + ".spar";
        parameters = job.open_companion(name, "rb");
        if (!parameters)
            return report_refusal(job.path, "has no parameter file " + name + " beside it.", "Philips2_Parm");
    }
    if (!Philips2_Test(parameters))
        return report_refusal(job.path,
                              "is not a Philips2 parameter file: its first line does not begin \"!--\", or "
                              "its banner names neither GYROSCAN nor CAUTION.",
                              "Philips2_Test");
    cdff_header& h = *job.header;
    if (!Philips2_Parm(parameters, h, job.frame.nan_values))
        return report_refusal(job.path, "gives no samples or rows (0 or less, or no number).",
                              "Philips2_Parm");
    if (!import_size_fits(h)) return 0;
    const std::string found = find_companion(job.folder, job.name + ".sdat");
    const std::string data_path = found.empty() ? job.folder + job.name + ".sdat" : found;
    std::FILE* data = found.empty() ? nullptr : open_for_reading(data_path.c_str());
    if (!data) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "Can't open file %s\n\nError in Philips2_Data Module", data_path.c_str());
        warning_box(message_buffer);
        return 0;
    }
    job.companions.push_back(data);
    const int64_t points = int64_t{h.points[0]} * h.points[1];
    const pair_layout layout{.vax = true, .first_to_temp2 = true};
    if (!rewind_scratch(job.temp1, job.temp2)) {
        warning_box(
            "Can't move file pointer to desired location\nin data temporary file 1.\n\nError in "
            "Philips2_Data Module");
        return 0;
    }
    const int64_t copied = copy_sample_points(data, file_length(data), 0, points, layout, job.temp1,
                                              job.temp2, job.frame.nan_values);
    if (copied != points) {
        std::snprintf(
            message_buffer, MESSAGE_BUFFER_SIZE,
            "%s\nholds %lld of the %lld points the parameter file gives.\n\nError in Philips2_Data Module",
            data_path.c_str(), static_cast<long long>(std::max<int64_t>(copied, 0)),
            static_cast<long long>(points));
        warning_box(message_buffer);
        return 0;
    }
    return 1;
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

constexpr import_format philips2_codes[] = {
    {.code = CODE_PHILIPS2,
     .keyword = "PHILIPS2",
     .message_ending = "of Philips Spectroscopy data - Type II.",
     .data_system = "Philips-2 Import",
     .translate = translate_philips2},
};

constexpr detect_entry philips2_detection[] = {
    {detect_stage::names, detect_place::philips2_data, ".sdat beside its .spar: Philips type II",
     detect_philips2_data, step_while_unset | step_final | step_program_only},
    {detect_stage::content, detect_place::philips2, "Philips type II", detect_philips2,
     step_final | step_program_only},
};

}  // namespace

extern constinit const format_record philips2_format{
    "Philips spectroscopy type II", kept_rows<philips2_codes>, kept_rows<philips2_detection>};
