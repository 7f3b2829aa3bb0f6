// Native files whose headers lie about their data: sizes beyond memory, header lengths that put
// the data inside the header, a doubled Ctrl-Z, and point counts that differ from the data. Each
// is refused with its message or read with a warning; none is read from the wrong place.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "data/dataset.h"
#include "data/file.h"
#include "data/jcampdxb.h"
#include "data/memory.h"
#include "data/size_guard.h"
#include "file_fixture.h"

namespace {

using kavo_test::FileTest;
using kavo_test::native_file_builder;
using kavo_test::services;
using kavo_test::write_file_bytes;

// A type-3 file: the header lines (the axis of dimension 1 as the writer always gives it), then
// Ctrl-Z (`ctrl_z` of them) and `data` as floats.
std::string type3_file(const std::string& points_line, const std::vector<float>& data, int ctrl_z = 1) {
    std::string text =
        "##TITLE= guards\r\n" + std::string(JCAMPDXB_MARKER) + "\r\n" + points_line +
        "\r\n##$FREQUENCY=400.130000, 1.000000, 1.000000, 1.000000\r\n"
        "##$SWEEP_WIDTH=5000.000000, 1.000000, 1.000000, 1.000000\r\n##BINARY(1)=8,IEEE32L\r\n" +
        std::string(static_cast<size_t>(ctrl_z), '\x1a');
    const size_t at = text.size();
    text.resize(at + data.size() * sizeof(float));
    std::memcpy(text.data() + at, data.data(), data.size() * sizeof(float));
    return text;
}

// Floats 1, 2, 3, ... n: none of them begins with the byte 0x1A.
std::vector<float> counting(size_t n) {
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = float(i + 1);
    return v;
}

class ReadGuards : public FileTest {
   protected:
    void TearDown() override {
        set_data_set_limit(0);
        FileTest::TearDown();
    }
    int read(const std::string& name) { return FileRead(nullptr, path(name).c_str()).result(); }
    std::string only_box() const {
        return services().boxes.size() == 1 ? services().boxes[0].text
                                            : "(" + std::to_string(services().boxes.size()) + " boxes)";
    }
};

TEST_F(ReadGuards, LyingHeadersAreRefusedWithTheirReason) {
    set_data_set_limit(int64_t{1} << 30);
    const std::string huge_type1 = native_file_builder(1, 0x7fffffff).bytes().substr(0, 1068);
    native_file_builder long_rows(2, 16);
    long_rows.numbered_slices(1).group(2, 0, 0x7fffffff);
    struct Case {
        const char* what;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"type 1 claiming 0x7fffffff points in 1068 bytes", huge_type1,
         "Data set too large: 2147483647 x 1 x 1 x 1 points need 16.0 GB;\nat most 1.0 GB (half of the "
         "memory of "
         "this machine) may be used.\nFile not read."},
        {"type 3 claiming 1e9 points", type3_file("##$POINTS=1000000000, 1, 1, 1", counting(16)),
         "Data set too large: 1000000000 x 1 x 1 x 1 points need 7.5 GB;\nat most 1.0 GB (half of the memory "
         "of "
         "this machine) may be used.\nFile not read."},
        {"type 1 header length 0", native_file_builder(1, 16).numbered_slices(1).word(1, 0).bytes(),
         "The header length word (0) of file\n" + path("bad.dat") +
             "\nputs its data inside the header.\nFile not read."},
        {"type 1 header length -1", native_file_builder(1, 16).numbered_slices(1).word(1, -1).bytes(),
         "The header length word (-1) of file\n" + path("bad.dat") +
             "\nputs its data inside the header.\nFile not read."},
        {"type 1 header length 200 on a full header",
         native_file_builder(1, 16).numbered_slices(1).word(1, 200).bytes(),
         "The header length word (200) of file\n" + path("bad.dat") +
             "\ndoes not lead to its data.\nFile not read."},
        {"type 2 header length 200", native_file_builder(2, 16).numbered_slices(1).word(1, 200).bytes(),
         "The header length word (200) of file\n" + path("bad.dat") +
             "\nputs its data inside the header.\nFile not read."},
    };
    native_file_builder(1, 16).numbered_slices(1).write(path("good.dat"));
    ASSERT_EQ(read("good.dat"), 1);
    const fcomplex* kept = show.cvNMRdata;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services().reset();
        write_file_bytes(path("bad.dat"), c.bytes);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(read("bad.dat"), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2))
            << "refused before any work";
        EXPECT_EQ(only_box(), c.message);
        EXPECT_EQ(show.cvNMRdata, kept) << "the data set in memory stays";
        EXPECT_EQ(headerA.points[0], 16);
    }
}

// A header of fewer than 256 words that really is that short is read from where it ends.
TEST_F(ReadGuards, ATrulyShortHeaderIsRead) {
    std::string bytes = native_file_builder(1, 16).numbered_slices(1).word(1, 200).bytes();
    bytes.erase(808, 1032 - 808);           // the data follow word 201
    bytes.resize(1032 + 4 + 16 * 8, '\0');  // the reader takes 1032 bytes of header whatever the length
    write_file_bytes(path("short.dat"), bytes);
    ASSERT_EQ(read("short.dat"), 1);
    EXPECT_EQ(row(show.cvNMRdata, 16), numbered_row(0, 16));
    EXPECT_STREQ(headerA.comment, "Read in a short header file (<256 words).");
}

TEST_F(ReadGuards, PointsThatDifferFromTheDataAreSaid) {
    const std::vector<float> data = counting(2 * 8192);
    struct Case {
        const char* what;
        std::string bytes;
        int32_t points;
        std::string message;
    } cases[] = {
        {"far more points than data", type3_file("##$POINTS=10000000, 1, 1, 1", data), 8192,
         "The file\n" + path("t3.dat") +
             "\nholds 8192 of the 10000000 points its header gives;\nthe data set keeps the 8192 "
             "points read."},
        {"a few more points than data", type3_file("##$POINTS=10000, 1, 1, 1", data), 10000,
         "The file\n" + path("t3.dat") +
             "\nholds 8192 of the 10000 points its header gives;\nthe rest read as zero."},
        {"fewer points than data", type3_file("##$POINTS=4096, 1, 1, 1", data), 4096,
         "The file\n" + path("t3.dat") +
             "\nholds 32768 bytes more than the 4096 points its header gives;\n"
             "they were not read."},
        {"binary file cut short",
         native_file_builder(2, 64).numbered_slices(1).bytes().substr(0, 4104 + 50 * 8), 64,
         "The file\n" + path("t3.dat") +
             "\nholds 50 of the 64 points its header gives;\nthe rest read as zero."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services().reset();
        write_file_bytes(path("t3.dat"), c.bytes);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(read("t3.dat"), 1);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2))
            << "no point-by-point fill";
        EXPECT_EQ(only_box(), c.message);
        EXPECT_EQ(headerA.points[0], c.points);
        if (c.bytes[0] == '#') {
            EXPECT_EQ(show.cvNMRdata[0], fcomplex(1.0f, 2.0f));
        }
    }
}

// The rows of a read are not zeroed before the file fills them: what the file does not hold, in the
// row it ends in and in the rows after it, is zero all the same, at every level that reads rows, on
// a heap whose free rows held other points.
TEST_F(ReadGuards, PointsAFileDoesNotHoldAreZeroInRowsTheHeapHadUsed) {
    for (const char* type : {"2D_MAGNITUDE", "3D_GENERIC"}) {
        SCOPED_TRACE(type);
        services().reset();
        // Rows of the read's size filled and given back, so the heap may hand them out again.
        fcomplex** used = alloc_cvmx(8, 64);
        ASSERT_NE(used, nullptr);
        for (long r = 0; r < 8; ++r)
            for (long k = 0; k < 64; ++k) used[r][k] = {-7.0f, 7.0f};
        free_cvmx(used);
        const std::string plane = std::string("##$POINTS=64, 2, ") + (type[0] == '3' ? "2" : "1") + ", 1";
        const long planes = type[0] == '3' ? 2 : 1;
        write_file_bytes(path("cut.dat"),
                         type3_file(plane + "\r\n##$PROCESSTYPE=" + type, counting(2 * (64 + 50))));
        ASSERT_EQ(read("cut.dat"), 1);
        ASSERT_EQ(headerA.points[1], 2);
        for (long p = 0; p < planes; ++p)
            for (long r = 0; r < 2; ++r) {
                const fcomplex* slice = planes > 1 ? cvmx3D[p][r] : cvmxSlices[r];
                const long file_row = p * 2 + r;
                for (long k = 0; k < 64; ++k) {
                    const long at = file_row * 64 + k;
                    const fcomplex expected =
                        at < 114 ? fcomplex(float(2 * at + 1), float(2 * at + 2)) : 0.0f;
                    ASSERT_EQ(slice[k], expected) << "plane " << p << ", row " << r << ", point " << k;
                }
            }
    }
}

// Rows longer than a read takes at once, and more of them than one read holds, come back point for
// point in every table that reads them, whether the file holds them all or ends inside a point. The
// values that are not finite numbers, planted every 997 floats (so that they fall at every place of
// a row and of a read, some in both parts of a point), are counted once a point among the points the
// file holds; what it does not hold is zero.
TEST_F(ReadGuards, LongRowsComeBackPointForPointAndTheirNonFinitePointsAreCountedOnce) {
    constexpr long POINTS = 5000, ROWS = 6;
    std::vector<float> data(2 * POINTS * ROWS);
    for (size_t i = 0; i < data.size(); ++i) data[i] = float(i % 65536) - 32768.5f;
    const float planted[] = {NAN, INFINITY, -INFINITY};
    for (size_t i = 0, m = 0; i < data.size(); i += 997, ++m) {
        data[i] = planted[m % 3];
        if (m % 5 == 0) data[i ^ 1] = NAN;  // both parts of some points
    }
    struct Case {
        const char* type;
        long cut_floats;  // the floats the file holds
    } cases[] = {
        {"2D_MAGNITUDE", long(data.size())},       {"2D_ECHOANTIECHO", long(data.size())},
        {"3D_GENERIC", long(data.size())},         {"2D_MAGNITUDE", 2 * POINTS * 3 + 2 * 1234 + 1},
        {"3D_GENERIC", 2 * POINTS * 4 + 2 * 4999}, {"2D_MAGNITUDE", 2 * (15000 + 8192) + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + ", " + std::to_string(c.cut_floats) + " floats");
        services().reset();
        const bool pairs = std::string(c.type) == "2D_ECHOANTIECHO", planes = c.type[0] == '3';
        const std::string counts = planes ? "3, 2" : pairs ? "3, 1" : "6, 1";
        const std::vector<float> held(data.begin(), data.begin() + c.cut_floats);
        std::string bytes = type3_file("##$POINTS=5000, " + counts + ", 1\r\n##$PROCESSTYPE=" + c.type, held);
        if (c.cut_floats % 2) bytes.resize(bytes.size() - 2);  // the last point's real part cut too
        write_file_bytes(path("long.dat"), bytes);
        ASSERT_EQ(read("long.dat"), 1);
        const long points_held = c.cut_floats / 2;
        long marked = 0;
        for (long i = 0; i < 2 * points_held; i += 2)
            marked += std::isfinite(data[size_t(i)]) && std::isfinite(data[size_t(i + 1)]) ? 0 : 1;
        const std::vector<std::string> boxes = services().box_texts();
        const std::string said = "The data hold " + std::to_string(marked) + " points that are not finite";
        EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(),
                                [&](const std::string& b) { return b.rfind(said, 0) == 0; }),
                  1)
            << ::testing::PrintToString(boxes);
        for (long r = 0; r < ROWS; ++r) {
            const fcomplex* v = pairs    ? (r % 2 ? cvmxPairs[r / 2]->B : cvmxPairs[r / 2]->A)
                                : planes ? cvmx3D[r / 3][r % 3]
                                         : cvmxSlices[r];
            for (long k = 0; k < POINTS; ++k) {
                const long at = r * POINTS + k;
                const fcomplex expected =
                    at < points_held ? fcomplex(data[size_t(2 * at)], data[size_t(2 * at + 1)]) : 0.0f;
                const bool same = std::memcmp(&v[k], &expected, sizeof expected) == 0;
                ASSERT_TRUE(same) << "row " << r << ", point " << k;
            }
        }
    }
}

// A doubled Ctrl-Z is passed over with a warning, so the data are not read one byte off; a first
// data byte of 0x1A in a file of whole points is data.
TEST_F(ReadGuards, ADoubledCtrlZIsPassedOver) {
    write_file_bytes(path("twice.dat"), type3_file("##$POINTS=4, 1, 1, 1", counting(8), 2));
    ASSERT_EQ(read("twice.dat"), 1);
    EXPECT_EQ(only_box(),
              "Found a second ^Z in read_JCAMPDXB_header:\nthe data are read from the byte after it.");
    EXPECT_EQ(row(show.cvNMRdata, 4), (std::vector<std::complex<float>>{{1, 2}, {3, 4}, {5, 6}, {7, 8}}));

    services().reset();
    std::vector<float> data = counting(8);
    uint32_t word;
    std::memcpy(&word, &data[0], 4);
    word = (word & 0xFFFFFF00u) | 0x1Au;  // the first data byte (little-endian) is 0x1A
    std::memcpy(&data[0], &word, 4);
    write_file_bytes(path("once.dat"), type3_file("##$POINTS=4, 1, 1, 1", data, 1));
    ASSERT_EQ(read("once.dat"), 1);
    EXPECT_TRUE(services().boxes.empty());
    EXPECT_EQ(show.cvNMRdata[0].real(), data[0]);
}

// A FIFO or folder in place of a data file is refused at once with the reason; opening a FIFO for
// reading would wait for a writer for ever.
TEST_F(ReadGuards, FilesThatAreNoRegularFilesAreRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(path("folder"));
    for (const auto& [name, reason] :
         {std::pair<std::string, std::string>{"fifo", "It is not a regular file."},
          {"folder", "Is a directory"}}) {
        SCOPED_TRACE(name);
        services().reset();
        EXPECT_EQ(IsFileCDFF(nullptr, path(name).c_str()), -1);
        EXPECT_EQ(read(name), 0);
        ASSERT_EQ(services().boxes.size(), 2u);
        for (const auto& box : services().boxes) EXPECT_TRUE(box.text.ends_with("\n" + reason)) << box.text;
    }
}

}  // namespace
