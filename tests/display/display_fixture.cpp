/*
 * Puts the display globals into one known state before each test, and gives tests the means to
 * load a slice and read back what was drawn. The loaders fill the fixture's own vector and point
 * the global slice pointer at it, so the slice lives no longer than the fixture. Recorded drawing
 * is read through a filter by operation, except where the order between two kinds of record
 * matters. The free functions run section writers and readers on temporary files and read pixels
 * from a window.
 */
#include "display_fixture.h"

#include <algorithm>
#include <memory>

#include "data/subroutine_state.h"
#include "display/axes.h"
#include "display/geometry.h"
#include "platform/dc_devices.h"
#include "platform/window.h"
#include "support/application_environment.h"

namespace kavo_test {

void DisplayTest::SetUp() {
    TempDirTest::SetUp();
    reset_recording_services();
    set_printing(0);
    BU_active = 0;
    set_show_integrals(0);
    display_2D_on = 0;
    window_view_on = 0;
    headerA = cdff_header{};
    show = show_record{};
    show.display_layout = LAYOUT_REAL;
    show.zoom_x1 = 1;
    set_arrayed_level(LEVEL_NONE);
    slice_index = plane_index = cube_index = 0;
    draw_width = 1000;
    draw_height = 600;
    toolbar_height = 0;
    quick_display = 1;
    macro_running = link_running = 0;
    set_show_points(0);
    clear_fixed_scale();
    set_display_mono(0);
    set_print_color(0);
    set_gridlines(0);
    set_axis_warning_shown(0);
    set_debug_messages(0);
    init_fonts();
    create_pens(1);
    // A throwaway context that ends with SetUp, so the records of a test's own context hold
    // nothing from here.
    recording_dc metrics;
    select_axis_font(metrics);
}

void DisplayTest::TearDown() {
    // The pointer may lead into `data`, which dies with the fixture, so it must not outlive the
    // test.
    show.cvNMRdata = nullptr;
    free_quick_display();
    delete_pens();
    delete_fonts();
    TempDirTest::TearDown();
}

// Missing imaginary parts become 0 and surplus ones are ignored. The sweep width of 1000 over the
// frequency of 100 makes the spectrum 10 ppm wide.
void DisplayTest::load(const std::vector<float>& real, const std::vector<float>& imag, int domain, int mode) {
    data.assign(real.size(), fcomplex{});
    for (size_t i = 0; i < real.size(); ++i) data[i] = {real[i], i < imag.size() ? imag[i] : 0.0f};
    headerA.points[0] = static_cast<int32_t>(real.size());
    headerA.points[1] = 1;
    headerA.domain[0] = static_cast<int16_t>(domain);
    headerA.acquisition_mode[0] = static_cast<int16_t>(mode);
    headerA.sweep_width[0] = 1000.0f;
    headerA.frequency[0] = 100.0f;
    show.cvNMRdata = data.data();
    show.zoom_x0 = 0;
    // The last index, not the count: 64 points give a zoom of 0 to 63.
    show.zoom_x1 = static_cast<int>(real.size()) - 1;
    find_data_min_max();
}

// `at` counts from 0 and must be below n, as the index is not checked.
void DisplayTest::load_peak(int n, int at, float peak) {
    std::vector<float> real(static_cast<size_t>(n), 0.0f);
    real[static_cast<size_t>(at)] = peak;
    load(real);
}

std::vector<dc_record> DisplayTest::records(const recording_dc& dc, dc_op op) const {
    std::vector<dc_record> out;
    std::copy_if(dc.records().begin(), dc.records().end(), std::back_inserter(out),
                 [op](const dc_record& r) { return r.op == op; });
    return out;
}

// Walks the records in drawing order, so that a later pixel or fill replaces the colour an earlier
// one left.
std::map<std::pair<int, int>, COLORREF> DisplayTest::painted(const recording_dc& dc) const {
    std::map<std::pair<int, int>, COLORREF> out;
    for (const dc_record& r : dc.records()) {
        if (r.op == dc_op::set_pixel) out[{r.args[0], r.args[1]}] = COLORREF(r.args[2]);
        if (r.op != dc_op::fill_rect) continue;
        // The right and bottom edges are left out: a fill of (0, 0, 2, 1) paints (0, 0) and (1, 0)
        // only.
        for (int y = r.args[1]; y < r.args[3]; ++y)
            for (int x = r.args[0]; x < r.args[2]; ++x) out[{x, y}] = r.brush.color;
    }
    return out;
}

std::vector<int> DisplayTest::polyline_sizes(const recording_dc& dc) const {
    std::vector<int> sizes;
    for (const dc_record& r : records(dc, dc_op::polyline))
        sizes.push_back(static_cast<int>(r.points.size()));
    return sizes;
}

std::vector<std::string> DisplayTest::texts(const recording_dc& dc) const {
    std::vector<std::string> out;
    for (const dc_record& r : records(dc, dc_op::text_out)) out.push_back(r.text);
    return out;
}

std::string written_by(int (*write)(std::FILE* file)) {
    std::FILE* f = std::tmpfile();
    EXPECT_EQ(write(f), 1);
    // The position after writing serves as the length, so the writer must leave the stream at the
    // end of its output.
    std::string out(size_t(std::ftell(f)), '\0');
    std::rewind(f);
    EXPECT_EQ(std::fread(out.data(), 1, out.size(), f), out.size());
    std::fclose(f);
    return out;
}

int read_from(const std::string& text, int (*read)(HWND window, std::FILE* file), long* left_at) {
    std::FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    const int result = read(nullptr, f);
    if (left_at) *left_at = std::ftell(f);
    std::fclose(f);
    return result;
}

namespace {
// Swallows the paint message, so the default handling draws nothing over what a test paints.
msg_result quiet_proc(HWND window, unsigned message, msg_wparam wparam, msg_lparam lparam) {
    return message == MSG_PAINT ? 0 : def_window_proc(window, message, wparam, lparam);
}
}  // namespace

HWND create_test_window(int width, int height) {
    main_window_params params;
    params.proc = quiet_proc;
    HWND window = create_frame_window(params);
    if (!window) return nullptr;
    set_client_area_size(window, width, height);
    // Called for its effect on the drawing size; the result is not used.
    get_client_size(window);
    return window;
}

// Pixel (x, y) is at index y * width + x.
std::vector<COLORREF> window_pixels(HWND window, int width, int height) {
    std::vector<COLORREF> out;
    std::unique_ptr<DC> dc = get_window_dc(window);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out.push_back(dc->get_pixel(x, y));
    return out;
}

}  // namespace kavo_test
