// Varian experiment folders.
//
// Layout: <name>.fid/fid (or phasefile) beside procpar, which must be there, and text, which may
// be; both are found in any letter case by the dispatch.
// fid: a 32-byte file header, then per block a 28-byte block header (one more when the file
// header says two headers a block, one more when the block status has bit 0x20) and the block's
// traces. Every number is big-endian. Values are 16-bit or 32-bit integers, or 32-bit floats when
// the block status has bit 0x8; a FID trace alternates real and imaginary values, a spectrum
// trace (block status bit 0x2) holds real values only.
// procpar: a name line per parameter, then its value line (the count, then the values, texts in
// double quotes), then lines this reader passes over.
// A file that ends early keeps its complete traces; the trace it ends in is completed with zeros.
// Tests build their folders with tests/import/test_varian.cpp.
#include "import/varian.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/services.h"
#include "data/size_guard.h"
#include "data/text_util.h"
#include "import/bruker_params.h"
#include "import/detect_order.h"
#include "import/detect_util.h"
#include "import/format_record.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/import_probe.h"
#include "import/import_util.h"

namespace {

constexpr const char* DATA_ROUTINE = "VARUData";
constexpr int LINE_LIMIT = 2047;
constexpr int PULSE_PROGRAM_MAX = 127;
constexpr int SOLVENT_MAX = 19;
constexpr int TITLE_LINES = 16;
constexpr size_t TITLE_MAX = 80;
constexpr const char* NO_TEXT_FILE = "No TEXT file found for comment";
constexpr const char* NO_EXPERIMENT = "No Experiment listed in imported data header";

constexpr int FILE_HEADER_BYTES = 32;
constexpr int BLOCK_HEADER_BYTES = 28;

// Block status bits.
constexpr int16_t STATUS_DATA = 0x1;
constexpr int16_t STATUS_SPECTRUM = 0x2;
constexpr int16_t STATUS_32 = 0x4;
constexpr int16_t STATUS_FLOAT = 0x8;
constexpr int16_t STATUS_MORE_HEADERS = 0x20;

float big_endian_float(const unsigned char* b, int64_t& nan_values) {
    float v = 0.0f;
    decode_samples(b, 1, sample_kind::float32, true, &v, nan_values);
    return v;
}

bool read_file_header(std::FILE* input, varian_file_header& f) {
    unsigned char b[FILE_HEADER_BYTES];
    if (std::fseek(input, 0, SEEK_SET) != 0 || std::fread(b, 1, sizeof b, input) != sizeof b) return false;
    f.blocks = big_endian_32(b);
    f.traces = big_endian_32(b + 4);
    f.values = big_endian_32(b + 8);
    f.value_bytes = big_endian_32(b + 12);
    f.trace_bytes = big_endian_32(b + 16);
    f.block_bytes = big_endian_32(b + 20);
    f.version = big_endian_16(b + 24);
    f.status = big_endian_16(b + 26);
    f.headers_per_block = big_endian_32(b + 28);
    return true;
}

bool read_header_bytes(std::FILE* input, unsigned char* b) {
    return std::fread(b, 1, BLOCK_HEADER_BYTES, input) == BLOCK_HEADER_BYTES;
}

// The counts of the file header must describe a data set of known values.
bool header_describes_data(const varian_file_header& f, const std::string& path, std::string& why) {
    char text[512];
    if (f.status == 0) {
        std::snprintf(text, sizeof text, "%s\nholds no data: the status of its file header is 0.",
                      path.c_str());
    } else if (f.value_bytes != 2 && f.value_bytes != 4) {
        std::snprintf(text, sizeof text,
                      "%s\ngives %d bytes a value; only values of 2 and 4 bytes are known.", path.c_str(),
                      f.value_bytes);
    } else if ((f.status & (STATUS_FLOAT | STATUS_32) ? 4 : 2) != f.value_bytes) {
        // The status bits choose the word (a float, a 32-bit or a 16-bit integer); the bytes a
        // value must be that word's.
        std::snprintf(text, sizeof text,
                      "%s\ngives status 0x%04X (%s) and %d bytes a value: the status word and the "
                      "value size disagree.\nImport refused.",
                      path.c_str(), static_cast<unsigned>(static_cast<uint16_t>(f.status)),
                      f.status & STATUS_FLOAT ? "32-bit floats"
                      : f.status & STATUS_32  ? "32-bit integers"
                                              : "16-bit integers",
                      f.value_bytes);
    } else if (f.blocks < 1 || f.traces < 1 || f.values < 1) {
        std::snprintf(text, sizeof text, "%s\ngives %d blocks of %d traces of %d values: not a data set.",
                      path.c_str(), f.blocks, f.traces, f.values);
    } else {
        return true;
    }
    why = text;
    return false;
}

// ---- procpar ----------------------------------------------------------------------------------

constexpr const char* SEPARATORS = " \t\n\r";  // procpar's values stand between blanks

std::vector<std::string> tokens_of(const char* line) {
    std::vector<std::string> tokens;
    const char* p = line;
    for (;;) {
        p += std::strspn(p, SEPARATORS);
        if (!*p) break;
        const size_t n = std::strcspn(p, SEPARATORS);
        tokens.emplace_back(p, n);
        p += n;
    }
    return tokens;
}

// The text between the first and the second double quote; false when there are not two.
bool quoted_text(const char* line, std::string& text) {
    const char* open = std::strchr(line, '"');
    const char* close = open ? std::strchr(open + 1, '"') : nullptr;
    if (!close) return false;
    text.assign(open + 1, close);
    return true;
}

// The characters after the first double quote up to the next one (or the line end), at most
// `max`; empty when the line holds no double quote.
std::string text_after_quote(const char* line, size_t max) {
    const char* open = std::strchr(line, '"');
    if (!open) return {};
    std::string text = open + 1;
    text = text.substr(0, text.find('"'));
    return text.substr(0, max);
}

// A value is its whole token or none (NaN, for the output stage to name): "59Q.79" is not 59.
float real_of(const std::string& token, int64_t& nan_values) {
    return to_float(whole_token_number(token), nan_values);
}

// What procpar gives beside the record's own fields.
struct procpar_values {
    float rfl = 0, rfl1 = 0, rfp = 0, rfp1 = 0;
    int reference_source = 0;    // 1 sfrq, 2 dfrq
    bool phase_arrayed = false;  // "phase" among the arrayed parameters
    std::vector<long> phases;    // the values of phase
    int32_t increments = 0;      // ni: the t1 increments of a 2D acquisition (0 or 1: none)
};

// The process type of a 2D set from its phase cycling in t1: phase arrayed as 1,2 is the
// hypercomplex (States) scheme, a single phase 3 is TPPI, increments with no other phase QF
// magnitude; null when the parameters say none of these.
const char* varian_process_type(const procpar_values& v) {
    if (v.phase_arrayed && v.phases == std::vector<long>{1, 2}) return "2D_HYPERCOMPLEX";
    if (v.phases == std::vector<long>{3}) return "2D_TPPI";
    // Increments in t1 with one phase: an absolute-value (QF) 2D acquisition. Rows arrayed without
    // increments are a series of 1D acquisitions, which has no 2D scheme.
    if (v.increments > 1) return "2D_MAGNITUDE";
    return nullptr;
}

// The value of the real key `key` (second token of the value line) goes to its target.
bool take_real(const std::string& key, const std::vector<std::string>& value, cdff_header& h,
               procpar_values& v, int64_t& nan_values) {
    struct target {
        const char* key;
        float cdff_header::*field;
        int index;
        float procpar_values::*local;
    };
    static const target targets[] = {
        {"sfrq", nullptr, 0, nullptr},
        {"dfrq", nullptr, 1, nullptr},
        {"sw", nullptr, 2, nullptr},
        {"sw1", nullptr, 3, nullptr},
        {"pw", &cdff_header::pulse_length, 0, nullptr},
        {"d1", &cdff_header::delay, 0, nullptr},
        {"rfl", nullptr, 0, &procpar_values::rfl},
        {"rfl1", nullptr, 0, &procpar_values::rfl1},
        {"rfp", nullptr, 0, &procpar_values::rfp},
        {"rfp1", nullptr, 0, &procpar_values::rfp1},
    };
    for (const target& t : targets) {
        if (key != t.key) continue;
        if (value.size() < 2) return true;
        const float x = real_of(value[1], nan_values);
        if (t.field)
            h.*t.field = x;
        else if (t.local)
            v.*t.local = x;
        else if (t.index < 2)
            h.frequency[t.index] = x;
        else
            h.sweep_width[t.index - 2] = x;
        return true;
    }
    return false;
}

// The values of d2: count n, then n values into the delay list (those beyond it are dropped).
void take_delays(const std::vector<std::string>& value, cdff_header& h, int64_t& nan_values) {
    if (value.empty()) return;
    const long n = token_integer(value[0]);
    if (n < 2) return;
    for (long i = 0; i < n && i < D1_LIST_SIZE; ++i)
        if (static_cast<size_t>(i) + 1 < value.size())
            h.d1_list[i] = real_of(value[static_cast<size_t>(i) + 1], nan_values);
}

// One parameter whose name line named `key` and whose value line is `line`; false with the
// reason when the value cannot be taken.
bool take_parameter(const std::string& key, const char* line, cdff_header& h, procpar_values& v,
                    std::string& why, int64_t& nan_values) {
    const std::vector<std::string> value = tokens_of(line);
    if (take_real(key, value, h, v, nan_values)) return true;
    std::string text;
    if (key == "ni") {
        if (value.size() >= 2) v.increments = token_integer(value[1]);
    } else if (key == "ct") {
        if (value.size() >= 2) h.averages = token_integer(value[1]);
    } else if (key == "date" || key == "refsource1") {
        if (!quoted_text(line, text)) {
            why = "procpar: the value of " + key + " holds no quoted text.";
            return false;
        }
        if (key == "date")
            copy_text(h.date, TEXT_SIZE, text, TEXT_SIZE - 1);
        else
            v.reference_source = strcasecmp(text.c_str(), "sfrq") == 0   ? 1
                                 : strcasecmp(text.c_str(), "dfrq") == 0 ? 2
                                                                         : v.reference_source;
    } else if (key == "seqfil") {
        text = text_after_quote(line, PULSE_PROGRAM_MAX);
        copy_text(h.pulse_program, TEXT_SIZE, text.empty() ? NO_EXPERIMENT : text, PULSE_PROGRAM_MAX);
    } else if (key == "solvent") {
        copy_text(h.solvent, TEXT_SIZE, blank_trimmed(text_after_quote(line, SOLVENT_MAX)), SOLVENT_MAX);
    } else if (key == "d2") {
        take_delays(value, h, nan_values);
    } else if (key == "array") {
        if (quoted_text(line, text)) {
            // Names separated by commas; a group in parentheses is arrayed together.
            for (char& c : text)
                if (c == '(' || c == ')') c = ',';
            std::string name;
            for (size_t i = 0; i <= text.size(); ++i) {
                if (i == text.size() || text[i] == ',') {
                    v.phase_arrayed |= blank_trimmed(name) == "phase";
                    name.clear();
                } else {
                    name += text[i];
                }
            }
        }
    } else if (key == "phase") {
        v.phases.clear();
        const long n = value.empty() ? 0 : token_integer(value[0]);
        for (long i = 0; i < n && static_cast<size_t>(i) + 1 < value.size(); ++i)
            v.phases.push_back(token_integer(value[static_cast<size_t>(i) + 1]));
    }
    return true;
}

bool is_key(const std::string& name) {
    static const char* const keys[] = {"sfrq", "dfrq",       "pw",    "d1",    "sw",   "sw1",    "rfl",
                                       "rfl1", "rfp",        "rfp1",  "ct",    "date", "seqfil", "solvent",
                                       "d2",   "refsource1", "array", "phase", "ni"};
    for (const char* k : keys)
        if (name == k) return true;
    return false;
}

// ---- Samples ----------------------------------------------------------------------------------

// Copies traces from the fid into the caller's rows, a row a trace, or else into the scratch files,
// a piece at a time, with buffers made once.
class trace_copier {
   public:
    // The buffers hold one trace of `trace_points`, or a piece of a longer one. `held` (null:
    // none) takes the traces as rows of complex points.
    trace_copier(std::FILE* input, std::FILE* temp1, std::FILE* temp2, import_sample_rows* held,
                 int value_bytes, int64_t trace_points, const varian_block_header& block_header,
                 int64_t& nan_values)
        : input_(input),
          temp1_(temp1),
          temp2_(temp2),
          held_(held),
          value_bytes_(value_bytes),
          block_header_(block_header),
          nan_values_(nan_values),
          piece_(std::clamp<int64_t>(trace_points, 1, PIECE)) {
        bytes_.resize(static_cast<size_t>(piece_) * 2 * 4);
        values_.resize(static_cast<size_t>(piece_) * 2);
        re_.resize(static_cast<size_t>(piece_));
        im_.resize(static_cast<size_t>(piece_));
        zeros_.assign(static_cast<size_t>(piece_), 0.0f);
    }

    enum class outcome { complete, ended, write_failed };

    // True once a value has been written.
    bool began() const { return began_; }
    // The points read of the trace the file ended in, and whether zeros completed it.
    int64_t cut_at() const { return cut_at_; }
    bool filled() const { return filled_; }

    // One trace of `points` points: (real, imaginary) pairs when `complex`, else real values with
    // zero imaginary parts; `extra` values after them are passed over. A trace the file ends in
    // is completed with zeros when it had begun.
    outcome copy(int64_t points, bool complex, int extra) {
        const sample_kind kind = value_bytes_ == 2                       ? sample_kind::int16
                                 : (block_header_.status & STATUS_FLOAT) ? sample_kind::float32
                                                                         : sample_kind::int32;
        const int per_point = complex ? 2 : 1;
        fcomplex* row = held_ ? held_->add(static_cast<long>(points), kind != sample_kind::float32) : nullptr;
        if (held_ && !row) {
            // Without memory for the first row the traces go to the scratch files; later, the
            // rows held cannot be.
            if (held_->count() > 0) {
                warning_box("Not enough memory for the imported data.\n\nError in VARUData Module");
                return outcome::write_failed;
            }
            held_ = nullptr;
        }
        for (int64_t done = 0; done < points;) {
            const int64_t want = std::min<int64_t>(piece_, points - done);
            const size_t got_values = std::fread(bytes_.data(), static_cast<size_t>(value_bytes_),
                                                 static_cast<size_t>(want * per_point), input_);
            const int64_t got = static_cast<int64_t>(got_values) / per_point;
            if (row && complex) {
                // (real, imaginary) is the order of the file's pairs and of a point's parts.
                decode_samples(bytes_.data(), static_cast<size_t>(got * 2), kind, true,
                               reinterpret_cast<float*>(row + done), nan_values_);
            } else {
                decode_samples(bytes_.data(), static_cast<size_t>(got * per_point), kind, true,
                               values_.data(), nan_values_);
                if (row)
                    for (int64_t i = 0; i < got; ++i) row[done + i] = fcomplex(values_[i * per_point], 0.0f);
                else
                    for (int64_t i = 0; i < got; ++i) {
                        re_[i] = values_[i * per_point];
                        im_[i] = complex ? values_[i * per_point + 1] : 0.0f;
                    }
            }
            if (!row && !write(re_.data(), im_.data(), got)) return outcome::write_failed;
            began_ |= got > 0;
            done += got;
            if (got < want) {
                cut_at_ = done;
                // Zeros complete the trace only while few are missing: a trace that claims far
                // more than the file holds is kept at the points read.
                filled_ = done > 0 && !far_fewer(done, points);
                // A row is held only once the file has held the first trace whole: a trace cut
                // short there is a later one, kept only as its complete traces' set allows.
                if (row) {
                    if (filled_) std::fill(row + done, row + points, fcomplex(0.0f, 0.0f));
                } else if (filled_ && !fill_zeros(points - done)) {
                    return outcome::write_failed;
                }
                return outcome::ended;
            }
        }
        if (extra > 0 && std::fseek(input_, long{extra} * value_bytes_, SEEK_CUR) != 0) return outcome::ended;
        return outcome::complete;
    }

   private:
    static constexpr int64_t PIECE = 1 << 15;

    bool write(const float* re, const float* im, int64_t n) {
        return bruker_write_floats(temp1_, re, n, DATA_ROUTINE) &&
               bruker_write_floats(temp2_, im, n, DATA_ROUTINE);
    }
    bool fill_zeros(int64_t n) {
        for (int64_t left = n; left > 0; left -= piece_)
            if (!write(zeros_.data(), zeros_.data(), std::min(left, piece_))) return false;
        return true;
    }
    std::FILE* input_;
    std::FILE* temp1_;
    std::FILE* temp2_;
    import_sample_rows* held_;
    int value_bytes_;
    const varian_block_header& block_header_;
    int64_t& nan_values_;
    bool began_ = false;
    bool filled_ = false;
    int64_t piece_;
    int64_t cut_at_ = 0;
    std::vector<unsigned char> bytes_;
    std::vector<float> values_, re_, im_, zeros_;
};

// The bytes of `file` after its position; 0 when they cannot be told.
int64_t bytes_after(std::FILE* file) {
    struct stat st {};
    const long at = std::ftell(file);
    if (at < 0 || fileno(file) < 0 || ::fstat(fileno(file), &st) != 0) return 0;
    return std::max<int64_t>(0, static_cast<int64_t>(st.st_size) - at);
}

void exchange_first_dimensions(cdff_header& h) {
    std::swap(h.frequency[0], h.frequency[1]);
    std::swap(h.sweep_width[0], h.sweep_width[1]);
    std::swap(h.offset[0], h.offset[1]);
}

// Says how much of a data set that ends early was kept.
void warn_ended(const std::string& path, int64_t block, int64_t blocks, int64_t complete,
                const trace_copier& copier) {
    if (complete > 0)
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "%s\nends in block %lld of %lld: its %lld complete traces are kept.", path.c_str(),
                      static_cast<long long>(block + 1), static_cast<long long>(blocks),
                      static_cast<long long>(complete));
    else if (copier.filled())
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "%s\nends inside its first trace: the values missing read as zero.", path.c_str());
    else
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "%s\nends inside its first trace: the data set keeps the %lld points read.",
                      path.c_str(), static_cast<long long>(copier.cut_at()));
    warning_box(message_buffer);
}

}  // namespace

int VARU_block_header(std::FILE* input, varian_state& varian, int64_t& nan_values) {
    unsigned char b[BLOCK_HEADER_BYTES];
    if (!read_header_bytes(input, b)) return 0;
    varian_block_header& h = varian.block;
    h.scale = big_endian_16(b);
    h.status = big_endian_16(b + 2);
    h.index = big_endian_16(b + 4);
    h.mode = big_endian_16(b + 6);
    h.scans = big_endian_32(b + 8);
    h.left_phase = big_endian_float(b + 12, nan_values);
    h.right_phase = big_endian_float(b + 16, nan_values);
    h.level = big_endian_float(b + 20, nan_values);
    h.tilt = big_endian_float(b + 24, nan_values);
    // The second header's status and phases, and a further header's status, are not used.
    if (varian.file.headers_per_block == 2 && !read_header_bytes(input, b)) return 0;
    if ((h.status & STATUS_MORE_HEADERS) && !read_header_bytes(input, b)) return 0;
    return 1;
}

int VARU_procpar(std::FILE* procpar, cdff_header& h, std::string& why, int64_t& nan_values, bool* indirect) {
    std::vector<char> name_line(LINE_LIMIT + 1), value_line(LINE_LIMIT + 1);
    for (float& f : h.frequency) f = 0.0f;
    procpar_values v;
    if (std::fseek(procpar, 0, SEEK_SET) != 0 || !read_file_line(name_line.data(), LINE_LIMIT, procpar)) {
        why = "procpar is empty.";
        return 0;
    }
    do {
        const std::vector<std::string> name = tokens_of(name_line.data());
        if (name.empty() || !is_key(name[0])) continue;
        if (!read_file_line(value_line.data(), LINE_LIMIT, procpar)) {
            why = "procpar ends after the name " + name[0] + ", before its value.";
            return 0;
        }
        if (!take_parameter(name[0], value_line.data(), h, v, why, nan_values)) return 0;
    } while (read_file_line(name_line.data(), LINE_LIMIT, procpar));
    if (indirect) *indirect = v.increments > 1;
    if (v.reference_source == 1) h.frequency[1] = h.frequency[0];
    if (const char* type = varian_process_type(v)) h.set_process_type(type);
    h.offset[0] = h.sweep_width[0] / 2.0f + v.rfp - v.rfl;
    h.offset[1] = h.sweep_width[1] / 2.0f + v.rfp1 - v.rfl1;
    return 1;
}

int VARU_text(std::FILE* text, cdff_header& h) {
    std::vector<char> line(LINE_LIMIT + 1);
    if (std::fseek(text, 0, SEEK_SET) != 0) return 0;
    std::string title;
    int lines = 0;
    for (; lines < TITLE_LINES && read_file_line(line.data(), LINE_LIMIT, text); ++lines)
        title += line.data();
    if (lines == 0) return 0;
    copy_text(h.comment, TEXT_SIZE, title.substr(0, TITLE_MAX), TEXT_SIZE - 1);
    return 1;
}

int VARU_Parm(std::FILE* input, std::FILE* procpar, std::FILE* text, cdff_header& h, const std::string& path,
              std::string& why, varian_state& varian, int64_t& nan_values) {
    varian.file = {};
    if (!read_file_header(input, varian.file)) {
        why = path + "\nends inside its file header.";
        return 0;
    }
    if (!header_describes_data(varian.file, path, why)) return 0;
    if (!VARU_procpar(procpar, h, why, nan_values, &varian.indirect)) return 0;
    if (text)
        VARU_text(text, h);
    else
        copy_text(h.comment, TEXT_SIZE, NO_TEXT_FILE, TEXT_SIZE - 1);
    return 1;
}

int VARUData(std::FILE* input, std::FILE* temp1, std::FILE* temp2, import_sample_rows* held, cdff_header& h,
             const std::string& path, std::string& why, varian_state& varian, int64_t& nan_values) {
    const int64_t file_bytes = file_length(input);  // (it rewinds the file)
    if (std::fseek(input, FILE_HEADER_BYTES, SEEK_SET) != 0) {
        bruker_seek_warning("in data input file.\n", DATA_ROUTINE);
        return 0;
    }
    if (!bruker_rewind(temp1, "in data temporary file 1.\n", DATA_ROUTINE) ||
        !bruker_rewind(temp2, "in temporary file 2.\n", DATA_ROUTINE))
        return 0;
    const varian_file_header& f = varian.file;
    const varian_block_header& block_header = varian.block;
    if (!VARU_block_header(input, varian, nan_values)) {
        why = path + "\nends before the header of its first block.";
        return 0;
    }
    const bool spectrum = (block_header.status & STATUS_SPECTRUM) != 0;
    if (!spectrum && !(block_header.status & STATUS_DATA)) {
        why = path + "\nholds no data: the status of its first block says none are there.";
        return 0;
    }
    if (f.value_bytes == 4 && (block_header.status & STATUS_FLOAT) != (f.status & STATUS_FLOAT)) {
        char text[96];
        std::snprintf(text, sizeof text, "status 0x%04X and of its first block 0x%04X",
                      static_cast<unsigned>(static_cast<uint16_t>(f.status)),
                      static_cast<unsigned>(static_cast<uint16_t>(block_header.status)));
        why = path + "\ngives its file header " + text +
              ": one says floats, the other integers.\nImport refused.";
        return 0;
    }
    // The blocks the file header counts, each of its headers and traces (or of bbytes where
    // that is more), against the bytes after the file header.
    const int headers =
        std::max(f.headers_per_block, 1) + ((block_header.status & STATUS_MORE_HEADERS) ? 1 : 0);
    const int64_t block_bytes = std::max<int64_t>(
        f.block_bytes, int64_t{BLOCK_HEADER_BYTES} * headers + int64_t{f.traces} * f.values * f.value_bytes);
    note_bytes_beyond_counts(path,
                             "nblocks " + std::to_string(f.blocks) + " of " + std::to_string(block_bytes) +
                                 " bytes (its file header)",
                             int64_t{f.blocks} * block_bytes, file_bytes - FILE_HEADER_BYTES);
    const int64_t rows = int64_t{f.blocks} * f.traces;
    for (int16_t& d : h.domain) d = spectrum ? 1 : 0;
    h.acquisition_mode[0] = h.acquisition_mode[1] = 1;
    h.points[0] = spectrum ? f.values : f.values / 2;
    h.points[1] = 1;
    if (h.points[0] < 1) {
        // A trace of no point would pass over nothing and never reach the end of the file.
        why = path + "\ngives FID traces of 1 value: a point needs 2, its real and imaginary parts.";
        return 0;
    }
    if (spectrum) exchange_first_dimensions(h);
    if (!import_size_fits(h)) return 0;
    const int extra = spectrum ? 0 : f.values % 2;
    // The traces go straight into rows when the caller takes them so, and the file holds the first
    // of them whole (a trace that claims far more than the file holds takes no row of that size).
    const int64_t trace_bytes = int64_t{h.points[0]} * (spectrum ? 1 : 2) * f.value_bytes;
    if (held && bytes_after(input) < trace_bytes) held = nullptr;
    trace_copier copier(input, temp1, temp2, held, f.value_bytes, h.points[0], varian.block, nan_values);
    int64_t complete = 0;
    for (int64_t block = 0; block < f.blocks; ++block) {
        auto outcome = trace_copier::outcome::complete;
        if (block > 0 && !VARU_block_header(input, varian, nan_values))
            outcome = trace_copier::outcome::ended;
        for (int32_t trace = 0; trace < f.traces && outcome == trace_copier::outcome::complete; ++trace) {
            outcome = copier.copy(h.points[0], !spectrum, extra);
            if (outcome == trace_copier::outcome::complete) ++complete;
        }
        if (outcome == trace_copier::outcome::write_failed) return 0;
        if (outcome == trace_copier::outcome::ended) {
            // The complete traces stay; a trace cut short is kept (completed with zeros) only
            // when it is the first.
            if (complete == 0 && !copier.began()) {
                why = path + "\nends before its first value.";
                return 0;
            }
            h.points[1] = static_cast<int32_t>(std::min<int64_t>(complete, INT32_MAX));
            if (complete == 0 && !copier.filled()) {
                h.points[0] = static_cast<int32_t>(copier.cut_at());
                h.points[1] = 1;
            }
            warn_ended(path, block, f.blocks, complete, copier);
            return 1;
        }
    }
    h.points[1] = static_cast<int32_t>(std::min<int64_t>(rows, INT32_MAX));
    return 1;
}

int translate_varian(import_job& job) {
    varian_state varian{};
    std::string why;
    auto say = [&job, &why] {
        if (!why.empty()) std::snprintf(job.message, IMPORT_MESSAGE_SIZE, "%s", why.c_str());
        return 0;
    };
    if (!VARU_Parm(job.input, job.format_files[0], job.format_files[1], *job.header, job.path, why, varian,
                   job.frame.nan_values))
        return say();
    job.frame.second_dimension_acquired = varian.indirect;
    return VARUData(job.input, job.temp1, job.temp2, job.rows, *job.header, job.path, why, varian,
                    job.frame.nan_values)
               ? 1
               : say();
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

// A fid or phasefile beside procpar, with no acqus for a Bruker reader.
int16_t detect_varian_procpar(detect_context& c) {
    const bool fid = named(c.name, "fid") && find_companion(c.folder, "acqus").empty();
    if (!fid && !named(c.name, "phasefile")) return 0;
    if (!companion_opens(c, "procpar")) return 0;
    return CODE_VARUNIX;
}

// A fid without an extension that nothing above claimed is a Varian fid, unless it is a native
// file that someone renamed, or lies beside an acqus (a Bruker data set whose acqus could not be
// read, which the unknown-source text then names).
int16_t detect_varian_fid(detect_context& c) {
    if (!named(c.name, "fid") || !c.ext.empty()) return 0;
    if (!find_companion(c.folder, "acqus").empty()) return 0;
    if (starts_with_native_key(c)) return DETECT_NATIVE_KEY;
    return CODE_VARUNIX;
}

constexpr format_files varian_files{{companion::fixed("procpar"), companion::optional_file("text")}};

constexpr import_format varian_codes[] = {
    {.code = CODE_VARUNIX,
     .keyword = "VARUNIX",
     .message_ending = "of Varian UNIX data type.",
     .data_system = "Varian Unix",
     .library_code = 22,
     .translate = translate_varian,
     .files = &varian_files,
     .output = output_name::folder_above},
};

constexpr detect_entry varian_detection[] = {
    {detect_stage::names, detect_place::varian_procpar, "fid or phasefile beside procpar: Varian",
     detect_varian_procpar, step_while_unset | step_final},
    {detect_stage::content, detect_place::varian_fid,
     "fid without extension: Varian, or a renamed native file", detect_varian_fid, step_final,
     "fid without extension and companions: Varian, unless it is a native file"},
};

}  // namespace

extern constinit const format_record varian_format{"Varian", kept_rows<varian_codes>,
                                                   kept_rows<varian_detection>};
