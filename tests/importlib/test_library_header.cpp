/*
 * Each test writes one header through write_library_header into a temporary file, reads the bytes
 * back and compares them with literal text, so the labels, their spacing and the CR LF line ends
 * are all pinned. Most cases start from the same filled header and change just the fields under
 * test, then look for complete lines in the result. The rest cover a header fresh from
 * reset_import_header, the padding that aligns the data after the header, and a stream that cannot
 * be written.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "data/cdff_header.h"
#include "import/import_header.h"
#include "importlib/library_header.h"

namespace {

// What the writer puts into a fresh stream for `h`; `ok` gets its result.
std::string header_text(const cdff_header& h, int16_t* ok = nullptr) {
    // tmpfile opens in binary update mode, so the CR LF pairs come back unchanged. The checks are
    // EXPECT, since ASSERT needs a function returning void.
    std::FILE* f = std::tmpfile();
    EXPECT_NE(f, nullptr);
    int16_t result = write_library_header(nullptr, f, h);
    if (ok) *ok = result;
    // The position after the write is the header's length, so it must be taken before rewind,
    // which is also required between writing and reading the same stream.
    std::string text(static_cast<size_t>(std::ftell(f)), '\0');
    std::rewind(f);
    EXPECT_EQ(std::fread(text.data(), 1, text.size(), f), text.size());
    std::fclose(f);
    return text;
}

// Only the end is anchored: CR LF must follow at once, so "##TITLE= " matches an empty title and
// not "##TITLE= Aspirin". Pass the line from its label on, as nothing checks what stands before
// it.
bool has_line(const std::string& text, const std::string& line) {
    return text.find(line + "\r\n") != std::string::npos;
}

cdff_header filled_header() {
    cdff_header h;
    std::snprintf(h.comment, sizeof h.comment, "Aspirin");
    std::snprintf(h.user, sizeof h.user, "nmr");
    std::snprintf(h.date, sizeof h.date, "Jan 1 2010");
    std::snprintf(h.path, sizeof h.path, "/data/aspirin");
    std::snprintf(h.pulse_program, sizeof h.pulse_program, "zg30");
    std::snprintf(h.spectrometer, sizeof h.spectrometer, "JCAMP");
    std::snprintf(h.nucleus[0], sizeof h.nucleus[0], "1H");
    std::snprintf(h.nucleus[1], sizeof h.nucleus[1], "13C");
    const int16_t modes[4] = {1, 1, 0, 0};
    const int32_t points[4] = {4, 2, 1, 1};
    // These fractions are exact in binary, so six printed decimals show them without rounding, as
    // 400.25 gives 400.250000.
    const float frequency[4] = {400.25f, 100.5f, 0, 0}, sweep[4] = {5000, 200, 0, 0},
                offset[4] = {12.5f, 0, 0, 0};
    for (int d = 0; d < 4; ++d) {
        h.acquisition_mode[d] = modes[d];
        h.domain[d] = 0;
        h.points[d] = points[d];
        h.frequency[d] = frequency[d];
        h.sweep_width[d] = sweep[d];
        h.offset[d] = offset[d];
    }
    h.decimation = 24;
    h.dsp_firmware = 10;
    h.averages = 16;
    h.delay = 1.5f;
    h.pulse_length = 9.75f;
    return h;
}

TEST(LibraryHeader, WritesEveryLabelInOrderThenThePadAndTheEndMark) {
    // The text stops at IEEE32L because the pad after it depends on the length of everything
    // before. With 4 by 2 points, BINARY(8)=64 is 8 complex pairs of two 4-byte floats.
    const char* expected =
        "##TITLE= Aspirin\r\n"
        "##JCAMP-DXB  $$JCAMPDX Header and Binary Data\r\n"
        "##DATA TYPE= NMR FID\r\n"
        "##DATA Class= NTUPLES\r\n"
        "##ORIGIN= KAVO NATIVE (RI)\r\n"
        "##OWNER= nmr\r\n"
        "##SPECTROMETER/DATA SYSTEM= JCAMP\r\n"
        "##INSTRUMENTAL PARAMETERS= 1H\r\n"
        "##.OBSERVE FREQUENCY= 400.250000\r\n"
        "##.OBSERVE NUCLEUS= 1H\r\n"
        "##.DELAY= 1.500000\r\n"
        "##.AVERAGES= 16\r\n"
        "$$ KAVO specific parameters\r\n"
        "##$AQ_mod=1, 1, 0, 0\r\n"
        "##$DATE= Jan 1 2010\r\n"
        "##$USER= nmr\r\n"
        "##$Nucleus1= 1H\r\n"
        "##$Nucleus2= 13C\r\n"
        "##$Nucleus3= \r\n"
        "##$Nucleus4= \r\n"
        "##$PATH= /data/aspirin\r\n"
        "##$DECIM=24\r\n"
        "##$DOMAIN=0, 0, 0, 0\r\n"
        "##$DSPFVS=10\r\n"
        "##$POINTS=4, 2, 1, 1\r\n"
        "##$FREQUENCY=400.250000, 100.500000, 0.000000, 0.000000\r\n"
        "##$SWEEP_WIDTH=5000.000000, 200.000000, 0.000000, 0.000000\r\n"
        "##$FREQ_OFFSET=12.500000, 0.000000, 0.000000, 0.000000\r\n"
        "##$PULPROG= zg30\r\n"
        "##$PULSE_LENGTH= 9.750000\r\n"
        "$$ End of KAVO specific parameters\r\n"
        "##NTUPLES=NMR FID\r\n"
        "##VAR_NAME= SEC, FID/REAL, FID/IMAG, PAGE NUMBER\r\n"
        "##SYMBOL= X, R, I, N\r\n"
        "##VAR_TYPE= INDEPENDENT, DEPENDENT, DEPENDENT, PAGE\r\n"
        "##VAR_FORM= AFFN, AFFN, AFFN, AFFN\r\n"
        "##VAR_DIM= 4, 4, 4, 4\r\n"
        "##UNITS= SECONDS, ARBITRARY UNITS, ARBITRARY UNITS\r\n"
        "##YDATA=(Y..Y)\r\n"
        "$$  Binary Data follows Control Z\r\n"
        "$$  Binary( Total # Points) = Total # Bytes, Intel Little Endian floats\r\n"
        "$$  Complex Pairs packed RIRIRIRI...\r\n"
        "##BINARY(8)=64,IEEE32L";
    int16_t ok = 0;
    const std::string text = header_text(filled_header(), &ok);
    EXPECT_EQ(ok, 1);
    // ASSERT rather than EXPECT: a text shorter than the expected one would make the next substr
    // throw.
    ASSERT_EQ(text.substr(0, std::strlen(expected)), expected);
    const std::string rest = text.substr(std::strlen(expected));
    ASSERT_FALSE(rest.empty());
    EXPECT_EQ(rest.back(), '\x1A');
    EXPECT_EQ(text.size() % 4, 0u);
}

// The domain of dimension 1 alone chooses between the FID and the spectrum labels; the unknown
// value counts as a spectrum.
TEST(LibraryHeader, DomainOfDimensionOneChoosesTheDataTypeNamesAndUnits) {
    struct row {
        int16_t domain;
        const char *type, *names, *units;
    };
    const row rows[] = {
        {0, "NMR FID", "SEC, FID/REAL, FID/IMAG", "SECONDS"},
        {1, "NMR SPECTRUM", "PPM, SPECTRUM/REAL, SPECTRUM/IMAG", "HZ"},
        {-1, "NMR SPECTRUM", "PPM, SPECTRUM/REAL, SPECTRUM/IMAG", "HZ"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.domain);
        cdff_header h = filled_header();
        h.domain[0] = r.domain;
        h.domain[1] = 0;  // the other dimensions do not count
        const std::string text = header_text(h);
        EXPECT_TRUE(has_line(text, std::string("##DATA TYPE= ") + r.type));
        EXPECT_TRUE(has_line(text, std::string("##NTUPLES=") + r.type));
        EXPECT_TRUE(has_line(text, std::string("##VAR_NAME= ") + r.names + ", PAGE NUMBER"));
        EXPECT_TRUE(
            has_line(text, std::string("##UNITS= ") + r.units + ", ARBITRARY UNITS, ARBITRARY UNITS"));
    }
}

// The first three dimensions are p1 and the fourth is twice p2; the filled header cannot tell them
// apart, since 4 and 2 * 2 agree. The byte count is p1 * p2 * 8: 4096 * 1024 = 4194304 pairs,
// 33554432 bytes.
TEST(LibraryHeader, SizesGiveTheTableDimensionsAndTheByteCount) {
    struct row {
        int32_t p1, p2;
        const char *var_dim, *binary;
    };
    const row rows[] = {
        {1024, 1, "##VAR_DIM= 1024, 1024, 1024, 2", "##BINARY(1024)=8192,IEEE32L"},
        {4096, 1024, "##VAR_DIM= 4096, 4096, 4096, 2048", "##BINARY(4194304)=33554432,IEEE32L"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.var_dim);
        cdff_header h = filled_header();
        h.points[0] = r.p1;
        h.points[1] = r.p2;
        const std::string text = header_text(h);
        EXPECT_TRUE(has_line(text, r.var_dim));
        // A plain search, because pad spaces may stand between IEEE32L and the CR LF that has_line
        // wants.
        EXPECT_NE(text.find(r.binary), std::string::npos);
    }
}

TEST(LibraryHeader, ControlAndHighBitCharactersOfTextsAreLeftOut) {
    cdff_header h = filled_header();
    // A hex escape takes in every hex digit that follows, so the letter after each one here is not
    // a hex digit.
    std::snprintf(h.comment, sizeof h.comment, "as\tpi\x01rin");
    // Both bytes of the two-byte letter go, with no substitute, which leaves "nmr". The user is
    // printed under two labels, and both must be filtered.
    std::snprintf(h.user, sizeof h.user, "n\xC3\xA9m\xFFr");
    const std::string text = header_text(h);
    EXPECT_TRUE(has_line(text, "##TITLE= aspirin"));
    EXPECT_TRUE(has_line(text, "##OWNER= nmr"));
    EXPECT_TRUE(has_line(text, "##$USER= nmr"));
    h.comment[0] = '\0';
    EXPECT_TRUE(has_line(header_text(h), "##TITLE= "));
}

// The -1 left by the reset is printed as a number, not blanked or skipped. Sweep width differs
// from the mode and domain: -1 in the first two dimensions, 0 in the others.
TEST(LibraryHeader, UnfilledValuesArePrintedAsTheyStand) {
    cdff_header h;
    reset_import_header(h);
    const std::string text = header_text(h);
    for (const char* line :
         {"##.OBSERVE FREQUENCY= -1.000000", "##.DELAY= -1.000000", "##.AVERAGES= -1",
          "##$AQ_mod=-1, -1, -1, -1", "##$DOMAIN=-1, -1, -1, -1", "##$PULSE_LENGTH= -1.000000",
          "##$SWEEP_WIDTH=-1.000000, -1.000000, 0.000000, 0.000000",
          "##TITLE= ", "##SPECTROMETER/DATA SYSTEM= "}) {
        EXPECT_TRUE(has_line(text, line)) << line;
    }
}

// Titles of 0 to 3 characters move the end of the ##BINARY line through every residue of 4.
TEST(LibraryHeader, PadLineBringsTheDataToAMultipleOfFour) {
    // Indexed by the end of IEEE32L modulo 4. Pad plus the end mark must reach a multiple of 4:
    // residue 1 takes CR LF and the mark, 3 bytes; residue 2 lacks 2, fewer than those 3, so three
    // spaces bring it to 6.
    const char* const pads[4] = {" \r\n", "\r\n", "   \r\n", "  \r\n"};
    std::set<size_t> residues;
    for (const char* title : {"", "a", "ab", "abc"}) {
        SCOPED_TRACE(std::string("title '") + title + "'");
        cdff_header h = filled_header();
        std::snprintf(h.comment, sizeof h.comment, "%s", title);
        const std::string text = header_text(h);
        const size_t end = text.find("IEEE32L") + 7;
        residues.insert(end % 4);
        EXPECT_EQ(text.substr(end), std::string(pads[end % 4]) + '\x1A');
        EXPECT_EQ(text.size() % 4, 0u);
    }
    // Proves that every entry of the pad table was compared.
    EXPECT_EQ(residues.size(), 4u);
}

TEST(LibraryHeader, FailsWhenTheStreamTakesNoWrite) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // Opening the descriptor's /proc entry gives a second, read-only stream on the same file
    // without needing its name; f must still be open here.
    std::FILE* reading = std::fopen(("/proc/self/fd/" + std::to_string(fileno(f))).c_str(), "rb");
    ASSERT_NE(reading, nullptr);
    // Unbuffered, so no write can wait in a buffer and seem to succeed; setvbuf must come before
    // any other use of the stream.
    std::setvbuf(reading, nullptr, _IONBF, 0);
    EXPECT_EQ(write_library_header(nullptr, reading, filled_header()), 0);
    std::fclose(reading);
    std::fclose(f);
}

}  // namespace
