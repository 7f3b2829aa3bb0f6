// TL and SY: the shear of a 2D set by slice rotations, the symmetrisation about the diagonal in
// memory and through files (one matrix, or the transpose road when memory is short), and the
// symmetrisation about the middle slice.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/open_file.h"
#include "processing/symmetrize.h"
#include "test_transpose_fixture.h"

using kavo_test::row_values;
using kavo_test::services;
using kavo_test::TransposeTest;

namespace {

class Symmetrize : public TransposeTest {};

// Point j of slice k: (k, j), so that a rotation shows in the imaginary parts.
fcomplex slice_and_point(long j, const row_position& at) {
    return {float(at.slice), float(j)};
}

// The imaginary parts of slice k after rotating it right by `places` (negative: left) of n.
std::vector<float> rotated(long n, long places) {
    std::vector<float> v(size_t(n), 0.0f);
    for (long j = 0; j < n; ++j) v[size_t(((j + places) % n + n) % n)] = float(j);
    return v;
}

std::vector<float> imag_of(const fcomplex* row, long n) {
    std::vector<float> v;
    for (long j = 0; j < n; ++j) v.push_back(row[j].imag());
    return v;
}

TEST_F(Symmetrize, TiltRotatesEachSliceByItsDistanceFromTheMiddle) {
    struct Case {
        const char* words;
        long slices;
        std::vector<long> right;  // places each slice goes right (negative: left)
    } cases[] = {
        {"c 1.5", 6, {-4, -3, -1, 0, 1, 3}},
        {"C,1.5", 6, {-4, -3, -1, 0, 1, 3}},
        {"cc 1.5", 6, {4, 3, 1, 0, -1, -3}},
        {"1.5", 6, {4, 3, 1, 0, -1, -3}},
        {"c -1.5", 6, {4, 3, 1, 0, -1, -3}},  // a negative slope turns the other way
        {"c", 4, {-4, -2, 0, 2}},             // the default slope: (500 / 4) / (1000 / 8) * 2 = 2
        {"", 4, {4, 2, 0, -2}},
        {"c 19", 3, {-19, 0, 19}},  // more places than points
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        make(LEVEL_COMPLEX, 8, c.slices, 1, 1, slice_and_point);
        headerA.sweep_width[0] = 1000.0f;
        headerA.sweep_width[1] = 2.0f * 500.0f * float(c.slices) / 4.0f;  // default slope 2
        ASSERT_EQ(command(tilt_command, c.words), 1);
        for (long k = 0; k < c.slices; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(imag_of(cvmxSlices[k], 8), rotated(8, c.right[size_t(k)]));
            EXPECT_FLOAT_EQ(cvmxSlices[k][0].real(), float(k));
        }
        EXPECT_EQ(services().redraws, 1);
    }
}

TEST_F(Symmetrize, TiltAndSymmetrisationRefuseWithAReply) {
    struct Case {
        int level;
        long slices;
        command_handler handler;
        const char* words;
        const char* reply;
    } cases[] = {
        {LEVEL_NONE, 4, tilt_command, "", "  TILT command not supported in Arrayed mode level 0"},
        {LEVEL_COMPLEX, 1, tilt_command, "", "   Not a 2D file."},
        {LEVEL_COMPLEX, 4, tilt_command, "c word", "   TILT c: \"word\" is not a number"},
        {LEVEL_COMPLEX, 4, tilt_command, "nan", "   TILT: \"nan\" is not a number"},
        {LEVEL_COMPLEX, 4, tilt_command, "1e308", "   TILT: 1e308 is outside -3.40282e+38 to 3.40282e+38"},
        {LEVEL_COMPLEX, 4, tilt_command, "up 2", "   TILT: \"up\" is not a direction (c or cc)."},
        {LEVEL_COMPLEX, 4, tilt_command, "c 1 2", "   TILT c: one word too many, \"2\""},
        {LEVEL_COMPLEX, 4, symmetrize_command, "foo", "   USAGE:  SY <tilted>"},
        {LEVEL_NONE, 4, symmetrize_command, "tilted",
         "  [SY tilted]  command not supported in Arrayed mode level 0"},
        {LEVEL_COMPLEX, 1, symmetrize_command, "TILTED", "   Not a 2D file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        const long made = c.level == LEVEL_NONE ? 1 : c.slices;
        make(c.level, 4, made);
        headerA.points[1] = int(c.slices);  // level 0 holds one slice of a file of several
        services().reset();
        EXPECT_EQ(command(c.handler, c.words), 0);
        EXPECT_EQ(services().command_line, c.reply);
        headerA.points[1] = int(made);
        EXPECT_EQ(rows(), original());
    }
}

TEST_F(Symmetrize, InMemoryKeepsTheSmallerRealPartOfEachMirrorPair) {
    make(LEVEL_COMPLEX, 3, 3, 1, 1, [](long j, const row_position& at) {
        return fcomplex(float(10 * at.slice + j), float(100 + 10 * at.slice + j));
    });
    std::snprintf(fileA_name, sizeof fileA_name, "%s", path("a.dat").c_str());
    cvmxSlices[0][1] = {-3, 5};
    cvmxSlices[1][0] = {2, 7};
    cvmxSlices[0][2] = {2, 8};  // a tie: slice 0 takes the -2 of slice 2
    cvmxSlices[2][0] = {-2, 9};
    ASSERT_EQ(command(symmetrize_command), 1) << testing::PrintToString(services().box_texts());
    EXPECT_EQ(cvmxSlices[0][1], fcomplex(2, 5));
    EXPECT_EQ(cvmxSlices[1][0], fcomplex(2, 7));
    EXPECT_EQ(cvmxSlices[0][2], fcomplex(-2, 8));
    EXPECT_EQ(cvmxSlices[2][0], fcomplex(-2, 9));
    EXPECT_EQ(cvmxSlices[1][2], fcomplex(12, 112));
    EXPECT_EQ(cvmxSlices[2][1], fcomplex(12, 121));
    EXPECT_EQ(data_modified, 1);

    // Refusals, each a box and 0, the data untouched.
    struct Case {
        long n1, n2;
        const char* name;
        const char* message;
    } cases[] = {
        {256, 128, "a.dat", "Not a Square 2D file."},
        {4, 1, "a.dat", "Not a 2D file."},
        {4, 4, "", "No file A."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        make(LEVEL_COMPLEX, c.n1, c.n2);
        std::snprintf(fileA_name, sizeof fileA_name, "%s", c.name);
        EXPECT_EQ(command(symmetrize_command), 0);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(rows(), original());
    }
}

TEST_F(Symmetrize, TiltedPairsSlicesAboutTheMiddle) {
    // 5 slices of 2 points: pairs (1, 2) and (0, 3); slice 4 has no partner.
    make(LEVEL_COMPLEX, 2, 5, 1, 1, [](long j, const row_position& at) {
        const float re[5] = {-1, 6, -2, 5, 0.5f};
        return fcomplex(re[at.slice] * float(j + 1), float(at.slice));
    });
    ASSERT_EQ(command(symmetrize_command, "tilted"), 1);
    const float want[5] = {-1, -2, -2, -1, 0.5f};
    for (long k = 0; k < 5; ++k)
        for (long j = 0; j < 2; ++j)
            EXPECT_EQ(cvmxSlices[k][j], fcomplex(want[k] * float(j + 1), float(k))) << k << "," << j;
}

// Level 0: the output is File A symmetrised; one matrix, or, with the matrix refused, two
// vectors and a transpose through "SY.TMP". Their real parts agree except on ties of |Re| with
// opposite signs, where the matrix keeps the lower slice's value and the file road the higher.
TEST_F(Symmetrize, Level0ThroughTheMatrixAndThroughFilesAgree) {
    const long n = 5;
    auto fill = [](long j, const row_position& at) {
        const long k = at.slice;
        return fcomplex(std::sin(float(7 * k + 3 * j + 1)) * float(k + j + 1), float(100 * k + j));
    };
    for (const bool tie : {false, true}) {
        auto is_tie = [&](long i, long j) { return tie && ((i == 1 && j == 3) || (i == 3 && j == 1)); };
        std::vector<std::vector<float>> real[2];
        for (const bool through_files : {false, true}) {
            SCOPED_TRACE(std::string(through_files ? "files" : "matrix") + (tie ? ", a tie" : ""));
            open_2D_file("a.dat", n, n, [&](long j, const row_position& at) {
                if (tie && at.slice == 1 && j == 3) return fcomplex(4.0f, 0.0f);
                if (tie && at.slice == 3 && j == 1) return fcomplex(-4.0f, 0.0f);
                return fill(j, at);
            });
            const std::string out = path(through_files ? "files.dat" : "matrix.dat");
            macro_output(out);
            if (through_files) set_alloc_failure_countdown(1);
            ASSERT_EQ(command(symmetrize_command), 1) << testing::PrintToString(services().box_texts());
            set_alloc_failure_countdown(0);
            EXPECT_EQ(std::string(fileA_name), out);
            EXPECT_EQ(services().window_title, through_files ? "files.dat" : "matrix.dat");
            EXPECT_EQ(fileC_open, 0);
            EXPECT_FALSE(file_exists((dir() / "SY.TMP").string().c_str()));
            const auto slices = file_slices(out);
            ASSERT_EQ(slices.size(), size_t(n));
            auto& re = real[through_files];
            for (long i = 0; i < n; ++i) {
                re.emplace_back();
                for (long j = 0; j < n; ++j) {
                    const fcomplex v = slices[size_t(i)][size_t(j)];
                    re.back().push_back(v.real());
                    // The matrix leaves each point's imaginary part in place; the file road
                    // gives the transpose's.
                    const long from = through_files ? 100 * j + i : 100 * i + j;
                    if (!is_tie(i, j)) {
                        EXPECT_FLOAT_EQ(v.imag(), float(from)) << i << "," << j;
                    }
                }
            }
            for (long i = 0; i < n; ++i)
                for (long j = 0; j < n; ++j) {
                    EXPECT_EQ(re[size_t(i)][size_t(j)], re[size_t(j)][size_t(i)])
                        << "symmetric at " << i << "," << j;
                    const float a = fill(j, {int(i), 0, 0}).real(), b = fill(i, {int(j), 0, 0}).real();
                    if (!is_tie(i, j)) {
                        EXPECT_EQ(re[size_t(i)][size_t(j)], std::fabs(a) < std::fabs(b) ? a : b);
                    }
                }
        }
        if (!tie) {
            EXPECT_EQ(real[0], real[1]);
        } else {
            EXPECT_EQ(real[0][1][3], 4.0f) << "the matrix keeps slice 1's value";
            EXPECT_EQ(real[1][1][3], -4.0f) << "the file road keeps slice 3's value";
        }
    }
}

TEST_F(Symmetrize, Level0RefusesWithFileCOpen) {
    open_2D_file("a.dat", 4, 4, kavo_test::numbered);
    const std::string c_file = path("c.dat");
    ASSERT_EQ(open_fileC(nullptr, c_file.c_str()).result(), 1);
    macro_running = 1;
    services().reset();
    EXPECT_EQ(command(symmetrize_command), 0);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"File C is already opened!\nClose it before doing SY."});
    EXPECT_EQ(fileC_slice, 0);
}

}  // namespace
