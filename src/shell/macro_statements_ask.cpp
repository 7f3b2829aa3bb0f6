// ASK: a file through the shared open-file dialog, or a number through the input box. Cancel
// ends the statement cancelled, so the macro stops and says which question went unanswered.
#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "analysis/calculator.h"
#include "data/command_args.h"
#include "data/dataset.h"
#include "data/export_file.h"
#include "data/filec.h"
#include "data/numbered_forms.h"
#include "data/open_file.h"
#include "data/save.h"
#include "data/services.h"
#include "data/slice.h"
#include "display/peak_labels.h"
#include "display/referencing.h"
#include "import/import_command.h"
#include "processing/window.h"
#include "shell/input_boxes.h"
#include "shell/macro_statements.h"
#include "shell/macros.h"

namespace {

// Runs the ASK statement: macro_ASK passes its item table to run_statement_item, and the step of
// the matching item takes over the rest of the line. A step first reads its remaining words and
// refuses a surplus one, and only then opens a dialog or the input box, so a malformed line never
// bothers the user. File questions fill the shared name buffers; typed answers arrive in
// message_buffer and reach a setter only after a checked reader has accepted them.
enum { ASK_FILE_A, ASK_FILE_B, ASK_FILE_C, ASK_FILE_IMPORT, ASK_EXPORT };

struct file_question {
    const char* title;
    char* name;
    char* title_buffer;
};

// ASK_EXPORT borrows File B's name and title buffers, so an export question shares its storage
// with File B; only the dialog title differs. The default case serves ASK_FILE_B.
file_question file_question_for(int which) {
    switch (which) {
        case ASK_FILE_A:
            return {"Open File A", fileA_name, fileA_title};
        case ASK_FILE_C:
            return {"Open File C", fileC_name, fileC_title};
        case ASK_FILE_IMPORT:
            return {"Open Import File", import_file_name, import_file_title};
        case ASK_EXPORT:
            return {"Open Export File", fileB_name, fileB_title};
        default:
            return {"Open File B", fileB_name, fileB_title};
    }
}

outcome ask_file(HWND window, int which) {
    if (outcome end = statement_end(); !end) return end;
    const file_question q = file_question_for(which);
    set_file_dialog_title(q.title);
    const int chosen = open_file_dialog(window, q.name, q.title_buffer) ? 1 : 0;
    // Cleared before the result is looked at, so a cancelled question does not leave its title to
    // the next dialog.
    set_file_dialog_title(nullptr);
    // Written after a cancel too: the 0 replaces a 1 left by an earlier question. ASK_EXPORT
    // leaves macro_named_B alone although it uses File B's buffers.
    if (which == ASK_FILE_A) macro_named_A = static_cast<int16_t>(chosen);
    if (which == ASK_FILE_B) macro_named_B = static_cast<int16_t>(chosen);
    if (!chosen) return outcome::cancelled(statement_name() + ": no file was chosen");
    if (which == ASK_EXPORT) set_export_filename(fileB_name);
    return outcome::done();
}

// The input box's answer; cancelled when the box was.
outcome ask_answer(HWND window, const char* prompt) {
    if (!input_box(window, prompt)) return outcome::cancelled(statement_name() + ": no value was given");
    return outcome::done();
}

enum { ASK_LB, ASK_GF, ASK_SINE_SHIFT, ASK_SLICE, ASK_SHIFT, ASK_T1, ASK_T2 };

// Indexed by the ASK_LB .. ASK_T2 values, so both lists must keep the same order.
constexpr const char* NUMBER_PROMPTS[] = {
    "Enter desired value for line broadening (LB)",
    "Enter desired value for Lorentz/Gauss Resolution Enhancement (GF)",
    "Enter desired value for Sine Shift (S#)",
    "Enter desired slice Number",
    "Enter desired shift in PPM for tallest peak in zoom region.",
    "Enter desired value for Trapezoidal Multiplcation (T1).",
    "Enter desired value for Trapezoidal Multiplcation (T2).",
};

// The answer is read whole, as a statement's word is: a text, a value that is not finite or out of
// range changes nothing.
outcome ask_value(HWND window, int which) {
    if (outcome end = statement_end(); !end) return end;
    if (outcome answered = ask_answer(window, row_at<NUMBER_PROMPTS>(size_t(which))); !answered)
        return answered;
    const char* answer = message_buffer;
    // Points into the shared statement name, so name_statement must not be called while it is in
    // use.
    const char* name = statement_name().c_str();
    const bool whole = which == ASK_SLICE || which == ASK_T1 || which == ASK_T2;
    double value = 0;
    long n = 0;
    // Only one of n and value is filled; the other stays 0. The limits keep the later casts to int
    // and float within range.
    const outcome read = whole ? integer_word(name, answer, -long{INT_MAX}, INT_MAX, &n)
                               : number_word(name, answer, -FLT_MAX, FLT_MAX, &value);
    if (!read) return read;
    const float v = static_cast<float>(value);
    switch (which) {
        case ASK_LB:
            set_LB(v);
            break;
        case ASK_GF:
            set_GF(v);
            break;
        case ASK_SINE_SHIFT:
            set_sine_shift(v);  // as typed: the box does not hold it to 0 .. 90
            break;
        case ASK_SLICE:
            // The slice may still be refused here, for instance when it lies past the count, so
            // that outcome is passed on.
            return select_statement_slice(n);
        case ASK_SHIFT:
            set_SZ_ppm(value);
            break;
        case ASK_T1:
            set_T1(static_cast<int>(n));
            break;
        default:
            set_T2(static_cast<int>(n));
            break;
    }
    return outcome::done();
}

// MATH REGISTER n | MATH MEMORY n: a value for that register or memory.
outcome ask_math(HWND window, int) {
    std::string word;
    long n = 0;
    if (outcome read = needed_word("REGISTER or MEMORY", &word); !read) return read;
    const bool memory = same_item(word, "MEMORY");
    if (!memory && !same_item(word, "REGISTER"))
        return statement_refusal(word.substr(0, 40) + " is not REGISTER or MEMORY");
    // From here on refusals name the chosen store too, as in "ASK MATH MEMORY".
    name_statement(statement_name() + (memory ? " MEMORY" : " REGISTER"));
    // Indexes start at 0, so the highest one accepted is the count less 1.
    if (outcome read = statement_int(0, (memory ? CALC_MEMORY_COUNT : CALC_REGISTER_COUNT) - 1, &n); !read)
        return read;
    if (outcome end = statement_end(); !end) return end;
    char prompt[64];
    std::snprintf(prompt, sizeof prompt,
                  memory ? "Enter value for Memory %d." : "Enter value for Register %d.",
                  static_cast<int>(n));
    if (outcome answered = ask_answer(window, prompt); !answered) return answered;
    double value = 0;
    if (outcome read = number_word(statement_name().c_str(), message_buffer, -DBL_MAX, DBL_MAX, &value);
        !read)
        return read;
    (memory ? set_memory : set_register)(static_cast<int>(n), value);
    return outcome::done();
}

// The last value has meaning only together with its step: 0 is File A for ask_file but LB for
// ask_value. IF is a second word for GF.
constexpr written_statement_item WRITTEN_ASK_ITEMS[] = {
    {"EXPORTFILE", ask_file, ASK_EXPORT},
    {"FILEA", ask_file, ASK_FILE_A},
    {"FILEB", ask_file, ASK_FILE_B},
    {"FILEC", ask_file, ASK_FILE_C},
    {"FILEIMPORT", ask_file, ASK_FILE_IMPORT},
    {"LB", ask_value, ASK_LB},
    {"GF", ask_value, ASK_GF},
    {"IF", ask_value, ASK_GF},
    {"S#", ask_value, ASK_SINE_SHIFT},
    {"SL", ask_value, ASK_SLICE},
    {"SHIFT", ask_value, ASK_SHIFT},
    {"T1", ask_value, ASK_T1},
    {"T2", ask_value, ASK_T2},
    {"MATH", ask_math, 0},
};

constexpr auto ASK_STEPS = statement_steps(WRITTEN_ASK_ITEMS);
constexpr auto ASK_ITEMS = kept_items(WRITTEN_ASK_ITEMS);

// Steps count from 1 and ASK_STEPS from 0: LB, the sixth row, has step 6 and calls entry 5,
// ask_value, with variant ASK_LB.
outcome run_ask_item(HWND window, const statement_item& item) {
    return call_form<ASK_STEPS>(item.step - 1, window, item.variant);
}

}  // namespace

std::span<const statement_item> ask_statement_items() {
    return ASK_ITEMS;
}

outcome macro_ASK(HWND window) {
    return run_statement_item(window, "ASK", "question", ASK_ITEMS, run_ask_item);
}
