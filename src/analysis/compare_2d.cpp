/*
 * Collects peak markers from the headers of other files, to be shown with the current 2D data.
 * compare_2D_command reads the command's words and either changes the display state or passes a
 * file to compare_file. From there compare_read_header looks for the peak list,
 * read_compare_markers takes its lines apart and add_compare_marker stores the peaks. Markers of
 * successive files add up in one list, told apart by letter, until they are cleared.
 */
#include "analysis/compare_2d.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/open_file.h"
#include "data/path_util.h"
#include "data/sub_words.h"

namespace {

std::vector<compare_marker> markers;
int compare_shown = 0;
char next_letter = 'A';

constexpr const char* compare_usage = "   Usage - 2Dcompare < -clear, -on, -off, [-m letter] [filename] >";

// The answer when the file dialog is left without a choice; a malformed command gets the same text
// as a refusal through refuse_usage.
outcome usage_reply() {
    to_command_line(compare_usage);
    return outcome::replied();
}

outcome refuse_usage() {
    return refuse_reply("%s", compare_usage);
}

// After Z the letters start again at A, so a 27th file shares its letter with the first. A letter
// is used up once taken, even if its file then cannot be opened.
char take_next_letter() {
    const char letter = next_letter;
    next_letter = next_letter >= 'Z' ? 'A' : static_cast<char>(next_letter + 1);
    return letter;
}

// Reads one line of at most 200 characters; false at the end of the file.
bool read_line(std::FILE* file, char* line, int size) {
    if (!std::fgets(line, size, file)) return false;
    // The rest of an over-long line is dropped.
    if (!std::strchr(line, '\n')) {
        // Without this the tail of a long line would come back as a line of its own and could be
        // mistaken for a keyword.
        int c;
        while ((c = std::fgetc(file)) != EOF && c != '\n') {
        }
    }
    return true;
}

// Reads the file the name (or the dialog) gives and marks its peaks with `letter`.
outcome compare_file(HWND window, const char* name, char letter) {
    char path[PATH_SIZE];
    if (const outcome composed = command_file_path(path, name); !composed) return composed;
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return refuse_reply("   Could not open file %s", name);
    const int read = compare_read_header(letter, file);
    // Closed before the result is tested, so that both outcomes release the file.
    std::fclose(file);
    if (!read) return refuse_reply("   Could not open read peaklist from header for file %s", name);
    // Reading a file also switches the markers on, even after an earlier -off.
    compare_shown = 1;
    redraw_after_command(window);
    return outcome::done();
}

outcome compare_chosen_file(HWND window, char letter, bool advance) {
    char path[PATH_SIZE], name[PATH_SIZE] = "";
    std::snprintf(path, sizeof path, "%s", fileA_name);
    if (!open_file_dialog(window, path, name)) return usage_reply();
    // Taken only after a file has been chosen, so cancelling the dialog uses up no letter.
    if (advance) letter = take_next_letter();
    return compare_file(window, path, letter);
}

}  // namespace

int add_compare_marker(char letter, double ppm1, double ppm2, double intensity, double area,
                       const char* label) {
    compare_marker m;
    m.letter = letter;
    m.ppm1 = ppm1;
    m.ppm2 = ppm2;
    m.intensity = intensity;
    m.area = area;
    // A null label becomes an empty one, and a label too long for the field is cut.
    std::snprintf(m.label, sizeof m.label, "%s", label ? label : "");
    // Running out of memory is reported as 0, and the markers already stored remain.
    try {
        markers.push_back(m);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int read_compare_markers(char letter, std::FILE* file) {
    char line[201];
    if (!read_line(file, line, sizeof line)) return 0;  // the column line
    while (read_line(file, line, sizeof line)) {
        char* p = line;
        while (*p == ' ') ++p;
        const char* separators = " =\r\n";
        char* save = nullptr;
        const char* first = strtok_r(p, separators, &save);
        // The first line of another kind ends the list. It has been consumed by then, so the
        // caller goes on with the line after it.
        if (!first || std::strcmp(first, "##$DP2") != 0) return 1;
        double values[4];
        if (!strtok_r(nullptr, separators, &save)) return 0;  // the id
        for (double& v : values) {
            const char* t = strtok_r(nullptr, separators, &save);
            if (!t) return 0;
            v = std::atof(t);
        }
        for (int skip = 0; skip < 3; ++skip)
            if (!strtok_r(nullptr, separators, &save)) return 0;
        // The label: the rest of the line up to its end.
        const char* label = save ? save : "";
        while (*label == ' ' || *label == '=') ++label;
        char text[80];
        // The label is not split into words, so spaces inside it survive; it is cut to 79
        // characters.
        std::size_t length = std::strcspn(label, "\r\n");
        if (length > sizeof text - 1) length = sizeof text - 1;
        std::memcpy(text, label, length);
        text[length] = 0;
        if (!add_compare_marker(letter, values[0], values[1], values[2], values[3], text)) return 0;
    }
    return 1;
}

int compare_read_header(char letter, std::FILE* file) {
    // Starts from the beginning wherever the file stood before.
    if (std::fseek(file, 0, SEEK_SET) != 0) {
        warning_box("Seek error in compare_read_header.");
        return 0;
    }
    char line[201];
    while (read_line(file, line, sizeof line)) {
        const char* p = line;
        while (*p == ' ') ++p;
        const std::size_t length = std::strcspn(p, "=\r\n");
        // The length is compared as well, so a longer keyword that merely begins the same way does
        // not match. "##$PEAKLIST=5" passes, since the count stops at the equals sign.
        if (length == 11 && std::strncmp(p, "##$PEAKLIST", 11) == 0) {
            // The result is not used: a list that breaks off keeps the peaks read so far, and the
            // search through the header continues.
            read_compare_markers(letter, file);
            continue;
        }
        if (length == 15 && std::strncmp(p, "##$END_PEAKLIST", 15) == 0) return 1;
    }
    // Reaching the end of the file counts as read, so a header without a peak list simply adds no
    // markers.
    return 1;
}

namespace {

enum COMPARE_sub_word_code { COMPARE_ON, COMPARE_OFF, COMPARE_CLEAR, COMPARE_MARKER };

constexpr sub_word COMPARE_SUB_WORDS[] = {
    {{"-on", "-n"}, COMPARE_ON, sub_word_takes::nothing, ""},
    {{"-off", "-f"}, COMPARE_OFF, sub_word_takes::nothing, ""},
    {{"-clear", "-c"}, COMPARE_CLEAR, sub_word_takes::nothing, ""},
    {{"-marker", "-m"}, COMPARE_MARKER, sub_word_takes::words, "A set.dat"},
};

}  // namespace

std::span<const sub_word> compare_sub_words() {
    return COMPARE_SUB_WORDS;
}

outcome compare_2D_command(HWND window, const char*) {
    const char* separators = " ,\r\n";
    const char* word = next_command_token(separators);
    // The 0 is only a placeholder, replaced by the next free letter once a file has been chosen.
    if (!word) return compare_chosen_file(window, 0, true);
    if (const sub_word* s = find_sub_word(COMPARE_SUB_WORDS, word)) {
        if (s->code == COMPARE_MARKER) {
            const std::string label = sub_word_label("COMPARE", *s);
            const char* letter_word = next_command_token(separators);
            if (!letter_word) return refuse_usage();
            // A marker is drawn as its one letter.
            if (std::strlen(letter_word) != 1 || !std::isalpha(static_cast<unsigned char>(letter_word[0])))
                return refuse_reply("   COMPARE: \"%.40s\" is not a marker letter", letter_word);
            // A letter given by the user may be lower case and does not move the automatic
            // sequence on.
            const char letter = letter_word[0];
            const char* name = next_command_token(separators);
            if (!name) return compare_chosen_file(window, letter, false);
            if (const outcome more = no_word_left(label.c_str(), separators); !more) return more;
            return compare_file(window, name, letter);
        }
        if (const outcome more = no_word_after("COMPARE", *s, separators); !more) return more;
        if (s->code == COMPARE_CLEAR) free_compare_markers();
        // Clearing also hides, because every code but COMPARE_ON gives 0 here.
        compare_shown = s->code == COMPARE_ON ? 1 : 0;
        redraw_after_command(window);
        return outcome::done();
    }
    // A word with a dash that matched no sub-word is taken for a mistyped switch, not for a file
    // name.
    if (word[0] == '-') return refuse_usage();
    // Checked before the letter is taken, so a command refused for surplus words uses none up.
    if (const outcome more = no_word_left("COMPARE", separators); !more) return more;
    return compare_file(window, word, take_next_letter());
}

int free_compare_markers() {
    // Swapping with an empty vector gives the storage back, which clear() would not have to do.
    std::vector<compare_marker>().swap(markers);
    next_letter = 'A';
    return 1;
}

// Refers to the live list: adding or clearing markers can invalidate pointers and iterators into
// it.
const std::vector<compare_marker>& get_compare_markers() {
    return markers;
}
int get_compare_shown() {
    return compare_shown;
}
char get_next_compare_letter() {
    return next_letter;
}
// Freeing the markers restarts the letters but leaves the display flag alone, so the flag is reset
// here.
void reset_compare_state() {
    free_compare_markers();
    compare_shown = 0;
}
