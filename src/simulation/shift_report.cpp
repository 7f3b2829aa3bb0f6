#include "simulation/shift_report.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include "data/open_file.h"
#include "data/path_util.h"
#include "data/replacing_file.h"
#include "data/services.h"
#include "data/text_util.h"
#include "platform/system.h"
#include "simulation/row_fields.h"
#include "simulation/shift_search.h"
#include "simulation/shift_tables.h"

namespace {

constexpr const char* CR = "\r";
constexpr const char* REPORT_NAME = "!hits.htm";

const char* nucleus_word(const char* nucleus) {
    if (strcasecmp(nucleus, "13C") == 0) return "Carbon";
    if (strcasecmp(nucleus, "1H") == 0) return "Proton";
    return "Unknown Nucleus";
}

// The page title and the listing's heading of a kind; any kind but 2 to 4 is a pattern search.
struct kind_words {
    const char* title;
    const char* heading;
};
kind_words words_of(int kind) {
    switch (kind) {
        case SEARCH_RANGE:
            return {"Chemical Shift Search Range Report", "Chemical Shift Search Range Report"};
        case SEARCH_NAME:
            return {"Name Sub-String Search Report", "Name Sub-String Search Report"};
        case SEARCH_NUMBER:
            return {"Reference # Search Report", "Reference # Report"};
        default:
            return {"Pattern Report", "Pattern Report"};
    }
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// One names table of a report, read once at its first use: its rows by reference number in any
// letter case, the first row of a number winning. A table whose line 1 is missing or lacks its
// key word answers nothing (the wrong key word is said once).
class names_table {
   public:
    struct entry {
        std::string formula, name;
    };

    explicit names_table(const char* file_name) : file_name_(file_name) {
        const std::string path = shift_table_path(file_name);
        file_ = open_for_reading(path.c_str());
        opened_ = file_ != nullptr;
    }
    ~names_table() {
        if (file_) std::fclose(file_);
    }
    names_table(const names_table&) = delete;
    names_table& operator=(const names_table&) = delete;

    bool opened() const { return opened_; }
    // The entry of `reference`; null when it is not there or the table cannot be used.
    const entry* find(const std::string& reference) {
        if (!read_) read_rows();
        if (!usable_) return nullptr;
        const auto found = rows_.find(lower(reference));
        return found == rows_.end() ? nullptr : &found->second;
    }
    bool usable() {
        if (!read_) read_rows();
        return usable_;
    }

   private:
    bool read_key_word(char* line, std::FILE* file) {
        if (!read_filtered_line(line, NAMES_ROW_LIMIT, file, nullptr)) return false;
        row_fields fields(line);
        const auto token = fields.next(" \t\r\n");
        if (!token) return false;
        const char* key_word = table_keyword(file_name_);
        if (key_word && token->size() == std::strlen(key_word) &&
            strncasecmp(token->data(), key_word, token->size()) == 0)
            return true;
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "Wrong key word in %s", file_name_);
        warning_box(message_buffer);
        return false;
    }

    // The rows of one file of the table, after its key word; false when that is wrong.
    bool read_file(std::FILE* file) {
        char line[NAMES_ROW_LIMIT + 1];
        const bool keyed = read_key_word(line, file);
        while (keyed && read_filtered_line(line, NAMES_ROW_LIMIT, file, nullptr)) {
            row_fields fields(line);
            const auto reference = fields.next(" \t");
            if (!reference || (*reference)[0] == ';') continue;
            const auto formula = fields.next("\t");
            const auto name = formula ? fields.next("\t") : std::nullopt;
            rows_.try_emplace(lower(*reference), entry{formula ? std::string(*formula) : "No Formula",
                                                       name ? std::string(*name) : "No Name"});
        }
        return keyed;
    }

    // The user's copy, then the rows the site's copy adds (site_table_path): the user's row of a
    // number wins.
    void read_rows() {
        read_ = true;
        if (!file_) return;
        usable_ = read_file(file_);
        std::fclose(file_);  // a table is read once and not again
        file_ = nullptr;
        const std::string site = usable_ ? site_table_path(file_name_) : std::string();
        if (site.empty()) return;
        if (std::FILE* more = open_for_reading(site.c_str())) {
            read_file(more);
            std::fclose(more);
        }
    }

    const char* file_name_;
    std::FILE* file_ = nullptr;
    bool opened_ = false;
    bool read_ = false;
    bool usable_ = false;
    std::unordered_map<std::string, entry> rows_;
};

// The names table first, then the user names table. A names table that cannot be used ends every
// look-up as not found; a user names table that cannot be used leaves the names table in use.
const names_table::entry* names_lookup(names_table& names, names_table& user_names,
                                       const std::string& reference) {
    if (!names.usable()) return nullptr;
    if (const auto* found = names.find(reference)) return found;
    return user_names.opened() ? user_names.find(reference) : nullptr;
}

void pad(std::FILE* out, long count) {
    for (long k = 0; k < count; ++k) std::fputc(' ', out);
}

long length(const std::string& text) {
    return static_cast<long>(text.size());
}

// Proton shifts are given to two decimals, carbon shifts to one.
int shift_decimals(const char* nucleus) {
    return std::strcmp(nucleus, "Proton") == 0 ? 2 : 1;
}

// The decimals that show `value` as its table gives it: the nucleus's at least, more (up to four)
// where the value has them, so that 99.99 is not shown as 100.0 nor 12.345 as 12.3.
// A table's shift is read into a float: a digit beyond its seven or so is no digit of the table's.
int decimals_of(double value, int least) {
    int d = least;
    for (; d < 4; ++d) {
        const double scaled = value * std::pow(10.0, d);
        if (std::fabs(scaled - std::nearbyint(scaled)) <= std::max(1e-6, std::fabs(scaled) * 1e-6)) break;
    }
    return d;
}

void write_heading(std::FILE* out, const shift_search& search, int kind, const char* nucleus) {
    const int d = shift_decimals(nucleus);
    std::fprintf(out, "<big><big><b>%s %s</b></big></big>%s", nucleus, words_of(kind).heading, CR);
    const shift_hit& first = hit_list.front();
    switch (kind) {
        case SEARCH_RANGE:
            std::fprintf(out, "%s Shift Range is: <b>%6.*f PPM - %6.*f PPM</b>%s%s", nucleus,
                         decimals_of(range_low, d), range_low, decimals_of(range_high, d), range_high, CR,
                         CR);
            std::fprintf(out, "Number of Hits: %8.0d%s", search.hits, CR);
            std::fprintf(out, "Minimum PPM of Hits: %6.*f%s", decimals_of(search.smallest, d),
                         search.smallest, CR);
            std::fprintf(out, "Maximum PPM of Hits: %6.*f%s%s", decimals_of(search.largest, d),
                         search.largest, CR, CR);
            break;
        case SEARCH_NAME:
            std::fprintf(out, "Number of Hits: %8.0d%s%s", search.hits, CR, CR);
            break;
        case SEARCH_NUMBER:
            std::fprintf(out, "Reference # is: <b>%s</b>%s", first.reference.c_str(), CR);
            std::fprintf(out, "Number of Hits: %5.0d%s%s", search.hits, CR, CR);
            break;
        default:
            std::fprintf(out, "Pattern searched is: <b>%s</b>%s%s", first.query.c_str(), CR, CR);
            std::fprintf(out, "Number of Hits: %8.0d%s", search.hits, CR);
            // The mean to the decimals of the hits it is the mean of, so that it lies between them.
            std::fprintf(out, "Averge PPM of Hits: %6.*f%s",
                         std::max(decimals_of(search.smallest, d), decimals_of(search.largest, d)),
                         search.average, CR);
            std::fprintf(out, "Minimum PPM of Hits: %6.*f%s", decimals_of(search.smallest, d),
                         search.smallest, CR);
            std::fprintf(out, "Maximum PPM of Hits: %6.*f%s%s", decimals_of(search.largest, d),
                         search.largest, CR, CR);
            break;
    }
}

// A hit whose compound was found: formula, reference and name in their columns.
void write_named_hit(std::FILE* out, const shift_hit& hit, const names_table::entry& names, int kind,
                     int decimals) {
    if (kind == SEARCH_NAME)
        std::fprintf(out, "%s  ", names.formula.c_str());
    else
        std::fprintf(out, "%6.*f   %s  ", decimals_of(hit.shift, decimals), hit.shift, names.formula.c_str());
    pad(out, 20 - length(names.formula));
    pad(out, 7 - length(hit.reference));
    std::fprintf(out, "%s    %s", hit.reference.c_str(), names.name.c_str());
    pad(out, 40 - length(names.name));
    if (kind == SEARCH_NAME)
        std::fputs(CR, out);
    else
        std::fprintf(out, " %s%s", hit.key.c_str(), CR);
}

// A hit without its compound: the shift and the reference, then the key (after the empty name
// column when the names table was there).
void write_unnamed_hit(std::FILE* out, const shift_hit& hit, bool names_found, int kind, int decimals) {
    std::fprintf(out, "%6.*f     %s", decimals_of(hit.shift, decimals), hit.shift, hit.reference.c_str());
    pad(out, 27 - length(hit.reference));
    if (names_found) pad(out, 40);
    if (names_found && kind == SEARCH_NAME)
        std::fputs(CR, out);
    else
        std::fprintf(out, " %s%s", hit.key.c_str(), CR);
}

}  // namespace

std::string hits_report_path() {
    const std::string folder = shift_report_folder();
    const std::string found = find_companion(folder, REPORT_NAME);
    return found.empty() ? folder + REPORT_NAME : found;
}

void write_column_header(bool names_found, int kind, std::FILE* report) {
    if (kind == SEARCH_NUMBER) return;
    if (kind == SEARCH_NAME)
        std::fprintf(report, "MOLECULAR FORMULA         REF #  NAME%s", CR);
    else if (names_found)
        std::fprintf(
            report,
            "SHIFT    MOLECULAR FORMULA         REF #  NAME                                     PATTERN%s",
            CR);
    else
        std::fprintf(report, "SHIFT      REFERENCE%s", CR);
}

outcome write_hits_report(const shift_search& search, int kind) {
    if (hit_list.empty()) return outcome::failed("The search found nothing to report.", told_by::status);
    const std::string path = hits_report_path();
    replacing_file report(path.c_str(), false);
    const auto not_written = [&](int reason) {
        return outcome::failed(formatted_text("The search report %s could not be written: %s", path.c_str(),
                                              refusal_text(reason).c_str()));
    };
    std::FILE* out = report.open();
    if (!out) return not_written(report.error());
    names_table names(search.names_table), user_names(search.user_names_table);
    const bool names_found = names.opened();
    const char* nucleus = nucleus_word(search.nucleus);
    std::fputs("<html><head>\r\n<META http-equiv=\"Pragma\" content=\"no-cache\">\r\n", out);
    std::fprintf(out, "<title>%s %s</title>\r\n</head>\r\n<body>\r\n<pre>\r\n", nucleus,
                 words_of(kind).title);
    write_heading(out, search, kind, nucleus);
    write_column_header(names_found, kind, out);
    for (const shift_hit& hit : hit_list) {
        // A name hit is a row of a names table: its own formula and name, whichever table it was.
        if (kind == SEARCH_NAME) {
            write_named_hit(out, hit, names_table::entry{hit.formula, hit.name}, kind,
                            shift_decimals(nucleus));
            continue;
        }
        const names_table::entry* entry =
            names_found ? names_lookup(names, user_names, hit.reference) : nullptr;
        if (entry)
            write_named_hit(out, hit, *entry, kind, shift_decimals(nucleus));
        else
            write_unnamed_hit(out, hit, names_found, kind, shift_decimals(nucleus));
    }
    std::fputs("</pre>\r\n</body>\r\n</html>\r\n", out);
    if (std::ferror(out)) {
        report.abandon();
        return not_written(EIO);
    }
    if (!report.commit()) return not_written(report.error());
    return outcome::done();
}

int start_report_browser() {
    const std::string path = hits_report_path();
    const bool quote = path.find_first_of(" \t") != std::string::npos;
    // The browser's command line, in a buffer of its own: the shared message buffer stays for messages.
    char command_line[MESSAGE_BUFFER_SIZE];
    std::snprintf(command_line, sizeof command_line, quote ? "%s \"%s\"" : "%s %s", path_now(browser_path),
                  path.c_str());
    const int result = start_viewer(command_line, path, "search report written, not shown");
    report_WinExec_error(result, command_line);
    return result;
}

void report_WinExec_error(int result, const char* command_line) {
    if (launched(result)) return;
    static const struct {
        int result;
        const char* text;
        bool with_command_line;
    } MESSAGES[] = {
        {0, "Out of memory or resources", false},
        {LAUNCH_NOT_FOUND, "Specified file Not Found", true},
        {LAUNCH_PATH_NOT_FOUND, "Specified path Not Found", true},
        {LAUNCH_NOT_EXECUTABLE, "Invalid or corrupt EXE", true},
    };
    const char* message = "UnSpecified error in WinExec call";
    bool with_command_line = false;
    for (const auto& m : MESSAGES)
        if (m.result == result) message = m.text, with_command_line = m.with_command_line;
    // The message is made in a buffer of its own, apart from the command line it names.
    char text[MESSAGE_BUFFER_SIZE + 64];
    if (with_command_line)
        std::snprintf(text, sizeof text, "%s\n%s", message, command_line ? command_line : "");
    else
        std::snprintf(text, sizeof text, "%s", message);
    warning_box(text);
}
