// The chemical-shift tables and their reader. Each nucleus (carbon-13 and proton) has a main shift
// table and a names table that come with an installation, and a user table of each kind that the
// user keeps, all text files in the data folder under the program folder. A main table may be
// stored enciphered by the table coder (libQEL.so beside the program); a read that asks for
// decoding passes every byte of the file through the coder's decode, in file order, line ends and
// dropped bytes included, so the key stream stays in step with the file.
//
// Every table carries its key word as the first token of line 1. Later lines are rows: leading
// blanks (not tabs) are removed, and an empty line or one that then starts with ";" is a comment.
// Shift-table rows are "key<TAB>ppm<TAB>reference"; names-table rows are "reference formula<TAB>
// name". The searches split rows into fields themselves.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

enum class table_role { main_shift, user_shift, names, user_names };

// The file name of a nucleus's table ("13C" or "1H"); empty for any other nucleus, so that no
// table of it can be opened.
const char* shift_table_file(const char* nucleus, table_role role);
// The key word that line 1 of the named table must carry (file names compared without regard to
// case); null for a file that is none of the tables.
const char* table_keyword(const char* file_name);

// Longest row a search reads, and the names look-up of the report.
inline constexpr int SEARCH_ROW_LIMIT = 200;
inline constexpr int NAMES_ROW_LIMIT = 255;

// The coder library's file name, looked for in the program folder.
inline constexpr const char* CODER_LIBRARY_NAME = "libQEL.so";

// One table open for reading, from its first row to its end. Closing it (destruction) closes the
// file and frees the coder library.
class shift_table {
   public:
    // Opens the table `file_name` in the data folder of the program folder (the folder and the
    // name found in any letter case), positioned after line 1. With `decode` the coder library is
    // loaded and seeded, and every byte is decoded: a missing library means plain reading; a
    // library without its entry points fails ("Could not load necessary DLL decoding functions").
    // Lines are read up to `row_limit` characters. `query_ok`, when given, is the search's own
    // check of its query, made after the file opened and before the coder is seeded; false ends
    // the read (the search has said why). Null after the failure's warning, or at once and
    // silently for a file that is no table. `path`, when given, is the file read in place of the
    // one shift_table_path finds (the site's copy, site_table_path).
    static std::unique_ptr<shift_table> open(const char* file_name, bool decode,
                                             int row_limit = SEARCH_ROW_LIMIT,
                                             const std::function<bool()>& query_ok = {},
                                             const std::string& path = {});
    ~shift_table();
    shift_table(const shift_table&) = delete;
    shift_table& operator=(const shift_table&) = delete;

    // The next row that is not a comment (at most the row limit, the rest of a longer line coming
    // as the next row), leading blanks removed; null at the end of the file. The text stays valid
    // until the next call.
    const char* next_row();
    // The line of the file the last row came from: 1 is the keyword line (a row cut at the row
    // limit counts the rest of its line as a line of its own).
    int line() const { return line_; }
    // Whether the bytes pass through the coder.
    bool decoding() const { return decoder_ != nullptr; }
    const std::string& path() const { return path_; }

   private:
    shift_table() = default;
    bool read_keyword_line(const char* file_name);

    std::FILE* file_ = nullptr;
    void* library_ = nullptr;
    int (*decoder_)(int) = nullptr;
    std::string path_;
    int limit_ = SEARCH_ROW_LIMIT;
    int line_ = 0;
    char row_[NAMES_ROW_LIMIT + 1] = {};
};

// The full path a table is read from. It is looked for first in the data folder (data_dir: where
// the program folder cannot be written, the user's own, seeded with a copy of the shipped tables,
// to which the user may add rows), then in the program folder's data folder (root_path + "data/"
// in any letter case); the name is found in any letter case when the exact spelling is missing.
// Where neither holds it: the program's data folder and the name as given ("data/" when there is
// no such folder).
std::string shift_table_path(const char* file_name);
// The site's copy of a table the user holds a copy of: the program folder's, when the data folder
// is the user's own and both hold the table as two files; empty otherwise. A search reads it after
// the user's copy, so that rows the site adds after the user's copy was made reach the user.
std::string site_table_path(const char* file_name);
// The folder the search report goes to, with its separator: the data folder, which the user may
// write; the program folder's data folder when no data folder is set.
std::string shift_report_folder();
