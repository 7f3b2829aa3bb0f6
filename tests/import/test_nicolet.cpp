// Nicolet NT and GE 1280 files built word by word in the test's folder, in the instruments' own
// packing (two 20-bit words in five bytes) and as NicNet copies, imported through the driver;
// and the word readings they rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "import/nicolet.h"
#include "import/word_readers.h"
#include "test_bruker_fixture.h"

using kavo_test::services;
using points = std::vector<std::complex<float>>;

namespace {

constexpr int32_t NT = 11378, GN = 57923, QE = 12818;

// Words packed two in five bytes, or (nicnet) each in a 32-bit big-endian integer.
std::string packed(const std::vector<int32_t>& words, bool nicnet = false) {
    std::string bytes;
    if (nicnet) {
        for (int32_t w : words) {
            const auto u = static_cast<uint32_t>(w) & 0xFFFFF;
            bytes += std::string{char(u >> 24), char(u >> 16 & 0xFF), char(u >> 8 & 0xFF), char(u & 0xFF)};
        }
        return bytes;
    }
    for (size_t k = 0; k < words.size(); k += 2) {
        const uint64_t pair = uint64_t(static_cast<uint32_t>(words[k]) & 0xFFFFF) << 20 |
                              (k + 1 < words.size() ? static_cast<uint32_t>(words[k + 1]) & 0xFFFFF : 0);
        for (int b = 4; b >= 0; --b) bytes.push_back(static_cast<char>(pair >> (8 * b) & 0xFF));
    }
    return bytes;
}

// The two words of a value.
std::pair<int32_t, int32_t> value_words(double v) {
    if (v == 0) return {0, 0};
    int e;
    const double f = std::frexp(v, &e);
    const auto F = static_cast<int64_t>(std::llround(f * (1 << 29)));
    const int32_t low = static_cast<int32_t>(F & 1023);
    const int32_t w2 = e < 0 && low ? (e - 1) * 1024 + low : e * 1024 + low;
    return {static_cast<int32_t>(F >> 10), w2};
}

// The 6-bit character words of a text (three characters a word).
std::vector<int32_t> text_words(std::string text, size_t words) {
    text.resize(3 * words, '_');
    std::vector<int32_t> out;
    for (size_t k = 0; k < words; ++k) {
        int32_t w = 0;
        for (size_t j = 0; j < 3; ++j) w = w << 6 | (((text[3 * k + j] - 32) ^ 32) & 63);
        out.push_back(w);
    }
    return out;
}

// A header of `length` words (more when its fields lie beyond).
struct nic_file {
    std::vector<int32_t> words;
    explicit nic_file(int32_t magic, size_t length = 512) : words(std::max<size_t>(length, 512), 0) {
        words[0] = magic;
    }
    nic_file& set(int n, int32_t v) {
        words[size_t(n)] = v;
        return *this;
    }
    nic_file& value(int n, double v) {
        auto [w1, w2] = value_words(v);
        return set(n, w1).set(n + 1, w2);
    }
    // Writes the text and one underscore after it, within `count` words.
    nic_file& text(int n, const std::string& t, size_t count) {
        const size_t used = std::min(count, (t.size() + 3) / 3);
        auto tw = text_words(t, used);
        for (size_t k = 0; k < used; ++k) set(n + int(k), tw[k]);
        return *this;
    }
    // An NT header: complex FID of 4 points (1000 Hz, 7000 us of acquisition), 400 MHz.
    static nic_file nt(size_t length = 512) {
        nic_file f(NT, length);
        // The title's words run over those of the values: an underscore ends it first.
        f.text(304, "A TITLE", 53);
        f.set(9, 0xFFFF).set(2, 0).set(4, 16).set(20, 0xFFFF).set(74, 0);
        f.value(324, 1000).value(328, 125.5).value(330, 400.13).value(340, 100.6).value(332, 0.5);
        f.value(326, 7000).value(90, 6.5).value(80, 2e6);
        f.text(30, "S2PUL", 3).text(298, "JDOE_", 3).text(301, "03-MAR-86", 3);
        return f;
    }
    // The header (its first `length` words), then rows of `row_words` each from `samples`.
    std::string with_rows(size_t length, const std::vector<std::vector<int32_t>>& rows, size_t row_words,
                          bool nicnet = false) const {
        std::vector<int32_t> all(words.begin(), words.begin() + long(length));
        for (const auto& r : rows) {
            std::vector<int32_t> row = r;
            row.resize(row_words, 0);
            all.insert(all.end(), row.begin(), row.end());
        }
        return packed(all, nicnet);
    }
};

class NicoletImport : public kavo_test::BrukerImportTest {
   protected:
    void SetUp() override {
        BrukerImportTest::SetUp();
        services().reset();
    }
};

}  // namespace

TEST(NicoletWords, WordsAndValuesOfTheirBits) {
    const std::string five("\xFF\xFF\xF0\x00\x01", 5);
    EXPECT_EQ(nic_word_of(reinterpret_cast<const unsigned char*>(five.data()), false), -1);
    EXPECT_EQ(nic_word_of(reinterpret_cast<const unsigned char*>(five.data()) + 2, true), 1);
    EXPECT_DOUBLE_EQ(nic_value(0x40000, 1024), 1.0);
    EXPECT_DOUBLE_EQ(nic_value(0x40000, -1024), 0.25);
    // w2 = -1: exponent 0 (truncated toward zero), fraction bits 1023.
    EXPECT_DOUBLE_EQ(nic_value(0x40000, -1), (262144.0 * 1024 + 1023) / (1 << 29));
    EXPECT_DOUBLE_EQ(nic_value(0, 5 * 1024), 0.0);
    for (double v : {1000.0, 400.13, -125.5, 2e6, 3.5e-6}) {
        auto [w1, w2] = value_words(v);
        EXPECT_NEAR(nic_value(w1, w2), v, std::fabs(v) * 1e-8) << v;
    }
    // A 40-bit value: H = the low word's 20 bits over the high word's upper 12, then the high
    // word's low 8 bits (taken negative with H).
    const unsigned char one[5] = {0x00, 0x00, 0x10, 0x00, 0x00};  // W0 = 1, W1 = 0
    EXPECT_FLOAT_EQ(nic_40bit_value(one), 1.0f);
    const unsigned char high[5] = {0x00, 0x10, 0x00, 0x00, 0x01};  // W0 = 256, W1 = 1
    EXPECT_FLOAT_EQ(nic_40bit_value(high), 4097.0f * 65536.0f);
    const unsigned char negative[5] = {0x00, 0x00, 0x5F, 0xFF, 0xFF};             // W0 = 5, W1 = -1
    EXPECT_FLOAT_EQ(nic_40bit_value(negative), -4096.0f * 65536.0f + (5 - 256));  // H = 0xFFFFF000
    EXPECT_EQ(NIC_round_up_352(0), 0);
    EXPECT_EQ(NIC_round_up_352(352), 352);
    EXPECT_EQ(NIC_round_up_352(353), 704);
}

TEST_F(NicoletImport, TmonFileGivesItsHeaderAndRows) {
    const nic_file f = nic_file::nt();
    // 6400 bytes: the 1280-byte header and four rows of 512 words.
    put("nt.dat",
        f.with_rows(512, {{1, 2, 3, 4, 10, 20, 30, 40}, {5, 6, 7, 8, -1, -2, -3, -4}, {}, {}}, 512));
    ASSERT_EQ(import("nt.dat"), CODE_NTTMON) << message << testing::PrintToString(services().box_texts());
    EXPECT_EQ(message, "Starting translation for " + path("nt.dat") + " of NT TMON data type.");
    const cdff_header& h = translated.header;
    EXPECT_STREQ(h.spectrometer, "NT TMON");
    EXPECT_EQ(h.acquisition_mode[0], 1);
    EXPECT_EQ(h.points[0], 4);
    EXPECT_EQ(h.points[1], 4);
    EXPECT_EQ(h.averages, 16);
    EXPECT_FLOAT_EQ(h.sweep_width[0], 1000.0f);
    EXPECT_FLOAT_EQ(h.offset[0], 125.5f);
    EXPECT_FLOAT_EQ(h.frequency[0], 400.13f);
    EXPECT_FLOAT_EQ(h.frequency[1], 100.6f);
    EXPECT_FLOAT_EQ(h.total_lb[0], 0.5f);
    EXPECT_FLOAT_EQ(h.pulse_length, 6.5f);
    EXPECT_FLOAT_EQ(h.delay, 2.0f);
    EXPECT_STREQ(h.pulse_program, "S2PUL");
    EXPECT_STREQ(h.user, "JDOE");
    EXPECT_STREQ(h.date, "03-MAR-1986");
    EXPECT_STREQ(h.comment, "A TITLE");
    EXPECT_EQ(translated.ri_order, 0);  // order word -1
    const points got = output_points();
    ASSERT_EQ(got.size(), 16u);
    EXPECT_EQ(points(got.begin(), got.begin() + 8),
              (points{{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, -1}, {6, -2}, {7, -3}, {8, -4}}));
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{});
    EXPECT_FALSE(scratch_left());
}

TEST_F(NicoletImport, HeaderTextsDelaysAndOrderFollowTheirWords) {
    struct Case {
        const char* name;
        nic_file file;
        std::function<void(const cdff_header&)> check;
    } cases[] = {
        {"a year up to 85 is of the 1920s", nic_file::nt().text(301, "03-MAR-05", 3),
         [](const cdff_header& h) { EXPECT_STREQ(h.date, "03-MAR-1925"); }},
        {"a title that starts with an underscore is empty", nic_file::nt().text(304, "_rest", 53),
         [](const cdff_header& h) { EXPECT_STREQ(h.comment, ""); }},
        {"the operator runs on into the date", nic_file::nt().text(298, "ME       ", 3),
         [](const cdff_header& h) { EXPECT_STREQ(h.user, "ME       03-MAR-86"); }},
        {"delays until the first that is not positive",
         nic_file::nt().value(96, 1e6).value(98, 2.5e6).value(100, 0).value(102, 4e6),
         [](const cdff_header& h) {
             EXPECT_FLOAT_EQ(h.d1_list[0], 1.0f);
             EXPECT_FLOAT_EQ(h.d1_list[1], 2.5f);
             EXPECT_FLOAT_EQ(h.d1_list[2], -1.0f);  // as the reset left it
             EXPECT_FLOAT_EQ(h.d1_list[3], -1.0f);
         }},
        {"at most 32 delays",
         [] {
             nic_file f = nic_file::nt();
             for (int k = 0; k < 40; ++k) f.value(96 + 2 * k, (k + 1) * 1e6);
             return f;
         }(),
         [](const cdff_header& h) {
             EXPECT_FLOAT_EQ(h.d1_list[31], 32.0f);
             EXPECT_FLOAT_EQ(h.d1_list[32], -1.0f);
         }},
        {"an order word other than -1", nic_file::nt().set(20, 0),
         [this](const cdff_header&) { EXPECT_EQ(translated.ri_order, 1); }},
        {"a sequential FID has half the dwell time of a complex one", nic_file::nt().set(9, 2),
         [](const cdff_header& h) {
             // d = 1/2000 s; 7 ms / d = 14, less 3 is 11, rounded up to 16.
             EXPECT_EQ(h.acquisition_mode[0], 2);
             EXPECT_EQ(h.points[0], 16);
         }},
        {"a real FID counts pairs of dwell times", nic_file::nt().set(9, 0),
         [](const cdff_header& h) {
             EXPECT_EQ(h.acquisition_mode[0], 0);
             EXPECT_EQ(h.points[0], 4);
         }},
        {"a sweep width of 0 gives one point", nic_file::nt().value(324, 0),
         [](const cdff_header& h) { EXPECT_EQ(h.points[0], 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put("nt.dat", c.file.with_rows(512, {{}, {}, {}, {}}, 512));
        ASSERT_EQ(import("nt.dat"), CODE_NTTMON) << message;
        c.check(translated.header);
    }
}

TEST_F(NicoletImport, GeHeadersTakeTheirOwnWords) {
    // GN: order word -1 gives 1, inverted above 198 MHz.
    for (double mhz : {200.0, 100.0}) {
        nic_file f(GN);
        f.set(8, 0xFFFF).set(22, 0xFFFF).set(3, 8).value(390, 1000).value(394, mhz).value(146, 7000);
        // The title's words run over the pulse program's: an underscore ends it first.
        f.value(402, 50.3).text(57, "12-JAN-89", 3).text(60, "GN TITLE", 53).text(79, "GNPUL", 3);
        put("gn.dat", f.with_rows(512, {{1, 2, 3, 4, 5, 6, 7, 8}}, 512));
        ASSERT_EQ(import("gn.dat"), CODE_GN) << message;
        EXPECT_EQ(translated.ri_order, mhz > 198 ? 0 : 1) << mhz;
        EXPECT_EQ(translated.header.averages, 8);
        EXPECT_FLOAT_EQ(translated.header.frequency[1], 50.3f);
        EXPECT_STREQ(translated.header.pulse_program, "GNPUL");
        EXPECT_STREQ(translated.header.date, "12-JAN-1989");
        EXPECT_STREQ(translated.header.comment, "GN TITLE");
    }
    // QE: the second frequency is a - a b / 10^6 of the values at 335 and 337.
    nic_file q(QE);
    q.set(9, 0xFFFF)
        .set(20, 0xFFFF)
        .value(323, 1000)
        .value(329, 300.1)
        .value(325, 7000)
        .value(335, 300)
        .value(337, 2000);
    put("qe.dat", q.with_rows(512, {{1, 2, 3, 4, 5, 6, 7, 8}}, 512));
    ASSERT_EQ(import("qe.dat"), CODE_QE) << message;
    EXPECT_FLOAT_EQ(translated.header.frequency[1], static_cast<float>(300 - 300 * 2000 / 1e6));
    EXPECT_EQ(output_points(), (points{{1, 5}, {2, 6}, {3, 7}, {4, 8}}));
}

TEST_F(NicoletImport, NicNetCopyHoldsOneWordInEachLongAndRowsWithoutPadding) {
    const nic_file f = nic_file::nt();
    // Two rows of 8 words, then zeros up to the 1024 words that make two rows of 512 by the size.
    const std::string bytes =
        f.with_rows(512, {{1, 2, 3, 4, 10, 20, 30, 40}, {-5, 6, -7, 8, 50, 60, 70, 80}, {}}, 8, true) +
        std::string(4 * (1024 - 24), '\0');
    put("net.dat", bytes);
    ASSERT_EQ(import("net.dat"), CODE_NTTMON_NICNET) << message;
    EXPECT_EQ(translated.header.points[1], 2);
    EXPECT_EQ(output_points(),
              (points{{1, 10}, {2, 20}, {3, 30}, {4, 40}, {-5, 50}, {6, 60}, {-7, 70}, {8, 80}}));
    // Under another keyword the word 0 of neither packing is refused.
    EXPECT_EQ(import("net.dat", "QE"), 0);
    EXPECT_EQ(services().box_texts().back(), "Not a Nicolet/GE QE header");
    put("other.dat", std::string(2000, 'x'));
    services().reset();
    EXPECT_EQ(import("other.dat", "NTTMON"), 0);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"Not a Nicolet NT header"});
    EXPECT_FALSE(scratch_left());
}

// Times that give millions of points beside a few words of data: the points the file holds are
// kept and said, instead of millions of zeros written after them.
TEST_F(NicoletImport, AHeaderFarLongerThanItsFileKeepsThePointsHeld) {
    nic_file f = nic_file::nt();
    f.value(326, 7e9);  // 7000 s of acquisition at 1000 Hz
    put("net.dat", f.with_rows(512, {{1, 2, 3, 4, 10, 20, 30, 40}}, 8, true));
    ASSERT_EQ(import("net.dat"), CODE_NTTMON_NICNET) << message;
    EXPECT_EQ(translated.header.points[0], 8);
    EXPECT_EQ(output_points(), (points{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}}));
    const auto boxes = services().box_texts();
    EXPECT_NE(std::find(boxes.begin(), boxes.end(),
                        "The file holds 8 of the 8388608 points its header gives:\n"
                        "the data set keeps the 8 points read."),
              boxes.end())
        << ::testing::PrintToString(boxes);
    EXPECT_FALSE(scratch_left());
}

TEST_F(NicoletImport, DexterRowPairsShareAPaddedBlock) {
    // 1024 complex points a row: 2048 words, padded to 2112 alone; six rows in three blocks of
    // 4224 words would not be a power of two of single blocks, so two rows share each block.
    nic_file f = nic_file::nt(352);
    f.value(326, 1027000);
    std::vector<int32_t> all(f.words.begin(), f.words.begin() + 352);
    for (int b = 0; b < 3; ++b)
        for (int k = 0; k < 4224; ++k) all.push_back(k < 4096 ? b * 10000 + k : -99);
    put("dex.dat", packed(all));
    ASSERT_EQ(import("dex.dat", "NTDEX"), CODE_NTDEX) << message;
    EXPECT_EQ(translated.header.points[0], 1024);
    ASSERT_EQ(translated.header.points[1], 6);
    const points got = output_points();
    ASSERT_EQ(got.size(), 6u * 1024);
    EXPECT_EQ(got[0], std::complex<float>(0, 1024));        // block 0, first row
    EXPECT_EQ(got[1024], std::complex<float>(2048, 3072));  // block 0, second row
    EXPECT_EQ(got[1024 + 1023], std::complex<float>(3071, 4095));
    EXPECT_EQ(got[2048], std::complex<float>(10000, 11024));  // block 1
    EXPECT_EQ(got[5 * 1024 + 5], std::complex<float>(22053, 23077));
}

TEST_F(NicoletImport, PrecisionWordSelectsTwoWordOr40BitSamples) {
    // Two-word values: a row of 4 complex points takes 16 words.
    nic_file f = nic_file::nt().set(74, -1);
    std::vector<int32_t> row;
    for (double v : {1.5, -2.0, 3.25, 4.0, 10.0, 20.0, -30.0, 40.0}) {
        auto [w1, w2] = value_words(v);
        row.push_back(w1);
        row.push_back(w2);
    }
    put("nt.dat", f.with_rows(512, {row, {}, {}, {}}, 512));
    ASSERT_EQ(import("nt.dat"), CODE_NTTMON) << message;
    EXPECT_EQ(translated.header.points[1], 2);  // four rows by the size, halved
    points got = output_points();
    EXPECT_EQ(points(got.begin(), got.begin() + 4), (points{{1.5, 10}, {-2, 20}, {3.25, -30}, {4, 40}}));

    // 40-bit values: five bytes each, one counter step each.
    f.set(74, 1);
    std::vector<int32_t> forty;
    for (int v : {1, 2, 3, 4, -5, 6, 7, 8}) {
        forty.push_back(v << 8 & 0xFFFFF);  // W0: the low 8 bits of the value above bits of H
        forty.push_back(v < 0 ? -1 : 0);    // W1
    }
    put("nt.dat", f.with_rows(512, {forty, {}, {}, {}}, 512));
    ASSERT_EQ(import("nt.dat"), CODE_NTTMON) << message;
    got = output_points();
    // H x 65536 + L, L taken less 256 with a negative H.
    EXPECT_EQ(got[0], std::complex<float>(65536, -5 * 65536.0f - 256));
}
