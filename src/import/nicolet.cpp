// Nicolet NT and GE 1280 data.
//
// Word 0 names the header: 11378 NT (Dexter, 352 header words, or TMON, 512), 57923 GE GN and
// 12818 GE QE (512). Parameters are single words, values of two words (a 30-bit fraction and a
// power of two) and texts of three 6-bit characters a word, padded with underscores. Rows begin
// at multiples of the header length; a sample is a word, a two-word value or a 40-bit value, as
// the header's precision word says. NicNet copies hold the rows one after another, a word each.
// Tests build their files with tests/import/test_nicolet.cpp.
#include "import/nicolet.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/foreign_words.h"
#include "data/numbers.h"
#include "data/services.h"
#include "data/size_guard.h"
#include "import/bruker_params.h"
#include "import/detect_order.h"
#include "import/detect_util.h"
#include "import/format_record.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/import_probe.h"
#include "import/import_util.h"
#include "import/word_readers.h"

namespace {

constexpr int32_t NT_WORD = 11378, GN_WORD = 57923, QE_WORD = 12818;
constexpr int LOADED_WORDS = 512;

// Reads `count` words from word `first` on; words past the end of the file read as 0.
class nic_word_reader {
   public:
    nic_word_reader(std::FILE* file, bool nicnet) : file_(file), nicnet_(nicnet) {}

    void read(int64_t first, int64_t count, int32_t* words) {
        while (count > 0) {
            const int64_t n = std::min(count, BLOCK_WORDS);
            read_block(first, n, words);
            first += n;
            words += n;
            count -= n;
        }
    }

   private:
    static constexpr int64_t BLOCK_WORDS = 1 << 15;

    void read_block(int64_t first, int64_t count, int32_t* words) {
        const int64_t start = nicnet_ ? 4 * first : 5 * (first / 2);
        const int64_t end = nicnet_ ? 4 * (first + count) : 5 * ((first + count + 1) / 2);
        bytes_.assign(static_cast<size_t>(end - start), 0);
        if (file_ && std::fseek(file_, static_cast<long>(start), SEEK_SET) == 0)
            (void)std::fread(bytes_.data(), 1, bytes_.size(), file_);  // what is not read stays 0
        for (int64_t k = 0; k < count; ++k) {
            const int64_t n = first + k;
            if (nicnet_) {
                words[k] = nicnet_word_of(&bytes_[size_t(4 * k)]);
            } else {
                const size_t group = size_t(5 * (n / 2) - start);
                words[k] = nic_word_of(&bytes_[group + (n % 2 ? 2 : 0)], n % 2 != 0);
            }
        }
    }

    std::FILE* file_;
    bool nicnet_;
    std::vector<unsigned char> bytes_;
};

// The first 512 words of a file (those it does not hold read as 0).
struct nic_header {
    int32_t word[LOADED_WORDS] = {};

    nic_header(std::FILE* file, bool nicnet) { nic_word_reader(file, nicnet).read(0, LOADED_WORDS, word); }
    int32_t low16(int n) const { return static_cast<int16_t>(word[n] & 0xFFFF); }
    double value(int n) const { return nic_value(word[n], word[n + 1]); }
    // The text of `count` words, ending at its first underscore.
    std::string text(int first, int count) const {
        std::string t;
        for (int k = 0; k < count; ++k) {
            char chars[4];
            NIC_word_text(chars, word[first + k]);
            t += chars;
        }
        return t.substr(0, t.find('_'));
    }
};

// Where the parameters of one header kind lie.
struct nic_layout {
    int mode, spectrum, scans, order;
    int sweep, offset, frequency, second, lb, acq_time, pulse, delay, precision;
    int program, user, date, title, delays;
};
constexpr nic_layout NT_LAYOUT{9, 2, 4, 20, 324, 328, 330, 340, 332, 326, 90, 80, 74, 30, 298, 301, 304, 96};
constexpr nic_layout GN_LAYOUT{8, 1, 3, 22, 390, 392, 394, 402, 396, 146, 122, 144, 24, 79, 54, 57, 60, 190};
constexpr nic_layout QE_LAYOUT{9, 3, 4, 20, 323, 327, 329, -1, 331, 325, 89, 79, 73, 30, 297, 300, 303, 97};

enum class kind { nt, gn, qe };

// The date text with its two-digit year made four digits: 1920 + yy up to 85, else 1900 + yy.
std::string four_digit_year(std::string date) {
    if (date.size() < 2) return date;
    const int yy = std::atoi(date.substr(date.size() - 2).c_str());
    date.resize(date.size() - 2);
    return date + std::to_string(yy <= 85 ? 1920 + yy : 1900 + yy);
}

void read_parameters(std::FILE* file, cdff_header& h, bool nicnet, kind k, bool dexter, nicolet_state& nic,
                     translation_frame& frame) {
    const nic_layout& at = k == kind::nt ? NT_LAYOUT : k == kind::gn ? GN_LAYOUT : QE_LAYOUT;
    const nic_header w(file, nicnet);
    const int64_t header_bytes = dexter ? 880 : nicnet ? 2048 : 1280;
    const int64_t data_bytes = int64_t{frame.file_size} - header_bytes;

    int16_t mode = static_cast<int16_t>(w.low16(at.mode));
    h.acquisition_mode[0] = mode == -1 ? 1 : mode;
    h.domain[0] = static_cast<int16_t>(w.low16(at.spectrum));
    h.averages = w.word[at.scans];
    const bool order_set = w.low16(at.order) == -1;
    h.sweep_width[0] = to_float(w.value(at.sweep), frame.nan_values);
    h.offset[0] = to_float(w.value(at.offset), frame.nan_values);
    h.frequency[0] = to_float(w.value(at.frequency), frame.nan_values);
    if (k == kind::qe) {
        const double a = w.value(335), b = w.value(337);
        h.frequency[1] = to_float(a - a * b / 1e6, frame.nan_values);
    } else {
        h.frequency[1] = to_float(w.value(at.second), frame.nan_values);
    }
    h.total_lb[0] = to_float(w.value(at.lb), frame.nan_values);
    if (k == kind::gn)
        frame.ri_order = static_cast<int16_t>((order_set ? 1 : 0) ^ (h.frequency[0] > 198 ? 1 : 0));
    else
        frame.ri_order = order_set ? 0 : 1;

    // The point count from the acquisition time over the dwell time; a sweep width of 0 gives no
    // dwell time and so one point.
    const double sw = h.sweep_width[0];
    const double acq_time = w.value(at.acq_time) / 1e6;
    h.pulse_length = to_float(w.value(at.pulse), frame.nan_values);
    h.delay = to_float(w.value(at.delay) / 1e6, frame.nan_values);
    int32_t points = -3;
    if (sw != 0) {
        const double dwell = 1.0 / (2.0 * sw) * (h.acquisition_mode[0] == 1 ? 2.0 : 1.0);
        const double span = h.acquisition_mode[0] != 0 ? acq_time / dwell : acq_time / (2.0 * dwell);
        points = bruker_param_reader::to_int32(span);
        points = points > INT32_MIN + 3 ? points - 3 : INT32_MIN;
    }
    h.points[0] = next_power_of_two(points);

    int64_t row = h.acquisition_mode[0] == 1 ? 2 * int64_t{h.points[0]} : h.points[0];
    if (!(k == kind::gn && nicnet)) row = std::max<int64_t>(row, 512);
    row = std::max<int64_t>(row, 1);
    const int64_t rows = (nicnet ? data_bytes / 4 : data_bytes * 2 / 5) / row;
    h.points[1] = static_cast<int32_t>(std::clamp<int64_t>(rows, INT32_MIN, INT32_MAX));

    switch (w.word[at.precision]) {
        case -1:
            nic.forty_bit = false;
            nic.two_words = true;
            if (k == kind::nt && h.points[1] >= 2) h.points[1] /= 2;
            break;
        case 1:
            nic.forty_bit = true;
            nic.two_words = false;
            h.points[1] /= 2;
            break;
        default:
            nic.forty_bit = false;
            nic.two_words = false;
    }
    h.points[1] = std::max(h.points[1], 1);

    copy_text(h.pulse_program, TEXT_SIZE, w.text(at.program, 3), TEXT_SIZE - 1);
    copy_text(h.user, TEXT_SIZE, w.text(at.user, 6), TEXT_SIZE - 1);
    copy_text(h.date, TEXT_SIZE, four_digit_year(w.text(at.date, 3)), TEXT_SIZE - 1);
    copy_text(h.comment, TEXT_SIZE, w.text(at.title, 53), 127);
    for (int n = 0, at_word = at.delays; n < 32 && at_word + 1 < LOADED_WORDS; ++n, at_word += 2) {
        const double d = w.value(at_word) / 1e6;
        if (!(d > 0)) break;
        h.d1_list[n] = to_float(d, frame.nan_values);
    }
}

// The samples of one part of a row, from word `counter` on, in the precision mode; the counter
// moves past them.
class sample_source {
   public:
    sample_source(std::FILE* file, int header_words, const nicolet_state& nic, int64_t& nan_values)
        : file_(file), words_(file, false), header_words_(header_words), nic_(nic), nan_values_(nan_values) {}

    void read(int64_t& counter, int64_t count, float* values) {
        if (nic_.two_words) {
            pairs_.resize(static_cast<size_t>(2 * std::min<int64_t>(count, PIECE)));
            for (int64_t done = 0; done < count; done += PIECE) {
                const int64_t n = std::min(PIECE, count - done);
                words_.read(counter + 2 * done, 2 * n, pairs_.data());
                for (int64_t i = 0; i < n; ++i)
                    values[done + i] =
                        to_float(nic_value(pairs_[size_t(2 * i)], pairs_[size_t(2 * i + 1)]), nan_values_);
            }
            counter += 2 * count;
        } else if (nic_.forty_bit) {
            // A 40-bit value takes five bytes and one step of the counter.
            const int64_t header_bytes = int64_t{header_words_} * 5 / 2;
            bytes_.assign(static_cast<size_t>(5 * std::min<int64_t>(count, PIECE)), 0);
            for (int64_t done = 0; done < count; done += PIECE) {
                const int64_t n = std::min(PIECE, count - done);
                std::fill(bytes_.begin(), bytes_.end(), 0);
                if (std::fseek(file_, static_cast<long>(header_bytes + 5 * (counter + done - header_words_)),
                               SEEK_SET) == 0)
                    (void)std::fread(bytes_.data(), 1, size_t(5 * n), file_);
                for (int64_t i = 0; i < n; ++i) values[done + i] = nic_40bit_value(&bytes_[size_t(5 * i)]);
            }
            counter += count;
        } else {
            pairs_.resize(static_cast<size_t>(std::min<int64_t>(count, PIECE)));
            for (int64_t done = 0; done < count; done += PIECE) {
                const int64_t n = std::min(PIECE, count - done);
                words_.read(counter + done, n, pairs_.data());
                for (int64_t i = 0; i < n; ++i) values[done + i] = static_cast<float>(pairs_[size_t(i)]);
            }
            counter += count;
        }
    }

   private:
    static constexpr int64_t PIECE = 1 << 15;
    std::FILE* file_;
    nic_word_reader words_;
    int header_words_;
    const nicolet_state& nic_;
    int64_t& nan_values_;
    std::vector<int32_t> pairs_;
    std::vector<unsigned char> bytes_;
};

bool seek_start(std::FILE* file, const char* text) {
    if (file && std::fseek(file, 0, SEEK_SET) == 0) return true;
    warning_box(text);
    return false;
}

}  // namespace

double nic_value(int32_t w1, int32_t w2) {
    const int64_t fraction = int64_t{w1} * 1024 + (w2 & 1023);
    if (fraction == 0) return 0.0;
    return std::ldexp(static_cast<double>(fraction) / (1 << 29), w2 / 1024);
}

double NIC_read_value(std::FILE* file, int64_t n, int nicnet) {
    return nic_value(NIC_read_word(file, n, nicnet), NIC_read_word(file, n + 1, nicnet));
}

float nic_40bit_value(const unsigned char b[5]) {
    const uint32_t w0 = uint32_t{b[0]} << 12 | uint32_t{b[1]} << 4 | b[2] >> 4;
    const uint32_t w1 = (b[2] & 15u) << 16 | uint32_t{b[3]} << 8 | b[4];
    const auto high = static_cast<int32_t>(w1 << 12 | w0 >> 8);
    int32_t low = static_cast<int32_t>(w0 & 0xFF);
    if (high < 0) low -= 256;
    return static_cast<float>(double(high) * 65536.0 + low);
}

void NT_Parm(std::FILE* file, cdff_header& h, int nicnet, int code, nicolet_state& nic,
             translation_frame& frame) {
    read_parameters(file, h, nicnet != 0, kind::nt, code == CODE_NTDEX, nic, frame);
}
void GN_Parm(std::FILE* file, cdff_header& h, int nicnet, nicolet_state& nic, translation_frame& frame) {
    read_parameters(file, h, nicnet != 0, kind::gn, false, nic, frame);
}
void QE_Parm(std::FILE* file, cdff_header& h, int nicnet, nicolet_state& nic, translation_frame& frame) {
    read_parameters(file, h, nicnet != 0, kind::qe, false, nic, frame);
}

int64_t NIC_round_up_352(int64_t n) {
    return n <= 0 ? 0 : (n + 351) / 352 * 352;
}

int NIC_dexter_rows(cdff_header& h, int64_t file_size) {
    const int64_t words = file_size * 2 / 5 - 352;
    const int64_t p = h.acquisition_mode[0] != 0 ? 2 * int64_t{h.points[0]} : h.points[0];
    int64_t block = NIC_round_up_352(p);
    if (block <= 0) return 0;
    if (words / block <= INT32_MAX && is_power_of_two(static_cast<int32_t>(words / block))) {
        h.points[1] = static_cast<int32_t>(words / block);
        return 0;
    }
    block = NIC_round_up_352(2 * p);
    h.points[1] = static_cast<int32_t>(std::clamp<int64_t>(2 * (words / block), 0, INT32_MAX));
    return 1;
}

int NIC_Data(std::FILE* input, std::FILE* temp1, std::FILE* temp2, const cdff_header& h, int header_words,
             int nicnet, int row_pairs, const std::string& path, const nicolet_state& nic,
             int64_t& nan_values) {
    if (!seek_start(temp1, "Can't move file pointer to desired location in temporary file 1.") ||
        !seek_start(temp2, "Can't move file pointer to desired location in temporary file 2.") ||
        !seek_start(input, "Can't move file pointer to desired location in the input file."))
        return 0;
    if (h.points[0] < 1)
        return report_refusal(path, "The header gives no usable number of points.", "NIC_Data");
    if (!import_size_fits(h)) return 0;
    const int64_t points = h.points[0];
    const int64_t rows = std::max(h.points[1], 1);
    const bool imaginary = h.acquisition_mode[0] == 1 || h.domain[0] == 1;
    // Each part of a row goes through in pieces, so memory stays the same whatever the header says.
    constexpr int64_t PIECE = 1 << 15;
    std::vector<float> values(static_cast<size_t>(std::min(points, PIECE)));
    std::vector<int32_t> raw(values.size());
    nic_word_reader words(input, true);
    sample_source source(input, header_words, nic, nan_values);
    int64_t counter = header_words;
    // A header that claims more values than the file holds is read to the end of the file only,
    // not filled with zeros to its sizes: the output stage keeps the points read and says so.
    const int64_t file_bytes = std::max<int64_t>(file_length(input), 0);
    // The whole values the file holds from the word counter on.
    auto values_left = [&]() -> int64_t {
        if (nicnet) return file_bytes / 4 - counter;
        if (nic.forty_bit)
            return (file_bytes - (int64_t{header_words} * 5 / 2 + 5 * (counter - header_words))) / 5;
        const int64_t words_left = file_bytes * 2 / 5 - counter;
        return nic.two_words ? words_left / 2 : words_left;
    };
    enum class part { copied, ended, failed };
    // One part of a row (`points` samples) into `temp`, from the word counter on.
    auto copy_part = [&](std::FILE* temp) {
        for (int64_t done = 0; done < points; done += PIECE) {
            int64_t n = std::min(PIECE, points - done);
            n = std::min(n, values_left());
            if (n <= 0) return part::ended;
            if (nicnet) {
                words.read(counter, n, raw.data());
                counter += n;
                std::transform(raw.begin(), raw.begin() + n, values.begin(),
                               [](int32_t w) { return float(w); });
            } else {
                source.read(counter, n, values.data());
            }
            if (!bruker_write_floats(temp, values.data(), n, "NIC_Data")) return part::failed;
        }
        return part::copied;
    };
    // The parts of one row; 1 when all were copied, 0 when a scratch file failed, -1 at the end.
    auto copy_row = [&](bool both) {
        for (std::FILE* temp : {temp1, temp2}) {
            if (temp == temp2 && !both) break;
            const part p = copy_part(temp);
            if (p != part::copied) return p == part::failed ? 0 : -1;
        }
        return 1;
    };
    if (nicnet) {
        // NicNet rows follow one another, imaginary part or not.
        for (int64_t r = 0; r < rows; ++r) {
            const int copied = copy_row(true);
            if (copied <= 0) return copied == 0 ? 0 : 1;
        }
        return 1;
    }
    for (int64_t r = 0; r < rows;) {
        int copied = copy_row(imaginary);
        ++r;
        if (copied > 0 && row_pairs && r < rows) {
            copied = copy_row(imaginary);
            ++r;
        }
        if (copied <= 0) return copied == 0 ? 0 : 1;
        counter = (counter + header_words - 1) / header_words * header_words;
    }
    return 1;
}

int translate_nicolet(import_job& job) {
    int16_t stages = job.code;
    if (stages >= CODE_NTTMON_NICNET && stages <= CODE_QE_NICNET) stages -= 4;
    const int32_t magic = stages == CODE_GN ? GN_WORD : stages == CODE_QE ? QE_WORD : NT_WORD;
    int nicnet = 0;
    if (NIC_read_word(job.input, 0, 0) != magic) {
        if (NIC_read_word(job.input, 0, 1) != magic) {
            warning_box(stages == CODE_GN   ? "Not a Nicolet/GE GN header"
                        : stages == CODE_QE ? "Not a Nicolet/GE QE header"
                                            : "Not a Nicolet NT header");
            return 0;
        }
        nicnet = 1;
    }
    cdff_header& h = *job.header;
    nicolet_state nic{};
    int header_words = 512, row_pairs = 0;
    switch (stages) {
        case CODE_GN:
            GN_Parm(job.input, h, nicnet, nic, job.frame);
            break;
        case CODE_QE:
            QE_Parm(job.input, h, nicnet, nic, job.frame);
            break;
        default:
            NT_Parm(job.input, h, nicnet, stages, nic, job.frame);
    }
    if (stages == CODE_NTDEX) {
        header_words = 352;
        if (h.points[1] > 1) row_pairs = NIC_dexter_rows(h, job.frame.file_size);
    }
    return NIC_Data(job.input, job.temp1, job.temp2, h, header_words, nicnet, row_pairs, job.path, nic,
                    job.frame.nan_values);
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

// Header words of Nicolet and GE 1280 files.
constexpr int32_t NICOLET_NT = 0x2C72, GE_QE = 0x3212, GE_GN = 0xE243;

// An NT header: the file size tells a TMON file (1280-byte header) from a Dexter file (880 bytes)
// when the rest holds a power-of-two number of 20-bit words; the Dexter test wins when both hold.
// Neither, with no code found so far: the chain asks which form it is.
int16_t nt_form_by_size(const detect_context& c) {
    const int64_t twice = 2 * c.probe->size();
    int16_t code = 0;
    if (power_of_two((twice - 2560) / 5)) code = CODE_NTTMON;
    if (power_of_two((twice - 1760) / 5)) code = CODE_NTDEX;
    if (code || c.code) return code;
    return DETECT_ASK_NT_FORM;
}

int16_t detect_nicolet_word(detect_context& c) {
    auto word = nic_word(*c.probe, 0, false);
    if (!word) return 0;
    switch (*word) {
        case NICOLET_NT:
            return nt_form_by_size(c);
        case GE_QE:
            return CODE_QE;
        case GE_GN:
            return CODE_GN;
        default:
            return 0;
    }
}

int16_t detect_nicnet_word(detect_context& c) {
    auto word = nic_word(*c.probe, 0, true);
    if (!word) return 0;
    switch (*word) {
        case NICOLET_NT:
            return CODE_NTTMON_NICNET;
        case GE_QE:
            return CODE_QE_NICNET;
        case GE_GN:
            return CODE_GN_NICNET;
        default:
            return 0;
    }
}

constexpr import_format nicolet_codes[] = {
    {.code = CODE_NTDEX,
     .keyword = "NTDEX",
     .message_ending = "of NT Dexter data type.",
     .data_system = "NT Dexter",
     .library_code = 1,
     .translate = translate_nicolet},
    {.code = CODE_NTTMON,
     .keyword = "NTTMON",
     .message_ending = "of NT TMON data type.",
     .data_system = "NT TMON",
     .library_code = 2,
     .translate = translate_nicolet},
    {.code = CODE_GN,
     .keyword = "GN",
     .message_ending = "of GE 1280 GN data type.",
     .data_system = "GE GN",
     .library_code = 3,
     .translate = translate_nicolet},
    {.code = CODE_QE,
     .keyword = "QE",
     .message_ending = "of GE 1280 QE data type.",
     .data_system = "GE QE",
     .library_code = 4,
     .translate = translate_nicolet},
    // The NicNet form of NT Dexter data, a library number only: no translator and no detection
    // leads to it yet.
    {.code = 0,
     .message_ending = "of NT Dexter from NicNet data type.",
     .data_system = "NT Dexter using NicNet",
     .library_code = 5},
    {.code = CODE_NTTMON_NICNET,
     .message_ending = "of NT TMON from NicNet data type.",
     .data_system = "NT TMON using NicNet",
     .library_code = 6,
     .translate = translate_nicolet},
    {.code = CODE_GN_NICNET,
     .message_ending = "of GE 1280 GN from NicNet data type.",
     .data_system = "GE GN using NicNet",
     .library_code = 7,
     .translate = translate_nicolet},
    {.code = CODE_QE_NICNET,
     .message_ending = "of GE 1280 QE from NicNet data type.",
     .data_system = "GE QE using NicNet",
     .library_code = 8,
     .translate = translate_nicolet},
};

constexpr detect_entry nicolet_detection[] = {
    {detect_stage::content, detect_place::nicolet_word, "Nicolet or GE 1280 header word", detect_nicolet_word,
     0, "Nicolet NT or GE 1280 header word"},
    {detect_stage::content, detect_place::nicnet_word, "the same word in a NicNet copy", detect_nicnet_word,
     step_while_unset, "the same words in a NicNet copy"},
};

}  // namespace

extern constinit const format_record nicolet_format{"Nicolet NT and GE 1280", kept_rows<nicolet_codes>,
                                                    kept_rows<nicolet_detection>};
