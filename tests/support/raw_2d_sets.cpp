// Raw 2D sets from the physics of the experiment. What each spectrometer records, and where it is
// documented:
//
// Sense of rotation in t2. A line above the carrier turns in the recorded t2 signal
//   - Bruker (DQD, AQ_mod 3): as exp(+i 2 pi f t). An independent reader that transforms with the
//     usual FFT (exp(-i 2 pi k n / N), zero frequency moved to the middle) must reverse a Bruker
//     spectrum afterwards to put high frequency on the left: nmrglue's Bruker processing examples
//     and its documentation do `proc_base.fft` then `proc_base.rev`; the shared test data's
//     reference values (tests' ../shared/testdata/README.md) were made that way.
//   - Varian: as exp(-i 2 pi f t): the same FFT with no reversal puts its lines at the reference
//     values of the shared Varian sets (tools/reference/varian_states_cosy.py --1d, numpy alone).
//   s2 below is +1 for Bruker, -1 for Varian.
//
// Sense in t1. Coherence of order p turns as exp(-i p Omega t) (J. Keeler, Understanding NMR
// Spectroscopy, 2nd ed., ch. 11, coherence pathways); the receiver sees p = -1, so the recorded
// t2 signal goes with +Omega t2 (times the vendor's sign s2 above, which the receiver applies to
// the whole signal, t1 factor included). An echo pathway (p = +1 in t1: the gradient pair of an
// N-type COSY or the echo of an echo/anti-echo HSQC refocuses) therefore turns in t1 the other way
// round from t2: exp(-i s2 Omega t1); the anti-echo (p = -1 in t1) the same way: exp(+i s2 Omega t1).
// A homonuclear spin echo (J-resolved) refocuses the shifts and leaves the couplings turning on
// through the 180-degree pulse: the component at delta + J/2 in F2 turns in t1 at +J/2 with the
// sense of t2 (ibid., ch. 8, the tilted J-resolved multiplets, F2 = delta + F1).
//
// The schemes (Bruker FnMODE of acqu2s, TopSpin acquisition reference; Varian `phase` of procpar,
// VnmrJ user guide). Increment k lies at t1 = k / SW1 unless said otherwise.
//   - QF magnitude (FnMODE 1; Varian phase unarrayed): one row per increment, a gradient-selected
//     N-type COSY (the shared cyclosporin COSY is recorded with cosygpqf): the echo, exp(-i s2 W t1).
//   - J-resolved (FnMODE 1, QF): one row per increment, t1 the whole echo time; the couplings turn
//     as above: exp(+i s2 2 pi (J component) t1).
//   - TPPI (FnMODE 3; Varian phase = 3): one real row per step of 1 / (2 SW1), the phase of the
//     pulse before t1 advanced 90 degrees a step (G. Marion, K. Wuthrich, Biochem. Biophys. Res.
//     Commun. 113 (1983) 967): row k is cos(W t1 + k pi / 2), every line shifted by +SW1/2 so that
//     a real transform puts it in 0..SW1 with the high edge at the carrier + SW1/2.
//   - States (FnMODE 4; Varian phase = 1,2): two rows an increment, the second with that phase 90
//     degrees on (D. J. States, R. A. Haberkorn, D. J. Ruben, J. Magn. Reson. 48 (1982) 286):
//     cos(W t1) and s2 sin(W t1), so that the first plus i times the second turns with the sense of
//     the receiver in t2, quadrature detection emulated in t1. The Varian gDQCOSY of the shared data
//     pins this for Varian (its diagonal lies on the diagonal only so).
//   - States-TPPI (FnMODE 5; Varian phase = 1,2 with the phase cycled by the increment): as
//     States, the pulse before t1 and the receiver advanced 180 degrees each increment
//     (D. Marion, M. Ikura, R. Tschudin, A. Bax, J. Magn. Reson. 85 (1989) 393): both rows of
//     increment k times (-1)^k.
//   - Echo/anti-echo (FnMODE 6; Varian phase = 1,2 with the gradient sign switched): two rows an
//     increment, the echo first, the anti-echo second and of opposite sign (the pathways leave the
//     last 90-degree pulse on the indirect nucleus with factors +i and -i). The independent tools
//     combine Bruker pairs so: NMRPipe's and nmrglue's Rance-Kay reshuffle of Bruker data
//     (nmrglue/process/nmrtxt/rance_kay.py, bruk_ranceY) takes first - second as the cosine part
//     and i (first + second) as the sine part; VnmrJ's f1coef '1 0 -1 0 0 1 0 1' of its gradient
//     HSQCs forms the real t1 part of a Varian pair from the first minus the second likewise.
//
// Files. Bruker: ser holds the rows one after another, each TD (acqus) 32-bit integers, real and
// imaginary alternating, little-endian for BYTORDA 0; acqu2s TD counts the rows planned; pdata/1
// holds the processing parameters a new acquisition gets (procs, proc2s: SF, SI, SW_p, OFFSET the
// shift of the first point, MC2). The
// digital filter of the oversampling receiver delays the signal by GRPDLY points (acqus, TopSpin
// 2 and later) and rises before it: the rows are made as the filter makes them, the causal signal
// through a linear-phase low-pass of that delay. Varian: fid is a 32-byte file header and one
// block (a 28-byte header and one trace of float pairs, big-endian) a row; procpar names np, ni,
// sw, sw1, sfrq, dfrq and the referencing (rfl, rfp: a point at offset f from the carrier lies at
// (sw/2 + f - rfl + rfp) / sfrq ppm).
#include "support/raw_2d_sets.h"

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace kavo_test {

namespace fs = std::filesystem;
using cd = std::complex<double>;

namespace {

constexpr double PI = 3.14159265358979323846;

bool pairs_of(raw_scheme s) {
    return s == raw_scheme::states || s == raw_scheme::states_tppi || s == raw_scheme::echo_antiecho;
}

// The t1 factor of `line` in row `row` of the scheme (the t2 signal is multiplied by it).
cd t1_factor(const raw_2d_set& set, double f1_hz, long row) {
    const double s2 = set.vendor == raw_vendor::bruker ? 1.0 : -1.0;
    const double r1 = 8.0 / (double(set.increments) / set.sw1);  // decays to e^-8 over t1
    switch (set.scheme) {
        case raw_scheme::magnitude:
        case raw_scheme::jres: {
            const double t1 = double(row) / set.sw1;
            const double sense = set.scheme == raw_scheme::magnitude ? -s2 : s2;
            return std::polar(std::exp(-r1 * t1), sense * 2 * PI * f1_hz * t1);
        }
        case raw_scheme::tppi: {
            const double t1 = double(row) / (2 * set.sw1);
            return std::exp(-r1 * t1) * std::cos(2 * PI * f1_hz * t1 + double(row) * PI / 2);
        }
        case raw_scheme::states:
        case raw_scheme::states_tppi: {
            const long k = row / 2;
            const double t1 = double(k) / set.sw1, w = 2 * PI * f1_hz * t1;
            const double cycle = set.scheme == raw_scheme::states_tppi && k % 2 ? -1.0 : 1.0;
            return cycle * std::exp(-r1 * t1) * (row % 2 == 0 ? std::cos(w) : s2 * std::sin(w));
        }
        case raw_scheme::echo_antiecho: {
            const long k = row / 2;
            const double t1 = double(k) / set.sw1, w = 2 * PI * f1_hz * t1;
            return row % 2 == 0 ? std::polar(std::exp(-r1 * t1), -s2 * w)
                                : -std::polar(std::exp(-r1 * t1), s2 * w);
        }
    }
    return 0.0;
}

// The row as it reaches the file: the lines' t2 signals, causal from t2 = 0, times their t1
// factors; through the digital filter when it is on (`delay` points).
std::vector<cd> row_signal(const raw_2d_set& set, long row, double delay) {
    const double s2 = set.vendor == raw_vendor::bruker ? 1.0 : -1.0;
    const double r2 = 4.0 / (double(set.points2) / set.sw2);
    std::vector<cd> x(size_t(set.points2), 0.0);
    for (const raw_line& l : set.lines) {
        const cd f = t1_factor(set, l.f1_hz, row);
        for (long j = 0; j < set.points2; ++j) {
            const double t = double(j) / set.sw2;
            x[size_t(j)] += f * std::polar(std::exp(-r2 * t), s2 * 2 * PI * l.f2_hz * t);
        }
    }
    if (delay <= 0) return x;
    // A linear-phase low-pass (windowed sinc, cut-off at 0.45 of the sampling rate) whose centre
    // lies `delay` points late: y[j] = sum over m of h[m] x[j - m].
    const long taps = 2 * long(std::ceil(delay)) + 1;
    std::vector<double> h(static_cast<size_t>(taps));
    double sum = 0;
    for (long m = 0; m < taps; ++m) {
        const double u = double(m) - delay, c = 0.9;
        const double sinc = u == 0 ? 1.0 : std::sin(PI * c * u) / (PI * c * u);
        const double window =
            0.42 + 0.5 * std::cos(PI * u / (delay + 1)) + 0.08 * std::cos(2 * PI * u / (delay + 1));
        h[size_t(m)] = c * sinc * (std::abs(u) < delay + 1 ? window : 0.0);
        sum += h[size_t(m)];
    }
    std::vector<cd> y(x.size(), 0.0);
    for (long j = 0; j < set.points2; ++j)
        for (long m = 0; m < taps && m <= j; ++m) y[size_t(j)] += h[size_t(m)] / sum * x[size_t(j - m)];
    return y;
}

void write_text(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string number(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.10g", v);
    return b;
}

std::string bruker_param(const std::string& name, const std::string& value) {
    return "##$" + name + "= " + value + "\n";
}

std::string bruker_file(const std::vector<std::string>& params) {
    std::string text =
        "##TITLE= Parameter file, TopSpin 3.6.2\n##JCAMPDX= 5.0\n##DATATYPE= Parameter Values\n"
        "##ORIGIN= Bruker BioSpin GmbH\n##OWNER= nmr\n";
    for (const std::string& p : params) text += p;
    return text + "##END=\n";
}

const char* nucleus(double sf) {
    return sf > 300 ? "<1H>" : "<13C>";
}

int fn_mode(raw_scheme s) {
    switch (s) {
        case raw_scheme::magnitude:
        case raw_scheme::jres:
            return 1;
        case raw_scheme::tppi:
            return 3;
        case raw_scheme::states:
            return 4;
        case raw_scheme::states_tppi:
            return 5;
        case raw_scheme::echo_antiecho:
            return 6;
    }
    return 0;
}

long written_rows(const raw_2d_set& set) {
    return set.rows_written > 0 ? std::min(set.rows_written, set.rows()) : set.rows();
}

// The largest magnitude of any sample, for the integer scaling.
double largest(const raw_2d_set& set, double delay) {
    double top = 0;
    for (long r = 0; r < std::min<long>(4, set.rows()); ++r)
        for (const cd& v : row_signal(set, r, delay))
            top = std::max(top, std::max(std::abs(v.real()), std::abs(v.imag())));
    return top > 0 ? top : 1;
}

fs::path write_bruker(const fs::path& folder, const raw_2d_set& set) {
    const fs::path experiment = folder / "1";
    // The filter of DSPFVS 20 with DECIM 16 delays by about 68 points (its GRPDLY).
    const double delay = set.digital_filter ? 67.9862060546875 : 0.0;
    const double bf2 = set.sf2, bf1 = set.sf1;
    const double o2 = set.carrier2_ppm * bf2, o1 = set.carrier1_ppm * bf1;
    const std::string filter_decim = set.digital_filter ? "16" : "1";
    const std::string grpdly = set.digital_filter ? number(delay) : "0";
    write_text(
        experiment / "acqus",
        bruker_file({bruker_param("AQ_mod", "3"), bruker_param("BF1", number(bf2)),
                     bruker_param("BYTORDA", "0"), bruker_param("DECIM", filter_decim),
                     bruker_param("DSPFVS", "20"), bruker_param("DTYPA", "0"), bruker_param("GRPDLY", grpdly),
                     bruker_param("NUC1", nucleus(set.sf2)), bruker_param("O1", number(o2)),
                     bruker_param("PULPROG", "<synthetic>"), bruker_param("SFO1", number(bf2 + o2 * 1e-6)),
                     bruker_param("SW", number(set.sw2 / (bf2 + o2 * 1e-6))),
                     bruker_param("SW_h", number(set.sw2)),
                     bruker_param("TD", std::to_string(2 * set.points2))}));
    write_text(
        experiment / "acqu2s",
        bruker_file({bruker_param("BF1", number(bf1)),
                     bruker_param("FnMODE", std::to_string(fn_mode(set.scheme))),
                     bruker_param("NUC1", nucleus(set.sf1)), bruker_param("O1", number(o1)),
                     bruker_param("SFO1", number(bf1 + o1 * 1e-6)),
                     bruker_param("SW", number(set.sw1 / (bf1 + o1 * 1e-6))),
                     bruker_param("SW_h", number(set.sw1)), bruker_param("TD", std::to_string(set.rows()))}));
    // The processing parameters TopSpin leaves beside a new acquisition: the axis of each dimension
    // (OFFSET, the shift of the first point, carrier + SW/2) and the scheme again (MC2 = FnMODE - 1).
    auto procs = [&](double sf, double carrier_ppm, double sw, long si, bool indirect) {
        std::vector<std::string> p = {bruker_param("OFFSET", number(carrier_ppm + sw / 2 / sf)),
                                      bruker_param("SF", number(sf)), bruker_param("SI", std::to_string(si)),
                                      bruker_param("SW_p", number(sw))};
        if (indirect) p.push_back(bruker_param("MC2", std::to_string(fn_mode(set.scheme) - 1)));
        return bruker_file(p);
    };
    write_text(experiment / "pdata" / "1" / "procs",
               procs(bf2, set.carrier2_ppm, set.sw2, set.points2, false));
    write_text(experiment / "pdata" / "1" / "proc2s",
               procs(bf1, set.carrier1_ppm, set.sw1, set.increments, true));
    const double scale = 2.0e6 / largest(set, delay);
    std::string bytes;
    for (long r = 0; r < written_rows(set); ++r)
        for (const cd& v : row_signal(set, r, delay))
            for (double part : {v.real(), v.imag()}) {
                const auto w = static_cast<uint32_t>(static_cast<int32_t>(std::lround(part * scale)));
                for (int b = 0; b < 4; ++b) bytes += static_cast<char>((w >> (8 * b)) & 0xff);
            }
    write_text(experiment / "ser", bytes);
    return experiment / "ser";
}

std::string be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>((v >> 16) & 0xff),
            static_cast<char>((v >> 8) & 0xff), static_cast<char>(v & 0xff)};
}
std::string be16(uint16_t v) {
    return {static_cast<char>(v >> 8), static_cast<char>(v & 0xff)};
}

std::string procpar_entry(const std::string& name, const std::string& value, bool text = false) {
    // name, subtype, basictype (1 real, 2 string), max, min, step, Ggroup, Dgroup, protection,
    // active, intptr; then the values (count first), then the enumeration count.
    return name + " 1 " + (text ? "2" : "1") + " 1e+18 -1e+18 0 2 1 0 1 64\n1 " + value + "\n0\n";
}

fs::path write_varian(const fs::path& folder, const raw_2d_set& set) {
    const fs::path experiment = folder / "set.fid";
    const bool homonuclear = set.sf1 == set.sf2;
    const double c2 = set.carrier2_ppm * set.sf2, c1 = set.carrier1_ppm * set.sf1;
    const long rows = set.rows();
    std::string p;
    p += procpar_entry("sfrq", number(set.sf2));
    p += procpar_entry("dfrq", number(homonuclear ? set.sf2 : set.sf1));
    p += procpar_entry("reffrq", number(set.sf2));
    p += procpar_entry("reffrq1", number(set.sf1));
    p += procpar_entry("refsource1", homonuclear ? "\"sfrq\"" : "\"dfrq\"", true);
    p += procpar_entry("sw", number(set.sw2));
    p += procpar_entry("sw1", number(set.sw1));
    p += procpar_entry("np", std::to_string(2 * set.points2));
    p += procpar_entry("ni", std::to_string(set.scheme == raw_scheme::tppi ? rows : set.increments));
    // A point at offset f from the carrier lies at (sw/2 + f - rfl + rfp) / sfrq ppm.
    p += procpar_entry("rfl", number(set.sw2 / 2 - c2));
    p += procpar_entry("rfp", "0");
    p += procpar_entry("rfl1", number(set.sw1 / 2 - c1));
    p += procpar_entry("rfp1", "0");
    const bool paired = pairs_of(set.scheme);
    p += procpar_entry("array", paired ? "\"phase\"" : "\"\"", true);
    p += procpar_entry("arraydim", std::to_string(rows));
    if (paired)
        p += "phase 1 1 1e+18 -1e+18 0 2 1 0 1 64\n2 1 2\n0\n";
    else
        p += procpar_entry("phase", set.scheme == raw_scheme::tppi ? "3" : "0");
    p += procpar_entry("seqfil", "\"synthetic\"", true);
    write_text(experiment / "procpar", p);

    const long written = written_rows(set);
    const uint32_t values = uint32_t(2 * set.points2);
    const uint16_t status = 0x1 | 0x8 | 0x40 | 0x80;  // data, float, complex, ...
    std::string bytes = be32(uint32_t(written)) + be32(1) + be32(values) + be32(4) + be32(values * 4) +
                        be32(values * 4 + 28) + be16(0) + be16(status) + be32(1);
    const double scale = 1.0e4 / largest(set, 0);
    for (long r = 0; r < written; ++r) {
        bytes += be16(1) + be16(status) + be16(uint16_t(r + 1)) + be16(0) + be32(16) + be32(0) + be32(0) +
                 be32(0) + be32(0);
        for (const cd& v : row_signal(set, r, 0))
            for (double part : {v.real(), v.imag()})
                bytes += be32(std::bit_cast<uint32_t>(float(part * scale)));
    }
    write_text(experiment / "fid", bytes);
    return experiment / "fid";
}

}  // namespace

long raw_2d_set::rows() const {
    if (scheme == raw_scheme::tppi) return 2 * increments;
    return pairs_of(scheme) ? 2 * increments : increments;
}

const char* scheme_name(raw_scheme s) {
    switch (s) {
        case raw_scheme::magnitude:
            return "magnitude";
        case raw_scheme::jres:
            return "jres";
        case raw_scheme::tppi:
            return "TPPI";
        case raw_scheme::states:
            return "States";
        case raw_scheme::states_tppi:
            return "StatesTPPI";
        case raw_scheme::echo_antiecho:
            return "EchoAntiecho";
    }
    return "";
}

raw_2d_set typical_raw_set(raw_scheme scheme, raw_vendor vendor, bool digital_filter) {
    raw_2d_set set;
    set.scheme = scheme;
    set.vendor = vendor;
    set.digital_filter = digital_filter && vendor == raw_vendor::bruker;
    // The lines lie on points of the spectra the macros make (F2 SW2/256, F1 SW1/256), so that
    // the largest point of each is its centre.
    set.lines = {{1250, -1687.5}, {-937.5, 2500}};
    if (scheme == raw_scheme::magnitude) {
        set.sf1 = set.sf2;
        set.carrier1_ppm = set.carrier2_ppm;
        set.sw1 = set.sw2;
        set.lines = {{1250, -625}, {-937.5, 1484.375}};
    } else if (scheme == raw_scheme::jres) {
        // Two doublets, J 9.77 and 14.65 Hz: the components at delta +- J/2 in F2 and +- J/2 in
        // F1 (F2 2048 points over 5000 Hz, F1 32 increments over 78.125 Hz made 64 points).
        set.sf1 = set.sf2;
        set.carrier1_ppm = 0;  // F1 holds the couplings about 0
        set.sw1 = 78.125;
        set.increments = 32;
        set.points2 = 2048;
        const double d1 = 1201.171875, j1 = 4.8828125, d2 = -900.87890625, j2 = 7.32421875;
        set.lines = {{d1 + j1, j1}, {d1 - j1, -j1}, {d2 + j2, j2}, {d2 - j2, -j2}};
    }
    return set;
}

fs::path write_raw_2d_set(const fs::path& folder, const raw_2d_set& set) {
    return set.vendor == raw_vendor::bruker ? write_bruker(folder, set) : write_varian(folder, set);
}

}  // namespace kavo_test
