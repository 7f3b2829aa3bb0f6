// The new data set of FN (see new_file.h).
#include "data/new_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "data/dataset.h"
#include "data/empty_data_set.h"
#include "data/list_sections.h"
#include "data/numbers.h"
#include "data/services.h"
#include "data/size_guard.h"

namespace {

// Longest text that edit takes from a field; its buffer adds one more place for the terminator.
constexpr int FIELD_CHARS = 79;

const int FIELD_IDS[] = {NEW_FILE_COMMENT,     NEW_FILE_USER,   NEW_FILE_DATE,  NEW_FILE_FREQUENCY,
                         NEW_FILE_SWEEP_WIDTH, NEW_FILE_OFFSET, NEW_FILE_POINTS};

char* text_field(cdff_header& h, int id) {
    switch (id) {
        case NEW_FILE_COMMENT:
            return h.comment;
        case NEW_FILE_USER:
            return h.user;
        case NEW_FILE_DATE:
            return h.date;
        default:
            return nullptr;
    }
}

// Null for the point count as well: it is an integer and has to pass the checks of store_points.
float* number_field(cdff_header& h, int id) {
    switch (id) {
        case NEW_FILE_FREQUENCY:
            return &h.frequency[0];
        case NEW_FILE_SWEEP_WIDTH:
            return &h.sweep_width[0];
        case NEW_FILE_OFFSET:
            return &h.offset[0];
        default:
            return nullptr;
    }
}

// The typed count, raised to a power of two; refused (false, with a message) when no power of two
// of that size exists or its data set could not be held.
bool store_points(cdff_header& h, long typed) {
    // Clamped before narrowing so that a huge count cannot wrap: above 2^30 next_power_of_two
    // gives 0 and the count is refused. 1000 becomes 1024; zero, negative or non-numeric input
    // becomes 1, which accept later turns into 1024.
    const int32_t count = typed > INT32_MAX ? INT32_MAX : typed < 0 ? 0 : static_cast<int32_t>(typed);
    const int32_t power = is_power_of_two(count) ? count : next_power_of_two(count);
    if (power == 0) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Number of Points %ld is too large.", typed);
        warning_box(message_buffer);
        return false;
    }
    // The size is tested before the header is written, so a refusal leaves the old count in place.
    const int32_t points[4] = {power, 1, 1, 1};
    if (!data_set_fits(points, 1, "Number of Points not changed.")) return false;
    h.points[0] = power;
    return true;
}

}  // namespace

// Edits go straight into the caller's header, which must outlive this object; the copy taken here
// is what cancel restores from.
new_file_state::new_file_state(cdff_header& header) : header_(header), kept_(header) {}

const int* new_file_state::field_ids(int* count) {
    *count = static_cast<int>(std::size(FIELD_IDS));
    return FIELD_IDS;
}

std::string new_file_state::text(int id) const {
    char out[160] = "";
    if (const char* t = text_field(header_, id)) {
        std::snprintf(out, sizeof out, "%s", t);
    } else if (id == NEW_FILE_POINTS) {
        std::snprintf(out, sizeof out, "%6ld", static_cast<long>(header_.points[0]));
    } else if (const float* v = number_field(header_, id)) {
        std::snprintf(out, sizeof out, id == NEW_FILE_FREQUENCY ? "%10.6f" : "%6.1f", double(*v));
    }
    return out;
}

bool new_file_state::edit(int id, const char* text) {
    char value[FIELD_CHARS + 1];
    // A null text counts as empty and a longer one is cut to 79 characters, which bounds the
    // strcpy below; each header text therefore needs room for 80 bytes.
    std::snprintf(value, sizeof value, "%s", text ? text : "");
    if (char* t = text_field(header_, id)) {
        std::strcpy(t, value);
    } else if (float* v = number_field(header_, id)) {
        *v = std::strtof(value, nullptr);
    } else if (id == NEW_FILE_POINTS) {
        // A refused count still ends in true: the result says only that the id is known, and text
        // then shows the count that stayed.
        store_points(header_, std::strtol(value, nullptr, 10));
    } else {
        return false;
    }
    return true;
}

// Puts back just the seven values the dialog can edit; anything else accept has set in the header
// stays.
void new_file_state::cancel() {
    header_.points[0] = kept_.points[0];
    header_.sweep_width[0] = kept_.sweep_width[0];
    header_.frequency[0] = kept_.frequency[0];
    header_.offset[0] = kept_.offset[0];
    std::strcpy(header_.user, kept_.user);
    std::strcpy(header_.date, kept_.date);
    std::strcpy(header_.comment, kept_.comment);
}

int new_file_state::accept() {
    cdff_header& h = header_;
    slice_index = 0;
    show.display_layout = 1;
    h.pulse_program[0] = '\0';
    h.points[1] = 1;
    for (int d = 0; d < 2; ++d) {
        h.acquisition_mode[d] = 1;
        h.axis_type[d] = 3;
        h.domain[d] = 1;
        h.phase_A[d] = h.phase_B[d] = 0;
        h.total_lb[d] = 0;
    }
    h.frequency[1] = h.sweep_width[1] = -1.0f;
    h.offset[1] = 0;
    h.averages = -1;
    h.pulse_length = h.delay = 0;
    // Defaults replace unusable entries before the set is made: a count of 64 becomes 1024, while
    // 128 is kept.
    if (h.frequency[0] <= 0) h.frequency[0] = 100.0f;
    if (h.points[0] <= 64) h.points[0] = 1024;
    if (h.sweep_width[0] <= 0) h.sweep_width[0] = 5000.0f;
    // On failure the peaks and sections are not reset, while the header keeps the values set
    // above.
    if (!make_empty_data_set()) return 0;
    // The new set holds no peaks of the last one, and no sections of its file.
    begin_sections_of_new_set();
    return 1;
}
