// JCAMP-DX text files (code 69): one XYDATA table, linked real and imaginary XYDATA blocks, or the
// real and imaginary pages of an NTUPLES table, with plain (AFFN) or compressed (SQZ, DIF, DUP)
// ordinates.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/cdff_header.h"
#include "import/import_detect.h"
#include "import/import_dispatch.h"
#include "import/state.h"
#include "platform/window_handle.h"

class import_sample_rows;

// What the labels said beyond the header fields.
struct jcamp_axis_labels {
    bool sweep_width = false, offset = false, reference = false;
    double offset_ppm = 0, reference_point = 0;
    double sw_ppm = 0;  // ##$SW of a Bruker-style parameter block
    // ##$SF (the frequency of 0 ppm after referencing), ##$BF1 (the basic frequency) and ##$SFO1
    // (the carrier) of a Bruker-style parameter block, in MHz; 0 where not given.
    double sf = 0, bf1 = 0, sfo1 = 0;
    double observe = 0;             // ##.OBSERVE FREQUENCY as written (MHz), finer than the header's float
    bool observe_given = false;     // the file has an ##.OBSERVE FREQUENCY, damaged or not
    int32_t table_points = 0;       // points of a page, from ##VAR_DIM
    bool conjugate_writer = false;  // the writer stores FIDs conjugated (Bruker, Nanalysis)
    bool own_writer = false;        // this program's own exports, which keep the signal as it is
    bool fid = false;               // ##DATA TYPE= NMR FID: the abscissa counts time
    bool conjugated() const { return conjugate_writer && !own_writer; }

    bool operator==(const jcamp_axis_labels&) const = default;
};

// What one translation knows about its file, from the test to the data reader: the record the
// translation keeps in its import job, made at the start values.
struct jcamp_state {
    int16_t data_class = 0;  // 0 unknown, 1 XYDATA, 2 NTUPLES
    int32_t block_count = 0;
    // 0 unknown, 1 (X++(Y..Y)), 2 NTUPLES real page, 3 NTUPLES imaginary page, 4 XYDATA real
    // block, 5 XYDATA imaginary block.
    int16_t data_form = 0;
    int16_t unit = 0;  // 0 not given, 1 HZ, 2 PPM, 3 SECONDS, 4 another ##XUNITS
    float first = 0, last = 0;
    // Which ends of the abscissa the labels give (##FIRSTX, ##LASTX), and ##DELTAX, the step from
    // one point to the next, which places the end not given once the points are read.
    bool first_given = false, last_given = false, step_given = false;
    double step = 0;
    // The XYDATA axis waits for the points read: an end comes from the other and the step.
    bool axis_pending = false;
    jcamp_axis_labels axis;
    float x_factor = 1, real_factor = 1, imaginary_factor = 1;
    int16_t compressed = 0;  // ordinates are decoded as compressed text from now on
    int16_t reverse = 0;     // the rows are stored with a falling abscissa once read
    // Decoder: the current token was a DIF token, or is a DUP token with this repeat count.
    int16_t dif_flag = 0;
    int64_t dup_count = 0;
    // The line before ended in DIF form, so the first ordinate of this line repeats its last one
    // as a check value.
    int16_t dif_seen = 0;
    // The points of a table or page as the labels give them (##NPOINTS, ##VAR_DIM); 0 unknown.
    // A DUP count may not run a table far past them, nor past what the file's size can hold
    // (64 points a byte, a megapoint in a file of any size), whatever they say.
    int64_t declared_points = 0;
    // The sweep width is the distance of the abscissa's first and last points, to be widened to
    // the points read.
    bool width_from_ends = false;
    // The frequency of 0 ppm (MHz) of a spectrum placed by its abscissa; 0 when there is none or
    // the trace is a FID. The carrier is put the offset above it once the points are read.
    double reference = 0;
    // The abscissa counts time (or gives no frequency span): the sweep width, where the labels
    // give none, is the inverse of the dwell time, and the axis is placed once the points are read
    // (jcamp.axis holds the labels).
    bool time_axis = false;

    bool operator==(const jcamp_state&) const = default;
};

// Nonzero when the first 20 lines of the file hold a ##JCAMP-DX label (a file of fewer lines is
// never one); sets the data class and the block count.
int16_t JCAMP_file_test(HWND owner, std::FILE* file, jcamp_state& jcamp);
// The test of a file the user names as JCAMP-DX, which needs no ##JCAMP-DX label: nonzero when a
// line holds an ##XYDATA= or ##NTUPLES= label. Sets the block count and the data class (from
// ##DATA CLASS, else from the table found) as JCAMP_file_test does.
int16_t JCAMP_table_test(std::FILE* file, jcamp_state& jcamp);
// Fills the header from the labels of the file, the NTUPLES ones when the test found that class,
// and leaves the file after the line that starts the data. 0 on failure. An XYDATA axis that
// ##DELTAX places waits for the points read (jcamp.axis_pending; JCAMP_place_axis). Here and in
// JCAMP_Data, values that are not numbers are added to `nan_values`.
int16_t JCAMP_Parm(HWND owner, std::FILE* file, cdff_header& header, jcamp_state& jcamp, int64_t& nan_values);
int16_t JCAMP_XYDATA_Parm(HWND owner, std::FILE* file, cdff_header& header, jcamp_state& jcamp,
                          int64_t& nan_values);
int16_t JCAMP_NTUPLES_Parm(HWND owner, std::FILE* file, cdff_header& header, jcamp_state& jcamp,
                           int64_t& nan_values);
// Reads the ordinates from where JCAMP_Parm left the file into temp files 1 (real) and 2
// (imaginary) and sets the points of dimensions 1 and 2. 0 on failure. With `held`, a single table
// of real values that holds the points it declares is read into one row of `held` instead, the
// imaginary parts 0; `held` is left empty when the table went to the temp files.
int16_t JCAMP_Data(HWND owner, std::FILE* input, std::FILE* temp1, std::FILE* temp2, import_sample_rows* held,
                   cdff_header& header, jcamp_state& jcamp, int64_t& nan_values);
// Places the axis that waited for the points read: the end that the labels do not give lies
// (points - 1) steps of ##DELTAX from the other.
void JCAMP_place_axis(cdff_header& header, jcamp_state& jcamp, int64_t& nan_values);

// A factor of the ordinates (`label` names it as the file gives it) that is 0 or no number would
// make every ordinate 0 or no number: it is named in a warning and 1 (of its sign) stands in.
void JCAMP_settle_factor(float& factor, const char* label);

// What a line met after a data line is.
enum jcamp_line_kind {
    JCAMP_NONE = 0,             // reading ends
    JCAMP_REAL_TABLE = 1,       // ##DATA TABLE= (X++(R..R))
    JCAMP_IMAGINARY_TABLE = 2,  // ##DATA TABLE= (X++(I..I))
    JCAMP_PAGE_MARK = 3,        // ##PAGE
    JCAMP_DATA_LINE = 4,
    JCAMP_END_LINE = 5,  // ##END
    JCAMP_COMMENT = 6,   // a "$$" comment or an empty line: no data, no mark
};
int JCAMP_page(const char* line);
// 1 when the line must be decoded as compressed text.
int JCAMP_is_compressed(const char* line);
// Decodes the token of `line` at `position` (advanced past it): 1 with the value in `value` (the
// value before handed out in `previous`) or, for a DUP token, the repeat count in
// jcamp.dup_count; 0 when the line holds no further token; -1 when the token starts with a
// character that no form uses (`position` then points at it).
int JCAMP_decode_line(double& previous, const char* line, int& position, double& value, jcamp_state& jcamp);
// Appends the sign and digit that a compressed-form character stands for to `token`, and sets the
// DIF flag or the DUP count; 1 when `c` is such a character (or a sign), else 0.
int JCAMP_asdf_char(char c, char* token, int& length, jcamp_state& jcamp);
inline int is_digit_char(char c) {
    return c >= '0' && c <= '9';
}

// The translator of code 69 and its step in the detection chain.
int translate_jcamp(import_job& job);
int16_t detect_jcamp(detect_context& context);
