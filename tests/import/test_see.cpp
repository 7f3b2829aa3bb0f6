// The raw binary reader: every word type in both byte orders into the data set, refusals that
// keep the data set, and the command's words, replies and questions.
#include <gtest/gtest.h>

#include <bit>
#include <complex>
#include <cstring>
#include <string>
#include <vector>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/size_guard.h"
#include "data/slice.h"
#include "import/see.h"
#include "support/recording_services.h"
#include "support/temp_dir.h"

namespace {

using kavo_test::services;
using kavo_test::write_file_bytes;
using points = std::vector<std::complex<float>>;

// Appends byte by byte, so zero bytes are kept, where a plain C string would end at the first.
// Values from 0x80 up keep their bits and become negative where char is signed: 0xFB is the -5 of
// the char pair case.
std::string bytes_of(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

// Copies each value as it lies in memory and reverses its bytes for big-endian, which takes a
// little-endian host for granted: 1000 as an int32_t becomes 00 00 03 E8.
template <class T>
std::string raw(std::initializer_list<T> values, bool big_endian) {
    std::string s;
    for (T v : values) {
        std::string b(reinterpret_cast<const char*>(&v), sizeof v);
        if (big_endian) b.assign(b.rbegin(), b.rend());
        s += b;
    }
    return s;
}

// Copies only the row being shown, with the length the header gives, so a header that disagrees
// with the row would show up here too. Without a row it is empty.
points data_set() {
    return show.cvNMRdata ? points(show.cvNMRdata, show.cvNMRdata + headerA.points[0]) : points{};
}

// Keeps a known data set in the program's global variables, where the reader replaces it or must
// leave it alone. The tests either compare the new row with data_set() or call expect_untouched(),
// which checks the values make_set() wrote; the two have to be changed together.
class RawReader : public kavo_test::TempDirTest {
   protected:
    void SetUp() override {
        TempDirTest::SetUp();
        make_set();
    }
    // A level-1 set of three rows of four points, with header values the reader must keep.
    void make_set() {
        // Clears the recorded message boxes as well, so a test can count those of a single read
        // after each call.
        services().reset();
        // The old rows have to go before the pointer to them is overwritten on the next line.
        free_arrayed_data();
        cvmxSlices = alloc_cvmx(3, 4);
        // The real part tells row and column: row 2 holds 20, 21, 22 and 23.
        for (int r = 0; r < 3; ++r)
            for (int i = 0; i < 4; ++i) cvmxSlices[r][i] = {float(10 * r + i), 0.5f};
        set_arrayed_level(LEVEL_COMPLEX);
        headerA.points[0] = 4;
        headerA.points[1] = 3;
        headerA.frequency[0] = 400.13f;
        headerA.sweep_width[0] = 5000.0f;
        headerA.domain[0] = 1;
        headerA.axis_type[0] = 3;
        // The last row is shown rather than the first, so a reader that moves the view back to row
        // 0 is noticed even if it refuses the file. The index and the pointer must name the same
        // row.
        slice_index = 2;
        show.cvNMRdata = cvmxSlices[2];
        // Starts from 0 so that a 1 found after a read comes from that read.
        data_modified = 0;
    }
    // The size limit is global and the refusal test ends with it at 1024; putting it back to 0
    // keeps it from reaching the tests that follow.
    void TearDown() override {
        set_data_set_limit(0);
        TempDirTest::TearDown();
    }
    // Calls the reader directly, without the command's words or dialogs, and returns its answer: 1
    // for a set that was read, 0 for a refusal. With `pairs` at 1 two words make one complex
    // point, with 0 each word is a real part.
    int read(const std::string& bytes, int skip, int type, int pairs, int big) {
        write_file_bytes(path("f.bin"), bytes);
        return read_raw_file(nullptr, skip, type, pairs, big, path("f.bin").c_str());
    }
    // Runs the command as if these words had been typed after its name. The answers the tests
    // expect are 1 for a finished read, 0 for a refused word or file, and 2 when one of the
    // dialogs gives nothing.
    int command(const std::string& words, see_dialog_fn dialog = nullptr) {
        line_ = words;
        set_command_tokens(line_.data());
        return do_SEE(nullptr, "SEE", dialog);
    }
    // The data set as the fixture made it.
    void expect_untouched() {
        // Comparing the pointer as well as the values catches a set that was freed and rebuilt
        // with the same contents.
        EXPECT_EQ(get_arrayed_level(), LEVEL_COMPLEX);
        EXPECT_EQ(headerA.points[0], 4);
        EXPECT_EQ(headerA.points[1], 3);
        EXPECT_EQ(show.cvNMRdata, cvmxSlices[2]);
        EXPECT_EQ(data_set(), (points{{20, 0.5f}, {21, 0.5f}, {22, 0.5f}, {23, 0.5f}}));
        EXPECT_EQ(data_modified, 0);
    }
    // The tokens are set from this writable buffer, and as a member it outlives the call that
    // fills it.
    std::string line_;
};

TEST_F(RawReader, ReadsEveryWordTypeInBothByteOrders) {
    // In big-endian order these are 1, 2, -1 and 3. In little-endian order 00 01 reads as 256, 00
    // 02 as 512 and 00 03 as 768, while FF FF is -1 in both.
    const std::string shorts = bytes_of({0x00, 0x01, 0x00, 0x02, 0xFF, 0xFF, 0x00, 0x03});
    // Several cases sit on an edge. 16777217 is 2^24 + 1, the first whole number a float cannot
    // hold, and gives 16777216. 1e300 becomes the largest float instead of infinity, and a NaN
    // becomes 0. Bytes that do not fill a whole word or pair are dropped: ten bytes of floats give
    // two points, and three chars read as pairs give one.
    struct Case {
        const char* name;
        std::string bytes;
        int skip, type, pairs, big;
        points expected;
    } cases[] = {
        {"short complex big", shorts, 0, SEE_SHORT, 1, 1, {{1, 2}, {-1, 3}}},
        {"short complex little", shorts, 0, SEE_SHORT, 1, 0, {{256, 512}, {-1, 768}}},
        {"short real, skip 2", shorts, 2, SEE_SHORT, 0, 1, {{2, 0}, {-1, 0}, {3, 0}}},
        {"char, never swapped",
         bytes_of({0x7F, 0x80, 0x01}),
         0,
         SEE_CHAR,
         0,
         1,
         {{127, 0}, {-128, 0}, {1, 0}}},
        {"char pairs, a lone byte left", bytes_of({5, 0xFB, 9}), 0, SEE_CHAR, 1, 0, {{5, -5}}},
        {"int big", raw<int32_t>({1000, -7}, true), 0, SEE_INT, 0, 1, {{1000, 0}, {-7, 0}}},
        {"int rounds to the nearest float",
         raw<int32_t>({16777217}, false),
         0,
         SEE_INT,
         0,
         0,
         {{16777216, 0}}},
        {"float real: 10 bytes give 2 points",
         raw<float>({1.5f, -2.25f}, false) + "xy",
         0,
         SEE_FLOAT,
         0,
         0,
         {{1.5f, 0}, {-2.25f, 0}}},
        {"float complex big", raw<float>({1.5f, -2.25f}, true), 0, SEE_FLOAT, 1, 1, {{1.5f, -2.25f}}},
        {"double 0.1 gives the nearest float",
         raw<double>({0.1, -3.0}, false),
         0,
         SEE_DOUBLE,
         1,
         0,
         {{0.100000001f, -3}}},
        {"double big, beyond the floats",
         raw<double>({1e300, -2.0}, true),
         0,
         SEE_DOUBLE,
         0,
         1,
         {{3.40282347e38f, 0}, {-2, 0}}},
        {"float NaN reads as 0",
         raw<uint32_t>({0x7FC00000u, 0x40000000u}, false),
         0,
         SEE_FLOAT,
         0,
         0,
         {{0, 0}, {2, 0}}},
        {"skip the whole file but one word",
         "abcd" + raw<int16_t>({-9}, false),
         4,
         SEE_SHORT,
         0,
         0,
         {{-9, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has replaced the whole set with one row, so each case needs the three
        // rows again to prove that they are replaced.
        make_set();
        ASSERT_EQ(read(c.bytes, c.skip, c.type, c.pairs, c.big), 1);
        EXPECT_EQ(data_set(), c.expected);
        // One row at level 0 replaces the whole set; every other header field stays.
        EXPECT_EQ(get_arrayed_level(), LEVEL_NONE);
        EXPECT_EQ(headerA.points[0], static_cast<int32_t>(c.expected.size()));
        // One product checks that a single row is left in all the higher dimensions, where the
        // fixture had three.
        EXPECT_EQ(headerA.points[1] * headerA.points[2] * headerA.points[3], 1);
        EXPECT_EQ(slice_index, 0);
        EXPECT_EQ(show.cvNMRdata, cvmxSlices[0]);
        // The table of rows must end in a null pointer after its only row.
        EXPECT_EQ(cvmxSlices[1], nullptr);
        EXPECT_EQ(headerA.frequency[0], 400.13f);
        EXPECT_EQ(headerA.sweep_width[0], 5000.0f);
        EXPECT_EQ(headerA.domain[0], 1);
        EXPECT_EQ(headerA.axis_type[0], 3);
        EXPECT_EQ(data_modified, 1);
        EXPECT_TRUE(services().boxes.empty());
    }
}

// What cannot be read is refused with its reason, and the data set stays as it was.
TEST_F(RawReader, RefusalsKeepTheDataSet) {
    const std::string eight(8, '\1');
    // The skip may equal the file size without being outside it: 8 of 8 bytes passes that check
    // and is refused because nothing follows, while 9 is outside. A complex float needs eight
    // bytes, so the four left after a skip of 4 are too few. Only the last case sets a limit other
    // than 0, and its 4096 chars would make 4096 points against 1024.
    struct Case {
        const char* name;
        std::string bytes;
        int skip, type, pairs;
        int64_t limit;
        const char* says;
    } cases[] = {
        {"negative skip", eight, -4, SEE_FLOAT, 0, 0, "Bytes to skip (-4) lie outside the file of 8 bytes"},
        {"skip beyond the file", eight, 9, SEE_CHAR, 0, 0,
         "Bytes to skip (9) lie outside the file of 8 bytes"},
        {"no whole pair after the skip", eight, 4, SEE_FLOAT, 1, 0,
         "No whole value follows the bytes skipped"},
        {"skip to the end", eight, 8, SEE_CHAR, 0, 0, "No whole value follows the bytes skipped"},
        {"empty file", "", 0, SEE_CHAR, 0, 0, "No whole value follows the bytes skipped"},
        {"larger than a data set may be", std::string(4096, '\0'), 0, SEE_CHAR, 0, 1024,
         "Data set too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make_set();
        set_data_set_limit(c.limit);
        EXPECT_EQ(read(c.bytes, c.skip, c.type, c.pairs, 0), 0);
        // An assertion that stops the test, since the next line reads the first box.
        ASSERT_EQ(services().boxes.size(), 1u);
        EXPECT_NE(services().boxes[0].text.find(c.says), std::string::npos) << services().boxes[0].text;
        expect_untouched();
    }
    // Clears the box of the last case, so that the count of one below belongs to the missing file.
    make_set();
    EXPECT_EQ(read_raw_file(nullptr, 0, SEE_FLOAT, 1, 0, path("missing.bin").c_str()), 0);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text, "Could not open file:\n" + path("missing.bin"));
    expect_untouched();
}

TEST_F(RawReader, CommandWithAllWordsReadsAndShowsPoints) {
    write_file_bytes(path("f.bin"), bytes_of({0x00, 0x01, 0x00, 0x02, 0xFF, 0xFF, 0x00, 0x03}));
    EXPECT_EQ(command("0 short complex big " + path("f.bin")), 1);
    EXPECT_EQ(data_set(), (points{{1, 2}, {-1, 3}}));
    // The command sets the axis type to 1 after a read; read_raw_file alone leaves it at the
    // fixture's 3, as the word type test checks.
    EXPECT_EQ(headerA.axis_type[0], 1);
    EXPECT_EQ(std::string(SEE_path), path("f.bin"));
    EXPECT_EQ(services().wait_cursor_begins, 1);
    // A depth of 0 means that the wait cursor begun for the read was also ended.
    EXPECT_EQ(services().wait_cursor_depth, 0);
    // A refused read keeps the axis and answers 0.
    make_set();
    // A skip of 100 in a file of eight bytes passes as a word and is refused only by the reader,
    // so this covers a failure after the words were accepted.
    EXPECT_EQ(command("100 short complex big " + path("f.bin")), 0);
    EXPECT_EQ(headerA.axis_type[0], 3);
    expect_untouched();
}

TEST_F(RawReader, CommandRefusesAWrongWordAndKeepsEverySetting) {
    // The file exists and would give a point, so it is the words that cause each refusal.
    write_file_bytes(path("f.bin"), bytes_of({0x00, 0x01, 0x00, 0x02}));
    const std::string f = " " + path("f.bin");
    // In most rows the words before the wrong one are valid, so a command that stored each setting
    // as it read it would fail here. The words must all be checked before the first is kept.
    const struct {
        std::string words;
        const char* reply;
    } cases[] = {
        {"abc short complex big" + f, "   SEE: \"abc\" is not a whole number"},
        {"2x short complex big" + f, "   SEE: \"2x\" is not a whole number"},
        {"-1 short complex big" + f, "   SEE: -1 is outside 0 to 2147483647"},
        {"0", "  Usage [Bytes2Skip] [WordType] [Complex] [Endian] [FileName]"},
        {"0 long complex big" + f, "  Wrong WordType - Use char / short / int / float / double"},
        {"0 short both big" + f, "  incorrect Complex definition - Use real / complex"},
        {"0 short complex middle" + f, "  incorrect Endian definition - Use big / little"},
        {"0 short complex big", "  No filename found."},
        {"0 short complex big" + f + " more", "   SEE: one word too many, \"more\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        // These settings differ from what the valid words in the table would store: 4 against 0,
        // float against short, real against complex, little against big. That makes any early
        // change visible.
        SEE_bytes_to_skip = 4;
        SEE_word_type = SEE_FLOAT;
        SEE_complex = 0;
        SEE_big_endian = 0;
        std::strcpy(SEE_path, "last.bin");
        // Cleared for each case, so that a reply left from the one before cannot pass for this
        // one.
        services().command_line.clear();
        EXPECT_EQ(command(c.words), 0);
        EXPECT_EQ(services().command_line, c.reply);
        EXPECT_EQ(SEE_bytes_to_skip, 4);
        EXPECT_EQ(SEE_word_type, SEE_FLOAT);
        EXPECT_EQ(SEE_complex, 0);
        EXPECT_EQ(SEE_big_endian, 0);
        EXPECT_STREQ(SEE_path, "last.bin");
        // No new set is made between the cases: the one from SetUp has to last through all the
        // refusals.
        expect_untouched();
    }
}

// Plays a user who accepts the settings dialog: it writes its choices to the shared settings,
// which the command uses once the dialog has returned 1.
int dialog_ok(HWND) {
    SEE_word_type = SEE_SHORT;
    SEE_big_endian = 1;
    return 1;
}
// Plays a user who cancels: the answer 0 makes the command stop before it reads the file.
int dialog_cancelled(HWND) {
    return 0;
}

// Goes through the two questions in order, first the file and then the settings, and ends the
// command at each before letting one run through.
TEST_F(RawReader, CommandAloneAsksForTheFileAndTheSettings) {
    write_file_bytes(path("f.bin"), bytes_of({0x00, 0x01, 0x00, 0x02, 0xFF, 0xFF, 0x00, 0x03}));
    std::strcpy(SEE_path, "last.bin");
    // With no answer prepared, the file dialog gives no name and the command ends there, so the
    // null settings dialog does not matter.
    EXPECT_EQ(command(""), 2);
    EXPECT_EQ(services().command_line, " Common Dialog failed to open File: last.bin");
    ASSERT_EQ(services().file_dialogs.size(), 1u);
    // The file dialog is to open at the file used last.
    EXPECT_EQ(services().file_dialogs[0].start, "last.bin");

    services().command_line.clear();
    // Prepares the name the file dialog will answer with, which lets the command get as far as the
    // settings dialog.
    services().file_dialog_answers.push_back({path("f.bin")});
    EXPECT_EQ(command("", dialog_cancelled), 2);
    EXPECT_EQ(services().command_line, "  Failed Dialog Routine in SEE");
    expect_untouched();

    services().file_dialog_answers.push_back({path("f.bin")});
    EXPECT_EQ(command("", dialog_ok), 1);
    EXPECT_EQ(data_set(), (points{{1, 2}, {-1, 3}}));
}

}  // namespace
