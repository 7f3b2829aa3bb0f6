// Peak labels over the 1D trace: where a label stands, how overlapping labels are pushed apart and
// spread back, which labels are drawn, and the nearest-peak helpers of the DP keys.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/peak_list.h"
#include "analysis/settings.h"
#include "display/geometry.h"
#include "display/peak_labels.h"
#include "display_fixture.h"

namespace {

using kavo_test::DisplayTest;

class PeakLabelTest : public DisplayTest {
   protected:
    void SetUp() override {
        DisplayTest::SetUp();
        reset_peak_list_state();
        std::vector<float> real(200, 0.0f);
        for (int i = 90; i < 110; ++i) real[static_cast<size_t>(i)] = 100.0f;
        real[150] = -50.0f;
        load(real);
        select_peak_font_hor(dc);
    }
    void TearDown() override {
        reset_peak_list_state();
        DisplayTest::TearDown();
    }
    PeakRecord* add(int point, const char* label, int orientation = PEAK_HORIZONTAL) {
        current_peak.x_point = point;
        current_peak.x_hz = 1000.0f - static_cast<float>(point);
        std::snprintf(current_peak.label, PEAK_LABEL_SIZE, "%s", label);
        EXPECT_EQ(add_peak(orientation), 1);
        return peak_cursor;
    }
    dc_rect plot() const {
        dc_rect r;
        r.right = draw_width;
        r.bottom = get_plot_height(draw_height);
        return r;
    }
    static const PeakRecord* find_peak_at(int point) {
        for (const PeakRecord* r = peak_list; r; r = r->next)
            if (r->x_point == point) return r;
        ADD_FAILURE() << "no peak at " << point;
        return peak_list;
    }
    void lay_out(PeakRecord* r, int prevent = 1) {
        layout_peak_label(view(), dc, *r, r->label, prevent, 1, draw_width, draw_height);
    }
    recording_dc dc;
};

TEST_F(PeakLabelTest, OverlappingLabelsArePushedRightThenSpreadBack) {
    set_DP_labels_at_top(0);
    set_peak_info_label(1);
    PeakRecord* a = add(100, "wide label");
    PeakRecord* b = add(101, "wide label");
    PeakRecord* c = add(102, "wide label");
    lay_out(a);
    lay_out(b);
    lay_out(c);
    EXPECT_EQ(b->label_left, a->label_right + 1);
    EXPECT_EQ(c->label_left, b->label_right + 1);
    EXPECT_EQ(a->overlap_flag + b->overlap_flag + c->overlap_flag, 3);
    const int shifts[] = {a->label_shift, b->label_shift, c->label_shift};
    EXPECT_EQ(shifts[0], 0);
    EXPECT_GT(shifts[2], shifts[1]);
    spread_overlapping_labels();
    const int moved = shifts[0] - a->label_shift;
    EXPECT_GT(moved, 0);
    EXPECT_EQ(moved % 2, 0);
    EXPECT_EQ(shifts[1] - b->label_shift, moved);
    EXPECT_EQ(shifts[2] - c->label_shift, moved);
    // The run is centred: the mean shift is within one step of zero.
    const int sum = a->label_shift + b->label_shift + c->label_shift;
    EXPECT_LE(std::abs(sum), 3 * 2);

    // Without overlap prevention the labels stay on their peaks.
    lay_out(a, 0);
    lay_out(b, 0);
    EXPECT_EQ(b->label_shift, 0);
    EXPECT_LT(b->label_left, a->label_right);
}

TEST_F(PeakLabelTest, LabelsStandAboveOrBelowTheirPointAndInsideTheTop) {
    set_DP_labels_at_top(0);
    PeakRecord* positive = add(100, "p");
    PeakRecord* negative = add(150, "n");
    PeakRecord* zero = add(20, "z");
    positive->y_offset = 3.6f;
    const dc_rect r = plot();
    for (PeakRecord* p : {positive, negative, zero}) lay_out(p, 0);
    const int h = dc.get_text_extent("p").cy;
    // The positive peak's point is near the top, so its label is held at the text height + 4.
    EXPECT_EQ(positive->label_bottom, std::max(label_y_pixel(*positive, r), h + 4));
    EXPECT_EQ(label_y_pixel(*positive, r),
              static_cast<int>(point_to_ypixel_rect(100, r) + 3.6f) - 2 * line_height);
    EXPECT_EQ(label_y_pixel(*negative, r), point_to_ypixel_rect(150, r) + 4 * line_height);
    EXPECT_EQ(label_y_pixel(*zero, r), point_to_ypixel_rect(20, r) - 2 * line_height);
    EXPECT_EQ(zero->label_bottom, point_to_ypixel_rect(20, r) - 2 * line_height);
    EXPECT_EQ(zero->label_top, zero->label_bottom - h);
    EXPECT_EQ(label_x_pixel(*zero, r), point_to_xpixel_rect(20, r) - line_height / 2);
    zero->x_point = 200;
    EXPECT_EQ(label_x_pixel(*zero, r), -1);
    // A label at the top stands at its text height + 4.
    positive->at_top = 1;
    lay_out(positive, 0);
    EXPECT_EQ(positive->label_bottom, h + 4);
}

// Offsets come from saved peak lists as they were typed there: one far outside any pixel, or not a
// number, still gives a label held inside the plot's band.
TEST_F(PeakLabelTest, OffsetsBeyondAnyPixelStillPlaceTheLabel) {
    set_DP_labels_at_top(0);
    const dc_rect r = plot();
    const int h = dc.get_text_extent("p").cy;
    for (float offset : {1e30f, -1e30f, 3e9f, -3e9f, NAN, INFINITY}) {
        SCOPED_TRACE(offset);
        PeakRecord* p = add(100, "p");
        p->x_offset = offset;
        p->y_offset = offset;
        lay_out(p, 0);
        EXPECT_GE(p->label_bottom, h + 4);
        EXPECT_LE(p->label_bottom, r.bottom + 4 * line_height);
        EXPECT_EQ(p->label_top, p->label_bottom - h);
        clear_peak_list();
    }
}

// Tall peaks reach into the row of labels at the top. A crowded cluster pushes its labels along
// that row, clear of each other, and the label of the peak just outside it with them; every label
// that no longer stands where its peak put it is joined to its peak by the bent leader, while a
// label left in its place over a tall peak needs none.
TEST_F(PeakLabelTest, LabelsPushedAlongTheTopRowKeepALeaderToTheirPeak) {
    std::vector<float> real(200, 0.0f);
    const int lone = 40, outside = 114;
    const int cluster[] = {100, 102, 104, 106};
    for (int at : {lone, outside, 100, 102, 104, 106}) real[static_cast<size_t>(at)] = 100.0f;
    load(real);
    set_peak_labels_on(1);
    set_DP_labels_at_top(1);
    // Added out of order, as a picker may add them; the layout orders the list.
    for (int at : {outside, 104, lone, 100, 106, 102}) add(at, "", PEAK_VERTICAL);
    draw_peak_labels(view(), dc, draw_width, draw_height);
    ASSERT_EQ(count_peaks(), 6);

    // One row, no two labels printed over each other.
    for (const PeakRecord* r = peak_list; r; r = r->next) {
        SCOPED_TRACE(r->x_point);
        ASSERT_LE(point_to_ypixel(r->x_point, draw_height), r->label_bottom) << "the peak reaches the row";
        EXPECT_EQ(r->label_top, peak_list->label_top);
        for (const PeakRecord* e = r->next; e; e = e->next)
            EXPECT_TRUE(r->label_right < e->label_left || e->label_right < r->label_left)
                << "over the label of " << e->x_point;
    }
    const PeakRecord* first = find_peak_at(lone);
    const PeakRecord* last = find_peak_at(outside);
    EXPECT_EQ(first->label_shift, 0);
    EXPECT_GT(last->label_shift, 0) << "the cluster pushes the label beside it";
    for (int at : cluster) EXPECT_GT(last->label_left, find_peak_at(at)->label_right);

    const int u = draw_height / 50;
    const auto leader = [&](const PeakRecord& r) {
        recording_dc lines;
        draw_peak_leader(view(), lines, r, draw_width, draw_height);
        std::vector<dc_point> path;
        for (const dc_record& d : lines.records())
            if (d.op == dc_op::move_to || d.op == dc_op::line_to) path.push_back({d.args[0], d.args[1]});
        return path;
    };
    for (const PeakRecord* r = peak_list; r; r = r->next) {
        SCOPED_TRACE(r->x_point);
        const std::vector<dc_point> path = leader(*r);
        if (r->label_shift == 0) {
            EXPECT_TRUE(path.empty());
            continue;
        }
        const int lx = r->label_left + (r->label_right - r->label_left) / 2, ly = r->label_bottom;
        const int px = point_to_xpixel(r->x_point, draw_width);
        EXPECT_EQ(path, (std::vector<dc_point>{{lx, ly}, {lx, ly + u}, {px, ly + 3 * u}, {px, ly + 4 * u}}));
    }
    // Moved by hand, the lone peak's label is joined to it as well.
    peak_list->x_offset = 6.0f;
    draw_peak_labels(view(), dc, draw_width, draw_height);
    EXPECT_EQ(peak_list->label_shift, 0);
    EXPECT_EQ(leader(*peak_list).size(), 4u);
}

TEST_F(PeakLabelTest, OnlyShownAndVisibleLabelsAreDrawn) {
    add(100, "always")->info_only = 1;
    add(150, "other");
    show.display_layout = LAYOUT_ZOOM;
    show.zoom_x0 = 100;  // a peak exactly on the edge is outside
    show.zoom_x1 = 199;
    set_peak_info_label(1);
    draw_peak_labels(view(), dc, draw_width, draw_height);
    EXPECT_EQ(texts(dc), (std::vector<std::string>{}));
    show.zoom_x0 = 0;
    dc.clear();
    draw_peak_labels(view(), dc, draw_width, draw_height);
    EXPECT_EQ(texts(dc), (std::vector<std::string>{"always"}));
    set_peak_labels_on(1);
    dc.clear();
    draw_peak_labels(view(), dc, draw_width, draw_height);
    EXPECT_EQ(texts(dc), (std::vector<std::string>{"always", "other"}));
}

TEST_F(PeakLabelTest, NearestPeakKeysActOnThePeakUnderThePointer) {
    EXPECT_EQ(find_nearest_peak(10, 10), -1);
    EXPECT_EQ(move_peak_label_right(), 0);
    add(20, "a");
    add(180, "b");
    track_cursor_position(point_to_xpixel(170, draw_width), 50);
    ASSERT_EQ(move_peak_label_right(), 1);
    ASSERT_EQ(move_peak_label_up(), 1);
    EXPECT_EQ(peak_cursor->x_offset, 1.0f);
    EXPECT_EQ(peak_cursor->y_offset, -1.0f);
    reset_peak_label_x_offsets();
    EXPECT_EQ(peak_cursor->x_offset, 0.0f);
    track_cursor_position(point_to_xpixel(30, draw_width), 50);
    ASSERT_EQ(kill_nearest_peak(nullptr), 1);
    ASSERT_EQ(count_peaks(), 1);
    EXPECT_STREQ(peak_list->label, "b");
    EXPECT_EQ(peak_list->id, 1);
}

}  // namespace
