// The text tailer: writer, reader and the INFORMATION section (see tailer.h).
#include "data/tailer.h"

#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "data/cmdlog.h"
#include "data/dataset.h"
#include "data/file.h"
#include "data/file_internal.h"
#include "data/filec.h"
#include "data/jcampdxb.h"
#include "data/list_sections.h"
#include "data/open_file.h"
#include "data/path_util.h"
#include "data/services.h"
#include "data/subroutine_state.h"
#include "data/text_util.h"
#include "data/view_range.h"

int16_t auto_tailer_read = 0;
int16_t auto_tailer_overwrite = 0;

namespace {

constexpr int TAILER_LINE = 127;  // lines of the tailer as TA reads them
constexpr int SEARCH_LINE = 128;  // lines passed over while looking for INFORMATION
constexpr int INFO_LINE = 511;    // key=value lines: a whole path fits
constexpr int REMOVE_LINE = 253;  // lines kept by remove_tailer_section
constexpr const char* NO_TYPE3_TAILER = "No tailers used with header type 3";

void debug_note(const char* text) {
    if (get_debug_messages()) warning_box(text);
}

// The first word of `line` (leading separators skipped) into `word` of `size`; false when the
// line holds none.
bool first_word(const char* line, const char* separators, char* word, size_t size) {
    const char* start = line + std::strspn(line, separators);
    size_t length = std::strcspn(start, separators);
    if (length == 0) return false;
    if (length >= size) length = size - 1;
    std::memcpy(word, start, length);
    word[length] = '\0';
    return true;
}

void copy_text(char* field, size_t size, const char* value) {
    std::snprintf(field, size, "%s", value);
}

// Writes one line of the tailer without its leading blanks.
bool put_line(std::FILE* stream, char* line) {
    remove_leading_spaces(line);
    return write_text(stream, line) != 0;
}

bool put_value(std::FILE* stream, int form, const char* key, const char* value) {
    std::string line = form == 1 ? std::string(key) + "=" + value : std::string(value);
    line += "\r\n";
    return put_line(stream, line.data());
}

// A nucleus name as the tailer writes it: "n/a" stands for none and reads back as none.
void store_nuclei(char* list) {
    char* names[MAX_DIMENSIONS] = {};
    int count = 0;
    for (char *save = nullptr, *word = strtok_r(list, " ,\r\n", &save); word && count < MAX_DIMENSIONS;
         word = strtok_r(nullptr, " ,\r\n", &save))
        names[count++] = word;
    for (int i = 0; i < MAX_DIMENSIONS; ++i) {
        if (names[i] && strcasecmp(names[i], "n/a") != 0)
            set_nucleus_name(headerA, names[i], i + 1);
        else
            headerA.nucleus[i][0] = '\0';
    }
}

// One key=value line of the INFORMATION section into headerA; other keys are ignored.
void store_information(const char* key, char* value) {
    struct text_key {
        const char* key;
        char* field;
        size_t size;
    } const keys[] = {
        {"User", headerA.user, sizeof headerA.user},    {"Date", headerA.date, sizeof headerA.date},
        {"Name1", headerA.name1, sizeof headerA.name1}, {"Name2", headerA.name2, sizeof headerA.name2},
        {"Name3", headerA.name3, sizeof headerA.name3}, {"Formula", headerA.formula, sizeof headerA.formula},
        {"Path", headerA.path, sizeof headerA.path},    {"Comment", headerA.comment, sizeof headerA.comment},
    };
    for (const auto& k : keys)
        if (strcasecmp(key, k.key) == 0) return copy_text(k.field, k.size, value);
    if (strcasecmp(key, "Nucleus") == 0) store_nuclei(value);
}

// The type of the open native file (0 after a refused key word) and, for types 1 and 2, the
// offset of its tailer from its own header; -1 when it has none that lies inside the file.
int64_t locate_tailer(std::FILE* stream, int* type) {
    *type = get_file_header_type(stream);
    if (*type != 1 && *type != 2) return -1;
    cdff_header layout;
    if (!read_header_record(stream, *type, layout)) return -1;
    const int64_t offset = get_tailer_offset(layout);
    const int64_t size = stream_size(stream);
    return (size >= 0 && offset <= size) ? offset : -1;
}

// Copies the lines (at most n characters each) after the input's position, each ended CR LF.
bool copy_lines(std::FILE* in, std::FILE* out, int n) {
    std::vector<char> line(static_cast<size_t>(n) + 1);
    bool ok = true;
    while (ok && read_file_line(line.data(), n, in))
        ok = write_text(out, line.data()) && write_text(out, "\r\n");
    return ok;
}

// Copies the first `bytes` bytes of the input; with `clear_flag` the tailer-flag word is 0.
bool copy_prefix(std::FILE* in, std::FILE* out, int64_t bytes, bool clear_flag) {
    constexpr int64_t FLAG_BYTE = 8 * 4;
    std::vector<char> block(1 << 16);
    if (seek_to(in, 0) != 0) return false;
    for (int64_t done = 0; done < bytes;) {
        const int64_t want = std::min<int64_t>(bytes - done, static_cast<int64_t>(block.size()));
        const size_t n = static_cast<size_t>(want);
        if (std::fread(block.data(), 1, n, in) != n) return false;
        if (clear_flag && done <= FLAG_BYTE && done + want >= FLAG_BYTE + 4)
            std::memset(block.data() + (FLAG_BYTE - done), 0, 4);
        if (std::fwrite(block.data(), 1, n, out) != n) return false;
        done += want;
    }
    return true;
}

outcome warn_not_written(const char* path, int reason) {
    return warn_save_failed("Failed trying to save file\n%s\n", path, reason);
}

// File A opened in `mode` with its tailer located into *stream; refused or failed (after any
// message) when it has none. `command` names the command in a reason nothing was shown for.
outcome open_fileA_tailer(const char* mode, int64_t* offset, std::FILE** stream, const char* command) {
    *stream = std::fopen(fileA_name, mode);
    if (!*stream)
        return outcome::failed(std::string(command) + ": File A could not be opened: " + fileA_name,
                               told_by::status);
    int type = 0;
    *offset = locate_tailer(*stream, &type);
    outcome located;
    if (type == 3)
        located = refuse_with_box(NO_TYPE3_TAILER);
    else if (type != 1 && type != 2)
        located = outcome::failed(
            std::string(command) + ": File A is no data file with a tailer: " + fileA_name, told_by::status);
    else if (*offset < 0)
        located = fail_warn("File A is shorter than its header says:\n%s\nNothing written.", fileA_name);
    if (located) return located;
    std::fclose(*stream);
    *stream = nullptr;
    return located;
}

// File A's folder and name with the extension ".tlr".
void propose_tailer_name(char* path) {
    char folder[PATH_SIZE] = "", name[PATH_SIZE] = "";
    split_full_path(fileA_name, folder, name, nullptr);
    copy_text(path, PATH_SIZE, (std::string(folder) + name + ".tlr").c_str());
}

// Writes `prefix` bytes of File A and then the lines of `text` (n characters each) into `out`,
// which replaces `target` only when complete. Done, or the refusal or failure shown.
outcome write_copy(std::FILE* fileA, int64_t prefix, bool clear_flag, std::FILE* text, int n,
                   replacing_file& out, const char* target) {
    std::FILE* stream = out.open();
    if (!stream) {
        if (const outcome refused = refuse_data_file_reason(out.error()); !refused) return refused;
        return fail_warn("Could not open a file called %s.\nDisk full?\nIn use ?\n%s", target,
                         refusal_text(out.error()).c_str());
    }
    if (!copy_prefix(fileA, stream, prefix, clear_flag) || (text && !copy_lines(text, stream, n)))
        return warn_not_written(target, errno);
    if (!out.commit()) return warn_not_written(target, out.error());
    return outcome::done();
}

}  // namespace

void reset_information_fields() {
    clear_information_fields();
    copy_text(headerA.path, sizeof headerA.path, fileA_name);
}

void clear_information_fields() {
    headerA.name1[0] = headerA.name2[0] = headerA.name3[0] = headerA.formula[0] = '\0';
    for (auto& nucleus : headerA.nucleus) std::strcpy(nucleus, " ");
    headerA.path[0] = '\0';
}

void format_nuclei(char* text) {
    char word[NUCLEUS_NAME_MAX + 1];
    text[0] = '\0';
    for (int i = 0; i < MAX_DIMENSIONS; ++i) {
        const bool named = first_word(headerA.nucleus[i], " ,\t\r\n", word, sizeof word);
        if (i == 3 && !named) break;
        if (i > 0) std::strcat(text, ", ");
        std::strcat(text, named ? word : "n/a");
    }
    std::strcat(text, "\r\n");
}

int write_information_section(std::FILE* stream, int form) {
    char nuclei[NUCLEUS_LINE_SIZE], line[INFO_LINE + 1];
    char name[PATH_SIZE] = "", extension[PATH_SIZE] = "";
    bool ok = form != 1 || write_text(stream, "INFORMATION\r\n");
    const std::pair<const char*, const char*> values[] = {
        {"User", headerA.user},       {"Date", headerA.date},   {"Name1", headerA.name1},
        {"Name2", headerA.name2},     {"Name3", headerA.name3}, {"Comment", headerA.comment},
        {"Formula", headerA.formula},
    };
    for (const auto& [key, value] : values) ok = ok && put_value(stream, form, key, value);
    format_nuclei(nuclei);
    std::snprintf(line, sizeof line, "%s%s", form == 1 ? "Nucleus=" : "", nuclei);
    ok = ok && put_line(stream, line);
    if (form == 1) {
        ok = ok && put_value(stream, form, "Path", headerA.path) && write_text(stream, "END_INFORMATION\r\n");
    } else {
        split_full_path(headerA.path, nullptr, name, extension);
        ok = ok && put_value(stream, form, "Path", (std::string(name) + extension).c_str());
    }
    return ok ? 1 : 0;
}

int read_information_section(std::FILE* stream, int search) {
    char line[INFO_LINE + 1], word[INFO_LINE + 1];
    if (search) {
        for (;;) {
            if (!read_file_line(line, SEARCH_LINE, stream)) return 0;
            if (!first_word(line, " =\r\n", word, sizeof word)) continue;
            if (std::strcmp(word, "INFORMATION") == 0) break;
            if (std::strcmp(word, "END_TAILER") == 0) return 0;
        }
    }
    while (read_file_line(line, INFO_LINE, stream)) {
        if (first_word(line, " =\r\n", word, sizeof word) && strcasecmp(word, "END_INFORMATION") == 0) break;
        char* equals = std::strchr(line, '=');
        if (!equals) continue;
        *equals = '\0';
        store_information(line, equals + 1);
    }
    return 1;
}

int remove_tailer_section(std::FILE* stream, int64_t start, const char* name, const char* end_name) {
    if (headerA.tailer_flag <= 0) return 1;
    if (seek_to(stream, start) != 0) return 0;
    const int64_t size = stream_size(stream);
    if (size >= 0 && size <= start) return 1;  // nothing follows: a fresh file
    std::vector<std::string> kept;
    char line[REMOVE_LINE + 1], word[REMOVE_LINE + 1];
    bool inside = false;
    while (read_file_line(line, REMOVE_LINE, stream)) {
        const bool has_word = first_word(line, " \t\r\n=", word, sizeof word);
        if (!inside && has_word && strcasecmp(word, name) == 0) inside = true;
        if (!inside) kept.emplace_back(line);
        if (inside && has_word && strcasecmp(word, end_name) == 0) inside = false;
    }
    bool ok = seek_to(stream, start) == 0;
    for (const auto& k : kept) ok = ok && write_text(stream, k.c_str()) && write_text(stream, "\r\n");
    // The rewritten text is shorter: what was beyond it would read as a stray section.
    ok = ok && std::fflush(stream) == 0 && ftruncate(fileno(stream), ftello(stream)) == 0;
    return ok ? 1 : 0;
}

int write_tailer(std::FILE* stream) {
    const int64_t start = ftello(stream);
    // Old sections after the position go first, all of them before anything new is written,
    // so the new lines are never read back and rewritten (long lines would be split).
    static const char* const old_sections[][2] = {{"INFORMATION", "END_INFORMATION"},
                                                  {"PEAKLIST", "END_PEAKLIST"},
                                                  {"INTEGRALS", "END_INTEGRALS"},
                                                  {"MO_LIST", "END_MO_LIST"},
                                                  {"END_TAILER", "END_TAILER"}};
    bool ok = start >= 0;
    for (const auto& section : old_sections)
        ok = ok && remove_tailer_section(stream, start, section[0], section[1]);
    ok = ok && write_information_section(stream, 1);
    // The owners' writers answer 0 for an empty list, so their writes are judged by the stream.
    for (list_kind kind : {list_kind::peak_list, list_kind::integrals, list_kind::meta_objects})
        if (ok && (list_section_has_content(kind, LIST_FORM_TAILER) || auto_tailer_overwrite))
            write_list_section(stream, kind, LIST_FORM_TAILER);
    ok = ok && write_text(stream, "END_TAILER\r\n");
    return (ok && std::fflush(stream) == 0 && !std::ferror(stream)) ? 1 : 0;
}

int seek_tailer(std::FILE* stream) {
    int type = 0;
    const int64_t offset = locate_tailer(stream, &type);
    return (offset >= 0 && seek_to(stream, offset) == 0) ? 1 : 0;
}

namespace {

// Hands each section of the tailer after the stream's position to its owner, up to END_TAILER.
int read_sections(HWND window, std::FILE* stream) {
    char line[TAILER_LINE + 1], word[TAILER_LINE + 1];
    if (!read_file_line(line, TAILER_LINE, stream)) {
        debug_note("Could not read first string.");
        return 0;
    }
    do {
        if (!first_word(line, " \t\r\n=", word, sizeof word)) break;
        debug_note(word);
        if (std::strcmp(word, "END_TAILER") == 0) break;
        list_kind kind;
        if (std::strcmp(word, "INFORMATION") == 0) {
            if (!sections_kept_as_read()) read_information_section(stream, 0);
        } else if (find_list_section(word, LIST_FORM_TAILER, &kind) &&
                   std::strcmp(word, list_section_start(kind, LIST_FORM_TAILER)) == 0) {
            read_list_section(window, stream, kind, LIST_FORM_TAILER);
            if (kind == list_kind::integrals && !sections_kept_as_read()) set_show_integrals(1);
        }
    } while (read_file_line(line, TAILER_LINE, stream));
    return 1;
}

}  // namespace

namespace {

// The tailer of the native file at `path` handed to the owners of its sections; why not when there
// is none or it cannot be read (a box in debug mode only: FileRead reads every file's tailer).
outcome tailer_of_file(HWND window, const char* path) {
    const auto refuse = [](const char* text) {
        debug_note(text);
        return outcome::refused(text, told_by::status);
    };
    if (headerA.hdr_type < 3 && headerA.tailer_flag <= 0) return refuse("No tailer detected in file.");
    if (!path || !*path) return refuse("No FileName A.");
    std::FILE* stream = std::fopen(path, "rb");
    if (!stream) return refuse("Could not open File A.");
    // Peaks read from the sections take their relative heights from the range of the current
    // data, which no redraw has worked out yet in a macro or link. Sections only kept as read
    // need no range.
    if (!sections_kept_as_read()) find_data_min_max();
    int type = 0;
    const int64_t offset = locate_tailer(stream, &type);
    outcome read = outcome::refused("No tailer detected in file.", told_by::status);
    if (type == 3)
        read = read_JCAMPDXB_sections(window, stream)
                   ? outcome::done()
                   : outcome::failed("The header sections of File A could not be read.", told_by::status);
    else if (type != 0 && (offset < 0 || seek_to(stream, offset) != 0))
        read = refuse("Could not move to start of tailer.");
    else if (type != 0)
        read = read_sections(window, stream)
                   ? outcome::done()
                   : outcome::failed("The tailer of File A could not be read.", told_by::status);
    std::fclose(stream);
    return read;
}

}  // namespace

int read_tailer_of_file(HWND window, const char* path) {
    return tailer_of_file(window, path).ok();
}

outcome read_tailer(HWND window) {
    return tailer_of_file(window, fileA_name);
}

int read_information_of_file(HWND window, const char* path) {
    if (IsFileCDFF(window, path) != 1) return 0;
    std::FILE* stream = std::fopen(path, "rb");
    if (!stream) return 0;
    const int result = seek_tailer(stream) ? read_information_section(stream, 1) : 0;
    std::fclose(stream);
    return result;
}

outcome save_tailer(HWND window) {
    int64_t offset = 0;
    std::FILE* fileA = nullptr;
    if (const outcome opened = open_fileA_tailer("rb", &offset, &fileA, "TS"); !opened) return opened;
    char path[PATH_SIZE], name[PATH_SIZE] = "";
    propose_tailer_name(path);
    const outcome chosen = save_file_dialog(window, path, name);
    outcome saved = chosen.end() == ending::cancelled
                        ? outcome::cancelled("TS: no file was chosen for the tailer.")
                        : chosen;
    if (chosen && seek_to(fileA, offset) != 0) {
        saved = outcome::failed("TS: the tailer of File A could not be reached.");
    } else if (chosen) {
        replacing_file out(path, user_file::tailer_copy);
        std::FILE* stream = out.open();
        if (!stream)
            saved = warn_cannot_write(path, out.error());
        else if (!copy_lines(fileA, stream, 250))
            saved = warn_not_written(path, errno);
        else if (!out.commit())
            saved = warn_not_written(path, out.error());
        else
            saved = outcome::done();
    }
    std::fclose(fileA);
    return saved;
}

outcome append_tailer(HWND window) {
    if (get_no_overwrite()) return refuse_with_box(NO_OVERWRITE_MESSAGE);
    // Opened for writing too: a read-only File A is refused before anything is asked.
    std::FILE* probe = std::fopen(fileA_name, "r+b");
    if (!probe) return fail_warn("Failed to open %s\nIs it read only?", fileA_name);
    std::fclose(probe);
    int64_t offset = 0;
    std::FILE* fileA = nullptr;
    if (const outcome opened = open_fileA_tailer("rb", &offset, &fileA, "T+"); !opened) return opened;
    char path[PATH_SIZE] = "*.*", title[PATH_SIZE] = "";
    const bool chosen = open_file_dialog(window, path, title);
    std::FILE* text = chosen ? std::fopen(path, "rb") : nullptr;
    outcome appended = chosen ? outcome::failed(std::string("T+: the text file could not be read: ") + path)
                              : outcome::cancelled("T+: no text file was chosen.");
    if (text) {
        // The new tailer replaces the old one whole: no remnant of a longer old tailer stays.
        replacing_file out(fileA_name);
        appended = write_copy(fileA, offset, false, text, TAILER_LINE, out, fileA_name);
        if (appended) headerA.tailer_flag = 1;
        std::fclose(text);
    }
    std::fclose(fileA);
    return appended;
}

outcome strip_tailer(HWND window) {
    int64_t offset = 0;
    std::FILE* fileA = nullptr;
    if (const outcome opened = open_fileA_tailer("rb", &offset, &fileA, "T-"); !opened) return opened;
    char path[PATH_SIZE] = "", name[PATH_SIZE] = "";
    const outcome chosen = save_file_dialog(window, path, name);
    outcome stripped =
        chosen.end() == ending::cancelled ? outcome::cancelled("T-: no file was chosen.") : chosen;
    if (chosen) {
        replacing_file out(path, user_file::stripped_copy);
        stripped = write_copy(fileA, offset, true, nullptr, 0, out, path);
    }
    std::fclose(fileA);
    return stripped;
}

// ---- INFO dialog ----

namespace {

struct info_field {
    int id;
    char* (*text)(cdff_header&);
    size_t size;  // the field's buffer: at most size - 1 characters
    int nucleus;  // 1..4 for the nuclei, else 0
};

constexpr info_field info_fields[] = {
    {INFO_USER, [](cdff_header& h) { return h.user; }, TEXT_SIZE, 0},
    {INFO_DATE, [](cdff_header& h) { return h.date; }, TEXT_SIZE, 0},
    {INFO_NAME1, [](cdff_header& h) { return h.name1; }, TEXT_SIZE, 0},
    {INFO_NAME2, [](cdff_header& h) { return h.name2; }, TEXT_SIZE, 0},
    {INFO_NAME3, [](cdff_header& h) { return h.name3; }, TEXT_SIZE, 0},
    {INFO_COMMENT, [](cdff_header& h) { return h.comment; }, TEXT_SIZE - 1, 0},
    {INFO_FORMULA, [](cdff_header& h) { return h.formula; }, TEXT_SIZE, 0},
    {INFO_SPECTROMETER, [](cdff_header& h) { return h.spectrometer; }, SPECTROMETER_SIZE, 0},
    {INFO_NUCLEUS1, [](cdff_header& h) { return h.nucleus[0]; }, TEXT_SIZE, 1},
    {INFO_NUCLEUS2, [](cdff_header& h) { return h.nucleus[1]; }, TEXT_SIZE, 2},
    {INFO_NUCLEUS3, [](cdff_header& h) { return h.nucleus[2]; }, TEXT_SIZE, 3},
    {INFO_NUCLEUS4, [](cdff_header& h) { return h.nucleus[3]; }, TEXT_SIZE, 4},
    {INFO_PATH, [](cdff_header& h) { return h.path; }, PATH_SIZE, 0},
};

const info_field* find_info_field(int id) {
    for (const auto& f : info_fields)
        if (f.id == id) return &f;
    return nullptr;
}

}  // namespace

info_dialog_state::info_dialog_state(cdff_header& header) : header_(header), kept_(header) {}

const int* info_dialog_state::field_ids(int* count) {
    static const auto ids = [] {
        std::vector<int> v;
        for (const auto& f : info_fields) v.push_back(f.id);
        return v;
    }();
    *count = static_cast<int>(ids.size());
    return ids.data();
}

std::string info_dialog_state::text(int id) const {
    const info_field* f = find_info_field(id);
    return f ? std::string(f->text(header_)) : std::string();
}

bool info_dialog_state::edit(int id, const char* text) {
    const info_field* f = find_info_field(id);
    if (!f) return false;
    char value[PATH_SIZE];
    std::snprintf(value, f->size, "%s", text ? text : "");
    if (f->nucleus)
        set_nucleus_name(header_, value, f->nucleus);
    else
        std::strcpy(f->text(header_), value);
    return true;
}

void info_dialog_state::cancel() {
    for (const auto& f : info_fields) std::strcpy(f.text(header_), f.text(kept_));
}
