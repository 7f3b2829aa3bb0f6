// Galactic SPC files built in the test's folder (old "M", new "K" with and without a log block,
// big-endian "L") and the real files of the shared test data, imported through the driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/units.h"
#include "import/galactic.h"
#include "test_bruker_fixture.h"

namespace {

using kavo_test::services;
using points = std::vector<std::complex<float>>;

// Bytes of a value at an offset of a header, in either byte order.
class header_bytes {
   public:
    header_bytes(size_t size, bool big_endian) : bytes_(size, '\0'), big_(big_endian) {}
    template <class T>
    header_bytes& put(size_t at, T value) {
        std::string b(reinterpret_cast<const char*>(&value), sizeof value);
        if (big_) b.assign(b.rbegin(), b.rend());
        bytes_.replace(at, sizeof value, b);
        return *this;
    }
    header_bytes& text(size_t at, const std::string& t) {
        bytes_.replace(at, t.size(), t);
        return *this;
    }
    std::string bytes() const { return bytes_; }

   private:
    std::string bytes_;
    bool big_;
};

struct new_spc {
    char version = 'K';
    int8_t exponent = -128;  // floats
    int32_t points = 4;
    double first = 0, last = 1;
    uint8_t unit = 0;
    uint32_t date = 0;
    float code = 0, frequency = 400.13e6f;
    uint32_t log = 0;
    uint8_t flags = 0;

    std::string header() const {
        const bool big = version == 'L';
        header_bytes h(512, big);
        h.put<uint8_t>(0, flags).put<uint8_t>(1, version).put<int8_t>(3, exponent).put(4, points);
        h.put(8, first).put(16, last).put<uint8_t>(28, unit).put(32, date).put(60, code).put(64, frequency);
        h.text(88, "a comment");
        h.put(248, log);
        return h.bytes() + std::string(32, '\0');
    }
};

// Old header: the point count as a float, a date of its own.
struct old_spc {
    float points = 4, first = 0, last = 1, code = 0, frequency = 400.13e6f;
    uint8_t unit = 0;
    uint16_t year = 1998;
    uint8_t month = 3, day = 5, hour = 14, minute = 7;

    std::string header() const {
        header_bytes h(256, false);
        h.put<uint8_t>(1, 'M').put(4, points).put(8, first).put(12, last).put<uint8_t>(16, unit).put(18,
                                                                                                     year);
        h.put(20, month).put(21, day).put(22, hour).put(23, minute).put(36, code).put(40, frequency);
        h.text(64, "old comment");
        return h.bytes();
    }
};

std::string floats(const std::vector<float>& values, bool big_endian = false) {
    std::string s;
    for (float v : values) {
        uint32_t w = std::bit_cast<uint32_t>(v);
        if (big_endian) w = __builtin_bswap32(w);
        s.append(reinterpret_cast<const char*>(&w), 4);
    }
    return s;
}

// Old-format words: each integer with its 16-bit halves exchanged.
std::string old_words(const std::vector<int32_t>& values) {
    std::vector<int32_t> stored;
    for (int32_t v : values) {
        const uint32_t u = static_cast<uint32_t>(v);
        stored.push_back(static_cast<int32_t>((u << 16) | (u >> 16)));
    }
    return kavo_test::sample_words(stored);
}

// A log block at `at`: its header (text offset 64 + the binary area), the binary area, the text.
std::string log_block(const std::string& binary, const std::string& text) {
    header_bytes h(64, false);
    h.put<uint32_t>(0, static_cast<uint32_t>(64 + binary.size() + text.size()));
    h.put<uint32_t>(8, static_cast<uint32_t>(64 + binary.size()));
    h.put<uint32_t>(12, static_cast<uint32_t>(binary.size()));
    return h.bytes() + binary + text + std::string(1, '\0');
}

class GalacticImport : public kavo_test::BrukerImportTest {
   protected:
    void SetUp() override {
        BrukerImportTest::SetUp();
        services().reset();
    }
    int16_t import_spc(const std::string& bytes, const char* keyword = "") {
        put("s/x.spc", bytes);
        return import("s/x.spc", keyword);
    }
    std::string last_box() const { return services().boxes.empty() ? "" : services().boxes.back().text; }
    static std::vector<float> reals(const points& p) {
        std::vector<float> r;
        for (auto v : p) r.push_back(v.real());
        return r;
    }
};

TEST_F(GalacticImport, OldFormatFidInterleavesAndDatesWithAColon) {
    old_spc o;
    o.points = 8;  // words, four complex points
    o.code = 4050;
    o.first = 0, o.last = 0.5f;
    ASSERT_EQ(import_spc(o.header() + old_words({1, -1, 2, -2, 3, -3, 70000, -70000})), CODE_GALACTIC)
        << message;
    EXPECT_EQ(output_points(), (points{{1, -1}, {2, -2}, {3, -3}, {70000, -70000}}));
    const cdff_header& h = translated.header;
    EXPECT_EQ(h.points[0], 4);
    EXPECT_EQ(h.domain[0], 0);
    EXPECT_EQ(h.acquisition_mode[0], 1);
    EXPECT_STREQ(h.date, "March 5, 1998 14:7:");
    EXPECT_STREQ(h.comment, "old comment");
    EXPECT_FLOAT_EQ(h.frequency[0], 400.13f);
    EXPECT_FLOAT_EQ(h.sweep_width[0], 0.5f);
    o.year = 0;
    ASSERT_EQ(import_spc(o.header() + old_words({1, -1, 2, -2, 3, -3, 4, -4})), CODE_GALACTIC) << message;
    EXPECT_STREQ(translated.header.date, "No date in file header.");
}

TEST_F(GalacticImport, ExperimentCodesSetTheKindOfData) {
    struct Case {
        float code;
        int words;  // stored words for 4 words of header count
        int16_t domain, mode, points;
        std::vector<float> reals;
    } cases[] = {
        {4050, 4, 0, 1, 2, {1, 3}},         // complex time signal: pairs
        {2048, 4, 0, 2, 2, {1, 3}},         // sequential
        {4072, 4, 0, 0, 4, {1, 2, 3, 4}},   // real
        {-4051, 8, 1, 1, 4, {7, 5, 3, 1}},  // frequency domain, reals reversed, imaginaries interleaved
        {0, 4, 0, 0, 4, {1, 2, 3, 4}},      // nothing said: real values
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        old_spc o;
        o.code = c.code;
        o.first = 1, o.last = 0;  // a falling abscissa, which reverses nothing itself
        std::vector<int32_t> values;
        for (int i = 1; i <= c.words; ++i) values.push_back(i);
        ASSERT_EQ(import_spc(o.header() + old_words(values)), CODE_GALACTIC) << message;
        EXPECT_EQ(translated.header.domain[0], c.domain);
        EXPECT_EQ(translated.header.acquisition_mode[0], c.mode);
        EXPECT_EQ(translated.header.points[0], c.points);
        EXPECT_EQ(reals(output_points()), c.reals);
    }
}

// A new-format spectrum in ppm stored with a rising abscissa is written reversed, both parts.
TEST_F(GalacticImport, NewFormatPpmSpectrumWithARisingAbscissaIsReversed) {
    new_spc s;
    s.unit = 10, s.first = 1.0, s.last = 5.0;
    s.code = 4051;  // step 4 decides the reversal whatever the code's sign
    ASSERT_EQ(import_spc(s.header() + floats({1, 10, 2, 20, 3, 30, 4, 40})), CODE_GALACTIC) << message;
    EXPECT_EQ(output_points(), (points{{4, 40}, {3, 30}, {2, 20}, {1, 10}}));
    const cdff_header& h = translated.header;
    EXPECT_EQ(h.domain[0], 1);
    // 4 points from 5 down to 1 ppm lie 4/3 ppm apart: SW/N = 4/3 ppm, point 0 at 5 ppm, the high end.
    EXPECT_FLOAT_EQ(h.sweep_width[0], 4 * 4 / 3.0f * 400.13f);
    EXPECT_FLOAT_EQ(h.offset[0], 5 * 400.13f - 2 * 4 / 3.0f * 400.13f);
    // Falling, it stays in its order; the code's sign does not reverse it.
    s.first = 5.0, s.last = 1.0, s.code = -4051;
    ASSERT_EQ(import_spc(s.header() + floats({1, 10, 2, 20, 3, 30, 4, 40})), CODE_GALACTIC) << message;
    EXPECT_EQ(output_points(), (points{{1, 10}, {2, 20}, {3, 30}, {4, 40}}));
}

// Point 0 is the high end of the axis: an old-format trace with a rising abscissa is reversed and
// its axis runs from the last value down to the first; a time signal keeps its order.
TEST_F(GalacticImport, RisingAbscissaPutsItsHighEndAtPointZero) {
    old_spc o;
    o.first = 400, o.last = 1000;
    ASSERT_EQ(import_spc(o.header() + old_words({1, 2, 3, 4})), CODE_GALACTIC) << message;
    EXPECT_EQ(reals(output_points()), (std::vector<float>{4, 3, 2, 1}));
    // 4 points 200 apart (SW/N): point 0 at 1000, the last at 400.
    EXPECT_FLOAT_EQ(translated.header.sweep_width[0], 800.0f);
    EXPECT_FLOAT_EQ(translated.header.offset[0], 600.0f);
    o.code = 4050;  // a complex time signal keeps its order
    ASSERT_EQ(import_spc(o.header() + old_words({1, 2, 3, 4})), CODE_GALACTIC) << message;
    EXPECT_EQ(reals(output_points()), (std::vector<float>{1, 3}));

    KAVO_REQUIRE_TESTDATA();
    const auto folder = kavo_test::testdata_dir() / "spc";
    struct Case {
        const char* file;
        double high, low;  // the header's abscissa ends
    } cases[] = {
        {"cheminfo-s_evenx.spc", 4002.28173828125, 447.48406982421875},
        {"cheminfo-m_ordz.spc", 4000.354736328125, 698.229736328125},
        {"cheminfo-Ft-ir.spc", 4000.0, 450.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(import("", "", (folder / c.file).string()), CODE_GALACTIC) << message;
        const cdff_header& h = translated.header;
        const double sw = h.sweep_width[0];
        EXPECT_NEAR(sw / 2 + h.offset[0], c.high, 0.01) << "point 0";
        EXPECT_NEAR(sw / 2 + h.offset[0] - (h.points[0] - 1) * sw / h.points[0], c.low, 0.01) << "last point";
    }
}

// The imaginary parts of a spectrum come from its companion, read only, in any letter case.
TEST_F(GalacticImport, SpectrumTakesItsImaginariesFromTheCompanion) {
    new_spc s;
    s.unit = 10, s.first = 5.0, s.last = 1.0;
    new_spc img = s;
    img.first = 1.0, img.last = 5.0;  // a rising companion reverses the imaginaries
    put("s/X.IMG", img.header() + floats({10, 20, 30, 40}));
    ASSERT_EQ(import_spc(s.header() + floats({1, 2, 3, 4})), CODE_GALACTIC) << message;
    EXPECT_EQ(output_points(), (points{{1, 40}, {2, 30}, {3, 20}, {4, 10}}));
    // A companion shorter than the trace is refused with its reason.
    put("s/X.IMG", img.header() + floats({10, 20}));
    EXPECT_EQ(import_spc(s.header() + floats({1, 2, 3, 4})), 0);
    EXPECT_NE(last_box().find("is shorter than the 4 points of the trace"), std::string::npos) << last_box();
}

TEST_F(GalacticImport, LogBlockGivesTheNmrValues) {
    new_spc s;
    s.exponent = 32;  // integers taken as they are
    s.first = 10.0, s.last = 0.0;
    s.frequency = 123456789.0f;  // not used when the log gives NUCFREQ
    s.log = 544 + 16;
    const std::string text =
        "DETMODE=SEQ\r\nNUCFREQ = 100.5\r\nSW_HZ=5000\r\nFID=FALSE\r\nDELTA_PPM=10\r\nNMREND=NMREND\r\n";
    ASSERT_EQ(import_spc(s.header() + kavo_test::sample_words({1, 2, 3, 4}) +
                         log_block(floats({9, 8, 7, 6}), text)),
              CODE_GALACTIC)
        << message << testing::PrintToString(services().box_texts());
    const cdff_header& h = translated.header;
    // NUCFREQ is the frequency of 0 ppm; the carrier lies the offset above it.
    EXPECT_NEAR(reference_frequency(h, 0), 100.5, 1e-5);
    EXPECT_FLOAT_EQ(h.sweep_width[0], 5000.0f);
    EXPECT_FLOAT_EQ(h.offset[0], 2500.0f - 10 * 100.5f);
    EXPECT_EQ(h.acquisition_mode[0], 2);
    EXPECT_EQ(h.domain[0], 1);
    EXPECT_EQ(output_points(), (points{{1, 9}, {2, 8}, {3, 7}, {4, 6}}));
    // DETMODE REAL: no imaginaries, the trace then marked complex.
    const std::string real_text = "DETMODE=REAL\r\nNUCFREQ=100.5\r\nSW_HZ=5000\r\nFID=TRUE\r\n";
    ASSERT_EQ(import_spc(s.header() + kavo_test::sample_words({1, 2, 3, 4}) + log_block("", real_text)),
              CODE_GALACTIC)
        << message;
    EXPECT_EQ(translated.header.acquisition_mode[0], 1);
    EXPECT_EQ(translated.header.domain[0], 0);
    EXPECT_EQ(output_points(), (points{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
}

// A log without SW_HZ takes the axis from the header's abscissa ends; one whose NUCFREQ is 0
// takes the frequency from SW_HZ / SW_PPM, and warns where it cannot. A FID of such a log holds
// the conjugate of the signal: its imaginary parts are negated.
TEST_F(GalacticImport, LogWithoutSweepWidthOrFrequencyKeepsItsAxis) {
    new_spc s;
    s.exponent = 32;
    s.unit = 10, s.first = 10.0, s.last = 2.0;
    s.log = 544 + 16;
    const std::string data = kavo_test::sample_words({1, 2, 3, 4});
    ASSERT_EQ(import_spc(s.header() + data + log_block(floats({9, 8, 7, 6}), "NUCFREQ=100\r\nFID=FALSE\r\n")),
              CODE_GALACTIC)
        << message;
    // 4 points from 10 down to 2 ppm at 100 MHz, 800/3 Hz apart (SW/N): point 0 at 1000 Hz.
    EXPECT_FLOAT_EQ(translated.header.sweep_width[0], 3200.0f / 3);
    EXPECT_FLOAT_EQ(translated.header.offset[0], 1000.0f - 1600.0f / 3);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{});

    s.unit = 4, s.first = 0, s.last = 0.003;  // a FID in seconds
    const std::string fid_log = "DETMODE=SIM\r\nNUCFREQ=0\r\nSW_HZ=1000\r\nSW_PPM=10\r\nFID=TRUE\r\n";
    ASSERT_EQ(import_spc(s.header() + data + log_block(floats({9, 8, 7, 6}), fid_log)), CODE_GALACTIC)
        << message;
    EXPECT_NEAR(reference_frequency(translated.header, 0), 100.0, 1e-5);
    EXPECT_FLOAT_EQ(translated.header.sweep_width[0], 1000.0f);
    EXPECT_EQ(output_points(), (points{{1, -9}, {2, -8}, {3, -7}, {4, -6}}));
    // A FID without DELTA_PPM says where its axis puts 0 ppm.
    EXPECT_EQ(services().box_texts(),
              (std::vector<std::string>{"The file gives no reference for its frequency axis (DELTA_PPM): 0 "
                                        "ppm is taken at the low edge of the "
                                        "spectrum."}));

    services().reset();
    ASSERT_EQ(import_spc(s.header() + data + log_block(floats({9, 8, 7, 6}), "NUCFREQ=0\r\nFID=TRUE\r\n")),
              CODE_GALACTIC)
        << message;
    EXPECT_FLOAT_EQ(translated.header.sweep_width[0], 1000.0f) << "from the time axis";
    EXPECT_EQ(
        services().box_texts(),
        (std::vector<std::string>{"The log of this SPC file gives no spectrometer frequency (NUCFREQ): its "
                                  "ppm axis is in Hz.",
                                  "The file gives no reference for its frequency axis (DELTA_PPM): 0 ppm is "
                                  "taken at the low edge of the "
                                  "spectrum."}));
}

// A log without SW_HZ nor a frequency: the axis comes from the header's abscissa in its own unit,
// point 0 at the high end, so a rising trace is written reversed. The public m_evenz.spc (171
// points from 200 to 800, nanometres) has its largest value at 316.47 as independent readers take
// the file: point 33 of the rising abscissa.
TEST_F(GalacticImport, LogWithoutFrequencyReversesARisingTrace) {
    new_spc s;
    s.exponent = 32;
    s.unit = 3, s.first = 200.0, s.last = 800.0;
    s.log = 544 + 16;
    ASSERT_EQ(
        import_spc(s.header() + kavo_test::sample_words({1, 2, 3, 4}) + log_block("", "Function = Add\r\n")),
        CODE_GALACTIC)
        << message;
    EXPECT_EQ(reals(output_points()), (std::vector<float>{4, 3, 2, 1}));
    // 4 points 200 apart (SW/N): point 0 at 800, the last at 200.
    EXPECT_FLOAT_EQ(translated.header.sweep_width[0], 800.0f);
    EXPECT_FLOAT_EQ(translated.header.offset[0], 400.0f);

    KAVO_REQUIRE_TESTDATA();
    const auto file = kavo_test::testdata_dir() / "spc" / "cheminfo-m_evenz.spc";
    ASSERT_EQ(import("", "", file.string()), CODE_GALACTIC) << message;
    const std::vector<float> r = reals(output_points());
    ASSERT_EQ(r.size(), 171u);
    const auto peak = std::max_element(r.begin(), r.end()) - r.begin();
    // Without a frequency the abscissa reads as itself on the axis, in Hz and in ppm alike.
    const cdff_header& h = translated.header;
    EXPECT_NEAR(point_to_hz_d(double(peak), h.sweep_width[0], h.points[0], h.offset[0]), 316.470588, 0.01);
    EXPECT_NEAR(point_to_ppm_d(h, 0, double(peak)), 316.470588, 0.01);
}

// A zip archive's second byte is "K", but it is no SPC file.
TEST_F(GalacticImport, ZipArchiveIsAnUnknownDataSource) {
    const std::string zip = std::string("PK\x03\x04", 4) + std::string(600, 'z');
    EXPECT_EQ(import_spc(zip), 0);
    EXPECT_EQ(message.rfind("Unknown data source for", 0), 0u) << message;
    EXPECT_FALSE(scratch_left());
}

TEST_F(GalacticImport, BigEndianFileAndScaledIntegers) {
    new_spc s;
    s.version = 'L';
    s.unit = 10, s.first = 5.0, s.last = 1.0;
    ASSERT_EQ(import_spc(s.header() + floats({1, 10, 2, 20}, true) + floats({3, 30, 4, 40}, true)),
              CODE_GALACTIC)
        << message;
    EXPECT_EQ(output_points(), (points{{1, 10}, {2, 20}, {3, 30}, {4, 40}}));
    // The header's frequency is that of 0 ppm: the 4 points read 5 down to 1 ppm.
    EXPECT_NEAR(reference_frequency(translated.header, 0), 400.13, 4e-5);
    EXPECT_NEAR(point_to_ppm_d(translated.header, 0, 0), 5.0, 1e-6);
    EXPECT_NEAR(point_to_ppm_d(translated.header, 0, 3), 1.0, 1e-6);
    // Integers are scaled by 2^exponent / 2^32.
    new_spc k;
    k.exponent = 30;
    k.first = 1, k.last = 0;
    k.date = (1996u << 20) | (2u << 16) | (19u << 11) | (9u << 6) | 5u;
    ASSERT_EQ(import_spc(k.header() + kavo_test::sample_words({4, -8, 400, 0})), CODE_GALACTIC) << message;
    EXPECT_EQ(reals(output_points()), (std::vector<float>{1, -2, 100, 0}));
    EXPECT_STREQ(translated.header.date, "February 19, 1996   09:05");
}

TEST_F(GalacticImport, RefusesWhatItCannotReadWithAReason) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* keyword;
        const char* says;
    } cases[] = {
        {"16-bit ordinates",
         [] {
             new_spc s;
             s.flags = 0x01;
             return s.header() + floats({1, 2, 3, 4});
         }(),
         "", "16-bit values"},
        {"own abscissa values",
         [] {
             new_spc s;
             s.flags = 0x80;
             return s.header() + floats({1, 2, 3, 4});
         }(),
         "", "an XY file"},
        {"fewer points than the header",
         [] {
             new_spc s;
             return s.header() + floats({1, 2});
         }(),
         "", "The file is shorter than its header says."},
        {"no points",
         [] {
             new_spc s;
             s.points = 0;
             return s.header();
         }(),
         "", "gives no number of points"},
        {"log block beyond the file",
         [] {
             new_spc s;
             s.log = 99999;
             return s.header() + floats({1, 2, 3, 4});
         }(),
         "", "log block lies outside the file"},
        {"named by keyword, not SPC", std::string(600, 'x'), "GALACTIC", "is not a Galactic SPC file"},
        {"old count not a number",
         [] {
             old_spc o;
             o.points = NAN;
             return o.header();
         }(),
         "", "gives no number of points"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services().reset();
        EXPECT_EQ(import_spc(c.bytes, c.keyword), 0);
        EXPECT_NE(last_box().find(c.says), std::string::npos) << last_box();
        EXPECT_FALSE(scratch_left());
    }
}

TEST_F(GalacticImport, DamagedFilesEndCleanly) {
    new_spc s;
    s.exponent = 16;
    s.log = 544 + 16;
    const std::string file = s.header() + kavo_test::sample_words({1, 2, 3, 4}) +
                             log_block(floats({9, 8, 7, 6}), "DETMODE=SIM\r\nNUCFREQ=100\r\nFID=FALSE\r\n");
    for (size_t n = 0; n < file.size(); n += 9) {
        SCOPED_TRACE(n);
        put("s/cut.spc", file.substr(0, n));
        expect_clean_outcome("s/cut.spc", "GALACTIC");
    }
    for (size_t at = 0; at < 600; at += 3) {
        SCOPED_TRACE(at);
        std::string flipped = file;
        flipped[at] = static_cast<char>(flipped[at] ^ 0xA5);
        put("s/flip.spc", flipped);
        expect_clean_outcome("s/flip.spc", "GALACTIC");
    }
}

// The real SPC files: the NMR ones import with the values their headers give, the others import
// their first trace or are refused with a reason; none crashes or hangs.
TEST_F(GalacticImport, RealFilesImportOrAreRefused) {
    KAVO_REQUIRE_TESTDATA();
    const auto folder = kavo_test::testdata_dir() / "spc";
    struct Case {
        const char* file;
        int32_t points;  // 0: refused
        int16_t domain;
        const char* says;
    } cases[] = {
        {"cheminfo-NMR_FID.SPC", 16384, 0, ""},
        {"cheminfo-NMR_SPC.SPC", 32768, 1, ""},
        {"cheminfo-s_evenx.spc", 1844, 0, ""},
        {"cheminfo-Ft-ir.spc", 1776, 0, ""},
        {"cheminfo-m_evenz.spc", 171, 0, ""},
        {"cheminfo-4d_map.spc", 313, 0, ""},
        {"cheminfo-m_ordz.spc", 857, 0, ""},
        {"cheminfo-s_xy.spc", 0, 0, "an XY file"},
        {"cheminfo-m_xyxy.spc", 0, 0, "16-bit values"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        services().reset();
        const int16_t code = import("", "", (folder / c.file).string());
        EXPECT_FALSE(scratch_left());
        if (c.points == 0) {
            EXPECT_EQ(code, 0);
            EXPECT_NE(last_box().find(c.says), std::string::npos) << last_box();
            continue;
        }
        ASSERT_EQ(code, CODE_GALACTIC) << message << testing::PrintToString(services().box_texts());
        EXPECT_EQ(translated.header.points[0], c.points);
        EXPECT_EQ(translated.header.domain[0], c.domain);
        EXPECT_EQ(output_points().size(), static_cast<size_t>(c.points));
    }
}

TEST_F(GalacticImport, RealNmrFilesCarryTheirLogValues) {
    KAVO_REQUIRE_TESTDATA();
    const auto folder = kavo_test::testdata_dir() / "spc";
    ASSERT_EQ(import("", "", (folder / "cheminfo-NMR_FID.SPC").string()), CODE_GALACTIC) << message;
    EXPECT_STREQ(translated.header.comment, "1D NMR FID Example");
    EXPECT_FLOAT_EQ(translated.header.sweep_width[0], 25062.656641604f);
    // NUCFREQ=0 in its log: the frequency from SW_HZ / SW_PPM.
    EXPECT_NEAR(reference_frequency(translated.header, 0), 25062.656641604 / 249.072037893362, 1e-4);
    // Its log gives no DELTA_PPM: the import says where 0 ppm is taken.
    EXPECT_EQ(
        services().box_texts(),
        std::vector<std::string>{"The file gives no reference for its frequency axis (DELTA_PPM): 0 ppm is "
                                 "taken at the low edge of the spectrum."});
    EXPECT_EQ(translated.header.acquisition_mode[0], 1);
    const points fid = output_points();
    EXPECT_EQ(reals(points(fid.begin(), fid.begin() + 8)),
              (std::vector<float>{0, 0, 0, 0, 0, -1, 2038, -2031}));

    ASSERT_EQ(import("", "", (folder / "cheminfo-NMR_SPC.SPC").string()), CODE_GALACTIC) << message;
    const double sf = 100.61276100252;
    // The log's frequency is that of 0 ppm; the carrier lies the offset above it.
    const cdff_header& h = translated.header;
    EXPECT_NEAR(reference_frequency(h, 0), sf, 1e-5);
    // The header's first and last abscissa values, within a fiftieth of a point.
    const double step = (237.5145 + 11.5856777) / 32767;
    EXPECT_NEAR(point_to_ppm_d(h, 0, 0), 237.5145, 0.02 * step);
    EXPECT_NEAR(point_to_ppm_d(h, 0, 32767), -11.5856777, 0.02 * step);
    EXPECT_STREQ(translated.header.comment, "1D NMR Spectrum Example");
}

}  // namespace
