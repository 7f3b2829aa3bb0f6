// Bruker WinNMR data sets: the samples and the translator (see winnmr.cpp for the files).
#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "data/services.h"
#include "data/size_guard.h"
#include "import/bruker_params.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/import_probe.h"
#include "import/import_util.h"
#include "import/winnmr.h"

namespace {

constexpr const char* DATA_ROUTINE = "WinNMR_Data";

// A data file of 32-bit little-endian floats, after its "demo" mark when it has one. Values past
// its end read as 0.0 and are counted; values that are not numbers are added to `nan_values`.
class float_file {
   public:
    float_file(std::FILE* file, int64_t& nan_values) : file_(file), nan_values_(nan_values) {}

    bool present() const { return file_ != nullptr; }
    // Positions after the "demo" mark (any case) when the file begins with one.
    void find_start() {
        if (!file_) return;
        size_ = std::max<int64_t>(file_length(file_), 0);
        char head[4];
        if (size_ >= 4 && std::fread(head, 1, 4, file_) == 4 && strncasecmp(head, "demo", 4) == 0) start_ = 4;
    }
    int64_t values() const { return file_ ? (size_ - start_) / 4 : 0; }

    // `count` values from value `first` on; `bytes` holds at least 4 x count bytes.
    void read(int64_t first, int64_t count, float* out, unsigned char* bytes) {
        const int64_t there = std::clamp<int64_t>(values() - first, 0, count);
        size_t got = 0;
        if (there > 0 && std::fseek(file_, static_cast<long>(start_ + first * 4), SEEK_SET) == 0)
            got = std::fread(bytes, 4, static_cast<size_t>(there), file_);
        decode_samples(bytes, got, sample_kind::float32, false, out, nan_values_);
        std::fill(out + got, out + count, 0.0f);
        read_ += static_cast<int64_t>(got);
        wanted_ += count;
    }
    int64_t read_count() const { return read_; }
    int64_t wanted() const { return wanted_; }

   private:
    std::FILE* file_;
    int64_t& nan_values_;
    int64_t size_ = 0, start_ = 0, read_ = 0, wanted_ = 0;
};

// Where the parts of a point come from: (imaginary, real) or (real, imaginary) pairs of one file,
// or the real part from one file and the imaginary part from another (either may be absent).
struct sample_plan {
    float_file* paired = nullptr;
    bool imaginary_first = true;
    float_file* real = nullptr;
    float_file* imaginary = nullptr;
};

sample_plan plan_of(int16_t code, int16_t mode, float_file& data, float_file& second) {
    switch (code) {
        case CODE_WINNMR1DOF:
        case CODE_WINNMR2DOF:
        case CODE_WINNMR2DOS:
        case CODE_WINNMR1DNF:
        case CODE_WINNMR2DNF:
        case CODE_WINNMR2DNS:
            return {&data, true};
        case CODE_WINNMRFQS:
            return {nullptr, false, &data, &second};
        default:
            break;
    }
    if (!second.present()) return {&data, mode < 2};
    return mode < 2 ? sample_plan{nullptr, false, &second, &data}
                    : sample_plan{nullptr, false, &data, &second};
}

bool rewind_files(std::FILE* data, std::FILE* second, std::FILE* t1, std::FILE* t2) {
    if (data && !bruker_rewind(data, "in data input file #1.\n", DATA_ROUTINE)) return false;
    if (second && !bruker_rewind(second, "in data input file #2.\n", DATA_ROUTINE)) return false;
    if (std::fseek(t1, 0, SEEK_SET) != 0) {
        std::puts("Can't move file pointer to desired location in temporary file.");
        bruker_seek_warning("in data temporary file 1.\n", DATA_ROUTINE);
        return false;
    }
    return bruker_rewind(t2, "in temporary file 2.\n", DATA_ROUTINE);
}

// Points are copied in pieces of at most this many.
constexpr int64_t PIECE = 1 << 15;

// Copies every point by `plan`; false after a warning when a scratch file cannot be written.
bool copy_points(const sample_plan& plan, int64_t total, std::FILE* t1, std::FILE* t2) {
    const int64_t piece = std::clamp<int64_t>(total, 1, PIECE);
    std::vector<unsigned char> bytes(static_cast<size_t>(piece) * 8);
    std::vector<float> pairs(static_cast<size_t>(piece) * 2), re(static_cast<size_t>(piece)),
        im(static_cast<size_t>(piece));
    for (int64_t done = 0; done < total;) {
        const int64_t n = std::min(piece, total - done);
        if (plan.paired) {
            plan.paired->read(2 * done, 2 * n, pairs.data(), bytes.data());
            const int first = plan.imaginary_first ? 1 : 0;
            for (int64_t i = 0; i < n; ++i) {
                re[i] = pairs[2 * i + first];
                im[i] = pairs[2 * i + 1 - first];
            }
        } else {
            for (auto [file, values] :
                 {std::pair{plan.real, re.data()}, std::pair{plan.imaginary, im.data()}}) {
                if (file->present())
                    file->read(done, n, values, bytes.data());
                else
                    std::fill(values, values + n, 0.0f);
            }
        }
        if (!bruker_write_floats(t1, re.data(), n, DATA_ROUTINE) ||
            !bruker_write_floats(t2, im.data(), n, DATA_ROUTINE))
            return false;
        done += n;
    }
    return true;
}

// The points the data files can give whole.
int64_t points_held(const sample_plan& plan) {
    if (plan.paired) return plan.paired->values() / 2;
    return std::max(plan.real ? plan.real->values() : 0, plan.imaginary ? plan.imaginary->values() : 0);
}

// The values of the files `plan` reads.
int64_t values_read_by(const sample_plan& plan) {
    if (plan.paired) return plan.paired->values();
    return (plan.real ? plan.real->values() : 0) + (plan.imaginary ? plan.imaginary->values() : 0);
}

// The refusal of data files that hold no value; false.
bool refuse_empty_data() {
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                  "The data file holds no sample values.\nImport refused.\n\nError in %s Module",
                  DATA_ROUTINE);
    warning_box(message_buffer);
    return false;
}

// What the data files held of what the parameters asked for: nothing refuses the import, a part
// of it is said in a warning.
bool report_shortfall(const float_file& data, const float_file& second) {
    const int64_t read = data.read_count() + second.read_count();
    const int64_t wanted = data.wanted() + second.wanted();
    if (read == 0) return refuse_empty_data();
    if (read < wanted) {
        std::snprintf(
            message_buffer, MESSAGE_BUFFER_SIZE,
            "The data files hold %lld of the %lld values the parameters give;\nthe rest read as zero.",
            static_cast<long long>(read), static_cast<long long>(wanted));
        warning_box(message_buffer);
    }
    return true;
}

// The sizes the parameters gave must describe at least one point.
bool sizes_settled(const cdff_header& h) {
    if (h.points[0] >= 1 && h.points[1] >= 1) return import_size_fits(h) != 0;
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                  "The parameters give %d x %d points: there is nothing to read.\nImport refused.",
                  h.points[0], h.points[1]);
    warning_box(message_buffer);
    return false;
}

int64_t size_of(std::FILE* file) {
    return file ? std::max<int64_t>(file_length(file), 0) : -1;
}

}  // namespace

int WinNMR_Data(HWND, int16_t code, std::FILE* data, std::FILE* second, std::FILE* t1, std::FILE* t2,
                cdff_header& h, int64_t& nan_values) {
    if (!rewind_files(data, second, t1, t2)) return 0;
    if (!data && !second) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "There is no data file (.1R or .1I) to read.\nImport refused.\n\nError in %s Module",
                      DATA_ROUTINE);
        warning_box(message_buffer);
        return 0;
    }
    if (!sizes_settled(h)) return 0;
    float_file first(data, nan_values), other(second, nan_values);
    first.find_start();
    other.find_start();
    const sample_plan plan = plan_of(code, h.acquisition_mode[0], first, other);
    const int64_t total = int64_t{h.points[0]} * h.points[1];
    // Far fewer points than the parameters give are read as they are; the output stage cuts the
    // sizes to them and says so.
    const int64_t held = points_held(plan);
    // Files without one value are refused before the scratch files fill with zeros.
    if (values_read_by(plan) == 0) return refuse_empty_data();
    if (far_fewer(held, total)) return copy_points(plan, held, t1, t2) ? 1 : 0;
    if (!copy_points(plan, total, t1, t2)) return 0;
    return report_shortfall(first, other) ? 1 : 0;
}

int translate_winnmr(import_job& job) {
    std::FILE* const* f = job.format_files;
    // The X32 acquisition reader bounds TD by the size of the file that holds the samples.
    translation_frame frame = job.frame;
    const int64_t data_size = size_of(f[2] ? f[2] : f[3]);
    if (data_size >= 0) frame.file_size = static_cast<int32_t>(std::min<int64_t>(data_size, INT32_MAX));
    if (!WinNMR_Parm(job.owner, job.code, f[0], f[1], *job.header, frame, job.frame.nan_values)) return 0;
    return WinNMR_Data(job.owner, job.code, f[2], f[3], job.temp1, job.temp2, *job.header,
                       job.frame.nan_values);
}
