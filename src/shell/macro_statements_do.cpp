// DO: file deletion, ppm extraction, stepped export and line-fit file names, the calculator,
// sleeping and waiting for the watched file to change.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>

#include "analysis/calculator.h"
#include "analysis/line_fit.h"
#include "analysis/line_fit_work.h"
#include "data/dataset.h"
#include "data/header_values.h"
#include "data/numbered_forms.h"
#include "data/path_util.h"
#include "data/process_type.h"
#include "data/services.h"
#include "data/watched_file.h"
#include "data/zoom_store.h"
#include "display/calculator_display.h"
#include "display/peak_labels.h"
#include "display/zoom.h"
#include "import/ascii_export.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "platform/window.h"
#include "processing/zoom_extract.h"
#include "shell/acquisition_commands.h"
#include "shell/links.h"
#include "shell/macro_statements.h"
#include "shell/system_commands.h"

namespace {

constexpr int REGISTERS = CALC_REGISTER_COUNT, MEMORIES = CALC_MEMORY_COUNT, INTEGRALS = CALC_INTEGRAL_COUNT;
constexpr int ZZWAIT_DEFAULT_MS = 5000;
constexpr int ZZWAIT_STEPS = 100;  // sleeps per cycle; the sleep shrinks a hundredfold each cycle
constexpr int NOTE_DEFAULT_POSITION = 50;

// A number in 0 .. count - 1 as the statement's next word.
outcome statement_index(int count, int* n) {
    long value = 0;
    if (outcome read = statement_int(0, count - 1, &value); !read) return read;
    *n = static_cast<int>(value);
    return outcome::done();
}

// Whether a value may stand in a header field: a frequency or a width as SFn and SWn take it and
// within the range the readers hold a file's value to (axis_value_usable), an offset within that
// range, TMS and CHI any finite number. NaN and the infinities never.
bool legal_frequency(double v) {
    return legal_acquisition_value(v, MOST_SPECTROMETER_FREQUENCY) &&
           axis_value_usable(axis_field::frequency, v);
}
bool legal_width(double v) {
    return legal_acquisition_value(v, 0) && axis_value_usable(axis_field::sweep_width, v);
}
bool legal_offset(double v) {
    return std::isfinite(v) && axis_value_usable(axis_field::offset, v);
}
bool legal_double(double v) {
    return std::isfinite(v);
}

// The header values the calculator reads and sets by name.
struct header_value {
    const char* word;
    double (*get)();
    void (*set)(double);
    bool (*legal)(double);
};
constexpr header_value HEADER_VALUES[] = {
    {"OF1", [] { return double(headerA.offset[0]); }, [](double v) { headerA.offset[0] = float(v); },
     legal_offset},
    {"OF2", [] { return double(headerA.offset[1]); }, [](double v) { headerA.offset[1] = float(v); },
     legal_offset},
    {"SF1", [] { return double(headerA.frequency[0]); }, [](double v) { headerA.frequency[0] = float(v); },
     legal_frequency},
    {"SF2", [] { return double(headerA.frequency[1]); }, [](double v) { headerA.frequency[1] = float(v); },
     legal_frequency},
    {"SW1", [] { return double(headerA.sweep_width[0]); },
     [](double v) { headerA.sweep_width[0] = float(v); }, legal_width},
    {"SW2", [] { return double(headerA.sweep_width[1]); },
     [](double v) { headerA.sweep_width[1] = float(v); }, legal_width},
    {"TMS", [] { return headerA.freq_tms; }, [](double v) { headerA.freq_tms = v; }, legal_double},
    {"CHI", [] { return headerA.chi; }, [](double v) { headerA.chi = v; }, legal_double},
};

std::optional<header_value> find_header_value(const std::string& word) {
    for (const header_value& h : rows_of<HEADER_VALUES>())
        if (same_item(word, h.word)) return h;
    return std::nullopt;
}

// The calculator's operations without operands.
struct calc_operation {
    const char* word;
    int (*run)();
};
constexpr calc_operation CALC_OPERATIONS[] = {
    {"+", calc_add},    {"-", calc_subtract},  {"*", calc_multiply},
    {"/", calc_divide}, {"LN", calc_ln},       {"LOG", calc_log10},
    {"EXP", calc_exp},  {"POWER", calc_power}, {"RECIPROCAL", calc_reciprocal},
};

// The word after a calculator index: what the value goes to or comes from.
outcome target_word(const char* choices, std::string* word) {
    return needed_word(choices, word);
}

outcome not_a_target(const std::string& word, const char* choices) {
    return statement_refusal(word.substr(0, 40) + " is not " + choices);
}

// REGISTER n MEMORY m | REGISTER m | <header value>
outcome math_register(HWND, int) {
    int n = 0, m = 0;
    std::string word;
    constexpr const char* CHOICES = "MEMORY, REGISTER or a header value";
    if (outcome read = statement_index(REGISTERS, &n); !read) return read;
    if (outcome read = target_word(CHOICES, &word); !read) return read;
    const std::optional<header_value> value = find_header_value(word);
    const bool memory = same_item(word, "MEMORY"), reg = same_item(word, "REGISTER");
    if (!memory && !reg && !value) return not_a_target(word, CHOICES);
    if (memory || reg)
        if (outcome read = statement_index(memory ? MEMORIES : REGISTERS, &m); !read) return read;
    if (outcome end = statement_end(); !end) return end;
    if (memory)
        register_to_memory(n, m);
    else if (reg)
        copy_register(n, m);
    else
        set_register(n, value->get());
    return outcome::done();
}

// MEMORY n REGISTER m | <header value>
outcome math_memory(HWND, int) {
    int n = 0, m = 0;
    std::string word;
    constexpr const char* CHOICES = "REGISTER or a header value";
    if (outcome read = statement_index(MEMORIES, &n); !read) return read;
    if (outcome read = target_word(CHOICES, &word); !read) return read;
    const std::optional<header_value> value = find_header_value(word);
    const bool reg = same_item(word, "REGISTER");
    if (!reg && !value) return not_a_target(word, CHOICES);
    if (reg)
        if (outcome read = statement_index(REGISTERS, &m); !read) return read;
    if (outcome end = statement_end(); !end) return end;
    if (reg)
        memory_to_register(n, m);
    else
        set_memory(n, value->get());
    return outcome::done();
}

// INTEGRAL n REGISTER m | MEMORY m
outcome math_integral(HWND, int) {
    int n = 0, m = 0;
    std::string word;
    constexpr const char* CHOICES = "REGISTER or MEMORY";
    if (outcome read = statement_index(INTEGRALS, &n); !read) return read;
    if (outcome read = target_word(CHOICES, &word); !read) return read;
    const bool memory = same_item(word, "MEMORY");
    if (!memory && !same_item(word, "REGISTER")) return not_a_target(word, CHOICES);
    if (outcome read = statement_index(memory ? MEMORIES : REGISTERS, &m); !read) return read;
    if (outcome end = statement_end(); !end) return end;
    (memory ? integral_to_memory : integral_to_register)(n, m);
    return outcome::done();
}

// ZOOM_REGION n a b: stored zoom region n from the edges in registers a and b.
outcome math_zoom_region(HWND, int) {
    int n = 0, a = 0, b = 0;
    if (outcome read = statement_index(ZOOM_STORE_COUNT, &n); !read) return read;
    if (outcome read = statement_index(REGISTERS, &a); !read) return read;
    if (outcome read = statement_index(REGISTERS, &b); !read) return read;
    if (outcome end = statement_end(); !end) return end;
    const double left = get_register(a), right = get_register(b);
    if (!storable_edge(left) || !storable_edge(right))
        return statement_refusal(
            formatted_text("the edges %g and %g are not both finite numbers within the float "
                           "range: zoom region %d is as it was",
                           left, right, n));
    set_zoom_store_x0(n, static_cast<float>(left));
    set_zoom_store_x1(n, static_cast<float>(right));
    return outcome::done();
}

// NOTE [x [y]]: the note of register 0 at that place (in percent of the window).
outcome math_note(HWND, int) {
    long x = NOTE_DEFAULT_POSITION, y = NOTE_DEFAULT_POSITION;
    if (outcome read = optional_int(-long{INT_MAX}, INT_MAX, &x); !read) return read;
    if (outcome read = optional_int(-long{INT_MAX}, INT_MAX, &y); !read) return read;
    if (outcome end = statement_end(); !end) return end;
    show_register_note(0, static_cast<int>(x), static_cast<int>(y));
    return outcome::done();
}

outcome math_enter(HWND, int) {
    double value = 0;
    if (outcome read = statement_real(-DBL_MAX, DBL_MAX, &value); !read) return read;
    if (outcome end = statement_end(); !end) return end;
    enter_register(value);
    return outcome::done();
}

outcome math_clear(HWND, int) {
    if (outcome end = statement_end(); !end) return end;
    clear_registers();
    return outcome::done();
}
outcome math_integrals(HWND, int) {
    if (outcome end = statement_end(); !end) return end;
    const int got = get_integral_values();
    if (got == 0) return statement_refusal("there is no data set to integrate");
    if (got < 0)
        return statement_refusal(
            formatted_text("zoom region %d holds points that are not finite numbers: "
                           "the integrals are as they were",
                           -1 - got));
    return outcome::done();
}
outcome math_LF_areas(HWND, int) {
    if (outcome end = statement_end(); !end) return end;
    get_LF_areas();
    return outcome::done();
}

constexpr written_statement_item WRITTEN_MATH_ITEMS[] = {
    {"clear", math_clear, 0},       {"ZOOM_REGION", math_zoom_region, 0}, {"NOTE", math_note, 0},
    {"GET_INT", math_integrals, 0}, {"GET_LF_AREAS", math_LF_areas, 0},   {"ENTER", math_enter, 0},
    {"REGISTER", math_register, 0}, {"MEMORY", math_memory, 0},           {"INTEGRAL", math_integral, 0},
};
constexpr auto MATH_STEPS = statement_steps(WRITTEN_MATH_ITEMS);
constexpr auto MATH_ITEMS = kept_items(WRITTEN_MATH_ITEMS);

outcome do_math(HWND window, int) {
    std::string word;
    if (outcome read = needed_word("an operation", &word); !read) return read;
    for (const calc_operation& op : rows_of<CALC_OPERATIONS>())
        if (same_item(word, op.word)) {
            name_statement(statement_name() + " " + op.word);
            if (outcome end = statement_end(); !end) return end;
            if (!op.run())
                return statement_refusal(
                    formatted_text("the result of %s on register 0 (%g) and 1 (%g) is not a "
                                   "finite number: the registers are as they were",
                                   op.word, get_register(0), get_register(1)));
            return outcome::done();
        }
    if (const std::optional<header_value> value = find_header_value(word)) {
        name_statement(statement_name() + " " + value->word);
        if (outcome end = statement_end(); !end) return end;
        const double register_0 = get_register(0);
        // A value the field cannot take (NaN, an infinity, a width of 0) leaves the header as it was.
        if (!value->legal(register_0)) {
            char text[160];
            std::snprintf(text, sizeof text, "register 0 holds %g, which is not a legal value for %s",
                          register_0, value->word);
            return statement_refusal(text);
        }
        value->set(register_0);
        return outcome::done();
    }
    for (const statement_item& item : MATH_ITEMS)
        if (same_item(word, item.word)) {
            name_statement(statement_name() + " " + item.word);
            return call_form<MATH_STEPS>(item.step - 1, window, item.variant);
        }
    name_statement(statement_name() + " " + word.substr(0, 40));
    return statement_refusal("no such operation");
}

outcome do_delete_file(HWND, int) {
    std::string name;
    if (outcome read = needed_word("a file name", &name); !read) return read;
    if (outcome end = statement_end(); !end) return end;
    // The pattern's files lie where the command words put a file: a bare pattern in the data folder.
    char path[PATH_SIZE];
    if (!command_file_path(path, name.c_str()))
        return statement_refusal("the path of \"" + name.substr(0, 40) + "\" is too long");
    return delete_matching_files(statement_name().c_str(), path);
}

outcome do_extract(HWND, int) {
    double first = 0, second = 0;
    if (outcome read = statement_real(-FLT_MAX, FLT_MAX, &first); !read) return read;
    if (outcome read = statement_real(-FLT_MAX, FLT_MAX, &second); !read) return read;
    if (outcome end = statement_end(); !end) return end;
    return extract_ppm_region(first, second, statement_name().c_str());
}

// Whether the set's scheme is a guess of an import that cannot tell the paired schemes apart: a
// Varian set with phase 1,2 is typed 2D_HYPERCOMPLEX whether it was recorded States, States-TPPI or
// echo/anti-echo. Every other scheme was named, by the instrument's own parameters (a Bruker set's
// FnMODE or MC2) or by the user with PT, whatever the set's spectrometer text says.
bool scheme_guessed_by_import(const cdff_header& h) {
    return std::strstr(h.spectrometer, "Varian") != nullptr;
}

// REQUIRE_2D [scheme ...]: the set in memory must be a raw 2D acquisition of one of the schemes
// given (any recorded scheme when none is given): rows (slices of dimension 2) and no more
// dimensions, both dimensions untransformed, no delay list of a series of 1D acquisitions, and a
// recorded scheme. A macro made for a scheme starts with it, so that it stops before it changes a
// set it would turn into a wrong spectrum. The first word is the macro's own scheme; a word after
// it names a type that may hold that scheme where the import could not tell (2D_HYPERCOMPLEX of a
// Varian set), so a set whose scheme was named (its instrument's parameters, PT) must match the
// first word.
outcome do_require_2d(HWND, int) {
    const cdff_header& h = headerA;
    const auto refuse = [](const std::string& why) {
        return outcome::refused(
            "This macro works on a raw 2D acquisition, and " + why + ".\nNothing is changed.", told_by::box);
    };
    char text[320];
    if (h.points[1] < 2) {
        std::snprintf(text, sizeof text,
                      "This macro works on a 2D set, and the set in memory has %d slice%s.\n"
                      "Nothing is changed.",
                      h.points[1], h.points[1] == 1 ? "" : "s");
        return outcome::refused(text, told_by::box);
    }
    if (h.points[2] > 1 || h.points[3] > 1)
        return refuse(std::string("the set in memory has ") + (h.points[3] > 1 ? "4" : "3") + " dimensions");
    for (int d = 0; d < 2; ++d)
        if (h.domain[d] != 0)
            return refuse("dimension " + std::to_string(d + 1) +
                          " of the set in memory is transformed already (a spectrum, not a FID)");
    int delays = 0;
    for (float t : h.d1_list) delays += t > 0.0f;
    if (delays >= 2)
        return refuse("the set in memory is a series of 1D acquisitions (its rows have a delay list)");
    cdff_header type = h;
    const std::string scheme = type.validate_process_type();
    const int level = process_type_level(scheme.c_str());
    if (level != LEVEL_COMPLEX && level != LEVEL_PAIRWISE)
        return refuse(
            "the set in memory records no 2D scheme (an arrayed series, or a format that does not say):\n"
            "if it is a 2D acquisition, give it its scheme with PT first");
    const bool named = !scheme_guessed_by_import(h);
    std::string wanted, own;
    bool stand_in = false;  // the set's type is listed after the macro's own scheme
    for (std::string word; statement_word(&word);) {
        if (same_item(word, scheme.c_str())) {
            if (own.empty() || !named) return outcome::done();
            stand_in = true;
        }
        if (own.empty()) own = word;
        wanted += (wanted.empty() ? "" : " or ") + word;
    }
    if (wanted.empty()) return outcome::done();
    if (stand_in) {
        std::snprintf(
            text, sizeof text,
            "This macro is for %s sets, and the set in memory is %s, as its parameters or PT name it\n"
            "(%s here stands for a Varian set, whose import cannot tell its scheme).\nNothing is changed.",
            own.c_str(), scheme.c_str(), scheme.c_str());
        return outcome::refused(text, told_by::box);
    }
    std::snprintf(text, sizeof text,
                  "This macro is for %s sets, and the set in memory is %s.\nNothing is changed.",
                  wanted.c_str(), scheme.c_str());
    return outcome::refused(text, told_by::box);
}

outcome do_increment(HWND, int which) {
    if (outcome end = statement_end(); !end) return end;
    const char* name = which == 0   ? export_filename
                       : which == 1 ? get_LF_get_filename()
                                    : get_LF_write_filename();
    const int stepped = which == 0   ? increment_export_filename()
                        : which == 1 ? increment_LF_get_filename()
                                     : increment_LF_write_filename();
    if (stepped) return outcome::done();
    // A name left as it was would have the next file written over the last one.
    if (!name[0]) return statement_refusal("no file name is set");
    return statement_refusal(std::string(name) + " has no number that can be stepped");
}

outcome do_sleep(HWND window, int) {
    if (outcome end = statement_end(); !end) return end;
    sleep_milliseconds(sleep_time);
    message_beep(0);
    invalidate_window(window, true);
    return outcome::done();
}

// Waits until the watched file's last-write time changes: the first cycle sleeps the given time
// in a hundred steps, each later one a hundredth of it (at least 1 ms a step). Q, or the macro
// stopped, ends the wait with a failure.
outcome do_zzwait(HWND, int) {
    long ms = ZZWAIT_DEFAULT_MS;
    if (outcome read = optional_int(-long{INT_MAX}, INT_MAX, &ms); !read) return read;
    if (outcome end = statement_end(); !end) return end;
    // Without a watched file nothing could ever end the wait.
    if (!get_ZZ_file_path()[0])
        return outcome::failed("DO ZZWAIT: no watched file is set (ZZ_File_Path).", told_by::box);
    int unchanged = ZZ_file_unchanged();
    sleep_time = static_cast<int>(ms);
    poll_abort_key();  // a press from before the wait does not count
    redraw_in_macro = 1;
    for (; unchanged; unchanged = ZZ_file_unchanged()) {
        sleep_time /= ZZWAIT_STEPS;
        if (sleep_time < 1) sleep_time = 1;
        for (int step = 0; step < ZZWAIT_STEPS; ++step) {
            sleep_milliseconds(sleep_time);
            if (!macro_running) return outcome::cancelled(statement_name() + ": the macro was stopped");
            if (poll_abort_key()) return outcome::cancelled(statement_name() + ": the wait was stopped");
        }
    }
    return outcome::done();
}

constexpr written_statement_item WRITTEN_DO_ITEMS[] = {
    {"DELETEFILE", do_delete_file, 0},
    {"EXTRACT_PPM", do_extract, 0},
    {"REQUIRE_2D", do_require_2d, 0},
    {"INCREMENT_EXPORT_FILENAME", do_increment, 0},
    {"INCREMENT_LF_GET_FILENAME", do_increment, 1},
    {"INCREMENT_LF_WRITE_FILENAME", do_increment, 2},
    {"MATH", do_math, 0},
    {"SLEEP", do_sleep, 0},
    {"ZZWAIT", do_zzwait, 0},
};

constexpr auto DO_STEPS = statement_steps(WRITTEN_DO_ITEMS);
constexpr auto DO_ITEMS = kept_items(WRITTEN_DO_ITEMS);

outcome run_do_item(HWND window, const statement_item& item) {
    return call_form<DO_STEPS>(item.step - 1, window, item.variant);
}

}  // namespace

std::vector<std::string> math_header_value_words() {
    std::vector<std::string> words;
    for (const header_value& h : rows_of<HEADER_VALUES>()) words.emplace_back(h.word);
    return words;
}

std::span<const statement_item> do_statement_items() {
    return DO_ITEMS;
}

outcome macro_DO(HWND window) {
    return run_statement_item(window, "DO", "action", DO_ITEMS, run_do_item);
}
