// Type-3 files through the native file reader: the process type decides the arrayed level, and
// the command log travels with the file.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "data/array.h"
#include "data/cmdlog.h"
#include "data/command_line.h"
#include "data/file.h"
#include "data/jcampdxb.h"
#include "data/process_type.h"
#include "data/slice.h"
#include "file_fixture.h"
#include "test_jcampdxb_fixture.h"

using kavo_test::native_file_builder;
using kavo_test::read_file_bytes;

namespace {

class Type3File : public kavo_test::FileTest {
   protected:
    void SetUp() override {
        FileTest::SetUp();
        type3_test::start_clean();
    }
    void TearDown() override {
        type3_test::finish();
        FileTest::TearDown();
    }

    // A type-3 file of `slices` numbered slices of `points` points; dimension 2 holds `p2`.
    void write_type3(const std::string& name, const char* process_type, int points, int p2, int slices) {
        cdff_header h = type3_test::golden_record();
        h.points[0] = points;
        h.points[1] = p2;
        h.set_process_type(process_type);
        std::FILE* f = std::fopen(path(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(write_JCAMPDXB_header(nullptr, f, h, 1, 1), 1);
        for (int s = 0; s < slices; ++s)
            for (int k = 0; k < points; ++k) {
                fcomplex v = native_file_builder::numbered(s, k);
                std::fwrite(&v, sizeof v, 1, f);
            }
        std::fclose(f);
    }
};

}  // namespace

TEST_F(Type3File, ProcessTypeDecidesTheLevel) {
    write_type3("tppi.dx", "2D_TPPI", 16, 2, 4);
    ASSERT_TRUE(FileRead(nullptr, path("tppi.dx").c_str()));
    EXPECT_EQ(get_arrayed_level(), LEVEL_PAIRWISE);
    ASSERT_NE(cvmxPairs, nullptr);
    for (int s = 0; s < 4; ++s) {
        const fcomplex* v = s % 2 ? cvmxPairs[s / 2]->B : cvmxPairs[s / 2]->A;
        EXPECT_EQ(row(v, 16), numbered_row(s, 16)) << "slice " << s;
    }
    EXPECT_EQ(row(show.cvNMRdata, 16), numbered_row(0, 16));
    EXPECT_EQ(headerA.hdr_type, 3);

    write_type3("flat.dx", "1D", 16, 2, 4);
    ASSERT_TRUE(FileRead(nullptr, path("flat.dx").c_str()));
    EXPECT_EQ(get_arrayed_level(), LEVEL_NONE);
    ASSERT_NE(cvmxSlices, nullptr);
    EXPECT_EQ(cvmxSlices[1], nullptr) << "slice 0 only";
    EXPECT_EQ(row(show.cvNMRdata, 16), numbered_row(0, 16));
}

// Saving a type-3 file with logging on and opening it again: the log is the saved one followed
// by the reopening line.
TEST_F(Type3File, CommandLogTravelsWithTheFile) {
    set_command_logging(1);
    ASSERT_EQ(log_file_opened("/data/start.dx"), 1);
    set_command_line(">FT");
    log_command_line();
    std::fflush(get_command_log_file());
    const std::string saved = read_file_bytes(path("Cmd_log.tmp"));
    make_complex_arrayed(8, 2);
    headerA.set_process_type("2D_MAGNITUDE");
    set_header_type(3);
    ASSERT_EQ(write_MD_file(nullptr, path("logged.dx").c_str()), 1);
    set_command_line(">EM");
    log_command_line();

    ASSERT_TRUE(FileRead(nullptr, path("logged.dx").c_str()));
    EXPECT_EQ(get_arrayed_level(), LEVEL_COMPLEX);
    EXPECT_EQ(row(cvmxSlices[1], 8), numbered_row(1, 8));
    std::fflush(get_command_log_file());
    EXPECT_EQ(read_file_bytes(path("Cmd_log.tmp")),
              saved + "File log opened at " + type3_test::PINNED_DATE + "\r\n");
}

namespace {

// Every vector of the current level in file order (pairs as A, B).
std::vector<fcomplex*> vectors_of_level() {
    std::vector<fcomplex*> v;
    const int d2 = headerA.points[1], d3 = headerA.points[2], d4 = headerA.points[3];
    switch (get_arrayed_level()) {
        case LEVEL_NONE:
            v.push_back(show.cvNMRdata);
            break;
        case LEVEL_COMPLEX:
            for (int r = 0; r < d2; ++r) v.push_back(cvmxSlices[r]);
            break;
        case LEVEL_PAIRWISE:
            for (int p = 0; p < d2; ++p) {
                v.push_back(cvmxPairs[p]->A);
                v.push_back(cvmxPairs[p]->B);
            }
            break;
        case LEVEL_3D:
            for (int p = 0; p < d3; ++p)
                for (int r = 0; r < d2; ++r) v.push_back(cvmx3D[p][r]);
            break;
        default:
            for (int c = 0; c < d4; ++c)
                for (int p = 0; p < d3; ++p)
                    for (int r = 0; r < d2; ++r) v.push_back(cvmx4D[c][p][r]);
    }
    return v;
}

// The bytes of every point of the current level.
std::string level_bytes(int points) {
    std::string bytes;
    for (const fcomplex* v : vectors_of_level())
        bytes.append(reinterpret_cast<const char*>(v), sizeof(fcomplex) * static_cast<size_t>(points));
    return bytes;
}

// Every point of the data set in file order: the level's tables, or at level 0 every slice read
// from File A in turn.
std::string every_point(int points) {
    if (get_arrayed_level() != LEVEL_NONE) return level_bytes(points);
    std::string bytes;
    for (int s = 0; s < headerA.points[1]; ++s) {
        EXPECT_EQ(Set_sliceA(s), 1);
        bytes.append(reinterpret_cast<const char*>(show.cvNMRdata),
                     sizeof(fcomplex) * static_cast<size_t>(points));
    }
    return bytes;
}

}  // namespace

// A set saved at any arrayed level comes back with every point, bit for bit, even where its
// process type would have read the file another way (a set made pairwise from a 2D set, a 3D set
// called 2D): the file then names the level's own type. A type that reads the file whole stays
// (a 2D set called 1D is read slice by slice).
TEST_F(Type3File, EverySavedLevelComesBackWholeBitForBit) {
    struct {
        const char* name;
        const char* file_type;  // the type the set was read with (it decides the level)
        int counts[4];
        const char* type_in_memory;  // the type the set holds when it is saved
        const char* type_written;
        int read_level;
    } cases[] = {
        {"one vector of a pairwise set", "1D", {8, 1, 1, 1}, "2D_TPPI", "1D", LEVEL_NONE},
        {"one vector", "1D", {8, 1, 1, 1}, "1D", "1D", LEVEL_NONE},
        {"one vector of a 2D set", "1D", {8, 3, 1, 1}, "2D_MAGNITUDE", "2D_MAGNITUDE", LEVEL_COMPLEX},
        {"rows", "2D_MAGNITUDE", {8, 3, 1, 1}, "2D_MAGNITUDE", "2D_MAGNITUDE", LEVEL_COMPLEX},
        {"rows under a pairwise type",
         "2D_MAGNITUDE",
         {8, 3, 1, 1},
         "2D_STATESTPPI",
         "2D_MAGNITUDE",
         LEVEL_COMPLEX},
        {"rows of a set called 1D", "2D_MAGNITUDE", {8, 3, 1, 1}, "1D", "1D", LEVEL_NONE},
        {"pairs", "2D_ECHOANTIECHO", {8, 4, 1, 1}, "2D_ECHOANTIECHO", "2D_ECHOANTIECHO", LEVEL_PAIRWISE},
        {"pairs made from a 2D set",
         "2D_TPPI",
         {8, 4, 1, 1},
         "2D_MAGNITUDE",
         "2D_HYPERCOMPLEX",
         LEVEL_PAIRWISE},
        {"pairs made from a 1D set", "2D_TPPI", {8, 4, 1, 1}, "1D", "2D_HYPERCOMPLEX", LEVEL_PAIRWISE},
        {"planes", "3D_GENERIC", {8, 3, 2, 1}, "3D_GENERIC", "3D_GENERIC", LEVEL_3D},
        {"planes called 2D", "3D_GENERIC", {8, 3, 2, 1}, "2D_MAGNITUDE", "3D_GENERIC", LEVEL_3D},
        {"planes called 4D", "3D_GENERIC", {8, 3, 2, 1}, "4D_GENERIC", "4D_GENERIC", LEVEL_4D},
        {"cubes", "4D_GENERIC", {8, 2, 3, 2}, "4D_GENERIC", "4D_GENERIC", LEVEL_4D},
        {"cubes called 3D", "4D_GENERIC", {8, 2, 3, 2}, "3D_GENERIC", "4D_GENERIC", LEVEL_4D},
    };
    set_header_type(3);
    uint32_t bits = 0x3f800001u;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cdff_header h = type3_test::golden_record();
        std::memcpy(h.points, c.counts, sizeof h.points);
        h.set_process_type(c.file_type);
        const bool pairs = process_type_level(c.file_type) == LEVEL_PAIRWISE;
        const int vectors = c.counts[1] * c.counts[2] * c.counts[3] * (pairs ? 2 : 1);
        std::FILE* f = std::fopen(path("in.dx").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(write_JCAMPDXB_header(nullptr, f, h, 1, 1), 1);
        for (int k = 0; k < vectors * c.counts[0]; ++k) {
            fcomplex v = native_file_builder::numbered(k / c.counts[0], k % c.counts[0]);
            std::fwrite(&v, sizeof v, 1, f);
        }
        std::fclose(f);
        ASSERT_TRUE(FileRead(nullptr, path("in.dx").c_str()));
        const int level = get_arrayed_level();
        // Every float gets its own bit pattern (small and large, signed, sub-normal).
        for (fcomplex* v : vectors_of_level())
            for (int k = 0; k < 2 * c.counts[0]; ++k) {
                bits = bits * 1664525u + 1013904223u;
                const uint32_t b = bits & 0xbfffffffu;  // no NaN or infinity
                std::memcpy(reinterpret_cast<float*>(v) + k, &b, 4);
            }
        const std::string before = level_bytes(c.counts[0]);
        headerA.set_process_type(c.type_in_memory);
        const std::string out = path("out.dx");
        ASSERT_EQ(level == LEVEL_NONE ? FileWrite(nullptr, out.c_str(), show.cvNMRdata)
                                      : write_MD_file(nullptr, out.c_str()),
                  1);
        EXPECT_STREQ(headerA.process_type, c.type_in_memory) << "the set keeps its own type";
        ASSERT_TRUE(FileRead(nullptr, out.c_str()));
        EXPECT_EQ(get_arrayed_level(), c.read_level);
        EXPECT_STREQ(headerA.process_type, c.type_written);
        std::snprintf(fileA_name, PATH_SIZE, "%s", out.c_str());
        EXPECT_EQ(every_point(c.counts[0]), before);
        EXPECT_EQ(kavo_test::services().box_texts(), std::vector<std::string>{})
            << "no warning about points left out or missing";
        EXPECT_TRUE(exit_arrayed_mode(nullptr).ok());
    }
}

// Reading a set slice by slice (level 0) keeps one slice in memory; the points that are not finite
// are counted in every slice of the file all the same, whatever its header type and level: one in
// the first slice and three in slices 2 and 3 are said at once, each counted once.
TEST_F(Type3File, LoadCountsNonFinitePointsInEverySliceOfEveryHeaderType) {
    constexpr int POINTS = 8, SLICES = 4;
    const auto slice = [](int s) {
        std::vector<fcomplex> v(POINTS);
        for (int k = 0; k < POINTS; ++k) v[size_t(k)] = native_file_builder::numbered(s, k);
        if (s == 0) v[7] = {0.0f, -INFINITY};
        if (s == 1) v[2] = {NAN, 0.0f};
        if (s == 2) v[0] = {0.0f, INFINITY}, v[5] = {NAN, NAN};
        return v;
    };
    struct road {
        int type;
        const char* process_type;  // type 3 only
        int level;
        int32_t d2, d3;  // the header's counts of the four rows
    };
    // Level 0 holds the first slice and reads the others again; the arrayed levels hold them all
    // (a pair counts as one in dimension 2).
    for (const road r :
         {road{1, "", LEVEL_NONE, SLICES, 1}, road{2, "", LEVEL_NONE, SLICES, 1},
          road{3, "1D", LEVEL_NONE, SLICES, 1}, road{3, "2D_MAGNITUDE", LEVEL_COMPLEX, SLICES, 1},
          road{3, "2D_ECHOANTIECHO", LEVEL_PAIRWISE, SLICES / 2, 1}, road{3, "3D_GENERIC", LEVEL_3D, 2, 2}}) {
        SCOPED_TRACE("header type " + std::to_string(r.type) + " " + r.process_type);
        const std::string name = path("nan" + std::to_string(r.type) + r.process_type + ".dat");
        if (r.type < 3) {
            native_file_builder file(r.type, POINTS);
            file.group(2, 0, SLICES);
            for (int s = 0; s < SLICES; ++s) file.slice(slice(s));
            file.write(name);
        } else {
            cdff_header h = type3_test::golden_record();
            h.points[0] = POINTS;
            h.points[1] = r.d2;
            h.points[2] = r.d3;
            h.set_process_type(r.process_type);
            std::FILE* f = std::fopen(name.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            ASSERT_EQ(write_JCAMPDXB_header(nullptr, f, h, 1, 1), 1);
            for (int s = 0; s < SLICES; ++s) std::fwrite(slice(s).data(), sizeof(fcomplex), POINTS, f);
            std::fclose(f);
        }
        kavo_test::services().boxes.clear();
        const outcome read = FileRead(nullptr, name.c_str());
        ASSERT_TRUE(read) << read.reason();
        ASSERT_EQ(get_arrayed_level(), r.level);
        const std::vector<std::string> boxes = kavo_test::services().box_texts();
        ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
        EXPECT_EQ(boxes[0].rfind("The data hold 4 points that are not finite numbers (NaN or infinite):", 0),
                  0u)
            << boxes[0];
    }
}
