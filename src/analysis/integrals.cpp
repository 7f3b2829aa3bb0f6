/*
 * Keeps the integrals in a singly linked list and moves them to and from their text sections. The
 * current pointer is null or points into the list; add_integral sets it to the new record, and the
 * section readers and add_integral_range fill the record through it. recalc_integrals ties the
 * list to the data: it sums the values from the current slice and drops records that no longer
 * fit, and writing runs it first. A value read from a file stands until the next such
 * recalculation. The data model reaches the writer and the readers through the handlers set by
 * install_integral_sections.
 */
#include "analysis/integrals.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "analysis/exchange_sort.h"
#include "analysis/peak_list.h"
#include "analysis/peak_picking.h"
#include "data/c_locale.h"
#include "data/dataset.h"
#include "data/list_sections.h"
#include "data/services.h"
#include "data/tailer.h"
#include "data/text_util.h"
#include "data/units.h"

float REL_VALUE = 0.0f;

namespace {

integral* head = nullptr;
// Code that frees a record must also move this pointer, or it would be left pointing at released
// memory.
integral* current = nullptr;
// One flag for the whole list, although the header form repeats it in each row.
int horizontal_font = 0;

constexpr int TAILER_LINE = 127;
constexpr int HEADER_LINE = 250;
// The equals sign separates too, so "REL_VALUE = 1.5" gives the two words REL_VALUE and 1.5.
constexpr char SEPARATORS[] = " \t\r\n=";
// The longest row written here, that of the header form, has 8 words; words beyond the ninth are
// ignored.
constexpr int MAX_TOKENS = 9;

// Records come from the data model's allocator, so that a short heap is met as everywhere else.
integral* new_record() {
    void* block = alloc_mem(sizeof(integral));
    // Placement new applies the member defaults, such as label position 1. Records go back through
    // free_mem without a destructor call, which is enough because they own nothing.
    return block ? new (block) integral{} : nullptr;
}

int points() {
    return headerA.points[0];
}

// Shift in ppm of a data point of dimension 1; 0 without a spectrometer frequency.
float point_ppm(int point) {
    return peak_ppm(peak_point_hz(point, 0), 1);
}

// A line cut into its words; the count of words found (0 for an empty line).
int split(char* line, const char* tokens[MAX_TOKENS]) {
    // The words are cut in place: the tokens point into the line buffer and become invalid as soon
    // as the next line is read into it.
    int n = 0;
    if (std::strcmp(line, BLANK_LINE_TEXT) == 0) return 0;
    char* save = nullptr;
    for (char* t = strtok_r(line, SEPARATORS, &save); t && n < MAX_TOKENS;
         t = strtok_r(nullptr, SEPARATORS, &save))
        tokens[n++] = t;
    return n;
}

int to_int(const char* token) {
    // Text that is no number gives 0 rather than an error.
    return static_cast<int>(std::strtol(token, nullptr, 10));
}
float to_float(const char* token) {
    return std::strtof(token, nullptr);
}

// Puts the stream back at the start of a line the section could not hold, so that the reader of
// the file around it meets that line itself (a binary-data mark, the tailer's end).
void unread_line(std::FILE* stream, int64_t at) {
    // ftello reports failure as -1; the stream then stays where it is.
    if (at >= 0) fseeko(stream, at, SEEK_SET);
}

// A section's first line, "<keyword> = <scale>": 1 with the list emptied and REL_VALUE set, or 0
// with nothing changed and the line left unread.
int read_scale_line(std::FILE* stream, char* line, int n, const char* keyword) {
    if (!stream) return 0;
    // The position is taken before the read, because a line with another keyword has to be given
    // back.
    const int64_t at = ftello(stream);
    if (!read_file_line(line, n, stream)) return 0;
    const char* t[MAX_TOKENS];
    if (split(line, t) < 2 || strcasecmp(t[0], keyword) != 0) {
        unread_line(stream, at);
        return 0;
    }
    // The old list goes only now that the keyword and a scale word are both there, which keeps it
    // intact when the section is refused.
    clear_integrals();
    REL_VALUE = to_float(t[1]);
    return 1;
}

int owner_read(HWND, std::FILE* stream, int form) {
    return form == LIST_FORM_HEADER ? read_JCAMP_INTEGRALS_section(stream) : read_INTEGRALS_section(stream);
}

}  // namespace

// ---- The list ---------------------------------------------------------------------------------------

integral* get_integral_list() {
    return head;
}

integral* get_current_integral() {
    return current;
}

int16_t have_integrals() {
    return head ? 1 : 0;
}

int add_integral() {
    // Allocated before the list is touched, so a failure leaves both the list and the current
    // record as they were.
    integral* record = new_record();
    if (!record) return 0;
    if (!head) {
        head = record;
    } else {
        integral* last = head;
        while (last->next) last = last->next;
        last->next = record;
    }
    current = record;
    return 1;
}

void clear_integrals() {
    while (head) {
        integral* next = head->next;
        free_mem(head);
        head = next;
    }
    current = nullptr;
}

void delete_last_integral() {
    if (!head) return;
    // With a single record this stays null, so the list and the current pointer both end up null.
    integral* before = nullptr;
    integral* last = head;
    while (last->next) {
        before = last;
        last = last->next;
    }
    if (before)
        before->next = nullptr;
    else
        head = nullptr;
    free_mem(last);
    current = before;
}

void remove_current_integral() {
    if (!current) return;
    // The links run forward only, so the predecessor has to be found by walking. In a list A, B,
    // C, removing B makes A current; removing A makes B current.
    integral* before = nullptr;
    integral* r = head;
    while (r && r != current) {
        before = r;
        r = r->next;
    }
    if (!r) return;
    if (before) {
        before->next = r->next;
        current = before;
    } else {
        head = r->next;
        current = head;
    }
    free_mem(r);
}

// The argument is only compared by address, never followed, so a pointer to a record already freed
// simply finds no match.
int make_integral_current(const integral* record) {
    for (integral* r = head; r; r = r->next)
        if (r == record) {
            current = r;
            return 1;
        }
    return 0;
}

int find_integral_at(int p) {
    // Both ends count as inside, and where integrals overlap the one earlier in the list wins.
    for (integral* r = head; r; r = r->next)
        if (r->start <= p && p <= r->end) {
            current = r;
            return 1;
        }
    current = nullptr;
    return 0;
}

// The indices are not checked here: unless last is below first, both must lie inside the data. A
// null pointer gives 0.
float sum_real_points(const fcomplex* data, int first, int last) {
    float sum = 0.0f;
    if (!data) return sum;
    for (int i = first; i <= last; ++i) sum += data[i].real();
    return sum;
}

void recalc_integrals() {
    const int n = points();
    integral* before = nullptr;
    integral* r = head;
    while (r) {
        r->value = 0.0f;
        // Saved first because the record may be freed below. Meanwhile "before" stays on the last
        // record kept, so several drops in a row still link up correctly.
        integral* next = r->next;
        // The end is inclusive: with 1024 points an end of 1023 stays and 1024 is dropped.
        if (r->start < 0 || r->end >= n) {
            if (before)
                before->next = next;
            else
                head = next;
            // The head has already been moved on, so a dropped current record is replaced by the
            // last one kept, or else by the new head, which is null when nothing is left.
            if (current == r) current = before ? before : head;
            free_mem(r);
        } else {
            r->value = sum_real_points(show.cvNMRdata, r->start, r->end);
            before = r;
        }
        r = next;
    }
}

int order_integrals() {
    // The scratch record the exchange needs; a list that is short of memory stays as it was.
    integral* scratch = new_record();
    if (!scratch) {
        warning_box("Not enough memory to order integrals.");
        return 0;
    }
    // The strict comparison leaves equal starts in their order. As contents move between records,
    // the current pointer keeps its place in the list but may hold a different integral
    // afterwards.
    exchange_sort(head, scratch, [](const integral& a, const integral& b) { return b.start < a.start; });
    free_mem(scratch);
    return 1;
}

void add_integral_range(double a, double b, double value) {
    // Point numbers rise as ppm falls, so the larger shift must come first to give the start
    // point: 2.0 and 3.5 become a = 3.5 and b = 2.0.
    if (b > a) {
        const double t = a;
        a = b;
        b = t;
    }
    if (!add_integral()) return;
    integral* record = current;
    const int n = points();
    auto to_point = [n](double ppm) {
        return ppm_to_point(ppm, headerA.frequency[0], headerA.sweep_width[0], n, headerA.offset[0]);
    };
    int l = to_point(a);
    int r = to_point(b);
    // Point N is past the last point: a bound there is outside the spectrum like any other.
    auto outside = [n](int p) { return p < 0 || p >= n; };
    auto tell_outside = [a, b] {
        char text[160];
        std::snprintf(text, sizeof text,
                      "Attempted to set integral range outside of spectrum\nStart = % 9.3f\nEnd   = % 9.3f\n",
                      a, b);
        warning_box(text);
    };
    // Each bound is clamped and reported on its own, so one call can warn twice. With 1024 points,
    // a start of -5 and an end of 1100 become 0 and 1023.
    if (outside(l)) {
        tell_outside();
        l = 0;
    }
    if (outside(r)) {
        tell_outside();
        r = n - 1;
    }
    record->start = l;
    record->end = r;
    // Without data points the integral cannot stay; the recalculation drops it.
    const bool stays = r >= 0 && r < n;
    recalc_integrals();
    // A raw sum of 5000 to be shown as 100 gives a scale of 0.02. The scale is shared, so the
    // shown values of the other integrals change with it; a sum of 0 is left out because it would
    // be divided by.
    if (stays && value != 0.0 && record->value != 0.0f)
        REL_VALUE = static_cast<float>(value / static_cast<double>(record->value));
}

// ---- The text forms ---------------------------------------------------------------------------------

namespace {

// The VALUE column: the value scaled by REL_VALUE, or the sum itself while no scale is set (a
// column of zeros would keep nothing of what was integrated).
double written_value(const integral& r) {
    return REL_VALUE != 0.0f ? static_cast<double>(REL_VALUE * r.value) : static_cast<double>(r.value);
}

}  // namespace

int write_integrals(std::FILE* stream, int form) {
    if (!head || !stream) return 0;
    // The values follow the data, whether or not a redraw has summed them since the data changed
    // (a macro or link redraws nothing); integrals the data no longer hold are dropped here.
    recalc_integrals();
    // The recalculation may have emptied the list, so this is tested again before the first line
    // goes out.
    if (!head) return 0;
    c_numeric_scope numbers;
    bool ok = true;
    // After the first failed write the remaining ones are skipped and the result is 0; what was
    // already written stays in the stream.
    auto put = [&](const char* format, auto... values) {
        if (ok && std::fprintf(stream, format, values...) < 0) ok = false;
    };
    switch (form) {
        case INTEGRALS_TAILER:
            put("INTEGRALS\r\n");
            put("REL_VALUE = %e\r\n", static_cast<double>(REL_VALUE));
            put("START_PT  START_PPM END_PT  END_PPM         VALUE  LABEL POSITION\r\n");
            // The reader picks its columns by word position (0, 2, 4 and 5), so their order must
            // match read_INTEGRALS_section. The ppm columns are not read back.
            for (const integral* r = head; r; r = r->next)
                put("% 6d% 9.3f  % 6d  % 9.3f  % 15.6f  % 3d\r\n", r->start,
                    static_cast<double>(point_ppm(r->start)), r->end, static_cast<double>(point_ppm(r->end)),
                    written_value(*r), r->label_position);
            put("END_INTEGRALS\r\n");
            break;
        case INTEGRALS_HEADER:
            put("##$INTEGRALS\r\n");
            put("##$REL_VALUE = %e\r\n", static_cast<double>(REL_VALUE));
            put("##$START_PT  START_PPM END_PT  END_PPM         VALUE  LABEL POSITION\r\n");
            // The leading ##$ID moves each column one word to the right of the tailer form, and
            // the font flag follows as the eighth word.
            for (const integral* r = head; r; r = r->next)
                put("##$ID\t%6d\t%9.3f\t%6d\t%9.3f\t%15.6f  \t%3d\t%d\r\n", r->start,
                    static_cast<double>(point_ppm(r->start)), r->end, static_cast<double>(point_ppm(r->end)),
                    written_value(*r), r->label_position, horizontal_font);
            put("##$END_INTEGRALS\r\n");
            break;
        case INTEGRALS_DATABASE:
            put("INTEGRALS\r\n");
            for (const integral* r = head; r; r = r->next)
                put("% 9.3f   % 9.3f   % 15.6f\r\n", static_cast<double>(point_ppm(r->start)),
                    static_cast<double>(point_ppm(r->end)), static_cast<double>(r->value));
            put("END_INTEGRALS\r\n");
            break;
        default:
            return 0;
    }
    return ok ? 1 : 0;
}

int read_INTEGRALS_section(std::FILE* stream) {
    c_numeric_scope numbers;
    char line[TAILER_LINE + 1];
    const char* t[MAX_TOKENS];
    if (!read_scale_line(stream, line, TAILER_LINE, "REL_VALUE")) return 0;
    if (read_file_line(line, TAILER_LINE, stream)) {  // the column header
        for (;;) {
            const int64_t at = ftello(stream);
            if (!read_file_line(line, TAILER_LINE, stream)) break;
            const int n = split(line, t);
            // An empty line ends the section just as the end line does.
            if (n == 0 || strcasecmp(t[0], "END_INTEGRALS") == 0) break;
            // The tailer's own end mark is given back, since the loop in
            // read_integrals_from_tailer stops on it.
            if (strcasecmp(t[0], "END_TAILER") == 0) {
                unread_line(stream, at);
                break;
            }
            if (!add_integral()) break;
            // A short row keeps the defaults for what it lacks: "10 8.1 20" gives start 10, end
            // 20, value 0 and label position 1.
            if (n > 0) current->start = to_int(t[0]);
            if (n > 2) current->end = to_int(t[2]);
            if (n > 4) current->value = to_float(t[4]);
            if (n > 5) current->label_position = to_int(t[5]);
        }
    }
    // Set even when the section held no rows, because the old list and scale have been replaced by
    // then.
    data_modified = 1;
    return 1;
}

int read_JCAMP_INTEGRALS_section(std::FILE* stream) {
    c_numeric_scope numbers;
    char line[HEADER_LINE + 1];
    const char* t[MAX_TOKENS];
    if (!read_scale_line(stream, line, HEADER_LINE, "##$REL_VALUE")) return 0;
    // The scale line has already emptied the list and set REL_VALUE, so a section that stops here
    // still counts as read.
    if (!read_file_line(line, HEADER_LINE, stream)) return 1;  // the column header
    for (;;) {
        const int64_t at = ftello(stream);
        if (!read_file_line(line, HEADER_LINE, stream)) break;
        const int n = split(line, t);
        if (n == 0 || strcasecmp(t[0], "##$END_INTEGRALS") == 0) break;
        // Rows are known by their first word; another line belongs to the surrounding header and
        // is given back.
        if (strcasecmp(t[0], "##$ID") != 0) {
            unread_line(stream, at);
            break;
        }
        if (!add_integral()) break;
        if (n < 2) break;
        current->start = to_int(t[1]);
        if (n > 3) current->end = to_int(t[3]);
        if (n > 5) current->value = to_float(t[5]);
        if (n > 6) current->label_position = to_int(t[6]);
        // A row without the eighth word means horizontal labels. Each row sets the flag again, so
        // the last row decides.
        horizontal_font = (n < 8 || to_int(t[7]) != 0) ? 1 : 0;
    }
    return 1;
}

int read_integrals_from_tailer(HWND) {
    if (headerA.tailer_flag <= 0) return 0;
    std::FILE* stream = std::fopen(fileA_name, "rb");
    if (!stream) return 0;
    if (!seek_tailer(stream)) {
        std::fclose(stream);
        return 0;
    }
    char line[TAILER_LINE + 1];
    const char* t[MAX_TOKENS];
    // Lines of other sections match neither word and are passed over. The result is 1 even if no
    // INTEGRALS block turns up, and the list is then unchanged.
    while (read_file_line(line, TAILER_LINE, stream)) {
        const int n = split(line, t);
        if (n == 0) continue;
        if (std::strcmp(t[0], "END_TAILER") == 0) break;
        if (std::strcmp(t[0], "INTEGRALS") == 0) read_INTEGRALS_section(stream);
    }
    std::fclose(stream);
    return 1;
}

void install_integral_sections() {
    list_section_owner owner;
    owner.has_content = [] { return int(have_integrals()); };
    owner.write = [](std::FILE* stream, int form) { return write_integrals(stream, form); };
    owner.read = owner_read;
    install_list_section(list_kind::integrals, owner);
}

// ---- Value labels -----------------------------------------------------------------------------------

int get_ID_horizontal_font() {
    return horizontal_font;
}

int set_ID_horizontal_font(int flag) {
    horizontal_font = flag;
    return horizontal_font;
}

void reset_integral_state() {
    // This leaves the scale and the font flag alone, hence the two assignments after it.
    clear_integrals();
    REL_VALUE = 0.0f;
    horizontal_font = 0;
}
