// A plane of slices in memory (level 1) shown by the 2D display on a plot that fills the drawing,
// and a recording device context to read what was drawn.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "analysis/settings.h"
#include "data/file.h"
#include "data/memory.h"
#include "data/slice.h"
#include "data/subroutine_state.h"
#include "display/axes.h"
#include "display/display_2d.h"
#include "display/ip_levels.h"
#include "display_fixture.h"
#include "platform/dc_recording.h"
#include "support/plain_user.h"

namespace kavo_test {

class Display2DTest : public DisplayTest {
   protected:
    void SetUp() override {
        DisplayTest::SetUp();
        reset_display_2D_state();
        reset_2D_display_scratch();
        MH = 20.0f;
        set_2D_display(1);
        for (auto setter : {set_left_2D_margin, set_right_2D_margin, set_top_2D_margin, set_bottom_2D_margin})
            setter(0.0f);
    }
    void TearDown() override {
        set_2D_display(0);
        show.cvNMRdata = nullptr;
        free_arrayed_data();
        set_arrayed_level(LEVEL_NONE);
        set_square_2D(0);
        fileA_name[0] = '\0';
        DisplayTest::TearDown();
    }

    // A plane of `slices` rows of `points` in memory (level 1); the slices' range is -100..100
    // unless the values reach beyond it.
    void load_plane(int points, int slices, const std::function<float(int s, int k)>& value) {
        free_arrayed_data();
        headerA.points[0] = points;
        headerA.points[1] = slices;
        headerA.points[2] = headerA.points[3] = 1;
        headerA.axis_type[0] = headerA.axis_type[1] = AXIS_POINTS;
        cvmxSlices = alloc_cvmx(slices, points);
        show.slices_min = -100.0f;
        show.slices_max = 100.0f;
        for (int s = 0; s < slices; ++s)
            for (int k = 0; k < points; ++k) {
                const float v = value(s, k);
                cvmxSlices[s][k] = fcomplex(v, 0.0f);
                show.slices_min = std::min(show.slices_min, v);
                show.slices_max = std::max(show.slices_max, v);
            }
        set_arrayed_level(LEVEL_COMPLEX);
        slice_index = 0;
        show.cvNMRdata = cvmxSlices[0];
        show.display_layout = LAYOUT_REAL;
        std::snprintf(fileA_name, PATH_SIZE, "%s", path("plane.nmr").c_str());
    }

    // The plane written to the native file `name` and read back as File A at level 0 (only the
    // current slice in memory), the file then made read-only (see plain_user_files).
    void reread_plane_read_only(const std::string& name) {
        const std::string file = path(name);
        ASSERT_EQ(write_MD_file(nullptr, file.c_str()), 1);
        free_arrayed_data();
        set_arrayed_level(LEVEL_NONE);
        ASSERT_TRUE(FileRead(nullptr, file.c_str()));
        ASSERT_EQ(chmod(file.c_str(), 0444), 0);
        std::snprintf(fileA_name, PATH_SIZE, "%s", file.c_str());
    }

    // Paints the view so that the plot is w x h pixels at the top left.
    void paint(int w, int h) {
        dc.clear();
        paint_2D(view(), nullptr, dc, w, h + 4 * line_height);
        ASSERT_EQ(*get_2D_plot_rect(), (dc_rect{0, 0, w, h}));
    }

    // The colours of the filled cells and of the set pixels, and how often each was used.
    std::map<COLORREF, int> colours_used(dc_op op) const {
        std::map<COLORREF, int> out;
        for (const dc_record& r : records(dc, op))
            ++out[op == dc_op::fill_rect ? r.brush.color : COLORREF(r.args[2])];
        return out;
    }

    recording_dc dc;
};

}  // namespace kavo_test
