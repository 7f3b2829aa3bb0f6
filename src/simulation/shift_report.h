// The search report: the hits of a shift search as an HTML page, "!hits.htm" in the data folder,
// which the configured web browser is then started on. The page is a preformatted listing: a
// heading with the search and its statistics, a column header and one line for each hit, with the
// compound's formula and name looked up by reference number in the nucleus's names tables. Lines
// inside the listing end with a CR alone; the tag lines around it with CR LF.
#pragma once

#include <cstdio>
#include <string>

#include "data/outcome.h"

struct shift_search;

// Writes the report of a search of `kind` (SEARCH_PATTERN ...) over hit_list. Done when the page
// was written; failed, with the reason, when hit_list is empty or the file cannot be written.
outcome write_hits_report(const shift_search& search, int kind);
// The report's path: "!hits.htm" in shift_report_folder() (found there in any letter case).
std::string hits_report_path();

// The column header of a kind (none for a reference search), as the names flag chooses it.
void write_column_header(bool names_found, int kind, std::FILE* report);

// Starts the browser on the report: "<Browser> <report path>", the path quoted when it holds a
// blank. What went wrong is said by report_WinExec_error. A headless run starts none and looks for
// none: stderr names the report. The launch code.
int start_report_browser();
// Says why a program could not be started (a result below 32); nothing for a started one.
void report_WinExec_error(int result, const char* command_line);
