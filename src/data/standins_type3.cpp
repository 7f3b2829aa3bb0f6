// Least stand-ins for services of other subsystems (see standins_type3.h). Section writers write
// an empty section; section readers read up to their end line and note the call.
#include "data/standins_type3.h"

#include <strings.h>

#include <cstdio>

#include "data/cdff_header.h"
#include "data/cmdlog.h"
#include "data/list_sections.h"
#include "data/standins_native12.h"
#include "data/text_util.h"

// Built on the first call and returned by reference, so what a test sets here is what the list
// checks below answer, and the noted calls pile up until the caller clears them.
type3_standin_record& type3_standins() {
    static type3_standin_record record;
    return record;
}

namespace {

// Each && stops at the first write that fails, so 1 means both lines went out with their CR LF;
// after a 0 the start line may already be in the file.
int write_section(std::FILE* file, const char* start, const char* end) {
    return write_text(file, start) && write_text(file, "\r\n") && write_text(file, end) &&
           write_text(file, "\r\n");
}

// The name is noted before anything is read, so the call shows in the record even when the end
// line is missing and the result is 0.
int read_section(std::FILE* file, const char* name, const char* end) {
    type3_standins().calls.push_back(name);
    // Only the length of the end label is compared, ignoring case, so "##$note_end x" also ends a
    // section closed by "##$NOTE_END". Without a match the loop runs until read_file_line gives no
    // more lines.
    char line[201];
    while (read_file_line(line, 200, file))
        if (strncasecmp(line, end, std::char_traits<char>::length(end)) == 0) return 1;
    return 0;
}

}  // namespace

// Analysis.
int16_t has_peak_list() {
    return type3_standins().peak_list;
}
int16_t write_peak_list(std::FILE* file, int16_t mode) {
    if (mode != 1) return write_section(file, "PEAKLIST", "END_PEAKLIST");
    return write_section(file, "##$PEAKLIST", "##$END_PEAKLIST");
}
// Stops only at the "##$" end label, the one write_peak_list writes in mode 1; a plain
// END_PEAKLIST line is read past.
int read_tailer_peak_list(HWND, std::FILE* file) {
    return read_section(file, "PEAKLIST", "##$END_PEAKLIST");
}
int16_t have_integrals() {
    return type3_standins().integrals;
}
int write_integrals(std::FILE* file, int style) {
    if (style != 1) return write_section(file, "INTEGRALS", "END_INTEGRALS");
    return write_section(file, "##$INTEGRALS", "##$END_INTEGRALS");
}
int read_JCAMP_INTEGRALS_section(std::FILE* file) {
    return read_section(file, "INTEGRALS", "##$END_INTEGRALS");
}
int has_buffers() {
    return type3_standins().buffers;
}
int write_buffer_keywords(std::FILE* file) {
    return write_text(file, "##$BUFFER=1=comment=stand-in\r\n");
}
int clear_buffers() {
    type3_standins().calls.push_back("clear");
    return 1;
}
void set_buffer_data_pending(int pending) {
    type3_standins().calls.push_back("pending " + std::to_string(pending));
}
// rest must not be null, as it is appended to a string: "1=a" is noted as "keyword 1=a".
int read_buffer_keyword(char* rest) {
    type3_standins().calls.push_back(std::string("keyword ") + rest);
    return 1;
}

// Display.
int16_t has_Meta_list() {
    return type3_standins().meta_list;
}
int16_t write_Meta_list(std::FILE* file, int mode) {
    if (mode != 1) return write_section(file, "MO_LIST", "END_MO_LIST");
    return write_section(file, "##$MO_LIST", "##$END_MO_LIST");
}
// mode must be the one the section was written with, since the plain and "##$" end labels do not
// match each other.
int read_Meta_list(std::FILE* file, int mode) {
    return read_section(file, "MO_LIST", mode == 1 ? "##$END_MO_LIST" : "END_MO_LIST");
}
int has_notes() {
    return type3_standins().notes;
}
int write_notes(std::FILE* file) {
    return write_section(file, "##$NOTE_START", "##$NOTE_END");
}
int read_notes(HWND, std::FILE* file) {
    return read_section(file, "NOTE", "##$NOTE_END");
}
int has_inserts() {
    return type3_standins().inserts;
}
int write_inserts(std::FILE* file) {
    return write_section(file, "##$INSERT_START", "##$INSERT_END");
}
int read_inserts(HWND, std::FILE* file) {
    return read_section(file, "INSERT", "##$INSERT_END");
}
