// The lists saved with a data set and the subsystems that own them. The data model writes and reads
// native files; the lists inside them belong to others: the peak list and the integrals (analysis),
// the Meta Objects, notes and inserts (display), the buffer list (analysis). Each owner installs its
// handlers here at start-up, before any file is read (the shell's start-up, the test fixtures);
// the tailer (tailer.h) and the type-3 header (jcampdxb.h) reach the lists only through them.
//
// A list section is text, one item a line, in one of two forms:
//
//   kind           tailer form (types 1, 2)     header form (type 3, the "##$" sections)
//   peak_list      PEAKLIST ... END_PEAKLIST     ##$PEAKLIST ... ##$END_PEAKLIST
//   integrals      INTEGRALS ... END_INTEGRALS   ##$INTEGRALS ... ##$END_INTEGRALS
//   meta_objects   MO_LIST ... END_MO_LIST       ##$MO_LIST ... ##$END_MO_LIST
//   notes          -                             ##$NOTE_START ... ##$NOTE_END
//   inserts        -                             ##$INSERT_START ... ##$INSERT_END
//
// An owner installs, for example:
//
//   install_list_section(list_kind::peak_list,
//                        {[] { return int(has_peak_list()); },
//                         [](std::FILE* f, int form) { return int(write_peak_list(f, form)); },
//                         [](HWND w, std::FILE* f, int form) {
//                             return form == LIST_FORM_HEADER ? read_tailer_peak_list(w, f)
//                                                             : read_peak_list_file(w, f);
//                         }});
//
// While a kind has no owner, a section of it that a file holds is read past and kept as it was read
// (the status bar says so), and the writers of that form write it back unchanged, so opening a file
// and saving it again loses nothing. A file read with Auto Tailer Read off keeps its sections so
// too; an owner's list, once it holds something, is written in place of its kept section. A kept section
// cannot be written in the other form; the first save that would need that says so.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/memory.h"
#include "platform/window_handle.h"

enum class list_kind : int { peak_list, integrals, meta_objects, notes, inserts };
constexpr int LIST_KINDS = 5;

// The form a section is written in: the text tailer or the type-3 header.
enum list_form : int { LIST_FORM_TAILER = 0, LIST_FORM_HEADER = 1 };

struct list_section_owner {
    // 1 when the list holds something to save.
    int (*has_content)() = nullptr;
    // Writes the whole section, first and end line included, at the stream's position. 1 or 0.
    int (*write)(std::FILE* stream, int form) = nullptr;
    // Called with the stream just after the section's first line: replaces the list by the
    // section's items and reads up to its end line. 1 or 0.
    int (*read)(HWND owner, std::FILE* stream, int form) = nullptr;
    // Empties the list when another data set comes: set for a list that belongs to the set it
    // was made on (the peak list); null for one that carries to the next set (the integrals).
    void (*clear_for_new_set)() = nullptr;
};

// Makes `owner` (copied) the handler of `kind`; an empty owner leaves the kind without one.
void install_list_section(list_kind kind, const list_section_owner& owner);
bool has_list_section_owner(list_kind kind);

// The buffer list: its descriptions travel as "##$BUFFER=n=key=value" lines of a type-3 header and
// its points as blocks after the slices, both only when the data are saved with buffers.
struct buffer_list_owner {
    int (*has_buffers)() = nullptr;
    // One "##$BUFFER=" line per field of every buffer. 1 or 0.
    int (*write_keywords)(std::FILE* stream) = nullptr;
    // The header reader empties the list at a file's first "##$BUFFER" line.
    void (*clear)() = nullptr;
    // 1 while descriptions have been read whose points are still to come.
    void (*set_data_pending)(int pending) = nullptr;
    // `rest`: what follows "##$BUFFER=" on its line. 1 or 0.
    int (*read_keyword)(char* rest) = nullptr;
    // The blocks after the slices, read and written at the stream's position. 1 or 0.
    int (*read_data)(std::FILE* stream) = nullptr;
    int (*write_data)(std::FILE* stream) = nullptr;
};
void install_buffer_list(const buffer_list_owner& owner);
bool has_buffer_list_owner();

// The line fit's calculated spectrum, which the "Save Digitized Simulation" item writes: `fill`
// computes it (0 when there is none), `points` gives its one point per data point.
struct calculated_spectrum_source {
    int (*fill)() = nullptr;
    fcomplex* (*points)() = nullptr;
};
void install_calculated_spectrum(const calculated_spectrum_source& source);

// Every owner above uninstalled (the program's start, before the owners install theirs).
void remove_list_owners();

// ---- What the data model's readers and writers use ----------------------------------------------

// Saving the buffer list with the data: program-wide, off at start.
int get_save_with_buffers();
void set_save_with_buffers(int on);

// The section lines of a kind in a form; null when the kind has no section in that form.
const char* list_section_start(list_kind kind, int form);
const char* list_section_end(list_kind kind, int form);
// The kind whose section starts with `word` in `form` (any case); false when there is none.
bool find_list_section(const char* word, int form, list_kind* kind);

// 1 when a save in `form` has something of `kind` to write: the owner's list, or a section kept as
// read in that form.
int list_section_has_content(list_kind kind, int form);
// Writes the section of `kind` in `form`: the owner's writer, else the kept section; a kept
// section of the other form is not written and a box says so, once for each section kept. 1 or 0
// (a failed write).
int write_list_section(std::FILE* stream, list_kind kind, int form);
// Reads the section whose first line has just been read: the owner's reader, else the section is
// kept as read. 1 or 0 (no end line before the end of the file or the binary data: nothing kept,
// and the stream is back at the line that ended it).
int read_list_section(HWND owner, std::FILE* stream, list_kind kind, int form);
// 1 while a section of `kind` read without an owner is kept.
int list_section_kept(list_kind kind);

// A new data set comes into File A from a file: the sections kept from the last one are dropped
// and each list that belongs to its set is emptied. The sections of the new file are then read
// into their owners (`into_owners`, Auto Tailer Read on) or kept as read, so that a save that
// finds an owner's list empty writes the file's own section back: opening a file and saving it
// again keeps every list it holds, whether or not its lists were read.
void begin_sections_of_new_set();
// While on, read_list_section keeps every section as read, owner or not (set around the reading
// of a file's sections when Auto Tailer Read is off).
void set_sections_kept_as_read(bool on);
bool sections_kept_as_read();
// A scope counted in `depth` while it lives: what it sets holds while any one of its kind stands.
class counted_scope {
   public:
    counted_scope(const counted_scope&) = delete;
    counted_scope& operator=(const counted_scope&) = delete;

   protected:
    explicit counted_scope(int& depth) : depth_(depth) { ++depth_; }
    ~counted_scope() { --depth_; }

   private:
    int& depth_;
};
// While one lives, FileRead reads File A's own file again after a command rewrote it (a transpose
// or a rewrite through the file): the set stays the same, and so do its lists.
class same_set_reread : counted_scope {
   public:
    same_set_reread();
};
bool rereading_same_set();
// While one lives, the writers of the type-3 header write no list section (a file made of an
// instrument's data holds none of the lists in memory).
class sections_left_out : counted_scope {
   public:
    sections_left_out();
};
bool leaving_sections_out();

// The buffer list for the type-3 header and the blocks after the slices. Without an owner there
// are no buffers to write, and announced ones are passed over.
int saved_buffers_present();
int write_saved_buffer_keywords(std::FILE* stream);
void begin_buffer_descriptions();  // at the start of every type-3 header reading
void clear_buffers_for_reading();  // at a file's first "##$BUFFER" line
int read_buffer_description(char* rest);
int read_saved_buffer_data(std::FILE* stream);
int write_saved_buffer_data(std::FILE* stream);

// save_LF_simulation's spectrum: 1 when the line fit filled it; without the line fit the status
// bar says it is not available yet and 0.
int fill_calculated_spectrum();
fcomplex* calculated_spectrum();

// The kept sections dropped and saving with buffers off (reset_data_state).
void reset_list_sections();
