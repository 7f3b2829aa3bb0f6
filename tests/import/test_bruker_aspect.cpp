// Bruker Aspect files built word by word in the test's folder (plain, byte-swapped, Ethernet
// transfer, BrukNet and single-file copies) and imported through the driver; and the word
// readings they rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/foreign_words.h"
#include "import/bruker_aspect.h"
#include "import/word_readers.h"
#include "test_bruker_fixture.h"

using kavo_test::services;
using points = std::vector<std::complex<float>>;

namespace {

enum class form { plain, swapped, bruknet };

// The words of a file as stored in `f`.
std::string stored(const std::vector<int32_t>& words, form f) {
    std::string bytes;
    for (int32_t w : words) {
        const auto u = static_cast<uint32_t>(w);
        const char b[4] = {char(u & 0xFF), char(u >> 8 & 0xFF), char(u >> 16 & 0xFF), char(u >> 24 & 0xFF)};
        if (f == form::bruknet)
            bytes.append(b, 4);
        else if (f == form::swapped)
            bytes.append(b, 3);
        else
            bytes += std::string{b[2], b[1], b[0]};
    }
    return bytes;
}

// The two words of an Aspect float.
std::pair<int32_t, int32_t> aspect_float_words(double value) {
    if (value == 0) return {0, 0};
    int e;
    const double m = std::frexp(value, &e);  // 0.5 <= |m| < 1
    const auto M = static_cast<int64_t>(std::llround(m * std::ldexp(1.0, 36))) & ((int64_t{1} << 37) - 1);
    const auto exponent = static_cast<uint32_t>(e) & 0x7FF;
    const auto w1 = static_cast<int32_t>(M >> 13);
    const auto w2 =
        static_cast<int32_t>((exponent >> 3) << 16 | ((exponent & 7) << 5 | (M >> 8 & 31)) << 8 | (M & 0xFF));
    return {w1, w2};
}

// A 256-word header; `set` puts words, `real` floats.
struct aspect_header {
    std::vector<int32_t> words = std::vector<int32_t>(256, 0);
    aspect_header& set(int n, int32_t v) {
        words[size_t(n)] = v;
        return *this;
    }
    aspect_header& real(int n, double v) {
        auto [w1, w2] = aspect_float_words(v);
        return set(n, w1).set(n + 1, w2);
    }
    // A complex FID of `td` words a row.
    static aspect_header complex_fid(int32_t td) {
        aspect_header h;
        h.set(0, 0x4784F5).set(43, td).set(40, td).set(42, 64).set(79, 0xFFFF).set(86, 0);
        h.real(53, 5000).real(57, 1500).real(77, 400.13).real(98, 400.0).real(159, 250).real(183, 900);
        return h;
    }
    std::vector<int32_t> with(const std::vector<int32_t>& samples) const {
        std::vector<int32_t> all = words;
        all.insert(all.end(), samples.begin(), samples.end());
        return all;
    }
};

class AspectImport : public kavo_test::BrukerImportTest {
   protected:
    void SetUp() override {
        BrukerImportTest::SetUp();
        services().reset();
    }
};

double float_of_bytes(std::initializer_list<int> six, bool swapped) {
    unsigned char b[6];
    int i = 0;
    for (int v : six) b[i++] = static_cast<unsigned char>(v);
    if (swapped) {
        std::swap(b[0], b[2]);
        std::swap(b[3], b[5]);
    }
    return Aspect_float(aspect_word_of(b, swapped), aspect_word_of(b + 3, swapped));
}

}  // namespace

TEST(AspectWords, FloatsPackedDecimalsDatesAndTexts) {
    struct {
        std::initializer_list<int> bytes;
        double value;
    } floats[] = {
        {{0x00, 0x00, 0x01, 0x00, 0x00, 0x00}, std::ldexp(1.0, -23)},
        {{0x40, 0x00, 0x00, 0x00, 0x00, 0x00}, 0.5},
        {{0xC0, 0x00, 0x00, 0x00, 0x00, 0x00}, -0.5},
        {{0x40, 0x00, 0x00, 0x00, 0x20, 0x00}, 1.0},
        {{0x40, 0x00, 0x00, 0xFF, 0xE0, 0x00}, 0.25},
    };
    for (const auto& f : floats) {
        EXPECT_DOUBLE_EQ(float_of_bytes(f.bytes, false), f.value);
        EXPECT_DOUBLE_EQ(float_of_bytes(f.bytes, true),
                         f.value);  // a byte-swapped file stores each word reversed
    }
    for (double v : {400.13, -1500.25, 1e-6, 6.02e23}) {
        auto [w1, w2] = aspect_float_words(v);
        EXPECT_NEAR(Aspect_float(w1, w2), v, std::fabs(v) * 1e-10);
    }

    EXPECT_FLOAT_EQ(Aspect_packed_value(163), 0.002f);
    EXPECT_FLOAT_EQ(Aspect_packed_int(163), 2000.0f);
    // The largest packed integer, 4095 x 10^7, does not wrap.
    EXPECT_FLOAT_EQ(Aspect_packed_int(4095 << 3 | 7), 4.095e9f);
    EXPECT_FLOAT_EQ(Aspect_packed_value(0x7F8000 | 163), 0.002f);  // only the low 15 bits count

    struct {
        int32_t word;
        const char* text;
    } dates[] = {{0x152389, "23/15/1989"},
                 {0x010105, "01/01/2005"},
                 {0x010180, "01/01/1980"},
                 {0x0A0B79, "0b/0a/2079"}};
    for (const auto& d : dates) {
        char text[16];
        Aspect_date_text(d.word, text);
        EXPECT_STREQ(text, d.text);
    }
    char ascii[4];
    Aspect_word_ascii(ascii, 'H' << 16 | 'i' << 8 | '!');
    EXPECT_STREQ(ascii, "Hi!");
    Aspect_word_ascii(ascii, 0x7F << 16 | 0x80 << 8 | 'x');  // 127 is no character; bit 15 is not read
    EXPECT_STREQ(ascii, ".\0x");
    EXPECT_EQ(ascii[2], 'x');
}

TEST_F(AspectImport, PlainFileGivesItsHeaderAndComplexRows) {
    aspect_header h = aspect_header::complex_fid(4);
    const std::string comment = "A comment text";
    for (size_t k = 0; k < comment.size(); k += 3) {
        int32_t w = 0;
        for (size_t j = 0; j < 3; ++j) w = w << 8 | (k + j < comment.size() ? comment[k + j] : 0);
        h.set(16 + int(k / 3), w);
    }
    // "ZG30" and eight blanks in 6-bit characters: Z=26, G=7, 3=51, 0=48.
    h.set(103, 26 << 18 | 7 << 12 | 51 << 6 | 48).set(104, 0).set(105, 0);
    h.set(145, 0x152389).set(67, 163).set(68, 163).set(85, 300).set(44, 100);
    put("plain.fid", stored(h.with({1, 2, 3, 4, -5, -6, 7, 8}), form::plain));
    ASSERT_EQ(import("plain.fid"), CODE_BRUKERASPECT) << message;
    EXPECT_EQ(message, "Starting translation for " + path("plain.fid") + " of Bruker Aspect data type.");
    const cdff_header& r = translated.header;
    EXPECT_STREQ(r.spectrometer, "Bruker Aspect");
    EXPECT_EQ(r.acquisition_mode[0], 1);
    EXPECT_EQ(r.domain[0], 0);
    EXPECT_EQ(r.points[0], 2);
    EXPECT_EQ(r.points[1], 2);  // eight sample words over a transformed size of 4
    EXPECT_EQ(r.averages, 64);
    EXPECT_FLOAT_EQ(r.sweep_width[0], 5000.0f);
    // A dwell time of 100 us (x 0.99) is shorter than 1/5000 s: the first offset reference.
    EXPECT_FLOAT_EQ(r.offset[0], 1500.0f - 250.0f);
    EXPECT_FLOAT_EQ(r.frequency[0], 400.13f);  // f77 and f98 differ by more than 0.1
    EXPECT_FLOAT_EQ(r.delay, 0.002f);
    EXPECT_FLOAT_EQ(r.pulse_length, 2000.0f);
    EXPECT_FLOAT_EQ(r.temperature, 300.0f);
    EXPECT_STREQ(r.date, "23/15/1989");
    EXPECT_STREQ(r.pulse_program, "ZG30        ");
    EXPECT_STREQ(r.comment, "A comment text");
    EXPECT_EQ(output_points(), (points{{1, 2}, {3, 4}, {-5, -6}, {7, 8}}));
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{});
    EXPECT_FALSE(scratch_left());
}

TEST_F(AspectImport, ModeWordDwellTimeAndFrequencySettleTheAxis) {
    struct Case {
        const char* name;
        aspect_header header;
        int16_t mode;
        int32_t points;
        float offset, frequency;
    } cases[] = {
        // Only the low 16 bits of the mode word count.
        {"00 FF FF is complex", aspect_header::complex_fid(8).set(79, 0x00FFFF), 1, 4, 1250, 400.13f},
        {"mode 0 is real, word 43 points", aspect_header::complex_fid(8).set(79, 0), 0, 8, 1250, 400.13f},
        {"mode 1 is sequential", aspect_header::complex_fid(8).set(79, 1), 2, 4, 1250, 400.13f},
        {"a long dwell time takes the second reference", aspect_header::complex_fid(8).set(44, 1000), 1, 4,
         600, 400.13f},
        {"close frequencies add the offset to the base", aspect_header::complex_fid(8).real(77, 400.05), 1, 4,
         1250, static_cast<float>(400.0 + 1500 / 1e6)},
        {"a spectrum halves the transformed size", aspect_header::complex_fid(8).set(86, 16).set(40, 16), 1,
         8, 1250, 400.13f},
        {"a sweep width of 0 gives no dwell flag", aspect_header::complex_fid(8).real(53, 0).set(44, 1000), 1,
         4, 1250, 400.13f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put("m.fid", stored(c.header.with(std::vector<int32_t>(16, 1)), form::plain));
        ASSERT_EQ(import("m.fid"), CODE_BRUKERASPECT) << message;
        EXPECT_EQ(translated.header.acquisition_mode[0], c.mode);
        EXPECT_EQ(translated.header.points[0], c.points);
        EXPECT_FLOAT_EQ(translated.header.offset[0], c.offset);
        EXPECT_FLOAT_EQ(translated.header.frequency[0], c.frequency);
    }
    // A real FID has no imaginary words; a spectrum always has them.
    put("m.fid", stored(aspect_header::complex_fid(4).set(79, 0).with({1, 2, 3, 4}), form::plain));
    ASSERT_EQ(import("m.fid"), CODE_BRUKERASPECT) << message;
    EXPECT_EQ(output_points(), (points{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
}

TEST_F(AspectImport, ByteSwappedFileReadsTheSameWordsAsThePlainOne) {
    const aspect_header h = aspect_header::complex_fid(2048);
    std::vector<int32_t> samples(2048);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int32_t(i * 4099 % 16000000) - 8000000;
    put("plain.fid", stored(h.with(samples), form::plain));
    // The magic stored low byte first reads F5 84 47; a word 1 whose low byte is 0 would make
    // the first four bytes the BrukNet magic.
    std::vector<int32_t> swapped = h.with(samples);
    swapped[1] = 1;
    put("swapped.fid", stored(swapped, form::swapped));
    ASSERT_EQ(import("plain.fid"), CODE_BRUKERASPECT) << message;
    const points plain = output_points();
    EXPECT_EQ(translated.header.points[0], 1024);
    ASSERT_EQ(import("swapped.fid"), CODE_BRUKERASPECTBS) << message;
    EXPECT_EQ(translated.header.points[0], 1024);
    EXPECT_FLOAT_EQ(translated.header.sweep_width[0], 5000.0f);
    EXPECT_EQ(output_points(), plain);
    EXPECT_EQ(plain[1], std::complex<float>(samples[2], samples[3]));
}

TEST_F(AspectImport, EthernetCopyIsRebuiltFromItsBlocksUntilALengthEndsIt) {
    const aspect_header h = aspect_header::complex_fid(4);
    std::vector<int32_t> samples(600);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int32_t(i) - 300;
    const std::string file = stored(h.with(samples), form::plain);  // 768 + 1800 bytes
    auto block = [](const std::string& body) {
        return std::string{char(body.size() & 0xFF), char(body.size() >> 8)} + body;
    };
    const std::string transfer = '\0' + std::string(129, 'T');
    std::string copy = block(transfer + file.substr(0, 768) + std::string(1474 - 130 - 768, 'p'));
    copy += block(transfer + file.substr(768, 1344));
    copy += block(file.substr(768 + 1344) + std::string(1344 - (file.size() - 768 - 1344), '\0'));
    ASSERT_EQ(copy.substr(0, 3), std::string("\xC2\x05\x00", 3));
    put("eth.fid", copy + block(std::string(1000, 'x')) + "trailing");
    ASSERT_EQ(import("eth.fid"), CODE_BRUKERETHERNET) << message;
    // The rebuilt file holds 768 + 2 x 1344 bytes: 224 rows of two points, the 300 points of the
    // samples and then the zeros the last block was padded with.
    const points got = output_points();
    ASSERT_EQ(got.size(), 448u);
    EXPECT_EQ(got[0], std::complex<float>(-300, -299));
    EXPECT_EQ(got[299], std::complex<float>(298, 299));
    EXPECT_EQ(got[300], std::complex<float>(0, 0));

    // A block that ends before its length says fails the strip.
    services().reset();
    put("eth.fid", copy.substr(0, 1474 + 2 + 500));
    EXPECT_EQ(import("eth.fid"), 0);
    EXPECT_EQ(
        services().box_texts(),
        std::vector<std::string>{"The Ethernet transfer copy ends inside its block 2 of 1474 bytes: it is "
                                 "cut short.\n\nError in ASPECT_strip_ethernet Module"});
    EXPECT_FALSE(scratch_left());
}

TEST_F(AspectImport, BrukNetSamplesLieInTheCompanionAfterTheFirstTwoLetters) {
    aspect_header h = aspect_header::complex_fid(4);
    // The BrukNet magic: a 32-bit word whose three low bytes are the plain magic.
    h.set(0, 0x4784F5);
    h.set(86, 33);  // "!" in the fourth 6-bit character: an FID
    put("ABDATA.001", stored(h.words, form::bruknet));
    put("DATA.001+", stored({1, 2, 3, 4, 5, 6, 7, 8, 100000000, -100000000}, form::bruknet));
    ASSERT_EQ(import("ABDATA.001"), CODE_BRUKNET) << message;
    EXPECT_EQ(translated.header.domain[0], 0);
    EXPECT_EQ(translated.header.points[0], 2);
    EXPECT_EQ(translated.header.points[1], 2);  // 10 words / 4 per row of two complex points
    EXPECT_FLOAT_EQ(translated.header.sweep_width[0], 5000.0f);
    EXPECT_EQ(output_points(), (points{{1, 2}, {3, 4}, {5, 6}, {7, 8}}));

    std::filesystem::remove(path("DATA.001+"));
    EXPECT_EQ(import("ABDATA.001"), 0);
    EXPECT_EQ(message, "File error for BrukNet data file (Missing]");

    // A header without a point count cannot count the companion's rows.
    services().reset();
    put("DATA.001+", stored({1, 2}, form::bruknet));
    put("ABDATA.001", stored(h.set(43, 0).words, form::bruknet));
    EXPECT_EQ(import("ABDATA.001"), 0);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{
                  path("DATA.001+") +
                  "\nThe header gives no number of points: the rows cannot be counted.\n\nError in "
                  "BRUKNET_Data Module"});
    EXPECT_FALSE(scratch_left());
}

TEST_F(AspectImport, SingleFileCopyAndUnknownWordsUnderTheKeywordReadBrukNetWords) {
    aspect_header h = aspect_header::complex_fid(4);
    h.set(0, 0x4D9383);  // bytes 83 93 4D 00
    h.set(86, 1);        // not "!": a spectrum, whose points are half the transformed size
    put("single.dat", stored(h.with({9, -9, 8, -8}), form::bruknet));
    ASSERT_EQ(import("single.dat"), CODE_ASPECT_32BIT) << message;
    EXPECT_EQ(translated.header.domain[0], 1);
    EXPECT_EQ(output_points(), (points{{9, -9}, {8, -8}}));
    // Under the keyword a word 0 of no known form is read as the single-file copy.
    h.set(0, 12345);
    put("other.dat", stored(h.with({9, -9, 8, -8}), form::bruknet));
    ASSERT_EQ(import("other.dat", "BRUKERASPECT"), CODE_BRUKERASPECT) << message;
    EXPECT_EQ(output_points(), (points{{9, -9}, {8, -8}}));
}

TEST_F(AspectImport, HeaderLargerThanTheFileStillReadsItsRow) {
    // The transformed size exceeds the samples: no whole row by the count, one row read, and its
    // points the file holds whole kept.
    aspect_header h = aspect_header::complex_fid(4).set(40, 4096);
    put("short.fid", stored(h.with({1, 2, 3, 4, 5}), form::plain));
    ASSERT_EQ(import("short.fid"), CODE_BRUKERASPECT) << message;
    EXPECT_EQ(output_points(), (points{{1, 2}, {3, 4}}));
    // A header cut short reads its missing words as 0, and holds no sample: refused.
    services().reset();
    put("short.fid", stored(aspect_header::complex_fid(4).words, form::plain).substr(0, 200));
    EXPECT_EQ(import("short.fid"), 0);
    EXPECT_TRUE(any_box_says("The file holds 0 of the")) << testing::PrintToString(services().box_texts());
    EXPECT_FALSE(scratch_left());
}

TEST_F(AspectImport, LargeDeclaredSizeThatTheFileDoesNotHoldIsRefused) {
    // A header of a few hundred bytes declaring millions of points would zero-fill an output of
    // gigabytes; it is refused before anything is written.
    const aspect_header h = aspect_header::complex_fid(1 << 22);
    const aspect_header single = aspect_header::complex_fid(1 << 22).set(0, 0x4D9383);
    struct {
        const aspect_header& h;
        const char* name;
        form f;
        const char* text;
    } cases[] = {
        {h, "huge.fid", form::plain,
         "The data file\nholds 4 of the 4194304 values its parameters give.\nImport refused.\n\n"
         "Error in ASPECT_Data Module"},
        {single, "huge.dat", form::bruknet, "holds 4 of the 4194304 values its parameters give."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services().reset();
        put(c.name, stored(c.h.with({1, 2, 3, 4}), c.f));
        EXPECT_EQ(import(c.name), 0);
        ASSERT_FALSE(services().box_texts().empty());
        EXPECT_NE(services().box_texts()[0].find(c.text), std::string::npos) << services().box_texts()[0];
        EXPECT_FALSE(scratch_left());
    }
}

TEST_F(AspectImport, CutFilesKeepWhatTheyHoldOrAreRefused) {
    const std::vector<int32_t> samples(4 * 64, 9);
    for (form f : {form::plain, form::swapped}) {
        SCOPED_TRACE(f == form::plain ? "plain" : "byte-swapped");
        expect_honest_cuts("c/a.fid", stored(aspect_header::complex_fid(64).with(samples), f), 256 * 3,
                           f == form::plain ? "BRUKERASPECT" : "BRUKERASPECTBS");
    }
}
