// The buffer list: records from the spectrum, deleting, values on the ppm axis and the arithmetic
// with the current slice; the two-slot store of B1, B2, B+ and B-; the "##$BUFFER" lines and the
// point blocks of type-3 files.
#include <gtest/gtest.h>
#include <strings.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/buffers.h"
#include "data/dataset.h"
#include "data/list_sections.h"
#include "data/memory.h"
#include "support/recording_services.h"

namespace {

using kavo_test::services;
using Strings = std::vector<std::string>;

class BuffersTest : public ::testing::Test {
   protected:
    // 1000 points over 10 ppm at 100 MHz, no offset: the points lie SW/N = 0.01 ppm apart, point p
    // at 5 - p / 100 ppm. Real parts 1, 2, 3, ..., imaginary parts 7.
    void SetUp() override {
        // Some tests call SetUp again in the middle to start over, so it gives every point its
        // value anew, empties the record and resets the buffers instead of relying on a fresh
        // fixture.
        reset_buffer_state();
        services().reset();
        data.resize(1000);
        for (size_t i = 0; i < data.size(); ++i) data[i] = fcomplex(static_cast<float>(i + 1), 7.0f);
        headerA = cdff_header{};
        headerA.points[0] = 1000;
        headerA.points[1] = 1;
        headerA.frequency[0] = 100.0f;
        headerA.sweep_width[0] = 1000.0f;
        std::snprintf(headerA.comment, sizeof headerA.comment, "%s", "sample title");
        show.cvNMRdata = data.data();
        show.display_layout = 1;
        show.vscale = 2.0f;
        set_arrayed_level(0);
        data_modified = 0;
    }
    void TearDown() override {
        reset_buffer_state();
        show.cvNMRdata = nullptr;
        show.display_layout = 0;
        show.vscale = 1.0f;
        headerA = cdff_header{};
        set_alloc_failure_countdown(0);
        remove_list_owners();
    }
    // Takes a buffer from points first to last, both included, through the zoom layout, or from
    // the whole slice when first is negative. Layout 1 is put back afterwards, so a later take()
    // without arguments is not cut to the old zoom region. The result is null when no buffer could
    // be made.
    Buffer* take(int first = -1, int last = -1) {
        if (first >= 0) {
            show.display_layout = 3;
            show.zoom_x0 = first;
            show.zoom_x1 = last;
        }
        Buffer* b = add_buffer_from_spectrum(RGB(1, 2, 3), 2, 3);
        show.display_layout = 1;
        return b;
    }
    static std::vector<Buffer*> list() {
        std::vector<Buffer*> out;
        for (Buffer* b = get_buffer_list(); b; b = b->next) out.push_back(b);
        return out;
    }
    std::vector<fcomplex> data;
};

TEST_F(BuffersTest, ABufferFromTheZoomRegionCarriesItsShiftsAndTheTitle) {
    Buffer* b = take(100, 199);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(get_current_buffer(), b);
    // Both ends count, so 100..199 gives 100 points. By the fixture's axis, point 100 lies at 5 -
    // 1.00 = 4.00 ppm and point 199 at 5 - 1.99 = 3.01 ppm.
    EXPECT_EQ(b->pts, 100);
    EXPECT_DOUBLE_EQ(b->sf, 100.0);
    EXPECT_NEAR(b->startPPM, 4.0, 1e-9);
    EXPECT_NEAR(b->endPPM, 3.01, 1e-9);
    EXPECT_NEAR(b->PPMperpt, 0.01, 1e-12);
    EXPECT_EQ(b->points[0], data[100]);
    EXPECT_EQ(b->points[99], data[199]);
    EXPECT_STREQ(b->comment, "sample title");
    EXPECT_EQ(b->colour, RGB(1, 2, 3));
    EXPECT_EQ(b->penWscr, 2);
    EXPECT_EQ(b->penWprt, 3);
    EXPECT_FLOAT_EQ(b->scale, 2.0f);
    EXPECT_EQ(b->show, 1);

    // Without a spectrometer frequency there are no shifts.
    headerA.frequency[0] = 0;
    // A buffer is still made, with all 1000 points; its start and step are 0 because Hz cannot be
    // turned into ppm without a frequency.
    Buffer* c = take();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->pts, 1000);
    EXPECT_EQ(c->startPPM, 0.0);
    EXPECT_EQ(c->PPMperpt, 0.0);
}

TEST_F(BuffersTest, BaselinesRiseBy005UpTo06ThenStayAt061) {
    std::vector<float> dc;
    // The buffers stay in the list, and each new one lies 0.05 higher: the twelfth, index 11,
    // reaches 12 * 0.05 = 0.6. The next would be 0.65 but gets 0.61, as does the one after it.
    for (int i = 0; i < 14; ++i) dc.push_back(take()->dc);
    EXPECT_FLOAT_EQ(dc[0], 0.05f);
    EXPECT_FLOAT_EQ(dc[1], 0.10f);
    EXPECT_FLOAT_EQ(dc[11], 0.6f);
    EXPECT_FLOAT_EQ(dc[12], 0.61f);
    EXPECT_FLOAT_EQ(dc[13], 0.61f);
}

TEST_F(BuffersTest, NoBufferWithoutASliceOrMemory) {
    // A countdown of 1 makes the next allocation fail. The final has_buffers check shows that
    // neither failure left a half-made record in the list.
    set_alloc_failure_countdown(1);
    EXPECT_EQ(take(), nullptr);
    set_alloc_failure_countdown(0);
    show.cvNMRdata = nullptr;
    EXPECT_EQ(take(), nullptr);
    EXPECT_EQ(has_buffers(), 0);
}

// Deleting the head makes the new head current; any other its predecessor.
TEST_F(BuffersTest, DeletingPicksTheNextCurrentBuffer) {
    Buffer* a = take();
    Buffer* b = take();
    Buffer* c = take();
    // The list runs in the order of taking: a, b, c. With the tail c current, its predecessor b
    // takes over; later a, the head, is deleted and b follows as the new head.
    set_current_buffer(c);
    EXPECT_TRUE(delete_current_buffer(nullptr).ok());
    EXPECT_EQ(list(), (std::vector<Buffer*>{a, b}));
    EXPECT_EQ(get_current_buffer(), b);
    set_current_buffer(a);
    EXPECT_TRUE(delete_current_buffer(nullptr).ok());
    EXPECT_EQ(list(), (std::vector<Buffer*>{b}));
    EXPECT_EQ(get_current_buffer(), b);
    EXPECT_TRUE(delete_current_buffer(nullptr).ok());
    EXPECT_EQ(get_buffer_list(), nullptr);
    EXPECT_EQ(get_current_buffer(), nullptr);
    EXPECT_FALSE(delete_current_buffer(nullptr).ok());  // nothing left: nothing happens
}

TEST_F(BuffersTest, ValuesOnThePpmAxis) {
    Buffer* b = take(100, 199);  // 4.00 .. 3.01 ppm, real parts 101 .. 200
    struct Case {
        double ppm;
        bool inside;
        float real;
    } cases[] = {
        {4.0, true, 101.0f}, {3.995, true, 101.5f}, {3.01, true, 200.0f}, {4.5, false, 0.0f},
        {2.99, false, 0.0f}, {4.005, true, 100.5f},  // just left: index 0, fraction < 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ppm);
        int k = -1;
        double f = 0;
        EXPECT_EQ(buffer_index_at_ppm(c.ppm, *b, &k, &f), c.inside);
        // Values between points are interpolated: 3.995 ppm lies midway between 101 and 102 and
        // gives 101.5. At 4.005, half a step left of the start, the line is carried on to 100.5,
        // while 4.5 and 2.99 count as outside and give 0.
        EXPECT_NEAR(buffer_value_at_ppm(c.ppm, *b).real(), c.real, 1e-3);
    }
    // One point spans no step: nothing lies inside it.
    b->pts = 1;
    int k = -1;
    double f = 0;
    EXPECT_FALSE(buffer_index_at_ppm(4.0, *b, &k, &f));
    EXPECT_EQ(buffer_value_at_ppm(4.0, *b), fcomplex(0, 0));
}

TEST_F(BuffersTest, ArithmeticActsWhereTheBufferLies) {
    // The operations are 0 add, 1 subtract, 2 multiply and 3 divide, and they act on real and
    // imaginary parts separately. Point 150 is (151, 7) in both operands, so the product is
    // (22801, 49) and the quotient (1, 1); complex arithmetic would give a quotient of (1, 0).
    struct Case {
        int operation;
        float inside_real;  // point 150 (real 151) afterwards
        float inside_imag;
        bool outside_kept;  // else 0: the buffer is 0 there
    } cases[] = {
        {0, 302.0f, 14.0f, true},
        {1, 0.0f, 0.0f, true},
        {2, 151.0f * 151.0f, 49.0f, false},
        {3, 1.0f, 1.0f, true},  // no division by 0 outside
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        // buffer_math writes into the data, so each operation needs the original values and an
        // empty buffer list again.
        SetUp();
        take(100, 199);
        EXPECT_TRUE(buffer_math(nullptr, c.operation).ok());
        // The tolerance grows with the expected value, as 22801 has far larger rounding steps in a
        // float than 302. The constant part serves the case that expects 0.
        EXPECT_NEAR(data[150].real(), c.inside_real, std::abs(c.inside_real) * 1e-4 + 1e-3);
        EXPECT_NEAR(data[150].imag(), c.inside_imag, 1e-3);
        // Points 50 and 500 lie on either side of the buffer's 100..199. Adding or subtracting its
        // 0 there changes nothing, division leaves them as they are, and multiplication clears
        // them.
        EXPECT_EQ(data[50], c.outside_kept ? fcomplex(51.0f, 7.0f) : fcomplex(0, 0));
        EXPECT_EQ(data[500], c.outside_kept ? fcomplex(501.0f, 7.0f) : fcomplex(0, 0));
        EXPECT_EQ(data_modified, 1);
        for (const fcomplex& v : data) ASSERT_TRUE(std::isfinite(v.real()) && std::isfinite(v.imag()));
    }
}

// A buffer of the spectrum itself, on the same axis (whole, zoomed, with a carrier offset), gives
// exact results: the spectrum less itself is 0 and divided by itself 1 at every point it covers.
// Another axis (another spectrometer frequency) is interpolated.
TEST_F(BuffersTest, ArithmeticOnTheSameAxisIsExact) {
    struct axis_case {
        const char* name;
        int first, last;  // the zoom region taken; -1: all
        float offset;     // Hz
    };
    const axis_case cases[] = {
        {"whole", -1, -1, 0.0f}, {"zoomed", 137, 845, 0.0f}, {"offset carrier", 3, 999, 1234.5f}};
    for (const axis_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Subtraction and division are taken because a spectrum combined with itself then has a
        // known result at each point, 0 or 1, whatever the data are.
        for (int operation : {1, 3}) {
            SetUp();
            // Neighbouring real parts differ by up to about 370, so a buffer read slightly off its
            // point would show at once. The imaginary parts stay between 2 and 4, so the division
            // meets no 0 there.
            for (size_t i = 0; i < data.size(); ++i)
                data[i] =
                    fcomplex(1000.0f * std::sin(0.37f * float(i)) + 0.5f, 3.0f + std::cos(0.11f * float(i)));
            // Set after SetUp, which clears the header, and before the buffer is taken, so buffer
            // and spectrum share the shifted axis.
            headerA.offset[0] = c.offset;
            const std::vector<fcomplex> before = data;
            take(c.first, c.last);
            EXPECT_TRUE(buffer_math(nullptr, operation).ok());
            const size_t first = c.first < 0 ? 0 : size_t(c.first),
                         last = c.last < 0 ? data.size() - 1 : size_t(c.last);
            for (size_t i = first; i <= last; ++i) {
                const fcomplex want = operation == 1 ? fcomplex(0, 0) : fcomplex(1, 1);
                // Compared for equality and not within a tolerance: on the same axis even a
                // rounding error from interpolation counts as a failure.
                ASSERT_EQ(data[i], want) << "point " << i << " was " << before[i];
            }
            if (first > 0) {
                EXPECT_EQ(data[first - 1], before[first - 1]) << "outside the buffer";
            }
        }
    }
    // Taken at 100 MHz, combined at 200 MHz: the buffer's points lie elsewhere and are interpolated.
    SetUp();
    take();
    // At 200 MHz the same 1000 Hz span 5 ppm instead of 10. Point 600 moves from -1 to -0.5 ppm,
    // where the buffer holds 551 and not 601, so the difference is about 50 instead of 0.
    headerA.frequency[0] = 200.0f;
    EXPECT_TRUE(buffer_math(nullptr, 1).ok());
    EXPECT_NE(data[600], fcomplex(0, 0));
}

TEST_F(BuffersTest, ArithmeticAmplitudeScalesTheBuffer) {
    take()->amp = 0.5f;
    EXPECT_TRUE(buffer_math(nullptr, 0).ok());
    // Point 10 is 11, and the buffer adds half of it: 11 + 5.5 = 16.5.
    EXPECT_NEAR(data[10].real(), 11.0f * 1.5f, 1e-3);
}

TEST_F(BuffersTest, ArithmeticRefusals) {
    EXPECT_FALSE(buffer_math(nullptr, 0).ok());
    take();
    // Cleared after the buffer was taken, so the buffer has its shifts and the refusal comes from
    // the current spectrum. Both boxes are then compared in the order they appeared.
    headerA.frequency[0] = 0;
    EXPECT_FALSE(buffer_math(nullptr, 0).ok());
    EXPECT_EQ(services().box_texts(),
              (Strings{"No Current buffer for operation",
                       "Routine requires a non-zero SF value for current spectrum."}));
    EXPECT_EQ(data[0], fcomplex(1.0f, 7.0f));
    EXPECT_EQ(data_modified, 0);
}

TEST_F(BuffersTest, ScalingTheCurrentBuffer) {
    scale_current_buffer(nullptr, 1.03f);  // none: nothing
    Buffer* b = take();
    scale_current_buffer(nullptr, 1.03f);
    scale_current_buffer(nullptr, 0.97f);
    // The factors multiply up in amp: 1.03 * 0.97 = 0.9991, so one step up and one step down do
    // not return exactly to 1.
    EXPECT_FLOAT_EQ(b->amp, 1.03f * 0.97f);
}

// ---- The two-slot store ---------------------------------------------------------------------------

class SpectrumStoreTest : public BuffersTest {
   protected:
    // A level-1 set of `rows` slices of `n` points, slice r point i = (r * 100 + i, 1).
    void matrix(int rows, int n) {
        // A test may call this twice, so the earlier matrix is released first. The shown slice
        // points into it and is set to the new row 0 at the end.
        free_cvmx(cvmxSlices);
        cvmxSlices = alloc_cvmx(rows, n);
        for (int r = 0; r < rows; ++r)
            for (int i = 0; i < n; ++i) cvmxSlices[r][i] = fcomplex(float(r * 100 + i), 1.0f);
        headerA.points[0] = n;
        headerA.points[1] = rows;
        set_arrayed_level(1);
        show.cvNMRdata = cvmxSlices[0];
    }
    // The matrix goes first, while it is still owned here; the base TearDown then clears the shown
    // slice, which would otherwise point into freed memory.
    void TearDown() override {
        free_cvmx(cvmxSlices);
        cvmxSlices = nullptr;
        set_arrayed_level(0);
        BuffersTest::TearDown();
    }
};

TEST_F(SpectrumStoreTest, SumAndDifferenceOfOneSpectrum) {
    ASSERT_TRUE(store_Buffer1().ok());
    ASSERT_TRUE(store_Buffer2().ok());
    ASSERT_TRUE(combine_Buffer1_Buffer2(1).ok());
    EXPECT_EQ(data[10], fcomplex(22.0f, 14.0f));
    EXPECT_EQ(data_modified, 1);
    ASSERT_TRUE(combine_Buffer1_Buffer2(0).ok());
    // The sum has already overwritten the shown data with (22, 14), yet the difference is 0: the
    // slots hold copies of their own, and the result does not depend on what the slice holds now.
    EXPECT_EQ(data[10], fcomplex(0.0f, 0.0f));
    EXPECT_TRUE(services().box_texts().empty());
}

TEST_F(SpectrumStoreTest, Refusals) {
    struct Case {
        const char* name;
        void (*prepare)();
        const char* box;
    } cases[] = {
        {"slot 1 empty", [] {}, "Buffer1 is empty"},
        {"slot 2 empty", [] { EXPECT_TRUE(store_Buffer1().ok()); }, "Buffer2 is empty"},
        {"size changed",
         [] {
             // Both slots hold 1000 points and agree with each other; it is the current header's
             // 999 that does not fit them.
             EXPECT_TRUE(store_Buffer1().ok());
             EXPECT_TRUE(store_Buffer2().ok());
             headerA.points[0] = 999;
         },
         "Pts1d = 999\nBuffer 1 Points = 1000\n They must be equal."},
        {"level 3", [] { set_arrayed_level(3); }, "Not supported for Arrayed mode level = 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The slots are emptied as well, or the copies stored by an earlier case would keep the
        // cases for an empty slot from being refused.
        reset_buffer_store_state();
        c.prepare();
        services().reset();
        EXPECT_FALSE(combine_Buffer1_Buffer2(1).ok());
        EXPECT_EQ(services().box_texts(), Strings{c.box});
        EXPECT_EQ(data[10], fcomplex(11.0f, 7.0f));
    }
    set_arrayed_level(3);
    services().reset();
    EXPECT_FALSE(store_Buffer1().ok());
    EXPECT_EQ(services().box_texts(), Strings{"Not supported for Arrayed mode level = 3"});
}

TEST_F(SpectrumStoreTest, MatricesCombineRowByRowAndMustKeepTheirSlices) {
    EXPECT_TRUE(store_Buffer1().ok());  // a level-0 copy, kept beside the matrices
    matrix(3, 4);
    ASSERT_TRUE(store_Buffer1().ok());
    ASSERT_TRUE(store_Buffer2().ok());
    ASSERT_TRUE(combine_Buffer1_Buffer2(1).ok());
    // Both slots hold the same matrix, so row 2, point 3 doubles from (203, 1) to (406, 2).
    EXPECT_EQ(cvmxSlices[2][3], fcomplex(406.0f, 2.0f));

    // More slices than the slots hold: refused rather than read past their rows.
    matrix(5, 4);
    services().reset();
    EXPECT_FALSE(combine_Buffer1_Buffer2(1).ok());
    EXPECT_EQ(services().box_texts(), Strings{"Slices = 5\nBuffer 1 Slices = 3\n They must be equal."});
    // The refusal leaves the data alone: row 4, point 3 still holds 4 * 100 + 3.
    EXPECT_EQ(cvmxSlices[4][3], fcomplex(403.0f, 1.0f));

    // Back at level 0 the vectors are still there.
    free_cvmx(cvmxSlices);
    // Set to null because TearDown frees the matrix again.
    cvmxSlices = nullptr;
    set_arrayed_level(0);
    headerA.points[0] = 1000;
    show.cvNMRdata = data.data();
    // Slot 2 is stored anew but slot 1 is not, so the zero difference below shows that its vector
    // from the start of the test outlived the matrix stored after it.
    EXPECT_TRUE(store_Buffer2().ok());
    ASSERT_TRUE(combine_Buffer1_Buffer2(0).ok());
    EXPECT_EQ(data[3], fcomplex(0, 0));
}

// ---- Sections of type-3 files -------------------------------------------------------------------------

std::FILE* file_of(const std::string& bytes) {
    // Gives the bytes as a temporary file positioned at its start. The caller closes it, which
    // also removes it.
    std::FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    return f;
}

// Runs a section writer and returns its bytes. The size is read from the file position, so the
// writer must leave it at the end of what it wrote; a return value other than 1 fails the test.
std::string written(int (*write)(std::FILE*)) {
    std::FILE* f = std::tmpfile();
    EXPECT_EQ(write(f), 1);
    std::string out(static_cast<size_t>(std::ftell(f)), '\0');
    std::rewind(f);
    EXPECT_EQ(std::fread(out.data(), 1, out.size(), f), out.size());
    std::fclose(f);
    return out;
}

// Reads the lines of `text` as the header reader hands them over (what follows "##$BUFFER=").
void read_lines(const std::string& text) {
    size_t at = 0;
    while (at < text.size()) {
        // A last line without a newline runs to the end of the text, and stepping one past it ends
        // the loop.
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        const std::string key = "##$BUFFER=";
        if (strncasecmp(line.c_str(), key.c_str(), key.size()) != 0) continue;
        // The reader takes a char pointer to a terminated string, so it gets its own writable copy
        // of the rest of the line. Written lines end in CR LF, and their CR stays in that copy.
        std::vector<char> rest(line.begin() + static_cast<long>(key.size()), line.end());
        rest.push_back('\0');
        read_buffer_keyword(rest.data());
    }
}

// As the reader of a file does: the list cleared at the first line, the blocks afterwards.
void read_back(const std::string& lines, const std::string& blocks) {
    clear_buffers();
    set_buffer_data_pending(0);
    set_buffer_data_pending(1);
    // The lines come before the blocks because the blocks are bare points: how many belong to each
    // buffer is known from its pts line alone.
    read_lines(lines);
    std::FILE* f = std::tmpfile();
    std::fwrite(blocks.data(), 1, blocks.size(), f);
    std::rewind(f);
    EXPECT_EQ(read_buffer_data(f), 1);
    std::fclose(f);
}

TEST_F(BuffersTest, TheLinesOfOneBuffer) {
    Buffer* b = take(0, 2);
    // Probes two characters that could upset a line: the tab is dropped on writing, and the equals
    // sign is kept although it also separates the fields.
    std::snprintf(b->comment, sizeof b->comment, "%s", "a=b\tc");
    b->colour = RGB(255, 128, 0);
    EXPECT_EQ(written(write_buffer_keywords),
              "##$BUFFER=0=comment=a=bc\r\n"
              "##$BUFFER=0=pts=3\r\n"
              "##$BUFFER=0=sf=      1.000000000000E+02\r\n"
              "##$BUFFER=0=startPPM=      5.000000000000E+00\r\n"
              "##$BUFFER=0=endPPM=      4.980000000000E+00f\r\n"
              "##$BUFFER=0=PPMperpt=      1.000000000000E-02f\r\n"
              "##$BUFFER=0=color=255=128=0\r\n"
              "##$BUFFER=0=penWscr=2\r\n"
              "##$BUFFER=0=penWprt=3\r\n"
              "##$BUFFER=0=amp=1.000000\r\n"
              "##$BUFFER=0=scale=2.000000\r\n"
              "##$BUFFER=0=dc=0.050000\r\n"
              "##$BUFFER=0=show=1\r\n"
              "##$BUFFER=0=offsety=0.250000\r\n"
              "##$BUFFER=0=transparent=0\r\n");
    // The data section is the three points and nothing else, with no count or header around them.
    EXPECT_EQ(written(write_buffer_data).size(), 3 * sizeof(fcomplex));
}

TEST_F(BuffersTest, ABufferWithoutPointsIsLeftOutAndTheRestReadBack) {
    Buffer* a = take(0, 2);
    Buffer* empty = take(0, 2);
    Buffer* c = take(10, 13);
    // Points and count are cleared together, so the record stays in the list as a consistent
    // buffer of 0 points.
    free_cvector(&empty->points);
    empty->pts = 0;
    std::snprintf(a->comment, sizeof a->comment, "%s", "x = 1 == y");
    a->amp = 2.5f;
    a->show = 0;
    a->transparent = 1;
    c->colour = RGB(10, 20, 30);
    c->offsety = 1.5f;
    const std::string lines = written(write_buffer_keywords);
    const std::string blocks = written(write_buffer_data);
    EXPECT_NE(lines.find("##$BUFFER=0=comment="), std::string::npos);
    // The number in a line is the buffer's place in the list, so leaving out the empty one makes a
    // gap from 0 to 2. The blocks hold 3 + 4 = 7 points.
    EXPECT_EQ(lines.find("##$BUFFER=1="), std::string::npos);
    EXPECT_NE(lines.find("##$BUFFER=2=comment="), std::string::npos);
    EXPECT_EQ(blocks.size(), 7 * sizeof(fcomplex));

    // This clears the list, so a, empty and c no longer point to buffers; from here on the records
    // come from list().
    read_back(lines, blocks);
    const auto read = list();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(get_current_buffer(), read[1]);
    EXPECT_STREQ(read[0]->comment, "x = 1 == y");
    EXPECT_FLOAT_EQ(read[0]->amp, 2.5f);
    EXPECT_EQ(read[0]->show, 0);
    EXPECT_EQ(read[0]->transparent, 1);
    // The written endPPM and PPMperpt values carry a trailing f, which must not disturb reading
    // the number.
    EXPECT_NEAR(read[0]->endPPM, 4.98, 1e-12);
    EXPECT_NEAR(read[0]->PPMperpt, 0.01, 1e-12);
    EXPECT_EQ(read[1]->colour, RGB(10, 20, 30));
    EXPECT_FLOAT_EQ(read[1]->offsety, 1.5f);
    ASSERT_EQ(read[1]->pts, 4);
    // The second buffer was taken from points 10..13, so its index 3 is data point 13. A block
    // read from the wrong place would show here.
    EXPECT_EQ(read[1]->points[3], data[13]);
    EXPECT_EQ(read[1]->pen_style, 0);
    EXPECT_EQ(get_buffer_data_pending(), 0);
}

TEST_F(BuffersTest, LinesTheReaderPassesOverOrMends) {
    read_lines(
        "##$BUFFER=0=pts=5\n"  // before any comment: nothing to apply it to
        "##$buffer=0=COMMENT=first\n"
        "##$BUFFER=0=Transparent=-3\n"
        "##$BUFFER=0=color=1=2\n"  // one part missing
        "##$BUFFER=0=Amp\n"        // no value
        "##$BUFFER=0=nonsense=4\n"
        "##$BUFFER=1=comment=second\n"
        "##$BUFFER=1=transparent=7\n"
        "##$BUFFER=1=pts=-4\n"
        "##$BUFFER=2=comment=" +
        std::string(300, 'c') +
        "\n"
        "##$BUFFER=2=pts=8\n"
        "##$BUFFER=2=pts=2\n");  // a repeated count replaces the storage
    const auto read = list();
    // Each comment line opens a record, so three remain. The pts line ahead of the first comment
    // made none, and keywords match in either case.
    ASSERT_EQ(read.size(), 3u);
    EXPECT_STREQ(read[0]->comment, "first");
    EXPECT_EQ(read[0]->pts, 0);
    // The flag is brought into 0..1: -3 becomes 0 here, and 7 becomes 1 in the second record.
    EXPECT_EQ(read[0]->transparent, 0);
    EXPECT_EQ(read[0]->colour, RGB(0, 0, 0));
    EXPECT_FLOAT_EQ(read[0]->amp, 1.0f);
    EXPECT_EQ(read[1]->transparent, 1);
    // A negative count is taken as 0, so this record gets no storage and expects no points from
    // the blocks.
    EXPECT_EQ(read[1]->pts, 0);
    EXPECT_EQ(read[1]->points, nullptr);
    EXPECT_EQ(std::string(read[2]->comment), std::string(127, 'c'));
    EXPECT_EQ(read[2]->pts, 2);
    // Storage comes with the blocks.
    std::FILE* f = file_of(std::string(2 * sizeof(fcomplex), '\0'));
    set_buffer_data_pending(1);
    // Two points are enough for the whole list, as the first two records have a count of 0 and the
    // third kept its last count, 2, not 8.
    EXPECT_EQ(read_buffer_data(f), 1);
    std::fclose(f);
    EXPECT_NE(read[2]->points, nullptr);
}

// A count larger than the rest of the file fails the read before anything is allocated for it.
TEST_F(BuffersTest, ACountTheFileCannotHoldFailsTheRead) {
    read_lines("##$BUFFER=0=comment=big\n##$BUFFER=0=pts=2000000000\n");
    set_buffer_data_pending(1);
    // Two billion points of 8 bytes would need 16 billion bytes, and the file has 64. The read
    // fails without storage and without a box, unlike the failed allocation below.
    std::FILE* f = file_of(std::string(64, '\0'));
    EXPECT_EQ(read_buffer_data(f), 0);
    std::fclose(f);
    EXPECT_EQ(get_buffer_list()->points, nullptr);
    EXPECT_TRUE(services().box_texts().empty());

    // Memory that cannot be had is reported.
    clear_buffers();
    set_buffer_data_pending(1);
    read_lines("##$BUFFER=0=comment=small\n##$BUFFER=0=pts=2\n");
    f = file_of(std::string(2 * sizeof(fcomplex), '\0'));
    // Set just before the read, with a file that holds both points, so the failure can come from
    // the allocation and not from the size of the file.
    set_alloc_failure_countdown(1);
    EXPECT_EQ(read_buffer_data(f), 0);
    set_alloc_failure_countdown(0);
    std::fclose(f);
    EXPECT_EQ(services().box_texts(), Strings{"Failed to allocate memory for buffer data"});

    // A file that ends inside a block fails too.
    read_back("", "");
    clear_buffers();
    set_buffer_data_pending(1);
    read_lines("##$BUFFER=0=comment=short\n##$BUFFER=0=pts=4\n");
    f = std::tmpfile();
    // Three points are written where the pts line announces four, so 24 of the 32 bytes needed are
    // there.
    std::fwrite(data.data(), sizeof(fcomplex), 3, f);
    std::rewind(f);
    EXPECT_EQ(read_buffer_data(f), 0);
    std::fclose(f);
}

}  // namespace
