/*
 * Handles typed commands that change acquisition values in headerA, some together with the data
 * they describe. Each handler takes its words one after another from next_word, so they must be
 * read in the order typed. The frequency and sweep width commands differ only in the value_command
 * record they pass to set_value. Frequencies, widths, solvent, point counts and the delay list are
 * written only after the whole line has been checked, so refused input leaves the old values
 * standing. The outcome returned carries the reply or the reason for a failure.
 */
#include "shell/acquisition_commands.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/decimal_word.h"
#include "data/file.h"
#include "data/path_util.h"
#include "data/services.h"
#include "shell/inline_commands_internal.h"
#include "shell/key_dispatch.h"
#include "shell/nucleus.h"

using namespace inline_words;

namespace {

// The words of these commands end at blank, CR and LF.
constexpr const char* WORD_END = " \r\n";

// One SFn or SWn command: its usage, the limits of a legal value and the replies.
struct value_command {
    void (*select)();  // the dialog's field, or null for none
    // Points into headerA; set_value writes here only after the value has passed its limits.
    float* target;
    double most;  // upper limit (inclusive), or 0 for none
    // Its first word also names the command in replies, so the text has to begin with that name;
    // blanks in front are skipped. The accepted and refused texts are formats that take the value
    // as one double.
    const char* usage;
    const char* accepted;
    const char* refused;
};

// Carries out one SFn or SWn command. No word opens the dialog, a question word is answered with
// the usage, and anything else has to be a single number within the limits. With the usage "   SF2
// or F2 <value>" the name used in replies is "SF2".
outcome set_value(HWND window, const value_command& c) {
    const char* word = next_word(WORD_END);
    if (!word) {
        if (c.select) c.select();
        return acquisition_box_outcome(window);
    }
    // The command's name is the first word of its usage ("SF1 or F1 <value>").
    const char* name_start = c.usage + std::strspn(c.usage, " ");
    const std::string name(name_start, std::strcspn(name_start, " "));
    if (const sub_word* q = question_word(word)) return answer_question(name.c_str(), *q, c.usage, WORD_END);
    double v = 0.0;
    // A text is no value; NaN and the infinities are values outside every limit.
    if (!decimal_word(word, &v)) return refuse_reply("%s", c.usage);
    // Checked before the store, so a line with a surplus word changes nothing.
    if (const outcome more = no_word_left(name.c_str(), WORD_END); !more) return more;
    if (legal_acquisition_value(v, c.most)) {
        *c.target = static_cast<float>(v);
        return reply(c.accepted, v);
    }
    return refuse_reply(c.refused, v);
}

constexpr double MOST_SF = MOST_SPECTROMETER_FREQUENCY;

// Copies `text` into `out` of `size` bytes with blanks at both ends removed.
void store_trimmed(char* out, size_t size, const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    // Blanks are trimmed before the cut to size, so they take no room from the text. Words from
    // next_word already end at a blank, which leaves tabs as what the trimming can still meet.
    // size has to be at least 1 for the terminator.
    size_t n = std::strlen(text);
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t')) --n;
    if (n >= size) n = size - 1;
    std::memcpy(out, text, n);
    out[n] = '\0';
}

// The fixed password that any password may replace.
constexpr const char* MASTER_CODE = "Kq9#vT";

}  // namespace

// NaN fails the first comparison and infinity the second, so neither needs a test of its own. With
// most = 2000, 2000 passes while 0 and 2000.5 are refused.
bool legal_acquisition_value(double v, double most) {
    // Without a limit of its own a value still has to fit the header's float.
    return v > 0.0 && v <= (most == 0.0 ? double(FLT_MAX) : most);
}

outcome acquisition_box_outcome(HWND window, const char* why) {
    // The redraw after OK or Update Header already happens inside AcquisitionBox_open, so callers
    // need none.
    if (AcquisitionBox_open(window)) return outcome::done();
    return outcome::failed(why, told_by::status);
}

outcome set_SF1(HWND window, const char*) {
    return set_value(
        window, {select_acq_F1, &headerA.frequency[0], MOST_SF, "   SF1 or SF or F1 <value>",
                 "   SF1 set to %f MHz", "   F1 = %f MHz is not a legal value for Spectrometer Frequency."});
}
outcome set_SF2(HWND window, const char*) {
    return set_value(window, {select_acq_F2, &headerA.frequency[1], MOST_SF, "   SF2 or F2 <value>",
                              "   SF2 set to %f MHz",
                              "   F2 = %f MHz is not a legal value for Spectrometer Frequency 2."});
}
outcome set_SF3(HWND window, const char*) {
    return set_value(window, {select_acq_F3, &headerA.frequency[2], MOST_SF, "   SF3 or F3 <value>",
                              "   SF3 set to %f MHz",
                              "   F3 = %f MHz is not a legal value for Spectrometer Frequency 3."});
}
// No selector exists for this value, so without a word the dialog opens with the focus on the
// comment unless a flag is still pending.
outcome set_SF4(HWND window, const char*) {
    return set_value(window,
                     {nullptr, &headerA.frequency[3], MOST_SF, "   SF4 or F4 <value>", "   SF4 set to %f MHz",
                      "   F4 = %f MHz is not a legal value for Spectrometer Frequency 4."});
}
// A limit of 0 leaves the float range as the only upper bound, since a sweep width has no fixed
// maximum here.
outcome set_SW1(HWND window, const char*) {
    return set_value(
        window, {select_acq_W1, &headerA.sweep_width[0], 0, "   SW1 or SW or W1 <value>",
                 "   SW1 set to %f Hz", "   W1 = %f Hz is not a legal value for 1st Dimension Sweep Width."});
}
outcome set_SW2(HWND window, const char*) {
    return set_value(
        window, {select_acq_W2, &headerA.sweep_width[1], 0, "   SW2 or W2 <value>", "   SW2 set to %f Hz",
                 "   W2 = %f Hz is not a legal value for 2nd Dimension Sweep Width."});
}
outcome set_SW3(HWND window, const char*) {
    return set_value(
        window, {select_acq_W3, &headerA.sweep_width[2], 0, "   SW3 or W3 <value>", "   SW3 set to %f Hz",
                 "   W3 = %f Hz is not a legal value for 3rd Dimension Sweep Width."});
}
outcome set_SW4(HWND window, const char*) {
    return set_value(window,
                     {nullptr, &headerA.sweep_width[3], 0, "   SW4 or W4 <value>", "   SWF4 set to %f Hz",
                      "   W4 = %f Hz is not a legal value for 4th Dimension Sweep Width."});
}

// Without a word the answer depends on the two-letter mode: mode 1 opens the dialog on the
// solvent, any other mode reports the current name. Both the report and a new setting also leave
// the name in last_query_value.
outcome do_solvent(HWND window, const char*) {
    const char* word = next_word(WORD_END);
    if (!word) {
        if (get_two_letter_mode() == 1) {
            select_acq_SV();
            return acquisition_box_outcome(window);
        }
        std::snprintf(last_query_value, sizeof last_query_value, "%s", headerA.solvent);
        return reply(" - Current solvent is:  %s", headerA.solvent);
    }
    if (const sub_word* q = question_word(word))
        return answer_question("SOLVENT", *q, "   SV or Solvent <value>", WORD_END);
    // A solvent's name holds no blank: a second word is no part of it.
    if (const outcome read = no_word_left("SOLVENT", WORD_END); !read) return read;
    store_trimmed(headerA.solvent, sizeof headerA.solvent, word);
    std::snprintf(last_query_value, sizeof last_query_value, "%s", headerA.solvent);
    return reply(" - Solvent set to: %s", headerA.solvent);
}

// Reshapes the data set: up to four point counts are read, put into headerA and File A is read
// again with them. The total number of points has to stay the same unless OVERRIDE follows. For
// 1024 x 64, "2048 32" is taken, as both totals are 65536; "2048 64" is refused.
outcome do_dimensions(HWND window, const char*) {
    const char* word = next_word(WORD_END);
    if (!word)
        return reply(" - Points 1D = %d  2D = %d  3D = %d  4D = %d", headerA.points[0], headerA.points[1],
                     headerA.points[2], headerA.points[3]);
    int32_t present[MAX_DIMENSIONS], counts[MAX_DIMENSIONS];
    // Counts that are not typed keep their present value, and a stored count below 1 is taken as 1
    // so that it cannot turn the products into 0.
    for (int d = 0; d < MAX_DIMENSIONS; ++d)
        counts[d] = present[d] = headerA.points[d] < 1 ? 1 : headerA.points[d];
    for (int d = 0; d < MAX_DIMENSIONS && word; ++d) {
        if (const outcome read = integer_word("DIMS", word, INT_MIN, INT_MAX, &counts[d]); !read) return read;
        // After the fourth count word is left as it is, not null, which is how the next step knows
        // that a fifth word may follow. OVERRIDE therefore works only after all four counts.
        if (d + 1 < MAX_DIMENSIONS) word = next_word(WORD_END);
    }
    const char* fifth = word ? next_word(WORD_END) : nullptr;
    // A count below 1 would leave rows without points (or a negative size) for the re-read.
    for (int32_t c : counts)
        if (c < 1) return refuse_reply("%s", " - Point counts must be 1 or more - aborted.");
    if (fifth) {
        if (!is_word(fifth, "override"))
            return refuse_reply("%s", " - Point count differs and no OVERRIDE - aborted.");
        if (const outcome more = no_word_left("DIMS", WORD_END); !more) return more;
    } else {
        // The products are formed in 64 bits because two counts of 65536 already exceed a 32-bit
        // integer.
        int64_t before = 1, after = 1;
        for (int d = 0; d < MAX_DIMENSIONS; ++d) {
            before *= present[d];
            after *= counts[d];
        }
        if (before != after)
            return refuse_reply("%s", " - Starting total points not equal to ending total points - aborted.");
    }
    int32_t old_counts[MAX_DIMENSIONS];
    std::memcpy(old_counts, headerA.points, sizeof old_counts);
    // The counts have to be in headerA before the read, which is given headerA; the old ones are
    // kept to undo this if the read fails.
    std::memcpy(headerA.points, counts, sizeof counts);

    // Remembered in a variable so that the begin and end of the wait cursor stay paired even if
    // macro_running changes during the read.
    const bool wait = !macro_running;
    if (wait) begin_wait_cursor();
    std::FILE* stream = std::fopen(fileA_name, "rb");
    const outcome result = stream ? read_data_from_file(stream, headerA) : outcome::failed("");
    if (stream) std::fclose(stream);
    // The slices in memory keep their old layout when the re-read failed: so must the counts.
    if (!result) std::memcpy(headerA.points, old_counts, sizeof old_counts);
    if (wait) end_wait_cursor();
    if (!stream) {
        return fail_with_box(
            formatted_text("Can't find File A at %.1900s\nOperation aborted", fileA_name).c_str());
    }
    // A failure that has already been shown is passed on as it is; only a silent one gets a text
    // here, so the user isn't told twice.
    if (result || result.shown()) return result;
    return outcome::failed("DIMS: File A could not be read again with the new point counts.",
                           told_by::status);
}

// Fills the delay list with evenly spaced values from a first value, an increment and an optional
// count. "D1 0.5 0.25 3" gives 0.5, 0.75 and 1.0, and the rest of the list becomes 0. Without a
// word the dialog for the list opens instead.
outcome do_time_array(HWND window, const char*) {
    const char* word = next_word(ARG_SEPARATORS);
    if (!word) {
        open_TimeArray_box(window);
        redraw_after_command(window);
        return outcome::done();
    }
    if (const sub_word* q = question_word(word))
        return answer_question("D1", *q, "  Usage: D1 <FirstValue> <IncrementValue> [NumberOfD1Values]",
                               WORD_END);
    constexpr const char* command = "D1";
    double first = 0, increment = 0;
    if (const outcome read = number_word(command, word, -FLT_MAX, FLT_MAX, &first); !read) return read;
    const char* increment_word = next_word(WORD_END);
    if (!increment_word) return refuse_reply("%s", "  - missing increment value");
    if (const outcome read = number_word(command, increment_word, -FLT_MAX, FLT_MAX, &increment); !read)
        return read;
    const char* count_word = next_word(WORD_END);
    // Any whole count is taken; one outside 1 to 64 means 64.
    long count = D1_LIST_SIZE;
    if (count_word) {
        if (const outcome read = integer_word(command, count_word, LONG_MIN, LONG_MAX, &count); !read)
            return read;
    }
    if (const outcome read = no_word_left(command, WORD_END); !read) return read;
    if (count < 1 || count > D1_LIST_SIZE) count = D1_LIST_SIZE;
    // The values run in a straight line from first, which is already within range, so testing the
    // last one covers all between. The negated comparison refuses NaN as well.
    const double last = first + static_cast<double>(count - 1) * increment;
    if (!(std::fabs(last) <= FLT_MAX))
        return refuse_reply("   - D1 value %d would be %g, beyond the values a time holds", int(count), last);
    // The whole list is cleared first, or entries of a longer earlier list would remain behind the
    // new ones.
    for (float& entry : headerA.d1_list) entry = 0.0f;
    for (int j = 0; j < count; ++j) headerA.d1_list[j] = static_cast<float>(first + j * increment);
    return outcome::done();
}

int decimate_by_2(fcomplex* slice, long points) {
    // The slice has to be the very vector held in cvmxSlices[0], because that one is freed below.
    if (get_arrayed_level() != LEVEL_NONE || !slice || !cvmxSlices || cvmxSlices[0] != slice) return 0;
    // An odd count loses its last point: 5 points give m = 2, and points 0 and 2 are kept.
    const long m = points / 2;
    fcomplex* halved = alloc_cvector(m);
    if (!halved) return 0;
    for (long i = 0; i < m; ++i) halved[i] = slice[2 * i];
    headerA.points[0] = static_cast<int32_t>(m);
    // Taking every second point doubles the time between points, which halves the sweep width.
    headerA.sweep_width[0] /= 2.0f;
    free_cvector(&cvmxSlices[0]);
    cvmxSlices[0] = halved;
    // show.cvNMRdata pointed to the vector just freed, so it has to be moved to the new one before
    // anything draws.
    show.cvNMRdata = halved;
    data_modified = 1;
    return 1;
}

// Redraws only after the halving succeeded; at any arrayed level it refuses before touching the
// data.
outcome do_decimate_by_2(HWND window, const char*) {
    // At the arrayed levels the current slice is one row of a table that holds every slice; only
    // halving every row would keep the table and the point count together.
    const int level = get_arrayed_level();
    if (level != LEVEL_NONE) return refuse_level("D2 not supported in Arrayed mode level %d", level);
    if (!decimate_by_2(show.cvNMRdata, headerA.points[0]))
        return outcome::failed("D2: there is no data set to decimate.", told_by::status);
    return redraw(window);
}

outcome do_passwd(HWND, const char*) {
    const char* word = next_word(" ,\r\n");
    if (!word)
        return refuse_reply("%s",
                            "   Usage - passwd <New Password> <Current Password if one already exists>");
    const char* current = next_word("\r\n");
    const bool allowed = headerA.access_code[0] == '\0' ||
                         std::strcmp(headerA.access_code, MASTER_CODE) == 0 ||
                         (current && std::strcmp(headerA.access_code, current) == 0);
    if (!allowed)
        return refuse_reply("%s", "   Password not changed. Requires current Password as second argument.");
    std::snprintf(headerA.access_code, sizeof headerA.access_code, "%s", word);
    return reply("   Password changed to: %s", headerA.access_code);
}

// Uses run_AcquisitionBox, which is fixed to the 2D template, and so has to redraw itself. It
// redraws and reports done even when the dialog was cancelled.
outcome acquisition_F1_action(HWND window, const char*, int) {
    select_acq_F1();
    run_AcquisitionBox(window);
    redraw_after_command(window);
    return outcome::done();
}
