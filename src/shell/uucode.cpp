// uuencode and uudecode (see uucode.h).
#include "shell/uucode.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/path_util.h"
#include "data/replacing_file.h"
#include "data/services.h"

namespace {

constexpr int LINE_BYTES = 45;
constexpr size_t LONGEST_LINE = 4096;  // what is kept of a line; the rest is passed over

char encode_char(int bits) {
    return static_cast<char>((bits & 63) + 32);
}

// A line up to LF (which is not kept); false at end of input before any character.
bool read_line(std::FILE* in, std::string& line) {
    line.clear();
    int c = 0;
    while ((c = std::fgetc(in)) != EOF && c != '\n')
        if (line.size() < LONGEST_LINE) line += static_cast<char>(c);
    return c != EOF || !line.empty();
}

// The two names of the command, each in the program folder unless it names its own; false, with
// the usage reply or a warning, when a name is missing or too long.
bool read_names(const char* usage, char* file_in, char* file_out, outcome* result) {
    const char* words[2] = {next_command_token(" \r\n"), nullptr};
    if (words[0]) words[1] = next_command_token(" \r\n");
    if (!words[1]) {
        *result = refuse_reply("%s", usage);
        return false;
    }
    char* names[2] = {file_in, file_out};
    for (int i = 0; i < 2; ++i) {
        *result = command_file_path(names[i], words[i]);
        if (!result->ok()) return false;
    }
    const char* command = std::strstr(usage, "uudecode") ? "uudecode" : "uuencode";
    *result = no_word_left(command, " \r\n");
    return result->ok();
}

// The reply for a target that could not be made: the configuration's refusal of an existing file,
// or the plain "could not create".
outcome refuse_target(const replacing_file& target, const char* file_out) {
    if (target.error() == TARGET_KEPT) return refuse_reply("   %s", NO_OVERWRITE_MESSAGE);
    if (is_data_file_reason(target.error())) return refuse_with_box(refusal_text(target.error()).c_str());
    return refuse_reply("   Could not create file - %s: %s", file_out, refusal_text(target.error()).c_str());
}

}  // namespace

void uu_encode_body(std::FILE* in, std::FILE* out) {
    unsigned char buffer[LINE_BYTES] = {};
    size_t n = 0;
    do {
        n = std::fread(buffer, 1, LINE_BYTES, in);
        std::fputc(encode_char(static_cast<int>(n)), out);
        for (size_t i = 0; i < n; i += 3) {
            // A last group of one or two bytes is completed by what the buffer still holds.
            const int b0 = buffer[i], b1 = buffer[i + 1], b2 = buffer[i + 2];
            std::fputc(encode_char(b0 >> 2), out);
            std::fputc(encode_char(((b0 << 4) & 48) | ((b1 >> 4) & 15)), out);
            std::fputc(encode_char(((b1 << 2) & 60) | ((b2 >> 6) & 3)), out);
            std::fputc(encode_char(b2), out);
        }
        std::fputc('\n', out);
    } while (n > 0);
}

int uu_decode_body(std::FILE* in, std::FILE* out) {
    std::string line;
    while (read_line(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // An empty line is the line of length 0 whose blank a transport has stripped.
        int n = line.empty() ? 0 : (line[0] - 32) & 63;
        if (n == 0) return 1;
        // Groups of four characters while bytes are claimed and the line holds the group.
        for (size_t at = 1; n > 0 && at + 4 <= line.size(); at += 4, n -= 3) {
            int d[4];
            for (int k = 0; k < 4; ++k) d[k] = (line[at + size_t(k)] - 32) & 63;
            const unsigned char bytes[3] = {static_cast<unsigned char>((d[0] << 2) | (d[1] >> 4)),
                                            static_cast<unsigned char>((d[1] << 4) | (d[2] >> 2)),
                                            static_cast<unsigned char>((d[2] << 6) | d[3])};
            std::fwrite(bytes, 1, static_cast<size_t>(n < 3 ? n : 3), out);
        }
    }
    return 0;
}

outcome do_uuencode(HWND, const char*) {
    char file_in[PATH_SIZE], file_out[PATH_SIZE];
    outcome result;
    if (!read_names("   Usage - uuencode [FileIn] [FileOut]", file_in, file_out, &result)) return result;
    std::FILE* in = open_for_reading(file_in);
    if (!in) return refuse_reply("   File - %s - not found.", file_in);
    struct stat st {};
    const unsigned mode = ::fstat(fileno(in), &st) == 0 ? (st.st_mode & 0777) : 0644;
    replacing_file target(file_out, user_file::uu_encoded);
    std::FILE* out = target.open();
    if (!out) {
        std::fclose(in);
        return refuse_target(target, file_out);
    }
    std::fprintf(out, "begin %o %s\n", mode, file_out);
    uu_encode_body(in, out);
    std::fputs("end\n", out);
    std::fclose(in);
    if (!target.commit()) return refuse_target(target, file_out);
    return outcome::done();
}

outcome do_uudecode(HWND, const char*) {
    char file_in[PATH_SIZE], file_out[PATH_SIZE];
    outcome result;
    if (!read_names("   Usage - uudecode [FileIn] [FileOut]", file_in, file_out, &result)) return result;
    std::FILE* in = open_for_reading(file_in);
    if (!in) return refuse_reply("File - %s - not found.", file_in);
    std::string line;
    bool begun = false;
    while (!begun && read_line(in, line)) begun = line.compare(0, 6, "begin ") == 0;
    if (!begun) {
        std::fclose(in);
        return refuse_reply("%s", "No begin line\n");
    }
    replacing_file target(file_out, user_file::uu_decoded);
    std::FILE* out = target.open();
    if (!out) {
        std::fclose(in);
        return refuse_target(target, file_out);
    }
    const int complete = uu_decode_body(in, out);
    const bool ended = complete && read_line(in, line) && (line == "end" || line == "end\r");
    std::fclose(in);
    // What was decoded is kept even when the end is missing.
    if (!target.commit()) return refuse_target(target, file_out);
    if (!complete) return refuse_reply("%s", "   Short file\n");
    if (!ended) return refuse_reply("%s", "   No end line\n");
    return outcome::done();
}
