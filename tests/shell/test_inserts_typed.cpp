// Inserts and Mag Transfer regions as the user reaches them: the insert command's defaults, the
// IS keys and mouse, inserts saved with a type-3 file and read back, and the MT bands on the
// window.
#include <memory>
#include <string>
#include <vector>

#include "data/file.h"
#include "data/tailer.h"
#include "data/window_state.h"
#include "display/inserts.h"
#include "display/mag_transfer.h"
#include "display/mapping.h"
#include "platform/dc_devices.h"
#include "platform/messages.h"
#include "support/native_file_builder.h"
#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;
using kavo_test::native_file_builder;

class InsertsTyped : public KeyRoadTest {
   protected:
    void SetUp() override {
        KeyRoadTest::SetUp();
        make_fid(256);
        headerA.domain[0] = 1;
        show.display_layout = 1;
        show.zoom_x0 = 20;
        show.zoom_x1 = 60;
    }
    void TearDown() override {
        set_header_type(3);
        KeyRoadTest::TearDown();
    }
    std::vector<COLORREF> picture() {
        EXPECT_TRUE(settle());
        std::unique_ptr<DC> dc = get_window_dc(hWndMain);
        std::vector<COLORREF> out;
        for (int y = 0; y < draw_height; y += 2)
            for (int x = 0; x < draw_width; x += 2) out.push_back(dc->get_pixel(x, y));
        return out;
    }
};

// The defaults are held within their limits; another word gets the usage line, a word without
// its number is no command.
TEST_F(InsertsTyped, InsertCommandSetsTheDefaults) {
    struct Case {
        const char* line;
        int result;
        float insert_defaults::*field;
        float value;
    } cases[] = {
        {">insert xsize 2", 1, &insert_defaults::x_size, 0.99f},
        {">IS ysize 0.001", 1, &insert_defaults::y_size, 0.01f},
        {">insert xpos 5", 1, &insert_defaults::x_position, 0.9f},
        {">insert ypos 0", 1, &insert_defaults::y_position, 0.01f},
        {">insert YPOS 0.5", 1, &insert_defaults::y_position, 0.5f},
        {">insert xsize", 0, &insert_defaults::x_size, 0.99f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(interpret(c.line), c.result);
        EXPECT_FLOAT_EQ(get_insert_defaults().*c.field, c.value);
        EXPECT_EQ(is_inserts_mode(), 0);
    }
    EXPECT_EQ(interpret(">insert foo"), 0);
    EXPECT_EQ(line(), ">insert foo - Usage: insert [xsize / ysize / xpos / ypos ]  [fraction]");

    set_two_letter_mode(0);
    clear_command_line();
    type("insert xsize\r");
    EXPECT_EQ(status(), "insert xsize: the fraction is missing.");
}

// IS: its title and menu without the tool bar; A adds the zoom region, [ and ] step the DC
// offset, S hides, D deletes, C clears; an unknown key beeps; Return leaves.
TEST_F(InsertsTyped, InsertKeys) {
    type("IS");
    EXPECT_EQ(is_inserts_mode(), 1);
    EXPECT_EQ(headless::status_text(1), "Enter Inserts");
    EXPECT_EQ(headless::menu(), "Insert_Menu");
    EXPECT_EQ(toolbar_height, 0);
    type("AA");
    ASSERT_EQ(insert_count(), 2);
    EXPECT_EQ(insert_at(1)->first_point, 20);
    EXPECT_EQ(insert_at(1)->last_point, 60);
    type("]]][");
    EXPECT_EQ(insert_at(1)->dc_offset, 2);
    EXPECT_EQ(insert_at(0)->dc_offset, 0);
    type("s");
    EXPECT_EQ(is_show_inserts(), 0);
    type("S");
    type("D");
    EXPECT_EQ(insert_count(), 1);
    EXPECT_EQ(current_insert(), nullptr);
    clear_beep_log();
    type("Z");
    EXPECT_EQ(beep_count(), 1u);
    type("C");
    EXPECT_EQ(insert_count(), 0);
    type("\r");
    EXPECT_EQ(is_inserts_mode(), 0);
    EXPECT_EQ(headless::status_text(1), "Base Level");
    EXPECT_EQ(headless::menu(), "Main");
}

// A rectangle dragged in IS becomes an insert three times as wide; a right click on it opens the
// INSERT dialog on it.
TEST_F(InsertsTyped, DraggedRectangleAndRightClick) {
    type("IS");
    const int top = toolbar_height;
    headless::mouse(MSG_LBUTTON_DOWN, 100, top + 50);
    headless::mouse(MSG_MOUSE_MOVE, 150, top + 90, MOUSE_LBUTTON);
    headless::mouse(MSG_LBUTTON_UP, 150, top + 90);
    ASSERT_TRUE(settle());
    ASSERT_EQ(insert_count(), 1);
    EXPECT_FLOAT_EQ(insert_at(0)->x_size, 3.0f * 50.0f / float(draw_width));
    EXPECT_FLOAT_EQ(insert_at(0)->y_size, 40.0f / float(draw_height));
    std::string error;
    ASSERT_TRUE(headless::script_dialog("INSERT", "check 435; click 1", &error)) << error;
    const dc_rect f = insert_at(0)->frame;
    headless::mouse(MSG_RBUTTON_DOWN, f.left + 5, top + f.top + 5);
    ASSERT_TRUE(settle());
    EXPECT_EQ(current_insert(), insert_at(0));
    EXPECT_EQ(insert_at(0)->axis_type, 0);
    type("\r");
}

// Pointing at an insert's frame with the button up, then dragging it: the frame follows the
// mouse and the drop moves the insert by the points under the pixels moved; its range stays.
TEST_F(InsertsTyped, DraggingAnInsertMovesIt) {
    type("IS");
    type("A");
    ASSERT_EQ(insert_count(), 1);
    insert_record* r = insert_at(0);
    ASSERT_TRUE(settle());
    const dc_rect f = r->frame;
    const int x = (f.left + f.right) / 2, y = toolbar_height + (f.top + f.bottom) / 2;
    const int before = r->x_position;
    headless::mouse(MSG_MOUSE_MOVE, x, y);
    headless::mouse(MSG_LBUTTON_DOWN, x, y);
    headless::mouse(MSG_MOUSE_MOVE, x + 30, y + 20, MOUSE_LBUTTON);
    headless::mouse(MSG_LBUTTON_UP, x + 30, y + 20);
    ASSERT_TRUE(settle());
    EXPECT_EQ(r->x_position, before + int(30 * 256.0 / draw_width));
    EXPECT_FLOAT_EQ(r->y_position, 0.01f + 20.0f / float(draw_height));
    EXPECT_EQ(r->first_point, 20);
    EXPECT_EQ(r->last_point, 60);
    type("\r");
}

// Saved in a type-3 file, the inserts, the zoom region and the layout come back exactly, a face
// with blanks whole.
TEST_F(InsertsTyped, InsertsTravelWithTheType3File) {
    const std::string a = std::string(data_dir) + "a.dat";
    native_file_builder(1, 512).write(a);
    ASSERT_TRUE(FileRead(hWndMain, a.c_str()));
    std::snprintf(fileA_name, PATH_SIZE, "%s", a.c_str());
    std::strcpy(fileA_title, "a.dat");
    set_header_type(3);
    show.display_layout = 3;
    show.zoom_x0 = 17;
    show.zoom_x1 = 4000;  // beyond the data: kept as it was
    EXPECT_TRUE(add_zoom_insert(hWndMain).ok());
    insert_record* r = current_insert();
    std::snprintf(r->screen.face_name, sizeof r->screen.face_name, "Times New Roman");
    r->printer_fudge = 0.75f;
    set_two_letter_mode(0);
    type("SA b.dat\r");
    free_inserts();
    show.display_layout = 1;
    show.zoom_x0 = show.zoom_x1 = 0;
    set_insert_printer_fudge(1.0f);
    const std::string b = std::string(data_dir) + "b.dat";
    ASSERT_EQ(read_tailer_of_file(hWndMain, b.c_str()), 1);
    EXPECT_EQ(show.display_layout, 3);
    EXPECT_EQ(show.zoom_x0, 17);
    EXPECT_EQ(show.zoom_x1, 4000);
    ASSERT_EQ(insert_count(), 1);
    EXPECT_STREQ(insert_at(0)->screen.face_name, "Times New Roman");
    EXPECT_EQ(insert_at(0)->first_point, 17);
    EXPECT_EQ(insert_at(0)->last_point, 4000);
    EXPECT_FLOAT_EQ(get_insert_defaults().printer_fudge, 0.75f);

    // Opened as the data set, the region read with the inserts is then held to the new data.
    const int16_t kept_auto = auto_tailer_read;
    auto_tailer_read = 1;
    free_inserts();
    show.display_layout = 1;
    show.layout_points = 512;  // as the last paint of the real part left it
    ASSERT_TRUE(FileRead(hWndMain, b.c_str()));
    auto_tailer_read = kept_auto;
    EXPECT_EQ(show.display_layout, 3);
    EXPECT_EQ(show.zoom_x0, 17);
    EXPECT_EQ(show.zoom_x1, 511);
    ASSERT_EQ(insert_count(), 1);
    EXPECT_EQ(insert_at(0)->last_point, 4000) << "the insert keeps its range";
}

// MT: A twice on one zoom region gives bands that cancel; C removes all; an unknown key is
// refused; leaving and entering again shows the earlier bands.
TEST_F(InsertsTyped, MagTransferBands) {
    type("MT");
    EXPECT_EQ(is_MT_mode(), 1);
    EXPECT_EQ(headless::status_text(1), "Mag Transfer");
    EXPECT_EQ(headless::menu(), "MT_Menu");
    const std::vector<COLORREF> plain = picture();
    type("A");
    const std::vector<COLORREF> one = picture();
    EXPECT_NE(one, plain);
    type("a");
    EXPECT_EQ(MT_region_count(), 2);
    EXPECT_EQ(picture(), plain);
    type("C");
    EXPECT_EQ(MT_region_count(), 0);
    EXPECT_EQ(picture(), plain);
    clear_box_log();
    type("Q");
    ASSERT_EQ(box_log().size(), 1u);
    EXPECT_EQ(box_log()[0].text, "Sub-Command not known.");
    type("A\r");
    EXPECT_EQ(is_MT_mode(), 0);
    EXPECT_EQ(headless::status_text(1), "Base Level");
    EXPECT_EQ(picture(), plain);
    type("MT");
    EXPECT_EQ(MT_region_count(), 1);
    EXPECT_EQ(picture(), one);
    type("\r");
}

}  // namespace
