/*
 * Checks three helpers of the import: the reset that prepares a header record for a translation,
 * the conversion of a point's position to a frequency, and the line reader for text headers with
 * binary data behind them. The reset is tried on a record filled with marker values, which shows
 * both what it stores and what it leaves. The other two run through tables of cases; the reader's
 * also look at the stream's next byte, since its position after a line matters as much as the
 * text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "import/import_header.h"
#include "import/import_util.h"
#include "support/temp_dir.h"

namespace {

// A record in which every field the reset might touch holds a recognisable value.
cdff_header filled_record() {
    cdff_header h;
    // The markers differ from every start value expected below, so a field the reset skips shows
    // as 5 or 77, and one it must not touch can be recognised.
    for (int d = 0; d < 4; ++d) {
        h.domain[d] = h.axis_type[d] = h.acquisition_mode[d] = 5;
        h.points[d] = h.td[d] = 77;
        h.sweep_width[d] = h.offset[d] = h.frequency[d] = h.total_lb[d] = 77.0f;
        h.phase_A[d] = h.phase_B[d] = h.phase_C[d] = 77.0f;
        std::strcpy(h.nucleus[d], "13C");
    }
    h.averages = h.changer_slot = h.dsp_firmware = h.decimation = h.group_delay = h.dimensions = 77;
    h.pulse_length = h.pulse_angle = h.delay = h.temperature = 77.0f;
    h.freq_tms = h.chi = 77.0;
    for (float& v : h.d1_list) v = 77.0f;
    for (char* text : {h.user, h.comment, h.pulse_program, h.solvent, h.date, h.name1, h.formula})
        std::strcpy(text, "kept");
    std::strcpy(h.spectrometer, "kept");
    std::strcpy(h.path, "kept");
    return h;
}

}  // namespace

TEST(ImportReset, StoresTheStartValuesAndLeavesEveryOtherField) {
    cdff_header h = filled_record();
    reset_import_header(h);
    // Integers, floats and doubles all pass through double, which holds these small whole numbers
    // exactly, so a plain equality works for each; the name tells which field failed.
    auto expect = [](const char* field, double value, double expected) {
        EXPECT_EQ(value, expected) << field;
    };
    expect("domain 1", h.domain[0], -1);
    expect("domain 4", h.domain[3], -1);
    expect("axis 2", h.axis_type[1], -1);
    expect("mode 3", h.acquisition_mode[2], -1);
    expect("points 1", h.points[0], 1);
    expect("points 2", h.points[1], 1);
    // The third dimension is the exception: it starts at -1, the other three at 1.
    expect("points 3", h.points[2], -1);
    expect("points 4", h.points[3], 1);
    expect("averages", h.averages, -1);
    expect("dsp firmware", h.dsp_firmware, 0);
    expect("decimation", h.decimation, 0);
    // Sweep width, offset, frequency and total_lb are reset in the leading dimensions only; the 77
    // in dimensions 3 and 4 must survive, as checked further down.
    expect("sw 1", h.sweep_width[0], -1);
    expect("offset 2", h.offset[1], -1);
    expect("frequency 1", h.frequency[0], -1);
    expect("lb 2", h.total_lb[1], 0);
    expect("pulse", h.pulse_length, -1);
    expect("angle", h.pulse_angle, -1);
    expect("delay", h.delay, -1);
    expect("temperature", h.temperature, -1);
    expect("slot", h.changer_slot, -1);
    expect("tms", h.freq_tms, -1);
    expect("chi", h.chi, 1);
    expect("d1 first", h.d1_list[0], -1);
    expect("d1 last", h.d1_list[63], -1);
    // This looks at a separate object, not at the reset record: a new translation_frame must start
    // with -1 by itself.
    expect("ri order of a new translation", translation_frame{}.ri_order, -1);
    // untouched by the reset
    expect("sw 3", h.sweep_width[2], 77);
    expect("offset 4", h.offset[3], 77);
    expect("frequency 3", h.frequency[2], 77);
    expect("lb 4", h.total_lb[3], 77);
    expect("phase A", h.phase_A[0], 77);
    expect("phase C 2", h.phase_C[1], 77);
    expect("group delay", h.group_delay, 77);
    expect("td 1", h.td[0], 77);
    expect("td 2", h.td[1], 77);
    expect("dimensions", h.dimensions, 77);
    // filled_record does not set this field, so the expected value is 11 and not the marker 77.
    expect("hz per mm", h.hz_per_mm[0], 11);
    for (const char* text :
         {h.user, h.comment, h.pulse_program, h.solvent, h.spectrometer, h.nucleus[0], h.nucleus[3]})
        EXPECT_STREQ(text, "");
    for (const char* text : {h.date, h.name1, h.formula, h.path}) EXPECT_STREQ(text, "kept");
}

// Neighbouring points lie width / (n - 1) apart and the centre falls on position (n + 1) / 2, so
// positions count from 1. For 5 points, centre 100 and width 40 the step is 10 and position 3 is
// the centre: position 4 gives 110, and position 0, one step below the first point, gives 70. A
// single point has no step; the call returns 0 and leaves the output as it was, here -123.
TEST(PointToFrequency, SpreadsTheWidthOverThePointsAroundTheCentre) {
    struct Case {
        float i;
        int n;
        float centre, width;
        int result;
        float expected;
    } cases[] = {
        {0, 5, 100, 40, 1, 70},  {0.5f, 5, 0, 4, 1, -2.5f},  // between two points
        {4, 5, 100, 40, 1, 110}, {2, 4, 0, 30, 1, -5},      {0, 1, 100, 40, 0, -123},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.i << " of " << c.n);
        float out = -123;
        EXPECT_EQ(point_to_frequency(c.i, c.n, c.centre, c.width, &out), c.result);
        EXPECT_FLOAT_EQ(out, c.expected);
    }
}

// The exact line reader takes nothing after a line's end, so the binary data behind the last
// text line start at their first byte: CR (with its LF), LF and NUL end a line, a CR's next byte
// stays unread unless it is the LF, control bytes vanish, an empty line reads as ";blank line".
TEST(ReadExactLine, StopsAtTheLineEndAndLeavesTheRestUnread) {
    // Strings with a NUL inside need their length given, or they would end there. The literal with
    // the byte 07 is split because the digit 2 behind it would otherwise join the hex escape. That
    // case also shows that a tab is kept while other control bytes go.
    const struct {
        const char* name;
        std::string bytes;
        int n;
        std::vector<std::string> lines;
        int next;  // the byte after the last line read, EOF at the end
    } cases[] = {
        {"CR LF", std::string("/Sa\r\n\x01\x02", 7), 80, {"/Sa"}, 0x01},
        {"CR alone", "/Sa\rline 2\n", 80, {"/Sa", "line 2"}, EOF},
        {"CR before binary", std::string("/Sa\r\x7F\x10", 6), 80, {"/Sa"}, 0x7F},
        {"LF and NUL", std::string("a\nb\0c", 5), 80, {"a", "b", "c"}, EOF},
        {"control bytes",
         std::string("1\x07"
                     "2\t3\x1B\n",
                     7),
         80,
         {"12\t3"},
         EOF},
        {"empty lines", "\n\r\n", 80, {";blank line", ";blank line"}, EOF},
        {"cut at n", "abcdef\n", 4, {"abcd", "ef"}, EOF},
        {"no end", "last", 80, {"last"}, EOF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE* f = kavo_test::stream_holding(c.bytes);
        ASSERT_NE(f, nullptr);
        // n counts characters without the closing NUL, so the largest n of 80 needs 81 bytes. With
        // n = 4, "abcdef" comes as "abcd" and, from the next call, "ef".
        char line[81];
        std::vector<std::string> lines;
        // Reads no more lines than expected, so that the stream stands right behind the last of
        // them for the check of the next byte.
        for (size_t i = 0; i < c.lines.size() && read_exact_line(line, c.n, f); ++i) lines.push_back(line);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(std::fgetc(f), c.next);
        if (c.next == EOF) {
            // A last line without an end still counts as a line; only the call after it, with
            // nothing left to read, returns null.
            EXPECT_EQ(read_exact_line(line, c.n, f), nullptr);
        }
        std::fclose(f);
    }
}
