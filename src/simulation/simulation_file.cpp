#include "simulation/simulation_file.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/c_locale.h"
#include "data/dataset.h"
#include "data/open_file.h"
#include "data/replacing_file.h"
#include "data/services.h"
#include "data/text_util.h"
#include "simulation/spin_system.h"

namespace {

constexpr int LINE_SIZE = 128;
constexpr int MAX_TOKENS = 8;
constexpr const char* SEPARATORS = " \t\r\n=";
constexpr const char* TABLE_HEADING = "Number   Transitions(Hz)  Transitions(PPM)    Intensities";
constexpr const char* TABLE_ROW = " %4d      % 10.4f        % 10.4f         % 7.3f";

virtual_sample_values vs_values;
char simulation_path[PATH_SIZE] = "";
char vs_path[PATH_SIZE] = "";
outcome (*simulation_review)(HWND) = nullptr;

// The tokens of one line read with read_file_line.
struct tokens {
    std::string text;
    const char* word[MAX_TOKENS] = {};
    int count = 0;

    explicit tokens(const char* line) : text(line) {
        char* rest = nullptr;
        for (char* t = strtok_r(text.data(), SEPARATORS, &rest); t && count < MAX_TOKENS;
             t = strtok_r(nullptr, SEPARATORS, &rest))
            word[count++] = t;
    }
    bool is(int i, const char* keyword) const { return i < count && strcasecmp(word[i], keyword) == 0; }
    bool has(int i) const { return i < count; }
    // The value of word i as strtod reads it ("nan" and "inf" included), as a float.
    float raw_number(int i) const {
        c_numeric_scope c_numbers;
        return static_cast<float>(std::strtod(word[i], nullptr));
    }
    // The same, but a word that reads as NaN or infinite, or lies beyond the float range, gives 0
    // and is kept in `not_finite`.
    float number(int i) const {
        const float v = raw_number(i);
        if (std::isfinite(v)) return v;
        if (!not_finite) not_finite = word[i];
        return 0.0f;
    }
    mutable const char* not_finite = nullptr;
    long integer(int i) const { return std::strtol(word[i], nullptr, 10); }
};

// "<letter>(<numbers>)": the numbers after the parenthesis, separated by commas.
bool spin_numbers(const char* word, char letter, int* first, int* second) {
    if (std::tolower(static_cast<unsigned char>(word[0])) != letter || word[1] != '(') return false;
    char* end = nullptr;
    *first = static_cast<int>(std::strtol(word + 2, &end, 10));
    if (end == word + 2) return false;
    if (!second) return true;
    if (*end != ',') return false;
    const char* after = end + 1;
    *second = static_cast<int>(std::strtol(after, &end, 10));
    return end != after;
}

// The two messages of a file that does not begin with the keyword (`keyword_seen` false: the file
// had no first line), with a short beep between them.
// The boxes of a file that does not begin with the keyword; the first box shown is the failure.
outcome report_bad_file(const char* path, bool first_line_read) {
    outcome failure;
    if (first_line_read) {
        failure = fail_with_box(formatted_text("Error reading keyword in file\n %s", path).c_str());
    }
    message_beep(0);
    const outcome second = fail_with_box(formatted_text("Error reading file for %s.", path).c_str());
    return first_line_read ? failure : second;
}

// Opens `path` and checks its first token; null after the messages, `failure` then the box shown.
std::FILE* open_simulation(const char* path, outcome& failure) {
    std::FILE* in = open_for_reading(path);
    if (!in) {
        failure = fail_with_box(formatted_text("Unable to open file pointer for %s.", path).c_str());
        return nullptr;
    }
    char line[LINE_SIZE + 1];
    const bool read = read_file_line(line, LINE_SIZE, in) != nullptr;
    if (read && tokens(line).is(0, "KAVOsimulation")) return in;
    std::fclose(in);
    failure = report_bad_file(path, read);
    return nullptr;
}

// A "Spins" value outside 2..12 would overrun the record's tables: refused, the count kept.
void read_spin_count(spin_system& s, const tokens& t) {
    const long spins = t.integer(1);
    if (spins < MIN_SPINS || spins > MAX_SPINS) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "2-%d Spins allowed", MAX_SPINS);
        warning_box(message_buffer);
        return;
    }
    s.spins = static_cast<int32_t>(spins);
    std::fill(s.shift_ppm, s.shift_ppm + MAX_SPINS, 0.0f);
    std::fill(&s.coupling_hz[0][0], &s.coupling_hz[0][0] + MAX_SPINS * MAX_SPINS, 0.0f);
}

// A number that is not finite refuses the file: NaN or infinity in a shift, a coupling or the line
// width makes every calculated line NaN. The refusal after the message.
outcome numbers_finite(const tokens& t, const char* path) {
    if (!t.not_finite) return outcome::done();
    const std::string text =
        std::string("Not a finite number: \"") + t.not_finite + "\" in file\n " + path + "\nNothing read.";
    return refuse_with_box(text.c_str());
}

// The refusal after the message when a number of the table is not finite.
outcome read_transition_table(spin_system& s, std::FILE* in, const char* path) {
    char line[LINE_SIZE + 1];
    while (read_file_line(line, LINE_SIZE, in)) {
        const tokens t(line);
        if (t.is(0, "End")) return outcome::done();
        if (!t.has(0)) continue;
        const long row = t.integer(0);
        if (row < 1 || row > BI_MAX) continue;
        if (t.has(1)) s.transition_hz[row - 1] = t.number(1);
        if (t.has(3)) s.transition_intensity[row - 1] = t.number(3);
        if (const outcome finite = numbers_finite(t, path); !finite) return finite;
        s.transition_count = static_cast<int32_t>(row);
    }
    return outcome::done();
}

enum class line_read { more, done, refused };

// One parameter line: `done` once the table or the end has been read, `refused` after the message
// for a number that is not finite (the refusal in `refusal`).
line_read read_parameter_line(spin_system& s, const tokens& t, std::FILE* in, const char* path,
                              outcome& refusal) {
    int h = 0, l = 0;
    if (t.is(0, "End")) return line_read::done;
    if (t.is(0, "Number")) {
        refusal = read_transition_table(s, in, path);
        return refusal ? line_read::done : line_read::refused;
    }
    if (t.is(0, "Nuclei") && t.has(1)) {
        std::memset(s.nuclei, 0, sizeof s.nuclei);
        std::strncpy(s.nuclei, t.word[1], MAX_SPINS);
    } else if (t.is(0, "Scale") && t.has(1)) {
        s.scale = t.number(1);
    } else if (t.is(0, "Spectrometer") && t.has(2)) {
        s.spectrometer_mhz = t.number(2);
        if (!t.not_finite &&
            std::fabs(headerA.frequency[0] - s.spectrometer_mhz) > 0.01f * headerA.frequency[0])
            NS_SF_warning();
    } else if (t.is(0, "LineWidth") && t.has(1)) {
        s.line_width = t.number(1);
    } else if (t.is(0, "Spins") && t.has(1)) {
        read_spin_count(s, t);
    } else if (t.has(1) && spin_numbers(t.word[0], 'v', &h, nullptr)) {
        if (h >= 1 && h <= MAX_SPINS) s.shift_ppm[h - 1] = t.number(1);
    } else if (t.has(1) && spin_numbers(t.word[0], 'j', &h, &l)) {
        if (h >= 1 && h < l && l <= MAX_SPINS)
            s.coupling_hz[h - 1][l - 1] = s.coupling_hz[l - 1][h - 1] = t.number(1);
    }
    refusal = numbers_finite(t, path);
    return refusal ? line_read::more : line_read::refused;
}

// Formats into the message buffer and writes it, without a line end.
template <typename... Args>
void put(std::FILE* out, const char* format, Args... args) {
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, format, args...);
    std::fputs(message_buffer, out);
}
void put_line(std::FILE* out, const char* text) {
    std::fputs(text, out);
    write_crlf(out);
}

// Writes a file through the replacing-file helper: `body` writes the lines.
template <typename Body>
outcome write_text_file(const char* path, Body body) {
    replacing_file file(path, user_file::simulation_file);
    std::FILE* out = file.open();
    if (!out) return warn_not_written(nullptr, file, "Could not open File: %s", path);
    {
        c_numeric_scope c_numbers;
        body(out);
    }
    if (!file.commit()) return fail_with_file_box(nullptr, "Could not open File: %s", path);
    return outcome::done();
}

// The save dialog from `last_path`; the chosen path is kept there. Without a file, the message
// and the dialog's own ending (cancelled, or the refusal of an existing file).
outcome choose_file_to_save(HWND window, char* last_path) {
    char path[PATH_SIZE];
    char name[PATH_SIZE] = "";
    std::strcpy(path, last_path);
    if (const outcome chosen = save_file_dialog(window, path, name); !chosen) {
        file_warning_box(window, "Common Dialog failed to open File: %s", name);
        return chosen;
    }
    std::strcpy(last_path, path);
    return outcome::done();
}

spin_system& record_or_new() {
    spin_system* s = get_spin_system();
    return s ? *s : *init_spin_system(headerA, show);
}

}  // namespace

virtual_sample_values& get_virtual_sample_values() {
    return vs_values;
}
char* get_simulation_path() {
    return simulation_path;
}

void write_crlf(std::FILE* file) {
    std::fputs("\r\n", file);
}

outcome write_simulation_file(const char* path) {
    const spin_system& s = record_or_new();
    return write_text_file(path, [&](std::FILE* out) {
        put_line(out, "KAVOsimulation");
        put(out, "Nuclei = %s", s.nuclei);
        write_crlf(out);
        put(out, "Scale = %12.1f", s.scale);
        write_crlf(out);
        put(out, "Spectrometer Frequency = %11.6f  MHz", s.spectrometer_mhz);
        write_crlf(out);
        put(out, "LineWidth = %9.3f  Hz", s.line_width);
        write_crlf(out);
        put(out, "Spins = %d", s.spins);
        write_crlf(out);
        write_crlf(out);
        for (int i = 1; i <= s.spins; ++i) {
            put(out, "V(%d) = %10.4f  PPM", i, s.shift_ppm[i - 1]);
            write_crlf(out);
            for (int j = 1; j < i; ++j) {
                put(out, "J(%d,%d) = %10.4f  Hz", j, i, s.coupling_hz[j - 1][i - 1]);
                write_crlf(out);
            }
            write_crlf(out);
        }
        write_crlf(out);
        write_crlf(out);
        put_line(out, TABLE_HEADING);
        write_crlf(out);
        for (int e = 1; e <= s.transition_count; ++e) {
            const float hz = s.transition_hz[e - 1];
            put(out, TABLE_ROW, e, hz, hz / s.spectrometer_mhz, s.transition_intensity[e - 1]);
            write_crlf(out);
        }
        write_crlf(out);
        write_crlf(out);
        put_line(out, "End KAVO Simulation File");
        write_crlf(out);
        write_crlf(out);
    });
}

outcome save_simulation(HWND window) {
    if (const outcome chosen = choose_file_to_save(window, simulation_path); !chosen) return chosen;
    return write_simulation_file(simulation_path);
}

outcome read_simulation_file(const char* path) {
    outcome unread;
    std::FILE* in = open_simulation(path, unread);
    if (!in) return unread;
    spin_system& s = record_or_new();
    // Read into a copy: a refused file leaves the record as it was.
    spin_system read = s;
    char line[LINE_SIZE + 1];
    line_read step = line_read::more;
    outcome refusal;
    while (step == line_read::more && read_file_line(line, LINE_SIZE, in))
        step = read_parameter_line(read, tokens(line), in, path, refusal);
    std::fclose(in);
    if (step == line_read::refused) return refusal;
    s = read;
    return outcome::done();
}

void set_simulation_review(outcome (*review)(HWND window)) {
    simulation_review = review;
}

outcome ReadSimulation(HWND window) {
    char path[PATH_SIZE];
    char name[PATH_SIZE] = "";
    std::strcpy(path, simulation_path);
    // Cancel is the user's choice; a dialog nobody could answer ends the key by itself.
    if (!open_file_dialog(window, path, name)) return outcome::done();
    std::strcpy(simulation_path, path);
    if (const outcome read = read_simulation_file(path); !read) return read;
    if (simulation_review) {
        const outcome reviewed = simulation_review(window);
        if (!reviewed && reviewed.end() != ending::cancelled) return reviewed;
    }
    digitize_NS_spectrum();
    return outcome::done();
}

outcome write_virtual_sample_file(const char* path) {
    const spin_system& s = record_or_new();
    const int count = std::clamp(s.transition_count, 0, BI_MAX);
    double sum = 0;
    for (int e = 0; e < count; ++e) sum += s.transition_intensity[e];
    // A list whose intensities add up to 0 gives no share to any line.
    const double share = sum != 0.0 ? 100.0 / sum : 0.0;
    return write_text_file(path, [&](std::FILE* out) {
        put(out, "KAVOsimulation\r\n");
        put(out, "Sample Name = %s\r\n", vs_values.name);
        put(out, "Spectrometer Frequency = %11.6f  MHz\r\n", s.spectrometer_mhz);
        put(out, "Concentration = %11.6f  \r\n", vs_values.concentration);
        put(out, "EBsensitivity = %11.6f \r\n", vs_values.sensitivity);
        put(out, "PW90 = %11.6f  \r\n", vs_values.pw90);
        put(out, "\r\n\r\n");
        put(out, "%s\r\n\r\n", TABLE_HEADING);
        for (int e = 1; e <= count; ++e) {
            const float hz = s.transition_hz[e - 1];
            put(out, " %4d      % 10.4f        % 10.4f         % 7.3f\r\n", e, hz, hz / s.spectrometer_mhz,
                static_cast<float>(s.transition_intensity[e - 1] * share));
        }
        put(out, "\r\n\r\nEnd KAVO Simulation File\r\n");
    });
}

int write_virtual_sample(HWND window) {
    if (!choose_file_to_save(window, vs_path).ok()) return 0;
    return write_virtual_sample_file(vs_path).ok() ? 1 : 0;
}

namespace {

// The sample name: what follows "Sample Name" up to the next tab, CR, LF or equals sign after the
// one that ends the keyword, blanks kept.
void read_sample_name(const char* line, cdff_header& header) {
    const char* p = line;
    while (*p == ' ' || *p == '\t') ++p;
    p += std::strcspn(p, "=");
    if (*p == '=') ++p;
    const size_t length = std::min<size_t>(std::strcspn(p, "\t\r\n="), 127);
    std::memset(header.comment, 0, sizeof header.comment);
    std::memcpy(header.comment, p, std::min(length, sizeof header.comment - 1));
}

}  // namespace

outcome read_vspec_sample_file(const char* path, cdff_header& header, vspec_sample_header& values,
                               const std::function<void(float hz, float intensity)>& add_line) {
    if (header.acquisition_mode[0] == 0) header.acquisition_mode[0] = 1;
    outcome unread;
    std::FILE* in = open_simulation(path, unread);
    if (!in) return unread;
    char line[LINE_SIZE + 1];
    bool table = false;
    while (!table && read_file_line(line, LINE_SIZE, in)) {
        const tokens t(line);
        if (t.is(0, "End")) break;
        if (t.is(0, "Number")) {
            table = true;
        } else if (t.is(0, "Sample")) {
            read_sample_name(line, header);
        } else if (t.is(0, "Spectrometer") && t.has(2)) {
            header.frequency[0] = t.raw_number(2);
        } else if (t.has(1)) {
            if (t.is(0, "EBsensitivity")) values.ebsensitivity = t.raw_number(1);
            if (t.is(0, "Concentration")) values.concentration = t.raw_number(1);
            if (t.is(0, "PW90")) values.pw90 = t.raw_number(1);
            if (t.is(0, "Intensity_per_spin")) values.intensity_per_spin = t.raw_number(1);
        }
    }
    // The virtual spectrometer checks what it reads itself: a value that is not finite makes the
    // sample unusable, a line that is not finite is skipped with a warning.
    while (table && read_file_line(line, LINE_SIZE, in)) {
        const tokens t(line);
        if (t.is(0, "End")) break;
        if (t.count >= 4 && add_line) add_line(t.raw_number(1), t.raw_number(3));
    }
    std::fclose(in);
    return outcome::done();
}

void reset_simulation_file_state() {
    vs_values = {};
    simulation_path[0] = 0;
    vs_path[0] = 0;
    simulation_review = nullptr;
}
