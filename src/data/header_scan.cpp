// Header scans (see header_scan.h).
#include "data/header_scan.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/file.h"
#include "data/open_file.h"
#include "data/path_util.h"
#include "data/replacing_file.h"
#include "data/reply.h"
#include "data/services.h"
#include "data/text_util.h"
#include "platform/system.h"

namespace {

namespace fs = std::filesystem;

constexpr int HEADER_LINES = 250;
constexpr int LINE_CHARS = 200;
constexpr int TITLE_LINE_CHARS = 255;
constexpr int TITLE_LINES = 100;
constexpr size_t TITLE_CHARS = 128;  // of the first value and the continuation lines together

// One line of a header: its key (the text before the first "=") and its value (after it, up to
// the line's end); a line without "=" has no key.
struct header_line {
    char text[LINE_CHARS + 1];
    const char* key = nullptr;
    const char* value = nullptr;

    bool read(std::FILE* f) {
        if (!read_file_line(text, LINE_CHARS, f)) return false;
        remove_leading_spaces(text);
        char* equals = std::strchr(text, '=');
        key = value = nullptr;
        if (equals) {
            *equals = '\0';
            key = text;
            value = equals + 1;
        }
        return true;
    }
    bool has_key(const char* name) const { return key && strcasecmp(key, name) == 0; }
};

void copy_limited(char* out, const char* text, size_t limit) {
    const size_t n = std::min(std::strlen(text), limit);
    std::memcpy(out, text, n);
    out[n] = '\0';
}

// Reads the header of `path` for the line of `key` (any case), the title on the way. With
// `first_decides` the first line with a key gives the value, whatever its key. 1 when the value
// contains `text` (any case): `value` (value_limit + 1) then holds it.
int scan_header(const char* path, char* title, const char* key, bool first_decides, const char* text,
                char* value, size_t value_limit) {
    std::FILE* f = open_for_reading(path);
    if (!f) return 0;
    int found = 0;
    header_line line;
    for (int n = 0; n < HEADER_LINES && line.read(f); ++n) {
        if (!line.key) continue;
        if (first_decides) {
            if (!line.value[0]) {
                copy_limited(title, "No comment found", TITLE_LIMIT);
                break;
            }
            copy_limited(title, line.value, TITLE_LIMIT);
            copy_limited(value, line.value, value_limit);
            found = contains_nocase(text, line.value);
            break;
        }
        if (line.has_key("##TITLE")) {
            read_title_field(f, line.key, line.value, title);
        } else if (line.has_key(key)) {
            if (!line.value[0]) continue;  // a line without a value is passed over
            copy_limited(value, line.value, value_limit);
            found = contains_nocase(text, value);
            break;
        } else if (line.has_key("##BINARY")) {
            break;
        }
    }
    std::fclose(f);
    return found;
}

// The names of the files (not folders) of `folder`, sorted without regard to case.
std::vector<std::string> folder_files(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind;
        if (!it->is_directory(kind)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int c = strcasecmp(a.c_str(), b.c_str());
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

// What a scan tests each native file with: 1 on a match, with the value and title to report.
struct file_test {
    virtual ~file_test() = default;
    virtual int match(const char* path, char* title, char* value) const = 0;
    virtual bool title_reported() const { return true; }
};

struct uid_test : file_test {
    const char* text;
    explicit uid_test(const char* t) : text(t) {}
    int match(const char* path, char* title, char* value) const override {
        return scan_file_for_uid(path, title, text, value);
    }
};

struct field_test : file_test {
    const char* keyword;
    const char* text;
    field_test(const char* k, const char* t) : keyword(k), text(t) {}
    int match(const char* path, char* title, char* value) const override {
        return scan_file_for_field(path, title, keyword, text, value);
    }
    bool title_reported() const override { return strcasecmp(keyword, "##TITLE") != 0; }
};

// Writes the report lines of every matching native file of `folder` to `out`; the count.
int write_matches(HWND window, std::FILE* out, const std::string& folder, const file_test& test) {
    int matches = 0;
    for (const std::string& name : folder_files(folder)) {
        const std::string path = folder + name;
        if (IsFileCDFF(window, path.c_str()) != 1) continue;
        char title[TITLE_LIMIT + 1] = "", value[PATH_SIZE] = "";
        if (!test.match(path.c_str(), title, value)) continue;
        if (matches++ == 0) std::fprintf(out, "%s\r\n", folder.c_str());
        if (test.title_reported())
            std::fprintf(out, "%s \t%s \t%s\r\n", name.c_str(), value, title);
        else
            std::fprintf(out, "%s \t%s\r\n", name.c_str(), value);
    }
    return matches;
}

// The folder scan both commands share: the folder of a file the user picks, its native files
// tested, the report written and shown when a file matched.
int scan_folder(HWND window, const char* report_name, const file_test& test) {
    char chosen[PATH_SIZE] = "*.*", name[PATH_SIZE] = "";
    if (!open_file_dialog(window, chosen, name)) return 0;
    char scan_dir[PATH_SIZE], temp_dir[PATH_SIZE], report[PATH_SIZE];
    split_full_path(chosen, scan_dir, nullptr, nullptr);
    split_full_path(path_now(temp_file_path), temp_dir, nullptr, nullptr);
    if (!scan_dir[0] || !compose_path(report, {temp_dir, report_name})) return 0;
    replacing_file out(report, false);
    std::FILE* stream = out.open();
    if (!stream) return 0;
    const int matches = write_matches(window, stream, scan_dir, test);
    if (!out.commit()) return 0;
    if (matches > 0) start_text_editor(report);
    return 1;
}

// The rest of the command line up to its end, leading blanks passed over; null when empty.
const char* rest_of_line() {
    const char* rest = next_command_token("\r\n");
    while (rest && *rest == ' ') ++rest;
    return rest && *rest ? rest : nullptr;
}

}  // namespace

int scan_file_for_uid(const char* path, char* title, const char* text, char* uid) {
    return scan_header(path, title, "##$UID", false, text, uid, UID_LIMIT);
}

int scan_file_for_field(const char* path, char* title, const char* keyword, const char* text, char* value) {
    return scan_header(path, title, keyword, strcasecmp(keyword, "##TITLE") == 0, text, value, PATH_SIZE - 1);
}

int read_title_field(std::FILE* file, const char* key, const char* value, char* title) {
    if (!key || strcasecmp(key, "##TITLE") != 0 || !value) return 0;
    value += std::strspn(value, " ");
    std::string first(value, std::strcspn(value, "\r\n"));
    if (first.empty()) return 0;
    if (first.size() > TITLE_CHARS) first.resize(TITLE_LIMIT);
    std::string joined = first;
    size_t counted = first.size();
    char line[TITLE_LINE_CHARS + 1];
    for (int n = 0; n < TITLE_LINES && read_file_line(line, TITLE_LINE_CHARS, file); ++n) {
        remove_leading_spaces(line);
        if (line[0] == '#') break;
        if (!line[0] || std::strcmp(line, BLANK_LINE_TEXT) == 0) continue;
        counted += std::strlen(line);
        if (counted > TITLE_CHARS) break;
        joined += "; ";
        joined += line;
    }
    copy_limited(title, joined.c_str(), TITLE_LIMIT);
    return 1;
}

int uid_scan(HWND window, const char* text, const char* report) {
    return scan_folder(window, report ? report : "uid_scan.txt", uid_test(text));
}

int header_scan(HWND window, const char* keyword, const char* text, const char* report) {
    return scan_folder(window, report ? report : "hdr_scan.txt", field_test(keyword, text));
}

namespace {

// A scan shows nothing on its way: it did not run when no folder was chosen or its report could not
// be written.
outcome searched(int result, const char* command) {
    if (result) return outcome::done();
    return outcome::failed(std::string(command) + ": the folder could not be searched.", told_by::status);
}

}  // namespace

outcome uid_command(HWND window, const char*) {
    const char* word = next_command_token(" ,\r\n");
    if (!word) return refuse_reply("   Usage - uid <Unique ID> <Password if uid already exists>");
    if (std::strcmp(word, "-s") == 0) {
        const char* text = rest_of_line();
        if (!text) return refuse_reply("   -s search given without search UID");
        return searched(uid_scan(window, text, nullptr), "uid -s");
    }
    const char* password = next_command_token(" \r\n");
    if (password) {
        if (const outcome more = no_word_left("uid", " \r\n"); !more) return more;
    }
    if (headerA.uid[0] && std::strcmp(password ? password : "", headerA.access_code) != 0)
        return refuse_reply("   UID not changed.  Requires root password");
    copy_limited(headerA.uid, word, UID_LIMIT);
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "   UID changed to %s", headerA.uid);
    return reply(message_buffer);
}

outcome hdrsearch_command(HWND window, const char*) {
    constexpr const char* usage_quoted = "   Usage - hdrsearch \"<Search Field>\" <Search Sub-String>";
    const char* rest = rest_of_line();
    if (!rest) return refuse_reply(usage_quoted);
    std::string line(rest), keyword;
    size_t after = 0;
    if (line[0] == '"') {
        const size_t close = line.find('"', 1);
        keyword = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        after = close == std::string::npos ? line.size() : close + 1;
    } else {
        after = std::min(line.find(' '), line.size());
        keyword = line.substr(0, after);
    }
    if (keyword.empty()) return refuse_reply(usage_quoted);
    const size_t start = line.find_first_not_of(' ', after);
    const size_t end =
        start == std::string::npos ? line.size() : std::min(line.find(' ', start), line.size());
    const std::string text = start == std::string::npos ? "" : line.substr(start, end - start);
    if (text.empty()) return refuse_reply("   Usage - hdrsearch <Search Field> <Search Sub-String>");
    const size_t more = line.find_first_not_of(' ', end);
    if (more != std::string::npos)
        return refuse_extra_word("hdrsearch", line.substr(more, line.find(' ', more) - more).c_str());
    return searched(header_scan(window, keyword.c_str(), text.c_str(), nullptr), "hdrsearch");
}
