// The text tailer of header types 1 and 2: the data set's descriptive texts (the INFORMATION
// section, owned here) and the lists saved with the data, after the slices, one item a line,
// every line ending CR LF:
//
//   INFORMATION, User=, Date=, Name1=, Name2=, Name3=, Comment=, Formula=, Nucleus=, Path=,
//   END_INFORMATION; then PEAKLIST ... END_PEAKLIST, INTEGRALS ... END_INTEGRALS and
//   MO_LIST ... END_MO_LIST as their owners write them; then END_TAILER.
//
// Type-3 files carry the same lists as "##$" sections of their text header instead.
// The tailer is always found through the file's own header (not headerA, whose point counts may
// have changed since the file was read), so the commands never write into the slices.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "data/cdff_header.h"
#include "data/outcome.h"
#include "data/state.h"
#include "platform/window_handle.h"

// Writes the tailer at the stream's position. 1 when every line went out, else 0.
int write_tailer(std::FILE* stream);
// TA: reads File A's tailer (its "##$" sections for type 3) and hands the sections to their
// owners; refused when there is none, failed when it cannot be read.
outcome read_tailer(HWND window);
// The same for the native file at `path`: FileRead reads the tailer of the file it has just read.
int read_tailer_of_file(HWND window, const char* path);
// Sets the stream to the tailer offset that the file's own binary header gives. 1 or 0.
int seek_tailer(std::FILE* stream);

// form 1: the INFORMATION section; form 0: the values alone, one a line, the nuclei without
// "Nucleus=", the path as file name and extension. 1 when every line was written.
int write_information_section(std::FILE* stream, int form);
// The nucleus line of headerA with its CR LF: "1H, 13C, n/a\r\n" (nucleus 4 only when set).
// `text` holds at least NUCLEUS_LINE_SIZE characters.
constexpr int NUCLEUS_LINE_SIZE = 4 * NUCLEUS_NAME_MAX + 16;
void format_nuclei(char* text);
// Reads key=value lines into headerA up to END_INFORMATION; with `search` set it first looks for
// the INFORMATION line (0 when END_TAILER or the end of the file comes first). 1 or 0.
int read_information_section(std::FILE* stream, int search);
// The INFORMATION section of the native file at `path` into headerA. 1 when it was reached.
int read_information_of_file(HWND window, const char* path);
// Names 1 to 3 and the formula empty, the four nuclei a single blank, the path File A's name.
void reset_information_fields();
// The same with an empty path.
void clear_information_fields();
// Removes the lines from one whose first word is `name` (any case) up to the one whose first
// word is `end_name` from the stream's text after `start`; the rest moves up and the stream ends
// after it. Only when headerA has a tailer flag. 1, or 0 when the stream could not be rewritten.
int remove_tailer_section(std::FILE* stream, int64_t start, const char* name, const char* end_name);

// TS: copies File A's tailer into a text file. T+: replaces File A's tailer by the lines of a
// text file. T-: writes File A without its tailer under a new name. Their outcomes (cancelled when
// no file was chosen).
outcome save_tailer(HWND window);
outcome append_tailer(HWND window);
outcome strip_tailer(HWND window);

// The fields of the INFO dialog, by control id.
enum info_control : int {
    INFO_COMMENT = 419,
    INFO_DATE = 420,
    INFO_FORMULA = 421,
    INFO_NAME1 = 422,
    INFO_NAME2 = 423,
    INFO_NAME3 = 424,
    INFO_SPECTROMETER = 425,
    INFO_NUCLEUS1 = 426,
    INFO_NUCLEUS2 = 427,
    INFO_NUCLEUS3 = 428,
    INFO_NUCLEUS4 = 429,
    INFO_PATH = 430,
    INFO_USER = 431,
};

// What the INFO dialog (IF / info, in the shell) does to the live header: every edit is stored at once
// (within the field's size), Cancel puts back what the fields held when the dialog opened.
class info_dialog_state {
   public:
    explicit info_dialog_state(cdff_header& header);
    // The ids of the fields, in the order the dialog fills them.
    static const int* field_ids(int* count);
    // The field's text in the header now; empty for an unknown id.
    std::string text(int id) const;
    // Stores an edit of field `id`; false for an unknown id.
    bool edit(int id, const char* text);
    void cancel();

   private:
    cdff_header& header_;
    cdff_header kept_;
};
