// Edits across slices: invert on the levels it serves, the INADEQUATE addition about the offset
// diagonal, and Interleave of two 2D files read from disk.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "data/file.h"
#include "processing/slice_edits.h"
#include "test_edit_fixture.h"

using kavo_test::data_rows;
using kavo_test::EditTest;
using kavo_test::row_values;
using kavo_test::services;

namespace {

using Strings = std::vector<std::string>;

class SliceEdits : public EditTest {};

// The rows with `change` applied to each row whose slice `pick` accepts. Rows come in walking
// order: `per_slice` rows to a slice (2 at level 2), `slices` slices to a plane.
template <class Pick, class Change>
data_rows changed(data_rows rows, long slices, long per_slice, Pick pick, Change change) {
    for (size_t r = 0; r < rows.size(); ++r) {
        const long slice = long(r) / per_slice % slices;
        if (!pick(slice)) continue;
        for (fcomplex& v : rows[r]) v = change(v);
    }
    return rows;
}

fcomplex negated(fcomplex v) {
    return -v;
}
fcomplex real_negated(fcomplex v) {
    return {-v.real(), v.imag()};
}
fcomplex imag_negated(fcomplex v) {
    return {v.real(), -v.imag()};
}
bool even_index(long s) {
    return s % 2 == 0;
}
bool odd_index(long s) {
    return s % 2 == 1;
}
bool every(long) {
    return true;
}

}  // namespace

// ---- invert -------------------------------------------------------------------------------------

TEST_F(SliceEdits, InvertNegatesAlternateSlicesOrOnePartOnEachLevel) {
    struct Case {
        const char* line;
        int level;
        long planes;
        bool (*pick)(long);
        fcomplex (*change)(fcomplex);
    } cases[] = {
        {"invert odd", LEVEL_COMPLEX, 1, even_index, negated},
        {"invert EVEN", LEVEL_COMPLEX, 1, odd_index, negated},
        {"invert real", LEVEL_COMPLEX, 1, every, real_negated},
        {"invert Imag", LEVEL_COMPLEX, 1, every, imag_negated},
        {"invert odd", LEVEL_PAIRWISE, 1, even_index, negated},
        {"invert even", LEVEL_PAIRWISE, 1, odd_index, negated},
        {"invert imag", LEVEL_PAIRWISE, 1, every, imag_negated},
        {"invert odd", LEVEL_3D, 2, even_index, negated},
        {"invert real", LEVEL_3D, 2, every, real_negated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << " at level " << c.level);
        make(c.level, 4, 3, c.planes);
        EXPECT_EQ(typed(do_invert, c.line), 1);
        const long per_slice = c.level == LEVEL_PAIRWISE ? 2 : 1;
        EXPECT_EQ(rows(), changed(original(), 3, per_slice, c.pick, c.change));
        EXPECT_EQ(services().redraws, 1);
        EXPECT_EQ(data_modified, 0);
    }
}

TEST_F(SliceEdits, InvertRefusesWithItsUsageOrAFailureReply) {
    struct Case {
        const char* line;
        int level;
        long slices;
        const char* reply;
        Strings boxes;
    } cases[] = {
        {"invert", LEVEL_COMPLEX, 3, " - Usage: invert [odd]/[even]/[real]/[imag]", {}},
        {"invert sideways", LEVEL_COMPLEX, 3, " - invert: \"sideways\" is not odd, even, real or imag.", {}},
        {"invert real more", LEVEL_COMPLEX, 3, "   invert real: one word too many, \"more\"", {}},
        {"invert odd",
         LEVEL_NONE,
         3,
         " - Failed odd slice inverting routine",
         {"Invert [odd] not supported in Arrayed Mode level 0"}},
        {"invert imag",
         LEVEL_4D,
         3,
         " - Failed imaginary part inverting routine",
         {"Invert [imag] not supported in Arrayed Mode level 4"}},
        {"invert even", LEVEL_COMPLEX, 1, " - Failed even slice inverting routine", {}},
        {"invert imag", LEVEL_3D, 1, " - Failed imaginary part inverting routine", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << " at level " << c.level);
        make(c.level, 4, c.slices, 2, 1);
        EXPECT_EQ(typed(do_invert, c.line), 0);
        EXPECT_EQ(reply(), c.reply);
        EXPECT_EQ(services().box_texts(), c.boxes);
        EXPECT_EQ(rows(), original());
        EXPECT_EQ(services().redraws, 0);
    }
}

// ---- inadequate ---------------------------------------------------------------------------------

// 16 points of 100 Hz and 4 slices of 200 Hz: slice i is added about point c = 6 + i. With the
// real part of point k equal to k, (Re(c + j) + 3 Re(c - j)) / 2 = 2c - j lands on points c - j
// and c + j for every j that keeps both above point 0 and within the slice.
TEST_F(SliceEdits, InadequateAddsEachSliceAboutItsOffsetCentre) {
    make(LEVEL_COMPLEX, 16, 4, 1, 1,
         [](long i, const row_position& at) { return fcomplex(float(i), 50.0f + float(at.slice)); });
    // SW/N: 100 Hz a point and 200 Hz a slice, so the centre of slice s lies 2 - s points left of
    // the middle point 8.
    headerA.sweep_width[0] = 1600.0f;
    headerA.sweep_width[1] = 800.0f;
    EXPECT_EQ(typed(do_inadequate, "inadequate diagonal"), 1);
    data_rows want = original();
    for (long s = 0; s < 4; ++s) {
        const long c = 6 + s;
        const long reach = std::min(c - 1, 15 - c);
        for (long k = c - reach; k <= c + reach; ++k)
            want[size_t(s)][size_t(k)].real(float(2 * c - std::labs(k - c)));
    }
    EXPECT_EQ(rows(), want);
    EXPECT_EQ(services().redraws, 1);
    EXPECT_EQ(data_modified, 0);
}

TEST_F(SliceEdits, InadequateWithoutAUsableCentreLeavesTheSlices) {
    struct Case {
        const char* name;
        long slices;
        float sw1, sw2;
    } cases[] = {
        {"one slice", 1, 1500.0f, 600.0f},
        {"no sweep width", 4, 0.0f, 600.0f},
        {"no second sweep width", 4, 1500.0f, 0.0f},
        {"centre far outside", 4, 1.0f, 1e30f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(LEVEL_COMPLEX, 16, c.slices);
        headerA.sweep_width[0] = c.sw1;
        headerA.sweep_width[1] = c.sw2;
        EXPECT_EQ(inadequate_diagonal().result(), 1);
        // Slice S/2 lies on the diagonal whatever the widths; the others have no usable centre.
        data_rows want = original();
        want[size_t(c.slices / 2)] = rows()[size_t(c.slices / 2)];
        if (c.sw2 != 0.0f) {
            EXPECT_EQ(rows(), want);
        }
    }
}

TEST_F(SliceEdits, InadequateNeedsItsWordAndLevel1) {
    make(LEVEL_COMPLEX, 8, 2);
    for (const char* line : {"inadequate", "inadequate offset"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(typed(do_inadequate, line), 0);
        EXPECT_EQ(reply(), " - Usage: inadequate [diagonal]");
    }
    make(LEVEL_NONE, 8);
    EXPECT_EQ(typed(do_inadequate, "inadequate diagonal"), 0);
    EXPECT_EQ(reply(), " - Failed ADD about offset diagonal");
    EXPECT_EQ(services().box_texts(), Strings{"INADEQUATE command not supported in Arrayed Mode level 0"});
    EXPECT_EQ(rows(), original());
}

// ---- Interleave ---------------------------------------------------------------------------------

class Interleave : public SliceEdits {
   protected:
    // Writes a data set of `level` of n points and `slices` slices (pairs at level 2), point i of
    // slice s being (tag + s, i) (B vectors of pairs: (tag + s, i + 100)), under the process type
    // given.
    std::string write_set(const char* name, int level, long n, long slices, float tag, const char* type) {
        make(level, n, slices, 1, 1,
             [tag](long i, const row_position& at) { return fcomplex(tag + float(at.slice), float(i)); });
        headerA.set_process_type(type);
        headerA.sweep_width[0] = tag;
        const std::string file = path(name);
        EXPECT_EQ(write_MD_file(nullptr, file.c_str()), 1);
        return file;
    }
    std::string write_set(const char* name, long n, long slices, float tag) {
        return write_set(name, LEVEL_COMPLEX, n, slices, tag, "2D_MAGNITUDE");
    }
};

// Each row of the merged set keeps the delay it had in its own file.
TEST_F(Interleave, EachRowKeepsTheDelayOfItsOwnFile) {
    std::string files[2];
    for (int f = 0; f < 2; ++f) {
        make(LEVEL_COMPLEX, 8, 4, 1, 1,
             [f](long i, const row_position&) { return fcomplex(float(f), float(i)); });
        headerA.set_process_type("2D_MAGNITUDE");
        for (int k = 0; k < 4; ++k) headerA.d1_list[k] = float((k + 1) * (f ? 10 : 1));
        files[f] = path(f ? "b.dat" : "a.dat");
        ASSERT_EQ(write_MD_file(nullptr, files[f].c_str()), 1);
    }
    ASSERT_EQ(interleave_2D_files(nullptr, files[0].c_str(), files[1].c_str()).result(), 1)
        << testing::PrintToString(services().box_texts());
    ASSERT_EQ(headerA.points[1], 8);
    const float want[] = {1, 10, 2, 20, 3, 30, 4, 40};
    for (int k = 0; k < D1_LIST_SIZE; ++k)
        EXPECT_EQ(headerA.d1_list[k], k < 8 ? want[k] : 0.0f) << "row " << k + 1;
}

TEST_F(Interleave, MergesTwo2DFilesFirstFileInTheEvenPlaces) {
    // The second file is read as 8 pairs and taken back to 16 slices, A and B in file order.
    const std::string a = write_set("a.dat", 8, 16, 100.0f);
    const std::string b = write_set("b.dat", LEVEL_PAIRWISE, 8, 8, 200.0f, "2D_HYPERCOMPLEX");
    make(LEVEL_COMPLEX, 4, 2);
    data_modified = 1;
    services().reset();
    ASSERT_EQ(interleave_2D_files(nullptr, a.c_str(), b.c_str()).result(), 1)
        << testing::PrintToString(services().box_texts());
    EXPECT_EQ(get_arrayed_level(), LEVEL_COMPLEX);
    EXPECT_EQ(headerA.points[1], 32);
    data_rows want;
    for (long t = 0; t < 32; ++t) {
        const long s = t / 2;  // the slice of its own file
        row_values r;
        for (long i = 0; i < 8; ++i)
            r.push_back(t % 2 == 0 ? fcomplex(100.0f + float(s), float(i))
                                   : fcomplex(200.0f + float(s / 2), float(i) + (s % 2 ? 100.0f : 0.0f)));
        want.push_back(r);
    }
    EXPECT_EQ(rows(), want);
    EXPECT_EQ(show.cvNMRdata, cvmxSlices[0]);
    EXPECT_EQ(slice_index, 0);
    EXPECT_EQ(data_modified, 0);
    EXPECT_FLOAT_EQ(headerA.sweep_width[0], 200.0f) << "the header is file 2's";
    EXPECT_EQ(std::string(fileA_name), b);
    EXPECT_EQ(services().redraws, 1);
}

TEST_F(Interleave, RefusesOtherLevelsOtherShapesAndMissingFiles) {
    const std::string a = write_set("a.dat", 8, 4, 100.0f);
    const std::string narrow = write_set("narrow.dat", 4, 4, 200.0f);
    const std::string short_set = write_set("short.dat", 8, 2, 300.0f);
    const std::string line = write_set("line.dat", LEVEL_COMPLEX, 8, 1, 400.0f, "1D");
    struct Case {
        const char* name;
        int level;
        std::string first, second;
        Strings boxes;
        float sweep_width;  // of the data set left loaded (0: the one made before)
    } cases[] = {
        {"level 0", LEVEL_NONE, a, a, {"Interleave not supported in Arrayed mode level 0"}, 0},
        {"points differ",
         LEVEL_COMPLEX,
         a,
         narrow,
         {"Interleave only works for data set with the same points in both dimensions."},
         200},
        {"slices differ",
         LEVEL_COMPLEX,
         a,
         short_set,
         {"Interleave only works for data set with the same points in both dimensions."},
         300},
        {"a 1D file", LEVEL_COMPLEX, line, a, {"Interleave is for 2D files only"}, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(c.level, 4, 2);
        headerA.sweep_width[0] = 0;
        services().reset();
        EXPECT_EQ(interleave_2D_files(nullptr, c.first.c_str(), c.second.c_str()).result(), 0);
        EXPECT_EQ(services().box_texts(), c.boxes);
        EXPECT_FLOAT_EQ(headerA.sweep_width[0], c.sweep_width);
        EXPECT_EQ(services().redraws, 0);
    }
    make(LEVEL_COMPLEX, 4, 2);
    services().reset();
    EXPECT_EQ(interleave_2D_files(nullptr, a.c_str(), path("missing.dat").c_str()).result(), 0);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_NE(services().boxes[0].text.find("not found"), std::string::npos);
    EXPECT_EQ(std::string(fileA_name), a) << "file 1 stays loaded";
}
