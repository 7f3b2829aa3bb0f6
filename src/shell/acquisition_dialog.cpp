/*
 * Runs the acquisition dialog in three variants for 2, 3 and 4 dimensions, and a smaller one for
 * the delay list. The select_acq_ functions mark a field beforehand; the next box that lists the
 * mark puts the focus there. On opening, the fields are filled from headerA, dimension_label and
 * the current indices, and a copy of these is kept in a box_state. Each edit then goes straight
 * into the live values, so OK has little left to do and Cancel works by copying the kept values
 * back. Update Header saves the header and reads the file again if the point counts changed.
 */
#include "shell/acquisition_dialog.h"

#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "data/dataset.h"
#include "data/file.h"
#include "data/filec.h"
#include "data/list_sections.h"
#include "data/services.h"
#include "data/slice.h"
#include "platform/dialog.h"
#include "resources/acquisition_dialogs.h"

namespace {

// ---- Pending focus ----------------------------------------------------------------------------------

enum focus_flag : int {
    UID,
    SV,
    CO,
    US,
    DA,
    F1,
    F2,
    F3,
    W1,
    W2,
    W3,
    O1,
    O2,
    O3,
    O4,
    NA,
    EX,
    PW,
    PD,
    SL,
    PLANE,
    // Stays last, so that its value is the number of flags and sizes pending_focus.
    FLAGS
};
// Set by the select_acq_ functions and reset one by one as focus_first uses them, so a mark lasts
// beyond the call that made it.
short pending_focus[FLAGS] = {};

// Pairs a flag with the control that receives the focus for it in one template.
struct focus_step {
    focus_flag flag;
    int id;
};
// The order in which each template takes the flags; the last one set wins.
const focus_step FOCUS_2D[] = {
    {UID, ACQ_UID},       {CO, ACQ_COMMENT},   {SV, ACQ_SOLVENT},       {US, ACQ_USER},
    {DA, ACQ_DATE},       {W1, ACQ_SWEEP},     {W2, ACQ_SWEEP + 1},     {O1, ACQ_OFFSET},
    {O2, ACQ_OFFSET + 1}, {F1, ACQ_FREQUENCY}, {F2, ACQ_FREQUENCY + 1}, {EX, ACQ_EXPERIMENT},
    {NA, ACQ_AVERAGES},   {SL, ACQ_SLICE},     {PW, ACQ_PULSE_WIDTH},   {PD, ACQ_DELAY},
};
// There is no entry for UID, because the identifier field is filled and stored in the 2D template
// only.
const focus_step FOCUS_3D[] = {
    {CO, ACQ_COMMENT},       {SV, ACQ_SOLVENT},     {US, ACQ_USER},      {DA, ACQ_DATE},
    {W1, ACQ_SWEEP},         {W2, ACQ_SWEEP + 1},   {W3, ACQ_SWEEP + 2}, {O1, ACQ_OFFSET},
    {O2, ACQ_OFFSET + 1},    {O3, ACQ_OFFSET + 2},  {F1, ACQ_FREQUENCY}, {F2, ACQ_FREQUENCY + 1},
    {F3, ACQ_FREQUENCY + 2}, {EX, ACQ_EXPERIMENT},  {NA, ACQ_AVERAGES},  {SL, ACQ_SLICE},
    {PLANE, ACQ_PLANE},      {PW, ACQ_PULSE_WIDTH}, {PD, ACQ_DELAY},
};
// The same flags lead to other controls here: the solvent has its own id, and SL and PLANE go to
// the index fields for dimensions 2 and 3.
const focus_step FOCUS_4D[] = {
    {CO, ACQ_COMMENT},       {SV, ACQ_SOLVENT_4D},  {US, ACQ_USER},      {DA, ACQ_DATE},
    {W1, ACQ_SWEEP},         {W2, ACQ_SWEEP + 1},   {W3, ACQ_SWEEP + 2}, {O1, ACQ_OFFSET},
    {O2, ACQ_OFFSET + 1},    {O3, ACQ_OFFSET + 2},  {F1, ACQ_FREQUENCY}, {F2, ACQ_FREQUENCY + 1},
    {F3, ACQ_FREQUENCY + 2}, {EX, ACQ_EXPERIMENT},  {NA, ACQ_AVERAGES},  {SL, ACQ_D2_INDEX},
    {PLANE, ACQ_D3_INDEX},   {PW, ACQ_PULSE_WIDTH}, {PD, ACQ_DELAY},
};

// ---- The dialogs ------------------------------------------------------------------------------------

// What differs between the three templates.
struct box_kind {
    // Number of dimension columns, 2, 3 or 4. It also picks the template and tells the variants
    // apart throughout the code below.
    int columns;
    const focus_step* focus;
    int focus_count;
    int long_text;     // most characters of the comment
    int short_text;    // most characters of date, experiment and solvent
    int number_chars;  // most characters read of temperature, changer slot and 1H TMS frequency
    // Handed to set_text as its format, so it has to take exactly one floating-point value.
    const char* offset_format;
    // Fields that carry a different id in some template; the temperature, for instance, is
    // ACQ_TEMPERATURE plus 0, 1 or 2.
    int solvent_id, temperature_id, changer_id, angle_id;
};

const box_kind KIND_2D = {2,
                          FOCUS_2D,
                          static_cast<int>(std::size(FOCUS_2D)),
                          127,
                          127,
                          127,
                          "%6.3f",
                          ACQ_SOLVENT,
                          ACQ_TEMPERATURE,
                          ACQ_CHANGER,
                          ACQ_PULSE_ANGLE};
const box_kind KIND_3D = {3,
                          FOCUS_3D,
                          static_cast<int>(std::size(FOCUS_3D)),
                          86,
                          38,
                          38,
                          "%6.1f",
                          ACQ_SOLVENT,
                          ACQ_TEMPERATURE + 1,
                          ACQ_CHANGER + 1,
                          ACQ_PULSE_ANGLE};
const box_kind KIND_4D = {4,
                          FOCUS_4D,
                          static_cast<int>(std::size(FOCUS_4D)),
                          86,
                          38,
                          38,
                          "%6.1f",
                          ACQ_SOLVENT_4D,
                          ACQ_TEMPERATURE + 2,
                          ACQ_CHANGER + 2,
                          ACQ_PULSE_ANGLE_4D};

// What the dialog found when it opened: Cancel puts it back, OK compares with it.
struct box_state {
    const box_kind* kind;
    // A copy of the whole header, though restore puts back only selected parts of it.
    cdff_header header;
    // Ordered like dimension_label, not by column; use label_index to get from a column to its
    // label.
    char labels[4][DIMENSION_LABEL_SIZE];
    // 0-based, as in the global indices; the dialog shows them from 1.
    int slice, plane, cube;
};

// The label dimension d (0-based) shows: the one its acquisition order names.
int label_index(int d) {
    // acq_order is read from element 1 on, and its values 2 to 4 select labels 1 to 3. Any other
    // value falls back to label 0, so the result is always a valid index.
    const int k = headerA.acq_order[d + 1];
    return (k >= 2 && k <= 4) ? k - 1 : 0;
}

// The attribute lets the compiler check literal formats against their arguments; a format passed
// in a variable, such as offset_format, gets no such check.
void set_text(HWND dialog, int id, const char* format, ...) __attribute__((format(printf, 3, 4)));
void set_text(HWND dialog, int id, const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    // Text beyond 255 characters is cut off rather than written past the buffer.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    set_dialog_text(dialog, id, text);
}

// The field's text, at most `most` characters.
std::string field_text(HWND dialog, int id, int most) {
    char text[256];
    // One more than the wanted length leaves room for the terminator: a limit of 79 passes 80, and
    // a limit above 255 is held to the 256 of the buffer.
    get_dialog_text(dialog, id, text,
                    most + 1 < static_cast<int>(sizeof text) ? most + 1 : static_cast<int>(sizeof text));
    return text;
}
// Reads the number at the start of the text and ignores what follows, so "12.5 Hz" gives 12.5. An
// empty field or plain text gives 0, which is what a field holds for a moment while it is being
// retyped.
double field_number(HWND dialog, int id, int most = 79) {
    return std::strtod(field_text(dialog, id, most).c_str(), nullptr);
}
// Stops at the first character that is no digit: "12.7" gives 12. The fixed base 10 keeps a
// leading zero from being read as octal.
long field_integer(HWND dialog, int id, int most = 79) {
    return std::strtol(field_text(dialog, id, most).c_str(), nullptr, 10);
}
// Cuts the text to fit size and always ends it with a terminator.
void copy_text(char* out, size_t size, const std::string& text) {
    std::snprintf(out, size, "%s", text.c_str());
}
void copy_trimmed(char* out, size_t size, const std::string& text) {
    // For "  D2O " a is 2 and b is 4, which keeps 3 characters. If the text is all blanks both
    // searches fail, and testing a alone is enough.
    size_t a = text.find_first_not_of(" \t"), b = text.find_last_not_of(" \t");
    copy_text(out, size, a == std::string::npos ? std::string() : text.substr(a, b - a + 1));
}

// 0-based index from a 1-based entry, within the points of dimension `dimension` (1-4).
int position_within(long entered, int dimension) {
    const long last = headerA.points[dimension - 1] - 1;
    // The upper bound is applied before the lower one on purpose: with 0 points last is -1, and
    // the second test still brings the result to 0. With 64 points an entry of 100 gives 63 and an
    // entry of 0 gives 0.
    long n = entered - 1;
    if (n > last) n = last;
    if (n < 0) n = 0;
    return static_cast<int>(n);
}

// Writes the current values into the fields of the given template. Formats and ids have to match
// what store reads back, since an edited field is parsed from its text.
void fill(HWND dialog, const box_kind& k) {
    for (int d = 0; d < k.columns; ++d) {
        // With fewer than 2 points in the second dimension there is no second axis, so its column
        // is headed as the decoupler.
        if (d == 1 && headerA.points[1] < 2)
            set_dialog_text(dialog, ACQ_LABEL + d, "Decoupler");
        else
            set_dialog_text(dialog, ACQ_LABEL + d, dimension_label[label_index(d)]);
        set_text(dialog, ACQ_FREQUENCY + d, "%10.6f", headerA.frequency[d]);
        set_text(dialog, ACQ_SWEEP + d, "%6.1f", headerA.sweep_width[d]);
        // get_dwell_time counts dimensions from 1, hence d + 1. The factor of a million turns
        // 0.0001 into 100.0.
        set_text(dialog, ACQ_DWELL + d, "%6.1f", headerA.get_dwell_time(d + 1) * 1000000.0);
        const float t = headerA.acq_time[d];
        // Short times get seven decimals, as 0.00005 would read 0.000 with three.
        set_text(dialog, ACQ_ACQ_TIME + d, t <= 0.0001f ? "%9.7f" : "%7.3f", t);
        set_text(dialog, ACQ_OFFSET + d, k.offset_format, headerA.offset[d]);
        // The ids come from a table instead of a first id plus d, which is why store also looks
        // them up in a loop.
        set_text(dialog, ACQ_POINTS[d], d == 0 ? "%6ld" : "%ld", static_cast<long>(headerA.points[d]));
        set_dialog_text(dialog, ACQ_DOMAIN + d, headerA.domain[d] == 0 ? "Time" : "Frequency");
        const int mode = headerA.acquisition_mode[d];
        set_dialog_text(dialog, ACQ_TYPE + d, mode == 0 ? "Real" : mode == 1 ? "Complex" : "TPPI");
    }
    if (k.columns == 4) {
        set_text(dialog, ACQ_D2_INDEX, "%ld", slice_index + 1L);
        set_text(dialog, ACQ_D3_INDEX, "%ld", plane_index + 1L);
        set_text(dialog, ACQ_D4_INDEX, "%ld", cube_index + 1L);
    } else {
        set_text(dialog, ACQ_SLICE, "%ld", slice_index + 1L);
        if (k.columns == 3) set_text(dialog, ACQ_PLANE, "%ld", plane_index + 1L);
    }
    set_dialog_text(dialog, ACQ_COMMENT, headerA.comment);
    set_dialog_text(dialog, ACQ_USER, headerA.user);
    set_dialog_text(dialog, ACQ_DATE, headerA.date);
    set_dialog_text(dialog, ACQ_EXPERIMENT, headerA.pulse_program);
    set_dialog_text(dialog, k.solvent_id, headerA.solvent);
    set_text(dialog, k.temperature_id, "% 6.1f", headerA.temperature);
    set_text(dialog, k.changer_id, "%d", headerA.changer_slot);
    set_text(dialog, ACQ_AVERAGES, "%ld", static_cast<long>(headerA.averages));
    set_text(dialog, ACQ_PULSE_WIDTH, "%8.2f", headerA.pulse_length);
    // A pulse angle of 0 or less counts as unknown. If the "?" itself is ever read back, strtod
    // makes it 0, which shows as "?" again.
    if (headerA.pulse_angle <= 0.0f)
        set_dialog_text(dialog, k.angle_id, "?");
    else
        set_text(dialog, k.angle_id, "%8.2f", headerA.pulse_angle);
    set_text(dialog, ACQ_DELAY, "%8.3f", headerA.delay);
    // Only the 2D template is given these two fields; store and restore use the same condition.
    if (k.columns == 2) {
        set_dialog_text(dialog, ACQ_UID, headerA.uid);
        set_text(dialog, ACQ_TMS, "% 10.7f", headerA.freq_tms);
    }
}

void focus_first(HWND dialog, const box_kind& k) {
    // The comment takes the focus first, as the fallback when no flag is set.
    set_dialog_focus(dialog, ACQ_COMMENT, true);
    for (int i = 0; i < k.focus_count; ++i) {
        const focus_step& step = k.focus[i];
        // Each flag that is set moves the focus on and is used up, so the last match in the table
        // keeps the focus. A flag missing from this table stays set until another template takes
        // it or clear_acq_focus resets it.
        if (!pending_focus[step.flag]) continue;
        set_dialog_focus(dialog, step.id, true);
        pending_focus[step.flag] = 0;
    }
}

// A per-dimension field: its dimension (0-based) and the field's first id, or -1.
int column_of(int id, int first, int columns) {
    // With 2 columns, first + 1 gives 1 and first + 2 gives -1, so an id just past the columns of
    // this template is not taken for one of them.
    return (id >= first && id < first + columns) ? id - first : -1;
}

// An edited field goes into its target at once.
void store(HWND dialog, const box_kind& k, int id) {
    // d is assigned inside each condition below; the first range that contains the id decides, and
    // d is then the column.
    int d;
    if ((d = column_of(id, ACQ_LABEL, k.columns)) >= 0) {
        copy_text(dimension_label[label_index(d)], DIMENSION_LABEL_SIZE, field_text(dialog, id, 78));
    } else if ((d = column_of(id, ACQ_FREQUENCY, k.columns)) >= 0) {
        headerA.frequency[d] = static_cast<float>(field_number(dialog, id));
    } else if ((d = column_of(id, ACQ_SWEEP, k.columns)) >= 0) {
        headerA.sweep_width[d] = static_cast<float>(field_number(dialog, id));
    } else if ((d = column_of(id, ACQ_OFFSET, k.columns)) >= 0) {
        headerA.offset[d] = static_cast<float>(field_number(dialog, id));
    } else if ((d = column_of(id, ACQ_DOMAIN, k.columns)) >= 0) {
        const std::string text = field_text(dialog, id, 79);
        // Text that is neither word leaves the domain unchanged. This matters because the text
        // arrives at every change, so half-typed words such as "Freq" pass through here.
        if (strcasecmp(text.c_str(), "time") == 0) headerA.domain[d] = 0;
        if (strcasecmp(text.c_str(), "frequency") == 0) headerA.domain[d] = 1;
    } else if ((d = column_of(id, ACQ_TYPE, k.columns)) >= 0) {
        // As with the domain, only a complete word changes the value; upper and lower case don't
        // matter.
        const std::string text = field_text(dialog, id, 79);
        if (strcasecmp(text.c_str(), "real") == 0) headerA.acquisition_mode[d] = 0;
        if (strcasecmp(text.c_str(), "complex") == 0) headerA.acquisition_mode[d] = 1;
        if (strcasecmp(text.c_str(), "tppi") == 0) headerA.acquisition_mode[d] = 2;
    } else {
        // Reached when no range matched. An id that is no point count passes through without
        // effect and goes on to the tests below.
        for (d = 0; d < k.columns; ++d)
            if (id == ACQ_POINTS[d]) headerA.points[d] = static_cast<int32_t>(field_integer(dialog, id));
    }
    // These ids depend on the template and are known only at run time, so they can't be case
    // labels in the switch.
    if (id == k.solvent_id) {
        copy_trimmed(headerA.solvent, sizeof headerA.solvent, field_text(dialog, id, k.short_text));
    } else if (id == k.temperature_id) {
        headerA.temperature = static_cast<float>(field_number(dialog, id, k.number_chars));
    } else if (id == k.changer_id) {
        headerA.changer_slot = static_cast<int32_t>(field_integer(dialog, id, k.number_chars));
    } else if (id == k.angle_id) {
        headerA.pulse_angle = static_cast<float>(field_number(dialog, id));
    }
    switch (id) {
        case ACQ_SLICE:
        case ACQ_D2_INDEX:
            // The entry is clamped to the points of dimension 2, so the index stays valid whatever
            // is typed. The slice itself isn't switched until OK.
            slice_index = position_within(field_integer(dialog, id), 2);
            break;
        case ACQ_PLANE:
        case ACQ_D3_INDEX:
            plane_index = position_within(field_integer(dialog, id), 3);
            break;
        case ACQ_D4_INDEX:
            cube_index = position_within(field_integer(dialog, id), 4);
            break;
        case ACQ_COMMENT:
            copy_text(headerA.comment, sizeof headerA.comment, field_text(dialog, id, k.long_text));
            break;
        case ACQ_USER:
            copy_text(headerA.user, sizeof headerA.user, field_text(dialog, id, 38));
            break;
        case ACQ_DATE:
            copy_text(headerA.date, sizeof headerA.date, field_text(dialog, id, k.short_text));
            break;
        case ACQ_EXPERIMENT:
            copy_text(headerA.pulse_program, sizeof headerA.pulse_program,
                      field_text(dialog, id, k.short_text));
            break;
        case ACQ_AVERAGES:
            headerA.averages = static_cast<int32_t>(field_integer(dialog, id));
            break;
        case ACQ_PULSE_WIDTH:
            headerA.pulse_length = static_cast<float>(field_number(dialog, id));
            break;
        case ACQ_DELAY:
            headerA.delay = static_cast<float>(field_number(dialog, id));
            break;
        case ACQ_UID:
            // A stored identifier guarded by a password stays.
            if (k.columns == 2 && (headerA.uid[0] == '\0' || headerA.access_code[0] == '\0'))
                copy_text(headerA.uid, sizeof headerA.uid, field_text(dialog, id, 38));
            break;
        case ACQ_TMS:
            if (k.columns == 2) headerA.freq_tms = field_number(dialog, id, k.number_chars);
            break;
        default:
            break;
    }
}

// Cancel: everything the dialog could change but the type and the domain.
void restore(const box_state& s) {
    // Runs on Cancel, after store may have changed any live value. It writes from the copy made at
    // opening.
    const cdff_header& h = s.header;
    for (int d = 0; d < s.kind->columns; ++d) {
        // store never changes acq_order, so label_index finds the same labels here as it did at
        // opening.
        const int k = label_index(d);
        copy_text(dimension_label[k], DIMENSION_LABEL_SIZE, std::string(s.labels[k]).substr(0, 79));
    }
    if (s.kind->columns == 2) copy_text(headerA.uid, sizeof headerA.uid, h.uid);
    copy_text(headerA.comment, sizeof headerA.comment, h.comment);
    copy_text(headerA.pulse_program, sizeof headerA.pulse_program, h.pulse_program);
    copy_trimmed(headerA.solvent, sizeof headerA.solvent, h.solvent);
    copy_text(headerA.user, sizeof headerA.user, h.user);
    copy_text(headerA.date, sizeof headerA.date, h.date);
    for (int d = 0; d < MAX_DIMENSIONS; ++d) {
        headerA.frequency[d] = h.frequency[d];
        headerA.sweep_width[d] = h.sweep_width[d];
        headerA.offset[d] = h.offset[d];
        headerA.points[d] = h.points[d];
    }
    // Has to come after the points are put back, because position_within clamps against
    // headerA.points. The + 1 turns the kept 0-based index into the 1-based entry it expects.
    slice_index = position_within(s.slice + 1L, 2);
    plane_index = position_within(s.plane + 1L, 3);
    cube_index = position_within(s.cube + 1L, 4);
    headerA.averages = h.averages;
    headerA.pulse_length = h.pulse_length;
    headerA.pulse_angle = h.pulse_angle;
    headerA.delay = h.delay;
    headerA.temperature = h.temperature;
    headerA.changer_slot = h.changer_slot;
    if (s.kind->columns == 2) headerA.freq_tms = h.freq_tms;
}

const char* const ORDINALS[] = {"1st", "2nd", "3rd", "4th"};

// OK: a new position becomes the current slice; a changed point count is put back with a warning.
void accept(const box_state& s) {
    // store has already changed the indices, so a move shows only by comparing them with the kept
    // ones. Plane and cube count only in the templates that have them.
    bool moved = slice_index != s.slice;
    if (s.kind->columns >= 3) moved = moved || plane_index != s.plane;
    if (s.kind->columns == 4) moved = moved || cube_index != s.cube;
    if (moved) Set_sliceA(slice_index);
    // Each changed dimension brings up its own warning before its old count is put back.
    for (int d = 0; d < s.kind->columns; ++d) {
        if (headerA.points[d] == s.header.points[d]) continue;
        char text[400];
        int n;
        if (s.kind->columns == 2)
            n = std::snprintf(text, sizeof text, "%s: You have changed # points in %s dimension.\n\r",
                              d == 0 ? "WARNING" : "Warning", ORDINALS[d]);
        else
            n = std::snprintf(text, sizeof text,
                              "DANGER DANGER Tovarsen, you have changed # points in %s dimension.\n\r",
                              ORDINALS[d]);
        // n is the length of the first part, so the advice is appended to it. Both parts together
        // stay well below 400 characters, which keeps the remaining size positive.
        std::snprintf(text + n, sizeof text - n, "%s",
                      "Exiting with OK will ignore the change.\n\rExit with Update Header if you REALLY want "
                      "to do this.\n\r");
        warning_box(text);
        headerA.points[d] = s.header.points[d];
    }
}

// The way to keep changed point counts: unlike accept, this leaves them in headerA, saves the
// header and then reads the file again so that the data in memory match.
void update_header_and_exit(HWND dialog, const box_state& s) {
    // A dialog tells in a box what it could not do: the update's own box, else its reason in one.
    if (const outcome updated = UpdateHeaderA(dialog); !updated && !updated.shown())
        warning_box(updated.text().c_str());
    bool changed = false;
    for (int d = 0; d < MAX_DIMENSIONS; ++d) changed = changed || headerA.points[d] != s.header.points[d];
    // Needs a name: it has to live until FileRead below has returned, while an unnamed temporary
    // would end on this line.
    const same_set_reread same_set;  // the set with its header edited keeps its lists
    if (changed && !FileRead(dialog, fileA_name))
        warning_box("Failure to read modified file back from disk.");
}

// Handles the events of all three templates; the box_state behind dialog_context tells it which
// one is open. The dialog ends with 1 for OK and Update Header and with 0 for Cancel.
void acquisition_proc(HWND dialog, const dialog_event& event) {
    auto* s = dialog_context<box_state>(dialog, event);
    switch (event.kind) {
        case DIALOG_INIT:
            fill(dialog, *s->kind);
            // The copies have to be made here, before the first edit, since edits change headerA
            // directly and Cancel has nothing else to return to.
            s->header = headerA;
            std::memcpy(s->labels, dimension_label, sizeof s->labels);
            s->slice = slice_index;
            s->plane = plane_index;
            s->cube = cube_index;
            // Comes last, when the fields already hold their text.
            focus_first(dialog, *s->kind);
            break;
        case DIALOG_EDIT_CHANGED:
            store(dialog, *s->kind, event.id);
            break;
        case DIALOG_COMMAND:
            if (event.id == DIALOG_ID_OK) {
                // Runs before the dialog ends, so its warnings appear while the box is still
                // there.
                accept(*s);
                end_dialog(dialog, 1);
            } else if (event.id == DIALOG_ID_CANCEL) {
                restore(*s);
                end_dialog(dialog, 0);
            } else if (event.id == ACQ_UPDATE_HEADER) {
                update_header_and_exit(dialog, *s);
                end_dialog(dialog, 1);
            }
            break;
        default:
            break;
    }
}

// The saved copies live until the next opening. Made at the first opening: a start-up writes none
// of its 7 KB.
box_state& kept_state() {
    // One state serves every opening. A second acquisition box started while one is running would
    // overwrite the copies that the first needs for Cancel.
    static box_state state;
    return state;
}

// Clears the state left by the last opening, notes the template and runs the dialog until it ends.
// Results other than 1 are reported as 0, so callers can treat the value as yes or no.
int run_kind(HWND window, const box_kind& kind) {
    box_state& kept = kept_state();
    kept = box_state{};
    kept.kind = &kind;
    const int result = run_dialog(window, acquisition_template(kind.columns), &acquisition_proc, &kept);
    return result == 1 ? 1 : 0;
}

// ---- TimeArray --------------------------------------------------------------------------------------

void time_array_proc(HWND dialog, const dialog_event& event) {
    // Points to the array in open_TimeArray_box. It must have the size of headerA.d1_list, because
    // whole lists are copied in both directions.
    auto* kept = dialog_context<float>(dialog, event);
    switch (event.kind) {
        case DIALOG_INIT:
            for (int k = 0; k < D1_LIST_SIZE; ++k) {
                char text[64];
                std::snprintf(text, sizeof text, "%9.3f", headerA.d1_list[k]);
                set_dialog_text(dialog, TIME_ARRAY_FIRST + k, text);
            }
            std::memcpy(kept, headerA.d1_list, sizeof headerA.d1_list);
            break;
        case DIALOG_EDIT_CHANGED:
            // The fields have consecutive ids, so the distance from TIME_ARRAY_FIRST is the index
            // in the list: TIME_ARRAY_FIRST + 5 changes entry 5.
            if (event.id >= TIME_ARRAY_FIRST && event.id < TIME_ARRAY_FIRST + D1_LIST_SIZE)
                headerA.d1_list[event.id - TIME_ARRAY_FIRST] =
                    static_cast<float>(field_number(dialog, event.id, 80));
            break;
        case DIALOG_COMMAND:
            // The edits are already in headerA, so OK only closes. Both buttons end with 0, as the
            // caller doesn't use the result.
            if (event.id == DIALOG_ID_OK) end_dialog(dialog, 0);
            if (event.id == DIALOG_ID_CANCEL) {
                std::memcpy(headerA.d1_list, kept, sizeof headerA.d1_list);
                end_dialog(dialog, 0);
            }
            break;
        default:
            break;
    }
}

}  // namespace

// Like the selectors below, this only sets a mark and opens nothing. Calls add up: several marks
// can be pending at once, and the focus table then decides which field wins.
void select_acq_UID() {
    pending_focus[UID] = 1;
}
void select_acq_CO() {
    pending_focus[CO] = 1;
}
void select_acq_SV() {
    pending_focus[SV] = 1;
}
void select_acq_US() {
    pending_focus[US] = 1;
}
void select_acq_DA() {
    pending_focus[DA] = 1;
}
void select_acq_F1() {
    pending_focus[F1] = 1;
}
void select_acq_F2() {
    pending_focus[F2] = 1;
}
void select_acq_F3() {
    pending_focus[F3] = 1;
}
void select_acq_W1() {
    pending_focus[W1] = 1;
}
void select_acq_W2() {
    pending_focus[W2] = 1;
}
void select_acq_W3() {
    pending_focus[W3] = 1;
}
void select_acq_O1() {
    pending_focus[O1] = 1;
}
void select_acq_O2() {
    pending_focus[O2] = 1;
}
void select_acq_O3() {
    pending_focus[O3] = 1;
}
void select_acq_O4() {
    pending_focus[O4] = 1;
}
void select_acq_NA() {
    pending_focus[NA] = 1;
}
void select_acq_EX() {
    pending_focus[EX] = 1;
}
void select_acq_PW() {
    pending_focus[PW] = 1;
}
void select_acq_PD() {
    pending_focus[PD] = 1;
}
void select_acq_SL() {
    pending_focus[SL] = 1;
}
void select_acq_Plane() {
    pending_focus[PLANE] = 1;
}
// Drops all marks, for when a marked field should not affect the next box that opens.
void clear_acq_focus() {
    for (short& flag : pending_focus) flag = 0;
}

int AcquisitionBox_open(HWND window) {
    const int level = get_arrayed_level();
    // The larger template is tested first, because a 4D set can also have more than one point in
    // dimension 3. Either the point count or the arrayed level is enough: 1024 x 64 x 32 x 1 opens
    // the 3D template even when the level is not LEVEL_3D.
    const box_kind& kind = (headerA.points[3] > 1 || level == LEVEL_4D)   ? KIND_4D
                           : (headerA.points[2] > 1 || level == LEVEL_3D) ? KIND_3D
                                                                          : KIND_2D;
    // Cancel leaves without a redraw.
    if (!run_kind(window, kind)) return 0;
    redraw_after_command(window);
    return 1;
}

// Always takes the 2D template and does not redraw; that is left to the caller, as
// acquisition_F1_action does.
int run_AcquisitionBox(HWND window) {
    return run_kind(window, KIND_2D);
}

int acquisition_box_for_axis(HWND window, acquisition_field field) {
    // Marks the field first and then opens the 2D template, whose focus table lists all four of
    // these fields.
    switch (field) {
        case ACQ_SW1:
            select_acq_W1();
            break;
        case ACQ_SW2:
            select_acq_W2();
            break;
        case ACQ_SF1:
            select_acq_F1();
            break;
        case ACQ_SF2:
            select_acq_F2();
            break;
    }
    return run_AcquisitionBox(window);
}

int open_TimeArray_box(HWND window) {
    // Holds the list for Cancel. A local array is enough because run_dialog returns only once the
    // dialog has ended.
    float kept[D1_LIST_SIZE];
    run_dialog(window, TIME_ARRAY_DIALOG, &time_array_proc, kept);
    return 0;
}
