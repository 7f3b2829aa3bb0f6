/*
 * Builds a text database of the data files in a folder, searches it and loads a file from the
 * matches. Indexing reads the listed files one after another into the global data set and writes a
 * record from what is then in memory, so clearing, reading and writing must keep their order. A
 * search takes its criteria from NDB_criteria, which the dialog edits in place, and writes the
 * matches to a results file beside the chosen database; viewing pages through that file by way of
 * NDB_fields. The folder listing at the end stands apart and runs an external script.
 */
#include "display/archive_display.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "analysis/integrals.h"
#include "analysis/peak_list.h"
#include "analysis/peak_list_text.h"
#include "analysis/settings.h"
#include "data/dataset.h"
#include "data/file.h"
#include "data/open_file.h"
#include "data/path_util.h"
#include "data/replacing_file.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/tailer.h"
#include "data/text_util.h"
#include "display/meta_objects.h"
#include "platform/dialog.h"
#include "platform/system.h"
#include "resources/archive_dialogs.h"
#include "simulation/archive_db.h"

namespace {

// Set by search_database and read by view_search_results. While it is empty, in_folder gives the
// bare file name, which is relative to the working directory.
std::string& results_folder() {  // made when first used: a start-up writes nothing here
    static std::string folder;
    return folder;
}

std::string folder_of(const char* path) {
    return std::filesystem::path(path).parent_path().string();
}

// An absolute name replaces the folder, as std::filesystem joins paths: "/a" with "/b/c" gives
// "/b/c".
std::string in_folder(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

// AUTOTAILER on while files are read for the archive, as it was afterwards.
struct tailer_forced {
    // Initialised before the constructor's body sets the flag, so it holds the setting found; the
    // destructor puts that back on every way out of the scope.
    int16_t kept = auto_tailer_read;
    tailer_forced() { auto_tailer_read = 1; }
    ~tailer_forced() { auto_tailer_read = kept; }
};

// Writes the sections that have data between a start and an end line carrying the same number k. A
// failed section does not stop the rest: ok remembers it, and ferror adds any error of the stream
// itself, which also covers the writes whose result is not looked at.
int write_record(std::FILE* out, int k) {
    std::fprintf(out, "_Record_#_ %d\r\n", k);
    int ok = write_information_section(out, 0);
    if (has_peak_list()) ok &= write_peak_list(out, PEAK_TEXT_ARCHIVE) ? 1 : 0;
    if (have_integrals()) ok &= write_integrals(out, INTEGRALS_DATABASE) ? 1 : 0;
    if (has_Meta_list()) write_Meta_list(out, 2);
    std::fprintf(out, "_End_Record_#_ %d\r\n\r\n\r\n", k);
    return ok && !std::ferror(out);
}

// ---- SEARCH_DB -------------------------------------------------------------------------------------

std::string* criterion_of(int id) {
    // The pointer leads into the global criteria, so one lookup serves both filling the dialog and
    // storing what is typed. Null means that the id belongs to no criterion.
    ndb_criteria& c = NDB_criteria;
    switch (id) {
        case SEARCH_DB_USER:
            return &c.user;
        case SEARCH_DB_DATE:
            return &c.date;
        case SEARCH_DB_FILE_NAME:
            return &c.file_name;
        case SEARCH_DB_NAME:
            return &c.name;
        case SEARCH_DB_FORMULA:
            return &c.formula;
        case SEARCH_DB_COMMENT:
            return &c.comment;
        default:
            break;
    }
    if (id >= SEARCH_DB_NUCLEUS_1 && id < SEARCH_DB_NUCLEUS_1 + 4)
        return &c.nucleus[id - SEARCH_DB_NUCLEUS_1];
    // The nine ids run in threes of shift, minus and plus. The sixth, SEARCH_DB_SHIFT_1 + 5, gives
    // k = 1 and which = 2, hence plus[1].
    if (id >= SEARCH_DB_SHIFT_1 && id < SEARCH_DB_SHIFT_1 + 9) {
        const int k = (id - SEARCH_DB_SHIFT_1) / 3, which = (id - SEARCH_DB_SHIFT_1) % 3;
        return which == 0 ? &c.shift[k] : which == 1 ? &c.minus[k] : &c.plus[k];
    }
    return nullptr;
}

// Each id listed must be one criterion_of knows, since the dialog's start uses the pointer without
// testing it.
constexpr int CRITERION_IDS[] = {
    SEARCH_DB_USER,          SEARCH_DB_DATE,          SEARCH_DB_FILE_NAME,   SEARCH_DB_NAME,
    SEARCH_DB_FORMULA,       SEARCH_DB_COMMENT,       SEARCH_DB_NUCLEUS_1,   SEARCH_DB_NUCLEUS_1 + 1,
    SEARCH_DB_NUCLEUS_1 + 2, SEARCH_DB_NUCLEUS_1 + 3, SEARCH_DB_SHIFT_1,     SEARCH_DB_SHIFT_1 + 1,
    SEARCH_DB_SHIFT_1 + 2,   SEARCH_DB_SHIFT_1 + 3,   SEARCH_DB_SHIFT_1 + 4, SEARCH_DB_SHIFT_1 + 5,
    SEARCH_DB_SHIFT_1 + 6,   SEARCH_DB_SHIFT_1 + 7,   SEARCH_DB_SHIFT_1 + 8,
};

void SEARCH_DB_dlg_proc(HWND dialog, const dialog_event& event) {
    // The caller's ndb_criteria, which holds the criteria as they were when the dialog opened; it
    // must live until the dialog ends.
    auto* kept = static_cast<ndb_criteria*>(dialog_param(dialog));
    if (!kept) return;
    switch (event.kind) {
        case DIALOG_INIT:
            *kept = NDB_criteria;
            for (int id : CRITERION_IDS) set_dialog_text(dialog, id, criterion_of(id)->c_str());
            set_dialog_focus(dialog, SEARCH_DB_NAME, true);
            break;
        case DIALOG_EDIT_CHANGED:
            // Typing changes the global criteria at once, cut to NDB_FIELD_SIZE - 1 characters.
            // That is why cancelling has to copy the old ones back.
            if (std::string* c = criterion_of(event.id))
                *c = get_dialog_text(dialog, event.id).substr(0, NDB_FIELD_SIZE - 1);
            break;
        case DIALOG_COMMAND:
            if (event.id == SEARCH_DB_SEARCH || event.id == DIALOG_ID_OK) {
                end_dialog(dialog, 1);
            } else if (event.id == DIALOG_ID_CANCEL) {
                NDB_criteria = *kept;
                end_dialog(dialog, 0);
            }
            break;
        default:
            break;
    }
}

// ---- SEARCH_RESULT ----------------------------------------------------------------------------------

std::string* result_field(int id) {
    // Like criterion_of, but into the fields of the record split last.
    ndb_fields& f = NDB_fields;
    switch (id) {
        case SEARCH_RESULT_RECORD:
            return &f.record;
        case SEARCH_RESULT_USER:
            return &f.user;
        case SEARCH_RESULT_DATE:
            return &f.date;
        case SEARCH_RESULT_COMMENT:
            return &f.comment;
        case SEARCH_RESULT_FORMULA:
            return &f.formula;
        case SEARCH_RESULT_FILE_NAME:
            return &f.file_name;
        default:
            break;
    }
    if (id >= SEARCH_RESULT_NAME_1 && id < SEARCH_RESULT_NAME_1 + 3)
        return &f.name[id - SEARCH_RESULT_NAME_1];
    if (id >= SEARCH_RESULT_NUCLEUS_1 && id < SEARCH_RESULT_NUCLEUS_1 + 4)
        return &f.nucleus[id - SEARCH_RESULT_NUCLEUS_1];
    return nullptr;
}

// As with CRITERION_IDS, result_field must know each of these, because its pointer is used
// untested.
constexpr int RESULT_IDS[] = {
    SEARCH_RESULT_RECORD,        SEARCH_RESULT_USER,          SEARCH_RESULT_DATE,
    SEARCH_RESULT_NAME_1,        SEARCH_RESULT_NAME_1 + 1,    SEARCH_RESULT_NAME_1 + 2,
    SEARCH_RESULT_COMMENT,       SEARCH_RESULT_FORMULA,       SEARCH_RESULT_NUCLEUS_1,
    SEARCH_RESULT_NUCLEUS_1 + 1, SEARCH_RESULT_NUCLEUS_1 + 2, SEARCH_RESULT_NUCLEUS_1 + 3,
    SEARCH_RESULT_FILE_NAME,
};

void SEARCH_RESULT_dlg_proc(HWND dialog, const dialog_event& event) {
    switch (event.kind) {
        case DIALOG_INIT:
            for (int id : RESULT_IDS) set_dialog_text(dialog, id, result_field(id)->c_str());
            break;
        case DIALOG_EDIT_CHANGED:
            // This changes the fields in memory, not the results file. The viewer takes the file
            // name from the same fields, so an edited name is the one loaded.
            if (std::string* f = result_field(event.id))
                *f = get_dialog_text(dialog, event.id).substr(0, NDB_FIELD_SIZE - 1);
            break;
        case DIALOG_COMMAND:
            // The button's id is the dialog's answer, and view_search_results decides by it;
            // cancel answers 0, which ends the paging.
            if (event.id == DIALOG_ID_CANCEL || event.id == SEARCH_RESULT_NEXT ||
                event.id == SEARCH_RESULT_FIRST || event.id == SEARCH_RESULT_LOAD)
                end_dialog(dialog, event.id == DIALOG_ID_CANCEL ? 0 : event.id);
            break;
        default:
            break;
    }
}

}  // namespace

void reset_archive_display() {
    results_folder().clear();
    reset_archive_state();
}

outcome make_DB_list(HWND window) {
    // Indexing reads every file as File A: unsaved changes are not dropped without asking.
    if (!ask_before_replacing_data_set(window))
        return outcome::cancelled("DM: the data set was kept; nothing was indexed.");
    char path[PATH_SIZE] = "", name[PATH_SIZE] = "";
    if (!open_file_dialog(window, path, name))
        return outcome::cancelled("DM: no folder was chosen to index.");
    // The file picked only names the folder; the list is made for the folder as a whole.
    const std::string folder = folder_of(path);
    if (!write_DB_list(window, folder))
        return outcome::failed("DM: the file list of " + folder + " was not written.", told_by::status);
    return make_MASTER_database(window, folder);
}

outcome make_MASTER_database(HWND window, const std::string& folder) {
    const std::vector<std::string> names = read_DB_list(folder);
    if (names.empty() || names[0].empty())
        return outcome::failed("DM: the file list of " + folder + " names no data file.", told_by::status);
    // A copy is needed because the loop below gives File A the name of each file it indexes.
    char kept_name[PATH_SIZE];
    std::snprintf(kept_name, sizeof kept_name, "%s", fileA_name);
    replacing_file master(in_folder(folder, NDB_MASTER_NAME).c_str(), false);
    std::FILE* out = master.open();
    if (!out)
        return outcome::failed("DM: the database of " + folder + " could not be written.", told_by::status);
    int written = 0, ok = 1;
    {
        // The inner scope ends the forced setting right after the loop, before File A is put back.
        tailer_forced tailer;
        for (const std::string& name : names) {
            const std::string path = in_folder(folder, name);
            // Names for which IsFileCDFF gives 0 or less are passed over, so files that would need
            // an import get no record.
            if (IsFileCDFF(window, path.c_str()) <= 0) continue;
            // The record writer takes whatever lists exist. Without this, a file that brings no
            // peaks, integrals or objects would be recorded with those of the file before it.
            clear_peak_list();
            clear_integrals();
            free_Meta_list();
            // A file that cannot be read gets no record: its values would be the last file's.
            remember_file_A_name(path.c_str());
            if (!FileRead(window, path.c_str())) continue;
            // The record names the file it was made from, whatever path its information kept.
            std::snprintf(headerA.path, sizeof headerA.path, "%s", path.c_str());
            // The number rises only for files that were read, so records have no gaps: if the
            // second of three files fails, the third becomes record 2.
            ok &= write_record(out, ++written);
        }
    }
    // One failed record is enough to skip the commit, and the new database is then abandoned as a
    // whole.
    const int committed = ok && master.commit();
    if (!committed) master.abandon();
    // File A is put back whether or not the database was written.
    remember_file_A_name(kept_name);
    if (kept_name[0]) {
        tailer_forced tailer;
        // The data now match the file on disk, so nothing counts as modified.
        if (FileRead(window, kept_name)) data_modified = 0;
    }
    redraw_after_command(window);
    if (!committed)
        return outcome::failed("DM: the database of " + folder + " was not written.", told_by::status);
    return outcome::done();
}

outcome search_database(HWND window) {
    char path[PATH_SIZE] = "", name[PATH_SIZE] = "";
    if (!open_file_dialog(window, path, name)) return outcome::cancelled("DS: no database was chosen.");
    // Set as soon as a database is chosen, so view_search_results looks in this folder even when
    // the search is then cancelled.
    results_folder() = folder_of(path);
    ndb_criteria kept;
    if (run_dialog(window, SEARCH_DB_DIALOG, SEARCH_DB_dlg_proc, &kept) != 1)
        return outcome::cancelled("DS: the search was cancelled.");
    // A negative count is an error, while 0 is an ordinary result that only shows the count.
    const int found = search_MASTER(path, in_folder(results_folder(), NDB_RESULTS_NAME).c_str());
    if (found < 0) return fail_with_box("Error in search routine");
    char text[64];
    std::snprintf(text, sizeof text, "%d matches found", found);
    warning_box(text);
    if (found > 0) return view_search_results(window);
    return outcome::done();
}

outcome view_search_results(HWND window) {
    const std::string results = in_folder(results_folder(), NDB_RESULTS_NAME);
    std::FILE* in = open_for_reading(results.c_str());
    // Nothing to page through is no view: say so, or a batch run would go on as if a file was chosen.
    if (!in) return refuse_reply("   VS: no search results in %s; DS searches first.", results.c_str());
    std::string chosen;
    for (;;) {
        // Paging ends quietly at the first record that cannot be read or split, the end of the
        // file included.
        if (read_NDB_record(in) != 1 || !split_NDB_record()) break;
        const int answer = run_dialog(window, SEARCH_RESULT_DIALOG, SEARCH_RESULT_dlg_proc);
        if (answer == SEARCH_RESULT_LOAD) {
            chosen = NDB_fields.file_name;
            break;
        }
        if (answer == SEARCH_RESULT_FIRST) {
            // Going back to the start of the file makes the next pass read the first record again.
            std::rewind(in);
            continue;
        }
        if (answer != SEARCH_RESULT_NEXT) break;
    }
    std::fclose(in);
    // The chosen name was copied out of NDB_fields in the loop, so it does not depend on the
    // record any more.
    free_NDB_record();
    // Paging through the results without loading one is a view as well.
    if (chosen.empty()) {
        redraw_after_command(window);
        return outcome::done();
    }
    // Asked only once a file is chosen: looking through the results leaves the data set alone.
    if (!ask_before_replacing_data_set(window)) {
        redraw_after_command(window);
        return outcome::cancelled("VS: the data set was kept.");
    }
    const std::string path = in_folder(results_folder(), chosen);
    int read = 0;
    {
        tailer_forced tailer;
        set_peak_info_label(1);
        set_peak_labels_on(1);
        read = FileRead(window, path.c_str()).ok();
        if (read) {
            // File A takes the new name only after a successful read; otherwise it keeps the old
            // one.
            remember_file_A_name(path.c_str());
            data_modified = 0;
        }
        // This has to follow the read, as have_integrals must tell of the data now in memory.
        set_show_integrals(have_integrals() ? 1 : 0);
    }
    redraw_after_command(window);
    return read ? outcome::done() : outcome::failed("VS: " + path + " could not be read.", told_by::status);
}

outcome show_directory_listing(HWND, const char* folder) {
    std::string root = root_path;
    while (!root.empty() && root.back() == '/') root.pop_back();
    // A null or empty folder lists the program's root folder, whose trailing slashes were taken
    // off above.
    const std::string listed = folder && folder[0] ? folder : root;
    const std::string script = in_folder(root, "do_dir");
    const std::string output = in_folder(folder_of(path_now(temp_file_path)), "dir.txt");
    if (!file_exists(script.c_str()))
        return refuse_reply("   No listing script %s: the folder is not listed.", script.c_str());
    // The quotes keep each path one argument when it contains spaces.
    const std::string command = "\"" + script + "\" \"" + listed + "\" \"" + output + "\"";
    if (!launched(start_program(command.c_str(), true)))
        return refuse_reply("   The listing script %s did not start.", script.c_str());
    start_text_editor(output.c_str());
    return outcome::done();
}
