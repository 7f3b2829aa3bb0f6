// Bruker WinNMR data sets.
//
// Files: folder + name + extension, found in any letter case. The data file is .FID (one FID),
// .SER (FIDs one after another), .1R and .1I (real and imaginary spectrum) or .rr; the parameters
// are in .PAR (old conversion: "NAME type value" lines), .DIS ("##$KEY= value" lines, ended by
// ##END, with the title file .TIT) or in .AQS and .FQS, Bruker parameter files either as text or
// as the 28-byte records of the X32 layout (they then begin "A000" and a NUL).
// Samples: 32-bit little-endian IEEE floats; FID and series files hold (imaginary, real) pairs. A
// data file may begin with the four bytes "demo" (any case), which are passed over. Values past
// the end of a data file read as 0.0, with a warning that says how many the file holds.
// Tests build their data sets with tests/import/test_winnmr.cpp.
#include "import/winnmr.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/numbered_forms.h"
#include "data/services.h"
#include "data/text_util.h"
#include "data/units.h"
#include "import/bruker_params.h"
#include "import/bruker_x32.h"
#include "import/detect_order.h"
#include "import/format_record.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/import_probe.h"
#include "import/import_util.h"

namespace {

constexpr const char* PARM_ROUTINE = "WinNMR_Parm";
// Characters taken from one parameter line; the buffer in read_par_file is one longer for the
// closing NUL.
constexpr int PAR_LINE = 127;
constexpr int TEXT_MAX = 127;
// The angle brackets are separators, so a text value written as <name> gives the token name
// without them. The colon and the comma also cut, which is why numbers are not taken from tokens
// but from the uncut rest of the line.
constexpr const char* PAR_SEPARATORS = " =,\t\n\r<>:";

// ---- Detection --------------------------------------------------------------------------------

struct companion_code {
    // Null in the unused places of a rule's list, which aggregate initialization fills with zeros;
    // WinNMR_test passes over those.
    const char* ext;
    int16_t code;
};
// One row for each extension the user's file can have. The row's order settles which form wins
// when several companions lie in the folder: for .fid with both .AQS and .DIS beside it, .AQS is
// tried first and the code is CODE_WINNMR_AQS_FID.
struct extension_rule {
    const char* ext;
    companion_code tried[4];  // in order; the first that opens gives the code
};
// clang-format off
constexpr extension_rule extension_rules[] = {
    {".ser", {{".DIS", CODE_WINNMR2DNF}, {".PAR", CODE_WINNMR2DOF}}},
    {".rr",  {{".DIS", CODE_WINNMR2DNS}, {".PAR", CODE_WINNMR2DOS}}},
    {".fid", {{".AQS", CODE_WINNMR_AQS_FID}, {".DIS", CODE_WINNMR1DNF}, {".PAR", CODE_WINNMR1DOF}}},
    {".1r",  {{".DIS", CODE_WINNMR1DNS}, {".PAR", CODE_WINNMR1DOS}, {".FQS", CODE_WINNMRFQS}}},
    {".1i",  {{".DIS", CODE_WINNMR1DNS}, {".PAR", CODE_WINNMR1DOS}, {".FQS", CODE_WINNMRFQS}}},
    {".dis", {{".SER", CODE_WINNMR2DNF}, {".RR", CODE_WINNMR2DNS}}},
    {".par", {{".SER", CODE_WINNMR2DOF}, {".RR", CODE_WINNMR2DOS}}},
    {".aqs", {{".FID", CODE_WINNMR_AQS_FID}, {".SER", CODE_WINNMR_AQS_SER}, {".1R", CODE_WINNMR_AQS_1R},
              {".1I", CODE_WINNMR_AQS_1I}}},
    {".fqs", {{".1R", CODE_WINNMRFQS}, {".1I", CODE_WINNMRFQS}}},
};
// clang-format on

bool opens(const std::string& folder, const std::string& name) {
    // Opening is the test for existence, so a file that is there but cannot be read counts as
    // absent. The handle is closed at once; the caller gets only the answer.
    std::FILE* f = open_companion(folder, name, "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

bool is_fid_code(int code) {
    return code == CODE_WINNMR1DOF || code == CODE_WINNMR2DOF || code == CODE_WINNMR1DNF ||
           code == CODE_WINNMR2DNF;
}
// Used after reading to force the second dimension to one row, whatever the parameter file gave
// for it.
bool is_1d_code(int code) {
    return code == CODE_WINNMR1DOF || code == CODE_WINNMR1DOS || code == CODE_WINNMR1DNF ||
           code == CODE_WINNMR1DNS;
}
// Decides between .DIS and .PAR syntax. The range test needs the four new conversion codes to stay
// consecutive, from CODE_WINNMR1DNF to CODE_WINNMR2DNS.
bool is_new_conversion(int code) {
    return code >= CODE_WINNMR1DNF && code <= CODE_WINNMR2DNS;
}

// Builds the warning in the shared message_buffer, overwriting what it held, and shows it. It does
// not end the import: each caller must still return or keep a result of 0.
void refuse(const char* text, const char* routine) {
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, "%s\n\nError in %s Module", text, routine);
    warning_box(message_buffer);
}

// ---- Old and new conversion parameter files ---------------------------------------------------

// A line of a .PAR or .DIS file cut into its tokens.
class par_line {
   public:
    // Finds the tokens as half-open [start, end) offsets into the object's own copy of the text,
    // so the caller may reuse its line buffer. "TDSIZE I 8192" gives the spans 0-6, 7-8 and 9-13.
    // A line of separators alone gives no tokens.
    explicit par_line(const char* text) : text_(text) {
        for (size_t p = 0;;) {
            const size_t start = text_.find_first_not_of(PAR_SEPARATORS, p);
            if (start == std::string::npos) break;
            size_t end = text_.find_first_of(PAR_SEPARATORS, start);
            // The last token may run to the end of the text with no separator after it.
            if (end == std::string::npos) end = text_.size();
            spans_.push_back({start, end});
            p = end;
        }
    }
    // An index past the last token gives an empty string, so callers need not check how many
    // tokens a short line has.
    std::string token(size_t i) const {
        return i < spans_.size() ? text_.substr(spans_[i].first, spans_[i].second - spans_[i].first)
                                 : std::string();
    }
    // The text from the token after token i to the end of the line.
    std::string rest_after(size_t i) const {
        // Begins at the first character of token i + 1 and keeps the separators inside and after
        // it, unlike token(). For "COMMTARY C ethyl benzene", rest_after(1) is "ethyl benzene"
        // while token(2) is just "ethyl".
        return i + 1 < spans_.size() ? text_.substr(spans_[i + 1].first) : std::string();
    }

   private:
    std::string text_;
    std::vector<std::pair<size_t, size_t>> spans_;
};

// What a line sets, apart from how either file type spells it; take_par_line has one case for
// each.
enum class field {
    user,
    date,
    points1,
    points2,
    mode,
    averages,
    sfreq,
    fx1,
    fx2,
    sweep,
    pulse,
    delay,
    o1,
    sr,
    o2,
    pulse_program,
    comment,
    end
};
// One row serves both syntaxes: key_of compares the name with the column of the file type at hand
// and skips rows where that column is null. COMMTARY is thus known only in .PAR files, and ##END
// only in .DIS files.
struct par_key {
    const char* dis;  // the .DIS key (null: none)
    const char* par;  // the .PAR name (null: none)
    field what;
};
// clang-format off
constexpr par_key par_keys[] = {
    {"##$OPERATOR", nullptr, field::user},       {"##$DDATE", nullptr, field::date},
    {"##$TDSIZE", "TDSIZE", field::points1},     {"##$NE", "F2FTL", field::points2},
    {"##$AQMODE", "AQMODE", field::mode},        {"##$NS", nullptr, field::averages},
    {"##$SFREQ", nullptr, field::sfreq},         {"##$FX1", "FX1", field::fx1},
    {"##$FX2", "FX2", field::fx2},               {"##$SPWIDTH", "SPWIDTH", field::sweep},
    {"##$PW", nullptr, field::pulse},            {"##$RD", nullptr, field::delay},
    {"##$O1", "O1", field::o1},                  {"##$SR", "RFREQ", field::sr},
    {"##$O2", "O2", field::o2},                  {"##$PULPROG", nullptr, field::pulse_program},
    {nullptr, "COMMTARY", field::comment},       {"##END", nullptr, field::end},
};
// clang-format on

const par_key* key_of(const std::string& name, bool dis) {
    for (const par_key& k : par_keys) {
        const char* key = dis ? k.dis : k.par;
        if (!key) continue;
        // The acquisition mode is known in any letter case.
        if (k.what == field::mode ? strcasecmp(name.c_str(), key) == 0 : name == key) return &k;
    }
    // Also the result for a blank line, whose first token is empty and matches no key.
    return nullptr;
}

// The working values of the old and new conversions.
struct par_values {
    // Held back until the whole file is read, because the offset is their difference and the two
    // lines may come in either order. Keeping doubles means the result is rounded to float once,
    // after the subtraction.
    double o1 = 0.0, sr = 0.0;
    // Set by ##$SFREQ, so that a later ##$FX1 does not replace the frequency.
    bool sfreq_seen = false;
};

// Acquisition mode value -> modes of dimensions 1 and 2.
void set_modes(cdff_header& h, int32_t value) {
    // The value 1 gives modes 0 and 0, -1 gives 1 and 1, and any other value, 0 included, gives 2
    // and 1.
    h.acquisition_mode[0] = value == 1 ? 0 : value == -1 ? 1 : 2;
    h.acquisition_mode[1] = value == 1 ? 0 : 1;
}

// Takes one line; false at ##END.
bool take_par_line(const par_line& line, bool dis, cdff_header& h, par_values& v, int64_t& nan_values) {
    // Unknown keys are passed over and reading goes on, so only ##END stops it early.
    const par_key* key = key_of(line.token(0), dis);
    if (!key) return true;
    // In a .DIS line the value is the token after the key; in a .PAR line the type letter stands
    // between them. Being one token, a text value with blanks gives only its first word.
    const std::string value = line.token(dis ? 1 : 2);
    // A number is all that follows the key (and the .PAR type letter), whole: "400,1" is none.
    const double number = bruker_param_reader::held_number(line.rest_after(dis ? 0 : 1));
    // Worked out for every known key, text ones included; the cases below use whichever of value,
    // number and whole suits the field.
    const int32_t whole = bruker_param_reader::to_int32(number);
    switch (key->what) {
        case field::user:
            copy_text(h.user, TEXT_SIZE, value, TEXT_MAX);
            break;
        case field::date:
            // A date of "0" stands for no date and leaves the header's text as it is.
            if (value != "0") copy_text(h.date, TEXT_SIZE, value, TEXT_MAX);
            break;
        case field::points1:
            // The .DIS size is taken as it is and the .PAR size is halved: TDSIZE 8192 gives 8192
            // points from a .DIS file and 4096 from a .PAR file.
            h.points[0] = dis ? whole : whole / 2;
            break;
        case field::points2:
            h.points[1] = whole;
            break;
        case field::mode:
            set_modes(h, whole);
            break;
        case field::averages:
            h.averages = whole;
            break;
        case field::sfreq:
            h.frequency[0] = to_float(number, nan_values);
            v.sfreq_seen = true;
            break;
        case field::fx1:
            // In a .DIS file SFREQ wins over FX1 in either order: an earlier FX1 is overwritten by
            // SFREQ, a later one is ignored. A .PAR file has no SFREQ key, so FX1 always sets the
            // frequency there.
            if (!dis || !v.sfreq_seen) h.frequency[0] = to_float(number, nan_values);
            break;
        case field::fx2:
            h.frequency[1] = to_float(number, nan_values);
            break;
        case field::sweep:
            h.sweep_width[0] = to_float(number, nan_values);
            break;
        case field::pulse:
            h.pulse_length = to_float(number, nan_values);
            break;
        case field::delay:
            h.delay = to_float(number, nan_values);
            break;
        case field::o1:
            v.o1 = number;
            break;
        case field::sr:
            v.sr = number;
            break;
        case field::o2:
            // Stored directly, while the first dimension's offset has to wait for both O1 and the
            // reference value.
            h.offset[1] = to_float(number, nan_values);
            break;
        case field::pulse_program:
            append_text(h.pulse_program, TEXT_MAX + 1, value);
            break;
        case field::comment:
            // Takes the rest of the line and not a token, since a comment has blanks and commas of
            // its own.
            copy_text(h.comment, TEXT_SIZE, line.rest_after(1), TEXT_MAX);
            break;
        case field::end:
            return false;
    }
    return true;
}

// Applies the lines in file order, so a key given twice keeps its last value, except where
// take_par_line says otherwise. Ends at ##END or at the end of the file; keys that never came
// leave the header's defaults.
void read_par_file(std::FILE* file, bool dis, cdff_header& h, par_values& v, int64_t& nan_values) {
    char text[PAR_LINE + 1];
    // If the file cannot be rewound nothing is read, and the caller goes on with the defaults.
    if (std::fseek(file, 0, SEEK_SET) != 0) return;
    while (read_file_line(text, PAR_LINE, file))
        if (!take_par_line(par_line(text), dis, h, v, nan_values)) break;
}

// The first line of the title file, up to a line end, at most 127 characters.
void read_title(std::FILE* file, cdff_header& h) {
    if (std::fseek(file, 0, SEEK_SET) != 0) return;
    // Gathers printable ASCII and tabs; other bytes are dropped and do not count towards the
    // length. The length is tested before the next byte is read, and c is an int so that EOF stays
    // distinct from the byte 0xFF.
    std::string title;
    for (int c;
         title.size() < TEXT_MAX && (c = std::fgetc(file)) != EOF && c != '\r' && c != '\n' && c != '\0';)
        if ((c >= 32 && c <= 126) || c == '\t') title += static_cast<char>(c);
    // Runs even when the first line is empty, and then leaves an empty comment.
    copy_text(h.comment, TEXT_SIZE, title, TEXT_MAX);
}

// Reads the parameters of the eight old and new conversion codes: lines first, then the title,
// then the values that depend on several lines or on the code. Only a missing parameter file makes
// it fail; a file without a single known key still gives 1 and the defaults. `title` may be null.
int conversion_parameters(int16_t code, std::FILE* params, std::FILE* title, cdff_header& h, par_values& v,
                          int64_t& nan_values) {
    const bool dis = is_new_conversion(code);
    if (!params) {
        refuse(dis ? "There is no .DIS parameter file to read." : "There is no .PAR parameter file to read.",
               PARM_ROUTINE);
        return 0;
    }
    read_par_file(params, dis, h, v, nan_values);
    if (title) read_title(title, h);
    // O1 5000 with a reference value of 1200 gives an offset of 3800. A line that was absent
    // counts as 0.
    h.offset[0] = to_float(v.o1 - v.sr, nan_values);
    // Domain 0 is time data, 1 a spectrum; it follows from the code alone, as no key in these
    // files sets it.
    const int16_t domain = is_fid_code(code) ? 0 : 1;
    h.domain[0] = h.domain[1] = domain;
    // Must come after the file is read, because an NE or F2FTL line may have set another count.
    if (is_1d_code(code)) h.points[1] = 1;
    return 1;
}

// ---- Bruker parameter files (.AQS, .FQS) ------------------------------------------------------

// True when the file holds X32 records: its first bytes are "A000" (any case) and a NUL.
bool holds_x32_records(std::FILE* file) {
    // Zero-filled, so the NUL at head[4] proves nothing by itself: a file holding just the four
    // bytes "A000" would pass without the test that five bytes were read.
    char head[1064] = {};
    if (std::fseek(file, 0, SEEK_SET) != 0) return false;
    const size_t got = std::fread(head, 1, sizeof head, file);
    return got >= 5 && strncasecmp(head, "A000", 4) == 0 && head[4] == '\0';
}

// The date from the first "$$" line (the text after "$$" and a blank, at most 24 characters); the
// later ones name paths. True when this line gave it.
bool take_comment_date(const bruker_param_reader& r, cdff_header& h, bool& dated) {
    // `dated` belongs to the caller and lasts for one file. Once it is set, by an earlier "$$"
    // line or by ##$DATE, the header's date is left alone.
    if (dated) return false;
    // Call this only when the line's key is "$$": the two characters after the leading blanks are
    // skipped unseen.
    const char* rest = r.line() + std::strspn(r.line(), " \t") + 2;
    // Skips the one character after "$$" unless the line ends there. An empty rest still counts as
    // the date having been given.
    if (*rest) ++rest;
    copy_text(h.date, TEXT_SIZE, rest, 24);
    return dated = true;
}

const char* const ACQUS_REFUSED =
    "The .AQS parameter file holds fewer than three of the lines ##$TD, ##$AQ_mod and ##$SW_h.\nImport "
    "refused.";
const char* const PROCS_REFUSED =
    "The .FQS parameter file holds fewer than three of the lines $$, ##$TDeff and ##$SW_p.\nImport refused.";

// An .AQS file of either layout; 0 after a warning.
int read_aqs(HWND owner, std::FILE* aqs, cdff_header& h, const translation_frame& frame,
             int64_t& nan_values) {
    // The records are binary, so this test has to come before the text reader. Only the text
    // layout is refused with a message here; for records the result of BRUX_Parm_1D is passed on
    // as it is.
    if (holds_x32_records(aqs)) return BRUX_Parm_1D(owner, aqs, h, frame, nan_values);
    if (WinNMR_acqus(aqs, h, nan_values)) return 1;
    refuse(ACQUS_REFUSED, "WinNMR_acqus");
    return 0;
}

// Code 63: the .AQS and .FQS files, either of which may be missing.
int fqs_parameters(HWND owner, std::FILE* aqs, std::FILE* fqs, cdff_header& h, const translation_frame& frame,
                   int64_t& nan_values) {
    // With both files present, .AQS is read first and .FQS second, so the points, sweep width,
    // offset and date of the processing file replace those of the acquisition. What only .AQS
    // gives, such as the solvent, stays.
    if (!aqs && !fqs) {
        refuse("Neither an .AQS nor an .FQS parameter file lies beside the data.\nImport refused.",
               PARM_ROUTINE);
        return 0;
    }
    // A refused .AQS file ends the import even if the .FQS file beside it could be read.
    if (aqs && !read_aqs(owner, aqs, h, frame, nan_values)) return 0;
    // X32 processing records give nothing that the acquisition records do not.
    if (!fqs || holds_x32_records(fqs)) {
        // Reached when there is no .FQS text to read: success then rests on the .AQS file already
        // read above.
        if (aqs) return 1;
        refuse("The .FQS file holds X32 records and there is no .AQS file beside it.\nImport refused.",
               PARM_ROUTINE);
        return 0;
    }
    if (WinNMR_procs(fqs, h, nan_values)) return 1;
    refuse(PROCS_REFUSED, "WinNMR_procs");
    return 0;
}

}  // namespace

// ---- Interfaces -------------------------------------------------------------------------------

int16_t WinNMR_test(int16_t& code, const std::string& folder, const std::string& name,
                    const std::string& ext) {
    // Looks up the extension's row, then tries its companions in order. `code` is written only on
    // success, so on 0 the caller's value is unchanged. An extension has one row, so a miss there
    // ends the search.
    for (const extension_rule& rule : rows_of<extension_rules>()) {
        if (strcasecmp(ext.c_str(), rule.ext) != 0) continue;
        for (const companion_code& c : rule.tried) {
            // The companion has the same base name as the input, in the same folder; its presence,
            // not its contents, decides the code.
            if (!c.ext || !opens(folder, name + c.ext)) continue;
            code = c.code;
            return 1;
        }
        return 0;
    }
    return 0;
}

// Fits WinNMR_test to the detection table, where 0 means that this step did not recognize the
// file.
int16_t detect_winnmr(detect_context& c) {
    int16_t code = 0;
    return WinNMR_test(code, c.folder, c.name, c.ext) ? code : 0;
}

// Fills the header for one code. `second` is the title file for the old and new conversions but
// the .FQS file for CODE_WINNMRFQS, and may be null for either. Gives 1, or 0 when the parameters
// could not be used; codes outside the three groups below give 0 without a message.
int WinNMR_Parm(HWND owner, int16_t code, std::FILE* params, std::FILE* second, cdff_header& h,
                const translation_frame& frame, int64_t& nan_values) {
    h.comment[0] = '\0';
    // Defaults go in before any file is read, so a dimension the parameters do not mention has one
    // point.
    h.points[0] = h.points[1] = h.points[2] = 1;
    std::fill(std::begin(h.domain), std::end(h.domain), int16_t{0});
    h.acquisition_mode[0] = 2;
    par_values v;
    int ok = 0;
    if (code == CODE_WINNMRFQS) {
        ok = fqs_parameters(owner, params, second, h, frame, nan_values);
    } else if (code >= CODE_WINNMR_AQS_FID && code <= CODE_WINNMR_AQS_SER) {
        if (params)
            ok = read_aqs(owner, params, h, frame, nan_values);
        else
            refuse("There is no .AQS parameter file to read.", PARM_ROUTINE);
    } else if (code >= CODE_WINNMR1DOF && code <= CODE_WINNMR2DNS) {
        // Returns directly because conversion_parameters has already set the domains from the
        // code.
        return conversion_parameters(code, params, second, h, v, nan_values);
    }
    // The .1R and .1I files hold spectra whatever their parameter file says.
    if (ok && (code == CODE_WINNMRFQS || code == CODE_WINNMR_AQS_1R || code == CODE_WINNMR_AQS_1I))
        h.domain[0] = h.domain[1] = 1;
    return ok;
}

// Reads acquisition parameters from an .AQS text file. Single lines go straight into the header;
// the offset and the nucleus are settled after the loop, when all lines have been seen. Gives 0 if
// the file has no line to read or too few of the counted ones, but the header has been changed by
// then.
int WinNMR_acqus(std::FILE* file, cdff_header& h, int64_t& nan_values) {
    h.comment[0] = '\0';
    h.sweep_width[0] = 0.0f;
    bruker_param_reader r(file, BRUKER_LINE);
    // first() has to succeed before key() is used, which is why the loop below tests at its end.
    if (!r.first()) return 0;
    std::fill(std::begin(h.points), std::end(h.points), 1);
    h.acquisition_mode[0] = 2;
    h.decimation = h.dsp_firmware = h.group_delay = 0;
    double o1 = 0.0;
    bool dated = false;
    int counted = 0;
    bruker_acquisition_words words;
    bruker_nucleus nucleus;
    do {
        const std::string& key = r.key();
        if (key == "$$") {
            take_comment_date(r, h, dated);
        } else if (key == "##$DATE") {
            // Replaces a date already taken from a "$$" line and, through `dated`, keeps later
            // "$$" lines from replacing it in turn.
            copy_text(h.date, TEXT_SIZE, bruker_date_text(r.number(), true), 24);
            dated = true;
        } else if (key == "##$TD") {
            h.points[0] = r.integer();
            ++counted;
        } else if (r.key_is_nocase("##$AQ_mod")) {
            // Brings the mode into 0 to 2: -1 gives 1, 0 and 1 stay, and 3 gives 2.
            h.acquisition_mode[0] = static_cast<int16_t>(r.integer() < 0 ? 1 : std::min(r.integer(), 2));
            ++counted;
        } else if (key == "##$SW_h") {
            h.sweep_width[0] = to_float(r.number(), nan_values);
            ++counted;
        } else if (key == "##$O1") {
            // Kept aside until the sweep width is known, as ##$SW_h may come later in the file.
            o1 = r.number();
        } else if (key == "##$SOLVENT") {
            take_solvent(r, h);
        } else if (!nucleus.take(r)) {
            // ##OWNER, the D and P arrays, DECIM, DSPFVS, GRPDLY, NS, SFO1 and PULPROG.
            take_acquisition_key(r, h, words, nan_values);
        }
    } while (r.next());
    // Done once after the loop, from what nucleus.take gathered over several lines.
    nucleus.store(h, 1);
    const double sw = h.sweep_width[0];
    // The offset is that of the spectrum's lower edge, half a sweep width below O1: 4000 with a
    // width of 6000 gives 1000. If O1 or the width is missing or not positive, it is 0.
    h.offset[0] = o1 > 0.0 && sw > 0.0 ? to_float(o1 - sw / 2.0, nan_values) : 0.0f;
    // The counted lines are ##$TD, ##$AQ_mod and ##$SW_h; without them the data cannot be laid out
    // or scaled.
    return counted >= 3 ? 1 : 0;
}

// Reads processing parameters from an .FQS text file, over whatever an .AQS file has put in the
// header. Fields whose lines are absent keep their earlier values, apart from the domains, phases
// and offset, which are set in any case once reading starts.
int WinNMR_procs(std::FILE* file, cdff_header& h, int64_t& nan_values) {
    bruker_param_reader r(file, BRUKER_LINE);
    const bool any = r.first();
    // The domains and phases are reset before the test for an empty file, so they change even when
    // the result is 0.
    std::fill(std::begin(h.domain), std::end(h.domain), int16_t{1});
    for (float* phase : {h.phase_A, h.phase_B, h.phase_C}) std::fill(phase, phase + 4, 0.0f);
    if (!any) return 0;
    double offset = 0.0;
    // Starts false for this file, so its first "$$" line replaces a date that came from the .AQS
    // file.
    bool dated = false;
    int counted = 0;
    do {
        const std::string& key = r.key();
        if (key == "##OWNER") {
            copy_text(h.user, TEXT_SIZE, r.value(), TEXT_MAX);
        } else if (key == "$$") {
            // Counts only the line that gave the date; the "$$" lines with paths after it must not
            // make up for a missing ##$TDeff or ##$SW_p.
            if (take_comment_date(r, h, dated)) ++counted;
        } else if (key == "##$TDeff") {
            // Halved to get complex points: 32768 gives 16384.
            h.points[0] = r.integer() / 2;
            ++counted;
        } else if (key == "##$SF") {
            h.frequency[0] = to_float(r.number(), nan_values);
        } else if (key == "##$SW_p") {
            h.sweep_width[0] = to_float(r.number(), nan_values);
            ++counted;
        } else if (key == "##$OFFSET") {
            // In ppm, and so of use only together with ##$SF, which may come later in the file.
            offset = r.number();
        } else if (key == "##$PHC0") {
            h.phase_A[0] = to_float(r.number(), nan_values);
        } else if (key == "##$PHC1") {
            h.phase_B[0] = to_float(r.number(), nan_values);
        }
    } while (r.next());
    const double sw = h.sweep_width[0];
    // ppm times MHz gives Hz for the left edge; half the width below it is the centre's offset.
    // With OFFSET 12, SF 400 and SW_p 6000 this is 4800 - 3000 = 1800 Hz. It must be worked out
    // before the frequency is changed below, since it needs SF itself.
    h.offset[0] = offset > 0.0 && sw > 0.0 ? to_float(offset * h.frequency[0] - sw / 2.0, nan_values) : 0.0f;
    // SF is the frequency of 0 ppm: the carrier lies the offset above it.
    if (h.frequency[0] > 0)
        h.frequency[0] = to_float(carrier_frequency(h.frequency[0], h.offset[0]), nan_values);
    return counted >= 3 ? 1 : 0;
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

// The library's step: WinNMR data as far as it has codes for them (49 to 60).
int16_t detect_winnmr_in_library(detect_context& c) {
    // Detection is the same as in the program; only the result is narrowed. Data known by an .FQS
    // file alone has a code outside this range and gives 0, so the library treats it as not
    // recognized.
    const int16_t code = detect_winnmr(c);
    return code >= CODE_WINNMR1DOF && code <= CODE_WINNMR_AQS_SER ? code : 0;
}

// The companions of each form: the parameter file, the title file and the two data files, in this
// order; the data are read from them alone.
using companion::after;
using companion::none;
constexpr const char* PAR = "Could not open %s.PAR";
constexpr const char* DIS = "Could not open %s.DIS";
constexpr const char* AQS = "Could not open %s.AQS";
constexpr const char* FID = "Could not open %s.FID";
constexpr const char* SER = "Could not open %s.SER";
constexpr const char* ONE_R = "Could not open %s.1r";
constexpr const char* ONE_I = "Could not open %s.1i";
// clang-format off
constexpr format_files old_1d_fid{{after(".PAR", PAR), none, after(".FID", FID), none}, true};
constexpr format_files old_1d_spectrum{{after(".PAR", PAR), none, after(".1R", ONE_R), after(".1I", ONE_I)}, true};
constexpr format_files old_2d_fid{{after(".PAR", PAR), none, after(".SER", SER), none}, true};
// The .TIT entry carries no message: a data set without a title is still read, and
// conversion_parameters then leaves the comment empty.
constexpr format_files new_1d_fid{{after(".DIS", DIS), after(".TIT"), after(".FID", FID), none}, true};
constexpr format_files new_1d_spectrum{{after(".DIS", DIS), after(".TIT"), after(".1R", ONE_R), after(".1I", ONE_I)}, true};
constexpr format_files new_2d_fid{{after(".DIS", DIS), after(".TIT"), after(".SER", SER), none}, true};
constexpr format_files new_2d_spectrum{{after(".DIS", DIS), after(".TIT"), after(".rr", "Could not open %s.rr"), none}, true};
constexpr format_files aqs_fid{{after(".AQS", AQS), none, after(".FID", FID), none}, true};
constexpr format_files aqs_1r{{after(".AQS", AQS), none, after(".1R", "Could not open %s.1R"), none}, true};
// The second place, the title's in the new conversion forms, holds the .FQS file here. The
// parameter entries have no messages because either may be missing; fqs_parameters gives the
// warning when neither is there.
constexpr format_files fqs_files{{after(".AQS"), after(".FQS"), after(".1R"), after(".1I")}, true};
// clang-format on

// Codes that name data nothing can be translated into.
constexpr format_refusal smx_refusal{"SMX files not supported", true};
constexpr format_refusal aqs_refusal{
    "Bruker WinNMR .AQS data without a .FID or .1R file cannot be translated: %s", false};
constexpr format_refusal winnmr97_refusal{"Bruker WinNMR 97 data cannot be translated: %s", false};

// One row for each code. A row has either `files`, naming what is opened, or `refusal`, for data
// that is recognized but not translated. The .FQS row has no library code, which agrees with
// detect_winnmr_in_library leaving it out.
constexpr import_format winnmr_codes[] = {
    {.code = CODE_WINNMR1DOF,
     .keyword = "WINNMR1DOF",
     .message_ending = "of Bruker WinNMR 1D old conversion type.",
     .data_system = "Bruker WinNMR 1D old",
     .library_code = 49,
     .translate = translate_winnmr,
     .files = &old_1d_fid,
     .output = output_name::input_itself},
    {.code = CODE_WINNMR1DOS,
     .keyword = "WINNMR1DOS",
     .message_ending = "of Bruker WinNMR 1D old conversion type.",
     .data_system = "Bruker WinNMR 1D old",
     .library_code = 50,
     .translate = translate_winnmr,
     .files = &old_1d_spectrum,
     .output = output_name::input_itself},
    {.code = CODE_WINNMR2DOF,
     .keyword = "WINNMR2DOF",
     .message_ending = "of Bruker WinNMR 2D old conversion type.",
     .data_system = "Bruker WinNMR 2D old",
     .library_code = 51,
     .translate = translate_winnmr,
     .files = &old_2d_fid,
     .output = output_name::input_itself},
    {.code = CODE_WINNMR2DOS,
     .keyword = "WINNMR2DOS",
     .message_ending = "of Bruker WinNMR 2D old conversion type.",
     .data_system = "Bruker WinNMR 2D old",
     .library_code = 52,
     .translate = translate_winnmr,
     .output = output_name::input_itself,
     .refusal = &smx_refusal},
    {.code = CODE_WINNMR1DNF,
     .keyword = "WINNMR1DNF",
     .message_ending = "of Bruker WinNMR 1D new conversion type.",
     .data_system = "Bruker WinNMR 1D new",
     .library_code = 53,
     .translate = translate_winnmr,
     .files = &new_1d_fid,
     .output = output_name::input_itself},
    {.code = CODE_WINNMR1DNS,
     .keyword = "WINNMR1DNS",
     .message_ending = "of Bruker WinNMR 1D new conversion type.",
     .data_system = "Bruker WinNMR 1D new",
     .library_code = 54,
     .translate = translate_winnmr,
     .files = &new_1d_spectrum,
     .output = output_name::input_itself},
    {.code = CODE_WINNMR2DNF,
     .keyword = "WINNMR2DNF",
     .message_ending = "of Bruker WinNMR 2D new conversion type.",
     .data_system = "Bruker WinNMR 2D new",
     .library_code = 55,
     .translate = translate_winnmr,
     .files = &new_2d_fid,
     .output = output_name::input_itself},
    {.code = CODE_WINNMR2DNS,
     .keyword = "WINNMR2DNS",
     .message_ending = "of Bruker WinNMR 2D new conversion type.",
     .data_system = "Bruker WinNMR 2D new",
     .library_code = 56,
     .translate = translate_winnmr,
     .files = &new_2d_spectrum,
     .output = output_name::input_itself},
    {.code = CODE_WINNMR_AQS_FID,
     .message_ending = "of Bruker WinNMR conversion type *.AQS.",
     .data_system = "Bruker WinNMR .aqs",
     .library_code = 57,
     .translate = translate_winnmr,
     .files = &aqs_fid,
     .output = output_name::input_itself},
    {.code = CODE_WINNMR_AQS_1R,
     .message_ending = "of Bruker WinNMR conversion type *.AQS.",
     .data_system = "Bruker WinNMR .aqs",
     .library_code = 58,
     .translate = translate_winnmr,
     .files = &aqs_1r,
     .output = output_name::input_itself},
    {.code = CODE_WINNMR_AQS_1I,
     .message_ending = "of Bruker WinNMR conversion type *.AQS.",
     .data_system = "Bruker WinNMR .aqs",
     .library_code = 59,
     .translate = translate_winnmr,
     .output = output_name::input_itself,
     .refusal = &aqs_refusal},
    {.code = CODE_WINNMR_AQS_SER,
     .message_ending = "of Bruker WinNMR conversion type *.AQS.",
     .data_system = "Bruker WinNMR .aqs",
     .library_code = 60,
     .translate = translate_winnmr,
     .output = output_name::input_itself,
     .refusal = &aqs_refusal},
    {.code = CODE_WINNMR1D97,
     .keyword = "WINNMR1D97",
     .message_ending = "of unknown data type.",
     .data_system = "unknown",
     .library_code = 61,
     .refusal = &winnmr97_refusal},
    {.code = CODE_WINNMR2D97,
     .keyword = "WINNMR2D97",
     .message_ending = "of unknown data type.",
     .data_system = "unknown",
     .library_code = 62,
     .refusal = &winnmr97_refusal},
    {.code = CODE_WINNMRFQS,
     .keyword = "WINNMRFQS",
     .message_ending = "of Bruker WinNMR conversion type *.FQS.",
     .data_system = "Bruker WinNMR .fqs",
     .translate = translate_winnmr,
     .files = &fqs_files,
     .output = output_name::input_itself},
};

// Two steps at the same place in the order, one for the program and one for the library, told
// apart by their last flag. Both run only while no code has been found.
constexpr detect_entry winnmr_detection[] = {
    {detect_stage::names, detect_place::winnmr, "WinNMR data and parameter files of one name", detect_winnmr,
     step_while_unset | step_final | step_program_only},
    {detect_stage::names, detect_place::winnmr, "WinNMR data beside their parameter files",
     detect_winnmr_in_library, step_while_unset | step_final | step_library_only},
};

}  // namespace

// A const object at namespace scope is local to its source file by default; extern makes this one
// visible to others. constinit has it built at compile time, so it can be used during the start-up
// of other objects.
extern constinit const format_record winnmr_format{"Bruker WinNMR", kept_rows<winnmr_codes>,
                                                   kept_rows<winnmr_detection>};
