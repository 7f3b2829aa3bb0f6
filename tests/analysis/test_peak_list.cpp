// The peak list: adding, deleting, ordering and finding peaks, the options every new record copies,
// the label texts, and the shared switches UseTabs (TB/tabs), the PP draw flag and the threshold clamp.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/peak_list.h"
#include "analysis/settings.h"
#include "data/command_args.h"
#include "data/dataset.h"
#include "data/memory.h"
#include "data/view_range.h"
#include "support/recording_services.h"

namespace {

using kavo_test::services;

// Gives each test an empty peak list and a one-dimensional data set of 1024 points at 400 MHz. The
// list, its options and headerA are globals, so they are reset both before and after a test.
class PeakListTest : public ::testing::Test {
   protected:
    void SetUp() override {
        reset_peak_list_state();
        display_2D_on = 0;
        headerA.points[0] = 1024;
        headerA.points[1] = 1;
        headerA.frequency[0] = 400.0f;
        headerA.offset[0] = 0.0f;
    }
    void TearDown() override {
        reset_peak_list_state();
        display_2D_on = 0;
        headerA = cdff_header{};
    }
    // Peaks are added by filling the shared current_peak, from which add_peak makes the record;
    // fields not set here, such as the area, keep what the test last gave them. A failing
    // ASSERT_EQ leaves only this helper, not the calling test.
    static void add(float hz, const char* label = "", int point = 0) {
        current_peak.x_hz = hz;
        current_peak.x_point = point;
        std::snprintf(current_peak.label, PEAK_LABEL_SIZE, "%s", label);
        ASSERT_EQ(add_peak(PEAK_DEFAULT_ORIENTATION), 1);
    }
    static std::vector<std::string> labels() {
        std::vector<std::string> out;
        for (const PeakRecord* r = peak_list; r; r = r->next) out.push_back(r->label);
        return out;
    }
    static std::vector<int> ids() {
        std::vector<int> out;
        for (const PeakRecord* r = peak_list; r; r = r->next) out.push_back(r->id);
        return out;
    }
};

TEST_F(PeakListTest, EmptyLabelsTakeTheIdAndDeletingRenumbers) {
    for (int i = 0; i < 3; ++i) add(100.0f * static_cast<float>(i));
    EXPECT_EQ(labels(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(peak_cursor->id, 3);
    EXPECT_EQ(delete_peak(7), 0);
    ASSERT_EQ(delete_peak(2), 1);
    renumber_peaks();
    EXPECT_EQ(ids(), (std::vector<int>{1, 2}));
    // peak_next_id holds the last id given out, not the next one: at 2, the peak added below gets
    // 3, and an emptied list goes back to 0.
    EXPECT_EQ(peak_next_id, 2);
    add(5.0f);
    EXPECT_EQ(peak_cursor->id, 3);
    EXPECT_EQ(count_peaks(), 3);
    clear_peak_list();
    EXPECT_EQ(peak_list, nullptr);
    EXPECT_EQ(peak_cursor, nullptr);
    EXPECT_EQ(peak_next_id, 0);
    EXPECT_EQ(get_peak_x_hz(0), 0.0f);
}

TEST_F(PeakListTest, OrderingIsDescendingAndStable) {
    add(100, "100");
    add(300, "300a");
    add(300, "300b");
    add(200, "200");
    const PeakRecord* head = peak_list;
    ASSERT_EQ(order_peak_list(), 1);
    EXPECT_EQ(labels(), (std::vector<std::string>{"300a", "300b", "200", "100"}));
    // Ids follow the position, not the peak: the 100 Hz peak was added first as 1 and now carries
    // 4.
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(peak_list, head) << "records stay in place, their contents move";
    // The index counts from 0, so 3 is the fourth and last peak.
    EXPECT_EQ(get_peak_x_hz(3), 100.0f);
    // An ordered list comes out as it went in, ids and all.
    ASSERT_EQ(order_peak_list(), 1);
    EXPECT_EQ(labels(), (std::vector<std::string>{"300a", "300b", "200", "100"}));
}

TEST_F(PeakListTest, ShortMemoryLeavesTheListAsItWas) {
    add(1);
    add(2);
    // A countdown of 1 makes the next allocation fail and 0 turns failures off; it is set anew
    // before each call under test.
    set_alloc_failure_countdown(1);
    EXPECT_EQ(order_peak_list(), 0);
    set_alloc_failure_countdown(1);
    EXPECT_EQ(add_peak(PEAK_DEFAULT_ORIENTATION), 0);
    set_alloc_failure_countdown(0);
    EXPECT_EQ(labels(), (std::vector<std::string>{"1", "2"}));
    // The failed add used up no id.
    EXPECT_EQ(peak_next_id, 2);
    EXPECT_EQ(services().box_texts(), (std::vector<std::string>{"Not enough memory to order records.",
                                                                "Could not allocate memory in DP"}));
}

TEST_F(PeakListTest, NearestPeakPrefersTheEarlierOfEqualDistances) {
    EXPECT_EQ(nearest_peak_id(10, 0, false), -1);
    add(0, "", 20);
    add(0, "", 0);
    add(0, "", 12);
    // The peaks with ids 1, 2 and 3 lie at points 20, 0 and 12, so from 10 they are 10, 10 and 2
    // away.
    EXPECT_EQ(nearest_peak_id(10, 0, false), 3);
    EXPECT_EQ(nearest_peak_id(16, 0, false), 1) << "20 and 12 are both 4 away";
    headerA.points[1] = 64;
    peak_list->y_slice = 30;
    // With the slice counted, peak 1 at point 20, slice 30 is 6 away and wins. Without it, peak 3
    // at point 12 is nearer, only 2 away.
    EXPECT_EQ(nearest_peak_id(14, 30, true), 1);
    EXPECT_EQ(nearest_peak_id(14, 30, false), 3);
}

TEST_F(PeakListTest, NewRecordsCopyTheOptionsOfTheirMoment) {
    set_DP_with_line(0);
    set_1D_DP_label_orientation(label_orientation::horizontal);
    add(1);
    set_DP_with_line(5);  // clamped to 1
    set_1D_DP_label_orientation(label_orientation::vertical);
    add(2);
    display_2D_on = 1;
    add(3);  // no leader in 2D; the 2D orientation is horizontal
    const PeakRecord* a = peak_list;
    const PeakRecord* b = a->next;
    const PeakRecord* c = b->next;
    // Each record keeps the options in force when it was added; later changes do not reach back to
    // it.
    EXPECT_EQ(a->line_to_peak, 0);
    EXPECT_EQ(a->vertical, 0);
    EXPECT_EQ(b->line_to_peak, 1);
    EXPECT_EQ(b->vertical, 1);
    EXPECT_EQ(c->line_to_peak, 0);
    EXPECT_EQ(c->vertical, 0);
    // The 2D peak went without a leader, yet the option itself is unchanged.
    EXPECT_EQ(get_DP_with_line(), 1);
    current_peak.area = 4.0f;
    area_scale = 2.5f;
    add(4);
    EXPECT_EQ(peak_cursor->rel_area, 10.0f);
    area_scale = 0.5f;
    rescale_relative_areas();
    // Rescaling starts from the stored area, 4 * 0.5 = 2, and not from the earlier relative area,
    // which would give 10 * 0.5 = 5.
    EXPECT_EQ(peak_cursor->rel_area, 2.0f);
}

TEST_F(PeakListTest, InfoStringKeeps79Characters) {
    const std::string text(100, 'x');
    set_DP_info_string(text.c_str());
    EXPECT_EQ(std::string(get_DP_info_string()), text.substr(0, 79));
    // A null pointer clears the text.
    set_DP_info_string(nullptr);
    EXPECT_STREQ(get_DP_info_string(), "");
}

// With the info label on, the text comes from the record's label, even an empty one. Otherwise it
// is the position, in ppm as Hz over the spectrometer frequency: 800 / 400 = 2.000 and, for the
// second dimension, 100 / 100 = 1.000. A zero frequency falls back to Hz, since it cannot be
// divided by.
TEST_F(PeakListTest, LabelTexts) {
    struct {
        const char* name;
        int info_label, first_arg, labels_hz, two_d;
        float sf1;
        const char* label;
        const char* expected;
    } cases[] = {
        {"first word only", 1, 1, 0, 0, 400, "CH3 group", "CH3"},
        {"whole label", 1, 0, 0, 0, 400, "CH3 group", "CH3 group"},
        {"info label of an empty label", 1, 1, 0, 0, 400, "", ""},
        {"ppm", 0, 1, 0, 0, 400, "x", "  2.000"},
        {"Hz asked for", 0, 1, 1, 0, 400, "x", "   800.0"},
        {"no spectrometer frequency", 0, 1, 0, 0, 0, "x", "   800.0"},
        {"2D ppm", 0, 1, 0, 1, 400, "x", "  2.000,   1.000"},
        {"2D Hz", 0, 1, 1, 1, 400, "x", "   800.0,    100.0"},
    };
    headerA.frequency[1] = 100.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_peak_info_label(c.info_label);
        set_peak_labels_hz(c.labels_hz);
        headerA.frequency[0] = c.sf1;
        display_2D_on = c.two_d;
        PeakRecord r;
        r.first_arg_only = static_cast<int16_t>(c.first_arg);
        r.x_hz = 800.0f;
        r.y_hz = 100.0f;
        std::snprintf(r.label, PEAK_LABEL_SIZE, "%s", c.label);
        char text[128];
        peak_label_text(text, sizeof text, r);
        EXPECT_STREQ(text, c.expected);
    }
}

TEST(ThresholdClamp, AbsoluteValueHeldWithinRange) {
    const struct {
        float in, out;
    } cases[] = {{-0.5f, 0.5f},   {0.0f, 1e-7f},     {1000.0f, 100.0f},
                 {-30.0f, 30.0f}, {-250.0f, 100.0f}, {NAN, 1e-7f}};
    // The sign is dropped first, then the value is held between 1e-7 and 100, so -250 gives 100.
    // NaN compares false with everything, yet it must still end at the lower limit.
    for (const auto& c : cases) EXPECT_EQ(clamp_threshold_percent(c.in), c.out) << c.in;
}

TEST(UseTabs, TabsWordsSetToggleAndAnswer) {
    reset_peak_list_state();
    // The rows depend on their order, as each starts from the switch the row before left. An empty
    // line toggles it, "?" only reports, and an unknown word gives 0 and changes nothing.
    struct {
        const char* line;
        int result;
        const char* reply;
        int after;
    } cases[] = {
        {"", 2, "  UseTabs has been set to ON", 1},
        {"", 2, "  UseTabs has been set to OFF", 0},
        {"?", 2, "  UseTabs is set to OFF", 0},
        {"xyz", 0, "  Usage: tabs [on/off]", 0},
        {"ON", 1, "", 1},
        {"?", 2, "  UseTabs is set to ON", 1},
        {"off", 1, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Cleared for each row, because "ON" and "off" must leave no reply at all.
        services().command_line.clear();
        // The tokens are set from a writable copy that lives until the command has run.
        std::string line = c.line;
        set_command_tokens(line.data());
        EXPECT_EQ(do_tabs(nullptr, "tabs").result(), c.result);
        EXPECT_EQ(services().command_line, c.reply);
        EXPECT_EQ(get_use_tabs(), c.after);
    }
    set_use_tabs(2);
    EXPECT_EQ(get_use_tabs(), 0) << "only 1 switches it on";
    set_PP_draw_flag(1);
    EXPECT_EQ(get_PP_draw_flag(), 1);
    reset_peak_list_state();
    EXPECT_EQ(get_PP_draw_flag(), 0);
}

}  // namespace
