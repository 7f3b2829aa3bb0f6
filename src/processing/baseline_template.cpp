/*
 * Saves a set of baseline segments as a text template and reads it back. The file has four header
 * lines (mark, point count, display mode, segment count) and then one line per segment with its
 * use flag and inclusive first and last points. Reading goes strictly in that order, because each
 * header line sets or checks limits that later lines are held to, above all the length of the
 * region the segments must fit in. An accepted display line also changes the shared display
 * settings. The writer and the reader must be changed together.
 */
#include "processing/baseline_template.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/dataset.h"
#include "data/replacing_file.h"
#include "data/services.h"
#include "data/text_util.h"

namespace {

constexpr int REAL_PART_LAYOUT = 1;
constexpr int ZOOM_REGION_LAYOUT = 3;
constexpr int LINE_SIZE = 100;
// The four header lines come first, so segment j stands on line j + 5; the number is used in
// messages.
constexpr int FIRST_SEGMENT_LINE = 5;

// The words of a line, split at any of `separators`, in a copy of its own.
class line_words {
   public:
    // The copy is needed because strtok_r overwrites separators in the text it splits, and line_
    // is still tested whole afterwards. Returned words point into the copy and last only as long
    // as this object.
    explicit line_words(const char* line) : text_(line) {}
    const char* next(const char* separators) {
        // Separators may differ from call to call: "Points = 1024" split first at blanks gives
        // "Points", and then at blanks and "=" gives "1024".
        char* word = strtok_r(first_ ? text_.data() : nullptr, separators, &rest_);
        first_ = false;
        return word;
    }

   private:
    std::string text_;
    char* rest_ = nullptr;
    bool first_ = true;
};

// A whole decimal integer, or false.
bool whole_number(const char* word, long* value) {
    // A missing word arrives as null from line_words::next and counts as no number.
    if (!word || !*word) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    const long v = std::strtol(word, &end, 10);
    // Trailing characters refuse the word, so "12x" fails; *value is then left as it was.
    if (*end != '\0' || errno == ERANGE) return false;
    *value = v;
    return true;
}

// The format must take the path as its one argument; zoom_missing_message from the caller is used
// this way too.
outcome refuse(const char* format, const char* path) {
    return fail_with_box(formatted_text(format, path).c_str());
}

outcome refuse_line(const char* format, int line, const char* path) {
    return fail_with_box(formatted_text(format, line, path).c_str());
}

bool is_blank(const char* line) {
    return std::strcmp(line, BLANK_LINE_TEXT) == 0 || line[std::strspn(line, " \t")] == '\0';
}

// Holds the current line and the limits found so far, for one pass through an open file. It keeps
// a reference to the reading, which must outlive it, and leaves closing the file to its creator.
class template_reader {
   public:
    template_reader(const template_reading& r, std::FILE* in) : r_(r), in_(in) {}

    outcome read(baseline_segment** table, int* count) {
        for (outcome (template_reader::*line)() :
             {&template_reader::first_line, &template_reader::points_line, &template_reader::region_line,
              &template_reader::count_line})
            if (const outcome read = (this->*line)(); !read) return read;
        // The old table is released only after all four header lines have passed, so a bad header
        // leaves the caller's table and count untouched. The table must therefore come from
        // alloc_mem.
        free_mem(*table);
        *table = static_cast<baseline_segment*>(alloc_mem(sizeof(baseline_segment) * size_t(segments_)));
        *count = *table ? segments_ : 0;
        if (!*table) {
            return fail_with_box(formatted_text("Not enough memory for %d segments", segments_).c_str());
        }
        // Noise and mean are not in the file and stay 0 until measured; segments not reached after
        // a bad line stay unselected.
        std::memset(*table, 0, sizeof(baseline_segment) * size_t(segments_));
        for (int j = 0; j < segments_; ++j) {
            const outcome read = segment_line(j + FIRST_SEGMENT_LINE, &(*table)[j]);
            if (read) continue;
            // Without this flag the caller keeps the new table with the lines read so far and the
            // full count, even though the read failed.
            if (r_.free_table_on_failure) {
                free_mem(*table);
                *table = nullptr;
                *count = 0;
            }
            return read;
        }
        return outcome::done();
    }

   private:
    bool next_line() { return read_file_line(line_, LINE_SIZE, in_) != nullptr; }

    outcome first_line() {
        if (!next_line()) return refuse("Could not read first line in file \n%s", r_.path);
        line_words words(line_);
        const char* word = words.next(" \r\n");
        if (is_blank(line_) || !word || std::strcmp(word, "FB_Mask") != 0)
            return refuse("Invalid first line in file \n%s", r_.path);
        return outcome::done();
    }

    outcome points_line() {
        if (!next_line()) return refuse("Could not read the second line in file \n%s", r_.path);
        if (is_blank(line_)) return refuse("Invalid second line in file \n%s", r_.path);
        line_words words(line_);
        const char* word = words.next(" \r\n");
        if (!word || std::strcmp(word, "Points") != 0)
            return refuse("Second line of\n%s\ndoes not start with Points", r_.path);
        const char* number = words.next(" =\r\n");
        if (!number) return refuse("Missing number of points in second line in file \n%s", r_.path);
        // The point count must match exactly, since segments are stored as point numbers and would
        // fall elsewhere in a vector of another length.
        if (std::atol(number) != r_.points) {
            return fail_with_box("Template is for a different number of points in 1st dimension.");
        }
        return outcome::done();
    }

    outcome region_line() {
        if (!next_line()) return refuse("Could not read the third line in file \n%s", r_.path);
        if (is_blank(line_)) return refuse("Invalid third line in file \n%s", r_.path);
        line_words words(line_);
        const char* word = words.next(" \r\n");
        // A region length given by the caller wins over the file's. Otherwise the whole vector
        // counts, until a zoomed line narrows it.
        region_ = r_.region_points > 0 ? r_.region_points : r_.points;
        if (word && std::strcmp(word, "Full_Display") == 0) {
            show.display_layout = REAL_PART_LAYOUT;
            return outcome::done();
        }
        if (!word || std::strcmp(word, "Zoomed_Display") != 0)
            return refuse("File %s\ndoes not indicate display mode correctly.", r_.path);
        long x0 = 0, x1 = 0;
        // The region must lie in the data: every later use of the zoom region trusts it.
        if (!whole_number(words.next(" \r\n"), &x0) || !whole_number(words.next(" \r\n"), &x1) || x0 < 0 ||
            x1 < x0 || x1 >= r_.points)
            return refuse(r_.zoom_missing_message, r_.path);
        show.display_layout = ZOOM_REGION_LAYOUT;
        show.zoom_x0 = int(x0);
        show.zoom_x1 = int(x1);
        // Both ends belong to the region, so 100 and 355 give 256 points, and segment numbers may
        // then run from 0 to 255.
        if (r_.region_points <= 0) region_ = x1 - x0 + 1;
        return outcome::done();
    }

    outcome count_line() {
        if (!next_line()) return refuse("Could not read the line 4 in file \n%s", r_.path);
        line_words words(line_);
        // Here "=" already separates the first word, so "Segments=64" is accepted as well as
        // "Segments = 64".
        const char* word = words.next(" =\r\n");
        long count = 0;
        // Fewer than 5 segments cannot be fitted; more than the region has points cannot be laid in it.
        if (is_blank(line_) || !word || std::strcmp(word, "Segments") != 0 ||
            !whole_number(words.next(" =\r\n"), &count) || count < 5 || count > region_)
            return refuse("Invalid line 4 in file \n%s", r_.path);
        segments_ = int(count);
        return outcome::done();
    }

    outcome segment_line(int number, baseline_segment* s) {
        if (!next_line()) return refuse_line("Could not read the line %d in file \n%s", number, r_.path);
        if (is_blank(line_)) return refuse_line("Invalid line %d in file \n%s", number, r_.path);
        line_words words(line_);
        // A line such as "1, 0, 15" selects points 0 to 15. The flag must be exactly "0" or "1",
        // which is why its first character is enough further down.
        const char* use = words.next(" ,=\r\n");
        if (!use || (std::strcmp(use, "1") != 0 && std::strcmp(use, "0") != 0))
            return refuse_line("Wrong USE indicator inline %d in file \n%s", number, r_.path);
        long first = 0, last = 0;
        if (!whole_number(words.next(" ,=\r\n"), &first) || !whole_number(words.next(" ,=\r\n"), &last) ||
            first < 0 || last < first || last >= region_)
            return refuse_line("Invalid line %d in file \n%s", number, r_.path);
        s->selected = use[0] == '1' ? 1 : 0;
        s->first = int32_t(first);
        s->last = int32_t(last);
        return outcome::done();
    }

    const template_reading& r_;
    std::FILE* in_;
    char line_[LINE_SIZE + 12] = {};
    // Number of points the segments may cover; region_line must set it before count_line and
    // segment_line compare against it.
    long region_ = 0;
    int segments_ = 0;
};

}  // namespace

// Returns 1 when the file was written and 0 after a warning. Zoom ends are written as given and
// read back as inclusive, and each `selected` must be 0 or 1, because the reader refuses other
// flags.
int write_baseline_template(const char* path, long points, int zoomed, int zoom_x0, int zoom_x1,
                            const baseline_segment* segments, int segment_count) {
    replacing_file file(path, user_file::baseline_template);
    std::FILE* out = file.open();
    if (!out) return warn_not_written(nullptr, file, "Could not open File: %s", path).result();
    std::fprintf(out, "FB_Mask\r\nPoints = %ld\r\n", points);
    if (zoomed)
        std::fprintf(out, "Zoomed_Display %d %d\r\n", zoom_x0, zoom_x1);
    else
        std::fputs("Full_Display \r\n", out);
    std::fprintf(out, "Segments = %d\r\n", segment_count);
    for (int j = 0; j < segment_count; ++j)
        std::fprintf(out, "%d, %d, %d\r\n", segments[j].selected, segments[j].first, segments[j].last);
    // The result rests on the commit, so 1 is returned only after it has succeeded.
    if (!file.commit()) {
        file_warning_box(nullptr, "Could not open File: %s", path);
        return 0;
    }
    return 1;
}

outcome read_baseline_template(const template_reading& reading, baseline_segment** table, int* count) {
    std::FILE* in = open_for_reading(reading.path);
    if (!in) return refuse("Could not open file\n%s", reading.path);
    template_reader reader(reading, in);
    // The outcome is kept so that the file is closed on success and failure alike. If the file
    // cannot be opened, table and count are not touched.
    const outcome done = reader.read(table, count);
    std::fclose(in);
    return done;
}
