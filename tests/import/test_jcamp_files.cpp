// JCAMP-DX import of real files from other programs, and of damaged files: every one imports with
// its values or is refused with a message, and none crashes or leaves a scratch file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "data/units.h"
#include "test_jcamp_fixture.h"

namespace fs = std::filesystem;
using kavo_test::lines;
using kavo_test::services;

namespace {

class JcampFiles : public kavo_test::JcampImportTest {
   protected:
    // The shift in ppm of the point with the largest real part.
    double peak_ppm() const {
        const std::vector<float> re = real_parts();
        const auto best = std::max_element(re.begin(), re.end()) - re.begin();
        const cdff_header& h = translated.header;
        return point_to_ppm_d(h, 0, static_cast<double>(best));
    }
    // A fiftieth of the distance of two points, in ppm.
    double point_share() const {
        const cdff_header& h = translated.header;
        return 0.02 * h.sweep_width[0] / h.points[0] / reference_frequency(h, 0);
    }
};

// A compressed NTUPLES file of two slices with every form in it, for the damage tests, and its
// values.
std::string asdf_fixture() {
    const lines real{"0@A1b2J3T%S1j7", "16A3J1K2", "19B5"}, imaginary{"0a1B2J3U", "5C1k4S4", "19a0"};
    return kavo_test::ntuples_file(
        {"##.OBSERVE FREQUENCY= 400.13", "##UNITS= HZ", "##VAR_FORM= AFFN, ASDF, ASDF", "##FACTOR= 1, 2, 2",
         "##FIRST= 100, 0, 0", "##LAST= 0, 0, 0"},
        {kavo_test::real_page(real), kavo_test::imaginary_page(imaginary), kavo_test::real_page(real),
         kavo_test::imaginary_page(imaginary)});
}
const std::vector<float> FIXTURE_REAL{0, 22, -44, -18, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, -26, -4, 40};
const std::vector<float> FIXTURE_IMAGINARY{-22,  44,   70,   96,   122,  74,   26,   -22,  -70, -118,
                                           -166, -214, -262, -310, -358, -406, -454, -502, -550};

std::vector<float> twice(std::vector<float> v) {
    v.insert(v.end(), v.begin(), v.end());
    return v;
}

}  // namespace

TEST_F(JcampFiles, RealFilesImportWithTheirValuesOrAreRefused) {
    KAVO_REQUIRE_TESTDATA();
    const fs::path jcamp = kavo_test::testdata_dir() / "jcamp";
    constexpr double NO_PEAK = -1000;
    const char* const NOT_1D =
        " are not read: only the pages N=1, N=2, ... of one-dimensional spectra and FIDs are.";
    // The sweep width from the abscissa, its N points SW/N apart: N/(N-1) of the distance of its ends
    // (ppm times the frequency); for a FID from ##$SW_h. The frequency: a spectrum's of 0 ppm ($SF,
    // else the observe frequency), a FID's carrier ($SFO1). The peak: the largest stored value, at
    // the file's own axis (the shared data's axes.tsv).
    struct Case {
        const char* file;
        int32_t points1;  // 0: refused
        double frequency, sweep_width, peak;
        std::string refusal = "";
    } cases[] = {
        {"compression-fix.dx", 16384, 400.13, 5592.841 * 16384 / 16383, 2.5439903},
        {"compression-packed.dx", 16384, 400.13, 5592.841 * 16384 / 16383, 2.5439903},
        {"compression-squeezed.dx", 16384, 400.13, 5592.841 * 16384 / 16383, 2.5439903},
        {"compression-difdup.dx", 16384, 400.13, 5592.841 * 16384 / 16383, 2.5439903},
        {"aspirin-1h.dx", 32768, 300.13, 4789.126 * 32768 / 32767, 2.2941927},
        // FIDs: their peaks after the transform are checked by tests/e2e/test_real_sets.cpp.
        {"aspirin-1h.fid.dx", 8192, 300.132250975, 4789.272, NO_PEAK},
        {"ethylvinylether-1h.jdx", 16384, 400.11, 4807.692 * 16384 / 16383, 1.3083299},
        {"jeol-1h.dx", 16384, 399.784493896, 7991.520 * 16384 / 16383, 2.6123218},
        {"cmdconv-isobutanol-1h.jdx", 2153, 300.149506, (3.9512 - 0.449892) * 300.149506 * 2153 / 2152,
         0.9070795},
        {"nanalysis-1h.jdx", 2048, 60.12396860678224, 862.069, NO_PEAK},
        {"bruker-fid-ft-link.jdx", 32768, 600.133900845, 12019.230, NO_PEAK},
        {"nmr2D.jdx", 0, 0, 0, 0, std::string("JCAMP NTUPLES pages of T1") + NOT_1D},
        {"hmqc-no-nucleus-2d.dx", 0, 0, 0, 0, std::string("JCAMP NTUPLES pages of F1") + NOT_1D},
        {"cosyPPM-2d.jdx", 0, 0, 0, 0, std::string("JCAMP NTUPLES pages of F1") + NOT_1D},
        // Too short for the test (under 20 lines): an unknown data source.
        {"structure-ntuples.jdx", 0, 0, 0, 0, ""},
        {"structure-reim.jdx", 0, 0, 0, 0, ""},
        {"structure-tree-link.jdx", 0, 0, 0, 0, ""},
        // Nor is a file without the ##JCAMP-DX label one to the detection (named, they are read:
        // SmallFilesWithoutTheLabelReadWhenNamed).
        {"compression-small-difdup.dx", 0, 0, 0, 0, ""},
        {"compression-small-fix.dx", 0, 0, 0, 0, ""},
        {"compression-small-packed.dx", 0, 0, 0, 0, ""},
        {"compression-small-squeezed.dx", 0, 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        services().reset();
        const int16_t code = import("", "", (jcamp / c.file).string());
        EXPECT_FALSE(scratch_left());
        if (c.points1 == 0) {
            EXPECT_EQ(code, 0);
            if (!c.refusal.empty())
                EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.refusal});
            else
                EXPECT_EQ(message.rfind("Unknown data source for", 0), 0u) << message;
            continue;
        }
        ASSERT_EQ(code, CODE_JCAMP) << message;
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{});
        EXPECT_EQ(translated.header.points[0], c.points1);
        EXPECT_EQ(translated.header.points[1], 1);
        const cdff_header& h = translated.header;
        EXPECT_NEAR(h.domain[0] == 1 ? reference_frequency(h, 0) : h.frequency[0], c.frequency, 1e-4);
        EXPECT_NEAR(translated.header.sweep_width[0], c.sweep_width, 1e-3);
        if (c.peak != NO_PEAK) {
            EXPECT_NEAR(peak_ppm(), c.peak, point_share());
        }
    }
}

TEST_F(JcampFiles, FourEncodingsOfOneSpectrumGiveTheSameValues) {
    KAVO_REQUIRE_TESTDATA();
    const fs::path jcamp = kavo_test::testdata_dir() / "jcamp";
    ASSERT_EQ(import("", "", (jcamp / "compression-fix.dx").string()), CODE_JCAMP) << message;
    const std::vector<float> plain = real_parts();
    EXPECT_NEAR(translated.header.sweep_width[0], 5592.84116 * 16384 / 16383, 1e-3);
    for (const char* file : {"compression-packed.dx", "compression-squeezed.dx", "compression-difdup.dx"}) {
        SCOPED_TRACE(file);
        ASSERT_EQ(import("", "", (jcamp / file).string()), CODE_JCAMP) << message;
        EXPECT_EQ(real_parts(), plain);
    }
}

// The same points in four encodings (AFFN, packed, squeezed, DIF/DUP with Y checks), cut after
// 8, 30, 30 and 38 points, with ##FIRSTX and ##DELTAX but no ##JCAMP-DX label, ##LASTX or
// ##NPOINTS: read when named by the keyword. The ordinates are those the files spell out (YFACTOR
// 1); the abscissa of the first and last points is the shared data's axes.tsv (no unit, no
// frequency).
TEST_F(JcampFiles, SmallFilesWithoutTheLabelReadWhenNamed) {
    KAVO_REQUIRE_TESTDATA();
    const fs::path jcamp = kavo_test::testdata_dir() / "jcamp";
    const std::vector<float> ordinates{-10247, 1201,  -5196, 7245,  -5777, 5015,  -8583, -3100, -5715, 5930,
                                       -5081,  11289, -6620, 2672,  1351,  6389,  -4556, -258,  3665,  5691,
                                       -2155,  -1258, -624,  10,    -717,  -2215, -1712, -474,  -289,  -1613,
                                       3531,   -3931, -4578, -8871, -1300, -976,  1032,  -4816};
    constexpr double DELTAX = 0.341380770512785;
    struct Case {
        const char* file;
        int32_t points;
        double first_x, last_x;
    } cases[] = {
        {"compression-small-fix.dx", 8, 5592.841163, 5590.451498},
        {"compression-small-packed.dx", 30, 5592.841163, 5582.941121},
        {"compression-small-squeezed.dx", 38, 5592.841163, 5580.210075},
        {"compression-small-difdup.dx", 30, 5592.841163, 5582.941121},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        services().reset();
        ASSERT_EQ(import("", "JCAMP", (jcamp / c.file).string()), CODE_JCAMP) << message;
        EXPECT_EQ(kavo_test::boxes_besides_missing_axis(), std::vector<std::string>{});
        const cdff_header& h = translated.header;
        ASSERT_EQ(h.points[0], c.points);
        EXPECT_EQ(h.points[1], 1);
        EXPECT_EQ(real_parts(), std::vector<float>(ordinates.begin(), ordinates.begin() + c.points));
        // A falling abscissa: stored as the file gives it, point 0 at FIRSTX.
        const double n = c.points;
        EXPECT_NEAR(point_to_hz_d(0, h.sweep_width[0], c.points, h.offset[0]), c.first_x, DELTAX / 100);
        EXPECT_NEAR(point_to_hz_d(n - 1, h.sweep_width[0], c.points, h.offset[0]), c.last_x, DELTAX / 100);
    }
}

TEST_F(JcampFiles, DamagedFilesFailWithAMessageOrImportWhole) {
    const std::string good = asdf_fixture();
    ASSERT_EQ(import_text(good), CODE_JCAMP) << message;
    EXPECT_EQ(real_parts(), twice(FIXTURE_REAL));
    EXPECT_EQ(imaginary_parts(), twice(FIXTURE_IMAGINARY));
    EXPECT_EQ(translated.header.points[1], 2);
    for (size_t length = 0; length < good.size(); length += 11) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        put("damaged.dx", good.substr(0, length));
        expect_clean_outcome("damaged.dx", "JCAMP");
    }
    // Bytes of the tables, and a sample of the labels above them, each made one of these.
    const char made[] = {'#', 'S', '9', '$', '\n', 'x', '\0'};
    const size_t tables = good.find("##NTUPLES");
    for (size_t at = 0, n = 0; at < good.size(); at += at < tables ? 23 : 3, ++n) {
        std::string damaged = good;
        damaged[at] = made[n % sizeof made];
        SCOPED_TRACE("byte " + std::to_string(at) + " made " + std::to_string(int(damaged[at])));
        put("damaged.dx", damaged);
        expect_clean_outcome("damaged.dx");
    }
}

// A FID's imaginary page keeps its sign unless the file names a writer that stores the conjugate
// of the signal (Bruker by its origin, owner or parameters, Nanalysis); a spectrum keeps its sign.
TEST_F(JcampFiles, FidOfAConjugatingWriterHasItsImaginaryPageNegated) {
    const lines axis{"##.OBSERVE FREQUENCY= 400.13",
                     "##UNITS= SECONDS, ARBITRARY UNITS, ARBITRARY UNITS",
                     "##VAR_DIM= 3, 3, 3",
                     "##FIRST= 0, 1, 4",
                     "##LAST= 0.002, 3, 6",
                     "##FACTOR= 0.001, 1, 1",
                     "##$SW_h= 1000"};
    const std::vector<kavo_test::page> pages{kavo_test::real_page({"0 1 2 3"}),
                                             kavo_test::imaginary_page({"0 4 5 6"})};
    struct Case {
        const char* name;
        std::string label, type;
        float sign;
    } cases[] = {
        {"unknown writer", "##ORIGIN= somebody", "NMR FID", 1},
        {"Bruker origin", "##ORIGIN= Bruker BioSpin GmbH", "NMR FID", -1},
        {"UXNMR origin", "##ORIGIN= UXNMR, Bruker Analytische Messtechnik GmbH", "NMR FID", -1},
        {"Bruker parameters", "##$BYTORDA= 0", "NMR FID", -1},
        {"Nanalysis origin", "##ORIGIN=Nanalysis Corp.", "NMR FID", -1},
        {"Nanalysis owner", "##OWNER=Nanalysis", "NMR FID", -1},
        {"this program's own export", "##ORIGIN= KAVO FULL (RI) EXPORT\r\n##$AQ_mod=1, 1, 1, 1", "NMR FID",
         1},
        {"Bruker spectrum", "##ORIGIN= Bruker BioSpin GmbH", "NMR SPECTRUM", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lines labels = axis;
        labels.insert(labels.begin(), c.label);
        ASSERT_EQ(import_text(kavo_test::ntuples_file(labels, pages, c.type)), CODE_JCAMP) << message;
        EXPECT_EQ(real_parts(), (std::vector<float>{1, 2, 3}));
        EXPECT_EQ(imaginary_parts(), (std::vector<float>{4 * c.sign, 5 * c.sign, 6 * c.sign}));
    }
}

// Without ##$SW_h a FID's sweep width is ##$SW (ppm) times the frequency, else the inverse of its
// dwell time; ##$TD counts real and imaginary words, so it does not give the points of the axis:
// the page does, whether ##VAR_DIM gives its points or not.
TEST_F(JcampFiles, FidSweepWidthWithoutSwHComesFromSwOrTheDwellTime) {
    const std::vector<kavo_test::page> pages{kavo_test::real_page({"0 1 2 3 4"}),
                                             kavo_test::imaginary_page({"0 5 6 7 8"})};
    const lines axis{"##.OBSERVE FREQUENCY= 60",
                     "##$TD= 8",
                     "##UNITS= SECONDS, ARBITRARY UNITS, ARBITRARY UNITS",
                     "##FIRST= 0, 1, 5",
                     "##LAST= 0.003, 4, 8",
                     "##FACTOR= 0.001, 1, 1"};
    struct Case {
        const char* name;
        lines extra;
        double sweep_width;
    } cases[] = {
        {"dwell time", {"##VAR_DIM= 4, 4, 4, 2"}, 1000.0},
        {"dwell time without VAR_DIM", {}, 1000.0},
        {"SW in ppm", {"##$SW= 14.5"}, 14.5 * 60},
        {"SW_h wins", {"##$SW= 14.5", "##$SW_h= 900"}, 900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lines labels = c.extra;
        labels.insert(labels.end(), axis.begin(), axis.end());
        ASSERT_EQ(import_text(kavo_test::ntuples_file(labels, pages, "NMR FID")), CODE_JCAMP) << message;
        EXPECT_EQ(translated.header.points[0], 4);
        EXPECT_NEAR(translated.header.sweep_width[0], c.sweep_width, 1e-3);
    }
}
