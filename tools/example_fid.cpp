#include "example_fid.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace example_fid {

namespace {

// A small generator of its own (not the library's distributions) so that every build, whatever
// its standard library, writes the same bytes.
class noise_source {
   public:
    explicit noise_source(uint64_t seed) : state_(seed) {}
    // One normally distributed value (Box-Muller over a 64-bit linear congruential generator).
    double next() {
        if (have_spare_) {
            have_spare_ = false;
            return spare_;
        }
        const double u1 = uniform_open();
        const double u2 = uniform_open();
        const double r = std::sqrt(-2.0 * std::log(u1));
        spare_ = r * std::sin(2.0 * std::numbers::pi * u2);
        have_spare_ = true;
        return r * std::cos(2.0 * std::numbers::pi * u2);
    }

   private:
    double uniform_open() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return (double(state_ >> 11) + 0.5) / 9007199254740992.0;  // in (0, 1)
    }
    uint64_t state_;
    double spare_ = 0;
    bool have_spare_ = false;
};

double offset_hz() {
    return CENTRE_PPM * FREQUENCY_MHZ;
}

}  // namespace

const std::vector<line>& lines() {
    static const std::vector<line> table = {
        {7.26, 4000.0, 1.2},
        {3.71, 10000.0, 1.5},
        {2.05, 6000.0, 2.0},
        {1.22, 8000.0, 1.0},
    };
    return table;
}

cdff_header header() {
    cdff_header h;
    h.dimensions = 1;
    h.points[0] = POINTS;
    h.points[1] = h.points[2] = h.points[3] = 1;
    h.td[0] = 2 * POINTS;
    h.acquisition_mode[0] = 1;
    h.domain[0] = 0;
    h.axis_type[0] = 3;
    h.frequency[0] = float(FREQUENCY_MHZ);
    h.sweep_width[0] = float(SWEEP_WIDTH_HZ);
    h.offset[0] = float(offset_hz());
    h.acq_time[0] = float(POINTS / SWEEP_WIDTH_HZ);
    h.acq_order[1] = 1;
    h.acq_order[2] = 2;
    h.acq_order[3] = 3;
    h.acq_order[4] = 4;
    h.set_process_type("1D");
    char nucleus[] = "1H";
    set_nucleus_name(h, nucleus, 1);
    std::strncpy(h.comment, "Example FID: four lines with noise", TEXT_SIZE - 1);
    std::strncpy(h.spectrometer, "example", SPECTROMETER_SIZE - 1);
    return h;
}

std::vector<fcomplex> points() {
    // A line at shift s lies (s - centre) x frequency Hz above the carrier. The forward transform
    // puts the high-frequency edge at point 0, so a line above the carrier turns the other way in
    // time: exp(-i 2 pi f t).
    std::vector<std::complex<double>> sum(POINTS);
    const double dwell = 1.0 / SWEEP_WIDTH_HZ;
    const double phase = PHASE_ERROR_DEGREES * std::numbers::pi / 180.0;
    for (const line& l : lines()) {
        const double f = l.ppm * FREQUENCY_MHZ - offset_hz();
        const double decay = std::numbers::pi * l.width_hz;
        for (int k = 0; k < POINTS; ++k) {
            const double t = k * dwell;
            sum[k] +=
                l.amplitude * std::exp(-decay * t) * std::polar(1.0, phase - 2.0 * std::numbers::pi * f * t);
        }
    }
    noise_source noise(20100128);
    std::vector<fcomplex> out(POINTS);
    for (int k = 0; k < POINTS; ++k) {
        const double re = sum[k].real() + NOISE * noise.next();
        const double im = sum[k].imag() + NOISE * noise.next();
        out[k] = fcomplex(float(re), float(im));
    }
    return out;
}

}  // namespace example_fid
