// Binary headers of types 1 and 2 and the classification of files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "data/file.h"
#include "file_fixture.h"

namespace {

using kavo_test::FileTest;
using kavo_test::native_file_builder;
using kavo_test::services;

// A record with a distinct value in every field a binary header stores.
cdff_header filled_record() {
    cdff_header h;
    h.header_word5 = 55;
    h.tailer_flag = 1;
    // Multiples of one half are exact in a float, and each slot gets its own, so a shifted or
    // swapped delay shows.
    for (int k = 0; k < D1_LIST_SIZE; ++k) h.d1_list[k] = 0.5f * static_cast<float>(k + 1);
    for (int i = 0; i < 2; ++i) {
        const float f = static_cast<float>(i + 1);
        h.points[i] = 64 * (i + 1);
        h.acquisition_mode[i] = static_cast<int16_t>(i == 0 ? 1 : 2);
        h.domain[i] = 1;
        h.axis_type[i] = static_cast<int16_t>(2 + i);
        // acq_order is counted from 1, unlike its neighbours. The order stored is reversed, 2 then
        // 1, because the natural order could also come from a reader's default.
        h.acq_order[i + 1] = 2 - i;
        h.sweep_width[i] = 5000.0f * f;
        h.frequency[i] = 400.13f / f;
        h.offset[i] = -123.5f * f;
        h.group_word19[i] = 1900 + i;
        h.group_word20[i] = 2000 + i;
        h.phase_A[i] = 12.5f * f;
        h.phase_B[i] = -45.0f * f;
        h.total_lb[i] = 0.3f * f;
    }
    h.decimation = 16;
    h.dsp_firmware = 20;
    h.temperature = 298.15f;
    h.pulse_length = 9.5f;
    h.delay = 1.25f;
    h.averages = 128;
    std::strcpy(h.pulse_program, "zg30");
    std::strcpy(h.user, "nmrsu");
    std::strcpy(h.date, "10:01:28:12:00");
    std::strcpy(h.comment, "ethyl benzene in CDCl3");
    return h;
}

// Floats are compared exactly, since a header stores their 32 bits and nothing should be rounded
// on the way. Dimensions 3 and 4 are left out, because filled_record gives them no values of its
// own.
void expect_stored_fields_equal(const cdff_header& a, const cdff_header& b) {
    EXPECT_EQ(a.header_word5, b.header_word5);
    EXPECT_EQ(a.tailer_flag, b.tailer_flag);
    for (int k = 0; k < D1_LIST_SIZE; ++k) EXPECT_EQ(a.d1_list[k], b.d1_list[k]) << "delay " << k;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("dimension " + std::to_string(i + 1));
        EXPECT_EQ(a.points[i], b.points[i]);
        EXPECT_EQ(a.acquisition_mode[i], b.acquisition_mode[i]);
        EXPECT_EQ(a.domain[i], b.domain[i]);
        EXPECT_EQ(a.axis_type[i], b.axis_type[i]);
        EXPECT_EQ(a.acq_order[i + 1], b.acq_order[i + 1]);
        EXPECT_EQ(a.sweep_width[i], b.sweep_width[i]);
        EXPECT_EQ(a.frequency[i], b.frequency[i]);
        EXPECT_EQ(a.offset[i], b.offset[i]);
        EXPECT_EQ(a.group_word19[i], b.group_word19[i]);
        EXPECT_EQ(a.group_word20[i], b.group_word20[i]);
        EXPECT_EQ(a.phase_A[i], b.phase_A[i]);
        EXPECT_EQ(a.phase_B[i], b.phase_B[i]);
        EXPECT_EQ(a.total_lb[i], b.total_lb[i]);
    }
    EXPECT_EQ(a.decimation, b.decimation);
    EXPECT_EQ(a.dsp_firmware, b.dsp_firmware);
    EXPECT_EQ(a.temperature, b.temperature);
    EXPECT_EQ(a.pulse_length, b.pulse_length);
    EXPECT_EQ(a.delay, b.delay);
    EXPECT_EQ(a.averages, b.averages);
    EXPECT_STREQ(a.pulse_program, b.pulse_program);
    EXPECT_STREQ(a.user, b.user);
    EXPECT_STREQ(a.date, b.date);
    EXPECT_STREQ(a.comment, b.comment);
}

class BinaryHeader : public FileTest {
   protected:
    // Writes `h` as a header of `type` and reads it back into a fresh record.
    cdff_header round_trip(const cdff_header& h, int type) {
        // The same stream is written and then read with no seek between them, so finding the start
        // of the header is left to the header functions.
        std::FILE* f = std::fopen(path("h.dat").c_str(), "w+b");
        EXPECT_EQ(type == 1 ? write_header_type1(f, h) : write_header_type2(f, h), 1);
        cdff_header back;
        EXPECT_EQ(type == 1 ? read_header_type1(f, back) : read_header_type2(f, back), 1);
        std::fclose(f);
        return back;
    }
    // Takes a header made word by word by the builder, which can hold values the writers would not
    // produce. The reader must still return 1; truncated input is tested without this helper.
    cdff_header read_built(const native_file_builder& b, int type) {
        b.write(path("b.dat"));
        std::FILE* f = std::fopen(path("b.dat").c_str(), "rb");
        cdff_header h;
        EXPECT_EQ(type == 1 ? read_header_type1(f, h) : read_header_type2(f, h), 1);
        std::fclose(f);
        return h;
    }
};

TEST_F(BinaryHeader, BothTypesRestoreEveryStoredField) {
    const cdff_header h = filled_record();
    for (int type : {1, 2}) {
        SCOPED_TRACE("type " + std::to_string(type));
        const cdff_header back = round_trip(h, type);
        expect_stored_fields_equal(h, back);
        EXPECT_EQ(back.hdr_type, type);
        // The length is counted in 4-byte words. With 8 bytes in front, the data begin at 8 + 4 *
        // 256 = 1032 for type 1 and at 8 + 4 * 1024 = 4104 for type 2.
        EXPECT_EQ(back.header_length, type == 1 ? 256 : 1024);
        EXPECT_EQ(back.dimensions, 2);
        EXPECT_EQ(back.writer_version, 20100128);
        EXPECT_EQ(back.variant_word, 0);
        // The third dimension reads as a single point, not as zero, so products of the counts stay
        // usable.
        EXPECT_EQ(back.points[2], 1);
        // The acquisition time is derived on reading, points over sweep width: 64 / 5000 = 0.0128
        // s.
        EXPECT_NEAR(back.acq_time[0], 64 / 5000.0, 1e-7);
    }
}

// Returns the array inside the record itself, so a caller can write through it. A name that is
// none of the first three means the pulse program.
char* text_field(cdff_header& h, const std::string& name) {
    if (name == "comment") return h.comment;
    if (name == "date") return h.date;
    if (name == "user") return h.user;
    return h.pulse_program;
}

TEST_F(BinaryHeader, TextsAreCutToTheLimitsOfTheirTypeAndOfReading) {
    struct Case {
        int type;
        const char* name;
        // The read column is what survives the whole trip: 83 characters of a comment, 31 of a
        // date, 39 of a user or program name, in either type. Shorter texts, such as the user of
        // 20, come back unchanged.
        size_t written, read;
    } cases[] = {
        {1, "comment", 100, 83}, {2, "comment", 100, 83},      {1, "date", 60, 31},
        {2, "date", 35, 31},     {1, "user", 60, 39},          {2, "pulse_program", 60, 39},
        {2, "user", 20, 20},     {1, "pulse_program", 39, 39},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " type " + std::to_string(c.type));
        cdff_header h = filled_record();
        std::strcpy(text_field(h, c.name), std::string(c.written, 'a').c_str());
        cdff_header back = round_trip(h, c.type);
        EXPECT_EQ(std::string(text_field(back, c.name)), std::string(c.read, 'a'));
    }
}

// A saved title reads back unchanged: type 1 stores no more than its reader keeps (83), type 2
// its whole area less the terminator.
TEST_F(BinaryHeader, CommentStoredUpToWhatTheTypeKeeps) {
    struct Case {
        // The position is counted in 4-byte words, so the comment area begins at byte 944 in type
        // 1 and at byte 1240 in type 2.
        int type, word, stored;
    } cases[] = {{1, 236, 83}, {2, 310, 127}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        cdff_header h = filled_record();
        std::strcpy(h.comment, std::string(127, 'c').c_str());
        std::FILE* f = std::fopen(path("c.dat").c_str(), "w+b");
        ASSERT_EQ(write_header(nullptr, f, h, c.type), 1);
        std::fclose(f);
        const std::string bytes = kavo_test::read_file_bytes(path("c.dat"));
        // One byte more than the text is taken, so that the comparison also proves the terminator
        // right behind it.
        const std::string area = bytes.substr(4 * c.word, c.stored + 1);
        EXPECT_EQ(area, std::string(c.stored, 'c') + '\0');
    }
}

TEST_F(BinaryHeader, WordTwoCountsTheDimensionsInUse) {
    struct Case {
        // Type 1 never counts past two: 2 x 5 still gives 2. Type 2 gives the highest dimension
        // with more than one point, so 1 x 1 x 2 after the first dimension gives 4 although
        // dimensions 2 and 3 are single.
        int type, p2, p3, p4, word2;
    } cases[] = {{1, 1, 1, 1, 1}, {1, 2, 1, 1, 2}, {1, 2, 5, 1, 2}, {2, 1, 1, 1, 1},
                 {2, 3, 1, 1, 2}, {2, 3, 4, 1, 3}, {2, 1, 1, 2, 4}};
    for (const auto& c : cases) {
        cdff_header h;
        h.points[0] = 8;
        h.points[1] = c.p2;
        h.points[2] = c.p3;
        h.points[3] = c.p4;
        std::FILE* f = std::fopen(path("w.dat").c_str(), "w+b");
        ASSERT_EQ(write_header(nullptr, f, h, c.type), 1);
        std::fclose(f);
        const std::string bytes = kavo_test::read_file_bytes(path("w.dat"));
        // With no slices written, the file is just the header: 8 + 4 * 256 = 1032 bytes or 8 + 4 *
        // 1024 = 4104.
        EXPECT_EQ(bytes.size(), c.type == 1 ? 1032u : 4104u);
        // word_at takes a byte offset, unlike the builder's word(), which takes a word number:
        // byte 8 is word 2 and byte 16 is word 4.
        EXPECT_EQ(word_at(bytes, 8), c.word2) << c.type << ": " << c.p2 << c.p3 << c.p4;
        EXPECT_EQ(word_at(bytes, 16), c.type);
    }
}

TEST_F(BinaryHeader, ReaderCorrectsOddGroupWords) {
    struct Case {
        const char* what;
        int dimension, offset;
        int32_t stored;
        // Picks the field to check, so that one table can cover fields of different widths; each
        // is widened to 32 bits for the comparison.
        int32_t (*read)(const cdff_header&);
        // The corrections depend on the dimension: a domain of 5 becomes 0 in dimension 1 but
        // stays 5 in dimension 2. An order out of range becomes the dimension's own number, a
        // count of 0 becomes 1, and a mode of 0x30001 keeps its low 16 bits, which are 1.
        int32_t expected;
    };
    const Case cases[] = {
        {"dimension-1 domain 5", 1, 2, 5, [](const cdff_header& h) -> int32_t { return h.domain[0]; }, 0},
        {"dimension-2 domain 5", 2, 2, 5, [](const cdff_header& h) -> int32_t { return h.domain[1]; }, 5},
        {"dimension-2 order 0", 2, 6, 0, [](const cdff_header& h) -> int32_t { return h.acq_order[2]; }, 2},
        {"dimension-1 order 9", 1, 6, 9, [](const cdff_header& h) -> int32_t { return h.acq_order[1]; }, 1},
        {"dimension-2 points 0", 2, 0, 0, [](const cdff_header& h) -> int32_t { return h.points[1]; }, 1},
        {"dimension-1 mode high bits", 1, 1, 0x30001,
         [](const cdff_header& h) -> int32_t { return h.acquisition_mode[0]; }, 1},
    };
    for (int type : {1, 2}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " type " + std::to_string(type));
            native_file_builder b(type, 16);
            b.group(c.dimension, c.offset, c.stored);
            EXPECT_EQ(c.read(read_built(b, type)), c.expected);
        }
    }
}

TEST_F(BinaryHeader, StoredHeaderTypeOutsideOneAndTwoBecomesTheReadersOwn) {
    for (int type : {1, 2}) {
        native_file_builder b(type, 16);
        // Word 4 holds the header type, and 7 is none that exists.
        b.word(4, 7);
        EXPECT_EQ(read_built(b, type).hdr_type, type);
        b.write(path("t.dat"));
        std::FILE* f = std::fopen(path("t.dat").c_str(), "rb");
        // Classifying the file falls back to type 1 even when the header has the type-2 layout.
        // The type-2 reader above does report 2, because it puts in its own number and does not
        // ask this function.
        EXPECT_EQ(get_file_header_type(f), 1);
        std::fclose(f);
    }
}

TEST_F(BinaryHeader, AxisComesFromTheDefaultWhenHeaderAxesAreOff) {
    native_file_builder b(1, 16);
    // Dimension 1 is stored as 2, which differs from the default of 1 set below, so the two
    // sources can be told apart there.
    b.group(1, 3, 2).group(2, 3, 1);
    set_axis_from_header(0);
    set_default_axis(1);
    cdff_header h = read_built(b, 1);
    EXPECT_EQ(h.axis_type[0], 1);
    EXPECT_EQ(h.axis_type[1], 1);
    // With the switch on again, the same file gives its stored axes, 2 and 1.
    set_axis_from_header(1);
    h = read_built(b, 1);
    EXPECT_EQ(h.axis_type[0], 2);
    EXPECT_EQ(h.axis_type[1], 1);
}

TEST_F(BinaryHeader, ShortHeaderReadsAsOneDimensionWithMarkedTexts) {
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        native_file_builder b(type, 32);
        // The header is declared 200 words long, under the limit of 256, though the file holds the
        // full area. The values planted for dimension 2, the later word and the comment must
        // therefore not come through: the checks below expect 1, -1 and the notice text in their
        // place.
        b.word(1, 200).group(2, 0, 16).group(2, 16, 0x45000000).word(type == 1 ? 217 : 259, 9);
        b.text(type == 1 ? 236 : 310, "kept?");
        cdff_header h;
        // Set before the read to tell two treatments apart: some fields of a short header are
        // marked with -1, while these two are not touched at all.
        h.temperature = 300.0f;
        h.acquisition_mode[1] = 2;
        b.write(path("s.dat"));
        std::FILE* f = std::fopen(path("s.dat").c_str(), "rb");
        ASSERT_EQ(type == 1 ? read_header_type1(f, h) : read_header_type2(f, h), 1);
        std::fclose(f);
        EXPECT_STREQ(h.comment, "Read in a short header file (<256 words).");
        EXPECT_EQ(h.averages, -1);
        EXPECT_EQ(h.pulse_length, -1.0f);
        EXPECT_EQ(h.delay, -1.0f);
        EXPECT_EQ(h.points[1], 1);
        EXPECT_EQ(h.sweep_width[1], -1.0f);
        EXPECT_EQ(h.axis_type[1], get_default_axis());
        EXPECT_EQ(h.temperature, 300.0f) << "left as it was";
        EXPECT_EQ(h.acquisition_mode[1], 2) << "left as it was";
        // The points of the first dimension are still taken from a short header.
        EXPECT_EQ(h.points[0], 32);
    }
}

TEST_F(BinaryHeader, ReadersFailOnATruncatedHeaderAndLeaveTheRecord) {
    for (int type : {1, 2}) {
        std::string bytes = native_file_builder(type, 8).bytes();
        // One byte short is enough to fail. The builder wrote no slices, so the byte lost belongs
        // to the header.
        bytes.resize(bytes.size() - 1);
        kavo_test::write_file_bytes(path("cut.dat"), bytes);
        std::FILE* f = std::fopen(path("cut.dat").c_str(), "rb");
        cdff_header h;
        // A mark that a reader would overwrite if it stored fields before it had the whole header.
        h.points[0] = 77;
        EXPECT_EQ(type == 1 ? read_header_type1(f, h) : read_header_type2(f, h), 0);
        EXPECT_EQ(h.points[0], 77);
        std::fclose(f);
    }
}

TEST_F(BinaryHeader, MissingTailerFlagResetsTheInformationFields) {
    // These three stand for the data set that was open before. The name of its file has to end up
    // in the path field, while its compound name and formula must be cleared.
    std::strcpy(fileA_name, "/data/old.dat");
    std::strcpy(headerA.name1, "benzene");
    std::strcpy(headerA.formula, "C6H6");
    native_file_builder b(1, 8);
    // Word 8 is the tailer flag. With 0 there the information fields are reset, and after the read
    // the record carries the flag as 1.
    b.word(8, 0).numbered_slices(1);
    b.write(path("flag0.dat"));
    ASSERT_TRUE(FileRead(nullptr, path("flag0.dat").c_str()));
    EXPECT_EQ(headerA.tailer_flag, 1);
    EXPECT_STREQ(headerA.name1, "");
    EXPECT_STREQ(headerA.formula, "");
    // A reset nucleus name is a single space, not an empty string.
    for (const auto& n : headerA.nucleus) EXPECT_STREQ(n, " ");
    EXPECT_STREQ(headerA.path, "/data/old.dat");
}

TEST_F(BinaryHeader, ClassifiesFilesByTheirFirstWords) {
    struct Case {
        const char* what;
        std::string bytes;
        // A native value of -1 means that the order is not checked for that row, since a refused
        // file need not set it.
        int result, native;
    };
    // Exchanging bytes 0 with 3 and 1 with 2 reverses the first word, as a machine of the other
    // byte order would have written it. Its result is 3, and the native order becomes 0.
    std::string swapped = native_file_builder(1, 8).bytes();
    std::swap(swapped[0], swapped[3]);
    std::swap(swapped[1], swapped[2]);
    const Case cases[] = {
        {"native key", native_file_builder(1, 8).bytes(), 1, 1},
        {"variant word 3", native_file_builder(2, 8).word(3, 1).bytes(), 2, 1},
        {"other byte order", swapped, 3, 0},
        {"random bytes", std::string("\x17\x99\x42\x07random bytes here", 21), 0, -1},
        {"empty file", "", 0, -1},
        {"key word only", std::string("\x01\x02\x03\x04", 4), 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kavo_test::write_file_bytes(path("c.dat"), c.bytes);
        // 5 is neither of the expected outcomes, so a 0 or 1 found afterwards was set by this very
        // call.
        set_native_order(5);
        EXPECT_EQ(IsFileCDFF(nullptr, path("c.dat").c_str()), c.result);
        if (c.native >= 0) {
            EXPECT_EQ(get_native_order(), c.native);
        }
    }
    // Classification alone stays silent for any of these, even for files it does not recognise,
    // unlike get_file_header_type, which shows a box for a wrong key word.
    EXPECT_TRUE(services().boxes.empty());
}

TEST_F(BinaryHeader, MissingFileIsReportedUnlessALinkRunsOrNamesAreStepped) {
    const std::string missing = path("nothing.dat");
    const std::string message = "File [ " + missing +
                                " ] not found.\nIn module FILE function IsFileCDFF\nSpelled correctly?\n"
                                "Path correct?\nDoes the file exist?\nNo such file or directory";
    struct Case {
        int link, stepping;
        bool shown;
    } cases[] = {{0, 0, true}, {1, 0, false}, {0, 3, false}};
    for (const auto& c : cases) {
        services().reset();
        link_running = c.link;
        set_name_step_count(c.stepping);
        // A file that cannot be opened gives -1, which callers can tell from 0 for a file that
        // opens but is not of this kind. The result is the same whether or not the box is shown.
        EXPECT_EQ(IsFileCDFF(nullptr, missing.c_str()), -1);
        if (c.shown) {
            ASSERT_EQ(services().boxes.size(), 1u);
            EXPECT_EQ(services().boxes[0].text, message);
            EXPECT_EQ(services().beeps, 1);
        } else {
            EXPECT_TRUE(services().boxes.empty());
        }
    }
}

TEST_F(BinaryHeader, RefusedKeyWordLeavesTheStreamOpenAndRewound) {
    kavo_test::write_file_bytes(path("junk.dat"), std::string(64, 'J'));
    std::FILE* f = std::fopen(path("junk.dat").c_str(), "rb");
    EXPECT_EQ(get_file_header_type(f), 0);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text,
              "Wrong key word found for file!\nIt is not a PC based CDFF file.\n"
              "Try a File / Import / Auto Detect\non this file.");
    // The function neither closes the stream nor leaves it past the key word, so the caller can
    // try another format from the first byte and must close it itself.
    EXPECT_EQ(std::ftell(f), 0);
    EXPECT_EQ(std::fgetc(f), 'J') << "the caller still owns a usable stream";
    std::fclose(f);
}

TEST_F(BinaryHeader, HeaderTypeComesFromWordFour) {
    struct Case {
        int32_t word4;
        // Words 1 to 3 are taken as they stand; 0, negative numbers and 4 fall back to type 1.
        int type;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {0, 1}, {-2, 1}, {4, 1}};
    for (const auto& c : cases) {
        native_file_builder(1, 8).word(4, c.word4).write(path("k.dat"));
        std::FILE* f = std::fopen(path("k.dat").c_str(), "rb");
        // Starts away from the beginning, to show that the function seeks to the header by itself
        // and goes back to 0 when done.
        std::fseek(f, 100, SEEK_SET);
        EXPECT_EQ(get_file_header_type(f), c.type) << c.word4;
        EXPECT_EQ(std::ftell(f), 0);
        std::fclose(f);
    }
}

TEST_F(BinaryHeader, TypedValuesFollowTheByteOrderSettings) {
    struct Case {
        // Output orders 2 and 3 write values reversed, and 0 and 1 write them as the machine holds
        // them. The native setting tells the reader which it faces: 0 makes it turn the bytes
        // back.
        int output_order, native;
        bool reversed_in_file;
    } cases[] = {{1, 1, false}, {0, 1, false}, {2, 0, true}, {3, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output_order);
        set_output_byte_order(c.output_order);
        std::FILE* f = std::fopen(path("v.dat").c_str(), "w+b");
        ASSERT_EQ(write_long(f, 0x11223344), 1);
        ASSERT_EQ(write_float(f, 1.5f), 1);
        std::fclose(f);
        const std::string bytes = kavo_test::read_file_bytes(path("v.dat"));
        const int32_t expected = c.reversed_in_file ? 0x44332211 : 0x11223344;
        EXPECT_EQ(word_at(bytes, 0), expected);
        set_native_order(c.native);
        f = std::fopen(path("v.dat").c_str(), "rb");
        int32_t l = 0;
        float x = 0;
        ASSERT_EQ(read_long(f, &l), 1);
        ASSERT_EQ(read_float(f, &x), 1);
        // The third read finds nothing and returns 0. The check of l further down also shows that
        // a failed read leaves its target alone.
        EXPECT_EQ(read_long(f, &l), 0) << "end of file";
        std::fclose(f);
        EXPECT_EQ(l, 0x11223344);
        EXPECT_EQ(x, 1.5f);
    }
}

TEST_F(BinaryHeader, DoublesAreReversedWhole) {
    const double value = -1234.5678e90;
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    // All eight bytes are turned as one unit. Reversing the two 4-byte halves separately would
    // leave them in the wrong order and give another number.
    bits = __builtin_bswap64(bits);
    std::string bytes(reinterpret_cast<const char*>(&bits), 8);
    // The file holds the value twice, first reversed and then in machine order, so one stream can
    // be read under both settings.
    bytes += std::string(reinterpret_cast<const char*>(&value), 8);
    kavo_test::write_file_bytes(path("d.dat"), bytes);
    std::FILE* f = std::fopen(path("d.dat").c_str(), "rb");
    double a = 0, b = 0;
    set_native_order(0);
    EXPECT_EQ(read_double(f, &a), 1);
    set_native_order(1);
    EXPECT_EQ(read_double(f, &b), 1);
    std::fclose(f);
    EXPECT_EQ(a, value);
    EXPECT_EQ(b, value);
}

}  // namespace
