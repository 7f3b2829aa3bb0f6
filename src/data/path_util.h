// Splitting and joining of file paths, the remembered data and import folders, and file dates.
// "/" is the folder separator; "\" in paths stored by other systems is accepted as one too.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "data/cdff_header.h"  // PATH_SIZE
#include "data/outcome.h"
#include "data/state.h"

bool is_path_separator(char c);

// Splits path into folder (up to and including its last separator), name and extension (from
// the last dot of the name, which must not be its first character), without consulting the file
// system. Any output may be null.
void split_full_path(const char* path, char* folder, char* name, char* extension);
// As split_full_path on the absolute form of file (relative to the current folder, "." and ".."
// resolved). 0, with every given output emptied, when that cannot be made within PATH_SIZE.
int16_t split_path(const char* file, char* folder, char* name, char* extension);
// out := folder + name + extension, null parts left out; out is left alone when all are null.
// out may be one of the parts and must hold their joined length.
void join_path(char* out, const char* folder, const char* name, const char* extension);
// out := the parts one after another, when together they hold at most PATH_SIZE - 1 characters.
// A longer path is never cut, since a cut path may name another file that then gets read or
// overwritten: the user is told (PATH_TOO_LONG_MESSAGE) and 0 returned with out untouched. Null
// parts count as empty; out may be one of the parts.
int compose_path(char* out, std::initializer_list<const char*> parts);
// The same for a command: done, or failed with the box's text as the reason.
outcome compose_command_path(char* out, std::initializer_list<const char*> parts);
inline constexpr const char* PATH_TOO_LONG_MESSAGE = "Path longer than %d characters refused:\n%.300s";
// A path buffer that start-up fills but that only a later action reads (the manual's page, the
// browser, the scratch file, the import and macro folders) keeps its start value aside until that
// action asks: a run that never asks writes none of the buffer's page. The running macro's name is
// kept so too, as a batch run's macro names itself only in its reports. Every use of such a buffer,
// reading or writing, goes through path_now(buffer), which puts the kept value in at the first use.
// defer_path(buffer, value) keeps `value` for `buffer` (in place of what an earlier call kept);
// defer_composed_path does so for the parts joined, refused as compose_path refuses a path too long
// (the box said, 0 returned, nothing kept).
void defer_path(char* buffer, const std::string& value);
int defer_composed_path(char* buffer, std::initializer_list<const char*> parts);
// `buffer`, holding its start value when one was kept for it and not yet put in.
char* path_now(char* buffer);
// What path_now(buffer) would hold, read without putting a kept value in: for a reader that only
// looks (the exit's clean-up of the scratch folder), which would otherwise write the page to read it.
const char* path_value(const char* buffer);
// Forgets what was kept for `buffer` (a reset that empties it), or for every buffer (null).
void drop_deferred_path(const char* buffer);
// A folder as a name is joined to it: the folder text with a separator at its end, whether or not
// it was written with one (the folders of the configuration, DATADIR, MACRODIR, ..., come either
// way). Empty (the current folder) stays empty.
std::string folder_with_separator(const char* folder);
// `name` in `folder`: folder_with_separator(folder) followed by name.
std::string path_in_folder(const char* folder, const char* name);
// out := path_in_folder(folder, name), refused as compose_command_path refuses a path too long.
outcome compose_in_folder(char* out, const char* folder, const char* name);
// The one rule for a file a command names, whether it reads, writes or codes it: a name with a
// folder stands as typed (a relative one from the current folder, "./set.dat"), a name without one
// lies in `folder`, the data folder unless the command keeps its files elsewhere (RU's macros in
// the macro folder, IM's foreign files in the import folder). Refused as compose_command_path
// refuses a path too long, out untouched.
outcome command_file_path(char* out, const char* name, const char* folder = data_dir);
// The same as a text; empty when the path would be too long (after the box).
std::string command_file_path(const char* name);

// title := the name and extension of `path` (PATH_SIZE), the form the file dialog gives as a title.
void title_of(const char* path, char* title);
// Two paths name one file: the same text, or the same file on disk.
bool same_file(const char* a, const char* b);

// 1 when a separator occurs among the first PATH_SIZE characters of path.
int has_directory(const char* path);
// Removes the last n (1 to 10) components of path; a trailing separator ends the last
// component. 0 when n is out of range or the path has too few levels (it may then be shortened
// by the levels already cut).
int cut_path_levels(char* path, int n);
// For /data/exp1/fid: file := "fid", parent := "exp1", path := "/data/". 0 when a split fails.
int split_experiment_path(char* path, char* parent, char* file);
// data_dir (import_dir) := path up to and including its last separator, or "/" when it has
// none; an empty path changes nothing.
void remember_data_dir(const char* path);
void remember_import_dir(const char* path);

// The last-write time of a file in local time: the locale's date and time forms. Both outputs
// are emptied when the file cannot be opened.
void get_file_date_time(const char* file, char* date, int date_size, char* time, int time_size);
// The date as "Wednesday, December 09 2026": 1 when the file was read and closed, 0 (output
// untouched) when it cannot be opened.
int get_file_date(const char* file, char* date, int size);
// The time alone; emptied when the file cannot be opened.
void get_file_time(const char* file, char* time, int size);

// The path of `name` in `folder` (a folder text ending in a separator, or empty for the current
// folder): the exact name when it is a file there, else the regular file whose name equals it in
// any letter case (the first in byte order when several do, so the choice never depends on the
// order the system lists them in). Empty when there is none. Fixed names the program gives
// (companion files of foreign formats, tables, the configuration file) are looked up this way,
// since they come from systems that spell them in either case.
std::string find_companion(const std::string& folder, const std::string& name);

// The folder `name` in `folder`, found as find_companion finds a file, with a separator at its
// end. Empty when there is none.
std::string find_subfolder(const std::string& folder, const std::string& name);

// find_companion, then fopen with `mode`; null when there is no such file or it does not open.
std::FILE* open_companion(const std::string& folder, const std::string& name, const char* mode);
