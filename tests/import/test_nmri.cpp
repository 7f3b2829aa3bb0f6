// NMRi files in VAX and IEEE number form, built in the test's folder and imported through the
// driver.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "import/nmri.h"
#include "test_bytes_fixture.h"

namespace {

using kavo_test::services;
using kavo_test::stored;
using kavo_test::vax_bytes;
using points = std::vector<std::complex<float>>;

std::string word_bytes(float v, bool vax) {
    return vax ? vax_bytes(v) : stored<float>({v}, true);
}

struct nmri_file {
    bool vax = true;
    std::map<int, float> words = {{99, 2},    {100, 1000}, {101, 10}, {103, 8},   {106, 1},
                                  {107, 0},   {112, 2e6},  {118, 75}, {119, 300}, {128, 9},
                                  {199, 0.5}, {219, 0},    {229, 500}};
    std::string title = "eHll";
    std::vector<float> samples = {1, 2, 3, 4};  // one row: reals, then imaginary parts

    std::string bytes() const {
        kavo_test::byte_image h(NMRI_HEADER_BYTES);
        for (const auto& [index, v] : words) h.raw(4 * static_cast<size_t>(index), word_bytes(v, vax));
        h.text(1248, title);
        std::string data;
        for (float v : samples) data += word_bytes(v, vax);
        return h.bytes() + data;
    }
};

class NmriImport : public kavo_test::BinaryImportTest {};

TEST_F(NmriImport, ReadsEitherNumberForm) {
    for (bool vax : {true, false}) {
        SCOPED_TRACE(vax ? "VAX" : "IEEE");
        nmri_file f;
        f.vax = vax;
        put("n/x.dat", f.bytes());
        ASSERT_EQ(import("n/x.dat"), CODE_NMRI) << message;
        const cdff_header& h = translated.header;
        EXPECT_EQ(output_points(), (points{{1, 3}, {2, 4}}));
        EXPECT_FLOAT_EQ(h.sweep_width[0], 1000.0f);
        EXPECT_FLOAT_EQ(h.offset[0], 510.0f);
        EXPECT_EQ(h.averages, 8);
        EXPECT_EQ(h.acquisition_mode[0], 2);
        EXPECT_FLOAT_EQ(h.delay, 2.0f);
        EXPECT_FLOAT_EQ(h.frequency[0], 300.0f);
        EXPECT_FLOAT_EQ(h.frequency[1], 75.0f);
        EXPECT_FLOAT_EQ(h.d1_list[0], 0.5f);
        EXPECT_FLOAT_EQ(h.d1_list[1], 0.0f);
        EXPECT_EQ(h.points[1], 1);  // a row count of 0
        EXPECT_STREQ(h.comment, "Hell");
    }
}

TEST_F(NmriImport, HeaderWordsDecideTheTest) {
    struct Case {
        const char* name;
        int word;
        float value;
        bool accepted;
        int16_t mode;  // acquisition mode when accepted
    } cases[] = {
        {"mode word 0 is complex", 106, 0, true, 1},      {"mode word 2 is real", 106, 2, true, 0},
        {"mode word beyond 2", 106, 2.5f, false, 0},      {"frequency 1000 MHz", 119, 1000, true, 2},
        {"frequency 1000.5 MHz", 119, 1000.5f, false, 0}, {"domain word 2", 107, 2, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nmri_file f;
        f.words[c.word] = c.value;
        put("n/x.dat", f.bytes());
        const int16_t code = import("n/x.dat", "NMRI");
        EXPECT_EQ(code, c.accepted ? CODE_NMRI : 0) << message;
        if (c.accepted) {
            EXPECT_EQ(translated.header.acquisition_mode[0], c.mode);
        }
    }
}

// Word 0 must be zero as it is stored: bytes that a VAX reads as zero do not count.
TEST_F(NmriImport, StoredWordZeroMustBeZero) {
    nmri_file f;
    std::string bytes = f.bytes();
    bytes.replace(0, 4, std::string("\x01\x00\x00\x00", 4));
    EXPECT_EQ(nmri_form_of(reinterpret_cast<const unsigned char*>(bytes.data())), nmri_form::none);
    bytes.replace(0, 4, std::string(4, '\0'));
    EXPECT_EQ(nmri_form_of(reinterpret_cast<const unsigned char*>(bytes.data())), nmri_form::vax);
}

// Bytes 42 42 00 00 are 12.125 to a VAX and 48.5 to a big-endian reader: the VAX form wins.
TEST_F(NmriImport, VaxFormIsTriedFirst) {
    nmri_file f;
    f.words.erase(119);
    std::string bytes = f.bytes();
    bytes.replace(4 * 119, 4, std::string("\x42\x42\x00\x00", 4));
    put("n/x.dat", bytes);
    ASSERT_EQ(import("n/x.dat"), CODE_NMRI) << message;
    EXPECT_FLOAT_EQ(translated.header.frequency[0], 12.125f);
}

TEST_F(NmriImport, DamagedFilesFailCleanlyOrImportWhatTheyHold) {
    nmri_file f;
    f.words[219] = 3;
    f.samples.assign(12, 1.5f);
    survives_damage("d/x.dat", f.bytes(), NMRI_HEADER_BYTES);
    f.vax = false;
    survives_damage("d/x.dat", f.bytes(), NMRI_HEADER_BYTES, "NMRI");
}

TEST_F(NmriImport, CutFilesKeepWhatTheyHoldOrAreRefused) {
    nmri_file f;
    f.words[219] = 32;
    f.samples.assign(128, 1.5f);
    for (bool vax : {true, false}) {
        SCOPED_TRACE(vax ? "vax" : "ieee");
        f.vax = vax;
        expect_honest_cuts("d/x.dat", f.bytes(), NMRI_HEADER_BYTES, "NMRI");
    }
}

// A header word and a sample that are no numbers read as 0 and are counted once each: the test's
// trial of the number forms reads no value of the file.
TEST_F(NmriImport, ValuesThatAreNoNumbersAreCountedOnce) {
    nmri_file f;
    f.vax = false;
    f.words[150] = NAN;  // a word the import does not use
    f.samples[1] = NAN;
    put("n/x.dat", f.bytes());
    ASSERT_EQ(import("n/x.dat"), CODE_NMRI) << message;
    EXPECT_EQ(output_points(), (points{{1, 3}, {0, 4}}));
    EXPECT_EQ(
        services().box_texts(),
        (std::vector<std::string>{"2 values of the file are not numbers or lie beyond the range of floats:\n"
                                  "they read as 0 or as the largest float of their sign."}));
}

}  // namespace
