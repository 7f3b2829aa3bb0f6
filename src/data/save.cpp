// The saving commands (see save.h).
#include "data/save.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "data/array.h"
#include "data/cmdlog.h"
#include "data/command_args.h"
#include "data/data_set_kept.h"
#include "data/dataset.h"
#include "data/file.h"
#include "data/file_internal.h"
#include "data/file_stepping.h"
#include "data/filec.h"
#include "data/find_file.h"
#include "data/list_sections.h"
#include "data/open_file.h"
#include "data/path_util.h"
#include "data/scratch_folder.h"
#include "data/services.h"
#include "data/shell_hooks.h"
#include "data/slice.h"
#include "data/tailer.h"
#include "data/text_util.h"

char fileB_title[PATH_SIZE] = "";

namespace {

constexpr const char* UNTITLED = "(untitled)";

void copy_path(char* out, const char* text) {
    std::snprintf(out, PATH_SIZE, "%s", text ? text : "");
}

bool file_there(const char* path) {
    struct stat st;
    return stat(path, &st) == 0;
}

// Point counts of dimensions 2 to 4 and the path text of headerA, put back after a failed save.
struct header_kept {
    int32_t points[3];
    char path[PATH_SIZE];
    header_kept() {
        std::memcpy(points, headerA.points + 1, sizeof points);
        std::memcpy(path, headerA.path, sizeof path);
    }
    void restore_points() const { std::memcpy(headerA.points + 1, points, sizeof points); }
    void restore_path() const { std::memcpy(headerA.path, path, sizeof path); }
};

// The name and title slots, put back when a save fails.
struct names_kept {
    char* name;
    char* title;
    std::string kept_name, kept_title;
    names_kept(char* n, char* t) : name(n), title(t), kept_name(n), kept_title(t) {}
    void restore() const {
        copy_path(name, kept_name.c_str());
        copy_path(title, kept_title.c_str());
    }
};

// Whether save_file shows the dialog for this name slot.
bool dialog_needed(const char* name, int which, int named) {
    const bool stepped = get_name_step_count() != 0;
    if (!macro_running) {
        if (!name[0] || !stepped) return named != 1;
        return !link_running;
    }
    if (named == 1) return false;
    if (which != 0 && which != 1) return true;
    const bool macro_named = which == 0 ? macro_named_fileA() != 0 : macro_named_fileB() != 0;
    return !name[0] || (!macro_named && !stepped);
}

// A part of a data set saved over the file it came from would replace every other slice of it
// (rows, planes and cubes): outside macros and links the user must say so, inside them it is
// refused.
outcome may_replace_2D_file(HWND window, const char* name, const char* fileA, long slices, long held) {
    if (held >= slices || !same_file(name, fileA)) return outcome::done();
    if (is_macro_or_link_running()) {
        if (held == 1)
            return fail_warn(
                "The displayed slice cannot be saved over the 2D file it belongs to:\n%s\n"
                "Its other %ld slices would be lost. Save it under a new name.",
                name, slices - 1);
        return fail_warn(
            "The %ld slices in memory cannot be saved over the file of %ld slices they belong to:\n%s\n"
            "Its other %ld slices would be lost. Save them under a new name, or enter the arrayed\n"
            "mode that holds every slice.",
            held, slices, name, slices - held);
    }
    if (held == 1)
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "The file\n%s\nholds the whole 2D data set of %ld slices.\n"
                      "Saving the displayed slice under this name replaces\n"
                      "all of them by this one slice.\n\nReplace the 2D file?",
                      name, slices);
    else
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "The file\n%s\nholds the whole data set of %ld slices.\n"
                      "Saving the %ld slices in memory under this name replaces\n"
                      "all of them by these.\n\nReplace the file?",
                      name, slices, held);
    if (ask_yes_no(window, "Replace 2D File?", message_buffer) == ID_YES) return outcome::done();
    return outcome::cancelled("The 2D file was kept; the slice was not saved.");
}

// With the configuration against overwriting, a save that asked no dialog must not replace a file
// either (the dialog refuses existing files itself).
outcome overwrite_allowed(const char* name) {
    if (!get_no_overwrite() || !file_there(name)) return outcome::done();
    return fail_with_box(NO_OVERWRITE_MESSAGE);
}

// Writes the data set of `level` to `path`: the current slice at level 0, everything above.
int write_data_set(HWND window, const char* path, int level) {
    if (level == LEVEL_NONE) return FileWrite(window, path, show.cvNMRdata);
    return write_MD_file(window, path);
}

outcome save_under(HWND window, char* name, char* title, int which, int named, const char* fileA) {
    if (!show.cvNMRdata) return fail_with_box("There is no data set to save.");
    if (get_in_find())
        return save_file_in_find(window) ? outcome::done()
                                         : outcome::failed("The data set was not saved.", told_by::status);
    const int level = get_arrayed_level();
    if (level < LEVEL_NONE || level > LEVEL_4D)
        return fail_warn("Saving a file in Arrayed mode level %d is not supported", level);
    const long slices = fileA_slices_in_file(), held = fileA_slices_held(), place = current_slice_place();
    const bool one_of_many = level == LEVEL_NONE && slices > 1;
    if (one_of_many && !is_macro_or_link_running())
        warning_box(
            "2D file in Non Arrayed Mode  ! !\n\n"
            "The displayed file slice\n"
            "will be saved as a 1D file\n"
            "using a new name.\n");

    const header_kept kept;
    const names_kept names(name, title);
    if (level == LEVEL_NONE) headerA.points[1] = headerA.points[2] = headerA.points[3] = 1;
    auto fail = [&](const outcome& why) {
        kept.restore_points();
        kept.restore_path();
        names.restore();
        return why;
    };
    // A file the FindFile walk opened is the user's source: after the walk's end a save with no
    // name of its own asks for one, and inside a macro or link is refused.
    const bool walk_entry = named != 1 && is_walk_entry(name);
    if (walk_entry && is_macro_or_link_running())
        return fail(outcome::failed(std::string("The data set was not saved: ") + name +
                                        " is a file the FindFile walk opened; name the file to save under.",
                                    told_by::status));
    if (walk_entry || dialog_needed(name, which, named)) {
        if (const outcome chosen = save_file_dialog(window, name, title); !chosen)
            return fail(chosen.end() == ending::cancelled
                            ? outcome::cancelled("No file was chosen; the data set was not saved.")
                            : chosen);
    } else {
        if (!name[0])
            return fail(outcome::failed("The data set has no file name to be saved under.", told_by::status));
        if (const outcome allowed = overwrite_allowed(name); !allowed) return fail(allowed);
        title_of(name, title);
    }
    if (const outcome may = may_replace_2D_file(window, name, fileA, slices, held); !may) return fail(may);

    copy_path(headerA.path, name);
    log_command(name);
    if (!write_data_set(window, name, level))
        return fail(
            outcome::failed(std::string("The data set was not saved to ") + name + ".", told_by::status));
    remember_data_dir(name);
    set_window_title(window, title);
    data_modified = 0;
    // Inside a macro or link the warning above was not shown: the reply says what was written.
    if (one_of_many && is_macro_or_link_running()) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "  Slice %ld of %ld saved as a 1D file: %s (ARRAY on, then SA, saves the whole set)",
                      place + 1, slices, name);
        to_command_line(message_buffer);
        note_in_batch(message_buffer + 2);
    } else if (level != LEVEL_NONE && held < slices) {
        // An arrayed level that holds a plane (or cube) of a larger set saves only that.
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "  %ld of the %ld slices of the set saved: %s (the arrayed level that holds every "
                      "slice saves the whole set)",
                      held, slices, name);
        to_command_line(message_buffer);
        note_in_batch(message_buffer + 2);
    }
    // A user's work is saved whatever it holds; the reply says when some of it is no number.
    if (const long bad = nonfinite_points(); bad > 0) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "  Saved %.1900s; %ld of its points are not finite numbers (NaN or infinite).", name,
                      bad);
        to_command_line(message_buffer);
        note_in_batch(message_buffer + 2);
    }
    return outcome::done();
}

// SA and SB: the word names the file (in the data folder when it has no folder of its own).
outcome save_named(HWND window, char* name, char* title, int which) {
    const std::string fileA = fileA_name;  // before SA's word renames it
    const char* word = next_command_token(" \t\r\n");
    const char* command = which ? "SB" : "SA";
    // A file in the run's scratch folder (a batch run's import) is saved under its name in the data
    // folder: the scratch folder goes when the run ends.
    char in_data_folder[PATH_SIZE];
    const bool named = word != nullptr;
    if (!word && in_scratch_folder(name) && compose_in_folder(in_data_folder, data_dir, title).ok())
        word = in_data_folder;
    if (!word) return save_under(window, name, title, which, 0, fileA.c_str());
    if (named) {
        if (const outcome more = no_word_left(command, " \t\r\n"); !more) return more;
    }
    char path[PATH_SIZE];
    if (!command_file_path(path, word))
        return refuse_reply("   %s: the path of \"%.40s\" is too long.", command, word);
    const names_kept names(name, title);
    copy_path(name, path);
    const outcome saved = save_under(window, name, title, which, 1, fileA.c_str());
    if (!saved) names.restore();
    return saved;
}

// Level 0: File A's slices from disk (rows, planes and cubes), behind File A's own header, into
// a new file, the slice at `place` as it is in view (as over File A). The data set is put back
// before the tailer, which carries its texts and lists.
int write_slices_of_fileA(HWND window, const char* path, long place, data_set_kept& kept) {
    // File A's own header becomes headerA; the slices are read from a stream of their own.
    if (!Set_sliceA(0)) {
        kept.restore();
        warning_box("Could get a slice in file A in File_2D_Write.");
        return 0;
    }
    std::FILE* in = std::fopen(fileA_name, "rb");
    cdff_header record;
    const int in_type = in ? get_file_header_type(in) : 0;
    if (!in || in_type == 0 || !read_header_record(in, in_type, record)) {
        if (in) std::fclose(in);
        kept.restore();
        warn("Could not read File A\n%s", fileA_name);
        return 0;
    }
    const int type = get_header_type();  // of the header and of every slice
    // Headers 1 and 2 count the slices of one plane: the planes, cubes and pairs after them would
    // be written where their reader looks for the tailer. Refused before the target is touched,
    // as the arrayed levels are.
    const long slices = get_slice_count(record);
    if (type < 3 && slices > std::max(record.points[1], 1)) {
        std::fclose(in);
        kept.restore();
        warning_box(record.points[3] > 1 ? "4D file writes only supported with header type 3. "
                    : record.points[2] > 1
                        ? "3D file writes only supported with header type 3. "
                        : "PairWise Complex file writes only supported with header type 3. ");
        return 0;
    }
    replacing_file out(path);
    std::FILE* stream = out.open();
    if (!stream) {
        std::fclose(in);
        kept.restore();
        warn("Could not open file. S2   File_2D_Write\n%s", refusal_text(out.error()).c_str());
        return 0;
    }
    bool ok = true;
    if (!write_header(window, stream, headerA, type)) {
        warning_box("Failed writing header. S2   File_2D_Write");
        ok = false;
    }
    // The slice in view goes in its place when it has the file's point count; else the file's
    // own slice does, and the reply says the change in view was not written.
    const bool in_view = place >= 0 && place < slices && kept.header().points[0] == record.points[0];
    for (long k = 0; ok && k < slices; ++k) {
        if (k == place && in_view) {
            if (!write_slice(stream, kept.current(), headerA.points[0], type))
                ok = warn_save_failed("Failed trying to save file\n%s\n", path, errno).result() != 0;
        } else if (seek_to(in, get_slice_offset(k, record)) != 0 || !read_slice(in, show.cvNMRdata, record)) {
            warn("Could not read slice %ld of File A\n%s", k + 1, fileA_name);
            ok = false;
        } else if (!write_slice(stream, show.cvNMRdata, headerA.points[0], type)) {
            ok = warn_save_failed("Failed trying to save file\n%s\n", path, errno).result() != 0;
        }
    }
    std::fclose(in);
    kept.restore();
    if (ok && type < 3) ok = write_tailer(stream) != 0;
    if (!ok) return 0;
    if (!out.commit())
        return warn_save_failed("Failed trying to save file\n%s\n", path, out.error()).result();
    if (!in_view) {
        std::snprintf(
            message_buffer, MESSAGE_BUFFER_SIZE,
            "  S2: every slice written as File A holds it; the slice in view (%d points, the file's "
            "%d) is not written: %s",
            kept.header().points[0], record.points[0], path);
        to_command_line(message_buffer);
        note_in_batch(message_buffer + 2);
    }
    return 1;
}

// Level 0: File A's slice at `place` (rows, then planes, then cubes) replaced by the current
// data, through File C; every other slice of File A stays as it is.
int write_slice_into_fileA(HWND window, long place) {
    // A slice of another length would shift every slice after it.
    std::FILE* fileA = std::fopen(fileA_name, "rb");
    cdff_header layout;
    const int type = fileA ? get_file_header_type(fileA) : 0;
    const bool read = type != 0 && read_header_record(fileA, type, layout);
    if (fileA) std::fclose(fileA);
    if (read && layout.points[0] != headerA.points[0]) {
        warn("The displayed slice has %d points, the slices of File A %d.\nFile A was not changed.",
             headerA.points[0], layout.points[0]);
        return 0;
    }
    // File C's own name comes back afterwards.
    const std::string fileC = fileC_name, fileC_file_title = fileC_title;
    int result = 0;
    const long slices = read ? get_slice_count(layout) : 0;
    if (!read || place < 0 || place >= slices) {
        warn("The displayed slice has no place in File A\n%s\nFile A was not changed.", fileA_name);
        return 0;
    }
    if (!open_fileC_append(window, place, fileA_name)) {
        warning_box("Could not open file C in File_2D_Write.");
    } else if (!write_slice_to_fileC()) {
        discard_fileC();
    } else if (close_fileC(window, static_cast<int>(slices))) {
        result = 1;
    }
    if (!fileC_open) {
        copy_path(fileC_name, fileC.c_str());
        copy_path(fileC_title, fileC_file_title.c_str());
    }
    return result;
}

}  // namespace

outcome save_file(HWND window, char* name, char* title, int which, int named) {
    const std::string fileA = fileA_name;
    return save_under(window, name, title, which, named, fileA.c_str());
}

outcome save_file_command(HWND window, const char*) {
    return save_named(window, fileA_name, fileA_title, 0);
}

outcome save_file_B_command(HWND window, const char*) {
    return save_named(window, fileB_name, fileB_title, 1);
}

int save_file_in_find(HWND window) {
    const int level = get_arrayed_level();
    if (level < LEVEL_NONE || level > LEVEL_4D) {
        warn("Tried to do a Save File while in in_find and in Arrayed mode level %d", level);
        return 0;
    }
    char title[PATH_SIZE], target[PATH_SIZE];
    title_of(fileA_name, title);
    // An entry inside a sub-folder of the walk (its "fid") is named by the sub-folder too, so that
    // the results of entries of one name in different folders never replace each other.
    const std::filesystem::path walked =
                                    std::filesystem::path(get_find_target_dir()).parent_path().parent_path(),
                                entry = std::filesystem::path(fileA_name).parent_path();
    const std::string sub_folder =
        entry != walked && entry.parent_path() == walked ? entry.filename().string() + "_" : std::string();
    if (!compose_path(target, {get_find_target_dir(), "$", sub_folder.c_str(), title})) return 0;
    if (level == LEVEL_NONE && !show.cvNMRdata) return 0;
    if (!overwrite_allowed(target)) return 0;
    return write_data_set(window, target, level);
}

outcome save_2D_command(HWND window) {
    if (fileA_slices_in_file() <= 1)
        return refuse_with_box(
            "Not a 2D file.\n\n"
            "Use SA or SB command to\n"
            "save a 1D file.\n");
    char name[PATH_SIZE] = "", title[PATH_SIZE] = "";
    if (const outcome chosen = save_file_dialog(window, name, title); !chosen) {
        const outcome said =
            fail_with_file_box(window, "Could not open File: %s", title[0] ? title : UNTITLED);
        return chosen.end() == ending::cancelled ? said : chosen;
    }
    if (!link_running && get_arrayed_level() == LEVEL_NONE && same_file(name, fileA_name) &&
        ask_yes_no(window, "Update Slice?",
                   "Are you REALLY sure?\n\n"
                   "Slected name has the same name as File A.\n"
                   "Proceeding saves the entire 2D data set\n"
                   "unchanged EXCEPT for modifications made\n"
                   "to the currently displayed slice, which\n"
                   "will be saved as displayed.\n"
                   "\nProceed?") != ID_YES)
        return refuse_with_box("Got a Cancel or No answer.");
    // A part of the data set over File A would lose the rest of it.
    if (get_arrayed_level() != LEVEL_NONE && same_file(name, fileA_name)) {
        if (const outcome may =
                may_replace_2D_file(window, name, fileA_name, fileA_slices_in_file(), fileA_slices_held());
            !may)
            return may;
    }
    if (!File_2D_Write(window, current_slice_place(), name)) return fail_with_box("Error writing 2D file!");
    return outcome::done();
}

int File_2D_Write(HWND window, long slice, const char* path) {
    const int level = get_arrayed_level();
    // Above level 0 the whole data set is in memory (pairs and planes too): it is written whole.
    if (level != LEVEL_NONE) return write_MD_file(window, path);
    if (same_file(path, fileA_name)) return write_slice_into_fileA(window, slice);
    data_set_kept kept;
    if (!kept.held()) {
        warning_box("Could get a slice in file A in File_2D_Write.");
        return 0;
    }
    return write_slices_of_fileA(window, path, slice, kept);
}

int save_LF_simulation(HWND window) {
    char name[PATH_SIZE] = "", title[PATH_SIZE] = "";
    if (!save_file_dialog(window, name, title)) return 0;
    if (!fill_calculated_spectrum()) return 0;
    const fcomplex* spectrum = calculated_spectrum();
    if (!spectrum || !FileWrite(window, name, spectrum)) {
        file_warning_box(window, "Unable to save file: %s", title);
        return 0;
    }
    return 1;
}

int keep_changes_in_new_file(HWND window, char* kept) {
    const int level = get_arrayed_level();
    if (!show.cvNMRdata || level < LEVEL_NONE || level > LEVEL_4D) return 0;
    char base[PATH_SIZE];
    // Kept beside File A, or in the data folder when File A is a scratch file of this run.
    const bool beside = fileA_name[0] && !in_scratch_folder(fileA_name);
    if (!(beside ? compose_path(base, {fileA_name})
                 : compose_in_folder(base, data_dir, fileA_name[0] ? fileA_title : "untitled").ok()))
        return 0;
    for (int n = 1; n <= 99; ++n) {
        const std::string suffix = n == 1 ? ".unsaved" : ".unsaved" + std::to_string(n);
        if (!compose_path(kept, {base, suffix.c_str()})) return 0;
        // The name is taken before it is written, so that a run beside this one never takes it too.
        const int taken = ::open(kept, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (taken < 0) {
            if (errno == EEXIST) continue;
            return 0;
        }
        ::close(taken);
        // The header's path text names the file for as long as it is written.
        const header_kept header;
        copy_path(headerA.path, kept);
        const int written = write_data_set(window, kept, level);
        header.restore_path();
        if (!written) ::unlink(kept);
        return written;
    }
    return 0;
}

int fileA_is_tmp() {
    const char* dot = std::strrchr(fileA_name, '.');
    if (!fileA_name[0] || !dot || dot == fileA_name) return 0;
    return strcasecmp(dot + 1, "tmp") == 0 ? 1 : 0;
}
