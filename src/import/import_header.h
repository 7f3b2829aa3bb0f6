// The record that every import fills, the flags that travel beside it, and the shared routines of
// the translator frame: the reset before each translation, the merge of the two scratch files into
// the native file, the header dump and the printable-text writer.
//
// A translator is three routines: a test, a parameter reader that fills its job's record, and a
// data reader that writes one sample component per point to temp file 1 and the other to temp
// file 2 (32-bit floats in the machine's order, one row of points(1) values after the other,
// dimension 2 fastest). Readers report their own failures in a warning box and return 0.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "data/cdff_header.h"
#include "data/memory.h"
#include "import/state.h"
#include "platform/window_handle.h"

class import_sample_rows;

// Stores the values that every translation starts from; fields it does not name keep whatever
// the previous translation left in them.
void reset_import_header(cdff_header& header);

// What one translation knows beside the record it fills; each import job holds its own, at these
// values when the translation starts.
struct translation_frame {
    // Bytes of the input file, measured by the driver when it opens the input.
    int32_t file_size = 0;
    // Order of the components in the scratch files: -1 (unset) and 0 put the real parts in temp
    // file 1; any positive value puts them in temp file 2.
    int16_t ri_order = -1;
    // Nonzero when the translator is to dump the raw header of its input (debug messages on).
    int16_t header_dump = 0;
    // Values of the file (samples or parameters) that the translator read as 0 because they were
    // not numbers; the output stage says how many there were.
    int64_t nan_values = 0;
    // The input's full path, for the warnings of the output stage.
    std::string path;
    // Dimension 2 is an acquisition's (the indirect dimension of a 2D experiment), not a series of
    // rows: it has an axis, and a sweep width or frequency of 0 there is no value.
    bool second_dimension_acquired = false;
};

// The rows an import wrote to its native file, kept for the data set that reads the file next
// (data/handed_rows.h): `rows` (null when they could not be kept) holds `count` rows of `n` points
// from byte `data_offset` of the file.
struct import_rows {
    fcomplex** rows = nullptr;
    long count = 0, n = 0;
    int64_t data_offset = 0;
};

// Writes every row of the native file from the scratch files: point i of a row is (temp 1, temp 2)
// or, with the frame's `ri_order` positive, (temp 2, temp 1). A row that the scratch files do not
// fill is completed with zeros. Values no data set may hold are replaced, and a warning gives
// their count together with the frame's `nan_values`. 1 after the last row; 0 after a warning
// when a scratch file cannot be rewound or the output cannot be written. With `kept`, the rows written are
// kept there as well when they are merged whole (rows of up to 65536 points); its rows stay null for longer
// rows and when there is no memory for them, and the merge goes on all the same.
int merge_temp_files(std::FILE* temp1, std::FILE* temp2, std::FILE* out, const cdff_header& header,
                     const translation_frame& frame, import_rows* kept = nullptr);

// Cuts the header's sizes to the points the scratch files hold when they hold fewer than it
// claims: a single row to the points read, more rows to the complete rows read (the points of the
// first row when not one is complete), with the warning "The file holds N of the M points its
// header gives:\nthe data set keeps ...". 0 after a warning when fewer than 2 points are held.
int bound_to_points_held(cdff_header& header, std::FILE* temp1, std::FILE* temp2);

// The check before a translator reads its samples and before the output is written: the data set
// the counts describe (counts below 1 taken as 1) must fit a native data file and the memory a
// data set may take. Else a warning "Data set too large: ..." and 0.
int import_size_fits(const cdff_header& header);

// The output stage of a translated import: fixes the acquisition order, settles the record
// (settle_acquisition_values), lifts sizes below 1 to 1,
// sets td and npoints_2d of time-domain data, refuses sizes whose product does not fit a native
// file, writes the type-3 header and merges the scratch files. 1 on success, 0 after a warning.
// With `kept`, the rows written and their place in the file are kept there (merge_temp_files).
// `held`: the rows the translator put its samples in, if it did; they are merged as the scratch
// files' points would be, and with `kept` handed on whatever their length.
int write_import_output(HWND owner, std::FILE* out, std::FILE* temp1, std::FILE* temp2, cdff_header& header,
                        const translation_frame& frame, import_rows* kept = nullptr,
                        import_sample_rows* held = nullptr);

// The rule every translation's record passes before its output is written, whichever driver
// writes it: a number of points of dimension 1 below 2 gives way to the `held` points a single
// row holds, and is refused (0 after a warning) when there are not two or the set has rows; a
// number of rows below 1 becomes 1 (without a word: the translators' mark of no rows), unless the
// samples written fill more rows than one, which is refused with the count named; a sweep width or
// spectrometer frequency of dimension 1 that is missing (-1, the reset value), not a number, not above 0
// or beyond any instrument's, one of dimension 2 of a set of rows that is not a number, below 0 (but
// not -1, no value given) or beyond any instrument's, and an offset that is not a number or beyond any
// instrument's, is replaced by 1 Hz, 1 MHz or 0 Hz. Each change is a warning that names the file
// (`frame.path`) and the value it gives. Other header values that are not numbers become 0 and are added to
// `frame.nan_values`.
int settle_acquisition_values(cdff_header& header, translation_frame& frame, int64_t held);

// The points (floats of the larger of the two files) the scratch files hold.
int64_t scratch_points_held(std::FILE* temp1, std::FILE* temp2);

// Writes a table of the first `count` bytes of `input` (one line per byte offset, each showing
// the 8 bytes from there as character, hex, short, long, float and double) to `path`. Nothing
// happens unless `enabled`; a dump file that cannot be made is skipped silently. `swap` reads the
// values big-endian. The input is left after the last window read.
void dump_import_header(std::FILE* input, long count, const char* path, int16_t swap, int16_t enabled);

// Writes the characters of `text` that are CR, LF or 32..126. 1 when all were written, else 0.
int write_printable(std::FILE* file, const char* text);
