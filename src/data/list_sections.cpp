// The owners of the lists saved with the data, and the sections kept while a list has none (see
// list_sections.h).
#include "data/list_sections.h"

#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/file_internal.h"
#include "data/services.h"

namespace {

struct section_names {
    const char* start[2];  // by form; null: no section in that form
    const char* end[2];
    const char* list;     // what the status bar and the boxes call it
    const char* feature;  // the owner's feature, as its pending entries name it
};

constexpr section_names names[LIST_KINDS] = {
    {{"PEAKLIST", "##$PEAKLIST"}, {"END_PEAKLIST", "##$END_PEAKLIST"}, "Peak list", "DP"},
    {{"INTEGRALS", "##$INTEGRALS"}, {"END_INTEGRALS", "##$END_INTEGRALS"}, "Integrals", "ID"},
    {{"MO_LIST", "##$MO_LIST"}, {"END_MO_LIST", "##$END_MO_LIST"}, "Meta Objects", "MO"},
    {{nullptr, "##$NOTE_START"}, {nullptr, "##$NOTE_END"}, "Notes", "Notes"},
    {{nullptr, "##$INSERT_START"}, {nullptr, "##$INSERT_END"}, "Inserts", "Inserts"},
};

// A section read while its kind had no owner: its lines as they were, first and end line included.
struct kept_section {
    bool held = false;
    bool refusal_shown = false;  // a save in the other form has said it leaves the section out
    int form = LIST_FORM_TAILER;
    std::vector<std::string> lines;
};

list_section_owner owners[LIST_KINDS];
kept_section kept[LIST_KINDS];
buffer_list_owner buffers;
calculated_spectrum_source spectrum;
int save_with_buffers = 0;
bool kept_as_read = false;  // every section kept, owner or not

int index_of(list_kind kind) {
    return static_cast<int>(kind);
}
bool valid_form(int form) {
    return form == LIST_FORM_TAILER || form == LIST_FORM_HEADER;
}

// One line of the stream as it is (every byte but the line end), ended by LF, CR LF or CR; false
// at the end of the file.
bool read_raw_line(std::FILE* stream, std::string& line) {
    line.clear();
    int c = std::getc(stream);
    if (c == EOF) return false;
    for (; c != EOF && c != '\n' && c != '\r'; c = std::getc(stream)) line.push_back(static_cast<char>(c));
    if (c == '\r') {
        const int next = std::getc(stream);
        if (next != '\n' && next != EOF) std::ungetc(next, stream);
    }
    return true;
}

// The first word of a line: blanks, tabs and "=" end it.
std::string first_word(const std::string& line) {
    const size_t start = line.find_first_not_of(" \t=");
    if (start == std::string::npos) return {};
    const size_t end = line.find_first_of(" \t=\r\n", start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// A line that no list section can hold: where the binary data begin, or the tailer's end.
bool ends_every_section(const std::string& word, int form) {
    if (form == LIST_FORM_HEADER)
        return strncasecmp(word.c_str(), "##BINARY(", 9) == 0 || strcasecmp(word.c_str(), "##XYDATA") == 0;
    return strcasecmp(word.c_str(), "END_TAILER") == 0;
}

int keep_section(std::FILE* stream, list_kind kind, int form) {
    const section_names& n = names[index_of(kind)];
    kept_section section;
    section.held = true;
    section.form = form;
    section.lines.emplace_back(n.start[form]);
    std::string line;
    for (;;) {
        const int64_t at = ftello(stream);
        if (!read_raw_line(stream, line)) return 0;
        const std::string word = first_word(line);
        if (ends_every_section(word, form)) {
            // The section has no end: what follows is not its content.
            if (at >= 0) fseeko(stream, at, SEEK_SET);
            return 0;
        }
        section.lines.push_back(line);
        if (strcasecmp(word.c_str(), n.end[form]) == 0) break;
    }
    kept[index_of(kind)] = std::move(section);
    if (has_list_section_owner(kind)) return 1;  // kept while its lists are not read
    char note[128];
    std::snprintf(note, sizeof note, "%s kept as read: %s is not available yet", n.list, n.feature);
    to_status_bar(0, note);
    return 1;
}

int write_kept(std::FILE* stream, const kept_section& section) {
    for (const auto& line : section.lines)
        if (std::fwrite(line.data(), 1, line.size(), stream) != line.size() || std::fputs("\r\n", stream) < 0)
            return 0;
    return 1;
}

}  // namespace

void install_list_section(list_kind kind, const list_section_owner& owner) {
    owners[index_of(kind)] = owner;
}

bool has_list_section_owner(list_kind kind) {
    const list_section_owner& o = owners[index_of(kind)];
    return o.has_content && o.write && o.read;
}

void install_buffer_list(const buffer_list_owner& owner) {
    buffers = owner;
}

bool has_buffer_list_owner() {
    return buffers.has_buffers && buffers.write_keywords && buffers.clear && buffers.set_data_pending &&
           buffers.read_keyword && buffers.read_data && buffers.write_data;
}

void install_calculated_spectrum(const calculated_spectrum_source& source) {
    spectrum = source;
}

void remove_list_owners() {
    for (auto& o : owners) o = list_section_owner{};
    buffers = buffer_list_owner{};
    spectrum = calculated_spectrum_source{};
}

int get_save_with_buffers() {
    return save_with_buffers;
}

void set_save_with_buffers(int on) {
    save_with_buffers = on;
}

const char* list_section_start(list_kind kind, int form) {
    return valid_form(form) ? names[index_of(kind)].start[form] : nullptr;
}

const char* list_section_end(list_kind kind, int form) {
    return valid_form(form) ? names[index_of(kind)].end[form] : nullptr;
}

bool find_list_section(const char* word, int form, list_kind* kind) {
    if (!word || !valid_form(form)) return false;
    for (int i = 0; i < LIST_KINDS; ++i) {
        const char* start = names[i].start[form];
        if (start && strcasecmp(word, start) == 0) {
            *kind = static_cast<list_kind>(i);
            return true;
        }
    }
    return false;
}

namespace {

bool owner_holds_list(list_kind kind) {
    return has_list_section_owner(kind) && owners[index_of(kind)].has_content();
}

}  // namespace

int list_section_has_content(list_kind kind, int form) {
    if (!list_section_start(kind, form)) return 0;
    if (owner_holds_list(kind)) return 1;
    return kept[index_of(kind)].held ? 1 : 0;
}

int write_list_section(std::FILE* stream, list_kind kind, int form) {
    if (!list_section_start(kind, form)) return 1;
    if (owner_holds_list(kind)) return owners[index_of(kind)].write(stream, form);
    kept_section& section = kept[index_of(kind)];
    // An owner writes its empty list when asked (the tailer's overwrite of older sections).
    if (!section.held && has_list_section_owner(kind)) return owners[index_of(kind)].write(stream, form);
    if (!section.held) return 1;
    if (section.form == form) return write_kept(stream, section);
    // Said once: undo steps and File C write headers too, and would repeat it at every line.
    if (section.refusal_shown) return 1;
    section.refusal_shown = true;
    const section_names& n = names[index_of(kind)];
    warn(
        "%s read with the data is not saved:\nit cannot be written in this header type until %s is "
        "available.",
        n.list, n.feature);
    return 1;
}

int read_list_section(HWND owner, std::FILE* stream, list_kind kind, int form) {
    if (!list_section_start(kind, form)) return 0;
    if (has_list_section_owner(kind) && !kept_as_read) {
        // The owner's list now holds the file's section: a kept one of an earlier reading goes.
        kept[index_of(kind)] = kept_section{};
        return owners[index_of(kind)].read(owner, stream, form);
    }
    return keep_section(stream, kind, form);
}

void begin_sections_of_new_set() {
    for (auto& k : kept) k = kept_section{};
    for (const auto& o : owners)
        if (o.clear_for_new_set) o.clear_for_new_set();
}

void set_sections_kept_as_read(bool on) {
    kept_as_read = on;
}

bool sections_kept_as_read() {
    return kept_as_read;
}

namespace {
int same_set_rereads = 0;
int sections_left_out_count = 0;
}  // namespace

same_set_reread::same_set_reread() : counted_scope(same_set_rereads) {}

bool rereading_same_set() {
    return same_set_rereads > 0;
}

sections_left_out::sections_left_out() : counted_scope(sections_left_out_count) {}

bool leaving_sections_out() {
    return sections_left_out_count > 0;
}

int list_section_kept(list_kind kind) {
    return kept[index_of(kind)].held ? 1 : 0;
}

int saved_buffers_present() {
    return has_buffer_list_owner() && buffers.has_buffers() ? 1 : 0;
}

int write_saved_buffer_keywords(std::FILE* stream) {
    return has_buffer_list_owner() ? buffers.write_keywords(stream) : 1;
}

void begin_buffer_descriptions() {
    if (has_buffer_list_owner()) buffers.set_data_pending(0);
}

void clear_buffers_for_reading() {
    if (!has_buffer_list_owner()) return;
    buffers.clear();
    buffers.set_data_pending(1);
}

int read_buffer_description(char* rest) {
    return has_buffer_list_owner() ? buffers.read_keyword(rest) : 1;
}

int read_saved_buffer_data(std::FILE* stream) {
    return has_buffer_list_owner() ? buffers.read_data(stream) : 1;
}

int write_saved_buffer_data(std::FILE* stream) {
    return has_buffer_list_owner() ? buffers.write_data(stream) : 1;
}

int fill_calculated_spectrum() {
    if (!spectrum.fill || !spectrum.points) {
        to_status_bar(0, "LF is not available yet");
        return 0;
    }
    return spectrum.fill();
}

fcomplex* calculated_spectrum() {
    return spectrum.points ? spectrum.points() : nullptr;
}

void reset_list_sections() {
    for (auto& k : kept) k = kept_section{};
    save_with_buffers = 0;
}
