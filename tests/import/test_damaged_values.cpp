// Header values no data set can use, in the files of every reader family: a sweep width,
// frequency, dwell time or point count that is not a number, 0 or below. Each file is built from
// its format's byte layout with one value damaged and imported through the driver; the import is
// refused with a message, or goes on with a warning that names the value. The
// families come from the program's own format list, so a new format is missing here until it is
// covered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "import/analogic.h"
#include "import/format_list.h"
#include "import/jeol_older.h"
#include "test_bytes_fixture.h"
#include "test_jcamp_fixture.h"

namespace {

using kavo_test::byte_image;
using kavo_test::services;
using kavo_test::stored;

enum class field { sweep_width, frequency, points, dwell };

struct damage {
    const char* name;
    field where;
    const char* value;  // as the file gives it
};

const damage DAMAGES[] = {
    {"SW nan", field::sweep_width, "nan"}, {"SW 0", field::sweep_width, "0"},
    {"SW -1", field::sweep_width, "-1"},   {"SF nan", field::frequency, "nan"},
    {"SF 0", field::frequency, "0"},       {"points 0", field::points, "0"},
    {"points -3", field::points, "-3"},    {"dwell 0", field::dwell, "0"},
};

double value_of(const damage& d) {
    return std::strtod(d.value, nullptr);
}

// A file set of one family: its files, the one the import is given, and the keyword.
struct file_set {
    std::vector<std::pair<std::string, std::string>> files;
    std::string input;
    const char* keyword = "";
};

// A family's builder gives the set whose header holds the damaged value, or nothing when the
// header has no such field (`without` says why).
struct family {
    const char* record;  // the format record's name
    std::function<std::optional<file_set>(const damage&)> make;
    const char* without;
};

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
        if (n == 70) line = d.where == field::dwell ? "-5" : "195";  // -5 is a dwell of 0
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
    const std::string dwell = d.where == field::dwell ? "0" : "250";
    const std::string ddf =
        "version 3\r\nDATA DESCRIPTOR FILE\r\n" +
        text_lines({"spectrometer frequency (MHz): " + mhz, "DIM: 1", "npts: " + n + " a b " + dwell},
                   "\r\n");
    return file_set{{{"s/x.ddf", ddf}, {"s/x.RAW", stored<int16_t>({1, 2, 3, 4, 5, 6, 7, 8})}}, "s/x.RAW"};
}

// Siemens RDA: text lines between the begin and end lines, then doubles.
std::optional<file_set> siemens_rda(const damage& d) {
    if (d.where == field::sweep_width) return std::nullopt;
    const std::string dwell = d.where == field::dwell ? "0" : "500";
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
    const int32_t si = d.where == field::points ? static_cast<int32_t>(value_of(d)) : 16;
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
    h.put(36, d.where == field::points ? static_cast<int32_t>(value_of(d)) : int32_t{2});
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
    h.put(1240, d.where == field::points ? static_cast<int32_t>(value_of(d)) : int32_t{2});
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
    h.put(1386, d.where == field::points ? static_cast<int32_t>(value_of(d)) : int32_t{4});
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

const family FAMILIES[] = {
    {"Azara", azara, "the header gives the sweep width, not a dwell time"},
    {"Process Control Technology", pct, "the header gives the dwell time, not a sweep width"},
    {"DDF raw CSI", ddf, "the descriptor gives the dwell time, not a sweep width"},
    {"Siemens RDA", siemens_rda, "the header gives the dwell time, not a sweep width"},
    {"JCAMP-DX", jcamp, "the file gives the sweep width or the ends of its axis, not a dwell time"},
    {"LYBRICS", lybrics, "the parameters give the sweep width, not a dwell time"},
    {"Tecmag NT-NMR", tecmag, "the header gives the sweep width, not a dwell time"},
    {"JEOL Lambda, ALS, Alpha and FXQ", jeol_lambda, "the header gives the sweep width, not a dwell time"},
    {"JEOL Lambda, ALS, Alpha and FXQ", jeol_als, "the header gives the sweep width, not a dwell time"},
    {"Analogic", analogic, "the point count is the file's size, and the companion gives the sweep width"},
};

// Families this table does not build files for yet, and why.
const std::pair<const char*, const char*> NOT_BUILT[] = {
    {"ACR-NEMA images and Philips MR", "not built yet"},
    {"ASCII data pairs and ATI", "not built yet"},
    {"Bruker Aspect", "not built yet"},
    {"Bruker Unix", "not built yet"},
    {"Bruker X32", "not built yet"},
    {"Bruker XWinNMR and TopSpin", "not built yet"},
    {"native files, converted rather than translated", "no translation: the native reader reads them"},
    {"Chemagnetics", "not built yet"},
    {"Elcint", "not built yet"},
    {"AII and IRIS Felix", "not built yet"},
    {"Galactic SPC", "not built yet"},
    {"GAML", "not built yet"},
    {"GE MEDI", "not built yet"},
    {"GE Medical Systems", "not built yet"},
    {"GE Omega", "not built yet"},
    {"Hitachi R-1500", "not built yet"},
    {"JEOL Delta", "not built yet"},
    {"JEOL GX and the JEOL generic export", "not built yet"},
    {"MacFID and MacNMR", "not built yet"},
    {"Nicolet NT and GE 1280", "not built yet"},
    {"NMRi", "not built yet"},
    {"Philips spectroscopy type II", "not built yet"},
    {"Siemens spectroscopy", "not built yet"},
    {"SMIS", "not built yet"},
    {"Varian", "not built yet"},
    {"Bruker WinNMR", "not built yet"},
};

class DamagedValues : public kavo_test::BinaryImportTest {
   protected:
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

TEST_F(DamagedValues, NoneIsTakenInSilence) {
    for (const family& f : FAMILIES) {
        for (const damage& d : DAMAGES) {
            const std::optional<file_set> set = f.make(d);
            if (!set) continue;  // `without` says why
            SCOPED_TRACE(std::string(f.record) + ", " + d.name);
            for (const auto& [name, bytes] : set->files) put(name, bytes);
            services().reset();
            const int16_t code = import(set->input, set->keyword);
            std::string said;
            for (const auto& box : services().boxes) said += box.text + "\n---\n";
            if (code == 0) {
                EXPECT_FALSE(services().boxes.empty()) << "refused without a word";
                continue;
            }
            // Kept: a warning names the value as the file gives it (a dwell time of 0 as the sweep
            // width it cannot give), and the output stage's warnings name the file too.
            const bool named =
                std::any_of(services().boxes.begin(), services().boxes.end(), [&](const auto& box) {
                    return d.where == field::dwell ? box.text.find(path(set->input)) != std::string::npos
                                                   : holds_word(box.text, d.value);
                });
            EXPECT_TRUE(named) << "imported (code " << code << ") and said:\n" << said;
        }
    }
}
