// The archive database: DB_LIST.NDB (the native data files of a folder, one name a line) and
// _MASTER.NDB (one record per file: "_Record_#_ k", nine information lines, the file's peak list,
// integrals and Meta Objects in their short forms, "_End_Record_#_ k" and two empty lines). A
// search copies the records that meet every criterion given into _Results.NDB. All of it is text
// with CR LF line ends.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/window_handle.h"
#include "simulation/state.h"

constexpr int NDB_LINE_SIZE = 128;  // a record line: at most 127 characters
constexpr int NDB_FIELD_SIZE = 80;  // a record field or a criterion: at most 79 characters
inline constexpr const char* NDB_LIST_NAME = "DB_LIST.NDB";
inline constexpr const char* NDB_MASTER_NAME = "_MASTER.NDB";
inline constexpr const char* NDB_RESULTS_NAME = "_Results.NDB";

// The fields of the record read last (ndb_fields), the criteria (ndb_criteria) and the record
// itself (NDB_record, NDB_fields, NDB_criteria) are simulation state (simulation/state.h).

// The record list emptied, the criteria cleared.
void reset_archive_state();

// Reads the next record into NDB_record: 1, 0 at the end of the file, -1 when 512 lines pass
// without a record's first line.
int read_NDB_record(std::FILE* file);
void free_NDB_record();
// Lines 1 to 10 into NDB_fields: 1, or 0 when the record is shorter.
int split_NDB_record();
// 1 when a peak row of NDB_record lies within shift - minus .. shift + plus (ppm); a range that
// is not positive counts as 1 ppm.
int match_NDB_shift(const char* shift, const char* plus, const char* minus);
// 1 when the record in NDB_fields meets every criterion given (and at least one is given).
int NDB_record_matches();

// Copies the records of `master` that match into `results`: their count, or -1 when a file
// cannot be opened or a read went wrong. A record too short to split is reported and passed over.
int search_MASTER(const char* master, const char* results);

// Writes `folder`/DB_LIST.NDB with the names of the folder's native data files (sorted). 1, or 0
// when the folder cannot be read or the list cannot be written.
int write_DB_list(HWND window, const std::string& folder);
// The names DB_LIST.NDB holds, in order.
std::vector<std::string> read_DB_list(const std::string& folder);
