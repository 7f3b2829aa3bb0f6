/*
 * Searches a text archive record by record, copies the matching records to a results file, and
 * keeps a list of the CDFF files in a folder. search_MASTER drives the search: read_NDB_record
 * loads the lines of one record, split_NDB_record turns the first ten into fields, and
 * NDB_record_matches tests these and the peak list. The steps pass their data through the three
 * globals below, so their order matters and NDB_criteria must be filled in beforehand. The results
 * and the list are both written through replacing_file and count as done only after its commit.
 */
#include "simulation/archive_db.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "data/file.h"
#include "data/replacing_file.h"
#include "data/services.h"
#include "data/text_util.h"

std::vector<std::string> NDB_record;
ndb_fields NDB_fields;
ndb_criteria NDB_criteria;

namespace {

// Limits the hunt for a record's start: it may stand on the 513th line read at the latest, after
// which the file is refused.
constexpr int MAX_SKIPPED_LINES = 512;

std::string first_word(const std::string& line) {
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) return {};
    const size_t end = line.find(' ', start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool first_word_is(const std::string& line, const char* word) {
    return strcasecmp(first_word(line).c_str(), word) == 0;
}

std::string field(const std::string& text) {
    return text.substr(0, NDB_FIELD_SIZE - 1);
}

// The words of a text, separated by any of `separators`.
std::vector<std::string> words_of(const std::string& text, const char* separators) {
    std::vector<std::string> words;
    size_t at = 0;
    while ((at = text.find_first_not_of(separators, at)) != std::string::npos) {
        const size_t end = text.find_first_of(separators, at);
        words.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end;
    }
    return words;
}

std::string name_and_extension(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool has(const std::string& text, const std::string& criterion) {
    return contains_nocase(criterion.c_str(), text.c_str()) != 0;
}

std::string in_folder(const std::string& folder, const char* name) {
    return (std::filesystem::path(folder) / name).string();
}

}  // namespace

void free_NDB_record() {
    NDB_record.clear();
}

void reset_archive_state() {
    free_NDB_record();
    NDB_fields = ndb_fields{};
    NDB_criteria = ndb_criteria{};
}

// Returns 1 with a record in NDB_record, 0 at the end of the file before a start, -1 when no start
// is found within the limit. A record cut off by the end of the file still counts as 1.
int read_NDB_record(std::FILE* file) {
    free_NDB_record();
    char line[NDB_LINE_SIZE];
    for (int skipped = 0;; ++skipped) {
        if (skipped > MAX_SKIPPED_LINES) return -1;
        if (!read_file_line(line, NDB_LINE_SIZE - 1, file)) return 0;
        if (first_word_is(line, "_Record_#_")) break;
    }
    NDB_record.emplace_back(line);
    while (read_file_line(line, NDB_LINE_SIZE - 1, file)) {
        // An empty field is empty: the line reader's mark for an empty line would match a search
        // for "blank" and show in the result dialog.
        NDB_record.emplace_back(std::strcmp(line, BLANK_LINE_TEXT) == 0 ? "" : line);
        if (first_word_is(line, "_End_Record_#_")) break;
    }
    return 1;
}

int split_NDB_record() {
    // Fields are taken by line position and the last one used is index 9; a shorter record leaves
    // NDB_fields as it was.
    if (NDB_record.size() < 10) return 0;
    ndb_fields f;
    f.record = field(NDB_record[0]);
    f.user = field(NDB_record[1]);
    f.date = field(NDB_record[2]);
    for (int k = 0; k < 3; ++k) f.name[k] = field(NDB_record[3 + k]);
    f.comment = field(NDB_record[6]);
    f.formula = field(NDB_record[7]);
    const std::vector<std::string> nuclei = words_of(NDB_record[8], " ,\r\n");
    // Missing nuclei become a blank: a line "1H, 13C" gives 1H, 13C and two blanks.
    for (int k = 0; k < 4; ++k) f.nucleus[k] = k < static_cast<int>(nuclei.size()) ? field(nuclei[k]) : " ";
    f.file_name = field(NDB_record[9]);
    NDB_fields = f;
    return 1;
}

int match_NDB_shift(const char* shift, const char* plus, const char* minus) {
    const double s = std::atof(shift);
    double p = std::atof(plus), q = std::atof(minus);
    // An absent, zero or negative tolerance becomes 1. Shift 7.2 with plus 0.1 and an empty minus
    // accepts 6.2 to 7.3.
    if (!(p > 0.0)) p = 1.0;
    if (!(q > 0.0)) q = 1.0;
    bool in_peaks = false;
    for (size_t k = 0; k < NDB_record.size(); ++k) {
        const std::string& line = NDB_record[k];
        if (!in_peaks) {
            if (first_word_is(line, "PEAKLIST")) {
                in_peaks = true;
                ++k;  // the column line
            }
            continue;
        }
        if (first_word_is(line, "END_PEAKLIST")) break;
        const std::vector<std::string> words = words_of(line, " ");
        if (words.size() < 2) continue;
        const double v = std::atof(words[1].c_str());
        if (s - q <= v && v <= s + p) return 1;
    }
    return 0;
}

// Each criterion that is filled in counts in used, and in met when the record satisfies it; the
// two must end equal. With no criteria at all nothing matches.
int NDB_record_matches() {
    const ndb_criteria& c = NDB_criteria;
    const ndb_fields& f = NDB_fields;
    int used = 0, met = 0;
    auto text = [&](const std::string& criterion, const std::string& value) {
        if (criterion.empty()) return;
        ++used;
        if (has(value, criterion)) ++met;
    };
    text(c.user, f.user);
    text(c.date, f.date);
    // The folder part is left out, so a folder's name cannot produce a match.
    text(c.file_name, name_and_extension(f.file_name));
    // Each word of the name counts once however many names hold it; a word that is in two names
    // makes up for one found in none only when it comes later.
    for (const std::string& word : words_of(c.name, " ")) {
        ++used;
        for (const std::string& name : f.name)
            if (has(name, word)) ++met;
        if (met > used) met = used;
    }
    text(c.formula, f.formula);
    text(c.comment, f.comment);
    for (int k = 0; k < 4; ++k) text(c.nucleus[k], f.nucleus[k]);
    for (int k = 0; k < 3; ++k) {
        if (c.shift[k].empty()) continue;
        ++used;
        if (match_NDB_shift(c.shift[k].c_str(), c.plus[k].c_str(), c.minus[k].c_str())) ++met;
    }
    return met > 0 && met == used ? 1 : 0;
}

int search_MASTER(const char* master, const char* results) {
    std::FILE* in = open_for_reading(master);
    if (!in) return -1;
    replacing_file out_file(results, false);
    std::FILE* out = out_file.open();
    if (!out) {
        std::fclose(in);
        return -1;
    }
    int found = 0, read = 0;
    // Short records are counted too, so the number in the warning is the record's place in the
    // file.
    for (int count = 1;; ++count) {
        read = read_NDB_record(in);
        if (read != 1) break;
        if (!split_NDB_record()) {
            char text[64];
            std::snprintf(text, sizeof text, "Record # %d is blank", count);
            warning_box(text);
            continue;
        }
        if (!NDB_record_matches()) continue;
        ++found;
        for (const std::string& line : NDB_record) std::fprintf(out, "%s\r\n", line.c_str());
        // The empty line parts the records; read_NDB_record passes over it when looking for the
        // next start.
        std::fputs("\r\n", out);
    }
    free_NDB_record();
    std::fclose(in);
    // Only 0 means the end of the file was reached; -1 stopped early. The commit comes last, so a
    // failed read or write does not reach it.
    if (read != 0 || std::ferror(out) || !out_file.commit()) return -1;
    return found;
}

int write_DB_list(HWND window, const std::string& folder) {
    std::error_code error;
    std::vector<std::string> names;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_directory(error)) continue;
        const std::string name = it->path().filename().string();
        // The list does not name itself, in whatever case its file name is written.
        if (strcasecmp(name.c_str(), NDB_LIST_NAME) == 0) continue;
        names.push_back(name);
    }
    // An error while reading the folder ends the loop, and then no list is written.
    if (error) return 0;
    std::sort(names.begin(), names.end());
    replacing_file list(in_folder(folder, NDB_LIST_NAME).c_str(), false);
    std::FILE* out = list.open();
    if (!out) return 0;
    for (const std::string& name : names)
        if (IsFileCDFF(window, in_folder(folder, name.c_str()).c_str()) > 0)
            std::fprintf(out, "%s\r\n", name.c_str());
    return !std::ferror(out) && list.commit() ? 1 : 0;
}

std::vector<std::string> read_DB_list(const std::string& folder) {
    std::vector<std::string> names;
    std::FILE* in = open_for_reading(in_folder(folder, NDB_LIST_NAME).c_str());
    // A missing list and an empty one look the same to the caller.
    if (!in) return names;
    char line[262];
    while (read_line_skip_empty(line, sizeof line - 1, in)) names.emplace_back(line);
    std::fclose(in);
    return names;
}
