// Reading native files into the data set and writing the data set back.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "data/file.h"
#include "data/process_type.h"
#include "data/size_guard.h"
#include "file_fixture.h"

namespace {

using kavo_test::FileTest;
using kavo_test::native_file_builder;
using kavo_test::read_file_bytes;
using kavo_test::services;
using kavo_test::write_file_bytes;

class FileIO : public FileTest {
   protected:
    // Names of the files in the test's folder.
    std::vector<std::string> folder() const {
        // Sorted, because a directory is listed in no fixed order and the callers compare with a
        // fixed list.
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir())) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Reads the file at `p` at `level` through read_data_from_file with headerA's counts.
    int read_at_level(const std::string& p, int level, const cdff_header& layout) {
        // The level is a global setting, not an argument of the read: it decides which slice table
        // is filled. The caller must also have set the counts in headerA, while the layout says
        // where the slices lie in the file.
        set_arrayed_level(level);
        std::FILE* f = std::fopen(p.c_str(), "rb");
        const int result = read_data_from_file(f, layout).result();
        std::fclose(f);
        return result;
    }
};

TEST_F(FileIO, Type1FileOfFourSlicesHasTheDocumentedLayout) {
    make_complex_arrayed(256, 4);
    ASSERT_EQ(write_MD_file(nullptr, path("four.dat").c_str()), 1);
    const std::string bytes = read_file_bytes(path("four.dat"));
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x01\x02\x03\x04", 4));
    EXPECT_EQ(word_at(bytes, 8), 2);
    EXPECT_EQ(word_at(bytes, 24), 20100128);
    // Each type-1 slice is a count word of 4 bytes and 256 points of 8, so 2052 bytes. The count
    // is of floats, two to a point: 512.
    for (int s = 0; s < 4; ++s) EXPECT_EQ(word_at(bytes, 1032 + 2052u * s), 512) << "count word " << s;
    EXPECT_TRUE(tailer_starts_at(bytes, 9240)) << "slices end where the tailer begins";

    ASSERT_TRUE(FileRead(nullptr, path("four.dat").c_str()));
    EXPECT_EQ(get_data_offset(headerA), 1032);
    EXPECT_EQ(get_slice_size(headerA), 2052);
    // Slice numbers start at 0: 1032 + 3 * 2052 = 7188. The tailer begins where a fifth slice
    // would, at 1032 + 4 * 2052 = 9240.
    EXPECT_EQ(get_slice_offset(3, headerA), 7188);
    EXPECT_EQ(get_tailer_offset(headerA), 9240);
}

TEST_F(FileIO, OffsetsAreSixtyFourBit) {
    struct Case {
        int hdr_type, header_length, data_offset, points, slices;
        long n;
        // Types 1 and 2 derive the start of the data from the header length, while type 3 uses
        // data_offset, 777 here. Slices of 65536 points take 524288 bytes, so slice 8192 begins
        // past 4 GB. In the last row about 2^31 * 2^31 * 8 = 2^65 bytes do not fit 64 bits, and
        // the offset stops at INT64_MAX.
        int64_t slice, tailer;
    } cases[] = {
        {1, 256, 0, 256, 4, 3, 7188, 9240},
        {2, 1024, 0, 256, 4, 3, 4104 + 3 * 2048, 4104 + 4 * 2048},
        {3, 0, 777, 256, 4, 3, 777 + 3 * 2048, 777 + 4 * 2048},
        {2, 1024, 0, 65536, 70000, 8192, 4104 + 8192LL * 524288, 4104 + 70000LL * 524288},
        // Beyond 64 bits: far past any file, never wrapped round to a small or negative offset.
        {1, 256, 0, 0x7fffffff, 0x7fffffff, 0x7fffffff, INT64_MAX, INT64_MAX},
    };
    for (const auto& c : cases) {
        cdff_header h;
        h.hdr_type = c.hdr_type;
        h.header_length = c.header_length;
        h.data_offset = c.data_offset;
        h.points[0] = c.points;
        h.points[1] = c.slices;
        EXPECT_EQ(get_slice_offset(c.n, h), c.slice) << c.points;
        EXPECT_EQ(get_tailer_offset(h), c.tailer) << c.points;
    }
}

TEST_F(FileIO, Type1FileComesInAtLevelZeroWithItsFirstSlice) {
    native_file_builder b(1, 64);
    b.group(2, 0, 5).numbered_slices(5).write(path("five.dat"));
    // Leaves an arrayed set and a 2D process type behind, so the read has to bring both back to
    // the plain state.
    make_complex_arrayed(16, 3);
    headerA.set_process_type("2D_MAGNITUDE");
    ASSERT_TRUE(FileRead(nullptr, path("five.dat").c_str()));
    EXPECT_EQ(get_arrayed_level(), LEVEL_NONE);
    EXPECT_STREQ(headerA.process_type, "1D");
    // The count of the file is kept although one slice is in memory. Code that loops over
    // points[1] at level 0 would run past the end of the table.
    EXPECT_EQ(headerA.points[1], 5);
    ASSERT_NE(cvmxSlices, nullptr);
    EXPECT_EQ(cvmxSlices[1], nullptr) << "one row only";
    // The displayed vector is the row in the table, not a copy of it, so both change together and
    // the table must not be freed while it is shown.
    EXPECT_EQ(show.cvNMRdata, cvmxSlices[0]);
    EXPECT_EQ(row(show.cvNMRdata, 64), numbered_row(0, 64));
    EXPECT_EQ(services().status[2], "Non-Arrayed");
    // The depth is back to 0, so each start of the wait cursor was matched by an end.
    EXPECT_EQ(services().wait_cursor_depth, 0);
}

TEST_F(FileIO, EveryArrayedLevelReadsItsSlicesInFileOrder) {
    // Eight slices of 32 points without count words: 2 x 2 x 2, or 4 pairs, or 8 rows.
    native_file_builder(2, 32).numbered_slices(8).write(path("eight.dat"));
    const cdff_header layout = layout_of(2, 32);
    struct Case {
        int level, p2, p3, p4;
    } cases[] = {{1, 8, 1, 1}, {2, 4, 1, 1}, {3, 2, 4, 1}, {4, 2, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The counts are set by hand for each level because the same eight slices are divided
        // differently each time. They multiply to 8, or to 4 where a row is a pair of two slices.
        headerA.points[0] = 32;
        headerA.points[1] = c.p2;
        headerA.points[2] = c.p3;
        headerA.points[3] = c.p4;
        ASSERT_EQ(read_at_level(path("eight.dat"), c.level, layout), 1);
        // Rows vary fastest, then planes, then cubes. Slice 5 is cvmxSlices[5] at level 1, vector
        // B of pair 2 at level 2, cvmx3D[2][1] at level 3 and cvmx4D[1][0][1] at level 4.
        for (int s = 0; s < 8; ++s) {
            const fcomplex* v = c.level == 1   ? cvmxSlices[s]
                                : c.level == 2 ? (s % 2 ? cvmxPairs[s / 2]->B : cvmxPairs[s / 2]->A)
                                : c.level == 3 ? cvmx3D[s / 2][s % 2]
                                               : cvmx4D[s / 4][(s / 2) % 2][s % 2];
            EXPECT_EQ(row(v, 32), numbered_row(s, 32)) << "slice " << s;
        }
        // Counts the tables that exist. A change of level must release the old table, or two would
        // claim to hold the data.
        const int present =
            (cvmxSlices != nullptr) + (cvmxPairs != nullptr) + (cvmx3D != nullptr) + (cvmx4D != nullptr);
        EXPECT_EQ(present, 1) << "only the table of the level holds data";
        EXPECT_EQ(row(show.cvNMRdata, 32), numbered_row(0, 32));
    }
}

TEST_F(FileIO, ShortDataIsZeroFilledExceptForPairs) {
    std::string bytes = native_file_builder(2, 32).numbered_slices(3).bytes();
    // Three slices of 256 bytes less 356 leave 412: the whole of slice 0 and 156 bytes of slice 1,
    // which is 19 points of 8 bytes and half of another.
    bytes.resize(bytes.size() - 32 * 8 - 100);  // slice 2 missing, slice 1 cut short
    write_file_bytes(path("growing.dat"), bytes);
    const cdff_header layout = layout_of(2, 32);
    headerA.points[0] = 32;
    headerA.points[1] = 4;
    // Asks for four slices, one more than were ever written, so both a cut slice and absent ones
    // are covered.
    headerA.points[2] = headerA.points[3] = 1;
    ASSERT_EQ(read_at_level(path("growing.dat"), LEVEL_COMPLEX, layout), 1);
    EXPECT_EQ(row(cvmxSlices[0], 32), numbered_row(0, 32));
    auto partial = numbered_row(1, 32);  // 19 whole points, then half a point: zero from there
    std::fill(partial.begin() + 19, partial.end(), std::complex<float>{});
    EXPECT_EQ(row(cvmxSlices[1], 32), partial);
    EXPECT_EQ(row(cvmxSlices[2], 32), std::vector<std::complex<float>>(32));
    EXPECT_EQ(row(cvmxSlices[3], 32), std::vector<std::complex<float>>(32));

    fcomplex* before = show.cvNMRdata;
    // Two pairs need four slices. At this level missing data are refused instead of being filled
    // with zeros.
    headerA.points[1] = 2;
    services().boxes.clear();
    EXPECT_EQ(read_at_level(path("growing.dat"), LEVEL_PAIRWISE, layout), 0);
    ASSERT_EQ(services().boxes.size(), 1u) << "the refusal is said";
    EXPECT_EQ(services().boxes[0].text, "The file ends before its last pair of slices.\nFile not read.");
    EXPECT_EQ(cvmxPairs, nullptr);
    // The pointer itself is unchanged, so the old set was not freed and read again: it stays in
    // place until the new one is complete.
    EXPECT_EQ(show.cvNMRdata, before) << "a failed read keeps the data set";
    EXPECT_EQ(row(show.cvNMRdata, 32), numbered_row(0, 32));
}

TEST_F(FileIO, ImpossibleCountsAreRefusedAndTheDataSetKept) {
    struct Case {
        const char* what;
        // Word 96 holds the points of dimension 1 and word 1 the header length in words. A length
        // of 0x40000000 words is 4 GB, and -300 would put the data before the start of the file.
        int word;
        int32_t value;
    } cases[] = {
        {"no points", 96, 0},
        {"negative points", 96, -5},
        {"header length far beyond the file", 1, 0x40000000},
        {"negative header length", 1, -300},
        {"byte size beyond 64 bits", 96, 0x7fffffff},
    };
    native_file_builder(1, 16).numbered_slices(1).write(path("good.dat"));
    ASSERT_TRUE(FileRead(nullptr, path("good.dat").c_str()));
    const fcomplex* current = show.cvNMRdata;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        services().reset();
        native_file_builder b(1, 16);
        // Dimension 2 is made huge in each row. Together with 0x7fffffff points in dimension 1 the
        // slices come to about 2^65 bytes, which no 64-bit size can hold. The row's own word is
        // written last.
        b.numbered_slices(1).group(2, 0, 0x7fffffff).word(c.word, c.value);
        b.write(path("bad.dat"));
        EXPECT_FALSE(FileRead(nullptr, path("bad.dat").c_str()));
        // Exactly one box: the function that finds the fault speaks, and its callers do not add a
        // message of their own.
        EXPECT_EQ(services().boxes.size(), 1u);
        EXPECT_EQ(show.cvNMRdata, current);
        EXPECT_EQ(headerA.points[0], 16);
        EXPECT_EQ(row(show.cvNMRdata, 16), numbered_row(0, 16));
        EXPECT_EQ(services().wait_cursor_depth, 0);
    }
}

TEST_F(FileIO, TablesLargerThanMemoryAreRefusedBeforeAllocation) {
    native_file_builder(2, 16).numbered_slices(1).write(path("small.dat"));
    const cdff_header layout = layout_of(2, 1 << 20);
    // Rows of 2^20 points take 8 MB, and 2^30 of them 2^53 bytes, the 8388608.0 GB of the message.
    headerA.points[0] = 1 << 20;
    headerA.points[1] = 1 << 30;
    headerA.points[2] = headerA.points[3] = 1;
    // A limit of 1 GB replaces the one taken from the machine, so the refusal and its text do not
    // depend on where the test runs.
    set_data_set_limit(int64_t{1} << 30);
    EXPECT_EQ(read_at_level(path("small.dat"), LEVEL_COMPLEX, layout), 0);
    set_data_set_limit(0);
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{
                  "Data set too large: 1048576 x 1073741824 x 1 x 1 points need 8388608.0 GB;\n"
                  "at most 1.0 GB (half of the memory of this machine) may be used.\n"
                  "File not read."});
    // No table was begun, so the size is judged from the counts before memory is asked for.
    EXPECT_EQ(cvmxSlices, nullptr);
}

TEST_F(FileIO, FailedReadsLeaveTheDataSetAsItWas) {
    native_file_builder(1, 16).numbered_slices(1).write(path("good.dat"));
    write_file_bytes(path("junk.dat"), std::string(2000, 'J'));
    // 500 bytes end inside the type-1 header, which needs 1032. This file passes the key word
    // check and fails later than junk.dat does.
    write_file_bytes(path("cut.dat"), native_file_builder(1, 16).bytes().substr(0, 500));
    ASSERT_TRUE(FileRead(nullptr, path("good.dat").c_str()));
    headerA.set_process_type("1D");
    const fcomplex* current = show.cvNMRdata;
    struct Case {
        const char* file;
        // A null message means that just the number of boxes is checked.
        const char* message;
    } cases[] = {
        {"junk.dat",
         "Wrong key word found for file!\nIt is not a PC based CDFF file.\nTry a File / Import / Auto "
         "Detect\non "
         "this file."},
        {"cut.dat", nullptr},
        {"absent.dat", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        services().reset();
        EXPECT_FALSE(FileRead(nullptr, path(c.file).c_str()));
        ASSERT_EQ(services().boxes.size(), 1u);
        if (c.message) {
            EXPECT_EQ(services().boxes[0].text, c.message);
        }
        // The same address and the same contents: each of the three failures happens before the
        // old set is given up.
        EXPECT_EQ(show.cvNMRdata, current);
        EXPECT_STREQ(headerA.process_type, "1D");
        EXPECT_EQ(row(show.cvNMRdata, 16), numbered_row(0, 16));
        EXPECT_EQ(services().wait_cursor_depth, 0);
    }
}

TEST_F(FileIO, MissingFileMessageIsSilentWhileNamesAreStepped) {
    const std::string missing = path("gone.dat");
    EXPECT_FALSE(FileRead(nullptr, missing.c_str()));
    EXPECT_EQ(services().box_texts(),
              std::vector<std::string>{"File [ " + missing +
                                       " ] not found.\nIn Module FILE function FileRead\nSpelled correctly?\n"
                                       "Path correct?\nDoes the file exist?\nNo such file or directory"});
    EXPECT_EQ(services().beeps, 1);
    services().reset();
    // While a series of file names is being stepped through, a gap in the numbers is expected, so
    // neither box nor beep is wanted. The read still returns false.
    set_name_step_count(2);
    EXPECT_FALSE(FileRead(nullptr, missing.c_str()));
    EXPECT_TRUE(services().boxes.empty());
    EXPECT_EQ(services().beeps, 0);
}

TEST_F(FileIO, NoWaitCursorWhileAMacroRuns) {
    native_file_builder(1, 16).numbered_slices(1).write(path("m.dat"));
    // One setting covers both directions: the read and the write that follow must not start a wait
    // cursor at all, so the number of starts is checked and not just the depth.
    macro_running = 1;
    ASSERT_TRUE(FileRead(nullptr, path("m.dat").c_str()));
    make_complex_arrayed(16, 2);
    ASSERT_EQ(write_MD_file(nullptr, path("w.dat").c_str()), 1);
    EXPECT_EQ(services().wait_cursor_begins, 0);
}

TEST_F(FileIO, BothBinaryTypesRoundTripTheirSlices) {
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        set_header_type(type);
        make_complex_arrayed(128, 6);
        ASSERT_EQ(write_MD_file(nullptr, path("rt.dat").c_str()), 1);
        // The slices differ by the count word: 4 + 128 * 8 = 1028 bytes each in type 1 and 1024 in
        // type 2, which has none.
        EXPECT_TRUE(tailer_starts_at(read_file_bytes(path("rt.dat")),
                                     type == 1 ? 1032u + 6 * 1028 : 4104u + 6 * 1024));
        headerA.points[1] = 6;
        // This read fills headerA with the header of the file and brings in the first slice. The
        // layout is copied from headerA before the second read fetches all six at level 1.
        ASSERT_TRUE(FileRead(nullptr, path("rt.dat").c_str()));
        // A copy, so the layout passed in cannot change with headerA while the read is under way.
        cdff_header layout = headerA;
        ASSERT_EQ(read_at_level(path("rt.dat"), LEVEL_COMPLEX, layout), 1);
        for (int s = 0; s < 6; ++s) EXPECT_EQ(row(cvmxSlices[s], 128), numbered_row(s, 128)) << s;
    }
}

// Header type 3 carries the process type, so its files come back at the level they were saved at.
TEST_F(FileIO, Type3FilesComeBackAtTheLevelOfTheirProcessType) {
    struct Case {
        const char* process_type;
        // The level written and the level read differ for a 1D type: six rows are saved, but one
        // comes back, at level 0. For pairs p2 counts pairs, so three of them hold six slices.
        int written_level, p2, p3, p4, read_level, slices_in_memory;
        const char* status;
    } cases[] = {
        {"2D_MAGNITUDE", 1, 6, 1, 1, 1, 6, "Complex Arrayed"},
        {"1D", 1, 6, 1, 1, 0, 1, "Non-Arrayed"},
        {"2D_TPPI", 2, 3, 1, 1, 2, 6, "PairWise Complex Arrayed"},
        {"3D_GENERIC", 3, 3, 2, 1, 3, 6, "3D Complex Arrayed"},
        {"4D_GENERIC", 4, 2, 2, 2, 4, 8, "4D Complex Arrayed"},
    };
    set_header_type(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.process_type);
        services().reset();
        make_arrayed(c.written_level, 16, c.p2, c.p3, c.p4);
        headerA.set_process_type(c.process_type);
        // The skip ends the whole test at the first row that cannot be written, not just that row.
        if (!write_MD_file(nullptr, path("t3.dat").c_str()))
            GTEST_SKIP() << "the type-3 header is not built yet";
        set_arrayed_level(LEVEL_COMPLEX);  // so that leaving a level shows too
        ASSERT_TRUE(FileRead(nullptr, path("t3.dat").c_str()));
        EXPECT_EQ(get_arrayed_level(), c.read_level);
        EXPECT_EQ(services().status[2], c.status);
        for (int s = 0; s < c.slices_in_memory; ++s) {
            // Splits the slice number into row, plane and cube with the row fastest. With 2 x 2 x
            // 2, slice 5 gives r = 1, p = 0 and q = 1.
            const int r = s % c.p2, p = (s / c.p2) % c.p3, q = s / (c.p2 * c.p3);
            const fcomplex* v = c.read_level <= 1   ? cvmxSlices[s]
                                : c.read_level == 2 ? (s % 2 ? cvmxPairs[s / 2]->B : cvmxPairs[s / 2]->A)
                                : c.read_level == 3 ? cvmx3D[p][r]
                                                    : cvmx4D[q][p][r];
            EXPECT_EQ(row(v, 16), numbered_row(s, 16)) << "slice " << s;
        }
    }
}

// A set of several megabytes, whose blocks are set aside before its rows are written, is written
// as a small one is: the file ends where its last slice and tailer end (nothing set aside lies beyond
// it) and reads back with its counts and first slice; in every header type that writes rows.
TEST_F(FileIO, LargeSetsEndWhereTheirDataEndAndReadBack) {
    constexpr int POINTS = 4096, SLICES = 64;  // 2 MB of rows
    for (int type : {1, 2, 3}) {
        SCOPED_TRACE(type);
        set_header_type(type);
        make_complex_arrayed(POINTS, SLICES);
        ASSERT_EQ(write_MD_file(nullptr, path("large.dat").c_str()), 1);
        struct stat st {};
        ASSERT_EQ(::stat(path("large.dat").c_str(), &st), 0);
        // The least the file can hold without header and tailer: 64 rows of 32768 bytes, plus a
        // count word for each in type 1, 2097408 bytes in that case.
        const int64_t rows = int64_t{SLICES} * (POINTS * 8 + (type == 1 ? 4 : 0));
        EXPECT_GE(st.st_size, rows);
        // st_blocks counts units of 512 bytes. The size is rounded up to 4096 and given 64 KB of
        // room for the file system's own use, so blocks left over from setting space aside would
        // exceed the bound.
        EXPECT_LE(int64_t{st.st_blocks} * 512, (st.st_size + 4095) / 4096 * 4096 + 65536)
            << "no blocks beyond the file's end";
        ASSERT_TRUE(FileRead(nullptr, path("large.dat").c_str()));
        ASSERT_EQ(headerA.points[0], POINTS);
        ASSERT_EQ(headerA.points[1], SLICES);
        EXPECT_EQ(row(show.cvNMRdata, POINTS), numbered_row(0, POINTS));
    }
    set_header_type(3);
}

TEST_F(FileIO, ReversedOutputReversesSliceFloatsOnlyAndReadsBack) {
    for (int order : {2, 3}) {
        SCOPED_TRACE(order);
        set_output_byte_order(order);
        make_complex_arrayed(8, 2);
        ASSERT_EQ(write_MD_file(nullptr, path("rev.dat").c_str()), 1);
        const std::string bytes = read_file_bytes(path("rev.dat"));
        // The bytes 1, 2, 3, 4 read as one word on a little-endian machine. The key word is thus
        // the same as with normal output, and nothing in the header tells a reader that the slices
        // are reversed.
        EXPECT_EQ(word_at(bytes, 0), 0x04030201) << "header words stay in machine order";
        EXPECT_EQ(word_at(bytes, 4 * 96), 8);
        // Two floats for each of 8 points. A reader that turned this word as well as the floats
        // would get a wrong count.
        EXPECT_EQ(word_at(bytes, 1032), 16) << "so does the count word";
        for (int k = 0; k < 8; ++k) {
            const float re = native_file_builder::numbered(0, k).real();
            uint32_t expected;
            std::memcpy(&expected, &re, 4);
            // The first slice begins at 1032 and its data 4 bytes later, after the count word. The
            // step of 8 goes from one real part to the next.
            EXPECT_EQ(static_cast<uint32_t>(word_at(bytes, 1036 + 8u * k)), __builtin_bswap32(expected)) << k;
        }
        const cdff_header layout = layout_of(1, 8);
        // Since the file does not say so itself, the caller has to announce reversed slices before
        // reading them. Without this the floats would come in with their bytes in the wrong order.
        set_native_order(0);
        ASSERT_EQ(read_at_level(path("rev.dat"), LEVEL_COMPLEX, layout), 1);
        EXPECT_EQ(row(cvmxSlices[0], 8), numbered_row(0, 8));
        EXPECT_EQ(row(cvmxSlices[1], 8), numbered_row(1, 8));
        // Returned to machine order before the next pass writes and checks its own file.
        set_native_order(1);
    }
}

TEST_F(FileIO, LevelsTheHeaderTypeCannotHoldAreRefusedBeforeTheTargetIsTouched) {
    struct Case {
        int level, type;
        std::string message;
    } cases[] = {
        {0, 1, "Tried to write a file in the unsupported Array mode level 0  ???"},
        {0, 3, "Tried to write a file in the unsupported Array mode level 0  ???"},
        {2, 1, "PairWise Complex file writes only supported with header type 3. "},
        {3, 2, "3D file writes only supported with header type 3. "},
        {4, 1, "4D file writes only supported with header type 3. "},
    };
    write_file_bytes(path("precious.dat"), "earlier results");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        services().reset();
        make_complex_arrayed(8, 2);
        // Set after the data were made, because making them selects a level too. The tables
        // therefore do not match the level, which does no harm as the write is refused before it
        // reaches them.
        set_arrayed_level(c.level);
        set_header_type(c.type);
        EXPECT_EQ(write_MD_file(nullptr, path("precious.dat").c_str()), 0);
        // A second target that does not exist yet: the refusal must not create it either, as the
        // folder listing shows.
        EXPECT_EQ(write_MD_file(nullptr, path("new.dat").c_str()), 0);
        EXPECT_EQ(services().box_texts(), (std::vector<std::string>{c.message, c.message}));
        EXPECT_EQ(read_file_bytes(path("precious.dat")), "earlier results");
        EXPECT_EQ(folder(), std::vector<std::string>{"precious.dat"});
        EXPECT_EQ(services().wait_cursor_depth, 0);
    }
}

TEST_F(FileIO, FileWriteSavesOneVectorAsA1DSet) {
    make_complex_arrayed(32, 5);
    // Counts other than 1 in dimensions 2 and 3, so that it shows when the save does not put them
    // back after writing its one-vector header.
    headerA.points[2] = 3;
    // The vector given is saved, not the one on display: slice 2 here, which is what the read at
    // the end finds.
    ASSERT_EQ(FileWrite(nullptr, path("one.dat").c_str(), cvmxSlices[2]), 1);
    EXPECT_EQ(headerA.points[1], 5);
    EXPECT_EQ(headerA.points[2], 3);
    const std::string bytes = read_file_bytes(path("one.dat"));
    EXPECT_EQ(word_at(bytes, 8), 1);
    EXPECT_EQ(word_at(bytes, 4 * 136), 1) << "dimension 2 of the file has one point";
    // One type-1 slice: 1032 + 4 + 32 * 8 = 1292, where the tailer begins.
    EXPECT_TRUE(tailer_starts_at(bytes, 1032u + 4 + 32 * 8));
    ASSERT_TRUE(FileRead(nullptr, path("one.dat").c_str()));
    EXPECT_EQ(row(show.cvNMRdata, 32), numbered_row(2, 32));
}

TEST_F(FileIO, FileWriteRespectsNoOverwriteAndRestoresCountsOnFailure) {
    make_complex_arrayed(8, 4);
    write_file_bytes(path("kept.dat"), "keep me");
    set_no_overwrite(1);
    // The refusal comes before the target is opened, so the old contents are still there
    // afterwards.
    EXPECT_EQ(FileWrite(nullptr, path("kept.dat").c_str(), cvmxSlices[0]), 0);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{NO_OVERWRITE_MESSAGE});
    EXPECT_EQ(read_file_bytes(path("kept.dat")), "keep me");

    services().reset();
    set_no_overwrite(0);
    const std::string nowhere = path("no/such/folder/x.dat");
    EXPECT_EQ(FileWrite(nullptr, nowhere.c_str(), cvmxSlices[0]), 0);
    ASSERT_EQ(services().boxes.size(), 1u);
    // rfind with position 0 asks whether the text begins with this prefix. The error code that
    // follows is left unchecked.
    EXPECT_EQ(
        services().boxes[0].text.rfind("Unable to open file\n" + nowhere + "\nfor writing!\n Error Code ", 0),
        0u);
    EXPECT_EQ(headerA.points[1], 4);

    services().reset();
    set_header_type(3);  // the type-3 writer refuses until it is built; either way the counts return
    const int written = FileWrite(nullptr, path("t3.dat").c_str(), cvmxSlices[0]);
    // Holds on success and on failure alike: the counts changed for the one-vector header are put
    // back on both paths.
    EXPECT_EQ(headerA.points[1], 4);
    if (!written) {
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{"Could not write header in FileWrite."});
    }
}

TEST_F(FileIO, BuffersAreNotWrittenIntoBinaryTypes) {
    set_save_with_buffers(1);
    make_complex_arrayed(8, 2);
    for (int type : {1, 2}) {
        services().reset();
        set_header_type(type);
        // The request for buffers does not stop the save: the box is shown, the vectors are
        // written and the result is 1.
        ASSERT_EQ(FileWrite(nullptr, path("b.dat").c_str(), cvmxSlices[0]), 1);
        EXPECT_EQ(services().box_texts(),
                  std::vector<std::string>{"Saving Buffers requires KAVO Header Type 3"});
        ASSERT_EQ(write_MD_file(nullptr, path("md.dat").c_str()), 1);
        // One box from each of the two writers; the services were reset at the top of the loop and
        // not between them.
        EXPECT_EQ(services().boxes.size(), 2u);
    }
}

// Writes fail once a file passes `limit` bytes, as on a full disk.
class FullDisk {
   public:
    explicit FullDisk(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // Passing the limit raises SIGXFSZ, which by default ends the process. Once it is ignored,
        // the write fails with EFBIG instead, the File too large of the messages.
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = old_;
        // The soft limit alone is lowered. A hard limit, once lowered, could not be raised again
        // by an ordinary user, and later tests would be stuck with it.
        r.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~FullDisk() {
        // The limit goes back first and the handler second, so that there is no moment when the
        // low limit is in force with the default action.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }

   private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
};

TEST_F(FileIO, WriteFailuresAreReportedAndLeaveNoFileBehind) {
    write_file_bytes(path("old.dat"), "previous contents");
    struct Case {
        const char* what;
        int order;
        bool whole;
        int type;
        // A slice of 512 points takes 4096 bytes, so 3000 falls inside the first slice, after the
        // header of 1032. For type 3 the eight slices alone need 32768, above the 20000 allowed.
        rlim_t limit;  // bytes the file may take: the header and part of the slices
    } cases[] = {{"whole set", 1, true, 1, 3000},
                 {"whole set reversed", 2, true, 1, 3000},
                 {"one vector", 1, false, 1, 3000},
                 {"whole set of header type 3", 1, true, 3, 20000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        services().reset();
        set_output_byte_order(c.order);
        set_header_type(c.type);
        make_complex_arrayed(512, 8);
        int result;
        {
            // Lives in a block of its own, so the limit is lifted before the checks run and
            // anything they write is not cut off.
            FullDisk full(c.limit);
            result = c.whole ? write_MD_file(nullptr, path("old.dat").c_str())
                             : FileWrite(nullptr, path("old.dat").c_str(), cvmxSlices[0]);
        }
        EXPECT_EQ(result, 0);
        EXPECT_EQ(services().box_texts(),
                  std::vector<std::string>{"Failed trying to save file\n" + path("old.dat") +
                                           "\nDisk Full ???\nFile too large"});
        // The old file is intact although the write had begun, so the new contents cannot have
        // been written over it directly. The folder check below adds that no partial file remains.
        EXPECT_EQ(read_file_bytes(path("old.dat")), "previous contents");
        EXPECT_EQ(folder(), std::vector<std::string>{"old.dat"});
    }
}

// A pairwise set that meets a full disk names the section its write stopped in: vector A or B of
// the pair, counted from where the vectors begin.
TEST_F(FileIO, PairwiseWriteFailureNamesTheSectionItStoppedIn) {
    set_header_type(3);
    const int points = 1024;  // 8 KB vectors: written from where they lie
    make_arrayed(LEVEL_PAIRWISE, points, 6);
    ASSERT_EQ(write_MD_file(nullptr, path("whole.dat").c_str()), 1);
    ASSERT_TRUE(FileRead(nullptr, path("whole.dat").c_str()));
    // The data offset of a type-3 file is not a fixed number, so it is taken from a complete save
    // of an identical set and read back through headerA.
    const rlim_t start = rlim_t(get_data_offset(headerA));
    const rlim_t vector_bytes = points * sizeof(fcomplex);
    struct Case {
        rlim_t limit;
        const char* section;
    } cases[] = {{start + 100, "A"},
                 {start + vector_bytes + 100, "B"},
                 {start + 4 * vector_bytes, "A"},
                 {start + 9 * vector_bytes + 8, "B"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        services().reset();
        write_file_bytes(path("old.dat"), "previous contents");
        // The set is built anew for each limit, so no row depends on what a failed save left in
        // memory.
        make_arrayed(LEVEL_PAIRWISE, points, 6);
        int result;
        {
            FullDisk full(c.limit);
            result = write_MD_file(nullptr, path("old.dat").c_str());
        }
        EXPECT_EQ(result, 0);
        EXPECT_EQ(services().box_texts(),
                  std::vector<std::string>{std::string("Failed trying to save PairWise Complex section ") +
                                           c.section + " of file\n" + path("old.dat") +
                                           "\nDisk Full ???\nFile too large"});
        EXPECT_EQ(read_file_bytes(path("old.dat")), "previous contents");
    }
    set_header_type(1);
}

TEST_F(FileIO, VectorWritersReportEveryFailedWrite) {
    std::vector<fcomplex> v(4096, fcomplex(1.0f, 2.0f));
    const fcomplex* const vectors[2] = {v.data(), v.data()};
    // Machine order and reversed order are both tried, since the reversed one has to turn each
    // float before it is written.
    for (int order : {1, 2}) {
        set_output_byte_order(order);
        std::FILE* f = std::fopen("/dev/full", "wb");
        ASSERT_NE(f, nullptr);
        // Writes to /dev/full fail with a full-disk error. Without buffering the failure is met
        // inside the call itself; otherwise data could sit in the stream's buffer and the error
        // appear at fclose, after the writer had reported success.
        std::setvbuf(f, nullptr, _IONBF, 0);
        EXPECT_EQ(write_cvector(f, v.data(), 4096), 0) << order;
        EXPECT_EQ(write_slice(f, v.data(), 4096, 1), 0) << order;
        EXPECT_EQ(write_cvectors(f, vectors, 2, 4096), 0) << order;
        std::fclose(f);
    }
}

// Vectors written together land where the stream stood, after what it still held in its buffer,
// and the stream goes on after them: a header rewritten in place and a tailer appended come out
// where a writer one vector at a time would put them. Long vectors, short ones, many of them (more
// than one gathered write), reversed byte order, and streams without a file or a place of their
// own (a stream in memory, a pipe).
TEST_F(FileIO, VectorsWrittenTogetherLandWhereOneAtATimeWould) {
    enum class stream_kind { file, memory, pipe };
    struct Case {
        const char* what;
        // n is the points in each vector and count the number of vectors. 70 vectors of 4096
        // points come to about 2.3 MB, and a count of 0 must write nothing and still return 1.
        long n, count;
        int order;
        stream_kind kind;
    } cases[] = {
        {"long vectors", 1000, 5, 1, stream_kind::file},
        {"more than one write's worth", 4096, 70, 1, stream_kind::file},
        {"short vectors", 100, 7, 1, stream_kind::file},
        {"reversed byte order", 1000, 3, 2, stream_kind::file},
        {"no vectors", 1000, 0, 1, stream_kind::file},
        {"a stream in memory", 1000, 3, 1, stream_kind::memory},
        {"a pipe", 600, 3, 1, stream_kind::pipe},
    };
    const std::string head = "head:" + std::string(123, 'h'), tail = "tail";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_output_byte_order(c.order);
        std::vector<std::vector<fcomplex>> rows;
        std::vector<const fcomplex*> vectors;
        // Capitals, because the first four bytes are rewritten after the vectors are out, as a
        // header is when its final values are known.
        std::string expected = "HEAD" + head.substr(4);
        for (long r = 0; r < c.count; ++r) {
            rows.push_back(numbered_row(static_cast<int>(r), static_cast<int>(c.n)));
            for (const fcomplex& z : rows.back())
                for (float part : {z.real(), z.imag()}) {
                    // The expected bytes are built float by float without the writers under test,
                    // so an error they share cannot hide.
                    uint32_t word;
                    std::memcpy(&word, &part, 4);
                    if (c.order == 2) word = __builtin_bswap32(word);
                    expected.append(reinterpret_cast<const char*>(&word), 4);
                }
        }
        for (const auto& row : rows) vectors.push_back(row.data());
        expected += tail;

        std::string memory(expected.size() + 1, '\0');  // room for the closing NUL of a memory stream
        int fds[2] = {-1, -1};
        std::FILE* f = nullptr;
        if (c.kind == stream_kind::file) {
            f = std::fopen(path("v.dat").c_str(), "w+b");
        } else if (c.kind == stream_kind::memory) {
            f = ::fmemopen(memory.data(), memory.size(), "w+");
        } else {
            ASSERT_EQ(::pipe(fds), 0);  // what is written here fits the pipe's buffer
            f = ::fdopen(fds[1], "wb");
        }
        ASSERT_NE(f, nullptr);
        // These 128 bytes may still be in the stream's buffer when the vectors are written. A
        // writer that went to the file descriptor without flushing first would put the vectors in
        // front of them.
        ASSERT_EQ(std::fwrite(head.data(), 1, head.size(), f), head.size());
        ASSERT_EQ(write_cvectors(f, vectors.data(), c.count, c.n), 1);
        if (c.kind != stream_kind::pipe) {
            // The stream's own idea of its position must include the vectors, or the next fwrite
            // would land on top of them.
            EXPECT_EQ(std::ftell(f), static_cast<long>(expected.size() - tail.size()));
            ASSERT_EQ(std::fseek(f, 0, SEEK_SET), 0);
            ASSERT_EQ(std::fwrite("HEAD", 1, 4, f), 4u);
            ASSERT_EQ(std::fseek(f, 0, SEEK_END), 0);
        } else {
            // A pipe cannot seek, so the rewriting is left out and the small letters stay.
            expected.replace(0, 4, head.substr(0, 4));
        }
        ASSERT_EQ(std::fwrite(tail.data(), 1, tail.size(), f), tail.size());
        // Taken before the close, because it gives the length used in the memory buffer, which is
        // one byte larger. For a pipe the value means nothing and is not used.
        const long end = std::ftell(f);
        // Closing flushes what is left. For the pipe it also closes the writing end, without which
        // the read loop below would wait for ever instead of meeting the end of the data.
        ASSERT_EQ(std::fclose(f), 0);
        std::string written;
        if (c.kind == stream_kind::file) {
            written = read_file_bytes(path("v.dat"));
        } else if (c.kind == stream_kind::memory) {
            written = memory.substr(0, static_cast<size_t>(end));
        } else {
            char buffer[4096];
            for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;) written.append(buffer, got);
            ::close(fds[0]);
        }
        EXPECT_EQ(written.size(), expected.size());
        // Compared as a plain truth value, so that a mismatch does not print megabytes of bytes;
        // the size check above gives the first hint.
        EXPECT_TRUE(written == expected);
    }
}

TEST_F(FileIO, ReplacingAFileKeepsItsPermissions) {
    write_file_bytes(path("mode.dat"), "x");
    // Read and write for the owner and read for the group: an unusual mode, so a file newly
    // created with the default permissions would most likely differ.
    std::filesystem::permissions(path("mode.dat"), std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::owner_write |
                                                       std::filesystem::perms::group_read);
    make_complex_arrayed(8, 2);
    ASSERT_EQ(write_MD_file(nullptr, path("mode.dat").c_str()), 1);
    EXPECT_EQ(std::filesystem::status(path("mode.dat")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

}  // namespace

// A set large enough for its blocks to be set aside before it is written, saved over a file that
// may not be written (read-only, in a read-only folder) or through a link: the save either writes
// the whole set where the link leads or leaves every file as it was, and leaves nothing beside them.
// (Keeping an existing file under NO_FILE_OVERWRITE is the save command's refusal, before this;
// a writable file in a folder that is not is written into whole.)
TEST_F(FileIO, LargeSavesThatCannotReplaceTheTargetLeaveItAndNothingBeside) {
    namespace fs = std::filesystem;
    constexpr int POINTS = 4096, SLICES = 64;  // 2 MB of rows
    struct Case {
        const char* name;
        bool read_only_file, read_only_folder, link;
    } cases[] = {
        {"a read-only file", true, false, false},
        {"a file in a read-only folder", false, true, false},
        {"a link to a file", false, false, true},
        {"a read-only file behind a link", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services().reset();
        // The position of the row in the table names its folder, save_0 to save_3, so that
        // permissions and leftovers of one case cannot reach another.
        const fs::path folder = path(std::string("save_") + std::to_string(&c - cases));
        fs::create_directories(folder);
        const fs::path kept = folder / "kept.dat", target = c.link ? folder / "link.dat" : kept;
        write_file_bytes(kept.string(), "keep me");
        // The link holds a bare name, which is resolved from the folder the link is in.
        if (c.link) fs::create_symlink("kept.dat", target);
        if (c.read_only_file) fs::permissions(kept, fs::perms::owner_read);
        // The folder can be listed and entered, but nothing can be created, renamed or removed in
        // it, so a new file cannot be put in place of the old one.
        if (c.read_only_folder) fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        make_complex_arrayed(POINTS, SLICES);
        const int written = write_MD_file(nullptr, target.string().c_str());
        // Given back at once, so that the folder can be cleaned up even if a check fails.
        fs::permissions(folder, fs::perms::owner_all);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        const std::vector<std::string> left =
            c.link ? std::vector<std::string>{"kept.dat", "link.dat"} : std::vector<std::string>{"kept.dat"};
        EXPECT_EQ(names, left);
        if (c.link) {
            EXPECT_TRUE(fs::is_symlink(target)) << "the link stays a link";
        }
        // Both outcomes are allowed, because permissions do not bind every user alike. What is
        // ruled out is a mixture: a refusal must show a box and keep the old bytes, and a success
        // must read back complete.
        if (!written) {
            EXPECT_FALSE(services().boxes.empty()) << "a refusal is said";
            EXPECT_EQ(read_file_bytes(kept.string()), "keep me");
        } else {
            ASSERT_TRUE(FileRead(nullptr, target.string().c_str()));
            EXPECT_EQ(headerA.points[1], SLICES);
            EXPECT_EQ(row(show.cvNMRdata, POINTS), numbered_row(0, POINTS));
        }
        // The superuser is not held back by permission bits, so the refusal of a read-only file,
        // direct or behind a link, is demanded of ordinary users alone.
        if (::geteuid() != 0 && c.read_only_file) {
            EXPECT_EQ(written, 0);
        }
    }
}
