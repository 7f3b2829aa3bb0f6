// The integral list: its operations, the recalculation over the current slice, adding a range in
// ppm, and the tailer, type-3 and database text forms with their readers.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "analysis/integrals.h"
#include "data/dataset.h"
#include "data/list_sections.h"
#include "data/memory.h"
#include "support/recording_services.h"

namespace {

using kavo_test::services;

struct row {
    int start, end;
    float value;
    int label_position;
    bool operator==(const row& o) const {
        return start == o.start && end == o.end && value == o.value && label_position == o.label_position;
    }
};
std::ostream& operator<<(std::ostream& out, const row& r) {
    return out << "{" << r.start << ", " << r.end << ", " << r.value << ", " << r.label_position << "}";
}

std::vector<row> rows() {
    std::vector<row> out;
    for (const integral* r = get_integral_list(); r; r = r->next)
        out.push_back({r->start, r->end, r->value, r->label_position});
    return out;
}

class IntegralsTest : public ::testing::Test {
   protected:
    // 1000 points over 10 ppm at 100 MHz (no offset), SW/N = 0.01 ppm apart: point p lies at
    // 5 - p / 100 ppm. The real parts are 1, 2, 3, ... so sums are easy to tell apart.
    void SetUp() override {
        reset_integral_state();
        data.resize(1000);
        for (size_t i = 0; i < data.size(); ++i) data[i] = fcomplex(static_cast<float>(i + 1), 7.0f);
        headerA.points[0] = 1000;
        headerA.frequency[0] = 100.0f;
        headerA.sweep_width[0] = 1000.0f;
        headerA.offset[0] = 0.0f;
        show.cvNMRdata = data.data();
        data_modified = 0;
    }
    void TearDown() override {
        reset_integral_state();
        show.cvNMRdata = nullptr;
        headerA = cdff_header{};
        remove_list_owners();
    }
    static void add(int start, int end, float value = 0, int position = 1) {
        ASSERT_EQ(add_integral(), 1);
        get_current_integral()->start = start;
        get_current_integral()->end = end;
        get_current_integral()->value = value;
        get_current_integral()->label_position = position;
    }
    static std::string written(int form) {
        char* text = nullptr;
        size_t size = 0;
        std::FILE* f = open_memstream(&text, &size);
        EXPECT_EQ(write_integrals(f, form), have_integrals() ? 1 : 0);
        std::fclose(f);
        std::string out(text, size);
        std::free(text);
        return out;
    }
    // A stream holding `text`, positioned at its start (the caller closes it).
    static std::FILE* stream_of(const std::string& text) {
        std::FILE* f = std::tmpfile();
        std::fwrite(text.data(), 1, text.size(), f);
        std::rewind(f);
        return f;
    }
    static std::string rest_of(std::FILE* f) {
        std::string out;
        for (int c = std::getc(f); c != EOF; c = std::getc(f)) out.push_back(static_cast<char>(c));
        return out;
    }
    std::vector<fcomplex> data;
};

TEST_F(IntegralsTest, ListOperationsKeepTheCurrentIntegral) {
    EXPECT_EQ(have_integrals(), 0);
    delete_last_integral();
    remove_current_integral();
    EXPECT_EQ(get_current_integral(), nullptr);

    add(10, 20);
    add(15, 30);
    add(40, 50);
    EXPECT_EQ(have_integrals(), 1);
    // Overlapping integrals: the one earliest in the list is found.
    ASSERT_EQ(find_integral_at(18), 1);
    EXPECT_EQ(get_current_integral()->start, 10);
    ASSERT_EQ(find_integral_at(30), 1);
    EXPECT_EQ(get_current_integral()->start, 15);
    EXPECT_EQ(find_integral_at(35), 0);
    EXPECT_EQ(get_current_integral(), nullptr);

    // Removing the middle one makes its predecessor current; removing the head, the new head.
    ASSERT_EQ(find_integral_at(25), 1);
    remove_current_integral();
    EXPECT_EQ(get_current_integral()->start, 10);
    remove_current_integral();
    EXPECT_EQ(get_current_integral()->start, 40);
    EXPECT_EQ(rows(), (std::vector<row>{{40, 50, 0, 1}}));

    add(60, 70);
    delete_last_integral();
    EXPECT_EQ(get_current_integral()->start, 40);
    delete_last_integral();
    EXPECT_EQ(get_current_integral(), nullptr);
    EXPECT_EQ(get_integral_list(), nullptr);
}

TEST_F(IntegralsTest, ShortMemoryLeavesTheListAsItWas) {
    add(1, 2);
    set_alloc_failure_countdown(1);
    EXPECT_EQ(add_integral(), 0);
    EXPECT_EQ(rows().size(), 1u);
    set_alloc_failure_countdown(1);
    EXPECT_EQ(order_integrals(), 0);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text, "Not enough memory to order integrals.");
    set_alloc_failure_countdown(0);
}

TEST_F(IntegralsTest, OrderingMovesContentsByStartAndKeepsEqualStartsInOrder) {
    add(30, 35, 3, 0);
    add(10, 15, 1, 2);
    add(20, 25, 2, 1);
    add(10, 12, 4, 0);
    ASSERT_EQ(order_integrals(), 1);
    EXPECT_EQ(rows(), (std::vector<row>{{10, 15, 1, 2}, {10, 12, 4, 0}, {20, 25, 2, 1}, {30, 35, 3, 0}}));
}

TEST_F(IntegralsTest, RecalculationSumsTheRealPartsAndDropsWhatNoLongerFits) {
    EXPECT_EQ(sum_real_points(data.data(), 5, 4), 0.0f);
    EXPECT_EQ(sum_real_points(data.data(), 0, 0), 1.0f);
    add(0, 3, 99);     // 1+2+3+4
    add(500, 600);     // dropped once N falls to 600
    add(-1, 5);        // never valid
    add(598, 599, 5);  // 599+600
    ASSERT_EQ(find_integral_at(550), 1);
    headerA.points[0] = 600;  // a processing step that leaves fewer points
    recalc_integrals();
    EXPECT_EQ(rows(), (std::vector<row>{{0, 3, 10, 1}, {598, 599, 1199, 1}}));
    // The dropped current integral hands over to its predecessor.
    EXPECT_EQ(get_current_integral()->start, 0);
}

TEST_F(IntegralsTest, RangeInPpmIsTheSameEitherWayRoundAndSetsTheScale) {
    add_integral_range(4.0, 3.0, 0);
    add_integral_range(3.0, 4.0, 0);
    const auto r = rows();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], r[1]);
    EXPECT_LT(r[0].start, r[0].end);
    EXPECT_NEAR(r[0].start, 100, 1);
    EXPECT_NEAR(r[0].end, 200, 1);
    EXPECT_EQ(REL_VALUE, 0.0f);
    EXPECT_TRUE(services().boxes.empty());

    add_integral_range(4.0, 3.0, 2.0);
    EXPECT_FLOAT_EQ(REL_VALUE * get_current_integral()->value, 2.0f);
}

TEST_F(IntegralsTest, RangeOutsideTheSpectrumIsReportedAndClamped) {
    struct {
        double a, b;
        int start, end, warnings;
    } cases[] = {
        {6.0, 3.0, 0, -1, 1},     // left of point 0
        {4.0, -6.0, -1, 999, 1},  // right of the last point
        {6.0, -6.0, 0, 999, 2},   // both
        // The first point past the end (N) is outside too: clamped, not made and then dropped.
        {4.0, -5.0, -1, 999, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
        reset_integral_state();
        services().boxes.clear();
        add_integral_range(c.a, c.b, 0);
        ASSERT_EQ(rows().size(), 1u);
        if (c.start >= 0) {
            EXPECT_EQ(rows()[0].start, c.start);
        }
        if (c.end >= 0) {
            EXPECT_EQ(rows()[0].end, c.end);
        }
        ASSERT_EQ(services().boxes.size(), static_cast<size_t>(c.warnings));
        char expected[160];
        std::snprintf(expected, sizeof expected,
                      "Attempted to set integral range outside of spectrum\nStart = % 9.3f\nEnd   = % 9.3f\n",
                      c.a, c.b);
        EXPECT_EQ(services().boxes[0].text, expected);
    }
}

TEST_F(IntegralsTest, EmptyListWritesNothingInAnyForm) {
    for (int form : {INTEGRALS_TAILER, INTEGRALS_HEADER, INTEGRALS_DATABASE}) EXPECT_EQ(written(form), "");
}

// The values written are the sums over the current data, whatever the list held (no redraw has
// summed them in a macro): scaled by REL_VALUE, or as they are while no scale is set (zeros would
// keep nothing), and always as they are in the database form. 100..200 sum to 15251, 300..310 to
// 3366.
TEST_F(IntegralsTest, WrittenFormsHoldTheSumsOfTheData) {
    add(100, 200, 1.5f, 0);
    add(300, 310, 2.0f, 2);
    set_ID_horizontal_font(1);
    EXPECT_EQ(written(INTEGRALS_TAILER),
              "INTEGRALS\r\n"
              "REL_VALUE = 0.000000e+00\r\n"
              "START_PT  START_PPM END_PT  END_PPM         VALUE  LABEL POSITION\r\n"
              "   100    4.000     200      3.000     15251.000000    0\r\n"
              "   300    2.000     310      1.900      3366.000000    2\r\n"
              "END_INTEGRALS\r\n");
    REL_VALUE = 2.0f;
    EXPECT_EQ(written(INTEGRALS_HEADER),
              "##$INTEGRALS\r\n"
              "##$REL_VALUE = 2.000000e+00\r\n"
              "##$START_PT  START_PPM END_PT  END_PPM         VALUE  LABEL POSITION\r\n"
              "##$ID\t   100\t    4.000\t   200\t    3.000\t   30502.000000  \t  0\t1\r\n"
              "##$ID\t   300\t    2.000\t   310\t    1.900\t    6732.000000  \t  2\t1\r\n"
              "##$END_INTEGRALS\r\n");
    EXPECT_EQ(written(INTEGRALS_DATABASE),
              "INTEGRALS\r\n"
              "    4.000       3.000      15251.000000\r\n"
              "    2.000       1.900       3366.000000\r\n"
              "END_INTEGRALS\r\n");
}

TEST_F(IntegralsTest, EachFormReadsBackItsIntegralsAndScale) {
    for (int form : {INTEGRALS_TAILER, INTEGRALS_HEADER}) {
        SCOPED_TRACE(form);
        reset_integral_state();
        add(100, 200, 1.5f, 0);
        add(300, 310, 2.0f, 2);
        REL_VALUE = 0.5f;
        const std::string text = written(form) + (form == INTEGRALS_TAILER ? "END_TAILER\r\n" : "##END=\r\n");
        clear_integrals();
        REL_VALUE = 0;
        data_modified = 0;
        std::FILE* f = stream_of(text);
        char first[64];
        ASSERT_NE(std::fgets(first, sizeof first, f), nullptr);
        const int read =
            form == INTEGRALS_TAILER ? read_INTEGRALS_section(f) : read_JCAMP_INTEGRALS_section(f);
        EXPECT_EQ(read, 1);
        // The values read are the scaled ones, until the recalculation sums the data again.
        EXPECT_EQ(rows(), (std::vector<row>{{100, 200, 0.5f * 15251, 0}, {300, 310, 0.5f * 3366, 2}}));
        EXPECT_EQ(REL_VALUE, 0.5f);
        EXPECT_EQ(data_modified, form == INTEGRALS_TAILER ? 1 : 0);
        EXPECT_EQ(rest_of(f), form == INTEGRALS_TAILER ? "END_TAILER\r\n" : "##END=\r\n");
        std::fclose(f);
        recalc_integrals();
        EXPECT_EQ(rows()[1].value, sum_real_points(data.data(), 300, 310));
    }
}

TEST_F(IntegralsTest, HeaderRowsSetTheLabelOrientation) {
    struct {
        const char* last_field;
        int horizontal;
    } cases[] = {{"\t0", 0}, {"\t1", 1}, {"\t5", 1}, {"", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last_field);
        set_ID_horizontal_font(c.horizontal ? 0 : 1);
        std::FILE* f = stream_of(std::string("##$REL_VALUE = 1\r\nheader\r\n##$ID\t1\t0\t2\t0\t3\t1") +
                                 c.last_field + "\r\n##$END_INTEGRALS\r\n");
        ASSERT_EQ(read_JCAMP_INTEGRALS_section(f), 1);
        std::fclose(f);
        EXPECT_EQ(get_ID_horizontal_font(), c.horizontal);
    }
}

TEST_F(IntegralsTest, MalformedSectionsKeepWhatWasReadAndLeaveTheNextLineUnread) {
    struct {
        bool header;
        const char* text;
        std::vector<row> integrals;
        const char* left;  // what the caller still reads
    } cases[] = {
        // No scale line: nothing changes and the line stays for the caller.
        {false, "START_PT\r\n   1 0 2 0 3 0\r\n", {{7, 8, 0, 1}}, "START_PT\r\n   1 0 2 0 3 0\r\n"},
        {true, "##$ID\t1\r\n", {{7, 8, 0, 1}}, "##$ID\t1\r\n"},
        // Missing fields keep the new record's own; an empty line ends the section.
        {false, "REL_VALUE = 1\r\nhead\r\n 4 0 5\r\n\r\n 9 0 9\r\n", {{4, 5, 0, 1}}, " 9 0 9\r\n"},
        // The tailer's end before the section's end belongs to the tailer.
        {false, "REL_VALUE = 1\r\nhead\r\n 4 0 5 0 6 2\r\nEND_TAILER\r\n", {{4, 5, 6, 2}}, "END_TAILER\r\n"},
        // A row without its start ends the section with an empty integral.
        {true,
         "##$REL_VALUE = 1\r\nhead\r\n##$ID\r\n##$ID\t3\t0\t4\r\n",
         {{0, 0, 0, 1}},
         "##$ID\t3\t0\t4\r\n"},
        // Any other line (here the binary data's mark) is left for the header reader.
        {true,
         "##$REL_VALUE = 1\r\nhead\r\n##$ID\t3\t0\t4\r\n##BINARY(R)\r\n",
         {{3, 4, 0, 1}},
         "##BINARY(R)\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        reset_integral_state();
        add(7, 8);
        std::FILE* f = stream_of(c.text);
        if (c.header)
            read_JCAMP_INTEGRALS_section(f);
        else
            read_INTEGRALS_section(f);
        EXPECT_EQ(rows(), c.integrals);
        EXPECT_EQ(rest_of(f), c.left);
        std::fclose(f);
    }
}

TEST_F(IntegralsTest, DataModelReachesTheListThroughItsSectionHandlers) {
    install_integral_sections();
    EXPECT_EQ(list_section_has_content(list_kind::integrals, LIST_FORM_TAILER), 0);
    add(1, 2, 0, 2);
    EXPECT_EQ(list_section_has_content(list_kind::integrals, LIST_FORM_HEADER), 1);
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    ASSERT_EQ(write_list_section(out, list_kind::integrals, LIST_FORM_HEADER), 1);
    std::fclose(out);
    const std::string saved(text, size);
    std::free(text);
    clear_integrals();
    std::FILE* in = stream_of(saved.substr(saved.find("\r\n") + 2));
    EXPECT_EQ(read_list_section(nullptr, in, list_kind::integrals, LIST_FORM_HEADER), 1);
    std::fclose(in);
    // The section holds the sum over the data (points 1 and 2 hold 2 and 3), not the list's 0.
    EXPECT_EQ(rows(), (std::vector<row>{{1, 2, 5, 2}}));
    EXPECT_EQ(list_section_kept(list_kind::integrals), 0);
}

}  // namespace
