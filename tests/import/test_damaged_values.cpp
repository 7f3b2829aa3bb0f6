// Header values no data set can use, in the files of every reader family and in every dimension
// a family's files give: a sweep width, frequency, dwell time, offset or count that is no number
// (a word, a decimal comma, hex, a letter or bytes after the number), NaN, infinite, far beyond
// any instrument, 0 or below. Each file is built from its format's byte layout with one value
// damaged and imported through the driver (the native files read by the native reader); the
// import is refused with a message, or goes on with a warning that names the value or the file and
// a stand-in the set's axis can use. The families come from the program's own format list, so a
// new format is missing here until it is covered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "data/dataset.h"
#include "data/file.h"
#include "data/header_values.h"
#include "data/jcampdxb.h"
#include "import/analogic.h"
#include "import/felix.h"
#include "import/format_list.h"
#include "import/hitachi.h"
#include "import/jeol_older.h"
#include "import/nmri.h"
#include "import/smis.h"
#include "medical_fixture.h"
#include "support/delta_file_builder.h"
#include "test_bytes_fixture.h"
#include "test_jcamp_fixture.h"

namespace {

using kavo_test::byte_image;
using kavo_test::services;
using kavo_test::stored;

enum class field { sweep_width, frequency, points, dwell, offset };

const char* name_of(field f) {
    static const char* const names[] = {"SW", "SF", "points", "dwell", "offset"};
    return names[static_cast<int>(f)];
}

// The values a damaged header gives. `token`: text that is no single decimal number (a decimal
// comma, a letter, hex, bytes after the number), which only a text header can hold; the others a
// binary header holds as numbers too.
struct bad_value {
    const char* text;
    bool token;
};
const bad_value BAD_VALUES[] = {
    {"abc", true},
    {"nan", false},
    {"inf", false},
    {"1e999", false},
    {"1e30", false},
    {"0", false},
    {"-5", false},
    {"300,13", true},
    {"1638,4", true},
    {"0x10", true},
    {"40Q.112", true},
    {"4000;x", true},
    // Far below any instrument: a frequency of a thousandth of a hertz, a width of a nanohertz.
    {"1e-9", false},
};

struct damage {
    field where;
    const char* value;  // as the file gives it
    bool token;
    std::string name() const { return std::string(name_of(where)) + " " + value; }
};

// Every bad value in every one of `fields`. A series of rows may have no axis in its second
// dimension, which its file gives as 0 (`zero_is_no_axis`): there 0 is no damage of a width or
// frequency.
std::vector<damage> damages_of(const std::vector<field>& fields, bool zero_is_no_axis = false) {
    std::vector<damage> all;
    for (field f : fields)
        for (const bad_value& v : BAD_VALUES) {
            const bool axis = f == field::sweep_width || f == field::frequency;
            if (zero_is_no_axis && axis && std::string(v.text) == "0") continue;
            all.push_back({f, v.text, v.token});
        }
    return all;
}

// The value as a binary header stores it (1e999 as infinity).
double value_of(const damage& d) {
    return std::strtod(d.value, nullptr);
}

// `v` as an integer field of type T: held at the type's ends, NaN as 0.
template <typename T>
T saturated(double v) {
    if (std::isnan(v)) return T{0};
    if (v >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    if (v <= static_cast<double>(std::numeric_limits<T>::lowest())) return std::numeric_limits<T>::lowest();
    return static_cast<T>(v);
}

// Whether an integer field of type T holds `v` as it is (a binary header cannot give 1e30 in 16 bits).
template <typename T>
bool fits(double v) {
    return std::isfinite(v) && v >= static_cast<double>(std::numeric_limits<T>::lowest()) &&
           v <= static_cast<double>(std::numeric_limits<T>::max());
}

// A file set of one family: its files, the one the import is given, and the keyword.
struct file_set {
    std::vector<std::pair<std::string, std::string>> files;
    std::string input;
    const char* keyword = "";
    const char* shown =
        nullptr;  // the value as the warning gives it, where the file stores it in other units
    // The rows the samples fill (of every further dimension together), where a row count is
    // damaged: a set kept from it holds them all, never a count of 1 in their stead.
    long rows = 0;
};

// A family's builder gives the set whose header holds the damaged value, or nothing when the
// header has no such field (`without` says why).
struct family {
    const char* record;  // the format record's name
    std::function<std::optional<file_set>(const damage&)> make;
    const char* without;
    // The fields the header gives as text, where a damaged token can stand; the others are binary
    // numbers, which hold no such damage.
    std::vector<field> text = {};
};

const std::vector<field> ALL_TEXT = {field::sweep_width, field::frequency, field::points, field::dwell};

// A value of the damage as the file's own number form stores it: a 32-bit integer of a count, a
// float of a width or frequency.
int32_t count_of(const damage& d, field f, int32_t good) {
    return d.where == f ? saturated<int32_t>(value_of(d)) : good;
}
double real_of(const damage& d, field f, double good) {
    return d.where == f ? value_of(d) : good;
}
// The text of a value: the damaged one as the file writes it, or `good`.
std::string text_of(const damage& d, field f, const std::string& good) {
    return d.where == f ? std::string(d.value) : good;
}

// ---- The families' files ------------------------------------------------------------------------

std::string text_lines(const std::vector<std::string>& lines, const char* end = "\n") {
    std::string text;
    for (const std::string& l : lines) text += l + end;
    return text;
}

// Azara: a parameter file of "key value" lines and a blocked big-endian float file.
std::optional<file_set> azara(const damage& d) {
    if (d.where == field::dwell) return std::nullopt;
    const std::string sw = d.where == field::sweep_width ? d.value : "4000";
    const std::string sf = d.where == field::frequency ? d.value : "500";
    const std::string npts = d.where == field::points ? d.value : "8";
    const std::string par =
        "! This File = set.par\n" + text_lines({"ndim 1", "file x.dat", "dim 1", "npts " + npts, "block 8",
                                                "sw " + sw, "sf " + sf, "nuc 1H"});
    return file_set{{{"a/set.par", par}, {"a/X.DAT", stored<float>({1, 2, 3, 4, 5, 6, 7, 8}, true)}},
                    "a/set.par"};
}

// Process Control Technology: 82 parameter lines (67 points, 70 dwell (value + 5) / 10 us, 82
// frequency in Hz), then a pair a line.
std::optional<file_set> pct(const damage& d) {
    if (d.where == field::sweep_width) return std::nullopt;
    std::string text = "a title\r\nzg30\r\n";
    for (int n = 3; n <= 82; ++n) {
        std::string line = "0";
        if (n == 67) line = d.where == field::points ? d.value : "16";
        // The line gives a dwell of (value + 5) / 10 us: -5 is a dwell of 0.
        if (n == 70)
            line = d.where != field::dwell                  ? "195"
                   : d.token || !std::isfinite(value_of(d)) ? d.value
                                                            : std::to_string(value_of(d) * 10 - 5);
        if (n == 82) line = d.where == field::frequency ? d.value : "300130000";
        text += line + "\r\n";
    }
    for (int i = 0; i < 16; ++i) text += std::to_string(i) + ", " + std::to_string(-i) + "\r\n";
    return file_set{{{"p/x.pct", text}}, "p/x.pct"};
}

// DDF: the descriptor (frequency line, "npts: N a b dwell-in-us") and 16-bit samples.
std::optional<file_set> ddf(const damage& d) {
    if (d.where == field::sweep_width) return std::nullopt;
    const std::string mhz = d.where == field::frequency ? d.value : "63.86";
    const std::string n = d.where == field::points ? d.value : "4";
    const std::string dwell = text_of(d, field::dwell, "250");
    const std::string ddf =
        "version 3\r\nDATA DESCRIPTOR FILE\r\n" +
        text_lines({"spectrometer frequency (MHz): " + mhz, "DIM: 1", "npts: " + n + " a b " + dwell},
                   "\r\n");
    return file_set{{{"s/x.ddf", ddf}, {"s/x.RAW", stored<int16_t>({1, 2, 3, 4, 5, 6, 7, 8})}}, "s/x.RAW"};
}

// Siemens RDA: text lines between the begin and end lines, then doubles.
std::optional<file_set> siemens_rda(const damage& d) {
    if (d.where == field::sweep_width) return std::nullopt;
    const std::string dwell = text_of(d, field::dwell, "500");
    const std::string mhz = d.where == field::frequency ? d.value : "123.2";
    const std::string n = d.where == field::points ? d.value : "4";
    const std::string text =
        ">>> Begin of header <<<\r\n" +
        text_lines({"DwellTime: " + dwell, "MRFrequency: " + mhz, "VectorSize: " + n}, "\r\n") +
        ">>> End of header <<<\r\n";
    return file_set{{{"r/x.rda", text + stored<double>({1, 2, 3, 4, 5, 6, 7, 8})}}, "r/x.rda"};
}

// JCAMP-DX: an XYDATA spectrum whose sweep width is ##$SW_h and frequency ##.OBSERVE FREQUENCY.
std::optional<file_set> jcamp(const damage& d) {
    if (d.where == field::dwell) return std::nullopt;
    kavo_test::lines labels = {"##XUNITS= HZ", "##FIRSTX= 1000", "##LASTX= 0"};
    labels.push_back("##.OBSERVE FREQUENCY= " + std::string(d.where == field::frequency ? d.value : "400"));
    if (d.where == field::sweep_width) labels.push_back("##$SW_h= " + std::string(d.value));
    labels.push_back("##NPOINTS= " + std::string(d.where == field::points ? d.value : "5"));
    return file_set{{{"j/x.dx", kavo_test::xydata_file(labels, {"1000 1 2 3 4 5"})}}, "j/x.dx", "JCAMP"};
}

// LYBRICS: a key table, parameters as (name, value) words from byte 1024, 32-bit samples.
std::optional<file_set> lybrics(const damage& d) {
    if (d.where == field::dwell) return std::nullopt;
    byte_image f(2560);
    f.text(0, "KEYS").text(4, "ACQK").put(8, int32_t{2}).text(12, "PLOK").put(16, int32_t{3});
    f.text(20, "DATK").put(24, int32_t{5}).text(28, "ENDK");
    const int32_t si = count_of(d, field::points, 16);
    f.text(1024, "SI L").put(1028, si).text(1032, "TD L").put(1036, int32_t{16});
    f.text(1040, "DSTL").put(1044, int32_t{32 | 64 | 2048}).text(1048, "SW R");
    f.put(1052, d.where == field::sweep_width ? static_cast<float>(value_of(d)) : 5000.0f);
    f.text(1056, "sf r").put(1060, d.where == field::frequency ? static_cast<float>(value_of(d)) : 400.0f);
    f.text(1064, "ENDK");
    std::vector<int32_t> samples(16);
    for (int i = 0; i < 16; ++i) samples[i] = i;
    return file_set{{{"ly/x.lyb", f.bytes() + stored(samples)}}, "ly/x.lyb", "LYBRICS"};
}

// Tecmag NT: a 1056-byte little-endian header (points from byte 36, frequencies in MHz from 104,
// half sweep widths from 260), the samples, a 2080-byte block and the pulse program's name.
std::optional<file_set> tecmag(const damage& d) {
    if (d.where == field::dwell) return std::nullopt;
    byte_image h(1056);
    h.text(8, "TMAG");
    h.put(36, count_of(d, field::points, 2));
    for (int k = 1; k < 4; ++k) h.put(36 + 4 * k, int32_t{1});
    h.put(104, d.where == field::frequency ? value_of(d) : 400.13);
    h.put(260, d.where == field::sweep_width ? value_of(d) / 2 : 2500.0);
    byte_image block(2080);
    block.put(840, int16_t{0}).put(2076, int32_t{5});
    return file_set{{{"t/x.tnt", h.bytes() + stored<float>({1, 2, 3, -4}) + block.bytes() + "s2pul"}},
                    "t/x.tnt"};
}

// JEOL Lambda: a little-endian header (points at 1240, sweep width at 1408, the base frequency in
// Hz at 2512 and its offset at 2576), then (imaginary, real) float pairs.
std::optional<file_set> jeol_lambda(const damage& d) {
    if (d.where == field::dwell) return std::nullopt;
    byte_image h(LAMBDA_HEADER_BYTES);
    h.text(0, "JEOLUSF001");
    h.put(1240, count_of(d, field::points, 2));
    h.put(1244, int32_t{1}).put(1344, int32_t{0});
    h.put(1408, d.where == field::sweep_width ? static_cast<float>(value_of(d)) : 5000.0f);
    h.put(2512, d.where == field::frequency ? value_of(d) : 400e6).put(2576, 2e3);
    return file_set{{{"l/x.dat", h.bytes() + stored<float>({2, 1, 4, 3})}}, "l/x.dat", "JEOL_LAMBDA"};
}

// JEOL ALS (second header form): frequency at 1034, points at 1386, sweep width at 1398.
std::optional<file_set> jeol_als(const damage& d) {
    if (d.where == field::dwell) return std::nullopt;
    byte_image h(ALS_HEADER2_BYTES);
    h.text(258, "WIN NMR VERSION");
    h.put(1034, d.where == field::frequency ? static_cast<float>(value_of(d)) : 399.8f);
    h.put(1368, int32_t{8});
    h.put(1386, count_of(d, field::points, 4));
    h.put(1398, d.where == field::sweep_width ? static_cast<float>(value_of(d)) : 5000.0f);
    h.put(1410, int32_t{1}).put(1422, int32_t{1}).put(1474, int16_t{0});
    return file_set{
        {{"als/x.als", h.bytes() + stored<float>({1, 2, 3, 4, 5, 6, 7, 8})}}, "als/x.als", "JEOL_ALS"};
}

// Analogic: the data file (its size gives the points) and the .ANM companion (frequency at
// 2160, sweep width at 2376).
std::optional<file_set> analogic(const damage& d) {
    if (d.where == field::points || d.where == field::dwell) return std::nullopt;
    byte_image h(ANALOGIC_HEADER_BYTES);
    h.text(1, "M");
    byte_image a(2800);
    a.put(2160, d.where == field::frequency ? static_cast<float>(value_of(d)) : 300.13f);
    a.put(2376, d.where == field::sweep_width ? static_cast<float>(value_of(d)) : 5000.0f);
    return file_set{{{"an/x.spc", h.bytes() + std::string(80, '\1')}, {"an/X.anm", a.bytes()}}, "an/x.spc"};
}

// Bruker XWinNMR/TopSpin and Unix: an acqus of "##$KEY= value" lines (TD counts words, SW_h is in
// Hz, SFO1 in MHz) beside a fid of 32-bit words.
std::optional<file_set> bruker_text(const damage& d, const std::string& title) {
    if (d.where == field::dwell) return std::nullopt;
    const std::string td = d.where == field::points ? d.value : "8";
    const std::string acqus = kavo_test::bruker_params(
        title, {kavo_test::param("SFO1", text_of(d, field::frequency, "400.13")),
                kavo_test::param("SW_h", text_of(d, field::sweep_width, "5000")),
                kavo_test::param("SW", text_of(d, field::sweep_width, "12.4959")), kavo_test::param("TD", td),
                kavo_test::param("AQ_mod", "1"), kavo_test::param("O1", "100")});
    return file_set{{{"b/10/acqus", acqus}, {"b/10/fid", kavo_test::sample_words({1, 2, 3, 4, 5, 6, 7, 8})}},
                    "b/10/fid"};
}
std::optional<file_set> bruker_xwin(const damage& d) {
    return bruker_text(d, kavo_test::TOPSPIN_21);
}
std::optional<file_set> bruker_unix(const damage& d) {
    return bruker_text(d, kavo_test::UNIX_TITLE);
}

// A Bruker processed spectrum: pdata/1/1r of 32-bit words beside procs (SF the frequency of 0 ppm
// in MHz, SW_p the width in Hz, SI the points, OFFSET the ppm of the first point).
std::optional<file_set> bruker_processed(const damage& d) {
    if (d.where == field::dwell) return std::nullopt;
    const std::string procs = kavo_test::bruker_params(
        kavo_test::TOPSPIN_21,
        {kavo_test::param("SF", text_of(d, field::frequency, "400.13")),
         kavo_test::param("SW_p", text_of(d, field::sweep_width, "5000")),
         kavo_test::param("SI", text_of(d, field::points, "4")), kavo_test::param("OFFSET", "10")});
    return file_set{
        {{"p/10/acqus", kavo_test::bruker_params(kavo_test::TOPSPIN_21, {kavo_test::param("TD", "8")})},
         {"p/10/pdata/1/procs", procs},
         {"p/10/pdata/1/1r", kavo_test::sample_words({1, 2, 3, 4})},
         {"p/10/pdata/1/1i", kavo_test::sample_words({5, 6, 7, 8})}},
        "p/10/pdata/1/1r"};
}

// Bruker X32: records of a 20-byte name and 8 value bytes (doubles for SFO1 and SW_h, an integer
// TD) between A000 and ENDE.
std::optional<file_set> bruker_x32(const damage& d) {
    if (d.where == field::dwell) return std::nullopt;
    using kavo_test::x32_entry;
    const std::string acqus = kavo_test::x32_records(
        {x32_entry::integer("A000", 0), x32_entry::number("SFO1", real_of(d, field::frequency, 400.13)),
         x32_entry::number("SW_h", real_of(d, field::sweep_width, 5000)),
         x32_entry::integer("TD", count_of(d, field::points, 8)), x32_entry::integer("AQ_MOD", 1),
         x32_entry::integer("ENDE", 0)});
    return file_set{{{"x/3/acqus", acqus}, {"x/3/fid", kavo_test::sample_words({1, 2, 3, 4, 5, 6, 7, 8})}},
                    "x/3/fid"};
}

// Bruker WinNMR: a fid of floats beside its text .AQS (TD, AQ_mod, SW_h, SFO1).
std::optional<file_set> winnmr(const damage& d) {
    if (d.where == field::dwell) return std::nullopt;
    const std::string aqs = text_lines({"##TITLE= Parameter file", "##$TD= " + text_of(d, field::points, "8"),
                                        "##$AQ_mod= 1", "##$SW_h= " + text_of(d, field::sweep_width, "4000"),
                                        "##$SFO1= " + text_of(d, field::frequency, "400.13"), "##END="},
                                       "\r\n");
    return file_set{{{"w/s.fid", stored<float>({1, 2, 3, 4, 5, 6, 7, 8})}, {"w/s.aqs", aqs}}, "w/s.fid"};
}

// Bruker Aspect: 24-bit words, three bytes each, most significant first; TD at word 43, SW at
// 53, the frequency at 77 (with 98 the base frequency), floats as two words (mantissa and
// exponent).
std::pair<int32_t, int32_t> aspect_float(double value) {
    if (value == 0 || !std::isfinite(value)) return {0, std::isnan(value) ? 0x7FF << 13 : 0};
    int e;
    const double m = std::frexp(value, &e);
    const auto M = static_cast<int64_t>(std::llround(m * std::ldexp(1.0, 36))) & ((int64_t{1} << 37) - 1);
    const auto exponent = static_cast<uint32_t>(e) & 0x7FF;
    return {static_cast<int32_t>(M >> 13),
            static_cast<int32_t>((exponent >> 3) << 16 | ((exponent & 7) << 5 | (M >> 8 & 31)) << 8 |
                                 (M & 0xFF))};
}
std::optional<file_set> bruker_aspect(const damage& d) {
    if (d.where == field::dwell || (d.where != field::points && !std::isfinite(value_of(d))))
        return std::nullopt;
    std::vector<int32_t> w(256, 0);
    const int32_t td = count_of(d, field::points, 8);
    w[0] = 0x4784F5, w[43] = td, w[40] = td, w[42] = 64, w[79] = 0xFFFF, w[86] = 0;
    auto real = [&w](int n, double v) { std::tie(w[size_t(n)], w[size_t(n) + 1]) = aspect_float(v); };
    real(53, real_of(d, field::sweep_width, 5000)), real(57, 1500), real(159, 250), real(183, 900);
    real(77, real_of(d, field::frequency, 400.13)), real(98, real_of(d, field::frequency, 400.0));
    for (int32_t v : {1, -2, 3, 4, 5, 6, 7, 8}) w.push_back(v);
    std::string bytes;
    for (int32_t v : w) {
        const auto u = static_cast<uint32_t>(v);
        bytes += std::string{char(u >> 16 & 0xFF), char(u >> 8 & 0xFF), char(u & 0xFF)};
    }
    return file_set{{{"asp/x.fid", bytes}}, "asp/x.fid", "BRUKER_ASPECT"};
}

// Varian: procpar (name line, value line, allowed values line) beside a fid of a 32-byte file
// header and blocks of a 28-byte block header and big-endian 16-bit values.
std::string be(uint32_t v, int bytes) {
    std::string b;
    for (int i = bytes - 1; i >= 0; --i) b += static_cast<char>(v >> (8 * i) & 0xFF);
    return b;
}
std::optional<file_set> varian(const damage& d) {
    if (d.where == field::dwell) return std::nullopt;
    std::string procpar;
    for (const auto& [name, value] :
         std::vector<std::pair<std::string, std::string>>{{"sfrq", text_of(d, field::frequency, "599.79")},
                                                          {"sw", text_of(d, field::sweep_width, "6000")},
                                                          {"np", "8"}})
        procpar += name + " 1 1 1e+09 0 0 2 1 11 1 64\n1 " + value + "\n0\n";
    const uint16_t status = 0x41;  // data, 16-bit, complex
    // The file header's count of values a trace is the one the samples are read by.
    const auto values = static_cast<uint32_t>(count_of(d, field::points, 8));
    std::string fid = be(1, 4) + be(1, 4) + be(values, 4) + be(2, 4) + be(16, 4) + be(16 + 28, 4) + be(0, 2) +
                      be(status, 2) + be(1, 4);
    fid += be(1, 2) + be(status, 2) + be(1, 2) + be(0, 2) + be(16, 4) + std::string(16, '\0');
    for (int v : {1, -2, 3, -4, 5, -6, 7, -8}) fid += be(static_cast<uint16_t>(v), 2);
    return file_set{{{"v.fid/fid", fid}, {"v.fid/procpar", procpar}}, "v.fid/fid"};
}

// Chemagnetics type 3: data (big-endian 32-bit words, the real parts then the imaginary ones)
// beside proc (current_size1 points) and acq (sw in kHz, sf1 in MHz).
std::optional<file_set> chemagnetics(const damage& d) {
    if (d.where == field::dwell) return std::nullopt;
    const std::string proc = text_lines(
        {"current_size1=" + text_of(d, field::points, "4"), "current_size2=1", "datatype=0", "domain1=0"});
    const std::string acq = text_lines({"sf1=" + text_of(d, field::frequency, "400.1"), "ch1=1",
                                        "sw=" + text_of(d, field::sweep_width, "50"), "na=16"});
    return file_set{{{"c.dat/data", kavo_test::sample_words({1, 2, 3, 4, 10, 20, 30, 40}, true)},
                     {"c.dat/proc", proc},
                     {"c.dat/acq", acq}},
                    "c.dat/data",
                    "",
                    nullptr};
}

// GE Omega, one file: "key = value" lines (dim0 points, spec_width0 Hz, dim0_freq MHz), BEGIN
// DATA, big-endian floats.
std::optional<file_set> ge_omega(const damage& d) {
    if (d.where == field::dwell) return std::nullopt;
    const std::string header =
        text_lines({"block_size = 1024", "groupnum = 1", "dim0 = " + text_of(d, field::points, "2"),
                    "dim1 = 1", "ftflag0 = 0", "spec_width0 = " + text_of(d, field::sweep_width, "5000"),
                    "dim0_freq = " + text_of(d, field::frequency, "300.13")});
    return file_set{{{"o/one.dat", header + "BEGIN DATA\r\n" + stored<float>({1, 2, 3, 4}, true)}},
                    "o/one.dat",
                    "OMEGA_ONE_FILE"};
}

// GE Omega, two files: the header (.hed) beside the samples, whose size gives no count of its own.
std::optional<file_set> ge_omega_two(const damage& d) {
    if (d.where == field::dwell) return std::nullopt;
    const std::string header =
        text_lines({"block_size = 1024", "dim0 = " + text_of(d, field::points, "2"), "dim1 = 1",
                    "spec_width0 = " + text_of(d, field::sweep_width, "5000"),
                    "dim0_freq = " + text_of(d, field::frequency, "300.13")});
    return file_set{{{"o2/two.dat", stored<float>({1, 2, 3, 4}, true)}, {"o2/two.hed", header}},
                    "o2/two.dat",
                    "OMEGA_TWO_FILE"};
}

// JEOL GX: a text .gxp (five preamble lines, "NAME      value" records; POINT counts real
// values, FREQU is the sweep width in Hz, OBFRQ the frequency in MHz) beside the .GXD of
// (imaginary, real) 32-bit pairs.
std::optional<file_set> jeol_gx(const damage& d) {
    if (d.where == field::dwell) return std::nullopt;
    const std::string gxp = "JEOL GX\nexperiment\nsample\nblock\n1 rows\n" +
                            text_lines({"POINT     " + text_of(d, field::points, "8"),
                                        "OBFRQ     " + text_of(d, field::frequency, "399.78"),
                                        "FREQU     " + text_of(d, field::sweep_width, "6000.5")});
    return file_set{{{"g/a.gxp", gxp}, {"g/a.GXD", kavo_test::sample_words({2, 1, 4, 3, 6, 5, 8, 7})}},
                    "g/a.GXD"};
}

// The JEOL generic export: a text .hdr ("key value": x_curr_points, x_sweep in Hz, x_freq in
// MHz) beside the .BIN of big-endian doubles.
std::optional<file_set> jeol_generic(const damage& d) {
    if (d.where == field::dwell) return std::nullopt;
    const std::string hdr = text_lines({"x_curr_points " + text_of(d, field::points, "2"),
                                        "x_freq " + text_of(d, field::frequency, "399.78"),
                                        "x_sweep " + text_of(d, field::sweep_width, "10000")},
                                       "\r\n");
    return file_set{{{"jg/g.hdr", hdr}, {"jg/g.BIN", stored<double>({1, -1, 2, -2}, true)}}, "jg/g.BIN"};
}

// JEOL FXQ: a big-endian header (the key 50369 at 0, the sweep width in Hz as a 16-bit word at 30,
// the frequency in hundredths of a MHz at 46), then 16-bit samples whose count gives the points.
std::optional<file_set> jeol_fxq(const damage& d) {
    if (d.where != field::sweep_width && d.where != field::frequency) return std::nullopt;
    // 16-bit words: the width in Hz, the frequency in hundredths of a MHz.
    if (!fits<int16_t>(real_of(d, field::sweep_width, 4000)) ||
        !fits<int16_t>(real_of(d, field::frequency, 270) * 100))
        return std::nullopt;
    byte_image h(FXQ_HEADER_BYTES, true);
    h.put(0, int32_t{50369}).put(30, static_cast<int16_t>(real_of(d, field::sweep_width, 4000)));
    h.put(46, static_cast<int16_t>(real_of(d, field::frequency, 270) * 100)).put(98, int16_t{1});
    return file_set{
        {{"fq/x.fxq", h.bytes() + stored<int16_t>({1, 2, 3, 4, 5, 6, 7, 8}, true)}}, "fq/x.fxq", "FXQ"};
}

// JEOL Delta: the 1360-byte big-endian header (points at 176, the base frequency in MHz at
// 1064), the X_SWEEP parameter in Hz, then the samples.
std::optional<file_set> jeol_delta(const damage& d) {
    if (d.where == field::dwell) return std::nullopt;
    kavo_test::delta_file f;
    f.sizes[0] = count_of(d, field::points, 4);
    f.base[0] = real_of(d, field::frequency, 400.0);
    f.params = {kavo_test::real_param("X_SWEEP", real_of(d, field::sweep_width, 8000.0))};
    return file_set{{{"jd/x.jdf", f.bytes()}}, "jd/x.jdf"};
}

// MacFID: big-endian header (rows at 0, the version at 6, points at 50, the frequency as a double
// at 162, half the sweep width at 170) and big-endian floats.
std::optional<file_set> macfid(const damage& d) {
    if (d.where == field::dwell) return std::nullopt;
    byte_image h(2048, true);
    h.put(0, int32_t{1}).put(6, int16_t{9500}).put(50, count_of(d, field::points, 2)).put(54, int32_t{16});
    h.put(154, 1.0).put(162, real_of(d, field::frequency, 400.13));
    h.put(170, real_of(d, field::sweep_width, 5000) / 2);
    return file_set{{{"m/a.fid", h.bytes() + stored<float>({1, 2, 3, 4}, true)}}, "m/a.fid", "MACFID1"};
}

// NMRi: 512 big-endian IEEE float words (99 points, 100 sweep width, 106 mode, 119 frequency),
// then each row's reals and imaginary parts.
std::optional<file_set> nmri(const damage& d) {
    if (d.where == field::dwell) return std::nullopt;
    byte_image h(NMRI_HEADER_BYTES, true);
    h.put(4 * 99, static_cast<float>(real_of(d, field::points, 2)));
    h.put(4 * 100, static_cast<float>(real_of(d, field::sweep_width, 1000)));
    h.put(4 * 119, static_cast<float>(real_of(d, field::frequency, 300))).put(4 * 106, 1.0f);
    h.put(4 * 128, 9.0f).put(4 * 118, 75.0f);
    return file_set{{{"n/x.dat", h.bytes() + stored<float>({1, 2, 3, 4}, true)}}, "n/x.dat", "NMRI"};
}

// AII Felix: a 1036-byte little-endian header (points at 384, sweep width at 448, frequency at
// 452), then rows of (count, 32-bit values).
std::optional<file_set> felix(const damage& d) {
    if (d.where == field::dwell) return std::nullopt;
    byte_image h(AII_HEADER_BYTES);
    h.put(0, int32_t{0x04030201}).put(4, int32_t{AII_HEADER_BYTES / 4 - 2}).put(12, int16_t{1});
    h.put(24, int32_t{1}).put(384, int32_t{2});
    h.put(448, static_cast<float>(real_of(d, field::sweep_width, 6000)));
    h.put(452, static_cast<float>(real_of(d, field::frequency, 600.13)));
    // Each row begins with the count of its values, which the rows are read by.
    return file_set{{{"f/set.flx", h.bytes() + stored<int32_t>({count_of(d, field::points, 4), 3, -4, 5, 6, 4,
                                                                7, 8, 9, 10})}},
                    "f/set.flx",
                    "FLXAII"};
}

// Galactic SPC, new form: flags, 'K', exponent -128 (floats), the points at 4, the abscissa's
// ends as doubles at 8 and 16 in Hz (unit 1), the frequency in Hz as a float at 64; the sweep
// width is the ends' span.
std::optional<file_set> galactic(const damage& d) {
    if (d.where == field::dwell || (d.where == field::sweep_width && value_of(d) < 0)) return std::nullopt;
    byte_image h(512);
    h.put<uint8_t>(1, 'K').put<int8_t>(3, -128).put(4, count_of(d, field::points, 4));
    const double sw = real_of(d, field::sweep_width, 3000);
    h.put(8, 0.0).put(16, std::isnan(sw) ? sw : sw * 3 / 4).put<uint8_t>(28, 1);
    h.put(64, static_cast<float>(real_of(d, field::frequency, 400.13) * 1e6));
    return file_set{{{"spc/x.spc", h.bytes() + std::string(32, '\0') + stored<float>({1, 2, 3, 4})}},
                    "spc/x.spc"};
}

// GAML: XML parameters (SW_HZ, NUCFREQ in MHz) and base64 blocks of numvalues floats.
std::optional<file_set> gaml(const damage& d) {
    if (d.where == field::dwell) return std::nullopt;
    auto parameter = [](const std::string& name, const std::string& value) {
        return "<parameter name=\"" + name + "\" label=\"" + name + "\" group=\"Acq\">" + value +
               "</parameter>\r\n";
    };
    const std::string n = text_of(d, field::points, "2");
    const std::string values = "<values byteorder=\"INTEL\" format=\"FLOAT32\" numvalues=\"" + n + "\">";
    const std::string block = "\r\nAACAPwAAAEA=\r\n</values>\r\n";  // 1.0, 2.0
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<GAML version=\"1.20\">\r\n<experiment>\r\n"
        "<trace name=\"real\" technique=\"NMR\">\r\n" +
        parameter("SW_HZ", text_of(d, field::sweep_width, "4000")) +
        parameter("NUCFREQ", text_of(d, field::frequency, "400.13")) + parameter("NMREND", "NMREND") +
        "<Xdata label=\"x\" units=\"ppm\">\r\n<link linkref=\"x\"/>\r\n" + values + block +
        "</Xdata>\r\n<Ydata label=\"a\" units=\"u\">\r\n" + values + block +
        "</Ydata>\r\n<Ydata label=\"b\" units=\"u\">\r\n" + values + block +
        "</Ydata>\r\n</trace>\r\n</experiment>\r\n</GAML>\r\n";
    return file_set{{{"gm/g.gaml", text}}, "gm/g.gaml"};
}

// ASCII columns: keyword lines (SF in MHz, SW in Hz) up to DATA, then one point a line; the
// count is the lines'.
std::optional<file_set> ascii(const damage& d) {
    if (d.where == field::dwell || d.where == field::points) return std::nullopt;
    const std::string text = text_lines({"SF " + text_of(d, field::frequency, "400.13"),
                                         "SW " + text_of(d, field::sweep_width, "5000"), "domain time",
                                         "DATA", "1 2", "3 4", "5 6", "7 8"});
    return file_set{{{"asc/in.txt", text}}, "asc/in.txt", "ASC"};
}

// ATI: command lines ("/A 3 sw" the sweep width in Hz, "/S 1 f" the frequency in Hz), then the
// points line "/G n type" and the text points.
std::optional<file_set> ati(const damage& d) {
    if (d.where == field::dwell) return std::nullopt;
    const std::string sf = d.where == field::frequency ? d.value : "400130000";
    const std::string text =
        text_lines({"/C sample one", "/G 0 0", "/A 3 " + text_of(d, field::sweep_width, "5000"), "/S 1 " + sf,
                    "/G " + text_of(d, field::points, "4") + " 1", "1 2", "3 4", "5 6", "7 8"},
                   "\r\n");
    return file_set{{{"ati/in.ati", text}}, "ati/in.ati", "ATI"};
}

// ---- Clinical formats: tag entries (group, element, 32-bit length, value) ---------------------

using kavo_test::tag_entry;

// Philips MR: ACR-NEMA tags in ascending order; the points as texts in (0019,1085) and rows in
// (0019,1084); the sample block (8201,1001) ends in the points, 8 bytes each, and 2 more bytes.
std::optional<file_set> philips_mr(const damage& d) {
    if (d.where != field::points) return std::nullopt;
    std::string b = tag_entry(0x0008, 0x0010, "ACR-NEMA 2.0") + tag_entry(0x0010, 0x0010, "Doe") +
                    tag_entry(0x0019, 0x1084, "1") + tag_entry(0x0019, 0x1085, d.value);
    b += tag_entry(0x0029, 0x0001, std::string(5000 - 16 - b.size(), 'f'));
    return file_set{{{"pm/x.spc", b + tag_entry(0x8201, 0x1001, std::string(8200, '\0'))}}, "pm/x.spc"};
}

// Elscint: big-endian tags among other bytes: the frequency text in MHz (0018,0084), the
// bandwidth in Hz per point (0018,0095), the rows (0207,1016) and the sample block (72FF,1041) of
// 4-byte points, whose size gives the count.
std::optional<file_set> elscint(const damage& d) {
    if (d.where == field::dwell || d.where == field::points) return std::nullopt;
    auto tag = [](uint16_t g, uint16_t e, const std::string& v) { return tag_entry(g, e, v, true); };
    char per_point[40];
    std::snprintf(per_point, sizeof per_point, "%.17g", value_of(d) / 2048);
    const std::string bandwidth = d.where == field::sweep_width ? per_point : "0.9765625";
    const std::string b = "junk" + tag(0x0008, 0x0022, "20011231") + "MODEL" +
                          tag(0x0018, 0x0084, text_of(d, field::frequency, "63.86")) +
                          tag(0x0018, 0x0095, bandwidth) + tag(0x0207, 0x1016, std::string("\0\1zz", 4)) +
                          tag(0x72FF, 0x1041, std::string(8192, '\0')) + "tail";
    return file_set{{{"el/x.dat", b}}, "el/x.dat"};
}

// Siemens and GE MEDI: a tag file (manufacturer in (0008,0070)) whose protocol text gives the
// frequency in Hz and the dwell time in ns; the samples are the last 8192 bytes (1024 points).
std::string tag_file(const std::string& maker, const damage& d, size_t region) {
    std::string r = std::string(16, 'x') + tag_entry(0x0008, 0x0022, "20160429\b") + std::string(1, '\0') +
                    tag_entry(0x0008, 0x0070, maker) + std::string(1, '\0') + "### ASCCONV BEGIN ###\n" +
                    "sTXSPEC.lFrequency = " + text_of(d, field::frequency, "63600000") + "\n" +
                    "sRXSPEC.alDwellTime[0] = " + text_of(d, field::dwell, "250000") + "\n";
    if (r.size() < region) r.resize(region, ' ');
    return r + stored(std::vector<float>(2048, 1.0f));
}
std::optional<file_set> siemens(const damage& d) {
    if (d.where != field::frequency && d.where != field::dwell) return std::nullopt;
    return file_set{{{"si/x.ima", tag_file("SIEMENS", d, 0)}}, "si/x.ima"};
}
std::optional<file_set> ge_medi(const damage& d) {
    if (d.where != field::frequency && d.where != field::dwell) return std::nullopt;
    return file_set{{{"gm/x.dat", tag_file("ge medi scanner", d, 20004 - 8192)}}, "gm/x.dat"};
}

// GE Medical Systems, version 9 (little-endian): the label at 34, rows at 74, points (16 bits,
// unsigned) at 80, their size at 82, the receivers at 200, a second sweep width at 216, the
// sweep width at 368 and ten times the frequency in Hz at 424 (32 bits, big-endian); samples from
// 61464.
std::optional<file_set> ge_medical(const damage& d) {
    // The points a 16-bit count without sign, the frequency a 32-bit integer of tenths of Hz.
    if (d.where == field::dwell || (d.where == field::points && !fits<uint16_t>(value_of(d))) ||
        (d.where == field::frequency && !fits<int32_t>(value_of(d) * 1e7)))
        return std::nullopt;
    byte_image b(61464);
    b.put(0, 9.0f).text(34, "ge_med_nmr").put(74, int16_t{1});
    b.put(80, static_cast<uint16_t>(count_of(d, field::points, 2))).put(82, int16_t{4});
    b.put(202, int16_t{1});
    const float sw = static_cast<float>(real_of(d, field::sweep_width, 5000));
    b.put(216, sw).put(368, sw);
    // The frequency word of a version-9 header is big-endian.
    b.raw(424, be(static_cast<uint32_t>(static_cast<int32_t>(real_of(d, field::frequency, 63.86) * 1e7)), 4));
    return file_set{
        {{"ge/x.7", b.bytes() + stored<int32_t>({9, 9, 9, 9, 1, 2, 3, 4, 9, 9, 9, 9, 5, 6, 7, 8})}},
        "ge/x.7"};
}

// Philips spectroscopy type II: the .spar text ("key : value"; samples, synthesizer_frequency
// in Hz, sample_frequency in Hz) beside the .sdat of VAX float pairs.
std::optional<file_set> philips2(const damage& d) {
    if (d.where == field::dwell) return std::nullopt;
    const std::string sf = d.where == field::frequency ? d.value : "63895000";
    const std::string spar = "!-----------\r\n! Philips\r\n!   GYROSCAN spectro\r\n!\r\n" +
                             text_lines({"samples : " + text_of(d, field::points, "2"), "rows : 1",
                                         "synthesizer_frequency : " + sf,
                                         "sample_frequency : " + text_of(d, field::sweep_width, "2000")},
                                        "\r\n");
    std::string sdat;
    for (float v : {1.5f, -2.0f, 3.0f, 4.0f}) sdat += kavo_test::vax_bytes(v);
    return file_set{{{"ph/x.spar", spar}, {"ph/x.SDAT", sdat}}, "ph/x.spar"};
}

// SMIS: a 512-byte header (points at 0, rows at 4, the data type at 18), float pairs, then a text
// tail (":SAMPLE_PERIOD 1 p" in tenths of a microsecond, ":OBSERVE_FREQUENCY nucleus, Hz").
std::optional<file_set> smis(const damage& d) {
    if (d.where == field::sweep_width) return std::nullopt;
    byte_image h(SMIS_HEADER_BYTES);
    h.put(0, count_of(d, field::points, 2)).put(4, int32_t{1}).put(18, int16_t{21}).put(156, int32_t{1});
    const std::string tail = ":SAMPLE_PERIOD 1 " + text_of(d, field::dwell, "200") +
                             "\r\n:OBSERVE_FREQUENCY 1H, " + text_of(d, field::frequency, "300130000") +
                             "\r\n:END\r\n";
    return file_set{{{"sm/x.MRD", h.bytes() + stored<float>({1, 2, 3, 4}) + tail}}, "sm/x.MRD"};
}

// Hitachi R-1500: the 384-byte big-endian .PRM (the sweep width in ppm as a 16-bit word at 2)
// beside the sample file of 16-bit words; the frequency (60 MHz) and the points (4096) are the
// instrument's own.
std::optional<file_set> hitachi(const damage& d) {
    if (d.where != field::sweep_width || !fits<int16_t>(value_of(d))) return std::nullopt;
    byte_image p(HITACHI_PRM_BYTES, true);
    p.put(0, int16_t{0}).put(2, static_cast<int16_t>(value_of(d))).put(4, int16_t{8});
    return file_set{
        {{"h/x.dat", std::string(8192, '\1')}, {"h/X.PRM", p.bytes()}}, "h/x.dat", "HITACHI", nullptr};
}

// Nicolet NT: 20-bit words packed two in five bytes; a value is two words (fraction and
// exponent). The sweep width at 324, the frequency at 330, the acquisition time in us at 326
// (the points are that time over the dwell time the sweep width gives).
std::string nicolet_packed(const std::vector<int32_t>& words) {
    std::string bytes;
    for (size_t k = 0; k < words.size(); k += 2) {
        const uint64_t pair = uint64_t(static_cast<uint32_t>(words[k]) & 0xFFFFF) << 20 |
                              (k + 1 < words.size() ? static_cast<uint32_t>(words[k + 1]) & 0xFFFFF : 0);
        for (int b = 4; b >= 0; --b) bytes.push_back(static_cast<char>(pair >> (8 * b) & 0xFF));
    }
    return bytes;
}
std::optional<file_set> nicolet(const damage& d) {
    if (d.where == field::dwell || d.where == field::points || !std::isfinite(value_of(d)))
        return std::nullopt;
    std::vector<int32_t> w(512, 0);
    w[0] = 11378;
    w[9] = 0xFFFF, w[4] = 16, w[20] = 0xFFFF;
    auto value = [&w](int n, double v) {
        if (v == 0) return;
        int e;
        const auto F = static_cast<int64_t>(std::llround(std::frexp(v, &e) * (1 << 29)));
        const int32_t low = static_cast<int32_t>(F & 1023);
        w[size_t(n)] = static_cast<int32_t>(F >> 10);
        w[size_t(n) + 1] = e < 0 && low ? (e - 1) * 1024 + low : e * 1024 + low;
    };
    value(324, real_of(d, field::sweep_width, 1000)), value(326, 7000);
    value(330, real_of(d, field::frequency, 400.13));
    for (int i = 0; i < 1024; ++i) w.push_back(i % 7);
    return file_set{{{"nic/x.nic", nicolet_packed(w)}}, "nic/x.nic"};
}

const family FAMILIES[] = {
    {"Azara", azara, "dwell: the header gives the sweep width, not a dwell time", ALL_TEXT},
    {"Process Control Technology", pct, "SW: the header gives the dwell time, not a sweep width", ALL_TEXT},
    {"DDF raw CSI", ddf, "SW: the descriptor gives the dwell time, not a sweep width", ALL_TEXT},
    {"Siemens RDA", siemens_rda, "SW: the header gives the dwell time, not a sweep width", ALL_TEXT},
    {"JCAMP-DX", jcamp, "dwell: the file gives the sweep width or the ends of its axis, not a dwell time",
     ALL_TEXT},
    {"LYBRICS", lybrics, "dwell: the parameters give the sweep width, not a dwell time"},
    {"Tecmag NT-NMR", tecmag, "dwell: the header gives the sweep width, not a dwell time"},
    {"JEOL Lambda, ALS, Alpha and FXQ", jeol_lambda, "dwell: the header gives the sweep width"},
    {"JEOL Lambda, ALS, Alpha and FXQ", jeol_als, "dwell: the header gives the sweep width"},
    {"JEOL Lambda, ALS, Alpha and FXQ", jeol_fxq,
     "points: the file's size gives them; dwell: none; nan: its values are 16-bit integers"},
    {"Analogic", analogic, "points: the file's size gives them; dwell: the companion gives the sweep width"},
    {"Bruker XWinNMR and TopSpin", bruker_xwin, "dwell: acqus gives SW_h, not a dwell time", ALL_TEXT},
    {"Bruker XWinNMR and TopSpin", bruker_processed, "dwell: a spectrum has none; procs gives SW_p",
     ALL_TEXT},
    {"Bruker Unix", bruker_unix, "dwell: acqus gives SW_h, not a dwell time", ALL_TEXT},
    {"Bruker X32", bruker_x32, "dwell: the records give SW_h, not a dwell time"},
    {"Bruker WinNMR", winnmr, "dwell: the .AQS gives SW_h, not a dwell time", ALL_TEXT},
    {"Bruker Aspect", bruker_aspect,
     "dwell: the header gives the sweep width; nan: its floats (mantissa and exponent words) hold none"},
    {"Varian",
     varian,
     "dwell: procpar gives sw, not a dwell time; points: the fid's binary file header",
     {field::sweep_width, field::frequency}},
    {"Chemagnetics", chemagnetics, "dwell: acq gives sw, not a dwell time", ALL_TEXT},
    {"GE Omega", ge_omega, "dwell: the header gives spec_width0, not a dwell time", ALL_TEXT},
    {"GE Omega", ge_omega_two, "dwell: the header gives spec_width0, not a dwell time", ALL_TEXT},
    {"JEOL GX and the JEOL generic export", jeol_gx, "dwell: the records give FREQU, not a dwell time",
     ALL_TEXT},
    {"JEOL GX and the JEOL generic export", jeol_generic, "dwell: the header gives x_sweep, not a dwell time",
     ALL_TEXT},
    {"JEOL Delta", jeol_delta, "dwell: the parameters give X_SWEEP, not a dwell time"},
    {"MacFID and MacNMR", macfid, "dwell: the header gives the sweep width, not a dwell time"},
    {"NMRi", nmri, "dwell: the header gives the sweep width, not a dwell time"},
    {"AII and IRIS Felix", felix,
     "dwell: the AII header gives the sweep width; the IRIS header holds the points only (its axis is "
     "never given, and the output stage says so)"},
    {"Galactic SPC", galactic,
     "dwell: the abscissa's ends give the sweep width; SW -1: the ends' distance gives it, their order "
     "only the direction"},
    {"GAML", gaml, "dwell: the parameters give SW_HZ, not a dwell time", ALL_TEXT},
    {"ASCII data pairs and ATI", ascii,
     "points: the data lines are counted; dwell: the keywords give SW, not a dwell time", ALL_TEXT},
    {"ASCII data pairs and ATI", ati, "dwell: the commands give the sweep width, not a dwell time", ALL_TEXT},
    {"ACR-NEMA images and Philips MR", philips_mr,
     "SW, SF, dwell: neither file gives an axis (the output stage says so at every import); the images' "
     "sizes are fixed",
     ALL_TEXT},
    {"Elcint",
     elscint,
     "points: the sample block's size gives them; dwell: the bandwidth per point is given; SW 47Q9.27: "
     "the bandwidth per point is the width's share, not its text",
     {field::frequency}},
    {"Siemens spectroscopy", siemens, "SW: the protocol gives the dwell time; points: 1024, fixed", ALL_TEXT},
    {"GE MEDI", ge_medi, "SW: the protocol gives the dwell time; points: 1024, fixed", ALL_TEXT},
    {"GE Medical Systems", ge_medical,
     "dwell: the header gives the sweep width; points -3: a 16-bit count without sign; SF nan: a 32-bit "
     "integer of tenths of Hz"},
    {"Philips spectroscopy type II", philips2, "dwell: the .spar gives sample_frequency, not a dwell time",
     ALL_TEXT},
    {"SMIS",
     smis,
     "SW: the tail gives the sample period, not a sweep width; points: the binary header",
     {field::frequency, field::dwell}},
    {"Hitachi R-1500", hitachi,
     "SF, points: the instrument's own (60 MHz, 4096); dwell: none; SW nan: a 16-bit integer word"},
    {"Nicolet NT and GE 1280", nicolet,
     "points, dwell: the acquisition time over the sweep width gives them; nan: its values (fraction "
     "and exponent words) hold none"},
};

// ---- Dimensions 2 to 4 ----------------------------------------------------------------------------

// Bruker: a ser of two rows beside acqus and acqu2s (SFO1, SW_h and TD of dimension 2).
std::optional<file_set> bruker_ser(const damage& d, int) {
    const std::string acqus = kavo_test::bruker_params(
        kavo_test::TOPSPIN_21,
        {kavo_test::param("SFO1", "400.13"), kavo_test::param("SW", "12.4959"),
         kavo_test::param("SW_h", "5000"), kavo_test::param("TD", "8"), kavo_test::param("AQ_mod", "1")});
    const std::string acqu2s = kavo_test::bruker_params(
        kavo_test::TOPSPIN_21,
        {kavo_test::param("SFO1", text_of(d, field::frequency, "100.61")),
         kavo_test::param("SW_h", text_of(d, field::sweep_width, "2000")),
         kavo_test::param("TD", text_of(d, field::points, "2")), kavo_test::param("FnMODE", "1")});
    return file_set{
        {{"b2/1/acqus", acqus},
         {"b2/1/acqu2s", acqu2s},
         {"b2/1/ser", kavo_test::sample_words({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})}},
        "b2/1/ser",
        "",
        nullptr,
        2};
}

// Varian: a fid of two traces beside procpar (sw1, dfrq the frequency of dimension 2, ni the
// increments).
std::optional<file_set> varian_2d(const damage& d, int) {
    std::string procpar;
    for (const auto& [name, value] :
         std::vector<std::pair<std::string, std::string>>{{"sfrq", "599.79"},
                                                          {"dfrq", text_of(d, field::frequency, "150.83")},
                                                          {"sw", "6000"},
                                                          {"sw1", text_of(d, field::sweep_width, "3000")},
                                                          {"np", "8"},
                                                          {"ni", "2"}})
        procpar += name + " 1 1 1e+09 0 0 2 1 11 1 64\n1 " + value + "\n0\n";
    const uint16_t status = 0x41;  // data, 16-bit, complex
    std::string fid = be(2, 4) + be(1, 4) + be(8, 4) + be(2, 4) + be(16, 4) + be(16 + 28, 4) + be(0, 2) +
                      be(status, 2) + be(1, 4);
    for (uint32_t trace = 1; trace <= 2; ++trace) {
        fid += be(1, 2) + be(status, 2) + be(trace, 2) + be(0, 2) + be(16, 4) + std::string(16, '\0');
        for (int v : {1, -2, 3, -4, 5, -6, 7, -8}) fid += be(static_cast<uint16_t>(v), 2);
    }
    return file_set{{{"v2.fid/fid", fid}, {"v2.fid/procpar", procpar}}, "v2.fid/fid"};
}

// GE Omega, one file: dim1 rows, spec_width1 and dim1_freq of two rows.
std::optional<file_set> ge_omega_2d(const damage& d, int) {
    const std::string header =
        text_lines({"block_size = 1024", "groupnum = 1", "dim0 = 2",
                    "dim1 = " + text_of(d, field::points, "2"), "ftflag0 = 0", "spec_width0 = 5000",
                    "dim0_freq = 300.13", "spec_width1 = " + text_of(d, field::sweep_width, "2500"),
                    "dim1_freq = " + text_of(d, field::frequency, "75.47")});
    return file_set{
        {{"o3/one.dat", header + "BEGIN DATA\r\n" + stored<float>({1, 2, 3, 4, 5, 6, 7, 8}, true)}},
        "o3/one.dat",
        "OMEGA_ONE_FILE",
        nullptr,
        2};
}

// The JEOL generic export: y_curr_points, y_sweep and y_freq of two rows.
std::optional<file_set> jeol_generic_2d(const damage& d, int) {
    const std::string hdr =
        text_lines({"x_curr_points 2", "y_curr_points " + text_of(d, field::points, "2"), "x_freq 399.78",
                    "x_sweep 10000", "y_freq " + text_of(d, field::frequency, "100.53"),
                    "y_sweep " + text_of(d, field::sweep_width, "4000")},
                   "\r\n");
    return file_set{{{"jg2/g.hdr", hdr}, {"jg2/g.BIN", stored<double>({1, -1, 2, -2, 3, -3, 4, -4}, true)}},
                    "jg2/g.BIN",
                    "",
                    nullptr,
                    2};
}

// Azara: a "dim" block a dimension (npts, block, sw, sf); the damage in dimension `dim` (1 to 3)
// of a set of dim + 1 dimensions, 4 points by 2 in each further one, real floats.
std::optional<file_set> azara_nd(const damage& d, int dim) {
    std::vector<std::string> lines = {"ndim " + std::to_string(dim + 1),
                                      "file x.dat",
                                      "dim 1",
                                      "npts 4",
                                      "block 4",
                                      "sw 4000",
                                      "sf 500",
                                      "nuc 1H"};
    for (int k = 1; k <= dim; ++k) {
        auto value = [&](field f, const char* good) {
            return k == dim ? text_of(d, f, good) : std::string(good);
        };
        for (const std::string& line : {"dim " + std::to_string(k + 1), "npts " + value(field::points, "2"),
                                        std::string("block 2"), "sw " + value(field::sweep_width, "2000"),
                                        "sf " + value(field::frequency, "125"), std::string("nuc 13C")})
            lines.push_back(line);
    }
    std::vector<float> samples(size_t{4} << dim);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i + 1);
    return file_set{
        {{"a2/set.par", "! This File = set.par\n" + text_lines(lines)}, {"a2/X.DAT", stored(samples, true)}},
        "a2/set.par",
        "",
        nullptr,
        1L << dim};
}

// DDF: "DIM: k" and "npts: N ..." lines for dimensions 1 to dim + 1 (the width the last token:
// of dimensions 2 and 3 the fifth after npts:, of dimension 4 the fourth), 2 points in each
// further one, 16-bit samples.
std::optional<file_set> ddf_nd(const damage& d, int dim) {
    std::vector<std::string> lines = {"spectrometer frequency (MHz): 63.86", "DIM: 1", "npts: 4 a b 250"};
    for (int k = 1; k <= dim; ++k) {
        auto value = [&](field f, const char* good) {
            return k == dim ? text_of(d, f, good) : std::string(good);
        };
        lines.push_back("DIM: " + std::to_string(k + 1));
        lines.push_back("npts: " + value(field::points, "2") + (k == 3 ? " a b " : " a b c ") +
                        value(field::sweep_width, "100"));
    }
    std::vector<int16_t> samples(size_t{8} << dim);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i + 1);
    return file_set{{{"s/x.ddf", "version 3\r\nDATA DESCRIPTOR FILE\r\n" + text_lines(lines, "\r\n")},
                     {"s/x.RAW", stored(samples)}},
                    "s/x.RAW",
                    "",
                    nullptr,
                    1L << dim};
}

// ---- Row counts of the binary and text headers ---------------------------------------------------
// Each file holds two rows (of dimension `dim` + 1) and gives their count where its format keeps
// it; the count alone is damaged.

// Whether a binary integer field of type T can hold the damage: a number in its range, no text.
template <typename T>
bool binary_holds(const damage& d) {
    return d.where == field::points && !d.token && fits<T>(value_of(d));
}

// JEOL GX: the fifth preamble line begins with the rows.
std::optional<file_set> jeol_gx_rows(const damage& d, int) {
    if (d.where != field::points) return std::nullopt;
    const std::string gxp = "JEOL GX\nexperiment\nsample\nblock\n" + std::string(d.value) + " rows\n" +
                            text_lines({"POINT     4", "OBFRQ     399.78", "FREQU     6000.5"});
    return file_set{{{"g2/a.gxp", gxp}, {"g2/a.GXD", kavo_test::sample_words({2, 1, 4, 3, 6, 5, 8, 7})}},
                    "g2/a.GXD",
                    "",
                    nullptr,
                    2};
}

// JEOL Lambda: the rows at 1244.
std::optional<file_set> jeol_lambda_rows(const damage& d, int) {
    if (!binary_holds<int32_t>(d)) return std::nullopt;
    byte_image h(LAMBDA_HEADER_BYTES);
    h.text(0, "JEOLUSF001");
    h.put(1240, int32_t{2}).put(1244, count_of(d, field::points, 2)).put(1344, int32_t{0});
    h.put(1408, 5000.0f).put(2512, 400e6).put(2576, 2e3);
    return file_set{{{"l2/x.dat", h.bytes() + stored<float>({2, 1, 4, 3, 6, 5, 8, 7})}},
                    "l2/x.dat",
                    "JEOL_LAMBDA",
                    nullptr,
                    2};
}

// JEOL ALS (second header form): the rows at 1422; each half of the samples all the rows' parts.
std::optional<file_set> jeol_als_rows(const damage& d, int) {
    if (!binary_holds<int32_t>(d)) return std::nullopt;
    byte_image h(ALS_HEADER2_BYTES);
    h.text(258, "WIN NMR VERSION");
    h.put(1034, 399.8f).put(1368, int32_t{8}).put(1386, int32_t{2}).put(1398, 5000.0f);
    h.put(1410, int32_t{1}).put(1422, count_of(d, field::points, 2)).put(1474, int16_t{0});
    return file_set{{{"als2/x.als", h.bytes() + stored<float>({1, 2, 3, 4, 5, 6, 7, 8})}},
                    "als2/x.als",
                    "JEOL_ALS",
                    nullptr,
                    2};
}

// MacFID: the rows at 0.
std::optional<file_set> macfid_rows(const damage& d, int) {
    if (!binary_holds<int32_t>(d)) return std::nullopt;
    byte_image h(2048, true);
    h.put(0, count_of(d, field::points, 2)).put(6, int16_t{9500}).put(50, int32_t{2}).put(54, int32_t{16});
    h.put(154, 1.0).put(162, 400.13).put(170, 2500.0);
    return file_set{{{"m2/a.fid", h.bytes() + stored<float>({1, 2, 3, 4, 5, 6, 7, 8}, true)}},
                    "m2/a.fid",
                    "MACFID1",
                    nullptr,
                    2};
}

// NMRi: the rows as the float word 219, which holds NaN, infinity and 1e30 too.
std::optional<file_set> nmri_rows(const damage& d, int) {
    if (d.where != field::points || d.token) return std::nullopt;
    byte_image h(NMRI_HEADER_BYTES, true);
    h.put(4 * 99, 2.0f).put(4 * 100, 1000.0f).put(4 * 119, 300.0f).put(4 * 106, 1.0f);
    h.put(4 * 128, 9.0f).put(4 * 118, 75.0f).put(4 * 219, static_cast<float>(value_of(d)));
    return file_set{{{"n2/x.dat", h.bytes() + stored<float>({1, 2, 3, 4, 5, 6, 7, 8}, true)}},
                    "n2/x.dat",
                    "NMRI",
                    nullptr,
                    2};
}

// Tecmag NT: the points of dimension `dim` + 1 at 36 + 4 dim, two of them, 1 in the others.
std::optional<file_set> tecmag_rows(const damage& d, int dim) {
    if (!binary_holds<int32_t>(d)) return std::nullopt;
    byte_image h(1056);
    h.text(8, "TMAG").put(36, int32_t{2});
    for (int k = 1; k < 4; ++k) h.put(36 + 4 * k, k == dim ? count_of(d, field::points, 2) : int32_t{1});
    h.put(104, 400.13).put(260, 2500.0);
    byte_image block(2080);
    block.put(840, int16_t{0}).put(2076, int32_t{5});
    return file_set{
        {{"t2/x.tnt", h.bytes() + stored<float>({1, 2, 3, -4, 5, 6, 7, -8}) + block.bytes() + "s2pul"}},
        "t2/x.tnt",
        "",
        nullptr,
        2};
}

// Siemens RDA: AcquisitionNumber gives the rows.
std::optional<file_set> siemens_rda_rows(const damage& d, int) {
    if (d.where != field::points) return std::nullopt;
    const std::string text = ">>> Begin of header <<<\r\n" +
                             text_lines({"DwellTime: 500", "MRFrequency: 123.2", "VectorSize: 2",
                                         "AcquisitionNumber: " + std::string(d.value)},
                                        "\r\n") +
                             ">>> End of header <<<\r\n";
    return file_set{
        {{"r2/x.rda", text + stored<double>({1, 2, 3, 4, 5, 6, 7, 8})}}, "r2/x.rda", "", nullptr, 2};
}

// Philips MR: the rows as the text of (0019,1084); the sample block ends in both rows' points.
std::optional<file_set> philips_mr_rows(const damage& d, int) {
    if (d.where != field::points) return std::nullopt;
    std::string b = tag_entry(0x0008, 0x0010, "ACR-NEMA 2.0") + tag_entry(0x0010, 0x0010, "Doe") +
                    tag_entry(0x0019, 0x1084, d.value) + tag_entry(0x0019, 0x1085, "512");
    b += tag_entry(0x0029, 0x0001, std::string(5000 - 16 - b.size(), 'f'));
    return file_set{
        {{"pm2/x.spc", b + tag_entry(0x8201, 0x1001, std::string(8194, '\0'))}}, "pm2/x.spc", "", nullptr, 2};
}

// SMIS: the rows at 4, then the text tail.
std::optional<file_set> smis_rows(const damage& d, int) {
    if (!binary_holds<int32_t>(d)) return std::nullopt;
    byte_image h(SMIS_HEADER_BYTES);
    h.put(0, int32_t{2}).put(4, count_of(d, field::points, 2)).put(18, int16_t{21}).put(156, int32_t{1});
    const std::string tail = ":SAMPLE_PERIOD 1 200\r\n:OBSERVE_FREQUENCY 1H, 300130000\r\n:END\r\n";
    return file_set{{{"sm2/x.MRD", h.bytes() + stored<float>({1, 2, 3, 4, 5, 6, 7, 8}) + tail}},
                    "sm2/x.MRD",
                    "",
                    nullptr,
                    2};
}

// GE Medical Systems: the rows as a 16-bit word at 74; one receiver.
std::optional<file_set> ge_medical_rows(const damage& d, int) {
    if (!binary_holds<int16_t>(d)) return std::nullopt;
    byte_image b(61464);
    b.put(0, 9.0f).text(34, "ge_med_nmr").put(74, static_cast<int16_t>(value_of(d)));
    b.put(80, uint16_t{2}).put(82, int16_t{4}).put(200, int16_t{1}).put(202, int16_t{1});
    b.put(216, 5000.0f).put(368, 5000.0f);
    b.raw(424, be(static_cast<uint32_t>(638600000), 4));
    return file_set{{{"ge2/x.7", b.bytes() + stored<int32_t>({9, 9, 9, 9, 1, 2, 3, 4, 5, 6, 7, 8})}},
                    "ge2/x.7",
                    "",
                    nullptr,
                    2};
}

// Philips spectroscopy type II: "rows : n" of the .spar.
std::optional<file_set> philips2_rows(const damage& d, int) {
    if (d.where != field::points) return std::nullopt;
    const std::string spar = "!-----------\r\n! Philips\r\n!   GYROSCAN spectro\r\n!\r\n" +
                             text_lines({"samples : 2", "rows : " + std::string(d.value),
                                         "synthesizer_frequency : 63895000", "sample_frequency : 2000"},
                                        "\r\n");
    std::string sdat;
    for (float v : {1.5f, -2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f}) sdat += kavo_test::vax_bytes(v);
    return file_set{{{"ph2/x.spar", spar}, {"ph2/x.SDAT", sdat}}, "ph2/x.spar", "", nullptr, 2};
}

// Chemagnetics type 3: current_size2 of proc gives the rows.
std::optional<file_set> chemagnetics_rows(const damage& d, int) {
    if (d.where != field::points) return std::nullopt;
    const std::string proc =
        text_lines({"current_size1=4", "current_size2=" + std::string(d.value), "datatype=0", "domain1=0"});
    const std::string acq = text_lines({"sf1=400.1", "ch1=1", "sw=50", "na=16"});
    return file_set{{{"c2.dat/data", kavo_test::sample_words(
                                         {1, 2, 3, 4, 5, 6, 7, 8, 10, 20, 30, 40, 50, 60, 70, 80}, true)},
                     {"c2.dat/proc", proc},
                     {"c2.dat/acq", acq}},
                    "c2.dat/data",
                    "",
                    nullptr,
                    2};
}

// A family whose files give dimensions 2 to 4 values of their own.
struct family_nd {
    const char* record;
    std::function<std::optional<file_set>(const damage&, int)> make;
    std::vector<int> dimensions;  // 1 to 3 (dimension 2 to 4)
    std::vector<field> fields;    // the fields its files give there, as text
    // Dimension 2 is an acquisition's (a 2D experiment): 0 there is no value; else the set's
    // further dimensions are series, which may have no axis (0).
    bool acquired = false;
};

const family_nd FAMILIES_ND[] = {
    {"Bruker XWinNMR and TopSpin",
     bruker_ser,
     {1},
     {field::sweep_width, field::frequency, field::points},
     true},
    {"Varian", varian_2d, {1}, {field::sweep_width, field::frequency}, true},
    {"GE Omega", ge_omega_2d, {1}, {field::sweep_width, field::frequency, field::points}},
    {"JEOL GX and the JEOL generic export",
     jeol_generic_2d,
     {1},
     {field::sweep_width, field::frequency, field::points}},
    // Azara sets of more than two dimensions are refused whole.
    {"Azara", azara_nd, {1}, {field::sweep_width, field::frequency, field::points}},
    {"DDF raw CSI", ddf_nd, {1, 2, 3}, {field::sweep_width, field::points}},
    {"JEOL GX and the JEOL generic export", jeol_gx_rows, {1}, {field::points}},
    {"JEOL Lambda, ALS, Alpha and FXQ", jeol_lambda_rows, {1}, {field::points}},
    {"JEOL Lambda, ALS, Alpha and FXQ", jeol_als_rows, {1}, {field::points}},
    {"MacFID and MacNMR", macfid_rows, {1}, {field::points}},
    {"NMRi", nmri_rows, {1}, {field::points}},
    {"Tecmag NT-NMR", tecmag_rows, {1, 2, 3}, {field::points}},
    {"Siemens RDA", siemens_rda_rows, {1}, {field::points}},
    {"ACR-NEMA images and Philips MR", philips_mr_rows, {1}, {field::points}},
    {"SMIS", smis_rows, {1}, {field::points}},
    {"GE Medical Systems", ge_medical_rows, {1}, {field::points}},
    {"Philips spectroscopy type II", philips2_rows, {1}, {field::points}},
    {"Chemagnetics", chemagnetics_rows, {1}, {field::points}},
};

// Families that hold no header values of their own.
const std::pair<const char*, const char*> NOT_BUILT[] = {
    {"native files, converted rather than translated",
     "no translation: the native reader reads them (its own test below)"},
};

// A native file of the text header (type 3) of two points in each of four dimensions; the damage
// in dimension `dim` (0 to 3) of ##$POINTS, ##$FREQUENCY, ##$SWEEP_WIDTH or ##$FREQ_OFFSET, and in
// ##.OBSERVE FREQUENCY for dimension 1 (the list that follows it gives every dimension again).
std::string native_file(const damage& d, int dim) {
    auto list = [&](field f, const char* good) {
        std::string text;
        for (int k = 0; k < 4; ++k)
            text += (k ? ", " : "") + (k == dim && d.where == f ? std::string(d.value) : good);
        return text;
    };
    std::string text = "##TITLE=t\r\n" + std::string(JCAMPDXB_MARKER) + "\r\n";
    const std::string observe = dim == 0 && d.where == field::frequency ? d.value : "400.130000";
    for (const std::string& line :
         {"##.OBSERVE FREQUENCY= " + observe, std::string("##$PROCESSTYPE=4D_GENERIC"),
          "##$POINTS=" + list(field::points, "2"), "##$FREQUENCY=" + list(field::frequency, "400.13"),
          "##$SWEEP_WIDTH=" + list(field::sweep_width, "5000"),
          "##$FREQ_OFFSET=" + list(field::offset, "10")})
        text += line + "\r\n";
    text += "##BINARY(4)=32,IEEE32L\r\n\x1a";
    std::vector<float> samples(32);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i);
    return text + stored(samples);
}

class DamagedValues : public kavo_test::BinaryImportTest {
   protected:
    // Imports `set` (`d` damaged, in dimension `dim`, 0 to 3); it is refused with a message, or
    // kept with a warning that names the file or the value, and an axis value of the damaged
    // dimension in the set is one its axis can use.
    void expect_not_taken_in_silence(const file_set& set, const damage& d, int dim);

    // Whether `text` holds `value` as a word of its own ("-1" in "(it reads -1 Hz)", not in "-10").
    static bool holds_word(const std::string& text, const std::string& value) {
        for (size_t at = text.find(value); at != std::string::npos; at = text.find(value, at + 1)) {
            const char before = at == 0 ? ' ' : text[at - 1];
            const char after = at + value.size() < text.size() ? text[at + value.size()] : ' ';
            const bool starts = !std::isalnum(static_cast<unsigned char>(before)) && before != '.' &&
                                (value[0] == '-' || before != '-');
            const bool ends = !std::isalnum(static_cast<unsigned char>(after)) && after != '.';
            if (starts && ends) return true;
        }
        return false;
    }
};

}  // namespace

// Every registered family is here: with files built for it, or with the reason it is not.
TEST(DamagedValuesTable, CoversEveryRegisteredFamily) {
    std::set<std::string> covered;
    for (const family& f : FAMILIES) covered.insert(f.record);
    for (const auto& [name, reason] : NOT_BUILT) covered.insert(name);
    for (const format_record* record : format_records())
        EXPECT_TRUE(covered.count(record->name)) << record->name << " has no row in the damaged-value table";
}

void DamagedValues::expect_not_taken_in_silence(const file_set& set, const damage& d, int dim) {
    std::filesystem::remove_all(path("out"));
    std::filesystem::create_directories(path("out"));
    for (const auto& [name, bytes] : set.files) put(name, bytes);
    services().reset();
    const int16_t code = import(set.input, set.keyword);
    for (const auto& [name, bytes] : set.files) std::filesystem::remove(path(name));
    std::string said;
    for (const auto& box : services().boxes) said += box.text + "\n---\n";
    if (code == 0) {
        // The reason is a warning, or the import's message (a file no format claims).
        EXPECT_TRUE(!services().boxes.empty() ||
                    (!message.empty() && message.find("Starting translation") == std::string::npos))
            << "refused without a word: " << message;
        return;
    }
    // Kept: a warning names the file (the output stage's and the translators' warnings do) or the
    // value as the file gives it; a frequency the file gives in Hz may be named in MHz.
    char in_mhz[32], as_read[32];
    std::snprintf(in_mhz, sizeof in_mhz, "%g", value_of(d) / 1e6);
    std::snprintf(as_read, sizeof as_read, "%g", value_of(d));  // 1e999 reads as inf
    // A count beyond the points or rows the file holds is named by those kept in its stead.
    const bool named = std::any_of(services().boxes.begin(), services().boxes.end(), [&](const auto& box) {
        const bool points_kept =
            d.where == field::points && box.text.find("the data set keeps") != std::string::npos;
        // A warning of a further dimension says which.
        const bool of_file =
            box.text.find(path(set.input)) != std::string::npos &&
            (dim == 0 || box.text.find("dimension " + std::to_string(dim + 1)) != std::string::npos);
        return points_kept || of_file || holds_word(box.text, d.value) ||
               (set.shown && holds_word(box.text, set.shown)) ||
               (!d.token && holds_word(box.text, as_read)) ||
               (!d.token && d.where == field::frequency && value_of(d) != 0 && holds_word(box.text, in_mhz));
    });
    EXPECT_TRUE(named) << "imported (code " << code << ", frequency " << translated.header.frequency[dim]
                       << ", sweep width " << translated.header.sweep_width[dim] << ") and said:\n"
                       << said;
    // Whatever was said, the set's axis in the damaged dimension is one an axis can use.
    const cdff_header& h = translated.header;
    // A damaged row count keeps every row the file holds.
    if (d.where == field::points && set.rows > 0) {
        EXPECT_GE(int64_t{h.points[1]} * std::max(h.points[2], 1) * std::max(h.points[3], 1), set.rows)
            << "rows lost: " << h.points[1] << " x " << h.points[2] << " x " << h.points[3] << "\n"
            << said;
    }
    if (d.where == field::frequency) {
        EXPECT_TRUE(axis_value_usable(axis_field::frequency, h.frequency[dim])) << h.frequency[dim] << "\n"
                                                                                << said;
    }
    if (d.where == field::sweep_width || d.where == field::dwell) {
        EXPECT_TRUE(axis_value_usable(axis_field::sweep_width, h.sweep_width[dim]))
            << h.sweep_width[dim] << "\n"
            << said;
    }
}

TEST_F(DamagedValues, NoneIsTakenInSilence) {
    const std::vector<damage> all =
        damages_of({field::sweep_width, field::frequency, field::points, field::dwell});
    for (const family& f : FAMILIES)
        for (const damage& d : all) {
            const bool text = std::find(f.text.begin(), f.text.end(), d.where) != f.text.end();
            if (d.token && !text) continue;
            // A binary count is a 32-bit integer: no NaN, infinity or 1e30 stands there.
            if (!text && d.where == field::points && !fits<int32_t>(value_of(d))) continue;
            const std::optional<file_set> set = f.make(d);
            if (!set) continue;  // `without` says why
            SCOPED_TRACE(std::string(f.record) + ", " + d.name());
            expect_not_taken_in_silence(*set, d, 0);
        }
}

// Dimensions 2 to 4 as the files give them.
TEST_F(DamagedValues, NoneOfAFurtherDimensionIsTakenInSilence) {
    for (const family_nd& f : FAMILIES_ND)
        for (int dim : f.dimensions)
            for (const damage& d : damages_of(f.fields, !(f.acquired && dim == 1))) {
                const std::optional<file_set> set = f.make(d, dim);
                if (!set) continue;
                SCOPED_TRACE(std::string(f.record) + ", dimension " + std::to_string(dim + 1) + ", " +
                             d.name());
                expect_not_taken_in_silence(*set, d, dim);
            }
}

// Every family's file reads where nothing in it is damaged, so a refusal in the table is the
// damaged value's and not the file's. (No family's file gives an offset to damage here.)
TEST_F(DamagedValues, FilesReadWhereNothingIsDamaged) {
    const damage none{field::offset, "0", false};
    for (const family& f : FAMILIES) {
        const std::optional<file_set> set = f.make(none);
        if (!set) continue;
        SCOPED_TRACE(f.record);
        for (const auto& [name, bytes] : set->files) put(name, bytes);
        services().reset();
        EXPECT_NE(import(set->input, set->keyword), 0)
            << message << "\n"
            << (services().boxes.empty() ? "" : services().boxes[0].text);
        for (const auto& [name, bytes] : set->files) std::filesystem::remove(path(name));
    }
}

// The files of the row-count cells read whole where their count is the rows they hold, so a
// refusal in the table above is the damaged count's and not the file's.
TEST_F(DamagedValues, RowCountFilesReadWholeUndamaged) {
    const damage whole{field::points, "2", false};
    for (const family_nd& f : FAMILIES_ND)
        for (int dim : f.dimensions) {
            if (std::find(f.fields.begin(), f.fields.end(), field::points) == f.fields.end()) continue;
            const std::optional<file_set> set = f.make(whole, dim);
            ASSERT_TRUE(set && set->rows > 0) << f.record;
            SCOPED_TRACE(std::string(f.record) + ", dimension " + std::to_string(dim + 1));
            for (const auto& [name, bytes] : set->files) put(name, bytes);
            services().reset();
            std::string said;
            EXPECT_NE(import(set->input, set->keyword), 0) << message;
            for (const std::string& box : services().box_texts()) said += box + "\n---\n";
            SCOPED_TRACE(said);
            for (const auto& [name, bytes] : set->files) std::filesystem::remove(path(name));
            const cdff_header& h = translated.header;
            EXPECT_EQ(int64_t{h.points[1]} * std::max(h.points[2], 1) * std::max(h.points[3], 1), set->rows);
            for (const std::string& box : services().box_texts())
                EXPECT_EQ(box.find("count"), std::string::npos) << box;
        }
}

// The native reader: every damage in every dimension is refused with a message, or read with a
// warning that names the file or the value; a width, frequency or offset is read neither as the
// number its token begins with nor as its size, but as the stand-in the warning names.
TEST_F(DamagedValues, NativeFilesNameTheirDamage) {
    for (int dim = 0; dim < 4; ++dim)
        for (const damage& d :
             damages_of({field::sweep_width, field::frequency, field::points, field::offset})) {
            // An offset may be 0 or below.
            if (d.where == field::offset && (std::string(d.value) == "0" || std::string(d.value) == "-5" ||
                                             std::string(d.value) == "1e-9"))
                continue;
            SCOPED_TRACE("native file, dimension " + std::to_string(dim + 1) + ", " + d.name());
            put("n/x.dat", native_file(d, dim));
            services().reset();
            const outcome read = FileRead(nullptr, path("n/x.dat").c_str());
            std::string said;
            for (const auto& box : services().boxes) said += box.text + "\n---\n";
            if (!read) {
                EXPECT_TRUE(!services().boxes.empty() || !read.text().empty()) << "refused without a word";
                continue;
            }
            const bool named =
                std::any_of(services().boxes.begin(), services().boxes.end(), [&](const auto& box) {
                    return holds_word(box.text, d.value) ||
                           box.text.find(path("n/x.dat")) != std::string::npos;
                });
            EXPECT_TRUE(named) << "read and said:\n" << said;
            // A list of more than four values (a decimal comma) leaves every value of it no number.
            if (d.where == field::frequency) {
                EXPECT_EQ(headerA.frequency[dim], 1.0f) << said;
            }
            if (d.where == field::sweep_width) {
                EXPECT_EQ(headerA.sweep_width[dim], 1.0f) << said;
            }
            if (d.where == field::offset) {
                EXPECT_EQ(headerA.offset[dim], 0.0f) << said;
            }
        }
}
