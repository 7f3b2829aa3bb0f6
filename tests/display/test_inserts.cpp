// Inserts: where new ones sit and how they scale, moving and resizing with the rubber band, the
// inset drawn within the data whatever range it stores, the INSERT section written and read back,
// and the INSERT dialog with the width on paper.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/list_sections.h"
#include "data/subroutine_state.h"
#include "display/axes.h"
#include "display/display.h"
#include "display/geometry.h"
#include "display/inserts.h"
#include "display/printing.h"
#include "display_fixture.h"
#include "platform/dc_devices.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "resources/insert_dialog.h"

namespace {

using kavo_test::DisplayTest;

// An A4 page at 600 dpi.
std::unique_ptr<DC> make_a4_printer(const printer_choice&) {
    return std::make_unique<recording_dc>(device_caps{DT_RASPRINTER, 4960, 7016, 210, 297, 600, 600});
}

class InsertsTest : public DisplayTest {
   protected:
    void SetUp() override {
        DisplayTest::SetUp();
        clear_dialog_log();
        reset_inserts_state();
        std::vector<float> ramp(1024);
        for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i);
        load(ramp);
    }
    void TearDown() override {
        reset_inserts_state();
        reset_printing();
        set_printer_maker(nullptr);
        DisplayTest::TearDown();
    }
    // The section as written; read back from the lines after its first.
    static std::string written() { return kavo_test::written_by(write_inserts); }
    static int read_back(const std::string& body, long* left_at = nullptr) {
        return kavo_test::read_from(body, read_inserts, left_at);
    }
    static std::string after_start(const std::string& section) {
        return section.substr(std::string("##$INSERT_START\r\n").size());
    }
    // An insert of the points first..last placed with the defaults.
    static insert_record* zoom_insert(int first, int last) {
        show.zoom_x0 = first;
        show.zoom_x1 = last;
        EXPECT_TRUE(add_zoom_insert(nullptr).ok());
        return current_insert();
    }
    static void script(const std::string& text) {
        std::string error;
        ASSERT_TRUE(headless::script_dialog("INSERT", text, &error)) << error;
    }
};

// Key A: the left edge a tenth into the shown points (of the zoom region in the zoom layout),
// the range of the zoom region, the trace's scale at this height (none for flat data).
TEST_F(InsertsTest, ZoomInsertTakesTheZoomRegionAndTheDefaults) {
    show.display_layout = LAYOUT_REAL;
    insert_record* r = zoom_insert(200, 400);
    EXPECT_EQ(r->x_position, 102);  // 1024 x 0.1
    EXPECT_EQ(r->first_point, 200);
    EXPECT_EQ(r->last_point, 400);
    EXPECT_FLOAT_EQ(r->x_size, 0.25f);
    EXPECT_FLOAT_EQ(r->y_position, 0.01f);
    EXPECT_FLOAT_EQ(r->creation_height, 600.0f);
    EXPECT_FLOAT_EQ(r->plot_fraction, float(get_plot_height(600)) / 600.0f);
    EXPECT_FLOAT_EQ(r->vertical_scale, float(get_plot_height(600)) / 1023.0f);
    EXPECT_EQ(r->font_size, 80);
    EXPECT_STREQ(r->screen.face_name, "Arial");
    EXPECT_EQ(r->screen.weight, 400);

    show.display_layout = LAYOUT_ZOOM;
    r = zoom_insert(200, 400);
    EXPECT_EQ(r->x_position, 220);
    EXPECT_EQ(insert_count(), 2);

    load(std::vector<float>(64, 3.0f));
    EXPECT_FLOAT_EQ(zoom_insert(0, 63)->vertical_scale, 0.0f);
}

// A dragged rectangle: three times its width, its height, the points under its edges, the scale
// grown by the whole-pixel ratio of the drawing to the rectangle; an empty one adds nothing.
TEST_F(InsertsTest, DraggedRectangleBecomesAnInsert) {
    draw_width = 800;
    show.display_layout = LAYOUT_REAL;
    set_drag_rect(500, 400, 250, 100, 1);  // dragged up and to the left
    add_insert_at(nullptr);
    ASSERT_EQ(insert_count(), 1);
    const insert_record& r = *insert_at(0);
    EXPECT_FLOAT_EQ(r.x_size, 0.375f);
    EXPECT_FLOAT_EQ(r.y_size, 0.25f);
    EXPECT_FLOAT_EQ(r.y_position, 100.0f / 600.0f);
    EXPECT_EQ(r.x_position, xpixel_to_point(400));
    EXPECT_EQ(r.first_point, xpixel_to_point(400));
    EXPECT_EQ(r.last_point, xpixel_to_point(500));
    EXPECT_FLOAT_EQ(r.vertical_scale, float(get_plot_height(600)) / 1023.0f * 4.0f);
    for (const dc_rect& empty : {dc_rect{300, 100, 300, 200}, dc_rect{300, 100, 400, 100}}) {
        set_drag_rect(empty.left, empty.right, empty.top, empty.bottom, 1);
        add_insert_at(nullptr);
    }
    EXPECT_EQ(insert_count(), 1);
}

// Resizing by half a percent of the width or less keeps the scale asked for on paper; more gives
// it up. Moving 40 pixels left on 800 pixels showing 8192 points moves 409 points (toward zero);
// what the inset shows stays.
TEST_F(InsertsTest, MovingAndResizingWithTheRubberBand) {
    draw_width = 800;
    load(std::vector<float>(8192, 1.0f));
    show.display_layout = LAYOUT_REAL;
    struct Case {
        const char* name;
        int new_width;
        float hz_per_cm;
    } cases[] = {
        {"same width", 200, 50.0f},
        {"0.5 percent wider", 201, 50.0f},
        {"one percent narrower", 198, 0.0f},
        {"much wider", 300, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_inserts_state();
        insert_record* r = zoom_insert(1000, 2000);
        r->x_size = 0.25f;
        r->hz_per_cm = 50.0f;
        r->x_position = 4096;
        recording_dc dc;
        draw_inserts(view(), nullptr, dc, draw_width, draw_height);
        const dc_rect f = r->frame;
        ASSERT_EQ(f.right - f.left, 200);
        ASSERT_EQ(find_insert_at(f.left + 50, f.top + 5), 1);
        drag_rect_record moved;
        moved.left = f.left - 40;
        moved.right = moved.left + c.new_width;
        moved.top = f.top + 30;
        moved.bottom = f.bottom + 30;
        move_insert(moved);
        EXPECT_FLOAT_EQ(r->hz_per_cm, c.hz_per_cm);
        EXPECT_FLOAT_EQ(r->x_size, float(c.new_width) / 800.0f);
        EXPECT_FLOAT_EQ(r->y_position, 0.01f + 30.0f / 600.0f);
        drop_insert();
        EXPECT_EQ(r->x_position, 4096 - 409);
        EXPECT_EQ(r->pixel_shift, 0);
        EXPECT_EQ(r->first_point, 1000);
        EXPECT_EQ(r->last_point, 2000);
    }
}

// The inset reads only points of the current slice: a stored range beyond the data is drawn
// within it, and one with nothing left (past the end, reversed, one point) is passed over; the
// stored values stay. Every y stays inside the frame.
TEST_F(InsertsTest, InsetKeepsToTheDataWhateverRangeItStores) {
    struct Case {
        const char* name;
        int first, last;
        int points_drawn;
    } cases[] = {
        {"inside", 100, 199, 100},        {"beyond the end", 1000, 5000, 24},
        {"before the start", -50, 9, 10}, {"all past the end", 2000, 3000, 0},
        {"reversed", 300, 200, 0},        {"one point", 400, 400, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_inserts_state();
        insert_record* r = zoom_insert(0, 1);
        r->first_point = c.first;
        r->last_point = c.last;
        r->vertical_scale = 1000.0f;  // far taller than the frame
        recording_dc dc;
        draw_inserts(view(), nullptr, dc, draw_width, draw_height);
        const std::vector<int> sizes = polyline_sizes(dc);
        EXPECT_EQ(sizes.empty() ? 0 : sizes[0], c.points_drawn);
        for (const dc_record& p : records(dc, dc_op::polyline))
            for (const dc_point& pt : p.points) {
                EXPECT_GE(pt.y, r->frame.top);
                EXPECT_LE(pt.y, r->frame.bottom);
            }
        EXPECT_EQ(r->first_point, c.first);
        EXPECT_EQ(r->last_point, c.last);
    }
}

// Values a damaged or hostile file may hold are drawn without harm: no creation height, an axis
// type of none of the kinds, a tick density that would ask for billions of ticks, sizes that are
// no numbers; the values stay as read.
TEST_F(InsertsTest, HostileValuesFromAFileDrawWithoutHarm) {
    const std::string body =
        "10, 1e30, nan, 1e30, 0, 0, 1e30, 2000000000\r\n"
        "1e30, 1.0, 5, 500, 9, 1e9, 0\r\n"
        "Arial, 80, 0\r\n"
        "20, 0.1, 0.5, 0.3, 0, 0, 0.8, 0\r\n"
        "1.0, 1.0, 5, 500, 3, 1e9, 0\r\n"
        "Arial, 80, 0\r\n"
        "##$INSERT_END\r\n";
    ASSERT_EQ(read_back(body), 1);
    ASSERT_EQ(insert_count(), 2);
    recording_dc dc;
    draw_inserts(view(), nullptr, dc, draw_width, draw_height);
    EXPECT_EQ(polyline_sizes(dc), (std::vector<int>{496, 496}));
    EXPECT_LT(records(dc, dc_op::line_to).size(), 20000u);
    EXPECT_EQ(insert_at(0)->axis_type, 9);
    EXPECT_FLOAT_EQ(insert_at(1)->tick_density, 1e9f);
}

// Outside the sub-routine hidden inserts are not drawn; inside it their frames are, without the
// inset; shown ones draw the inset with its axis labels in the insert's own font.
TEST_F(InsertsTest, ShowSwitchAndSubRoutineDecideWhatIsDrawn) {
    insert_record* r = zoom_insert(100, 600);
    r->axis_type = 1;
    r->colour = 0x0000FF;
    struct Case {
        int shown, mode;
        bool inset, frame;
    } cases[] = {{1, 0, true, false}, {0, 0, false, false}, {0, 1, false, true}, {1, 1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.shown) + std::to_string(c.mode));
        set_show_inserts(c.shown);
        if (c.mode) enter_inserts(nullptr);
        recording_dc dc;
        draw_inserts(view(), nullptr, dc, draw_width, draw_height);
        EXPECT_EQ(!records(dc, dc_op::polyline).empty(), c.inset);
        EXPECT_EQ(!records(dc, dc_op::pat_blt).empty(), c.frame);
        if (c.inset) {
            EXPECT_FALSE(texts(dc).empty());
            const std::vector<dc_record> colours = records(dc, dc_op::set_text_color);
            ASSERT_FALSE(colours.empty());
            EXPECT_EQ(colours.back().args.at(0), 0x0000FF);
        }
        if (c.mode) leave_inserts(nullptr);
        EXPECT_EQ(view().insert, nullptr);
    }
}

// The section's lines; read back every value, a face with blanks whole, the zoom region and the
// layout exactly as written (even outside the data), and the printer correction as the default
// for new inserts. Saving what was read gives the same section.
TEST_F(InsertsTest, SectionIsWrittenAndReadBack) {
    show.display_layout = LAYOUT_ZOOM;
    insert_record* r = zoom_insert(100, 300);
    r->x_position = 50;
    r->hz_per_cm = 12.5f;
    r->printer_fudge = 1.25f;
    r->axis_type = 3;
    r->tick_density = 2.0f;
    r->dc_offset = -3;
    r->colour = 0x123456;
    r->font_size = 100;
    std::snprintf(r->screen.face_name, sizeof r->screen.face_name, "Times New Roman");
    show.zoom_x0 = -5;
    show.zoom_x1 = 5000;
    show.zoom_y0 = 1;
    show.zoom_y1 = 2;
    const std::string section = written();
    char placement[160], range[160];
    std::snprintf(placement, sizeof placement,
                  "50, 0.010000, 0.250000, 0.250000, 12.500000, 600.000000, %f, -3\r\n",
                  double(r->plot_fraction));
    std::snprintf(range, sizeof range, "%f, 1.250000, 100, 300, 3, 2.000000, 0\r\n",
                  double(r->vertical_scale));
    EXPECT_EQ(section, std::string("##$INSERT_START\r\n"
                                   "##$ZOOM_START -5 1 0 0 \r\n"
                                   "##$ZOOM_END 5000 2 0 0 \r\n"
                                   "##$ZOOM_MODE 3 \r\n") +
                           placement + range + "Times New Roman, 100, " + std::to_string(0x123456) +
                           "\r\n##$INSERT_END\r\n");

    show = show_record{};
    show.cvNMRdata = data.data();
    reset_inserts_state();
    EXPECT_EQ(read_back(after_start(section)), 1);
    EXPECT_EQ(show.zoom_x0, -5);
    EXPECT_EQ(show.zoom_x1, 5000);
    EXPECT_EQ(show.zoom_y0, 1);
    EXPECT_EQ(show.zoom_y1, 2);
    EXPECT_EQ(show.display_layout, LAYOUT_ZOOM);
    ASSERT_EQ(insert_count(), 1);
    const insert_record& back = *insert_at(0);
    EXPECT_STREQ(back.screen.face_name, "Times New Roman");
    EXPECT_EQ(back.font_size, 100);
    EXPECT_EQ(back.colour, COLORREF(0x123456));
    EXPECT_EQ(back.first_point, 100);
    EXPECT_EQ(back.last_point, 300);
    EXPECT_EQ(back.axis_type, 3);
    EXPECT_FLOAT_EQ(back.hz_per_cm, 12.5f);
    EXPECT_NE(back.screen_font, nullptr);
    EXPECT_FLOAT_EQ(get_insert_defaults().printer_fudge, 1.25f);
    EXPECT_EQ(written(), section);
}

// Damaged sections end reading with 0 and keep the inserts read before; a face longer than a
// font description holds is cut; a line of another section or the binary data is left for the
// header reader.
TEST_F(InsertsTest, SectionReaderCopesWithDamagedInput) {
    const std::string one =
        "10, 0.1, 0.2, 0.3, 0, 600, 0.8, 0\r\n1.5, 1.0, 5, 50, 1, 1.0, 0\r\nArial, 80, 0\r\n";
    struct Case {
        const char* name;
        std::string body;
        int result;
        int inserts;
    } cases[] = {
        {"complete", one + "##$INSERT_END\r\n", 1, 1},
        {"file ends after an insert", one, 1, 1},
        {"placement short", "10, 0.1, 0.2\r\n##$INSERT_END\r\n", 0, 0},
        {"range short", "10, 0.1, 0.2, 0.3, 0, 600, 0.8, 0\r\n1.5, 1.0\r\nArial, 80, 0\r\n##$INSERT_END\r\n",
         0, 0},
        {"file ends inside an insert", "10, 0.1, 0.2, 0.3, 0, 600, 0.8, 0\r\n", 0, 0},
        {"zoom short", "##$ZOOM_START 1 2\r\n##$INSERT_END\r\n", 0, 0},
        {"damage after an insert", one + "7, 8\r\n##$INSERT_END\r\n", 0, 1},
        {"font line without size",
         "10, 0.1, 0.2, 0.3, 0, 600, 0.8, 0\r\n1.5, 1.0, 5, 50, 1, 1.0, 0\r\nCourier\r\n", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_back(c.body), c.result);
        EXPECT_EQ(insert_count(), c.inserts);
    }
    EXPECT_EQ(insert_at(0)->font_size, 80);
    EXPECT_EQ(insert_at(0)->colour, 0u);

    const std::string long_face = "10, 0.1, 0.2, 0.3, 0, 600, 0.8, 0\r\n1.5, 1.0, 5, 50, 1, 1.0, 0\r\n" +
                                  std::string(60, 'f') + ", 90, 7\r\n##$INSERT_END\r\n";
    EXPECT_EQ(read_back(long_face), 1);
    EXPECT_EQ(std::string(insert_at(0)->screen.face_name), std::string(31, 'f'));
    EXPECT_EQ(insert_at(0)->font_size, 90);

    for (const char* next : {"##BINARY(4)\r\n", "##$NOTE_START\r\n"}) {
        SCOPED_TRACE(next);
        long left_at = 0;
        EXPECT_EQ(read_back(one + next, &left_at), 0);
        EXPECT_EQ(left_at, long(one.size()));
        EXPECT_EQ(insert_count(), 1);
    }
}

// The font chooser gives the current insert its face, size and colour; the printer font made
// for the old face is dropped, so the next print makes it again.
TEST_F(InsertsTest, ChosenFontIsTheInsertsFont) {
    insert_record* r = zoom_insert(10, 20);
    r->printer_font = create_font_indirect(r->screen);
    headless::queue_dialog_answer("font", "Courier New;160;700;1;0;0;10 20 30");
    choose_insert_font(nullptr);
    EXPECT_EQ(r->font_size, 160);
    EXPECT_EQ(r->colour, COLORREF(10 | 20 << 8 | 30 << 16));
    EXPECT_STREQ(r->screen.face_name, "Courier New");
    EXPECT_EQ(r->screen.weight, 700);
    EXPECT_NE(r->screen_font, nullptr);
    EXPECT_EQ(r->printer_font, nullptr);
}

// Once installed, the inserts own the INSERT section that the data model writes and reads.
TEST_F(InsertsTest, InstalledInsertsOwnTheHeaderSection) {
    install_inserts_section();
    EXPECT_EQ(list_section_has_content(list_kind::inserts, LIST_FORM_HEADER), 0);
    zoom_insert(10, 20);
    EXPECT_EQ(list_section_has_content(list_kind::inserts, LIST_FORM_HEADER), 1);
    std::FILE* f = std::tmpfile();
    EXPECT_EQ(write_list_section(f, list_kind::inserts, LIST_FORM_HEADER), 1);
    std::rewind(f);
    char line[64];
    ASSERT_TRUE(std::fgets(line, sizeof line, f));
    EXPECT_STREQ(line, "##$INSERT_START\r\n");
    free_inserts();
    EXPECT_EQ(read_list_section(nullptr, f, list_kind::inserts, LIST_FORM_HEADER), 1);
    std::fclose(f);
    ASSERT_EQ(insert_count(), 1);
    EXPECT_EQ(insert_at(0)->last_point, 20);
    remove_list_owners();
}

// The INSERT dialog: typed values and the axis buttons take effect at once, Cancel puts them
// back; OK with a Hz per cm sets the width the inset takes on an A4 page; Delete needs a current
// insert.
TEST_F(InsertsTest, InsertDialogEditsTheCurrentInsert) {
    set_printer_maker(make_a4_printer);
    HWND window = kavo_test::create_test_window(200, 150);
    insert_record* r = zoom_insert(0, 511);  // about half of the 1000 Hz sweep
    r->axis_type = 3;
    script("check 436; set 145 \"3\"; set 146 \"2\"; set 147 \"10\"; escape");
    EXPECT_EQ(insert_dialog(window), 0);
    EXPECT_EQ(r->axis_type, 3);
    EXPECT_FLOAT_EQ(r->tick_density, get_axis_tick_density());
    EXPECT_FLOAT_EQ(r->printer_fudge, 1.0f);
    EXPECT_FLOAT_EQ(r->hz_per_cm, 0.0f);
    EXPECT_FLOAT_EQ(r->x_size, 0.25f);

    script("check 436; set 145 \"3\"; set 146 \"1.1\"; set 147 \"100\"; click 1");
    EXPECT_EQ(insert_dialog(window), 1);
    EXPECT_EQ(r->axis_type, 1);
    EXPECT_FLOAT_EQ(r->tick_density, 3.0f);
    EXPECT_FLOAT_EQ(r->hz_per_cm, 100.0f);
    const double span = 511.0 * 1000.0 / 1024.0;                        // Hz between the first and last point
    EXPECT_NEAR(r->x_size, 1.1 * (span / 100.0) * 10.0 / 210.0, 1e-5);  // centimetres of 21

    script("click 121");
    EXPECT_EQ(insert_dialog(window), 1);
    EXPECT_EQ(insert_count(), 0);
    kavo_test::services().boxes.clear();
    script("click 121; escape");
    EXPECT_EQ(insert_dialog(window), 0);
    ASSERT_EQ(kavo_test::services().boxes.size(), 1u);
    EXPECT_EQ(kavo_test::services().boxes[0].text, "No current record to delete");
    destroy_window(window);
}

}  // namespace
