// Registering R0-R9: the slices moved by whole points onto the peak the reference slice has
// inside a stored zoom region, in memory at level 1 and from File A into File C at level 0, with
// the region held inside the vector and the refusals of each step.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "data/file.h"
#include "data/filec.h"
#include "data/zoom_store.h"
#include "processing/registering.h"
#include "support/native_file_builder.h"
#include "test_ft_dataset.h"

using kavo_test::FtDataSetTest;
using kavo_test::native_file_builder;
using kavo_test::read_file_bytes;
using kavo_test::row_values;
using kavo_test::services;

namespace {

constexpr long N = 32;
constexpr float SW = 1000.0f, SF = 100.0f;

// A slice with distinct low values, a peak of `height` at `peak` and, when given, a second one.
row_values peaked(long peak, float height = 50.0f, long second = -1) {
    row_values v;
    for (long i = 0; i < N; ++i) v.emplace_back(0.1f * float(i % 5) + 1.0f, -float(i) - 1.0f);
    v[size_t(peak)].real(height);
    if (second >= 0) v[size_t(second)].real(height);
    return v;
}

// The slice moved by d points (d > 0 to the left), the uncovered points 0.
row_values moved(const row_values& v, long d) {
    row_values out(v.size(), fcomplex(0.0f, 0.0f));
    for (long k = 0; k < long(v.size()); ++k)
        if (k + d >= 0 && k + d < long(v.size())) out[size_t(k)] = v[size_t(k + d)];
    return out;
}

class Registering : public FtDataSetTest {
   protected:
    // Level 1 with the given slices; stored region 3 from point 4 to point 24.
    void make_slices(const std::vector<row_values>& slices) {
        make(LEVEL_COMPLEX, N, long(slices.size()), 1, 1,
             [&](long i, const row_position& at) { return slices[size_t(at.slice)][size_t(i)]; });
        set_axis();
        store_zoom_x0(3, 4);
        store_zoom_x1(3, 24);
    }
    static void set_axis() {
        headerA.sweep_width[0] = SW;
        headerA.frequency[0] = SF;
        headerA.offset[0] = 0.0f;
    }
};

// ---- In memory (level 1) ----------------------------------------------------------------------------

TEST_F(Registering, SlicesMoveOntoTheReferencePeakAtLevel1) {
    const std::vector<row_values> slices = {
        peaked(10),             // the reference
        peaked(15),             // 5 right: moves 5 left, its last 5 points 0
        peaked(5),              // 5 left: moves 5 right, its first 5 points 0
        peaked(12, 50.0f, 14),  // equal maxima: the leftmost counts
        [] {                    // a larger value outside the region does not count
            row_values v = peaked(10);
            v[30].real(900.0f);
            return v;
        }(),
    };
    make_slices(slices);
    EXPECT_EQ(do_register(nullptr, '3').result(), 1);
    const std::vector<row_values> want = {slices[0], moved(slices[1], 5), moved(slices[2], -5),
                                          moved(slices[3], 2), slices[4]};
    EXPECT_EQ(rows(), want);
    EXPECT_EQ(data_modified, 1);
    EXPECT_TRUE(services().boxes.empty());
}

TEST_F(Registering, SlicesWithoutAPeakInTheRegionArePassedOver) {
    row_values flat(size_t(N), fcomplex(0.0f, 3.0f));
    flat[30].real(80.0f);  // outside the region: the region's largest value is 0
    const std::vector<row_values> slices = {flat, peaked(8), flat, peaked(11)};
    make_slices(slices);
    EXPECT_EQ(do_register(nullptr, '3').result(), 1);
    EXPECT_EQ(rows(), (std::vector<row_values>{flat, slices[1], flat, moved(slices[3], 3)}));
}

// A stored region is held inside the vector whatever its edges (edges beyond the data, edges in
// the wrong order); without a spectrometer frequency the store holds Hz.
TEST_F(Registering, TheRegionIsHeldInsideTheVector) {
    struct Case {
        const char* name;
        float x0, x1;  // stored edges (ppm, or Hz when SF is 0)
        float sf;
        long lo, hi;
    } cases[] = {
        {"inside", 4.0f, -1.0f, SF, 3, 19},
        {"edges swapped", -1.0f, 4.0f, SF, 3, 19},
        {"beyond both ends", 1.0e6f, -1.0e6f, SF, 0, N - 1},
        {"beyond the right end", 2.0f, -30.0f, SF, 9, N - 1},
        {"hertz without a frequency", 400.0f, -100.0f, 0.0f, 3, 19},
    };
    make_slices({peaked(10), peaked(12)});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        headerA.frequency[0] = c.sf;
        set_zoom_store_x0(5, c.x0);
        set_zoom_store_x1(5, c.x1);
        const register_range r = register_region(5);
        EXPECT_EQ(r.lo, c.lo);
        EXPECT_EQ(r.hi, c.hi);
    }
    // A peak at the last point is found and nothing is read past it.
    const std::vector<row_values> slices = {peaked(20), peaked(N - 1)};
    make_slices(slices);
    set_zoom_store_x0(5, 1.0e6f);
    set_zoom_store_x1(5, -1.0e6f);
    EXPECT_EQ(do_register(nullptr, '5').result(), 1);
    EXPECT_EQ(rows(), (std::vector<row_values>{slices[0], moved(slices[1], N - 1 - 20)}));
}

TEST_F(Registering, OtherLevelsAreRefused) {
    for (int level : {LEVEL_PAIRWISE, LEVEL_3D, LEVEL_4D}) {
        SCOPED_TRACE(level);
        make(level, N, 2, 2, 2);
        const auto before = rows();
        EXPECT_EQ(do_register(nullptr, '0').result(), 0);
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(services().box_texts(),
                  std::vector<std::string>{"Registering data not supported Arrayed mode level " +
                                           std::to_string(level)});
    }
}

// ---- From File A to File C (level 0) -------------------------------------------------------------------

class RegisteringFileA : public Registering {
   protected:
    void SetUp() override {
        Registering::SetUp();
        release();
    }
    void TearDown() override {
        if (fileC_open) close_fileC(nullptr, -1).result();
        fileC_name[0] = fileC_title[0] = '\0';
        Registering::TearDown();
    }
    // File A of the given slices with the axis of dimension 1, named as File A at level 0.
    void write_fileA(const std::vector<row_values>& slices) {
        native_file_builder b(1, int(N));
        b.group(2, 0, int(slices.size())).word_float(96 + 16, SW).word_float(96 + 17, SF);
        for (const auto& s : slices) b.slice(s);
        b.write(path("a.dat"));
        std::snprintf(fileA_name, PATH_SIZE, "%s", path("a.dat").c_str());
        std::snprintf(fileA_title, PATH_SIZE, "a.dat");
        ASSERT_EQ(FileRead(nullptr, fileA_name), 1);
        headerA.frequency[0] = SF;
        store_zoom_x0(3, 4);
        store_zoom_x1(3, 24);
        services().reset();
    }
    // Every slice of the file at `name`, read as level 0 reads them.
    std::vector<row_values> slices_of(const std::string& name) {
        std::snprintf(fileA_name, PATH_SIZE, "%s", path(name).c_str());
        std::vector<row_values> out;
        if (!FileRead(nullptr, fileA_name)) return out;
        for (long i = 0; i < headerA.points[1] && Set_sliceA(i); ++i) out.push_back(current());
        return out;
    }
};

TEST_F(RegisteringFileA, Level0WritesFileCWhichBecomesFileA) {
    const std::vector<row_values> slices = {peaked(10), peaked(15), peaked(5),  peaked(12, 50.0f, 14),
                                            peaked(10), peaked(11), peaked(24), peaked(4)};
    write_fileA(slices);
    const std::string before = read_file_bytes(path("a.dat"));
    services().file_dialog_answers.push_back({path("c.dat"), 0});
    data_modified = 0;
    ASSERT_EQ(do_register(nullptr, '3').result(), 1);
    EXPECT_EQ(services().file_dialogs.size(), 1u);
    EXPECT_STREQ(fileA_name, path("c.dat").c_str());
    EXPECT_STREQ(fileA_title, "c.dat");
    EXPECT_EQ(services().window_title, "c.dat");
    EXPECT_EQ(data_modified, 1);
    EXPECT_EQ(fileC_open, 0);
    EXPECT_EQ(headerA.points[1], 8);
    EXPECT_EQ(current(), slices[0]);
    EXPECT_TRUE(services().boxes.empty());
    EXPECT_EQ(read_file_bytes(path("a.dat")), before);
    const std::vector<row_values> want = {
        slices[0], moved(slices[1], 5), moved(slices[2], -5), moved(slices[3], 2),
        slices[4], moved(slices[5], 1), moved(slices[6], 14), moved(slices[7], -6)};
    EXPECT_EQ(slices_of("c.dat"), want);
}

TEST_F(RegisteringFileA, AMacroThatNamedFileCAsksNothing) {
    write_fileA({peaked(10), peaked(13)});
    macro_running = 1;
    std::snprintf(fileC_name, PATH_SIZE, "%s", path("named.dat").c_str());
    fileC_title[0] = '\0';
    EXPECT_EQ(do_register(nullptr, '3').result(), 1);
    macro_running = 0;
    EXPECT_TRUE(services().file_dialogs.empty());
    EXPECT_STREQ(fileA_name, path("named.dat").c_str());
    EXPECT_EQ(services().window_title, "named.dat");
    EXPECT_EQ(slices_of("named.dat"), (std::vector<row_values>{peaked(10), moved(peaked(13), 3)}));
}

TEST_F(RegisteringFileA, RefusalsLeaveFileAAsItWas) {
    struct Case {
        const char* name;
        int slices;
        std::function<void()> before;
        std::string message;
        int beeps;
    } cases[] = {
        {"no File A", 2, [] { fileA_name[0] = '\0'; }, "No current file loaded.  Load a file.", 0},
        {"File A gone", 2, [this] { std::remove(path("a.dat").c_str()); },
         "Could not open file A - " + path("a.dat") + "\nfor registering operation.", 1},
        {"one slice", 1, nullptr, "This file has only one slice.", 1},
        {"File C open", 2, [this] { open_fileC(nullptr, path("other.dat").c_str()).result(); },
         "File C is already opened!\nClose it before doing registering operation.", 0},
        {"dialog cancelled", 2,
         [] {
             std::snprintf(fileC_title, PATH_SIZE, "c.dat");
             services().file_dialog_answers.push_back({"", 0});
         },
         "Could not open File: c.dat", 0},
        {"File C is File A", 2,
         [this] {
             services().file_dialog_answers.push_back({path("a.dat"), 0});
         },
         "File C cannot be File A:\na.dat\nChoose another name for the registered data.", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<row_values> slices = {peaked(10), peaked(15)};
        slices.resize(size_t(c.slices));
        write_fileA(slices);
        const std::string before = read_file_bytes(path("a.dat"));
        if (c.before) c.before();
        EXPECT_EQ(do_register(nullptr, '3').result(), 0);
        const std::vector<std::string> boxes = services().box_texts();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back(), c.message);
        EXPECT_EQ(services().beeps, c.beeps);
        if (std::string(c.name) != "File A gone") {
            EXPECT_EQ(read_file_bytes(path("a.dat")), before);
        }
        if (fileC_open) close_fileC(nullptr, -1).result();
        fileC_name[0] = fileC_title[0] = '\0';
    }
}

}  // namespace
