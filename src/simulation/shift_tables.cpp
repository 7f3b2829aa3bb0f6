/*
 * Maps a nucleus and table role to a file name, finds that file on disk and reads it row by row
 * for the searches. One static list drives both the choice of file and the keyword its first line
 * must carry. Opening a table resolves its path, optionally takes a decoder from a library, lets
 * the caller vet its query and checks the keyword line; rows can then be pulled until null. A
 * user's copy takes precedence over the one in the program's data folder, which can be asked for
 * separately.
 */
#include "simulation/shift_tables.h"

#include <strings.h>

#include <cstring>
#include <filesystem>

#include "data/open_file.h"
#include "data/path_util.h"
#include "data/services.h"
#include "data/text_util.h"
#include "data/user_data_dir.h"
#include "platform/system.h"

namespace {

struct table_entry {
    const char* carbon_file;
    const char* proton_file;
    const char* carbon_keyword;
    const char* proton_keyword;
};

// In the order of table_role.
constexpr table_entry TABLES[] = {
    {"!cppm.txt", "!hppm.enc", "KAVOCarbonShiftTable", "KAVOProtonShiftTable"},
    {"!mycppm.txt", "!myhppm.txt", "MyCarbonShiftTable", "MyProtonShiftTable"},
    {"!cnames.txt", "!hnames.enc", "KAVOCarbonNamesTable", "KAVOProtonNamesTable"},
    {"!mycnames.txt", "!myhnames.txt", "MyCarbonNamesTable", "MyProtonNamesTable"},
};

constexpr const char* KEYWORD_SEPARATORS = " \t\r\n";
constexpr const char* DATA_FOLDER = "data";

void warn(const char* format, const char* value) {
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, format, value);
    warning_box(message_buffer);
}

// The data folder under the program folder, in any letter case; "data/" as the design spells it
// when there is none.
std::string data_folder() {
    const std::string root = root_path;
    const std::string found = find_subfolder(root, DATA_FOLDER);
    return found.empty() ? root + DATA_FOLDER + "/" : found;
}

}  // namespace

// The nucleus is compared with case. Any other nucleus, or null, gives "", which table_keyword
// does not know, so opening that name returns null without a warning.
const char* shift_table_file(const char* nucleus, table_role role) {
    const table_entry& t = TABLES[static_cast<int>(role)];
    if (nucleus && std::strcmp(nucleus, "13C") == 0) return t.carbon_file;
    if (nucleus && std::strcmp(nucleus, "1H") == 0) return t.proton_file;
    return "";
}

const char* table_keyword(const char* file_name) {
    if (!file_name) return nullptr;
    for (const table_entry& t : TABLES) {
        if (strcasecmp(file_name, t.carbon_file) == 0) return t.carbon_keyword;
        if (strcasecmp(file_name, t.proton_file) == 0) return t.proton_keyword;
    }
    return nullptr;
}

std::string shift_table_path(const char* file_name) {
    const std::string program = data_folder();
    for (const std::string& folder : {folder_with_separator(user_data_dir().c_str()), program}) {
        if (folder.empty()) continue;
        const std::string found = find_companion(folder, file_name);
        if (!found.empty()) return found;
    }
    // Found in neither folder: the path is still built, so that the warning in open can name it.
    return program + file_name;
}

std::string site_table_path(const char* file_name) {
    if (!data_dir[0]) return {};
    const std::string own = find_companion(folder_with_separator(data_dir), file_name);
    const std::string site = find_companion(data_folder(), file_name);
    if (own.empty() || site.empty()) return {};
    std::error_code ec;
    // One file reached by two paths counts as no site copy, or its rows would be read twice; a
    // failed comparison is treated the same way.
    if (std::filesystem::equivalent(own, site, ec) || ec) return {};
    return site;
}

std::string shift_report_folder() {
    const std::string user = user_data_dir();
    return user.empty() ? data_folder() : folder_with_separator(user.c_str());
}

std::unique_ptr<shift_table> shift_table::open(const char* file_name, bool decode, int row_limit,
                                               const std::function<bool()>& query_ok,
                                               const std::string& path) {
    // This also guarantees read_keyword_line a keyword that is not null.
    if (!table_keyword(file_name)) return nullptr;
    std::unique_ptr<shift_table> table(new shift_table);
    table->limit_ = (row_limit >= 1 && row_limit <= NAMES_ROW_LIMIT) ? row_limit : NAMES_ROW_LIMIT;
    void (*initialize)() = nullptr;
    if (decode) {
        const std::string library = std::string(root_path) + CODER_LIBRARY_NAME;
        table->library_ = load_library(library.c_str());
        // A library that does not load does not stop the open; one that loads but lacks either
        // function does.
        if (table->library_) {
            initialize = reinterpret_cast<void (*)()>(find_symbol(table->library_, "initialize_coder"));
            table->decoder_ = reinterpret_cast<int (*)(int)>(find_symbol(table->library_, "decode"));
            if (!initialize || !table->decoder_) {
                warning_box("Could not load necessary DLL decoding functions");
                return nullptr;
            }
        }
    }
    table->path_ = path.empty() ? shift_table_path(file_name) : path;
    table->file_ = std::fopen(table->path_.c_str(), "rb");
    if (!table->file_) {
        warn("Could not open/find %s", table->path_.c_str());
        return nullptr;
    }
    // The query is checked once the file is open, so a missing table is reported first, and before
    // the coder is initialized or a line is read.
    if (query_ok && !query_ok()) return nullptr;
    if (initialize) initialize();
    if (!table->read_keyword_line(file_name)) return nullptr;
    return table;
}

shift_table::~shift_table() {
    if (file_) std::fclose(file_);
    free_library(library_);
}

bool shift_table::read_keyword_line(const char* file_name) {
    if (!read_filtered_line(row_, limit_, file_, decoder_)) {
        warn("Unable to read first line of %s file.", file_name);
        return false;
    }
    line_ = 1;
    const size_t start = std::strspn(row_, KEYWORD_SEPARATORS);
    const size_t length = std::strcspn(row_ + start, KEYWORD_SEPARATORS);
    if (length == 0) {
        warn("No Key Word in first line of %s file.", file_name);
        return false;
    }
    const char* keyword = table_keyword(file_name);
    // The lengths must agree too: comparing only the word's own length would let "KAVO" pass for
    // "KAVOCarbonShiftTable". Text after the first word is ignored.
    if (std::strlen(keyword) != length || strncasecmp(row_ + start, keyword, length) != 0) {
        warn("Wrong Key Word in %s file.", file_name);
        return false;
    }
    return true;
}

// The row returned lies in row_ and is overwritten by the next call, so a caller that keeps it
// must copy it. Skipped blank and ";" lines still count in line_.
const char* shift_table::next_row() {
    while (read_filtered_line(row_, limit_, file_, decoder_)) {
        ++line_;
        remove_leading_spaces(row_);
        if (row_[0] != '\0' && row_[0] != ';') return row_;
    }
    return nullptr;
}
