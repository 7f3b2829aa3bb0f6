// ASK: a file through the shared open-file dialog, or a number through the input box. Cancel
// fails the statement, so the macro stops with its error line.
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "analysis/calculator.h"
#include "data/dataset.h"
#include "data/export_file.h"
#include "data/filec.h"
#include "data/open_file.h"
#include "data/save.h"
#include "data/services.h"
#include "display/peak_labels.h"
#include "display/referencing.h"
#include "import/import_command.h"
#include "processing/pending.h"
#include "processing/window.h"
#include "shell/input_boxes.h"
#include "shell/macro_statements.h"
#include "shell/macros.h"

namespace {

enum { ASK_FILE_A, ASK_FILE_B, ASK_FILE_C, ASK_FILE_IMPORT, ASK_EXPORT };

struct file_question {
    const char* title;
    char* name;
    char* title_buffer;
};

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

int ask_file(HWND window, int which) {
    const file_question q = file_question_for(which);
    set_file_dialog_title(q.title);
    const int chosen = open_file_dialog(window, q.name, q.title_buffer) ? 1 : 0;
    set_file_dialog_title(nullptr);
    if (which == ASK_FILE_A) macro_named_A = static_cast<int16_t>(chosen);
    if (which == ASK_FILE_B) macro_named_B = static_cast<int16_t>(chosen);
    if (chosen && which == ASK_EXPORT) set_export_filename(fileB_name);
    return chosen;
}

// The input box's answer as a number; false when the box was cancelled.
bool ask_number(HWND window, const char* prompt, double* value) {
    if (!input_box(window, prompt)) return false;
    *value = std::strtod(message_buffer, nullptr);
    return true;
}

enum { ASK_LB, ASK_GF, ASK_SINE_SHIFT, ASK_SLICE, ASK_SHIFT, ASK_T1, ASK_T2 };

const char* const NUMBER_PROMPTS[] = {
    "Enter desired value for line broadening (LB)",
    "Enter desired value for Lorentz/Gauss Resolution Enhancement (GF)",
    "Enter desired value for Sine Shift (S#)",
    "Enter desired slice Number",
    "Enter desired shift in PPM for tallest peak in zoom region.",
    "Enter desired value for Trapezoidal Multiplcation (T1).",
    "Enter desired value for Trapezoidal Multiplcation (T2).",
};

int ask_value(HWND window, int which) {
    double value = 0;
    if (!ask_number(window, NUMBER_PROMPTS[which], &value)) return 0;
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
            select_slice(std::strtol(message_buffer, nullptr, 10) - 1L);
            break;
        case ASK_SHIFT:
            set_SZ_ppm(value);
            break;
        case ASK_T1:
            set_T1(static_cast<int>(std::strtol(message_buffer, nullptr, 10)));
            break;
        default:
            set_T2(static_cast<int>(std::strtol(message_buffer, nullptr, 10)));
            break;
    }
    return 1;
}

// MATH REGISTER n | MATH MEMORY n: a value for that register or memory.
int ask_math(HWND window, int) {
    std::string word;
    long n = 0;
    if (!statement_word(&word) || !statement_int(&n)) return 0;
    const bool memory = same_item(word, "MEMORY");
    if (!memory && !same_item(word, "REGISTER")) return 0;
    char prompt[64];
    std::snprintf(prompt, sizeof prompt,
                  memory ? "Enter value for Memory %d." : "Enter value for Register %d.",
                  static_cast<int>(n));
    double value = 0;
    if (!ask_number(window, prompt, &value)) return 0;
    return memory ? set_memory(static_cast<int>(n), value) : set_register(static_cast<int>(n), value);
}

const statement_item ASK_ITEMS[] = {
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

}  // namespace

std::span<const statement_item> ask_statement_items() {
    return ASK_ITEMS;
}

int macro_ASK(HWND window) {
    return run_statement_item(window, "ASK", ASK_ITEMS, std::size(ASK_ITEMS));
}
