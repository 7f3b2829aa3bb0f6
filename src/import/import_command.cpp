#include "import/import_command.h"

#include <stdlib.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "data/byte_order.h"
#include "data/cmdlog.h"
#include "data/command_args.h"
#include "data/dataset.h"
#include "data/file.h"
#include "data/filec.h"
#include "data/handed_rows.h"
#include "data/jcampdxb.h"
#include "data/open_file.h"
#include "data/path_util.h"
#include "data/replacing_file.h"
#include "data/scratch_folder.h"
#include "data/services.h"
#include "data/slice.h"
#include "data/sub_words.h"
#include "data/subroutine_state.h"
#include "data/text_util.h"
#include "data/user_services.h"
#include "import/import_files.h"
#include "import/import_formats.h"
#include "import/tranauto.h"

namespace fs = std::filesystem;

char import_file_name[PATH_SIZE] = {};
char import_file_title[PATH_SIZE] = {};
char import_out_path[IMPORT_PATH_SIZE] = {};
char import_out_title[PATH_SIZE] = {};
char default_import_out_dir[PATH_SIZE] = {};
int import_output_kept = 1;
int bruker_aspect_ri = 0;
int bruker_xwin_ri = 0;
int bruker_unix_bs = 0;

namespace {

constexpr const char* NOT_READ = "Could not read file %s!";
constexpr const char* UNKNOWN_OPTION =
    "   Import %s: the only option is -type <format keyword>; a file's name does not begin with -.";
constexpr int START_MESSAGE_MS = 1500, START_MESSAGE_DEBUG_MS = 5000;
// The most characters of the input's name that the new name keeps.
constexpr int NAME_KEPT = 256;

void copy_text(char* out, size_t size, const char* text) {
    std::snprintf(out, size, "%s", text ? text : "");
}

// ---- The output name ----------------------------------------------------------------------------

// import_out_path := out_dir + (out_name, or "$" + the input's name and extension); the title is
// the name alone. 0, nothing changed, when the path would be too long to be File A's.
int name_output(const char* path, const char* out_name, const char* out_dir) {
    std::string title;
    if (out_name) {
        title = out_name;
    } else {
        char name[PATH_SIZE], ext[PATH_SIZE];
        split_path(path, nullptr, name, ext);
        title += '$';
        title.append(name, std::min(std::strlen(name), size_t{NAME_KEPT}));
        title += ext;
    }
    char out[PATH_SIZE];
    if (!compose_in_folder(out, out_dir, title.c_str())) return 0;
    copy_text(import_out_path, sizeof import_out_path, out);
    copy_text(import_out_title, sizeof import_out_title, title.c_str());
    return 1;
}

// ---- This import's own folder ------------------------------------------------------------------

// A new folder for one import in the run's scratch folder, with its separator: nothing else writes
// there, so what is read back is what this import wrote, and what is written there goes with the
// run (it need not reach the disk). Empty when it cannot be made.
std::string own_import_folder() {
    const std::string scratch = scratch_folder();
    if (scratch.empty()) return {};
    std::string pattern = scratch + "import-XXXXXX";
    if (!mkdtemp(pattern.data())) return {};
    return pattern + "/";
}

// The folder the file takes its place in once read back: the one the configuration names, else,
// in the window, the one the road names; empty in a batch run that names none.
std::string folder_kept_in(const char* out_dir) {
    if (default_import_out_dir[0]) {
        const std::string named = folder_with_separator(default_import_out_dir);
        if (is_dir_writable(named.c_str())) return named;
    }
    return import_output_kept ? folder_with_separator(out_dir) : std::string();
}

// Where the written file is to be kept, asked about as the driver asks about its output: refused
// when the file may not be replaced there (the reason told), cancelled when the user keeps the one
// there.
outcome may_keep_at(HWND window, const char* input, const std::string& target) {
    if (is_import_input(input, target.c_str()))
        return refuse_with_box("Input and Output file names are identical.\nNot allowed!");
    if (!file_exists(target.c_str())) return outcome::done();
    if (get_no_overwrite()) return refuse_with_box(NO_OVERWRITE_MESSAGE);
    if (link_running || get_ImportAskNoQuestions()) return outcome::done();
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Target file name already exists: %s\nOverwrite?",
                  target.c_str());
    if (message_box(window, message_buffer, "Replace?", MB_YES_NO_CANCEL | MB_ICON_QUESTION) == ID_YES)
        return outcome::done();
    return outcome::cancelled("Import: the file " + target + " was kept; nothing was imported.");
}

// `target` := the file `source`, whole or not at all: moved there when it can be (*moved), else
// copied. Refused after telling why.
outcome keep_whole(const char* source, const std::string& target, bool* moved) {
    replacing_file out(target.c_str());
    const bool ok = out.open() != nullptr && out.take_file(source, moved) && out.commit();
    if (ok) return outcome::done();
    return refuse_with_box(formatted_text("Unable to open output file\n%s\nfor writing!\n%s", target.c_str(),
                                          refusal_text(out.error()).c_str())
                               .c_str());
}

void remove_folder(const std::string& folder) {
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
}

// ---- The driver call ----------------------------------------------------------------------------

// The installed services, passed through, keeping the text of the last box that only tells (a
// question is no reason): what a translator says when it refuses its file. Installed for its life.
struct box_keeping_services : user_services {
    user_services& given = installed_user_services();
    std::string last_box;
    box_keeping_services() { install_user_services(this); }
    ~box_keeping_services() override { install_user_services(&given); }
    box_keeping_services(const box_keeping_services&) = delete;
    box_keeping_services& operator=(const box_keeping_services&) = delete;
    HWND main_window() override { return given.main_window(); }
    int message_box(HWND owner, const char* text, const char* caption, unsigned style) override {
        if ((style & 0xF) == MB_OK_ONLY) last_box = text ? text : "";
        return given.message_box(owner, text, caption, style);
    }
    void message_beep(unsigned kind) override { given.message_beep(kind); }
    void to_command_line(const char* text) override { given.to_command_line(text); }
    void to_status_bar(int part, const char* text) override { given.to_status_bar(part, text); }
    void redraw_after_command(HWND window) override { given.redraw_after_command(window); }
    void begin_wait_cursor() override { given.begin_wait_cursor(); }
    void end_wait_cursor() override { given.end_wait_cursor(); }
    bool abort_key_pressed() override { return given.abort_key_pressed(); }
    bool key_down(unsigned key) override { return given.key_down(key); }
    void show_transient_text(HWND window, const char* text, int milliseconds) override {
        given.show_transient_text(window, text, milliseconds);
    }
    void set_window_title(HWND window, const char* file_title) override {
        given.set_window_title(window, file_title);
    }
    int show_file_dialog(HWND owner, const file_dialog_request& request, char* path, char* name,
                         int* error) override {
        return given.show_file_dialog(owner, request, path, name, error);
    }
};

// "Failed to import\n" and the driver's text, which is also the reason the command failed; when
// the driver left no text (it has reported the failure itself, or the user declined), a reason that
// names the file. A translator that refused its file left only the start text: its reason is the
// box it showed, which the failure gives as it stands (the box has been seen).
outcome report_failure(const char* message, const char* path, const std::string& translator_box) {
    constexpr std::string_view START = "Starting translation for ";
    if (!*message)
        return outcome::failed(std::string("Import: ") + path + " was not imported.", told_by::status);
    if (std::string_view(message).starts_with(START)) {
        if (!translator_box.empty()) return outcome::failed(translator_box, told_by::box).as_shown();
        return outcome::failed(
            std::string("Import: the translator could not read ") + path + "; it gave no reason.",
            told_by::status);
    }
    return refuse_with_box(formatted_text("Failed to import\n%s", message).c_str());
}

// The driver's code of the format translated into *code (0 when it failed, with the reason). An
// output in `own_folder` (empty: none) is this import's scratch file.
outcome run_driver(HWND window, const char* path, const char* format, const std::string& own_folder,
                   int16_t* code_out) {
    char input[IMPORT_PATH_SIZE], message[IMPORT_MESSAGE_SIZE] = "";
    copy_text(input, sizeof input, path);
    std::string translator_box;
    int16_t code = 0;
    {
        box_keeping_services boxes;
        code = cdff_main_handing_rows(window, input, import_out_path, path_now(temp_file_path),
                                      format ? format : "", message, static_cast<int16_t>(link_running),
                                      get_debug_messages(), own_folder.c_str());
        translator_box = boxes.last_box;
    }
    *code_out = code;
    if (!code) return report_failure(message, path, translator_box);
    // File A takes the file's name once it has been read back, where it is kept.
    if (!link_running)
        show_import_message(window, message,
                            get_debug_messages() ? START_MESSAGE_DEBUG_MS : START_MESSAGE_MS);
    return outcome::done();
}

// ---- Choosing the file --------------------------------------------------------------------------

bool may_replace_file_A(HWND window) {
    if (!fileA_name[0] || link_running || !data_modified || get_expert_mode()) return true;
    return ask_yes_no(window, "Replace File A",
                      "File A is opened and has been modified.\nOverwrite with imported file?") == ID_YES;
}

bool file_opens(const char* path) {
    std::FILE* f = open_for_reading(path);
    if (f) std::fclose(f);
    return f != nullptr;
}

outcome warn_not_found() {
    const std::string text = std::string("Could not find file - ") + import_file_name;
    return fail_with_box(text.c_str());
}

// The import dialog, where the situation asks for it. Failed after the user cancelled it.
outcome choose_file(HWND window) {
    const bool link = link_running != 0;
    bool ask = !link || !import_file_name[0] || (!macro_running && get_link_pass() == 0);
    if (!ask) return outcome::done();
    if (!link) set_file_dialog_title("Import");
    if (import_file_dialog(window, import_file_name, import_file_title)) return outcome::done();
    if (link && !import_file_name[0]) end_link(window);
    set_file_dialog_title(nullptr);
    return warn_not_found();
}

outcome read_native(HWND window, const char* path) {
    if (const outcome read = read_file_or_tell(window, path, NOT_READ); !read) return read;
    remember_file_A_name(path);
    remember_import_dir(path);
    data_modified = 0;
    set_window_title(window, fileA_title);
    redraw_after_command(window);
    return outcome::done();
}

// The import output folder, when the configuration names one that can be written.
void use_default_out_dir() {
    if (!default_import_out_dir[0]) return;
    char folder[PATH_SIZE];
    if (!compose_in_folder(folder, default_import_out_dir, "")) return;
    if (is_dir_writable(folder)) copy_text(data_dir, sizeof data_dir, folder);
}

// ---- The Bruker corrections ---------------------------------------------------------------------

using point_fix = void (*)(fcomplex* points, long n);

void exchange_parts(fcomplex* points, long n) {
    for (long i = 0; i < n; ++i) points[i] = {points[i].imag(), points[i].real()};
}

float reversed(float value) {
    uint32_t word;
    std::memcpy(&word, &value, sizeof word);
    return swap_float(word);
}
void reverse_bytes(fcomplex* points, long n) {
    for (long i = 0; i < n; ++i) points[i] = {reversed(points[i].real()), reversed(points[i].imag())};
}

point_fix correction_of(int16_t code) {
    const bool aspect =
        code == CODE_BRUKERASPECT || code == CODE_BRUKERASPECTBS || code == CODE_BRUKERETHERNET;
    if (bruker_aspect_ri && aspect) return exchange_parts;
    if (bruker_xwin_ri && (code == CODE_XWINNMR || code == CODE_TOPSPIN)) return exchange_parts;
    if (bruker_unix_bs && code >= CODE_BRUKERUNIX1 && code <= CODE_BRUKERX32_2D) return reverse_bytes;
    return nullptr;
}

}  // namespace

// ---- Settings -----------------------------------------------------------------------------------

void set_import_out_dir(const char* folder) {
    copy_text(default_import_out_dir, sizeof default_import_out_dir, folder);
}
void set_import_output_kept(int kept) {
    import_output_kept = kept;
}
void set_BRUKER_ASPECT_RI(int flag) {
    bruker_aspect_ri = flag;
}
void set_BRUKER_XWIN_RI(int flag) {
    bruker_xwin_ri = flag;
}
void set_BRUKER_UNIX_BS(int flag) {
    bruker_unix_bs = flag;
}

// ---- The import road ----------------------------------------------------------------------------

namespace {

// translate_and_read with the reason it failed.
outcome translate_and_read_file(HWND window, const char* path, const char* out_name, const char* out_dir,
                                const char* format, char* written) {
    const std::string own = own_import_folder();
    const std::string kept_in = own.empty() ? std::string(out_dir ? out_dir : "") : folder_kept_in(out_dir);
    if (!name_output(path, out_name, own.empty() ? out_dir : own.c_str())) {
        remove_folder(own);
        return outcome::failed(std::string("Import: no name could be made for the file written from ") + path,
                               told_by::status);
    }
    if (own.empty() && get_no_overwrite() && file_exists(import_out_path))
        return refuse_with_box(NO_OVERWRITE_MESSAGE);
    log_file_opened(path);
    int16_t code = 0;
    outcome translated = run_driver(window, path, format, own, &code);
    // The file this import wrote (the driver may have named it anew, or taken the input itself),
    // and where it is to stay.
    const bool in_own = !own.empty() && std::strncmp(import_out_path, own.c_str(), own.size()) == 0;
    std::string target;
    if (code && in_own && !kept_in.empty()) target = kept_in + (import_out_path + own.size());
    bool moved = false;
    if (translated && !target.empty()) {
        translated = may_keep_at(window, path, target);
        if (translated) translated = keep_whole(import_out_path, target, &moved);
    }
    if (!translated) {
        drop_handed_rows();
        remove_folder(own);
        return translated;
    }
    // A file moved is the same file under its new name: the rows it handed over go with it.
    const outcome read = FileRead(window, moved ? target.c_str() : import_out_path);
    drop_handed_rows();  // those the read did not take
    if (!read) {
        if (!target.empty()) remove_folder(own);
        return refuse_with_box("Failure to read imported file back from disk.");
    }
    if (!target.empty()) {
        remove_folder(own);  // File A is the kept copy from now on
        copy_text(import_out_path, sizeof import_out_path, target.c_str());
    } else if (!in_own) {
        remove_folder(own);
    }
    remember_file_A_name(import_out_path);
    // A macro's import kept in the folder the configuration names has named File A there, as GA
    // would: a plain SA saves over the kept copy, with no chooser for nobody to answer.
    if (macro_running && !target.empty()) macro_named_A = 1;
    if (const outcome fixed = bruker_ri_fix(window, fileA_name, code); !fixed) return fixed;
    set_window_title(window, import_out_title);
    redraw_after_command(window);
    if (written) copy_text(written, PATH_SIZE, import_out_path);
    return outcome::done();
}

}  // namespace

outcome translate_and_read(HWND window, const char* path, const char* out_name, const char* out_dir,
                           const char* format, char* written) {
    return translate_and_read_file(window, path, out_name, out_dir, format, written);
}

namespace {

// The command's own import: the translator straight, not the road the data layer opens foreign
// files through.
outcome import_here(HWND window, const char* path, const char* out_dir, const char* format) {
    char written[PATH_SIZE] = "";
    const outcome imported = translate_and_read_file(window, path, nullptr, out_dir, format, written);
    if (imported) remember_import(written);
    return imported;
}

}  // namespace

void register_import_road() {
    set_import_reader(translate_and_read);
}

void show_import_message(HWND window, const char* text, int milliseconds) {
    copy_text(message_buffer, MESSAGE_BUFFER_SIZE, text);
    for (char* c = message_buffer; *c; ++c)
        if (*c == '\r' || *c == '\n') *c = ' ';
    keep_printable(message_buffer);
    show_transient_text(window, message_buffer, milliseconds);
}

outcome do_import(HWND window, const char* keyword) {
    use_default_out_dir();
    if (!may_replace_file_A(window))
        return outcome::cancelled("Import: File A was kept; nothing was imported.");
    if (const outcome chosen = choose_file(window); !chosen) return chosen;
    if (!file_opens(import_file_name)) {
        if (!link_running) return warn_not_found();
        end_link(window);
        return refuse_reply("   Could not find file - %s", import_file_name);
    }
    remember_import_dir(import_file_name);
    outcome done;
    // A foreign format the user names is translated as such, even from a file that begins with
    // the native key word (an AII Felix file does).
    const bool named_foreign = keyword && *keyword && !is_native_code(keyword_code(keyword), true);
    switch (named_foreign ? 0 : IsFileCDFF(window, import_file_name)) {
        case 0:
            done = import_here(window, import_file_name, data_dir, keyword);
            break;
        case 1:
            done = read_native(window, import_file_name);
            break;
        case 2:
            done = import_here(window, import_file_name, data_dir, "CDFFINT");
            break;
        case 3:
            done = import_here(window, import_file_name, data_dir, "CDFFUNIX");
            break;
        default:
            return fail_with_file_box(window, NOT_READ, import_file_name);
    }
    if (!done) return done;
    set_file_dialog_title(nullptr);
    return outcome::done();
}

namespace {

// Whether `path` is a native file whose header is of type 3 (a text header before the samples).
bool is_text_header_native(const char* path) {
    std::FILE* file = open_for_reading(path);
    if (!file) return false;
    const bool text = JCAMPDXB_test(file) != 0;
    std::fclose(file);
    return text;
}

// The file named on the command line (in the import folder when the word has no folder),
// translated by `format`'s translator, or by the one its contents name when there is none.
outcome import_named(HWND window, const char* word, const char* format) {
    if (!command_file_path(import_file_name, word, path_now(import_dir)))
        return outcome::failed(std::string("Import: the path of \"") + word + "\" is too long.",
                               told_by::status);
    char name[PATH_SIZE], ext[PATH_SIZE];
    split_path(import_file_name, nullptr, name, ext);
    copy_text(import_file_title, sizeof import_file_title, (std::string(name) + ext).c_str());
    log_command(import_file_name);
    // A native file with a text header has nothing to translate: it is opened as it stands, as the
    // key-word form is, unless another native form is named.
    const bool native_form = format && is_native_code(keyword_code(format), true);
    if ((!format || native_form) && is_text_header_native(import_file_name)) {
        if (!format || strcasecmp(format, "CDFFDOS") == 0) return read_native(window, import_file_name);
        return refuse_reply(
            "   Import: %s is a native file of header type 3 (a text header), not of the %s form; "
            "open it with GA.",
            import_file_name, format);
    }
    return import_here(window, import_file_name, data_dir, format);
}

}  // namespace

namespace {

enum import_sub_word_code { IMPORT_TYPE };

constexpr sub_word IMPORT_SUB_WORDS[] = {
    {{"-type"}, IMPORT_TYPE, sub_word_takes::words, "CDFFDOS ./set.dat"},
};

}  // namespace

std::span<const sub_word> import_sub_words() {
    return IMPORT_SUB_WORDS;
}

outcome import_command(HWND window, const char*) {
    const char* word = next_command_token(ARG_SEPARATORS);
    if (!word) {
        const outcome imported = do_import(window, nullptr);
        if (imported) log_command(import_file_name);
        return imported;
    }
    if (const sub_word* s = find_sub_word(IMPORT_SUB_WORDS, word)) {
        const char* keyword = next_command_token(ARG_SEPARATORS);
        if (!keyword) return refuse_reply("   Import %s: the format keyword is missing.", word);
        if (!keyword_code(keyword) && strcasecmp(keyword, "SR0") != 0 && strcasecmp(keyword, "SR1") != 0)
            return refuse_reply("   Import %s: %s is no format keyword.", word, keyword);
        // A path after the keyword is the file: the chooser asks only when none is given. A path is
        // one word: a word after it is refused rather than dropped.
        if (const char* file = next_command_token(ARG_SEPARATORS)) {
            if (const outcome more = no_word_after("IM", *s); !more) return more;
            return import_named(window, file, keyword);
        }
        return do_import(window, keyword);
    }
    if (word[0] == '-') return refuse_reply(UNKNOWN_OPTION, word);
    if (const outcome more = no_word_left("IM"); !more) return more;
    return import_named(window, word, nullptr);
}

// ---- The Bruker corrections ---------------------------------------------------------------------

namespace {

std::string in_temp_folder(const char* name) {
    char folder[PATH_SIZE];
    split_full_path(path_now(temp_file_path), folder, nullptr, nullptr);
    return std::string(folder) + name;
}

// Every slice of File A, corrected, into File C at `target`.
bool write_corrected(HWND window, const std::string& target, point_fix fix) {
    if (!open_fileC(window, target.c_str())) return false;
    for (long i = 0; i < headerA.points[1]; ++i) {
        const bool written =
            Set_sliceA(i) && (fix(show.cvNMRdata, headerA.points[0]), write_slice_to_fileC());
        if (!written) {
            discard_fileC();
            return false;
        }
    }
    return close_fileC(window, -1).ok();
}

// `path` := a copy of `source`, put in place only once it is complete.
bool replace_with_copy(const std::string& source, const char* path) {
    std::error_code ec;
    const fs::path part = std::string(path) + ".kavo-part";
    if (!fs::copy_file(source, part, fs::copy_options::overwrite_existing, ec)) {
        fs::remove(part, ec);
        return false;
    }
    fs::rename(part, path, ec);
    if (ec) fs::remove(part, ec);
    return !ec;
}

}  // namespace

outcome bruker_ri_fix(HWND window, const char* path, int16_t code) {
    const point_fix fix = correction_of(code);
    if (!fix) return outcome::done();
    const auto not_made = [path](const char* why) {
        return outcome::failed(formatted_text("The Bruker correction of %s was not made: %s", path, why),
                               told_by::status);
    };
    std::error_code ec;
    const std::string before = in_temp_folder("B4RI.TMP"), corrected = in_temp_folder("BRUKERRI.TMP");
    fs::copy_file(path, before, fs::copy_options::overwrite_existing, ec);
    if (ec) return not_made(("the copy as read could not be kept as " + before).c_str());
    fs::remove(corrected, ec);  // the last correction's copy, which File C may not overwrite
    if (!write_corrected(window, corrected, fix))
        return not_made(("the corrected copy " + corrected + " could not be written").c_str());
    if (!replace_with_copy(corrected, path))
        return not_made("the corrected copy could not be put in its place");
    // A read that fails has shown its box, which is the reason.
    return FileRead(window, path);
}
