#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "import/bruker_params.h"
#include "import/import_files.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class BrukerParams : public kavo_test::TempDirTest {};

std::FILE* text_file(const std::string& text) {
    std::FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    return f;
}

}  // namespace

TEST_F(BrukerParams, LinesSplitIntoKeyAndFirstWordOfTheValue) {
    struct Case {
        const char* line;
        const char* key;
        const char* value;
    } cases[] = {
        {"##$NUCLEUS= <13C>", "##$NUCLEUS", "13C"},
        {"##$TI= <two words>", "##$TI", "two"},
        {"\t##$TD=\t65536", "##$TD", "65536"},
        {"##OWNER=nmrsu", "##OWNER", "nmrsu"},
        {"$$ 2017-06-01 14:25:36", "$$", "2017-06-01"},
        {"##$P= (0..63)", "##$P", "(0..63)"},
        {"##END=", "##END", ""},
        {"", ";blank", "line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        bruker_file f(text_file(std::string(c.line) + "\n"));
        bruker_param_reader r(f.get());
        ASSERT_TRUE(r.first());
        EXPECT_EQ(r.key(), c.key);
        EXPECT_EQ(r.value(), c.value);
        EXPECT_FALSE(r.next());
    }
}

TEST_F(BrukerParams, ArrayValueIsTheSecondOfTheNextLine) {
    bruker_file f(text_file("##$P= (0..63)\n10.5 9.25 3\n##$D= (0..63)\n7\n##$X= 1\n"));
    bruker_param_reader r(f.get());
    ASSERT_TRUE(r.first());
    EXPECT_DOUBLE_EQ(r.second_value_of_next_line(), 9.25);
    ASSERT_TRUE(r.next());
    EXPECT_TRUE(std::isnan(r.second_value_of_next_line()));  // only one value there
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.key(), "##$X");
    EXPECT_FALSE(r.next());
    EXPECT_TRUE(std::isnan(r.second_value_of_next_line()));
}

// A value's number: all that follows the key is one decimal number, or no number (NaN, which the
// output stage names where it is a sweep width or frequency).
TEST_F(BrukerParams, NumbersAreWholeTokensOrNone) {
    const double none = std::nan("");
    struct Case {
        const char* token;
        double whole;
        int32_t integer;
    } cases[] = {
        {"65536", 65536, 65536},
        {"12a", none, 0},
        {"-1.5e3x", none, 0},
        {".5", 0.5, 0},
        {"67.98", 67.98, 67},
        {"+4", 4, 4},
        {"abc", none, 0},
        {"nan", none, 0},
        {"inf", none, 0},
        {"0x10", none, 0},
        {"1e", none, 0},
        {"-", none, 0},
        {"", none, 0},
        {"1638,4", none, 0},
        {"300,13", none, 0},
        {"12 8", none, 0},
        {"1e999", DBL_MAX, INT32_MAX},
        {"-1e999", -DBL_MAX, INT32_MIN},
        {"3000000000", 3e9, INT32_MAX},
    };
    auto same = [](double a, double b) { return std::isnan(a) ? std::isnan(b) : a == b; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_TRUE(same(bruker_param_reader::held_number(c.token), c.whole));
        bruker_file f(text_file("##$X= " + std::string(c.token) + "\n"));
        bruker_param_reader r(f.get());
        ASSERT_TRUE(r.first());
        EXPECT_TRUE(same(r.number(), c.whole)) << r.number();
        EXPECT_EQ(r.integer(), c.integer);
    }
    // A value beyond the float range is held at its end; one that is no number stays so.
    int64_t nan_values = 0;
    EXPECT_EQ(to_float(1e300, nan_values), FLT_MAX);
    EXPECT_EQ(to_float(-1e300, nan_values), -FLT_MAX);
    EXPECT_TRUE(std::isnan(to_float(std::nan(""), nan_values)));
}

TEST_F(BrukerParams, DateIsUtcTextAndZeroMeansNow) {
    set_bruker_clock([] { return std::time_t{86400}; });
    struct Case {
        double seconds;
        bool zero_is_now;
        const char* text;
    } cases[] = {
        {1138699492, true, "Tue Jan 31 09:24:52 2006"},
        {259200, true, "Sun Jan  4 00:00:00 1970"},
        {0, true, "Fri Jan  2 00:00:00 1970"},
        {0, false, "Thu Jan  1 00:00:00 1970"},
        {-86400, false, "Wed Dec 31 00:00:00 1969"},
        {double(INT64_MAX), false, ""},
        // A ##$DATE no integer can hold, or no number, is no date rather than undefined behaviour.
        {1.79769e308, true, ""},
        {-1.11111e95, true, ""},
        {std::nan(""), true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(bruker_date_text(c.seconds, c.zero_is_now), c.text);
    }
    set_bruker_clock(nullptr);
}

TEST_F(BrukerParams, FilesOfADataSetAreFoundInAnyLetterCase) {
    kavo_test::write_file_bytes(path("ACQUS"), "x");
    fs::create_directories(path("PData/1"));
    kavo_test::write_file_bytes(path("PData/1/Procs"), "x");
    fs::create_directories(path("pdata/2"));
    const std::string folder = dir().string() + "/";
    EXPECT_EQ(bruker_path::find(folder, "acqus"), path("ACQUS"));
    EXPECT_EQ(bruker_path::find(folder, "pdata/1/procs"), path("PData/1/Procs"));
    EXPECT_EQ(bruker_path::find(folder, "pdata/2/procs"), "");
    EXPECT_EQ(bruker_path::find(folder, "pdata"), "");  // a folder is not a file
    EXPECT_EQ(bruker_path::find(folder, "acqu2s"), "");

    struct Cut {
        const char* path;
        int levels;
        const char* result;
    } cuts[] = {
        {"/d/set/10/fid", 1, "/d/set/10/"}, {"/d/set/10/fid", 2, "/d/set/"},
        {"/d/set/10/fid", 3, "/d/"},        {"/d/set/10/fid", 4, ""},
        {"/d/set/10/", 1, "/d/set/"},       {"C:\\nmr\\lyso\\3\\fid", 2, "C:\\nmr\\lyso/"},
    };
    for (const auto& c : cuts) {
        SCOPED_TRACE(testing::Message() << c.path << " " << c.levels);
        EXPECT_EQ(bruker_path::cut(c.path, c.levels), c.result);
    }
    EXPECT_EQ(bruker_path::last_name("/d/set/10/"), "10");
}

TEST_F(BrukerParams, SampleWordsPastTheEndReadAsZero) {
    struct Case {
        const char* name;
        std::string bytes;
        bruker_word_format format;
        int64_t offset, count;
        std::vector<float> values;
        int64_t nan_values = 0;
    } cases[] = {
        {"plain", std::string("\x01\0\0\0\xff\xff\xff\xff", 8), {}, 0, 2, {1, -1}},
        {"reversed", std::string("\0\0\x01\0", 4), {true, false, false}, 0, 1, {256}},
        {"SGI negative", std::string("\0\x80\0\0", 4), {false, true, false}, 0, 1, {-8388608}},
        {"SGI positive", std::string("\0\0\x01\0", 4), {false, true, false}, 0, 1, {256}},
        {"past the end", std::string("\x05\0\0\0\x06\0", 6), {}, 0, 3, {5, 0, 0}},
        {"beyond the file", std::string("\x05\0\0\0", 4), {}, 40, 2, {0, 0}},
        {"negative offset", std::string("\x05\0\0\0", 4), {}, -4, 1, {0}},
        {"doubles, one no number",
         std::string("\0\0\0\0\0\0\xf8\x7f\0\0\0\0\0\0\xf0\x3f", 16),
         {false, false, true},
         0,
         2,
         {0, 1},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bruker_file f(text_file(c.bytes));
        int64_t nan_values = 0;
        bruker_sample_reader reader(f.get(), static_cast<int64_t>(c.bytes.size()), c.format, nan_values);
        std::vector<float> got(c.count, 99.0f);
        reader.read(c.offset, c.count, got.data());
        EXPECT_EQ(got, c.values);
        EXPECT_EQ(nan_values, c.nan_values);
    }
}

// The reader keeps a block of the file between reads: every read must still give the words at its
// own offset, whether it lies in the kept block, straddles its end, goes back before it, or
// follows a move of the stream by another reader of the same file.
TEST_F(BrukerParams, SampleReadsGiveTheWordsAtTheirOffsetsWhereverTheStreamWas) {
    const int64_t words = 3 * bruker_sample_reader::BLOCK_WORDS + 5;
    std::string bytes(static_cast<size_t>(words) * 4, '\0');
    for (int64_t i = 0; i < words; ++i) {
        const int32_t w = static_cast<int32_t>(i * 7 - 100000);
        std::memcpy(&bytes[static_cast<size_t>(i) * 4], &w, 4);
    }
    bruker_file f(text_file(bytes));
    int64_t nan_values = 0;
    bruker_sample_reader reader(f.get(), static_cast<int64_t>(bytes.size()), {}, nan_values);
    const int64_t block = bruker_sample_reader::BLOCK_WORDS;
    struct Read {
        const char* name;
        int64_t word, count;
        bool move_stream;  // another reader moves the stream to the file's start first
    } reads[] = {
        {"first row", 0, 2048, false},
        {"next row, same block", 2048, 2048, false},
        {"across the block's end", block - 10, 20, false},
        {"across the next block's end after an odd count", 2 * block - 11, 20, false},
        {"back before the block", 5, 3, false},
        {"a whole block and more", 17, block + 100, false},
        {"after another reader moved the stream", 4096, 2048, true},
        {"to the end and past it", words - 3, 6, false},
        {"the same words again", words - 3, 3, true},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.name);
        if (r.move_stream) {
            std::rewind(f.get());
            char first[16];
            ASSERT_EQ(std::fread(first, 1, sizeof first, f.get()), sizeof first);
        }
        // The parts of the pairs read take their signs by their places in what is read.
        std::vector<float> got(static_cast<size_t>(r.count), 99.0f);
        reader.read(r.word * 4, r.count, got.data(), 1.0f, -1.0f);
        for (int64_t i = 0; i < r.count; ++i) {
            const int64_t w = r.word + i;
            const float want = w < words ? static_cast<float>(w * 7 - 100000) : 0.0f;
            ASSERT_EQ(got[static_cast<size_t>(i)], i % 2 ? -want : want) << "word " << w;
        }
    }
    // A read at an offset that is not on a word of the kept block: the words from that byte.
    std::vector<float> shifted(2, 99.0f);
    reader.read(4 * 10 + 2, 2, shifted.data());
    for (int64_t i = 0; i < 2; ++i) {
        int32_t w;
        std::memcpy(&w, &bytes[static_cast<size_t>(4 * 10 + 2 + 4 * i)], 4);
        EXPECT_EQ(shifted[static_cast<size_t>(i)], static_cast<float>(w));
    }
}

TEST_F(BrukerParams, RawRowsArePaddedOnlyWhenTheFileShowsItAndCutToTheFile) {
    struct Case {
        const char* name;
        int64_t size;
        int32_t points1, points2, points3;
        int64_t row_bytes;
        int32_t rows2, rows3;
    } cases[] = {
        {"whole rows", 3 * 40, 5, 3, 1, 40, 3, 1},
        {"padded rows", 3 * 1024, 5, 3, 1, 1024, 3, 1},
        {"rows of 1024 bytes", 2 * 1024, 128, 2, 1, 1024, 2, 1},
        {"fewer rows than said", 100, 5, 1000, 1, 40, 3, 1},
        {"fewer planes than said", 5 * 40, 5, 2, 2000000000, 40, 2, 3},
        {"less than one plane", 3 * 40, 5, 4, 9, 40, 3, 1},
        {"3D left as it is", 8 * 40, 5, 2, -1, 40, 2, -1},
        {"empty file", 0, 5, 7, 1, 40, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bruker_raw_layout layout;
        int32_t p2 = c.points2, p3 = c.points3;
        layout.fit(c.size, c.points1, p2, p3, 4);
        EXPECT_EQ(layout.row_bytes, c.row_bytes);
        EXPECT_EQ(p2, c.rows2);
        EXPECT_EQ(p3, c.rows3);
    }
}

// The raw rows handed over as complex rows hold, point for point, what the two scratch files
// would: the real parts first, the imaginary parts negated as asked, the sine rows of a States
// pair negated whole, rows longer than the reader's pieces whole, and words past the end as 0;
// whether the words go straight from the file into the rows, group by group, or through the
// reader's block (a padded row, rows after a header, words of another order, a file that ends
// inside a row or a stream with no file beneath it).
TEST_F(BrukerParams, RawRowsInMemoryHoldWhatTheScratchFilesWould) {
    struct Case {
        const char* name;
        int32_t points1;
        int64_t rows, words;  // rows asked for, words the file holds
        bool negate_imaginary, negate_sine_rows;
        bruker_word_format format = {};
        int64_t padding = 0, header = 0;  // bytes after each row's points, before the first row
        bool in_memory = false;           // a stream that no file descriptor stands behind
        int64_t claimed = 0;              // bytes the reader is told of beyond those the file holds
    } cases[] = {
        {"rows of pairs", 3, 4, 24, true, false},
        {"imaginary parts kept", 3, 2, 12, false, false},
        {"States pairs", 5, 4, 40, true, true},
        {"rows longer than a piece", 40000, 2, 160000, true, false},
        {"file ends inside a row", 6, 3, 29, true, false},
        {"rows of several groups", 16, 600, 600 * 32, true, true},
        {"several groups, the file ending in the last", 16, 600, 599 * 32 + 7, true, false},
        {"padded rows", 5, 3, 3 * 256, true, false, {}, 1024 - 40},
        {"padded rows, the last without its padding", 5, 3, 2 * 256 + 10, true, true, {}, 1024 - 40},
        {"rows after a header", 4, 3, 3 + 24, true, false, {}, 0, 12},
        {"reversed words", 3, 4, 24, true, true, {true, false, false}},
        {"SGI words", 3, 4, 24, true, false, {false, true, false}},
        {"a stream without a file", 3, 4, 24, true, true, {}, 0, 0, true},
        {"a file longer than its rows", 3, 4, 24 + 101, true, false},
        {"rows farther apart than a gap is read", 4, 3, 3 * (8 + 70000 / 4), true, false, {}, 70000},
        {"64-bit words", 3, 4, 48, true, true, {false, false, true}},
        {"a file shorter than its size said", 16, 600, 300 * 32, true, false, {}, 0, 0, false, 4096},
        {"a file shorter than its size said, inside a word", 6, 3, 29, true, true, {}, 0, 0, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes(static_cast<size_t>(c.words) * 4, '\0');
        for (int64_t i = 0; i < c.words; ++i) {
            const int32_t w = static_cast<int32_t>(i % 2 ? -(i * 3) - 1 : i * 5 + 2);
            std::memcpy(&bytes[static_cast<size_t>(i) * 4], &w, 4);
        }
        bruker_file f(c.in_memory ? fmemopen(bytes.data(), bytes.size(), "rb") : text_file(bytes));
        ASSERT_TRUE(f);
        bruker_raw_layout layout;
        layout.row_bytes = int64_t{c.points1} * 8 + c.padding;
        layout.first_byte = c.header;
        int64_t nan_values = 0;
        const int64_t size = static_cast<int64_t>(bytes.size()) + c.claimed;
        bruker_sample_reader to_files(f.get(), size, c.format, nan_values);
        bruker_file t1(std::tmpfile()), t2(std::tmpfile());
        ASSERT_EQ(bruker_write_raw_rows(to_files, layout, c.points1, c.rows, t1.get(), t2.get(), nullptr,
                                        c.negate_imaginary, "test", c.negate_sine_rows),
                  1);
        bruker_sample_reader to_rows(f.get(), size, c.format, nan_values);
        import_sample_rows held;
        ASSERT_EQ(bruker_write_raw_rows(to_rows, layout, c.points1, c.rows, nullptr, nullptr, &held,
                                        c.negate_imaginary, "test", c.negate_sine_rows),
                  1);
        ASSERT_EQ(held.count(), c.rows);
        ASSERT_EQ(held.points(), c.points1);
        const size_t n = static_cast<size_t>(c.points1 * c.rows);
        std::vector<float> first(n), second(n);
        std::rewind(t1.get());
        std::rewind(t2.get());
        ASSERT_EQ(std::fread(first.data(), sizeof(float), n, t1.get()), n);
        ASSERT_EQ(std::fread(second.data(), sizeof(float), n, t2.get()), n);
        for (size_t i = 0; i < n; ++i) {
            const fcomplex point = held.row(static_cast<long>(i / c.points1))[i % c.points1];
            ASSERT_EQ(point, fcomplex(first[i], second[i])) << "point " << i;
        }
    }
}
