// DX, LC and FN (see file_stepping_commands.h).
#include "shell/file_stepping_commands.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/file_stepping.h"
#include "data/new_file.h"
#include "data/open_file.h"
#include "data/path_util.h"
#include "data/services.h"
#include "import/import_command.h"
#include "resources/new_file_dialog.h"
#include "shell/field_dialog.h"

outcome step_file_names_back(HWND, const char*) {
    const char* word = next_command_token(" \t,\r\n");
    int n = 1;
    if (word) {
        // The whole int range is accepted, so that a zero or negative count reaches the test below
        // and does nothing instead of being refused.
        if (const outcome read = integer_word("DX", word, INT_MIN, INT_MAX, &n); !read) return read;
        if (const outcome more = no_word_left("DX", " \t,\r\n"); !more) return more;
    }
    if (n <= 0) return outcome::done();
    for (char* name : {fileA_name, fileB_name, import_file_name})
        if (name[0] && !decrement_file_name(name, n)) break;
    return outcome::done();
}

outcome load_current_file(HWND window, const char*) {
    char path[PATH_SIZE] = "", name[PATH_SIZE] = "";
    const char* word = next_command_token(" ,\r\n");
    // A name is one word: a word after it is refused rather than dropped.
    if (word)
        if (const outcome more = no_word_left("LC", " ,\r\n"); !more) return more;
    // Without a word the path is File A's name, which may itself be empty; only then does the test
    // further down open the file dialog.
    if (!word) std::snprintf(path, sizeof path, "%s", fileA_name);
    if (word)
        if (const outcome composed = command_file_path(path, word); !composed) return composed;
    if (!path[0] && !open_file_dialog(window, path, name)) {
        const std::string text = std::string("   Could not find - ") + path;
        return refuse_reply("%s", text.c_str());
    }
    return open_data_file(window, path, name, 0);
}

outcome new_file_dialog(HWND window, const char*) {
    new_file_state state(headerA);
    // The result is dropped, so the command reports done after Cancel as well as after OK.
    run_field_dialog(window, FILENEWBOX, state, NEW_FILE_COMMENT);
    return outcome::done();
}
