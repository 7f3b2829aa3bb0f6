// The buffers drawn over the 1D spectrum: where a trace starts and stops, how it is cut into
// polylines, and the labels inside and outside BU.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "analysis/buffers.h"
#include "data/subroutine_state.h"
#include "display/buffer_display.h"
#include "display_fixture.h"

namespace kavo_test {
namespace {

class BufferDisplayTest : public DisplayTest {
   protected:
    void SetUp() override {
        DisplayTest::SetUp();
        reset_buffer_state();
        // 1000 points over 10 ppm, SW/N = 0.01 ppm apart: 5 .. -4.99 ppm, real parts 1.
        load(std::vector<float>(1000, 1.0f));
        std::snprintf(headerA.comment, sizeof headerA.comment, "%s", "title");
    }
    void TearDown() override {
        reset_buffer_state();
        BU_active = 0;
        DisplayTest::TearDown();
    }
    // A buffer from the points first..last of the spectrum, labelled `comment`.
    static Buffer* take(int first, int last, const char* comment) {
        show.display_layout = 3;
        show.zoom_x0 = first;
        show.zoom_x1 = last;
        Buffer* b = add_buffer_from_spectrum(RGB(0, 0, 255), 1, 1);
        std::snprintf(b->comment, sizeof b->comment, "%s", comment);
        return b;
    }
    // The whole spectrum shown.
    static void whole() {
        show.display_layout = 1;
        show.zoom_x0 = 0;
        show.zoom_x1 = 999;
    }
};

TEST_F(BufferDisplayTest, LongTracesComeInJoinedPolylines) {
    take(0, 599, "wide");
    whole();
    recording_dc dc;
    draw_buffers(view(), dc, draw_width, draw_height);
    const auto lines = records(dc, dc_op::polyline);
    ASSERT_EQ(polyline_sizes(dc), (std::vector<int>{256, 256, 90}));
    EXPECT_EQ(lines[1].points.front(), lines[0].points.back());
    EXPECT_EQ(lines[2].points.front(), lines[1].points.back());
    EXPECT_EQ(lines[0].points.front().x, 0);
}

TEST_F(BufferDisplayTest, WhereTracesStartAndStop) {
    struct Case {
        const char* name;
        int first, last;  // the buffer's points
        int x0, x1;       // the zoom region shown
        int drawn;        // points drawn in all
    } cases[] = {
        {"inside", 100, 199, 0, 999, 100},
        {"starting left of the region", 100, 199, 150, 400, 50},
        {"wholly left of the region", 100, 199, 300, 400, 0},
        {"wider than the region: stops at the right edge", 0, 999, 200, 300, 101},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_buffer_state();
        take(c.first, c.last, "b");
        show.display_layout = 3;
        show.zoom_x0 = c.x0;
        show.zoom_x1 = c.x1;
        recording_dc dc;
        draw_buffers(view(), dc, draw_width, draw_height);
        int drawn = 0;
        const auto sizes = polyline_sizes(dc);
        for (size_t i = 0; i < sizes.size(); ++i) drawn += sizes[i] - (i > 0 ? 1 : 0);
        EXPECT_EQ(drawn, c.drawn);
        EXPECT_EQ(texts(dc).empty(), c.drawn == 0) << "no trace, no label";
    }
}

TEST_F(BufferDisplayTest, Labels) {
    struct Case {
        int BU;
        const char *first, *second;
        const char* title;
        std::vector<std::string> texts;
    } cases[] = {
        {1, "one", "!two", "title", {"1 - one", "title", "2"}},
        {0, "one", "!two", "title", {"one", "title"}},
        {0, "!one", "two", "!title", {"two"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texts.front());
        reset_buffer_state();
        BU_active = c.BU;
        take(100, 199, c.first);
        take(300, 399, c.second);
        std::snprintf(headerA.comment, sizeof headerA.comment, "%s", c.title);
        whole();
        recording_dc dc;
        draw_buffers(view(), dc, draw_width, draw_height);
        EXPECT_EQ(texts(dc), c.texts);
    }
}

// A drawing one pixel wide has no frequency scale: nothing is drawn rather than a division by 0.
TEST_F(BufferDisplayTest, NothingOnADrawingOnePixelWide) {
    take(0, 99, "b");
    whole();
    recording_dc dc;
    draw_buffers(view(), dc, 1, draw_height);
    EXPECT_TRUE(polyline_sizes(dc).empty());
}

}  // namespace
}  // namespace kavo_test
