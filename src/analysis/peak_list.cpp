#include "analysis/peak_list.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "analysis/exchange_sort.h"
#include "analysis/settings.h"
#include "data/command_args.h"
#include "data/dataset.h"
#include "data/memory.h"
#include "data/services.h"
#include "data/units.h"
#include "data/view_range.h"

PeakRecord* peak_list = nullptr;
PeakRecord* peak_cursor = nullptr;
int peak_next_id = 0;
current_peak_values current_peak;
float area_scale = 1.0f;

namespace {

struct peak_options {
    int prevent_overlap = 1;
    int first_arg = 1;
    int always_info = 0;
    int with_line = 1;
    int at_top = 1;
    label_orientation orientation_1D = label_orientation::vertical;
    label_orientation orientation_2D = label_orientation::horizontal;
    int snap_to_peak = 1;
    int info_label = 0;
    int labels_hz = 0;
    int light_cursor = 0;
    int use_tabs = 0;
    int PP_draw = 0;
    char info_string[PEAK_LABEL_SIZE] = {};
};
peak_options options;
peak_menu_hook menu_hook = nullptr;

// Records come from the data model's allocator, so that a short heap is met as everywhere else.
PeakRecord* new_record() {
    void* block = alloc_mem(sizeof(PeakRecord));
    return block ? new (block) PeakRecord{} : nullptr;
}
void free_record(PeakRecord* record) {
    free_mem(record);
}

int on_off(int value) {
    return value ? 1 : 0;
}

void copy_label(char* out, const char* text) {
    std::snprintf(out, PEAK_LABEL_SIZE, "%s", text ? text : "");
}

}  // namespace

// ---- The list ---------------------------------------------------------------------------------------

int add_peak(int orientation) {
    PeakRecord* record = new_record();
    if (!record) {
        warning_box("Could not allocate memory in DP");
        return 0;
    }
    if (!peak_list) {
        peak_list = record;
    } else {
        PeakRecord* last = peak_list;
        while (last->next) last = last->next;
        last->next = record;
    }
    record->id = ++peak_next_id;
    const current_peak_values& c = current_peak;
    record->kind = c.kind;
    record->x_point = c.x_point;
    record->label_shift = c.label_shift;
    record->y_offset = c.y_offset;
    record->x_offset = c.x_offset;
    record->x_hz = c.x_hz;
    record->x_point_hz = c.x_point_hz;
    record->intensity = c.intensity;
    record->rel_intensity = c.rel_intensity;
    record->area = c.area;
    record->rel_area = c.area * area_scale;
    record->y_slice = c.y_slice;
    record->y_hz = c.y_hz;
    record->y_slice_hz = c.y_slice_hz;
    record->first_arg_only = static_cast<int16_t>(options.first_arg);
    record->info_only = static_cast<int16_t>(options.always_info);
    record->at_top = static_cast<int16_t>(options.at_top);
    record->line_to_peak = static_cast<int16_t>(is_2D_display() ? 0 : options.with_line);
    if (orientation == PEAK_HORIZONTAL || orientation == PEAK_VERTICAL)
        record->vertical = static_cast<int16_t>(orientation);
    else if (is_2D_display())
        record->vertical = options.orientation_2D == label_orientation::vertical;
    else
        record->vertical = options.orientation_1D != label_orientation::horizontal;
    if (c.label[0])
        copy_label(record->label, c.label);
    else
        std::snprintf(record->label, PEAK_LABEL_SIZE, "%d", record->id);
    peak_cursor = record;
    return 1;
}

int delete_peak(int id) {
    for (PeakRecord** link = &peak_list; *link; link = &(*link)->next) {
        PeakRecord* record = *link;
        if (record->id != id) continue;
        *link = record->next;
        if (peak_cursor == record) peak_cursor = nullptr;
        free_record(record);
        return 1;
    }
    return 0;
}

int clear_peak_list() {
    while (peak_list) {
        PeakRecord* next = peak_list->next;
        free_record(peak_list);
        peak_list = next;
    }
    peak_cursor = nullptr;
    peak_next_id = 0;
    return 1;
}

void renumber_peaks() {
    int id = 0;
    for (PeakRecord* r = peak_list; r; r = r->next) r->id = ++id;
    peak_next_id = id;
}

int order_peak_list() {
    // One scratch record, as the exchange needs; a list that is short of memory stays as it was.
    PeakRecord* scratch = new_record();
    if (!scratch) {
        warning_box("Not enough memory to order records.");
        return 0;
    }
    exchange_sort(peak_list, scratch,
                  [](const PeakRecord& a, const PeakRecord& b) { return a.x_hz < b.x_hz; });
    free_record(scratch);
    renumber_peaks();
    return 1;
}

int has_peak_list() {
    return peak_list ? 1 : 0;
}

int count_peaks() {
    int n = 0;
    for (const PeakRecord* r = peak_list; r; r = r->next) ++n;
    return n;
}

float get_peak_x_hz(int n) {
    const PeakRecord* r = peak_list;
    for (int i = 0; r && i < n; ++i) r = r->next;
    return r ? r->x_hz : 0.0f;
}

void rescale_relative_areas() {
    for (PeakRecord* r = peak_list; r; r = r->next) r->rel_area = area_scale * r->area;
}

void reset_peak_label_x_offsets() {
    for (PeakRecord* r = peak_list; r; r = r->next) r->x_offset = 0;
}

int nearest_peak_id(long point, long slice, bool with_slice) {
    long best = static_cast<long>(headerA.points[0]) + headerA.points[1];
    int id = -1;
    for (const PeakRecord* r = peak_list; r; r = r->next) {
        long d = std::labs(point - r->x_point);
        if (with_slice) d += std::labs(slice - r->y_slice);
        if (id < 0 || d < best) {
            best = d;
            id = r->id;
        }
    }
    return id;
}

PeakRecord* find_peak(int id) {
    for (PeakRecord* r = peak_list; r; r = r->next)
        if (r->id == id) return r;
    return nullptr;
}

// ---- Options ------------------------------------------------------------------------------------------

int get_DP_prevent_overlap() {
    return options.prevent_overlap;
}
void set_DP_prevent_overlap(int on) {
    options.prevent_overlap = on_off(on);
}
int get_DP_first_arg() {
    return options.first_arg;
}
void set_DP_first_arg(int on) {
    options.first_arg = on_off(on);
}
int get_DP_always_info() {
    return options.always_info;
}
void set_DP_always_info(int on) {
    options.always_info = on_off(on);
}
int get_DP_with_line() {
    return options.with_line;
}
void set_DP_with_line(int on) {
    options.with_line = on_off(on);
}
int get_DP_labels_at_top() {
    return options.at_top;
}
void set_DP_labels_at_top(int on) {
    options.at_top = on_off(on);
    mark_peak_menu(peak_menu_mark::labels_at_top, options.at_top);
}
label_orientation get_1D_DP_label_orientation() {
    return options.orientation_1D;
}
void set_1D_DP_label_orientation(label_orientation orientation) {
    options.orientation_1D = orientation;
}
label_orientation get_2D_DP_label_orientation() {
    return options.orientation_2D;
}
void set_2D_DP_label_orientation(label_orientation orientation) {
    options.orientation_2D = orientation;
}
int get_DP_snap_to_peak() {
    return options.snap_to_peak;
}
void set_DP_snap_to_peak(int on) {
    options.snap_to_peak = on;
    mark_peak_menu(peak_menu_mark::snap_to_peak, on);
}
int get_peak_info_label() {
    return options.info_label;
}
void set_peak_info_label(int on) {
    options.info_label = on;
    mark_peak_menu(peak_menu_mark::info_label, on);
}
int get_peak_labels_hz() {
    return options.labels_hz;
}
void set_peak_labels_hz(int on) {
    options.labels_hz = on;
    mark_peak_menu(peak_menu_mark::labels_in_hz, on);
}
int get_DP_light_cursor() {
    return options.light_cursor;
}
void set_DP_light_cursor(int on) {
    options.light_cursor = on;
}
const char* get_DP_info_string() {
    return options.info_string;
}
void set_DP_info_string(const char* text) {
    copy_label(options.info_string, text);
}

void install_peak_menu_hook(peak_menu_hook hook) {
    menu_hook = hook;
}
void mark_peak_menu(peak_menu_mark mark, int on) {
    if (menu_hook) menu_hook(mark, on);
}

// ---- Shared switches --------------------------------------------------------------------------------

void set_use_tabs(int value) {
    options.use_tabs = value == 1 ? 1 : 0;
}
int get_use_tabs() {
    return options.use_tabs;
}

int do_tabs(HWND, const char*) {
    const char* word = next_command_token(" ,\r\n");
    if (!word) {
        options.use_tabs = !options.use_tabs;
        to_command_line(options.use_tabs ? "  UseTabs has been set to ON" : "  UseTabs has been set to OFF");
        return 2;
    }
    if (is_word(word, "on") || is_word(word, "off")) {
        options.use_tabs = is_word(word, "on");
        return 1;
    }
    if (std::strcmp(word, "?") == 0)
        to_command_line(options.use_tabs ? "  UseTabs is set to ON" : "  UseTabs is set to OFF");
    else
        to_command_line("  Usage: tabs [on/off]");
    return 2;
}

void set_PP_draw_flag(int flag) {
    options.PP_draw = flag;
}
int get_PP_draw_flag() {
    return options.PP_draw;
}

// ---- Label texts --------------------------------------------------------------------------------------

float peak_ppm(float hz, int dimension) {
    return static_cast<float>(hz_to_ppm(headerA, dimension - 1, hz));
}

void peak_label_text(char* out, int size, const PeakRecord& r) {
    if (get_peak_info_label() || r.info_only) {
        if (!r.first_arg_only) {
            std::snprintf(out, static_cast<size_t>(size), "%s", r.label);
            return;
        }
        const char* start = r.label;
        while (*start == ' ') ++start;
        const char* end = start;
        while (*end && *end != ' ') ++end;
        std::snprintf(out, static_cast<size_t>(size), "%.*s", static_cast<int>(end - start), start);
        return;
    }
    const float sf1 = headerA.frequency[0];
    if (is_2D_display()) {
        if (sf1 > 0 && headerA.frequency[1] > 0 && !get_peak_labels_hz())
            std::snprintf(out, static_cast<size_t>(size), "% 7.3f, % 7.3f",
                          static_cast<double>(peak_ppm(r.x_hz, 1)), static_cast<double>(peak_ppm(r.y_hz, 2)));
        else
            std::snprintf(out, static_cast<size_t>(size), "% 8.1f, % 8.1f", static_cast<double>(r.x_hz),
                          static_cast<double>(r.y_hz));
        return;
    }
    if (sf1 == 0 || get_peak_labels_hz())
        std::snprintf(out, static_cast<size_t>(size), "% 8.1f", static_cast<double>(r.x_hz));
    else
        std::snprintf(out, static_cast<size_t>(size), "% 7.3f", static_cast<double>(peak_ppm(r.x_hz, 1)));
}

void reset_peak_list_state() {
    clear_peak_list();
    current_peak = current_peak_values{};
    area_scale = 1.0f;
    options = peak_options{};
}
