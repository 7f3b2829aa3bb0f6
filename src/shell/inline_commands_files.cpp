// Commands that read files named on the command line (GA, GB, GC), hand files to other services
// (EF, Interleave, ST), read the configuration again and set the header type of new files.
#include <climits>
#include <cstdio>
#include <cstring>

#include "data/cmdlog.h"
#include "data/dataset.h"
#include "data/file.h"
#include "data/filec.h"
#include "data/open_file.h"
#include "data/path_util.h"
#include "data/save.h"
#include "data/services.h"
#include "data/slice.h"
#include "data/sub_words.h"
#include "display/archive_display.h"
#include "processing/slice_edits.h"
#include "processing/tags.h"
#include "shell/config.h"
#include "shell/inline_commands.h"
#include "shell/inline_commands_internal.h"
#include "shell/startup.h"
#include "shell/subroutines.h"
#include "shell/system_commands.h"
#include "simulation/water.h"

using namespace inline_words;

namespace {

void copy_name(char* out, const char* text) {
    std::snprintf(out, PATH_SIZE, "%s", text);
}

// GA and GB: without a word the open dialog (no questions while a macro or link runs and a name
// is set), the name then logged; with a word that file, from the data folder when the word names
// no folder, which a macro has then named. A failed read leaves the names as they were, so that no later save
// writes the data in memory over the file that could not be read.
outcome read_into(HWND window, char* path, char* title) {
    const char* word = next_word();
    if (!word) {
        const outcome opened = open_data_file(window, path, title, 1);
        log_command(path);
        return opened;
    }
    if (const outcome more = no_word_left("GA", SEPARATORS); !more) return more;
    char named[PATH_SIZE];
    if (const outcome composed = command_file_path(named, word); !composed) return composed;
    char kept_path[PATH_SIZE], kept_title[PATH_SIZE];
    copy_name(kept_path, path);
    copy_name(kept_title, title);
    copy_name(path, named);
    const outcome read = read_named_file(window, path, title);
    if (read) {
        // A macro that reads a file by its name has named it, as FILEA or FILEB would: a plain SA
        // or SB saves under that name with no chooser to answer.
        if (macro_running) (path == fileA_name ? macro_named_A : macro_named_B) = 1;
        return read;
    }
    copy_name(path, kept_path);
    copy_name(title, kept_title);
    return read;
}

// GC inside a link: File C's current slice, or the whole file at the first slice (`whole` is then
// set: the result is final). Done to go on with the closing steps.
outcome read_fileC_in_link(HWND window, bool* whole) {
    *whole = slice_index == 0;
    if (*whole) return read_named_file(window, fileC_name, fileC_title);
    if (get_slice(window, fileC_name, slice_index)) return outcome::done();
    return fail_with_box("Slice not found");
}

// GC outside a link: the file chosen in the open dialog. A cancelled dialog changes nothing.
outcome read_fileC_chosen(HWND window) {
    if (!open_file_dialog(window, fileC_name, fileC_title)) return outcome::cancelled("No file was chosen.");
    const outcome read = FileRead(window, fileC_name);
    if (read) return read;
    const outcome told = fail_with_file_box(window, "Could not read file %s!", fileC_title);
    fileC_name[0] = fileC_title[0] = '\0';
    return read.shown() ? read : told;
}

// The tags written to File C; the failure says why (nothing tagged, or File C not written).
outcome write_tags() {
    return save_tags();
}

// ST at level 0: the tags go to File C, which is opened first (asking for its name when it has
// none) when it is not open yet; with nothing tagged nothing is asked or opened.
outcome save_tags_to_fileC(HWND window) {
    if (const outcome tagged = tags_to_save(); !tagged) return tagged;
    if (fileC_open) return write_tags();
    if (!fileC_name[0]) {
        if (const outcome chosen = save_file_dialog(window, fileC_name, fileC_title); !chosen) {
            const outcome told = fail_with_file_box(window, "Could not open File: %s", fileC_title);
            return chosen.shown() ? chosen : told;
        }
    }
    if (const outcome opened = open_fileC(window, fileC_name); !opened) return opened;
    fileC_open = 1;
    if (const outcome written = write_tags(); !written) {
        // File C was opened for these tags: without them it is not written at all.
        discard_fileC();
        return written;
    }
    if (!is_macro_or_link_running()) warning_box("File opened for writing.\n Slice 1 written to file.");
    return outcome::done();
}

outcome save_tags_by_level(HWND window) {
    const int level = get_arrayed_level();
    if (level == LEVEL_COMPLEX || level == LEVEL_3D) return save_tags();
    if (level == LEVEL_NONE) return save_tags_to_fileC(window);
    return refuse_level("ST not supported in Arrayed mode %d", level);
}

}  // namespace

outcome get_file_A_command(HWND window, const char*) {
    return read_into(window, fileA_name, fileA_title);
}

outcome get_file_B_command(HWND window, const char*) {
    return read_into(window, fileB_name, fileB_title);
}

outcome get_file_C_command(HWND window, const char*) {
    bool whole = false;
    const outcome read =
        link_running && fileC_name[0] ? read_fileC_in_link(window, &whole) : read_fileC_chosen(window);
    if (!read || whole) return read;
    remember_file_A_name(fileC_name);
    set_window_title(window, fileC_title);
    data_modified = 1;
    exit_all_subroutines(window);
    return redraw(window);
}

outcome mail_file_command(HWND window, const char*) {
    if (data_modified) return refuse_with_box("The file has changes not saved to disk.\nSave file first.");
    email_file(window, fileA_name);
    return redraw(window);
}

outcome directory_listing_command(HWND window, const char*) {
    const char* folder = next_word();
    if (folder)
        if (const outcome more = no_word_left("DIR2", SEPARATORS); !more) return more;
    return show_directory_listing(window, folder);
}

constexpr const char* WATER_USAGE = "  -- Useage: water <freq> <lifetime> <linewidth>";

outcome water_line_shape_command(HWND window, const char*) {
    const char* word = next_word();
    if (const sub_word* q = question_word(word)) return answer_question("water", *q, WATER_USAGE);
    if (!word) return refuse_reply(WATER_USAGE);
    const char* values[3] = {};
    for (const char*& v : values) v = next_word();
    int redraw_wanted = 0;
    if (const outcome more = no_word_left("water", SEPARATORS); !more) return more;
    const outcome result = water_command(word, values[0], values[1], values[2], &redraw_wanted);
    if (redraw_wanted) redraw_after_command(window);
    return result;
}

outcome interleave_command(HWND window, const char*) {
    const char* first = next_word();
    const char* second = first ? next_word() : nullptr;
    if (!second) return refuse_reply("Usage: Interleave File1 File2");
    if (const outcome more = no_word_left("Interleave", SEPARATORS); !more) return more;
    char path1[PATH_SIZE], path2[PATH_SIZE];
    if (const outcome composed = command_file_path(path1, first); !composed) return composed;
    if (const outcome composed = command_file_path(path2, second); !composed) return composed;
    return interleave_2D_files(window, path1, path2);
}

outcome read_ini_command(HWND window, const char*) {
    if (const char* word = next_word()) {
        if (const outcome more = no_word_left("kavoini", SEPARATORS); !more) return more;
        char named[PATH_SIZE];
        if (const outcome composed = command_file_path(named, word); !composed) return composed;
        copy_name(path_now(ini_path), named);
    }
    // No file to read is a failed command; its warning box says why.
    if (const outcome read = read_ini_file(window); !read) return read;
    return outcome::done();
}

namespace {

enum header_sub_word_code { HEADER_VERSION, HEADER_LENGTH };

constexpr sub_word HEADER_SUB_WORDS[] = {
    {{"?"}, HEADER_VERSION, sub_word_takes::nothing, ""},
    {{"length"}, HEADER_LENGTH, sub_word_takes::nothing, ""},
};

}  // namespace

std::span<const sub_word> header_sub_words() {
    return HEADER_SUB_WORDS;
}

outcome header_command(HWND, const char*) {
    const char* word = next_word();
    if (!word) return reply(" - Current header version is %d", get_header_type());
    if (const sub_word* s = find_sub_word(HEADER_SUB_WORDS, word)) {
        if (const outcome more = no_word_after("header", *s, SEPARATORS); !more) return more;
        if (s->code == HEADER_VERSION) return reply(" - Current header version is %d", get_header_type());
        return reply(" - Header length is %d", static_cast<int>(get_data_offset(headerA)));
    }
    long type = 0;
    if (const outcome read = integer_word("header", word, LONG_MIN, LONG_MAX, &type); !read) return read;
    if (const outcome more = no_word_left("header", SEPARATORS); !more) return more;
    // Only versions 1 to 3 are written; another is refused and the version stays as it is.
    if (type < 1 || type > 3) return refuse_reply("   header %ld: the version must be 1, 2 or 3.", type);
    set_header_type(int(type));
    return reply("  - Header Version set to %d", get_header_type());
}

outcome save_tags_command(HWND window, const char*) {
    begin_wait_cursor();
    const outcome result = save_tags_by_level(window);
    end_wait_cursor();
    return result;
}
