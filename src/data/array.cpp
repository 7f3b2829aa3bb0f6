// The arrayed levels and the ARRAY / AR command.
#include "data/array.h"

#include <algorithm>
#include <cstring>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/file.h"
#include "data/file_internal.h"
#include "data/filec.h"
#include "data/process_type.h"
#include "data/services.h"
#include "data/slice.h"
#include "data/sub_words.h"
#include "data/subroutine_state.h"
#include "data/text_util.h"

namespace {

// How an entry fills its table from File A.
enum class layout {
    rows,          // levels 1, 3 and 4: every slice a row, in file order
    pairs,         // level 2: slices 2k and 2k + 1 are vectors A and B of pair k
    single_pairs,  // level 2: slice k is vector A of pair k
};

struct entry {
    int level;
    layout kind;
    bool wait_cursor;
    const char* memory_message;  // with File A's name
};

constexpr entry complex_entry{LEVEL_COMPLEX, layout::rows, false,
                              "Not enough memory to allocate file %s in Arrayed Mode !"};
constexpr entry pairwise_entry{LEVEL_PAIRWISE, layout::pairs, true,
                               "Not enough memory to allocate file %s in Hyper Complex Arrayed Mode !"};
constexpr entry tppi_entry{LEVEL_PAIRWISE, layout::single_pairs, true,
                           "Not enough memory to allocate file %s for convertibg to PairWise Arrayed Mode !"};
constexpr entry entry_3D{LEVEL_3D, layout::rows, true,
                         "Not enough memory to allocate file %s in 3D Arrayed Mode !"};
constexpr entry entry_4D{LEVEL_4D, layout::rows, true,
                         "Not enough memory to allocate file %s in 4D Arrayed Mode !"};

// The pairs enter_tppi2pairwise made, each from one slice: leaving them does not double the count.
cvpair** single_slice_pairs = nullptr;

bool pairs_hold_two_slices() {
    return get_arrayed_level() == LEVEL_PAIRWISE && !(cvmxPairs && cvmxPairs == single_slice_pairs);
}

// Slices of dimension 2 that File A holds (rows of one plane).
long fileA_slice_count() {
    return pairs_hold_two_slices() ? 2L * headerA.points[1] : headerA.points[1];
}

// The place in File A (dimension 2) of the current slice.
long current_file_slice() {
    return pairs_hold_two_slices() ? 2L * slice_index : slice_index;
}

void bound_index(int& index, long count) {
    if (index >= count) index = static_cast<int>(count - 1);
    if (index < 0) index = 0;
}

// The new table of an entry; freed unless it was installed.
struct level_tables {
    fcomplex** slices = nullptr;
    cvpair** pairs = nullptr;
    fcomplex*** planes = nullptr;
    fcomplex**** cubes = nullptr;

    level_tables() = default;
    level_tables(const level_tables&) = delete;
    level_tables& operator=(const level_tables&) = delete;
    ~level_tables() {
        free_cvmx(slices);
        free_cvpairs(pairs);
        free_cvmx3(planes);
        free_cvmx4(cubes);
    }
};

// Rows of `points` and dimension-2 count `d2` of the table of `e`, as the memory it would take.
bool table_fits(const entry& e, long d2, long planes, long cubes) {
    int64_t rows = d2;
    if (e.kind != layout::rows) rows *= 2;
    if (e.level >= LEVEL_3D) rows *= planes;
    if (e.level == LEVEL_4D) rows *= cubes;
    int64_t bytes;
    return !__builtin_mul_overflow(rows, int64_t{headerA.points[0]} * 8 + 8, &bytes) &&
           bytes <= physical_memory();
}

// Every row that fill() reads is left unzeroed (a read zeroes what the file does not hold); the
// B vectors of pairs made from one slice each are zero.
bool allocate(const entry& e, long d2, level_tables& t) {
    const long n = headerA.points[0], planes = headerA.points[2], cubes = headerA.points[3];
    if (n < 1 || d2 < 1 || planes < 1 || cubes < 1 || !table_fits(e, d2, planes, cubes)) return false;
    const new_rows start = e.kind == layout::single_pairs ? new_rows::zeroed : new_rows::overwritten;
    switch (e.level) {
        case LEVEL_COMPLEX:
            return (t.slices = alloc_cvmx(d2, n, start)) != nullptr;
        case LEVEL_PAIRWISE:
            return (t.pairs = alloc_cvpairs(d2, n, start)) != nullptr;
        case LEVEL_3D:
            return (t.planes = alloc_cvmx3(planes, d2, n, start)) != nullptr;
        default:
            return (t.cubes = alloc_cvmx4(cubes, planes, d2, n, start)) != nullptr;
    }
}

// Row i of the table in file order (dimension 2 fastest, then 3, then 4).
fcomplex* row_in_file_order(const level_tables& t, long i, long d2) {
    if (t.slices) return t.slices[i];
    if (t.planes) return t.planes[i / d2][i % d2];
    const long planes = headerA.points[2];
    return t.cubes[i / (d2 * planes)][(i / d2) % planes][i % d2];
}

// One slice into `vector` at the stream's position. The count word of a type-1 file is read
// first; a failed count read is reported once per entry and reading goes on.
void read_counted_slice(std::FILE* stream, fcomplex* vector, bool& count_reported) {
    if (headerA.hdr_type < 2) {
        int32_t count;
        if (std::fread(&count, sizeof count, 1, stream) != 1 && !count_reported) {
            warning_box("Error reading point counter.\nUser should abort.");
            count_reported = true;
        }
    }
    read_cvector(stream, vector, headerA.points[0]);
}

// Fills the table from File A's data offset; slices missing at the end of the file are zero. False
// when File A's data cannot be reached.
bool fill(std::FILE* stream, const entry& e, long d2, level_tables& t) {
    if (seek_to(stream, get_data_offset(headerA)) != 0) return false;
    bool count_reported = false;
    if (e.kind == layout::rows) {
        long rows = d2;
        if (e.level >= LEVEL_3D) rows *= headerA.points[2];
        if (e.level == LEVEL_4D) rows *= headerA.points[3];
        for (long i = 0; i < rows; ++i) read_slice(stream, row_in_file_order(t, i, d2), headerA);
        return true;
    }
    for (long p = 0; p < d2; ++p) {
        read_counted_slice(stream, t.pairs[p]->A, count_reported);
        if (e.kind == layout::pairs) read_counted_slice(stream, t.pairs[p]->B, count_reported);
    }
    return true;
}

// The common refusals of the entries.
outcome may_enter(const entry& e) {
    const bool pairwise = e.level == LEVEL_PAIRWISE;
    if (pairwise && get_arrayed_level() == LEVEL_COMPLEX)
        return refuse_with_box("PairWise Complex Arrayed mode cannot be entered from Complex Arrayed Mode.");
    if (!show.cvNMRdata)
        return refuse_with_box("Arrayed mode cannot be entered when no data set has been loaded.");
    // File A is read again: changed data would be lost. A macro has nobody to ask, so it stops.
    if (data_modified)
        return refuse_with_box(pairwise ? "Save data before entering PairWise Complex Array Mode"
                                        : "Save data before entering Array Mode");
    return outcome::done();
}

// The dimension-2 count of headerA at the entry's level into *count; failed when there is none.
// Two slices make a pair: of an odd count the last slice has no partner and is left out
// (unpaired_slice says so once the pairs are in).
outcome level_count(const entry& e, long* count) {
    const long slices = fileA_slice_count();
    *count = e.kind != layout::pairs ? slices : slices / 2;
    if (*count == 0) {
        if (e.kind == layout::pairs && slices == 1)
            return fail_warn("PairWise Complex Arrayed mode needs a pair of slices;\nthis data set has one.");
        return outcome::failed("ARRAY: the data set holds no slices.", told_by::status);
    }
    return outcome::done();
}

void unpaired_slice(const entry& e, long slices) {
    if (e.kind == layout::pairs && slices % 2 != 0)
        warn(
            "The last of the %ld slices has no partner:\nit is left out, and the %ld slices (%ld pairs) "
            "before it are read.",
            slices, slices - 1, slices / 2);
}

void show_level(int level) {
    set_arrayed_level(level);
    std::strcpy(subroutine_title, base_title);
    to_status_bar(2, arrayed_level_name(level));
}

// Replaces the data set's tables by `t` at the entry's level, the current slice kept in view.
void install(const entry& e, long d2, level_tables& t, long file_slice) {
    free_arrayed_data();
    cvmxSlices = t.slices;
    cvmxPairs = t.pairs;
    cvmx3D = t.planes;
    cvmx4D = t.cubes;
    t.slices = nullptr;
    t.pairs = nullptr;
    t.planes = nullptr;
    t.cubes = nullptr;
    single_slice_pairs = e.kind == layout::single_pairs ? cvmxPairs : nullptr;
    headerA.points[1] = static_cast<int32_t>(d2);
    if (e.kind == layout::pairs) headerA.td[1] = static_cast<int32_t>(d2);
    slice_index = static_cast<int>(e.kind == layout::pairs ? file_slice / 2 : file_slice);
    bound_index(slice_index, d2);
    bound_index(plane_index, headerA.points[2]);
    bound_index(cube_index, headerA.points[3]);
    show_level(e.level);
    // The table holds the first plane or cube only at the lower levels: the indexes name the row in
    // view, which came from there.
    if (plane_index >= planes_held()) plane_index = 0;
    if (cube_index >= cubes_held()) cube_index = 0;
    show.cvNMRdata = arrayed_slice(slice_index);
}

// File A's own header into `record`: the rows read into the table are described by it, not by
// a header a processing step changed. False when the file has none that can be read.
bool read_fileA_header(std::FILE* stream, cdff_header& record) {
    const int type = get_file_header_type(stream);
    if (type == 0 || !read_header_record(stream, type, record)) return false;
    if (record.points[2] <= 1) record.points[2] = record.points[3] = 1;
    return record.points[0] == headerA.points[0];
}

outcome enter(HWND window, const entry& e) {
    if (get_arrayed_level() == e.level) return outcome::done();
    if (const outcome may = may_enter(e); !may) return may;
    std::FILE* stream = fileA_name[0] ? std::fopen(fileA_name, "rb") : nullptr;
    if (!stream)
        return fail_with_file_box(window, "Could not open file %s\nto enter Arrayed Mode.", fileA_name);
    cdff_header record;
    if (!read_fileA_header(stream, record)) {
        std::fclose(stream);
        return fail_with_file_box(window, "The header of file %s\ndoes not describe the data set in memory.",
                                  fileA_name);
    }
    // The counts are File A's; the data set's own are put back when the entry fails.
    const long file_slice = current_file_slice();
    const cdff_header kept = headerA;
    const int level = get_arrayed_level();
    const bool single_pairs = cvmxPairs && cvmxPairs == single_slice_pairs;
    headerA = record;
    // The rows of the file (a pair of a file read as pairs is two); the process type in memory
    // chose the level (ARRAY may have set it just now).
    headerA.points[1] = static_cast<int32_t>(get_slice_count(record) /
                                             (std::max(record.points[2], 1) * std::max(record.points[3], 1)));
    std::memcpy(headerA.process_type, kept.process_type, sizeof headerA.process_type);
    set_arrayed_level(LEVEL_NONE);
    single_slice_pairs = nullptr;
    long d2 = 0;
    const long slices = fileA_slice_count();
    auto restore = [&] {
        headerA = kept;
        set_arrayed_level(level);
        if (single_pairs) single_slice_pairs = cvmxPairs;
    };
    if (const outcome counted = level_count(e, &d2); !counted) {
        std::fclose(stream);
        restore();
        return counted;
    }
    if (e.wait_cursor) begin_wait_cursor();
    level_tables t;
    const bool allocated = allocate(e, d2, t);
    const bool filled = allocated && fill(stream, e, d2, t);
    std::fclose(stream);
    if (e.wait_cursor) end_wait_cursor();
    if (!allocated) {
        restore();
        return fail_with_file_box(window, e.memory_message, fileA_name);
    }
    if (!filled) {
        restore();
        return fail_with_file_box(window, "Could not read the data of file %s\nto enter Arrayed Mode.",
                                  fileA_name);
    }
    install(e, d2, t, file_slice);
    unpaired_slice(e, slices);
    return outcome::done();
}

outcome enter_level(HWND window, int level) {
    switch (level) {
        case LEVEL_NONE:
            return exit_arrayed_mode(window);
        case LEVEL_COMPLEX:
            return enter_complex_arrayed(window);
        case LEVEL_PAIRWISE:
            return enter_pairwise_arrayed(window);
        case LEVEL_3D:
            return enter_3D_arrayed(window);
        default:
            return enter_4D_arrayed(window);
    }
}

// ARRAY without a word at level 0: the level the process type implies; a "1D" set of several
// slices becomes "2D_MAGNITUDE" first. Refused or failed as the entry was.
outcome enter_by_process_type(HWND window) {
    if (process_type_index(headerA.validate_process_type()) == 0 && headerA.points[1] > 1)
        headerA.set_process_type("2D_MAGNITUDE");
    const int level = process_type_level(headerA.process_type);
    return enter_level(window, level == LEVEL_NONE ? LEVEL_COMPLEX : level);
}

enum ARRAY_sub_word_code {
    ARRAY_USAGE,
    ARRAY_OFF,
    ARRAY_ON,
    ARRAY_COMPLEX,
    ARRAY_PAIRWISE,
    ARRAY_TPPI,
    ARRAY_3D,
    ARRAY_4D
};

using enum sub_word_takes;
constexpr sub_word ARRAY_SUB_WORDS[] = {
    {{"?", "/?"}, ARRAY_USAGE, nothing, ""},
    {{"off", "0"}, ARRAY_OFF, nothing, ""},
    {{"on"}, ARRAY_ON, nothing, ""},
    {{"1", "complex"}, ARRAY_COMPLEX, nothing, ""},
    {{"pairwise", "2"}, ARRAY_PAIRWISE, nothing, ""},
    {{"tppi2pairwise"}, ARRAY_TPPI, nothing, ""},
    {{"3D", "3"}, ARRAY_3D, nothing, ""},
    {{"4D", "4"}, ARRAY_4D, nothing, ""},
};

// The sub-word `word` names. Its words are taken as they are spelt, "3D" and "4D" in any case.
const sub_word* array_sub_word(const char* word) {
    const sub_word* s = find_sub_word(ARRAY_SUB_WORDS, word);
    if (!s || s->code == ARRAY_3D || s->code == ARRAY_4D) return s;
    for (const char* name : s->names)
        if (*name && std::strcmp(name, word) == 0) return s;
    return nullptr;
}

int level_of(int code) {
    switch (code) {
        case ARRAY_COMPLEX:
            return LEVEL_COMPLEX;
        case ARRAY_PAIRWISE:
            return LEVEL_PAIRWISE;
        case ARRAY_3D:
            return LEVEL_3D;
        case ARRAY_4D:
            return LEVEL_4D;
        default:
            return LEVEL_NONE;
    }
}

}  // namespace

outcome enter_complex_arrayed(HWND window) {
    return enter(window, complex_entry);
}
outcome enter_pairwise_arrayed(HWND window) {
    return enter(window, pairwise_entry);
}
outcome enter_3D_arrayed(HWND window) {
    return enter(window, entry_3D);
}
outcome enter_4D_arrayed(HWND window) {
    return enter(window, entry_4D);
}

outcome enter_tppi2pairwise(HWND window) {
    if (get_arrayed_level() == LEVEL_PAIRWISE) return outcome::done();
    if (const outcome entered = enter(window, tppi_entry); !entered) return entered;
    headerA.set_process_type("2D_TPPI");
    return outcome::done();
}

outcome exit_arrayed_mode(HWND window) {
    const int level = get_arrayed_level();
    if (level == LEVEL_NONE) return outcome::done();
    // Every slice but the current one is dropped: changed data are lost unless the user says so. A
    // macro has nobody to ask, so it stops with the reason.
    if (data_modified && macro_running)
        return refuse_with_box(
            "ARRAY: exiting array mode without saving modified data would lose them.\n"
            "Save the data set (SA) before leaving the arrayed mode.");
    if (data_modified &&
        ask_yes_no(
            window, "Continue to exit array mode without saving current data?",
            "You are exiting array mode without saving modified data. \nDanger Danger Tovarston !!!") !=
            ID_YES)
        return outcome::cancelled("ARRAY: the arrayed mode was kept with the changed data.");
    bound_index(plane_index, headerA.points[2]);
    bound_index(cube_index, headerA.points[3]);
    const fcomplex* current = arrayed_slice(slice_index);
    if (!current) current = show.cvNMRdata;
    fcomplex** row = alloc_cvmx(1, headerA.points[0]);
    if (!row)
        return fail_with_file_box(window, "Module ARRAY in FileRead, memory allocation failure for file %s!",
                                  fileA_name);
    if (current) std::memcpy(static_cast<void*>(row[0]), current, sizeof(fcomplex) * headerA.points[0]);
    const long slices = fileA_slice_count();
    const long file_slice = current_file_slice();
    free_arrayed_data();
    single_slice_pairs = nullptr;
    cvmxSlices = row;
    show.cvNMRdata = row[0];
    headerA.points[1] = static_cast<int32_t>(slices);
    slice_index = static_cast<int>(file_slice);
    show_level(LEVEL_NONE);
    return outcome::done();
}

long fileA_slices_in_file() {
    const auto count = [](int32_t c) { return c > 1 ? static_cast<long>(c) : 1L; };
    return count(static_cast<int32_t>(fileA_slice_count())) * count(headerA.points[2]) *
           count(headerA.points[3]);
}

long fileA_slices_held() {
    switch (get_arrayed_level()) {
        case LEVEL_NONE:
            return 1;
        case LEVEL_COMPLEX:
        case LEVEL_PAIRWISE:
            return fileA_slice_count();
        case LEVEL_3D:
            return fileA_slice_count() * (headerA.points[2] > 1 ? headerA.points[2] : 1);
        default:
            return fileA_slices_in_file();
    }
}

long current_slice_place() {
    const long rows = fileA_slice_count() > 1 ? fileA_slice_count() : 1;
    const long planes = headerA.points[2] > 1 ? headerA.points[2] : 1;
    int plane = plane_index, cube = cube_index;
    bound_index(plane, planes);
    bound_index(cube, headerA.points[3] > 1 ? headerA.points[3] : 1);
    return current_file_slice() + rows * (plane + planes * static_cast<long>(cube));
}

outcome array_command(HWND window, const char*) {
    const char* separators = " \r\n";
    const char* word = next_command_token(separators);
    const int level = get_arrayed_level();
    if (!word) return level > LEVEL_NONE ? exit_arrayed_mode(window) : enter_by_process_type(window);
    const sub_word* s = array_sub_word(word);
    if (!s) {
        if (const outcome more = no_word_left("ARRAY", separators); !more) return more;
        return refuse_reply("  - Not a legal arrayed mode command");
    }
    if (const outcome more = no_word_after("ARRAY", *s, separators); !more) return more;
    if (s->code == ARRAY_USAGE) {
        to_command_line("  Usage: ar < off / on /  complex /  pairwise / tppi2pairwise / 3D >");
        return outcome::replied();
    }
    if (s->code == ARRAY_TPPI) return enter_tppi2pairwise(window);
    // "on": the whole data set in memory whatever the road here. An arrayed set stays at its level;
    // at level 0 the level the process type implies is entered.
    if (s->code == ARRAY_ON) return level > LEVEL_NONE ? outcome::done() : enter_by_process_type(window);
    if (level == level_of(s->code)) return outcome::done();
    return enter_level(window, level_of(s->code));
}

std::span<const sub_word> array_sub_words() {
    return ARRAY_SUB_WORDS;
}

long slices_per_entry_of_dimension_2() {
    return pairs_hold_two_slices() ? 2 : 1;
}
