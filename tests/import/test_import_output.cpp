#include <gtest/gtest.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <complex>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "data/memory.h"
#include "import/import_files.h"
#include "import/import_header.h"
#include "native_fixture.h"
#include "support/recording_services.h"
#include "support/temp_dir.h"

using kavo_test::services;
using points = std::vector<fcomplex>;

namespace {

class OutputStage : public kavo_test::TempDirTest {
   protected:
    void SetUp() override {
        TempDirTest::SetUp();
        reset();
    }
    // The record as a translation starts it, with the axis a translator found.
    void reset() {
        reset_import_header(header);
        header.sweep_width[0] = 1000.0f;
        header.frequency[0] = 100.0f;
    }
    void TearDown() override {
        set_output_byte_order(1);
        set_alloc_failure_countdown(0);
        TempDirTest::TearDown();
    }

    std::FILE* temp_file(const std::string& name, const std::vector<float>& values) {
        std::FILE* f = std::fopen(path(name).c_str(), "w+b");
        if (!values.empty()) std::fwrite(values.data(), sizeof(float), values.size(), f);
        return f;
    }

    // Runs the output stage over scratch files holding `first` and `second`; the result, and the
    // points after the header in `data`.
    int run(const std::vector<float>& first, const std::vector<float>& second, import_rows* kept = nullptr,
            import_sample_rows* held = nullptr) {
        std::FILE* t1 = temp_file("CDFF1.TMP", first);
        std::FILE* t2 = temp_file("CDFF2.TMP", second);
        std::FILE* out = std::fopen(path("out").c_str(), "w+b");
        int result = write_import_output(nullptr, out, t1, t2, header,
                                         translation_frame{.ri_order = ri_order, .path = input}, kept, held);
        for (std::FILE* f : {t1, t2, out}) std::fclose(f);
        file = kavo_test::read_file_bytes(path("out"));
        data = kavo_test::type3_points(file);
        return result;
    }

    cdff_header header;
    int16_t ri_order = -1;                // the translation's order of the parts
    std::string input = "/data/set.fid";  // the translation's input
    std::string file;
    points data;
};

}  // namespace

// Scratch files that hold no sample, or a single point, give no data set: one point is no
// spectrum, and a point of zero would be made up.
TEST_F(OutputStage, NothingStoredIsRefused) {
    struct Case {
        int32_t points;
        std::vector<float> first, second;
        const char* says;
    } cases[] = {
        {1, {}, {}, "The file holds 0 of the 1 points its header gives.\nImport refused."},
        {512, {}, {}, "The file holds 0 of the 512 points its header gives.\nImport refused."},
        {512, {1}, {2}, "The file holds 1 of the 512 points its header gives.\nImport refused."},
    };
    // Not one complete row of a set of rows.
    services().reset();
    header.points[0] = 8, header.points[1] = 4;
    EXPECT_EQ(run({1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}), 0);
    EXPECT_EQ(
        services().box_texts(),
        std::vector<std::string>{"The file holds 5 of the 32 points its header gives.\nImport refused."});
    header.points[1] = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        services().reset();
        header.acq_order[1] = 4;
        header.points[0] = c.points;
        EXPECT_EQ(run(c.first, c.second), 0);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.says});
        for (int d = 1; d <= 4; ++d) EXPECT_EQ(header.acq_order[d], d);
    }
}

// A row count below 1 is the translators' mark of a set without rows: read as one row where the
// samples written fill no more, refused where they fill more (a count of 1 would drop them).
TEST_F(OutputStage, ARowCountBelowOneNeverDropsRows) {
    for (const int32_t rows : {0, -5}) {
        SCOPED_TRACE(rows);
        services().reset();
        header.points[0] = 2, header.points[1] = rows;
        EXPECT_EQ(run({1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}), 0);
        EXPECT_EQ(services().box_texts(),
                  std::vector<std::string>{input + "\ngives the row count " + std::to_string(rows) +
                                           ": no count, while the file holds 3 of them.\nImport refused."});
        services().reset();
        header.points[1] = rows;
        ASSERT_EQ(run({1, 2}, {3, 4}), 1);
        EXPECT_EQ(header.points[1], 1);
        EXPECT_EQ(data, (points{{1, 3}, {2, 4}}));
        EXPECT_TRUE(services().box_texts().empty());
    }
}

// Fewer samples than the sizes give: a 1D set keeps the points held, a set of rows its complete
// rows; the message says how many.
TEST_F(OutputStage, FewerSamplesThanTheSizesKeepWhatIsHeldAndSaySo) {
    struct Case {
        int32_t p1, p2, p3;
        size_t held;
        int32_t kept1, kept2;
        const char* says;
    } cases[] = {
        {1024, 1, 1, 256, 256, 1,
         "The file holds 256 of the 1024 points its header gives:\nthe data set keeps the 256 points read."},
        {1024, 1, 1, 1023, 1023, 1,
         "The file holds 1023 of the 1024 points its header gives:\nthe data set keeps the 1023 points "
         "read."},
        {8, 4, 2, 20, 8, 2,
         "The file holds 20 of the 64 points its header gives:\nthe data set keeps the 2 complete rows of 8 "
         "points read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        services().reset();
        reset();
        header.points[0] = c.p1, header.points[1] = c.p2, header.points[2] = c.p3;
        std::vector<float> first(c.held), second(c.held);
        for (size_t i = 0; i < c.held; ++i)
            first[i] = static_cast<float>(i), second[i] = -static_cast<float>(i);
        ASSERT_EQ(run(first, second), 1);
        EXPECT_EQ(header.points[0], c.kept1);
        EXPECT_EQ(header.points[1], c.kept2);
        EXPECT_EQ(header.points[2], 1);
        ASSERT_EQ(data.size(), static_cast<size_t>(c.kept1) * c.kept2);
        for (size_t i = 0; i < data.size(); ++i) EXPECT_EQ(data[i], fcomplex(float(i), -float(i)));
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.says});
    }
}

TEST_F(OutputStage, ComponentOrderFollowsTheRecordedOrder) {
    header.points[0] = 2;
    struct Case {
        int16_t order;
        points expected;
    } cases[] = {
        {-1, {{1, 10}, {2, 20}}},
        {0, {{1, 10}, {2, 20}}},
        {1, {{10, 1}, {20, 2}}},
        {7, {{10, 1}, {20, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        ri_order = c.order;
        ASSERT_EQ(run({1, 2}, {10, 20}), 1);
        EXPECT_EQ(data, c.expected);
    }
}

TEST_F(OutputStage, TimeDomainDataRecordTheirAcquiredSizes) {
    struct Case {
        int16_t domain;
        int32_t td, npoints_2d;
    } cases[] = {{0, 1024, 64}, {-1, 5, 6}, {1, 5, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.domain);
        header.points[0] = 1024;
        header.points[1] = 64;
        header.domain[0] = c.domain;
        header.td[0] = 5;
        header.td[1] = 6;
        ASSERT_EQ(run(std::vector<float>(1024 * 64, 1.0f), std::vector<float>(1024 * 64, 2.0f)), 1);
        EXPECT_EQ(header.td[0], c.td);
        EXPECT_EQ(header.td[1], c.npoints_2d);
        EXPECT_EQ(data.size(), 1024u * 64u);
    }
}

// A point whose second part the scratch file lacks reads it as 0, never as the previous row's.
TEST_F(OutputStage, ShortSecondPartIsCompletedWithZerosNotThePreviousRow) {
    header.points[0] = 4;
    header.points[1] = 3;
    ASSERT_EQ(run({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {-1, -2, -3, -4, -5, -6, -7, -8, -9}), 1);
    EXPECT_EQ(data, (points{{1, -1},
                            {2, -2},
                            {3, -3},
                            {4, -4},
                            {5, -5},
                            {6, -6},
                            {7, -7},
                            {8, -8},
                            {9, -9},
                            {10, 0},
                            {11, 0},
                            {12, 0}}));
}

// The rows kept for the data set are the points written, and begin where the file's data begin,
// also rows merged in several pieces. The slices of a set read one slice at a time or as a 3D set
// are not kept.
TEST_F(OutputStage, KeptRowsAreThePointsWrittenAndWhereTheyBegin) {
    struct Case {
        long n;
        const char* type;
        bool kept;
    } cases[] = {
        {3, "2D_MAGNITUDE", true}, {65536, "2D_HYPERCOMPLEX", true}, {65537, "2D_MAGNITUDE", true},
        {3, "1D", false},          {3, "3D_GENERIC", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " " + c.type);
        const long n = c.n;
        reset();
        header.points[0] = static_cast<int32_t>(n);
        header.points[1] = 2;
        header.set_process_type(c.type);
        std::vector<float> first(static_cast<size_t>(2 * n)), second(first.size() - 1);
        for (size_t i = 0; i < first.size(); ++i) first[i] = static_cast<float>(i);
        for (size_t i = 0; i < second.size(); ++i) second[i] = -static_cast<float>(i) - 0.5f;
        second[1] = std::numeric_limits<float>::quiet_NaN();  // held as 0
        std::FILE* t1 = temp_file("CDFF1.TMP", first);
        std::FILE* t2 = temp_file("CDFF2.TMP", second);
        std::FILE* out = std::fopen(path("out").c_str(), "w+b");
        import_rows kept;
        ASSERT_EQ(write_import_output(nullptr, out, t1, t2, header, translation_frame{}, &kept), 1);
        for (std::FILE* f : {t1, t2, out}) std::fclose(f);
        file = kavo_test::read_file_bytes(path("out"));
        const points written = kavo_test::type3_points(file);
        ASSERT_EQ(written.size(), static_cast<size_t>(2 * n));
        ASSERT_EQ(kept.rows != nullptr, c.kept);
        if (!c.kept) continue;
        ASSERT_EQ(kept.count, 2);
        ASSERT_EQ(kept.n, n);
        EXPECT_EQ(kept.data_offset, static_cast<int64_t>(file.size()) - 2 * n * 8);
        points rows;
        for (long r = 0; r < 2; ++r) rows.insert(rows.end(), kept.rows[r], kept.rows[r] + n);
        EXPECT_EQ(kept.rows[2], nullptr);
        EXPECT_EQ(rows, written);
        EXPECT_EQ(rows[1], fcomplex(1, 0));
        EXPECT_EQ(rows.back(),
                  fcomplex(static_cast<float>(2 * n - 1), 0));  // the short second part completed
        free_cvmx(kept.rows);
    }
}

// A row longer than the pieces it is merged in: the piece a scratch file ends in is completed
// with zeros, never with the values of the piece before it.
TEST_F(OutputStage, LongRowEndingInsideAPieceIsCompletedWithZeros) {
    const int n = 150000, held = 140000;
    header.points[0] = n;
    std::vector<float> first(n), second(held);
    for (int i = 0; i < n; ++i) first[i] = static_cast<float>(i + 1);
    for (int i = 0; i < held; ++i) second[i] = static_cast<float>(-(i + 1));
    ASSERT_EQ(run(first, second), 1);
    ASSERT_EQ(data.size(), static_cast<size_t>(n));
    points expected;
    for (int i = 0; i < n; ++i) expected.emplace_back(first[i], i < held ? second[i] : 0.0f);
    EXPECT_EQ(data, expected);
}

TEST_F(OutputStage, RowsStillMergeWhenABufferCannotBeHad) {
    header.points[0] = 3;
    header.points[1] = 2;
    header.points[2] = 2;
    std::vector<float> first, second;
    for (int i = 0; i < 12; ++i) {
        first.push_back(i + 1.0f);
        second.push_back(-i - 1.0f);
    }
    ASSERT_EQ(run(first, second), 1);
    points expected = data;
    ASSERT_EQ(expected.size(), 12u);
    const char* warnings[] = {"Memory Error for temp file #1.  Converting to slow method.",
                              "Memory Error for temp file #2.  Converting to slow method.",
                              "Memory Error for temp out file.  Converting to slow method."};
    for (int failing = 1; failing <= 3; ++failing) {
        SCOPED_TRACE(failing);
        services().reset();
        set_alloc_failure_countdown(failing);
        ASSERT_EQ(run(first, second), 1);
        EXPECT_EQ(data, expected);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{warnings[failing - 1]});
    }
}

TEST_F(OutputStage, SizesThatDoNotFitANativeFileAreRefused) {
    struct Case {
        int32_t p1, p2, p3, p4;
    } cases[] = {
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {70000, 70000, 1, 1},
        {1 << 28, 1, 1, 1},
        {1024, 1024, 1024, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p1 << " x " << c.p2 << " x " << c.p3 << " x " << c.p4);
        services().reset();
        reset();
        header.points[0] = c.p1;
        header.points[1] = c.p2;
        header.points[2] = c.p3;
        header.points[3] = c.p4;
        EXPECT_EQ(run({1}, {2}), 0);
        EXPECT_EQ(file, "");
        ASSERT_EQ(services().boxes.size(), 1u);
        EXPECT_NE(services().boxes[0].text.find("do not fit"), std::string::npos);
    }
}

// Values of the record that no data set can use, whatever translator left them: each is refused,
// or replaced with a warning that names the file and the value. None passes in silence.
TEST_F(OutputStage, UnusableHeaderValuesAreRefusedOrReplacedAndNamed) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float sw, sf;
        int32_t p1, p2;
        size_t held;
        int result;
        std::string says;  // in the one warning, after the input's path
        float kept_sw, kept_sf;
        int32_t kept_p1, kept_p2;
    } cases[] = {
        {"SW nan", nan, 100, 4, 1, 4, 1,
         "\ngives no usable sweep width (it reads nan Hz):\nA sweep width of 1 Hz is used instead.", 1, 100,
         4, 1},
        {"SW 0", 0, 100, 4, 1, 4, 1,
         "\ngives no usable sweep width (it reads 0 Hz):\nA sweep width of 1 Hz is used instead.", 1, 100, 4,
         1},
        {"SW -1 (none found)", -1, 100, 4, 1, 4, 1,
         "\ngives no usable sweep width (it reads -1 Hz):\nA sweep width of 1 Hz is used instead.", 1, 100, 4,
         1},
        {"dwell 0 (SW 1/0)", inf, 100, 4, 1, 4, 1,
         "\ngives no usable sweep width (it reads inf Hz):\nA sweep width of 1 Hz is used instead.", 1, 100,
         4, 1},
        {"SF nan", 1000, nan, 4, 1, 4, 1,
         "\ngives no usable spectrometer frequency (it reads nan MHz):\nA frequency of 1 MHz is used "
         "instead.",
         1000, 1, 4, 1},
        {"SF 0", 1000, 0, 4, 1, 4, 1,
         "\ngives no usable spectrometer frequency (it reads 0 MHz):\nA frequency of 1 MHz is used instead.",
         1000, 1, 4, 1},
        {"points 0, a row held", 1000, 100, 0, 1, 4, 1,
         "\ngives the number of points 0:\nThe count of the 4 points the file holds is used instead.", 1000,
         100, 4, 1},
        {"points -3, a row held", 1000, 100, -3, 1, 4, 1,
         "\ngives the number of points -3:\nThe count of the 4 points the file holds is used instead.", 1000,
         100, 4, 1},
        {"points 1 (none found), a row held", 1000, 100, 1, 1, 4, 1,
         "\ngives the number of points 1:\nThe count of the 4 points the file holds is used instead.", 1000,
         100, 4, 1},
        {"points 0, nothing held", 1000, 100, 0, 1, 0, 0,
         "\ngives the number of points 0, which no data set can hold.\nImport refused.", 0, 0, 0, 0},
        {"points -3 with rows", 1000, 100, -3, 2, 8, 0,
         "\ngives the number of points -3, which no data set can hold.\nImport refused.", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services().reset();
        reset();
        header.sweep_width[0] = c.sw, header.frequency[0] = c.sf;
        header.points[0] = c.p1, header.points[1] = c.p2;
        std::vector<float> first(c.held, 1.0f), second(c.held, 2.0f);
        EXPECT_EQ(run(first, second), c.result);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{input + c.says});
        if (c.result == 0) {
            EXPECT_EQ(file, "");
            continue;
        }
        EXPECT_EQ(header.sweep_width[0], c.kept_sw);
        EXPECT_EQ(header.frequency[0], c.kept_sf);
        EXPECT_EQ(header.points[0], c.kept_p1);
        EXPECT_EQ(header.points[1], c.kept_p2);
        EXPECT_EQ(data.size(), static_cast<size_t>(c.kept_p1));
    }
}

// Other values a translator read as no number become 0 and are counted with the samples; sizes
// of dimensions 3 and 4 below 1 (a translator's "not given") become 1 without a word.
TEST_F(OutputStage, OtherValuesThatAreNoNumbersAreClearedAndCounted) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    header.points[0] = 2;
    header.points[2] = -1, header.points[3] = 0;
    header.phase_A[0] = nan;
    header.pulse_length = std::numeric_limits<float>::infinity();
    ASSERT_EQ(run({1, 2}, {3, nan}), 1);
    EXPECT_EQ(header.phase_A[0], 0.0f);
    EXPECT_EQ(header.pulse_length, 0.0f);
    EXPECT_EQ(header.points[2], 1);
    EXPECT_EQ(header.points[3], 1);
    EXPECT_EQ(
        services().box_texts(),
        std::vector<std::string>{"3 values of the file are not numbers or lie beyond the range of floats:\n"
                                 "they read as 0 or as the largest float of their sign."});
}

TEST_F(OutputStage, ReversedOutputOrderReversesEveryFloat) {
    set_output_byte_order(2);
    ASSERT_EQ(run({1.0f}, {-2.0f}), 1);
    ASSERT_EQ(data.size(), 1u);
    uint32_t words[2];
    std::memcpy(words, data.data(), sizeof words);
    EXPECT_EQ(words[0], 0x0000803Fu);
    EXPECT_EQ(words[1], 0x000000C0u);
}

TEST(MergeTempFiles, ScratchFileThatCannotBeRewoundFailsWithItsNumber) {
    kavo_test::services().reset();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::FILE* pipe_end = ::fdopen(fds[0], "rb");
    std::FILE* seekable = std::tmpfile();
    cdff_header h;
    h.points[0] = h.points[1] = h.points[2] = h.points[3] = 1;
    EXPECT_EQ(merge_temp_files(pipe_end, seekable, seekable, h, translation_frame{}), 0);
    EXPECT_EQ(merge_temp_files(seekable, pipe_end, seekable, h, translation_frame{}), 0);
    EXPECT_EQ(
        kavo_test::services().box_texts(),
        (std::vector<std::string>{"Can't move file pointer to desired location in temporary file #1.",
                                  "Can't move file pointer to desired location in temporary file #2."}));
    std::fclose(pipe_end);
    ::close(fds[1]);
    std::fclose(seekable);
}

TEST(MergeTempFiles, FailedWriteIsReportedNotSuccess) {
    kavo_test::services().reset();
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (!full) GTEST_SKIP() << "/dev/full not available";
    std::setvbuf(full, nullptr, _IONBF, 0);
    std::FILE* t = std::tmpfile();
    cdff_header h;
    h.points[0] = 16;
    h.points[1] = h.points[2] = h.points[3] = 1;
    EXPECT_EQ(merge_temp_files(t, t, full, h, translation_frame{}), 0);
    EXPECT_EQ(kavo_test::services().box_texts(),
              std::vector<std::string>{"Failed trying to save the imported data.\nDisk Full ???"});
    std::fclose(full);
    std::fclose(t);
}

// Samples a translator handed over as rows go to the native file as the same samples in the
// scratch files would: in the same order, the parts exchanged as the order says, values no data
// set may hold replaced and counted, an unpaired last row left out, rows beyond the sizes
// dropped, fewer rows than the sizes kept with the same warning, rows of another length than the
// header's cut as the header says. The rows kept for the read are the points written, and a set
// read from its file keeps none.
TEST_F(OutputStage, RowsHandedOverWriteWhatTheScratchFilesWould) {
    struct Case {
        const char* name;
        int32_t p1, p2, p3;
        const char* type;
        int16_t order;
        long n, rows;  // the rows handed over
        bool unheld;   // values no data set may hold among them
        bool kept;
    } cases[] = {
        {"rows as the sizes give", 4, 3, 1, "2D_MAGNITUDE", -1, 4, 3, false, true},
        {"parts exchanged", 4, 3, 1, "2D_MAGNITUDE", 1, 4, 3, false, true},
        {"values held", 4, 2, 1, "2D_MAGNITUDE", 0, 4, 2, true, true},
        {"unpaired last row", 4, 5, 1, "2D_HYPERCOMPLEX", -1, 4, 5, false, true},
        {"more rows than the sizes", 4, 2, 1, "2D_MAGNITUDE", -1, 4, 3, false, true},
        {"fewer rows than the sizes", 4, 6, 1, "2D_MAGNITUDE", -1, 4, 4, false, true},
        {"rows of another length", 8, 1, 1, "1D", -1, 4, 2, false, true},
        {"planes", 4, 2, 2, "3D_GENERIC", -1, 4, 4, false, false},
        {"a row longer than the merge's pieces", 70000, 1, 1, "1D", 1, 70000, 1, true, true},
    };
    const float unheld[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -FLT_MAX, FLT_MAX};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t count = static_cast<size_t>(c.n * c.rows);
        std::vector<float> first(count), second(count);
        for (size_t i = 0; i < count; ++i) {
            first[i] = static_cast<float>(i) + 0.25f;
            second[i] = -static_cast<float>(i) - 0.5f;
        }
        if (c.unheld)
            for (size_t k = 0; k < 4; ++k) (k % 2 ? second : first)[k * count / 4 + 1] = unheld[k];
        const auto start = [&] {
            reset();
            header.points[0] = c.p1, header.points[1] = c.p2, header.points[2] = c.p3;
            header.set_process_type(c.type);
            ri_order = c.order;
            services().reset();
        };
        start();
        import_rows from_files;
        const int files_result = run(first, second, &from_files);
        const std::string files_output = file;
        const std::vector<std::string> files_boxes = services().box_texts();
        const cdff_header files_header = header;
        free_cvmx(from_files.rows);

        start();
        import_sample_rows held;
        for (long r = 0; r < c.rows; ++r) {
            fcomplex* row = held.add(c.n);
            ASSERT_NE(row, nullptr);
            for (long i = 0; i < c.n; ++i) row[i] = {first[size_t(r * c.n + i)], second[size_t(r * c.n + i)]};
        }
        import_rows kept;
        EXPECT_EQ(run({}, {}, &kept, &held), files_result);
        EXPECT_EQ(file, files_output);
        EXPECT_EQ(services().box_texts(), files_boxes);
        EXPECT_EQ(std::memcmp(header.points, files_header.points, sizeof header.points), 0);
        ASSERT_EQ(kept.rows != nullptr, c.kept);
        if (!kept.rows) continue;
        points rows;
        for (long r = 0; r < kept.count; ++r) rows.insert(rows.end(), kept.rows[r], kept.rows[r] + kept.n);
        EXPECT_EQ(kept.rows[kept.count], nullptr);
        EXPECT_EQ(rows, data);
        EXPECT_EQ(kept.data_offset, static_cast<int64_t>(file.size() - data.size() * sizeof(fcomplex)));
        free_cvmx(kept.rows);
    }
}
