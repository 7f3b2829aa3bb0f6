// The reordering edits: shifts, real/imaginary exchanges, interleaving, reversal along every
// dimension, the PairWise exchanges and the byte-order repairs, on the levels each serves, with
// their replies and refusals.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "data/byte_order.h"
#include "data/point_swaps.h"
#include "processing/reorder.h"
#include "test_ft_dataset.h"

using kavo_test::FtDataSetTest;
using kavo_test::row_values;
using kavo_test::services;

namespace {

// The points count from 1, so a 0 in a shifted result can only be a point the shift uncovered, and
// each value tells where it came from.
row_values one_to(int n) {
    row_values v;
    for (int i = 1; i <= n; ++i) v.emplace_back(float(i), 0.0f);
    return v;
}

row_values reals(std::initializer_list<float> values) {
    row_values v;
    for (float x : values) v.emplace_back(x, 0.0f);
    return v;
}

// Fixture that keeps a copy of the rows each time a data set is made, so a test can run commands
// and compare with original(). Its make and make_1D hide the base class's functions of those
// names: the form of make that takes a fill function cannot be called unqualified from here.
class Reorder : public FtDataSetTest {
   protected:
    // The data set as made, B vectors of pairs included.
    void make(int level, long n1, long n2 = 1, long n3 = 1, long n4 = 1) {
        FtDataSetTest::make(level, n1, n2, n3, n4);
        before_ = rows();
    }
    void make_1D(const row_values& points) {
        FtDataSetTest::make_1D(points);
        before_ = rows();
    }
    const std::vector<row_values>& original() const { return before_; }

    // Runs a handler on "<command> <words>" as the interpreter would.
    int typed(command_handler handler, const char* line) {
        // Boxes, redraws, the reply and data_modified are cleared first, so that what a test reads
        // afterwards belongs to this one command. A test that types two lines therefore sees the
        // traces of the second only.
        services().reset();
        data_modified = 0;
        return run(handler, line);
    }
    static std::string reply() { return services().command_line; }

   private:
    // Taken when the data set is made and not touched by commands, so it still holds the starting
    // values after several of them.
    std::vector<row_values> before_;
};

}  // namespace

// ---- Shifts ---------------------------------------------------------------------------------------

TEST_F(Reorder, ShiftsMoveEveryPointAndZeroWhatTheyUncover) {
    // A shift is accepted from 1 to one less than the vector's length: with 8 points, RS 7 leaves
    // just the first value at the far end, and LS 8 is refused. A missing number means 1. A
    // question mark answers with the usage and result 2, whereas a bad number gives 0.
    struct Case {
        const char* line;
        int result;
        row_values after;
        const char* reply;
    } cases[] = {
        {"LS", 1, reals({2, 3, 4, 5, 6, 7, 8, 0}), ""},
        {"RS", 1, reals({0, 1, 2, 3, 4, 5, 6, 7}), ""},
        {"LS 3", 1, reals({4, 5, 6, 7, 8, 0, 0, 0}), ""},
        {"RS 7", 1, reals({0, 0, 0, 0, 0, 0, 0, 1}), ""},
        {"LS 8", 0, one_to(8), "  illegal argument for the number of left shifts to do."},
        {"LS 0", 0, one_to(8), "  illegal argument for the number of left shifts to do."},
        {"RS -1", 0, one_to(8), "  illegal argument for the number of right shifts to do."},
        {"RS x", 0, one_to(8), "  illegal argument for the number of right shifts to do."},
        {"LS ?", 2, one_to(8), "  USAGE: LS <Number of points to shift, default is one"},
        {"RS /?", 2, one_to(8), "  USAGE: RS <Number of points to shift, default is one"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Made anew for each case, because an accepted shift has changed the vector.
        make_1D(one_to(8));
        const bool left = c.line[0] == 'L';
        EXPECT_EQ(typed(left ? do_left_shift : do_right_shift, c.line), c.result);
        EXPECT_EQ(current(), c.after);
        EXPECT_EQ(reply(), c.reply);
        EXPECT_EQ(data_modified, c.result == 1 ? 1 : 0);
        EXPECT_EQ(services().redraws, c.result == 1 ? 1 : 0);
    }
}

TEST_F(Reorder, ShiftsServeLevelsUpTo3AndRefuseLevel4Once) {
    // Three slices in two planes: the shift has to reach each row of the cube, not just the
    // current vector.
    make(LEVEL_3D, 8, 3, 2);
    EXPECT_EQ(typed(do_left_shift, "LS 2"), 1);
    const auto after = rows();
    for (size_t r = 0; r < after.size(); ++r) {
        // The expected row is the original without its first two points, filled up with zeros to 8
        // again.
        row_values want(original()[r].begin() + 2, original()[r].end());
        want.resize(8, fcomplex(0, 0));
        EXPECT_EQ(after[r], want);
    }
    // The shift of 5 would be in range for 8 points, so the refusal comes from the level alone.
    // One box is expected for the whole data set rather than one for each row.
    make(LEVEL_4D, 8, 2, 2, 2);
    EXPECT_EQ(typed(do_right_shift, "RS 5"), 0);
    EXPECT_EQ(rows(), original());
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Right Shift not supported in Arrayed mode level 4"});
    // typed() had set this to 0, so the command marks the data modified even though it refused and
    // the rows are unchanged.
    EXPECT_EQ(data_modified, 1);
}

// ---- Real and imaginary parts ----------------------------------------------------------------------

TEST_F(Reorder, RealImaginaryExchangeTwiceRestoresAndLevel4IsRefused) {
    for (int level : {LEVEL_NONE, LEVEL_COMPLEX, LEVEL_PAIRWISE, LEVEL_3D}) {
        SCOPED_TRACE(level);
        make(level, 6, 3, 2);
        typed(do_swap_re_im, "RI");
        const auto once = rows();
        for (size_t r = 0; r < once.size(); ++r)
            for (size_t i = 0; i < once[r].size(); ++i)
                EXPECT_EQ(once[r][i], fcomplex(original()[r][i].imag(), original()[r][i].real()));
        // The exchange is its own inverse, so a second run has to give back the exact starting
        // values.
        typed(do_swap_re_im, "RI");
        EXPECT_EQ(rows(), original());
        EXPECT_EQ(services().wait_cursor_depth, 0);
    }
    make(LEVEL_4D, 6, 2, 2, 2);
    typed(do_swap_re_im, "RI");
    EXPECT_EQ(rows(), original());
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"Swap Reals and Imags not supported in Arrayed mode level 4"});
}

// ---- Interleaving ----------------------------------------------------------------------------------

TEST_F(Reorder, ShuffleInterleavesAndUnshuffleRestoresOnEveryLevel) {
    // The smallest case: one complex point becomes two real ones, (1, 2) giving 1 and then 2, each
    // with imaginary part 0. The mode of dimension 1 drops to 0 with it, and unshuffle sets it
    // back to 1.
    make_1D({fcomplex(1, 2)});
    ASSERT_EQ(typed(do_shuffle, "shuffle"), 1);
    EXPECT_EQ(current(), (row_values{fcomplex(1, 0), fcomplex(2, 0)}));
    EXPECT_EQ(headerA.acquisition_mode[0], 0);
    for (int level : {LEVEL_NONE, LEVEL_COMPLEX, LEVEL_PAIRWISE, LEVEL_3D, LEVEL_4D}) {
        SCOPED_TRACE(level);
        make(level, 5, 3, 2, 2);
        // Start away from the first vector, so that the check for slice_index 0 below shows that
        // the commands moved the position back.
        slice_index = 1;
        point_to_current();
        ASSERT_EQ(typed(do_shuffle, "shuffle"), 1);
        EXPECT_EQ(headerA.points[0], 10);
        EXPECT_EQ(headerA.acquisition_mode[0], 0);
        ASSERT_EQ(typed(do_unshuffle, "unshuffle"), 1);
        EXPECT_EQ(headerA.points[0], 5);
        EXPECT_EQ(headerA.acquisition_mode[0], 1);
        EXPECT_EQ(rows(), original());
        // The first vector is current, and the position says so.
        EXPECT_EQ(show.cvNMRdata, level == LEVEL_NONE ? cvmxSlices[0] : row_of(level, 0, 0, 0, 0));
        if (level != LEVEL_NONE) {
            EXPECT_EQ(slice_index, 0);
        }
        EXPECT_EQ(services().wait_cursor_depth, 0);
    }
}

// Neighbouring real parts are paired: 1 and 2 become (1, 2), while the 3 has no partner and is
// dropped, so 3 points give 3 / 2 = 1. The imaginary parts 7, 8 and 9 must not appear in the
// result.
TEST_F(Reorder, UnshuffleDropsAnOddLastPointAndReadsOnlyRealParts) {
    make_1D({fcomplex(1, 7), fcomplex(2, 8), fcomplex(3, 9)});
    ASSERT_EQ(typed(do_unshuffle, "unshuffle"), 1);
    EXPECT_EQ(current(), (row_values{fcomplex(1, 2)}));
    EXPECT_EQ(headerA.points[0], 1);
}

TEST_F(Reorder, InterleavingRefusalsChangeNothing) {
    struct Case {
        const char* line;
        int result;
        const char* reply;
        long fail_allocation;
    } cases[] = {
        {"shuffle x", 0, "  - USAGE: shuffle - interleaves real and imag into one file", 0},
        {"unshuffle =x", 0, "  - USAGE: unshuffle - takes interleaved data and makes real and imag pairs", 0},
        {"shuffle", 0, "", 1},
        {"unshuffle", 0, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        make(LEVEL_COMPLEX, 6, 4);
        // Set after make(), so that the failure hits an allocation of the command and not one of
        // the setup. It is put back to 0 straight after the command, before rows() and the other
        // checks run.
        set_alloc_failure_countdown(c.fail_allocation);
        const bool un = c.line[0] == 'u';
        EXPECT_EQ(typed(un ? do_unshuffle : do_shuffle, c.line), c.result);
        set_alloc_failure_countdown(0);
        // A failed allocation gives result 0 with an empty reply and no box; only a wrong argument
        // gets the usage line.
        EXPECT_EQ(reply(), c.reply);
        EXPECT_EQ(headerA.points[0], 6);
        EXPECT_EQ(headerA.acquisition_mode[0], 1);
        EXPECT_EQ(rows(), original());
        EXPECT_TRUE(services().boxes.empty());
        EXPECT_EQ(services().wait_cursor_depth, 0);
    }
}

// ---- Reversal -------------------------------------------------------------------------------------

TEST_F(Reorder, SpectrumReverseReversesAlongTheDimensionItNames) {
    struct Case {
        const char* line;
        int level;
        long n2, n3, n4;
        // Where the point at (cube, plane, slice, index) of the result came from.
        std::function<bool(const std::vector<row_values>& before, const std::vector<row_values>& after)>
            check;
    };
    // Rows are walked cube by cube, plane by plane, slice by slice (and A, B at level 2).
    auto row = [](long c, long p, long j, long n2, long n3) { return size_t((c * n3 + p) * n2 + j); };
    // The slice, plane and cube cases with an odd count along the reversed dimension also cover
    // the middle one, which has to stay where it is.
    const Case cases[] = {
        {"SR", LEVEL_4D, 2, 2, 2,
         [](const auto& b, const auto& a) {
             // Without a dimension the points inside each row are reversed and the rows keep their
             // places, here on level 4, which the shifts refuse.
             for (size_t r = 0; r < b.size(); ++r)
                 if (a[r] != row_values(b[r].rbegin(), b[r].rend())) return false;
             return true;
         }},
        {"SR 2D", LEVEL_COMPLEX, 5, 1, 1,
         [&](const auto& b, const auto& a) {
             for (long j = 0; j < 5; ++j)
                 if (a[row(0, 0, j, 5, 1)] != b[row(0, 0, 4 - j, 5, 1)]) return false;
             return true;
         }},
        {"SR 2D", LEVEL_PAIRWISE, 3, 1, 1,
         [](const auto& b, const auto& a) {
             // At level 2 slice j holds rows 2j and 2j + 1. The pair moves as a unit: with 3
             // slices, rows 0 and 1 come from rows 4 and 5 in that order, so the two halves are
             // not exchanged.
             for (long j = 0; j < 3; ++j)
                 for (long h = 0; h < 2; ++h)
                     if (a[size_t(2 * j + h)] != b[size_t(2 * (2 - j) + h)]) return false;
             return true;
         }},
        {"SR 3D", LEVEL_3D, 2, 3, 1,
         [&](const auto& b, const auto& a) {
             // With 2 slices to a plane and 3 planes, row 1 (plane 0, slice 1) comes from row 5
             // (plane 2, slice 1): the slice number stays the same.
             for (long p = 0; p < 3; ++p)
                 for (long j = 0; j < 2; ++j)
                     if (a[row(0, p, j, 2, 3)] != b[row(0, 2 - p, j, 2, 3)]) return false;
             return true;
         }},
        {"SpectrumReverse 4D", LEVEL_4D, 2, 2, 3,
         [&](const auto& b, const auto& a) {
             // Whole cubes of 2 x 2 rows change places: rows 0 to 3 come from rows 8 to 11, and
             // rows 4 to 7 stay. The line also uses the long form of the command's name.
             for (long c = 0; c < 3; ++c)
                 for (long p = 0; p < 2; ++p)
                     for (long j = 0; j < 2; ++j)
                         if (a[row(c, p, j, 2, 2)] != b[row(2 - c, p, j, 2, 2)]) return false;
             return true;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " level " + std::to_string(c.level));
        make(c.level, 4, c.n2, c.n3, c.n4);
        EXPECT_EQ(typed(do_spectrum_reverse, c.line), 1);
        EXPECT_TRUE(c.check(original(), rows()));
        EXPECT_EQ(data_modified, 1);
        EXPECT_TRUE(services().boxes.empty());
    }
}

TEST_F(Reorder, SpectrumReverseRefusalsLeaveTheDataButMarkThemModified) {
    struct Case {
        const char* line;
        int level;
        int result;
        const char* box;
        const char* reply;
    } cases[] = {
        {"SR 2D", LEVEL_NONE, 0, "SR in 2nd dimension not supported in Arrayed mode level 0", ""},
        {"SR 3D", LEVEL_PAIRWISE, 0, "SR in 3rd dimension not supported in Arrayed mode level 2", ""},
        {"SR 4D", LEVEL_3D, 0, "SR in 4th dimension not supported in Arrayed mode level 3", ""},
        {"SR x", LEVEL_COMPLEX, 0, nullptr, "  USAGE: SR [1D / 2D / 3D / 4D"},
        {"SR ?", LEVEL_COMPLEX, 0, nullptr, "  USAGE: SR [1D / 2D / 3D / 4D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        make(c.level, 4, 3, 2);
        EXPECT_EQ(typed(do_spectrum_reverse, c.line), c.result);
        EXPECT_EQ(rows(), original());
        EXPECT_EQ(services().box_texts(),
                  c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
        EXPECT_EQ(reply(), c.reply);
        // The two kinds of refusal differ. A dimension the level lacks shows a box, marks the data
        // modified and redraws; a wrong word or a question mark only writes the usage and does
        // neither.
        EXPECT_EQ(data_modified, c.box ? 1 : 0);
        EXPECT_EQ(services().redraws, c.box ? 1 : 0);
    }
}

// ---- PairWise exchanges -----------------------------------------------------------------------------

TEST_F(Reorder, PairWiseExchangesUndoThemselves) {
    // Only the plain exchange is remembered in ab_switched. "AB zero" takes it back when it is set
    // and does nothing when it is not. The exchanges of single parts leave it at 0 and are undone
    // by repeating them, also under their second name: "real" and "ArBr" are the same exchange, as
    // are "imag" and "AiBi".
    struct Case {
        std::vector<const char*> lines;
        bool restored;
        int switched;  // ab_switched afterwards
    } cases[] = {
        {{"SwitchAB", "SwitchAB"}, true, 0}, {{"AB"}, false, 1},
        {{"AB", "AB zero"}, true, 0},        {{"AB 0"}, true, 0},
        {{"AB ArBi", "AB ArBi"}, true, 0},   {{"AB AiBr", "AB AiBr"}, true, 0},
        {{"AB real", "AB ArBr"}, true, 0},   {{"AB imag", "AB AiBi"}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.back());
        make(LEVEL_PAIRWISE, 4, 3);
        // ab_switched is a global, so the result of an earlier case must not carry over into this
        // one.
        ab_switched = 0;
        for (const char* line : c.lines) EXPECT_EQ(typed(do_switch_AB, line), 1);
        EXPECT_EQ(rows() == original(), c.restored);
        EXPECT_EQ(ab_switched, c.switched);
        // These exchanges leave data_modified at 0 even when the rows have changed.
        EXPECT_EQ(data_modified, 0);
    }
    make(LEVEL_PAIRWISE, 2, 1);
    typed(do_switch_AB, "AB ArBi");
    // Row 0 is A and row 1 is B. The real part of A and the imaginary part of B trade places,
    // while A's imaginary and B's real part stay.
    const auto& before = original();
    EXPECT_EQ(rows()[0][0], fcomplex(before[1][0].imag(), before[0][0].imag()));
    EXPECT_EQ(rows()[1][0], fcomplex(before[1][0].real(), before[0][0].real()));
}

// "AB zero" with nothing switched counts as done, result 1, but gives no reply and no redraw. The
// other two are refused with a reply.
TEST_F(Reorder, PairWiseExchangeRepliesAndTheQuietZero) {
    struct Case {
        int level;
        const char* line;
        int result;
        const char* reply;
        int redraws;
    } cases[] = {
        {LEVEL_COMPLEX, "SwitchAB", 0, "  - SwitchAB works only in PairWise Complex Arrayed Mode", 0},
        {LEVEL_PAIRWISE, "AB swap", 0, "  - Illegal argument in SwitchAB command.", 0},
        {LEVEL_PAIRWISE, "AB zero", 1, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        make(c.level, 4, 3);
        EXPECT_EQ(typed(do_switch_AB, c.line), c.result);
        EXPECT_EQ(reply(), c.reply);
        EXPECT_EQ(services().redraws, c.redraws);
        EXPECT_EQ(rows(), original());
    }
}

// ---- Byte order ------------------------------------------------------------------------------------

TEST_F(Reorder, ByteSwapTwiceRestoresOnItsLevelsAndRefusesTheOthers) {
    for (int level : {LEVEL_NONE, LEVEL_COMPLEX, LEVEL_3D}) {
        SCOPED_TRACE(level);
        make(level, 5, 3, 2);
        EXPECT_TRUE(byte_swap_command().ok());
        EXPECT_NE(rows(), original());
        // The expected value is worked out from the bits of the stored float. The comparison is
        // between floats, so the first value must be one whose reversed bytes do not make a NaN,
        // which would equal nothing.
        EXPECT_EQ(rows()[0][0].real(), swap_float(std::bit_cast<uint32_t>(original()[0][0].real())));
        EXPECT_TRUE(byte_swap_command().ok());
        EXPECT_EQ(rows(), original());
    }
    for (int level : {LEVEL_PAIRWISE, LEVEL_4D}) {
        SCOPED_TRACE(level);
        make(level, 5, 2, 2, 2);
        EXPECT_EQ(byte_swap_command().end(), ending::refused);
        EXPECT_EQ(rows(), original());
        EXPECT_EQ(services().box_texts(),
                  std::vector<std::string>{"Byte Swap not supported in Arrayed Mode level " +
                                           std::to_string(level)});
    }
}

TEST_F(Reorder, HalvesExchangeOfIntegerValues) {
    // Each part is cut to a 32-bit integer, its 16-bit halves change places and the result is
    // stored as a float. 1 is 0x00000001 and becomes 0x00010000 = 65536; -1 has all bits set and
    // stays -1; 32767.9 is cut to 32767 first. 3e9 is held at 0x7FFFFFFF, which gives 0xFFFF7FFF =
    // -32769.
    make_1D({fcomplex(1, -1), fcomplex(65536, 0), fcomplex(-65535, 32767.9f), fcomplex(3e9f, -3e9f)});
    EXPECT_TRUE(vax_swap_command().ok());
    EXPECT_EQ(current(), (row_values{fcomplex(65536, -1), fcomplex(1, 0),
                                     fcomplex(float(int32_t(0x0001FFFF)), float(int32_t(0x7FFF0000))),
                                     // held at INT32_MAX and INT32_MIN before the exchange
                                     fcomplex(float(int32_t(0xFFFF7FFF)), float(int32_t(0x00008000)))}));
    // A NaN would come out as a silent 0: the exchange is refused with the count.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    make_1D({fcomplex(1, -1), fcomplex(nan, 1e30f)});
    // The command is called directly and not through typed(), so the boxes have to be cleared here
    // for the count of one below.
    services().reset();
    EXPECT_FALSE(vax_swap_command().ok());
    // Compared as bytes, because a NaN is unequal to itself and a comparison of the points would
    // fail on unchanged data.
    EXPECT_EQ(std::memcmp(current().data(), original()[0].data(), 2 * sizeof(fcomplex)), 0);
    ASSERT_EQ(services().box_texts().size(), 1u);
    // Only the start of the message is checked: rfind with position 0 returns 0 exactly when the
    // text begins with these words.
    EXPECT_EQ(services().box_texts()[0].rfind("BV would change 1 points between finite numbers and NaN", 0),
              0u)
        << services().box_texts()[0];
    // The way back is exact only if the exchanged integer fits the 24 significant bits of a float,
    // as it does for these values: 12345 becomes 0x30390000 and returns. A value such as 100001
    // would become 0x86A10001 and lose its low bits.
    make_1D({fcomplex(1, -1), fcomplex(-65535, 65535), fcomplex(12345, 54321)});
    EXPECT_TRUE(vax_swap_command().ok());
    EXPECT_TRUE(vax_swap_command().ok());
    EXPECT_EQ(current(), original()[0]);
}

TEST_F(Reorder, SwapReImForTheTranslators) {
    row_values v{fcomplex(1, 2), fcomplex(-3, 4)};
    // Works in place on a bare buffer, and the count is in complex points, not in floats.
    swap_re_im(v.data(), 2);
    EXPECT_EQ(v, (row_values{fcomplex(2, 1), fcomplex(4, -3)}));
}
