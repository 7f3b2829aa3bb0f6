// DO: file deletion, ppm extraction, stepped export and line-fit file names, the calculator,
// sleeping and waiting for the watched file to change.
#include <cstdio>
#include <iterator>
#include <string>

#include "analysis/calculator.h"
#include "analysis/line_fit.h"
#include "analysis/line_fit_work.h"
#include "data/dataset.h"
#include "data/pending.h"
#include "data/process_type.h"
#include "data/services.h"
#include "data/watched_file.h"
#include "display/calculator_display.h"
#include "display/peak_labels.h"
#include "display/zoom.h"
#include "import/ascii_export.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "platform/window.h"
#include "processing/zoom_extract.h"
#include "shell/links.h"
#include "shell/macro_statements.h"
#include "shell/pending.h"
#include "shell/system_commands.h"

namespace {

constexpr int REGISTERS = 10, MEMORIES = 100, INTEGRALS = 10;
constexpr int ZZWAIT_DEFAULT_MS = 5000;
constexpr int ZZWAIT_STEPS = 100;  // sleeps per cycle; the sleep shrinks a hundredfold each cycle
constexpr int NOTE_DEFAULT_POSITION = 50;

// A number in 0 .. count - 1 as the statement's next word.
bool statement_index(int count, int* n) {
    long value = 0;
    if (!statement_int(&value) || value < 0 || value >= count) return false;
    *n = static_cast<int>(value);
    return true;
}

// The header values the calculator reads and sets by name.
struct header_value {
    const char* word;
    double (*get)();
    void (*set)(double);
};
const header_value HEADER_VALUES[] = {
    {"OF1", [] { return double(headerA.offset[0]); }, [](double v) { headerA.offset[0] = float(v); }},
    {"OF2", [] { return double(headerA.offset[1]); }, [](double v) { headerA.offset[1] = float(v); }},
    {"SF1", [] { return double(headerA.frequency[0]); }, [](double v) { headerA.frequency[0] = float(v); }},
    {"SF2", [] { return double(headerA.frequency[1]); }, [](double v) { headerA.frequency[1] = float(v); }},
    {"SW1", [] { return double(headerA.sweep_width[0]); },
     [](double v) { headerA.sweep_width[0] = float(v); }},
    {"SW2", [] { return double(headerA.sweep_width[1]); },
     [](double v) { headerA.sweep_width[1] = float(v); }},
    {"TMS", [] { return headerA.freq_tms; }, [](double v) { headerA.freq_tms = v; }},
    {"CHI", [] { return headerA.chi; }, [](double v) { headerA.chi = v; }},
};

const header_value* find_header_value(const std::string& word) {
    for (const header_value& h : HEADER_VALUES)
        if (same_item(word, h.word)) return &h;
    return nullptr;
}

// The calculator's operations without operands.
struct calc_operation {
    const char* word;
    int (*run)();
};
const calc_operation CALC_OPERATIONS[] = {
    {"+", calc_add},    {"-", calc_subtract},  {"*", calc_multiply},
    {"/", calc_divide}, {"LN", calc_ln},       {"LOG", calc_log10},
    {"EXP", calc_exp},  {"POWER", calc_power}, {"RECIPROCAL", calc_reciprocal},
};

// REGISTER n MEMORY m | REGISTER m | <header value>
int math_register(HWND, int) {
    int n = 0, m = 0;
    std::string word;
    if (!statement_index(REGISTERS, &n) || !statement_word(&word)) return 0;
    if (same_item(word, "MEMORY")) return statement_index(MEMORIES, &m) ? register_to_memory(n, m) : 0;
    if (same_item(word, "REGISTER")) return statement_index(REGISTERS, &m) ? copy_register(n, m) : 0;
    const header_value* value = find_header_value(word);
    return value ? set_register(n, value->get()) : 0;
}

// MEMORY n REGISTER m | <header value>
int math_memory(HWND, int) {
    int n = 0, m = 0;
    std::string word;
    if (!statement_index(MEMORIES, &n) || !statement_word(&word)) return 0;
    if (same_item(word, "REGISTER")) return statement_index(REGISTERS, &m) ? memory_to_register(n, m) : 0;
    const header_value* value = find_header_value(word);
    return value ? set_memory(n, value->get()) : 0;
}

// INTEGRAL n REGISTER m | MEMORY m
int math_integral(HWND, int) {
    int n = 0, m = 0;
    std::string word;
    if (!statement_index(INTEGRALS, &n) || !statement_word(&word)) return 0;
    if (same_item(word, "REGISTER")) return statement_index(REGISTERS, &m) ? integral_to_register(n, m) : 0;
    if (same_item(word, "MEMORY")) return statement_index(MEMORIES, &m) ? integral_to_memory(n, m) : 0;
    return 0;
}

// ZOOM_REGION n a b: stored zoom region n from the edges in registers a and b.
int math_zoom_region(HWND, int) {
    int n = 0, a = 0, b = 0;
    if (!statement_index(10, &n) || !statement_index(REGISTERS, &a) || !statement_index(REGISTERS, &b))
        return 0;
    const double left = get_register(a), right = get_register(b);
    if (unavailable_feature()) return 0;
    set_zoom_store_x0(n, static_cast<float>(left));
    set_zoom_store_x1(n, static_cast<float>(right));
    return 1;
}

int math_note(HWND, int) {
    long x = NOTE_DEFAULT_POSITION, y = NOTE_DEFAULT_POSITION;
    if (statement_int(&x)) statement_int(&y);
    show_register_note(0, static_cast<int>(x), static_cast<int>(y));
    return 1;
}

int math_enter(HWND, int) {
    double value = 0;
    return statement_real(&value) ? enter_register(value) : 0;
}

int math_clear(HWND, int) {
    clear_registers();
    return 1;
}
int math_integrals(HWND, int) {
    return get_integral_values();
}
int math_LF_areas(HWND, int) {
    return get_LF_areas();
}

const statement_item MATH_ITEMS[] = {
    {"clear", math_clear, 0},       {"ZOOM_REGION", math_zoom_region, 0}, {"NOTE", math_note, 0},
    {"GET_INT", math_integrals, 0}, {"GET_LF_AREAS", math_LF_areas, 0},   {"ENTER", math_enter, 0},
    {"REGISTER", math_register, 0}, {"MEMORY", math_memory, 0},           {"INTEGRAL", math_integral, 0},
};

int do_math(HWND window, int) {
    std::string word;
    if (!statement_word(&word)) return 0;
    for (const calc_operation& op : CALC_OPERATIONS)
        if (same_item(word, op.word)) return op.run();
    if (const header_value* value = find_header_value(word)) {
        const double register_0 = get_register(0);
        if (unavailable_feature()) return 0;  // the header keeps its value
        value->set(register_0);
        return 1;
    }
    for (const statement_item& item : MATH_ITEMS)
        if (same_item(word, item.word)) return item.run(window, item.variant);
    return 0;
}

int do_delete_file(HWND window, int) {
    std::string name;
    if (!statement_word(&name)) return 0;
    return delete_file_dialog(window, name.c_str()) ? 1 : 0;
}

int do_extract(HWND, int) {
    double first = 0, second = 0;
    if (!statement_real(&first) || !statement_real(&second)) return 0;
    return extract_ppm_region(first, second) ? 1 : 0;
}

// REQUIRE_2D [scheme ...]: the set in memory must have rows (slices of dimension 2), and when its
// process type names a 2D scheme, one of those given. A macro made for one scheme starts with it,
// so that it stops before it changes a set it would turn into a wrong spectrum.
int do_require_2d(HWND, int) {
    char text[320];
    if (headerA.points[1] < 2) {
        std::snprintf(text, sizeof text,
                      "This macro works on a 2D set, and the set in memory has %d slice%s.\n"
                      "Nothing is changed.",
                      headerA.points[1], headerA.points[1] == 1 ? "" : "s");
        return refuse_with_box(text);
    }
    cdff_header type = headerA;
    const std::string scheme = type.validate_process_type();
    if (process_type_level(scheme.c_str()) != LEVEL_COMPLEX &&
        process_type_level(scheme.c_str()) != LEVEL_PAIRWISE)
        return 1;  // no scheme recorded: the user knows it
    std::string wanted;
    for (std::string word; statement_word(&word);) {
        if (same_item(word, scheme.c_str())) return 1;
        wanted += (wanted.empty() ? "" : " or ") + word;
    }
    if (wanted.empty()) return 1;
    std::snprintf(text, sizeof text,
                  "This macro is for %s sets, and the set in memory is %s.\nNothing is changed.",
                  wanted.c_str(), scheme.c_str());
    return refuse_with_box(text);
}

int do_increment(HWND, int which) {
    return which == 0   ? increment_export_filename()
           : which == 1 ? increment_LF_get_filename()
                        : increment_LF_write_filename();
}

int do_sleep(HWND window, int) {
    sleep_milliseconds(sleep_time);
    message_beep(0);
    invalidate_window(window, true);
    return 1;
}

// Waits until the watched file's last-write time changes: the first cycle sleeps the given time
// in a hundred steps, each later one a hundredth of it (at least 1 ms a step). Q, or the macro
// stopped, ends the wait with a failure.
int do_zzwait(HWND, int) {
    long ms = ZZWAIT_DEFAULT_MS;
    if (!statement_int(&ms)) ms = ZZWAIT_DEFAULT_MS;
    // Without a watched file nothing could ever end the wait.
    if (!get_ZZ_file_path()[0]) {
        warning_box("DO ZZWAIT: no watched file is set (ZZ_File_Path).");
        return 0;
    }
    int unchanged = ZZ_file_unchanged();
    sleep_time = static_cast<int>(ms);
    poll_abort_key();  // a press from before the wait does not count
    redraw_in_macro = 1;
    for (; unchanged; unchanged = ZZ_file_unchanged()) {
        sleep_time /= ZZWAIT_STEPS;
        if (sleep_time < 1) sleep_time = 1;
        for (int step = 0; step < ZZWAIT_STEPS; ++step) {
            sleep_milliseconds(sleep_time);
            if (!macro_running || poll_abort_key()) return 0;
        }
    }
    return 1;
}

const statement_item DO_ITEMS[] = {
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

}  // namespace

std::span<const statement_item> do_statement_items() {
    return DO_ITEMS;
}

int macro_DO(HWND window) {
    return run_statement_item(window, "DO", DO_ITEMS, std::size(DO_ITEMS));
}
