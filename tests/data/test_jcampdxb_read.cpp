#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "support/decimal_comma.h"
#include "test_jcampdxb_fixture.h"

using kavo_test::services;
using type3_test::file_ptr;
using type3_test::golden_record;
using type3_test::Type3Test;

namespace {

// The last header line with Ctrl-Z; the data begin at the very next byte. Keep \x1a at the end of
// its literal: a hex digit typed straight after it would be taken into the escape and change the
// character.
const std::string BINARY_END = "##BINARY(1)=8,IEEE32L\r\n\x1a";

}  // namespace

// What the writer writes, the reader reads back: writing the record read gives the same bytes,
// and the data start right after Ctrl-Z.
TEST_F(Type3Test, WrittenHeaderReadsBack) {
    cdff_header h = golden_record();
    // The 64 zero bytes play the data. Taking them off the total size again gives the header's
    // length, which is the offset expected below.
    std::string bytes = write_header(h) + std::string(64, '\0');
    cdff_header back;
    ASSERT_EQ(read_bytes(bytes, back), 1);
    EXPECT_EQ(back.data_offset, static_cast<int32_t>(bytes.size() - 64));
    EXPECT_EQ(back.hdr_type, 3);
    EXPECT_EQ(back.phase_C[0], 0.0f);
    EXPECT_STREQ(back.spectrometer, " KAVO NATIVE (RI)");
    // golden_record sets no acquisition time, so this value is derived while reading: 4 points
    // over a sweep width of 5000 give 0.0008.
    EXPECT_FLOAT_EQ(back.acq_time[0], 4 / 5000.0f);
    // Comparing the bytes of two written files covers every keyword the writer puts out without
    // naming the fields one by one. A field that is never written would not be noticed here.
    EXPECT_EQ(write_header(back, "again.dx"), write_header(h, "first.dx"));
    EXPECT_TRUE(services().boxes.empty());
}

// One case per keyword rule: the lines given, and what the record must then hold.
TEST_F(Type3Test, KeywordRules) {
    // The check is a std::function because some cases capture the long strings below by reference;
    // those strings must therefore stay declared ahead of the table and outlive it.
    struct example {
        const char* name;
        std::vector<std::string> lines;
        std::function<void(const cdff_header&)> check;
    };
    // Each text is longer than what may be kept: 45 characters against 39, 150 against 127, 100
    // against 79. The path is bounded by the line instead: the key ##$PATH= takes 8 characters and
    // 192 of the path survive, together 200.
    const std::string long_uid(45, 'u'), long_user(150, 'w'), long_spectrometer(100, 's'),
        long_path(199, 'p');
    const std::vector<example> cases = {
        {"acquisition order clamped",
         {"##$ACQ_ORDER=0, 7, 2, 3"},
         [](const cdff_header& h) {
             // The order values sit in elements 1 to 4, so element 0 is left out of the
             // comparison. The line's 0 is raised to 1 and its 7 lowered to 4, while 2 and 3 pass
             // unchanged.
             EXPECT_EQ(std::vector<int>(h.acq_order + 1, h.acq_order + 5), (std::vector<int>{1, 4, 2, 3}));
         }},
        {"group delay rounded",
         {"##$GRPDLY=67.985"},
         [](const cdff_header& h) { EXPECT_EQ(h.group_delay, 68); }},
        {"negative group delay toward zero",
         {"##$GRPDLY=-0.7"},
         [](const cdff_header& h) { EXPECT_EQ(h.group_delay, 0); }},
        {"group delay key is exact case",
         {"##$grpdly=5"},
         [](const cdff_header& h) { EXPECT_EQ(h.group_delay, 0); }},
        {"line broadening zeroes the rest, phases stay",
         {"##$TOTAL_A=5, 6", "##$TOTAL_LB=1.5"},
         [](const cdff_header& h) {
             EXPECT_EQ(std::vector<float>(h.total_lb, h.total_lb + 4), (std::vector<float>{1.5f, 0, 0, 0}));
             EXPECT_EQ(std::vector<float>(h.phase_A, h.phase_A + 4), (std::vector<float>{5, 6, 0, 0}));
         }},
        {"lower-case date key passed over",
         {"##$date=x"},
         [](const cdff_header& h) { EXPECT_STREQ(h.date, "old"); }},
        {"date keeps its blanks",
         {"##$DATE= 12:00"},
         [](const cdff_header& h) { EXPECT_STREQ(h.date, " 12:00"); }},
        {"nucleus key in any case",
         {"##$nucleus1=13C rest"},
         [](const cdff_header& h) { EXPECT_STREQ(h.nucleus[0], "13C"); }},
        {"observe frequency in Hz",
         {"##.OBSERVE FREQUENCY= 400130000"},
         [](const cdff_header& h) { EXPECT_FLOAT_EQ(h.frequency[0], 400.13f); }},
        {"frequency list taken as it is",
         {"##$FREQUENCY=400130000"},
         [](const cdff_header& h) { EXPECT_FLOAT_EQ(h.frequency[0], 400130000.0f); }},
        {"later frequency list overrides the observe line",
         {"##.OBSERVE FREQUENCY= 300", "##$FREQUENCY=500, 125"},
         [](const cdff_header& h) {
             EXPECT_EQ(h.frequency[0], 500.0f);
             EXPECT_EQ(h.frequency[1], 125.0f);
         }},
        {"sweep width sets acquisition time of the dimensions it names",
         {"##$POINTS=1024, 8", "##$SWEEP_WIDTH=5000"},
         [](const cdff_header& h) {
             // 1024 points / 5000 = 0.2048. Dimension 2 has 8 points but no sweep width on the
             // line, so its time keeps the 7 planted by the loop below. In the real-acquisition
             // case that follows, the sign of the width is dropped and the result halved: 100 /
             // 1000 / 2 = 0.05.
             EXPECT_FLOAT_EQ(h.acq_time[0], 0.2048f);
             EXPECT_EQ(h.sweep_width[1], 0.0f);
             EXPECT_EQ(h.acq_time[1], 7.0f);  // not recomputed
         }},
        {"real acquisition halves the dwell",
         {"##$POINTS=100", "##$AQ_mod=0", "##$SWEEP_WIDTH=-1000"},
         [](const cdff_header& h) { EXPECT_FLOAT_EQ(h.acq_time[0], 0.05f); }},
        {"uid keeps 39 characters",
         {"##$UID=" + long_uid},
         [&](const cdff_header& h) { EXPECT_EQ(std::string(h.uid), long_uid.substr(0, 39)); }},
        {"user keeps 127 characters",
         {"##$USER=" + long_user},
         [&](const cdff_header& h) { EXPECT_EQ(std::string(h.user), long_user.substr(0, 127)); }},
        {"spectrometer keeps 79 characters",
         {"##SPECTROMETER/DATA SYSTEM=" + long_spectrometer},
         [&](const cdff_header& h) {
             EXPECT_EQ(std::string(h.spectrometer), long_spectrometer.substr(0, 79));
         }},
        {"path keeps its first word",
         {"##$PATH=/a b/c"},
         [](const cdff_header& h) { EXPECT_STREQ(h.path, "/a"); }},
        {"long path is cut by the line length",
         {"##$PATH=" + long_path},
         [&](const cdff_header& h) { EXPECT_EQ(std::string(h.path), long_path.substr(0, 192)); }},
        {"spectrum data type sets two domains",
         {"##DATA TYPE= nmr spectrum"},
         [](const cdff_header& h) {
             EXPECT_EQ(h.domain[0], 1);
             EXPECT_EQ(h.domain[1], 1);
         }},
        {"domain list overrides the data type",
         {"##DATA TYPE= NMR SPECTRUM", "##$DOMAIN=0, 1"},
         [](const cdff_header& h) {
             EXPECT_EQ(h.domain[0], 0);
             EXPECT_EQ(h.domain[1], 1);
         }},
        {"sequential acquisition word",
         {"##.ACQUISITION MODE= SEQUENTIAL"},
         [](const cdff_header& h) { EXPECT_EQ(h.acquisition_mode[0], 2); }},
        {"key with a blank before = matches nothing",
         {"##$TD =9"},
         [](const cdff_header& h) { EXPECT_EQ(h.td[0], 1); }},
        {"empty axis list gives all 0",
         {"##$AXIS_TYPE="},
         [](const cdff_header& h) {
             // An empty list is not the same as a missing one: it overwrites all four defaults
             // with 0, whereas the short list in the next case replaces just the entries it names
             // and leaves the default 3 in the others.
             EXPECT_EQ(std::vector<int>(h.axis_type, h.axis_type + 4), (std::vector<int>(4, 0)));
         }},
        {"short axis list keeps the defaults after it",
         {"##$AXIS_TYPE=1, 2"},
         [](const cdff_header& h) {
             EXPECT_EQ(std::vector<int>(h.axis_type, h.axis_type + 4), (std::vector<int>{1, 2, 3, 3}));
         }},
        {"pulse angle without value",
         {"##$PULSE_ANGLE="},
         [](const cdff_header& h) { EXPECT_EQ(h.pulse_angle, -1.0f); }},
        {"hz per mm fills missing values with 1",
         {"##$HZPERMM=5"},
         [](const cdff_header& h) {
             EXPECT_EQ(std::vector<float>(h.hz_per_mm, h.hz_per_mm + 3), (std::vector<float>{5, 1, 1}));
         }},
        {"solvent trimmed on both sides",
         {"##$SOLVENT=  D2O  "},
         [](const cdff_header& h) { EXPECT_STREQ(h.solvent, "D2O"); }},
        {"delay list of eight lines",
         {"##$D1_LIST", "1, 2, 3, 4, 5, 6, 7, 8", "9 10 11 12 13 14 15 16"},
         [](const cdff_header& h) {
             // The key stands on a line of its own without "=", and the numbers follow in rows of
             // eight. One row is separated by commas and the other by blanks; both must count, so
             // the second row ends at index 15.
             EXPECT_EQ(h.d1_list[0], 1.0f);
             EXPECT_EQ(h.d1_list[15], 16.0f);
         }},
        {"a line without numbers ends the delay list and is read as a key",
         {"##$D1_LIST", "0.5, 1, 1, 1, 1, 1, 1, 1", "##$DECIM=4"},
         [](const cdff_header& h) {
             // The line that ends the list has already been read when it turns out to hold no
             // numbers. It must still be handled as a key, or the decimation of 4 would be lost.
             EXPECT_EQ(h.d1_list[0], 0.5f);
             EXPECT_EQ(h.decimation, 4);
         }},
        {"text that is no number reads as 0",
         {"##.DELAY= abc", "##$TEMPERATURE= nan"},
         [](const cdff_header& h) {
             // The C library's strtod accepts "nan" as a number, so a plain conversion would let a
             // NaN into the temperature. Both texts have to end up as 0.
             EXPECT_EQ(h.delay, 0.0f);
             EXPECT_EQ(h.temperature, 0.0f);
         }},
        {"defaults of a header without keywords",
         {},
         [](const cdff_header& h) {
             EXPECT_EQ(h.points[0], 1);
             EXPECT_EQ(h.temperature, -1.0f);
             EXPECT_EQ(h.chi, 1.0);
             EXPECT_EQ(h.changer_slot, -1);
             EXPECT_STREQ(h.date, "old");  // kept from before
             EXPECT_STREQ(h.user, "");     // reset
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "##TITLE=t\r\n" + std::string(JCAMPDXB_MARKER) + "\r\n";
        for (const auto& l : c.lines) text += l + "\r\n";
        cdff_header h;
        // Values planted before the read show what the reader resets and what it leaves: the user
        // must be replaced or emptied, while the date and the second acquisition time survive
        // unless a line sets them.
        std::strcpy(h.date, "old");
        std::strcpy(h.user, "someone");
        h.acq_time[1] = 7.0f;
        // A failed ASSERT leaves the whole test, so the cases after it do not run; the trace above
        // names the one that stopped it. The checks themselves use EXPECT and let the loop go on.
        ASSERT_EQ(read_bytes(text + BINARY_END + std::string(8, '\0'), h), 1);
        c.check(h);
    }
}

// A title continues over the lines up to the marker line.
TEST_F(Type3Test, TitleContinuationLinesJoinTheComment) {
    cdff_header h;
    std::string text = "##TITLE=A\r\n  B\r\n\r\nC\r\n" + std::string(JCAMPDXB_MARKER) + "\r\n" + BINARY_END;
    ASSERT_EQ(read_bytes(text, h), 1);
    // Lines are joined with "; " after their leading blanks are removed, and an empty line is
    // represented by the text ";blank line", which explains the doubled semicolon.
    EXPECT_STREQ(h.comment, "A; B; ;blank line; C");

    std::string many = "##TITLE=" + std::string(120, 'a') + "\r\nBBBBBBBBBBBB\r\n" + JCAMPDXB_MARKER + "\r\n";
    ASSERT_EQ(read_bytes(many + BINARY_END, h), 1);
    // The comment holds 127 characters: 120 of the title, 2 for the separator and 5 of the twelve
    // B. The record is reused, so this also shows that a second read replaces the earlier comment
    // instead of adding to it.
    EXPECT_EQ(std::string(h.comment), std::string(120, 'a') + "; BBBBB");
}

// A header is recognised when a ##TITLE line, in any letter case and with leading blanks allowed,
// is followed by the marker line before any other ## line and within 101 lines. The same header
// may also start at byte 128. The marker's blanks must match exactly, its letter case need not.
TEST_F(Type3Test, Recognition) {
    struct example {
        const char* name;
        std::string bytes;
        int recognised;
        int at_128;
    };
    const std::string marker = std::string(JCAMPDXB_MARKER) + "\r\n";
    std::string lower = marker;
    // std::tolower is defined for unsigned char values and EOF, hence the cast before the call.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string block(128, 'x');
    // With a zero byte in front, the 128-byte block looks like an empty string when taken as text,
    // so the title cannot be found at the start of the file.
    block[0] = '\0';
    std::string filler;
    for (int i = 0; i < 100; ++i) filler += "comment line\r\n";
    const example cases[] = {
        {"the marker as written", "##TITLE=x\r\n" + marker + BINARY_END, 1, 0},
        {"one blank before $$", "##TITLE=x\r\n##JCAMP-DXB $$JCAMPDX Header and Binary Data\r\n" + BINARY_END,
         0, 0},
        {"lower-case marker", "##TITLE=x\r\n" + lower + BINARY_END, 1, 0},
        {"title key in lower case, blanks first", "  ##title= x\r\n" + marker + BINARY_END, 1, 0},
        {"header at byte 128", block + "##TITLE=x\r\n" + marker + BINARY_END, 1, 1},
        {"empty first line, no header at 128", "\r\n" + std::string(200, 'y'), 0, 0},
        {"first line not a title", "##OWNER=x\r\n" + marker + BINARY_END, 0, 0},
        {"marker is the 101st line after the title", "##TITLE=x\r\n" + filler + marker + BINARY_END, 1, 0},
        {"marker is the 102nd line after the title", "##TITLE=x\r\nmore\r\n" + filler + marker + BINARY_END,
         0, 0},
        {"another ## line before the marker", "##TITLE=x\r\n##OWNER=y\r\n" + marker + BINARY_END, 0, 0},
        {"empty file", "", 0, 0},
        {"binary header", std::string("\x01\x02\x03\x04", 4) + std::string(1028, '\0'), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kavo_test::write_file_bytes(path("r.dx"), c.bytes);
        file_ptr f = open("r.dx", "rb");
        // Starting from the opposite of the expected value proves that JCAMPDXB_test sets the flag
        // itself in both directions, clearing it to 0 also when the file is refused.
        header_at_128 = 1 - c.at_128;
        EXPECT_EQ(JCAMPDXB_test(f.get()), c.recognised);
        EXPECT_EQ(header_at_128, c.at_128);
    }
}

// A header behind a 128-byte block is read from byte 128, and its data offset counts from 0.
TEST_F(Type3Test, HeaderAt128IsReadFromThere) {
    std::string block(128, '\0');
    std::string text = block + "##TITLE=late\r\n" + JCAMPDXB_MARKER + "\r\n##$POINTS=2\r\n" + BINARY_END;
    cdff_header h;
    // The 16 data bytes are added here and not to text, so text.size(), which includes the leading
    // block, is exactly where the data start.
    ASSERT_EQ(read_bytes(text + std::string(16, '\0'), h), 1);
    EXPECT_STREQ(h.comment, "late");
    EXPECT_EQ(h.points[0], 2);
    EXPECT_EQ(h.data_offset, static_cast<int32_t>(text.size()));
}

// Broken headers fail with the system's message and result 0, never as a success.
TEST_F(Type3Test, BrokenHeadersFailWithAMessage) {
    struct example {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // All of these pass recognition and fail in the reader, which is why 0 and not -1 is expected.
    // In the last one the product of the counts is about 2^95, far past a 64-bit integer, so the
    // size has to be checked without letting the multiplication wrap.
    const example cases[] = {
        {"64-bit floats", make_file({}, "", "##BINARY(1)=8,IEEE64\r\n\x1a"),
         "Not IEEE32L binary data, KAVO cannot read it."},
        {"no Ctrl-Z", make_file({}, "", "##BINARY(1)=8,IEEE32L\r\nX"),
         "Did not find the expected ^Z in read_JCAMPDXB_header"},
        {"end of file before the binary line", make_file({"##$POINTS=4"}, "", ""),
         "No ##BINARY line found in read_JCAMPDXB_header."},
        {"binary line without values, then the end", make_file({}, "", "##BINARY(1)=\r\n"),
         "No ##BINARY line found in read_JCAMPDXB_header."},
        {"no points", make_file({"##$POINTS=0, 1"}), "Invalid number of points (0) in read_JCAMPDXB_header."},
        {"negative points", make_file({"##$POINTS=-4"}),
         "Invalid number of points (-4) in read_JCAMPDXB_header."},
        {"counts beyond 64 bits", make_file({"##$POINTS=2147483647, 2147483647, 2147483647, 4"}),
         "Data set too large in read_JCAMPDXB_header."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes of the previous case must go first, because the comparison below asks for exactly
        // one message.
        services().reset();
        cdff_header h;
        h.data_offset = 4242;  // a stale offset must not come back as a success
        EXPECT_EQ(read_bytes(c.bytes, h), 0);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.message});
    }
}

// Absent dimensions written as 0 by other writers count as 1.
TEST_F(Type3Test, ZeroCountsOfHigherDimensionsReadAsOne) {
    cdff_header h;
    // Only the higher dimensions are forgiven, and a negative count is treated like 0. The same
    // values in the first dimension are an error, as the broken headers above show.
    ASSERT_EQ(read_bytes(make_file({"##$POINTS=16, 0, 0, -1"}), h), 1);
    EXPECT_EQ(std::vector<int>(h.points, h.points + 4), (std::vector<int>{16, 1, 1, 1}));
}

// Each list section goes to its owner, in file order; nothing after the binary line is looked at.
TEST_F(Type3Test, SectionsGoToTheirOwners) {
    // The second argument lands right behind Ctrl-Z and holds another ##$PEAKLIST line. A scan
    // running on into the data would report PEAKLIST twice.
    std::string text = make_file({"##$NOTE_START", "##$NOTE = 1", "text", "##$NOTE_END", "##$PEAKLIST",
                                  "##$DP=1", "##$END_PEAKLIST", "##$INTEGRALS", "##$END_INTEGRALS",
                                  "##$MO_LIST", "##$END_MO_LIST", "##$INSERT_START", "##$INSERT_END"},
                                 "\r\n##$PEAKLIST\r\n");
    kavo_test::write_file_bytes(path("s.dx"), text);
    // The section reader is called without JCAMPDXB_test before it, so it works with the
    // header_at_128 of 0 that SetUp leaves.
    file_ptr f = open("s.dx", "rb");
    EXPECT_EQ(read_JCAMPDXB_sections(nullptr, f.get()), 1);
    EXPECT_EQ(kavo_test::list_owners().calls,
              (std::vector<std::string>{"NOTE_START", "PEAKLIST", "INTEGRALS", "MO_LIST", "INSERT_START"}));
}

// Buffer descriptions replace the buffer list once per reading.
TEST_F(Type3Test, BufferLinesClearTheListOnce) {
    cdff_header h;
    ASSERT_EQ(read_bytes(make_file({"##$BUFFER=1=comment=a b", "##$BUFFER=1=pts=4"}), h), 1);
    // The first buffer line causes "clear" and "pending 1"; the second adds just its keyword.
    // Clearing on each line would throw away the comment that the first one delivered. The owner
    // receives the text after "##$BUFFER=" unchanged.
    EXPECT_EQ(kavo_test::list_owners().calls,
              (std::vector<std::string>{"pending 0", "clear", "pending 1", "keyword 1=comment=a b",
                                        "keyword 1=pts=4"}));
}

// Truncated and damaged headers: the reader fails or succeeds, never crashes or hangs.
TEST_F(Type3Test, DamagedFilesNeverCrashTheReader) {
    cdff_header g = golden_record();
    kavo_test::list_owners().has(list_kind::peak_list) = true;
    const std::string header = write_header(g);
    const std::string good = header + std::string(64, '\0');
    for (std::size_t cut = 0; cut < good.size(); cut += 7) {
        cdff_header h;
        kavo_test::write_file_bytes(path("m.dx"), good.substr(0, cut));
        file_ptr f = open("m.dx", "rb");
        // A cut near the start can leave too little to recognise. The reader is meant for
        // recognised files, so such a cut is passed over.
        if (!JCAMPDXB_test(f.get())) continue;
        // Short data are tolerated (a file may still be growing); a short header is not.
        EXPECT_EQ(read_JCAMPDXB_header(f.get(), h), cut >= header.size() ? 1 : 0) << "cut at " << cut;
    }
    const char flips[] = {'\0', '\r', '\n', '=', ',', ' ', '\x1a', '\xff', '9', '-'};
    for (std::size_t at = 0; at < header.size(); at += 5) {
        // Each pass starts again from the intact bytes, so the damage is always a single position
        // and does not add up.
        std::string bad = good;
        bad[at] = flips[at % sizeof flips];
        cdff_header h;
        kavo_test::write_file_bytes(path("m.dx"), bad);
        file_ptr f = open("m.dx", "rb");
        if (JCAMPDXB_test(f.get())) {
            int r = read_JCAMPDXB_header(f.get(), h);
            // Damage may hit a harmless character or a vital one, so either result is accepted. A
            // success, however, must still deliver at least one point and a data offset behind the
            // header.
            EXPECT_TRUE(r == 0 || r == 1);
            if (r == 1) {
                EXPECT_GE(h.points[0], 1);
                EXPECT_GT(h.data_offset, 0);
            }
        }
        // Runs even when the file was not recognised, and its result is ignored: the point is that
        // the scan comes to an end on damaged text.
        read_JCAMPDXB_sections(nullptr, f.get());
    }
}

// Numbers keep "." as the decimal point when the program runs in a locale with a decimal comma.
TEST_F(Type3Test, NumbersIgnoreTheUserLocale) {
    if (!kavo_test::use_decimal_comma_locale(path("locales")))
        GTEST_SKIP() << "no locale with a decimal comma available";
    // The probe has to be printed while the locale is active. It shows that the setting took
    // effect, since otherwise the test would pass without testing anything.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    cdff_header h = golden_record();
    std::string bytes = write_header(h);
    cdff_header back;
    int read = read_bytes(bytes, back);
    // Writing and reading are both done by now, and the checks wait until the C locale is back. A
    // failed ASSERT before this line would leave the test early and carry the decimal comma into
    // the tests that follow.
    kavo_test::restore_c_locale();
    EXPECT_STREQ(probe, "1,5");  // the locale really has a decimal comma
    EXPECT_NE(bytes.find("##.DELAY= 1.500000\r\n"), std::string::npos);
    ASSERT_EQ(read, 1);
    // A conversion that followed the locale would stop at the point in "1.500000" and return 1.
    EXPECT_EQ(back.delay, 1.5f);
    EXPECT_FLOAT_EQ(back.frequency[0], 400.13f);
}
