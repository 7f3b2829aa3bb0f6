// Bruker Aspect data.
//
// An Aspect file is 24-bit words: 256 header words (768 bytes), then the samples, rows one after
// another, a point one word (real data) or two (real, imaginary). Floats are two words (a 37-bit
// fraction and an 11-bit exponent), delays packed decimals, the date BCD digits, texts 6- or
// 7-bit characters. An Ethernet transfer copy is blocks of a 16-bit length and its bytes (1474
// or 1344), with transfer headers in the first two. BrukNet copies hold each word in a 32-bit
// little-endian integer: a 1024-byte header, the samples in a companion (name without its first
// two letters, "+" after the extension) or, for the single-file copy, after the header.
// Tests build their files with tests/import/test_bruker_aspect.cpp.
#include "import/bruker_aspect.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/foreign_words.h"
#include "data/header_values.h"
#include "data/services.h"
#include "import/bruker_params.h"
#include "import/detect_order.h"
#include "import/detect_util.h"
#include "import/format_record.h"
#include "import/import_header.h"
#include "import/import_util.h"
#include "import/word_readers.h"

namespace {

constexpr int HEADER_WORDS = 256;
constexpr int64_t ASPECT_HEADER_BYTES = 768;
constexpr int64_t BRUKNET_HEADER_BYTES = 1024;

// How the words of a file are stored.
enum class word_form { plain, swapped, bruknet };

int word_bytes(word_form form) {
    return form == word_form::bruknet ? 4 : 3;
}

// A stored word as a signed integer: 24-bit words sign-extended, BrukNet words whole.
int32_t word_value(const unsigned char* b, word_form form) {
    switch (form) {
        case word_form::plain:
            return aspect_word_of(b, false);
        case word_form::swapped:
            return aspect_word_of(b, true);
        case word_form::bruknet:
            break;
    }
    return static_cast<int32_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 |
                                uint32_t{b[3]} << 24);
}

// The low 24 bits of a word as an Aspect word.
int32_t low_24(int32_t word) {
    const uint32_t v = static_cast<uint32_t>(word) & 0xFFFFFFu;
    return static_cast<int32_t>(v ^ 0x800000u) - 0x800000;
}

// The 256 header words; those the file does not hold read as 0.
struct header_words {
    int32_t word[HEADER_WORDS] = {};
    word_form form = word_form::plain;

    header_words(std::FILE* file, word_form f) : form(f) {
        const int wb = word_bytes(form);
        unsigned char bytes[HEADER_WORDS * 4] = {};
        size_t got = 0;
        if (file && std::fseek(file, 0, SEEK_SET) == 0)
            got = std::fread(bytes, 1, size_t(HEADER_WORDS) * wb, file);
        for (size_t n = 0; n < HEADER_WORDS && (n + 1) * wb <= got; ++n)
            word[n] = word_value(bytes + n * wb, form);
    }
    // Integer parameters: the whole word.
    int32_t integer(int n) const { return word[n]; }
    // Floats, texts and packed values use the Aspect word.
    int32_t aspect(int n) const { return low_24(word[n]); }
    double real(int n) const { return Aspect_float(aspect(n), aspect(n + 1)); }
};

void fill_header(const header_words& w, cdff_header& h, int64_t input_size, int64_t& nan_values) {
    const bool bruknet = w.form == word_form::bruknet;
    // Spectrum or FID.
    if (bruknet) {
        const bool fid = (w.aspect(86) & 0x3F) == 33;  // "!"
        h.domain[0] = h.domain[1] = fid ? 0 : 1;
    } else {
        for (auto& d : h.domain) d = 0;
        if (w.integer(86) & 16) h.domain[0] = h.domain[1] = 1;
    }
    const int32_t td = w.integer(43), si = w.integer(40);
    const auto mode_word = static_cast<int16_t>(w.integer(79) & 0xFFFF);
    h.acquisition_mode[0] = static_cast<int16_t>(mode_word == -1 ? 1 : mode_word == 0 ? 0 : 2);
    if (h.acquisition_mode[0] == 0)
        h.points[0] = td;
    else
        h.points[0] = (h.domain[0] == 1 ? si : td) / 2;
    // Rows: the samples the file holds over the transformed size.
    const int64_t header_bytes = bruknet ? BRUKNET_HEADER_BYTES : ASPECT_HEADER_BYTES;
    const int64_t samples = (input_size - header_bytes) / word_bytes(w.form);
    h.points[1] = si == 0 ? 0 : static_cast<int32_t>(std::clamp<int64_t>(samples / si, INT32_MIN, INT32_MAX));

    h.averages = w.integer(42);
    h.sweep_width[0] = to_float(w.real(53), nan_values);
    // The offset reference depends on whether the dwell time is longer than the sweep width gives.
    bool long_dwell = false;
    const double sw = h.sweep_width[0];
    if ((mode_word == -1 || mode_word == 0 || mode_word == 1) && sw != 0) {
        const double nominal = mode_word == -1 ? 1.0 / sw : 1.0 / (2.0 * sw);
        long_dwell = w.integer(44) / 1e6 * 0.99 > nominal;
    }
    const double f57 = w.real(57);
    h.offset[0] = to_float(f57 - w.real(long_dwell ? 183 : 159), nan_values);
    h.delay = Aspect_packed_value(w.aspect(67));
    h.pulse_length = Aspect_packed_int(w.aspect(68));
    h.total_lb[0] = 0.0f;
    const double f77 = w.real(77), f98 = w.real(98);
    // The base frequency and the offset give the frequency; without a base frequency above 0 the
    // header's own (word 77) stands, for the output stage to judge.
    h.frequency[0] = to_float(
        std::fabs(f77 - f98) > 0.1 || !axis_value_usable(axis_field::frequency, f98) ? f77 : f57 / 1e6 + f98,
        nan_values);
    Aspect_date_text(w.aspect(145), h.date);
    char program[13] = {};
    for (int k = 0; k < 3; ++k) Aspect_word_text(program + 4 * k, w.aspect(103 + k));
    std::memcpy(h.pulse_program, program, sizeof program);
    char comment[70] = {};
    for (int k = 0; k < 23; ++k) Aspect_word_ascii(comment + 3 * k, w.aspect(16 + k));
    std::memcpy(h.comment, comment, std::strlen(comment) + 1);
    h.temperature = static_cast<float>(w.integer(85));
}

// Streams the samples: `rows` rows of `points` points from byte `start`, one word a point, or
// two (real, imaginary) when `complex`. Words past the end of the file read as 0.
int copy_samples(std::FILE* input, std::FILE* temp1, std::FILE* temp2, word_form form, int64_t start,
                 int32_t points, int32_t rows, bool complex, const char* routine) {
    if (!input || std::fseek(input, static_cast<long>(start), SEEK_SET) != 0) {
        bruker_seek_warning("in data input file.\n", routine);
        return 0;
    }
    if (!bruker_rewind(temp1, "in temporary file 1.\n", routine) ||
        !bruker_rewind(temp2, "in temporary file 2.\n", routine))
        return 0;
    const int64_t total = int64_t{std::max(points, 0)} * std::max(rows, 0);
    const int per_point = complex ? 2 : 1, wb = word_bytes(form);
    // Points are copied in pieces of at most 32768, the buffers no larger than the data.
    const int64_t piece = std::clamp<int64_t>(total, 1, int64_t{1} << 15);
    std::vector<unsigned char> bytes(static_cast<size_t>(piece * per_point * wb));
    std::vector<float> re(static_cast<size_t>(piece)), im(static_cast<size_t>(piece));
    bool more = true;
    for (int64_t done = 0; more && done < total; done += piece) {
        const size_t want = static_cast<size_t>(std::min(piece, total - done) * per_point * wb);
        const size_t got = std::fread(bytes.data(), 1, want, input);
        // Only the points the file holds whole are written: the output stage keeps them.
        const int64_t k = static_cast<int64_t>(got) / (per_point * wb);
        if (got < want) more = false;
        const unsigned char* b = bytes.data();
        for (int64_t i = 0; i < k; ++i) {
            re[size_t(i)] = static_cast<float>(word_value(b, form));
            b += wb;
            if (complex) {
                im[size_t(i)] = static_cast<float>(word_value(b, form));
                b += wb;
            } else {
                im[size_t(i)] = 0.0f;
            }
        }
        if (!bruker_write_floats(temp1, re.data(), k, routine) ||
            !bruker_write_floats(temp2, im.data(), k, routine))
            return 0;
    }
    return 1;
}

bool complex_points(const cdff_header& h) {
    return h.acquisition_mode[0] > 0 || h.domain[0] == 1;
}

// Rows beyond the end of the file hold nothing: the count is cut to those that begin inside it.
// A header may declare far more samples than its file holds. A shortfall keeps what the file
// holds (the output stage says so), but a large declared size of which the file holds less than
// half is refused.
bool holds_declared_values(std::FILE* input, int64_t start, const cdff_header& h, bool complex, int wb,
                           const std::string& path, const char* routine) {
    constexpr int64_t LARGE_SIZE = int64_t{1} << 20;
    const int64_t declared = int64_t{std::max(h.points[0], 0)} * std::max(h.points[1], 1) * (complex ? 2 : 1);
    if (declared <= LARGE_SIZE) return true;
    const int64_t held = std::max<int64_t>(0, file_length(input) - start) / wb;
    if (2 * held >= declared) return true;
    report_refusal(path,
                   "holds " + std::to_string(held) + " of the " + std::to_string(declared) +
                       " values its parameters give.\nImport refused.",
                   routine);
    return false;
}

int aspect_data(std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& h, word_form form,
                const char* routine) {
    const bool complex = complex_points(h);
    // A header whose transformed size exceeds what the file holds counts no row: its one row is
    // read all the same. Rows the file does not hold are left to the output stage.
    h.points[1] = std::max(h.points[1], 1);
    if (!import_size_fits(h)) return 0;
    if (!holds_declared_values(input, ASPECT_HEADER_BYTES, h, complex, 3, "The data file", routine)) return 0;
    return copy_samples(input, temp1, temp2, form, ASPECT_HEADER_BYTES, h.points[0], h.points[1], complex,
                        routine);
}

int fail_with(const char* text) {
    warning_box(text);
    return 0;
}

}  // namespace

void Aspect_word_ascii(char* buffer, int32_t word) {
    for (int i = 0; i < 3; ++i) {
        const int c = (word >> (16 - 8 * i)) & 0x7F;
        buffer[i] = static_cast<char>(c == 0 ? '\0' : (c >= 32 && c <= 126) ? c : '.');
    }
    buffer[3] = '\0';
}

float Aspect_packed_value(int32_t word) {
    const int p = word & 7, q = (word >> 3) & 0xFFF;
    return static_cast<float>(q * std::pow(10.0, p) / 1e7);
}

float Aspect_packed_int(int32_t word) {
    // q x 10^p reaches 4095 x 10^7: beyond 32 bits, so it is formed in 64.
    int64_t value = (word >> 3) & 0xFFF;
    for (int k = 0; k < (word & 7); ++k) value *= 10;
    return static_cast<float>(static_cast<double>(value) / 10.0);
}

void Aspect_date_text(int32_t word, char* buffer) {
    auto digit = [word](int k) { return (word >> (4 * k)) & 0xF; };
    int year = digit(1) * 10 + digit(0);
    year += year < 80 ? 2000 : 1900;
    std::snprintf(buffer, 16, "%1x%1x/%1x%1x/%d", digit(3), digit(2), digit(5), digit(4), year);
}

void ASPECT_Parm(std::FILE* file, cdff_header& header, int swapped, int64_t input_size, int64_t& nan_values) {
    fill_header(header_words(file, swapped ? word_form::swapped : word_form::plain), header, input_size,
                nan_values);
}

void BRUKNET_Parm(std::FILE* file, cdff_header& header, int, int64_t input_size, int64_t& nan_values) {
    fill_header(header_words(file, word_form::bruknet), header, input_size, nan_values);
}

int ASPECT_strip_ethernet(std::FILE* input, std::FILE* scratch) {
    if (!input || std::fseek(input, 0, SEEK_SET) != 0) {
        bruker_seek_warning("in data input file.\n", "ASPECT_strip_ethernet");
        return 0;
    }
    if (!bruker_rewind(scratch, "in temporary file 3.\n", "ASPECT_strip_ethernet")) return 0;
    std::vector<unsigned char> block(1474);
    for (int n = 1;; ++n) {
        unsigned char length_bytes[2];
        if (std::fread(length_bytes, 1, 2, input) != 2) break;
        const int length = length_bytes[0] | length_bytes[1] << 8;
        if (length != 1474 && length != 1344) break;
        if (std::fread(block.data(), 1, size_t(length), input) != size_t(length)) {
            std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                          "The Ethernet transfer copy ends inside its block %d of %d bytes: it is cut "
                          "short.\n\nError in ASPECT_strip_ethernet Module",
                          n, length);
            return fail_with(message_buffer);
        }
        // The transfer headers of the first two blocks are left out; a second block of 1344
        // bytes gives what follows its header.
        const int from = n <= 2 ? 130 : 0;
        const int to = n == 1 ? 130 + 768 : n == 2 ? std::min(length, 130 + 1344) : std::min(length, 1344);
        if (std::fwrite(block.data() + from, 1, size_t(to - from), scratch) != size_t(to - from)) break;
    }
    if (!std::ferror(scratch) && std::fflush(scratch) == 0) return 1;
    return fail_with(
        "Failed trying to save the imported data.\nDisk Full ???\n\nError in ASPECT_strip_ethernet Module");
}

int ASPECT_Data(std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& header) {
    return aspect_data(input, temp1, temp2, header, word_form::plain, "ASPECT_Data");
}

int ASPECT_Data_BS(std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& header) {
    return aspect_data(input, temp1, temp2, header, word_form::swapped, "ASPECT_Data_BS");
}

int BRUKNET_Data(std::FILE* input, std::FILE* temp1, std::FILE* temp2, cdff_header& h, int header_in_file,
                 const std::string& path) {
    constexpr const char* ROUTINE = "BRUKNET_Data";
    const int64_t start = header_in_file ? BRUKNET_HEADER_BYTES : 0;
    const bool complex = complex_points(h);
    if (!header_in_file) {
        // A file of samples only: its size gives the rows.
        if (h.points[0] <= 0)
            return report_refusal(path, "The header gives no number of points: the rows cannot be counted.",
                                  ROUTINE);
        const int64_t rows = file_length(input) / 4 / (2 * int64_t{h.points[0]});
        h.points[1] = static_cast<int32_t>(std::min<int64_t>(rows, INT32_MAX));
    }
    h.points[1] = std::max(h.points[1], 1);
    if (!import_size_fits(h)) return 0;
    if (!holds_declared_values(input, start, h, complex, 4, path, ROUTINE)) return 0;
    return copy_samples(input, temp1, temp2, word_form::bruknet, start, h.points[0], h.points[1], complex,
                        ROUTINE);
}

// Every failure of the readers has shown its own reason, which is the translation's.
int translate_aspect(import_job& job) {
    ASPECT_Parm(job.input, *job.header, 0, job.frame.file_size, job.frame.nan_values);
    return ASPECT_Data(job.input, job.temp1, job.temp2, *job.header);
}

int translate_aspect_swapped(import_job& job) {
    ASPECT_Parm(job.input, *job.header, 1, job.frame.file_size, job.frame.nan_values);
    return ASPECT_Data_BS(job.input, job.temp1, job.temp2, *job.header);
}

int translate_aspect_ethernet(import_job& job) {
    if (!ASPECT_strip_ethernet(job.input, job.scratch)) return 0;
    ASPECT_Parm(job.scratch, *job.header, 0, job.frame.file_size, job.frame.nan_values);
    return ASPECT_Data(job.scratch, job.temp1, job.temp2, *job.header);
}

int translate_bruknet(import_job& job) {
    BRUKNET_Parm(job.input, *job.header, 0, job.frame.file_size, job.frame.nan_values);
    const std::string data_path =
        job.folder + job.name.substr(std::min<size_t>(2, job.name.size())) + job.ext + "+";
    return BRUKNET_Data(job.format_files[0], job.temp1, job.temp2, *job.header, 0, data_path);
}

int translate_aspect_32bit(import_job& job) {
    BRUKNET_Parm(job.input, *job.header, 0, job.frame.file_size, job.frame.nan_values);
    return BRUKNET_Data(job.input, job.temp1, job.temp2, *job.header, 1, job.path);
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

int16_t detect_aspect_magic(detect_context& c) {
    return aspect_magic_code(*c.probe);
}

// A file named by the keyword BRUKERASPECT is translated as the form its word 0 names; a word that
// names none of them is read as the single-file 32-bit copy, and the code stays BRUKERASPECT.
int16_t aspect_form(import_job& job) {
    if (!job.probe) return job.code;
    int16_t form = aspect_magic_code(*job.probe);
    if (form == 0) return CODE_ASPECT_32BIT;
    return job.code = form;
}

// The data file of a BrukNet copy: XYSAMPLE.FID gives SAMPLE.FID+.
std::string bruknet_data_path(const import_job& job) {
    return find_companion(job.folder, job.name.substr(std::min<size_t>(2, job.name.size())) + job.ext + "+");
}

constexpr format_files bruknet_files{{companion::found_by(
    bruknet_data_path, "rb", "File error for BrukNet data file (Missing]", companion_says::path)}};

constexpr import_format bruker_aspect_codes[] = {
    {.code = CODE_BRUKERASPECT,
     .keyword = "BRUKERASPECT",
     .message_ending = "of Bruker Aspect data type.",
     .data_system = "Bruker Aspect",
     .library_code = 11,
     .translate = translate_aspect,
     .translated_as = aspect_form},
    {.code = CODE_BRUKERASPECTBS,
     .keyword = "BRUKERASPECTBS",
     .message_ending = "of Bruker Aspect Byte Swapped data type.",
     .data_system = "Bruker Aspect Byte Swapped",
     .library_code = 19,
     .translate = translate_aspect_swapped},
    {.code = CODE_BRUKERETHERNET,
     .keyword = "BRUKERETHERNET",
     .message_ending = "of Bruker Ethernet data type.",
     .data_system = "Bruker Ethernet",
     .library_code = 20,
     .translate = translate_aspect_ethernet},
    {.code = CODE_BRUKNET,
     .keyword = "BRUKNET",
     .message_ending = "of Bruker Aspect BrukNet data type.",
     .data_system = "Bruker Aspect BrukNet",
     .library_code = 29,
     .translate = translate_bruknet,
     .files = &bruknet_files},
    {.code = CODE_ASPECT_32BIT,
     .message_ending = "of unknown data type.",
     .data_system = "unknown",
     .library_code = 63,
     .translate = translate_aspect_32bit},
};

constexpr detect_entry bruker_aspect_detection[] = {
    {detect_stage::content, detect_place::aspect_magic, "Bruker Aspect magic word", detect_aspect_magic,
     step_while_unset | step_final | step_program_only},
    {detect_stage::content, detect_place::aspect_word_0, "Bruker Aspect word 0", detect_aspect_magic,
     step_while_unset | step_library_only},
};

}  // namespace

extern constinit const format_record bruker_aspect_format{"Bruker Aspect", kept_rows<bruker_aspect_codes>,
                                                          kept_rows<bruker_aspect_detection>};
