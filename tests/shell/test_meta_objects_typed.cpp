// Meta Objects as the user reaches them: MO with its helper dialog and keys, the count on the
// screen but not on paper, placing with the mouse, Return, and the objects saved with a data file
// and read back with its tailer.
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/file.h"
#include "data/services.h"
#include "data/tailer.h"
#include "data/window_state.h"
#include "display/display.h"
#include "display/meta_objects.h"
#include "display/printing.h"
#include "manual_pages.h"
#include "platform/dc_devices.h"
#include "platform/dc_recording.h"
#include "platform/dialog.h"
#include "platform/system.h"
#include "resources/mo_helper_dialog.h"
#include "shell/startup.h"
#include "support/native_file_builder.h"
#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;
using kavo_test::native_file_builder;

class MetaObjectsTyped : public KeyRoadTest {
   protected:
    void SetUp() override {
        KeyRoadTest::SetUp();
        make_fid(64);
        helper_windows = 1;
        // A view is recorded against the screen: the printer chooser is cancelled.
        headless::cancel_chooser("print");
    }
    void TearDown() override {
        if (is_MO_mode()) type("\r");
        free_Meta_list();
        helper_windows = 1;
        set_header_type(3);
        KeyRoadTest::TearDown();
    }
    static void mouse(unsigned message, int x, int y, unsigned flags = 0) {
        headless::mouse(message, x, y, flags);
        ASSERT_TRUE(headless::pump().settled);
    }
    // Moves to (x0, y0) (the cursor shape tells what the button will take), then drags to (x1, y1).
    static void drag(int x0, int y0, int x1, int y1) {
        mouse(MSG_MOUSE_MOVE, x0, y0);
        mouse(MSG_LBUTTON_DOWN, x0, y0, MOUSE_LBUTTON);
        mouse(MSG_MOUSE_MOVE, x1, y1, MOUSE_LBUTTON);
        mouse(MSG_LBUTTON_UP, x1, y1);
    }
    static std::vector<std::string> painted_texts() {
        recording_dc dc;
        paint_display(hWndMain, dc, draw_width, draw_height);
        std::vector<std::string> out;
        for (const dc_record& r : dc.records())
            if (r.op == dc_op::text_out && r.text.rfind("Number of Meta", 0) == 0) out.push_back(r.text);
        return out;
    }
    void save_as(const std::string& name) {
        set_two_letter_mode(0);
        type("SA " + name + "\r");
        set_two_letter_mode(1);
        ASSERT_TRUE(std::ifstream(std::string(data_dir) + name).good()) << name;
    }
    static std::string file_text(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// MO shows its title, menu and helper; the helper's buttons type the keys; A records a view in
// the quarter at (0.25, 0.25); Return closes the helper and goes back to the main menu.
TEST_F(MetaObjectsTyped, MOKeysAndHelper) {
    type("MO");
    EXPECT_EQ(is_MO_mode(), 1);
    EXPECT_EQ(headless::status_text(1), "Meta Objects");
    EXPECT_EQ(headless::menu(), "MO_Menu");
    HWND helper = get_MO_helper();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(get_dialog_text(helper, MO_HELPER_FONT_SCALE), "  3.0");
    std::string problem;
    ASSERT_TRUE(headless::act_on_dialog(helper, headless::set_field(MO_HELPER_FONT_SCALE, "2.5"), &problem))
        << problem;
    EXPECT_FLOAT_EQ(get_MO_scale(), 2.5f);
    ASSERT_TRUE(headless::act_on_dialog(helper, headless::click(MO_HELPER_ADD_VIEW), &problem)) << problem;
    ASSERT_TRUE(headless::pump().settled);
    ASSERT_EQ(count_Meta_objects(), 1);
    const Meta_object& m = *Meta_object_at(0);
    EXPECT_EQ(std::vector<float>({m.X0, m.Y0, m.XW, m.YW}), std::vector<float>(4, 0.25f));
    EXPECT_TRUE(m.enhanced);
    type("a");
    EXPECT_EQ(count_Meta_objects(), 2);
    type("D");
    EXPECT_EQ(count_Meta_objects(), 1);
    clear_beep_log();
    type("P");
    EXPECT_EQ(beep_count(), 1u) << "P on the first object";
    type("n");
    EXPECT_EQ(beep_count(), 2u) << "N on the last";
    type("\r");
    EXPECT_EQ(is_MO_mode(), 0);
    EXPECT_EQ(get_MO_helper(), nullptr);
    EXPECT_EQ(headless::status_text(1), "Base Level");
    EXPECT_EQ(headless::menu(), "Main");
    EXPECT_EQ(count_Meta_objects(), 1) << "the objects stay";
}

// The helper's Help button opens the MO topic; Exit MO leaves the sub-routine and closes it.
TEST_F(MetaObjectsTyped, HelperHelpAndExitButtons) {
    kavo_test::write_manual_pages(dir());
    type("MO");
    HWND helper = get_MO_helper();
    ASSERT_NE(helper, nullptr);
    clear_system_requests();
    std::string problem;
    ASSERT_TRUE(headless::act_on_dialog(helper, headless::click(MO_HELPER_HELP), &problem)) << problem;
    ASSERT_TRUE(headless::pump().settled);
    ASSERT_EQ(system_requests().size(), 1u);
    EXPECT_EQ(system_requests()[0].detail, path("manual/meta_objects.html"));
    ASSERT_TRUE(headless::act_on_dialog(helper, headless::click(MO_HELPER_EXIT), &problem)) << problem;
    ASSERT_TRUE(headless::pump().settled);
    EXPECT_EQ(is_MO_mode(), 0);
    EXPECT_EQ(get_MO_helper(), nullptr);
    EXPECT_FALSE(is_dialog(helper));
}

// Without helper windows, or in a macro, no helper opens.
TEST_F(MetaObjectsTyped, NoHelperWhenHelperWindowsAreOff) {
    helper_windows = 0;
    type("MO");
    EXPECT_EQ(is_MO_mode(), 1);
    EXPECT_EQ(get_MO_helper(), nullptr);
    type("\r");
    helper_windows = 1;
    macro_running = 1;
    enter_MO(hWndMain, helper_windows);
    macro_running = 0;
    EXPECT_EQ(is_MO_mode(), 1);
    EXPECT_EQ(get_MO_helper(), nullptr);
}

// The count is drawn on the screen in MO and never on paper.
TEST_F(MetaObjectsTyped, CountShownOnTheScreenButNotPrinted) {
    helper_windows = 0;
    type("MOA");
    EXPECT_EQ(painted_texts(), std::vector<std::string>{"Number of Meta Objects = 1"});
    set_printing(1);
    EXPECT_EQ(painted_texts(), std::vector<std::string>{});
    set_printing(0);
    type("\r");
    EXPECT_EQ(painted_texts(), std::vector<std::string>{});
}

// Dragging the frame's body moves the object; dragging its bottom-right corner sizes it: the
// frame across the right half stores X0 = 0.5 and XW = 0.5.
TEST_F(MetaObjectsTyped, DraggingTheFramePlacesTheObject) {
    helper_windows = 0;
    type("MOA");
    const int w = draw_width, h = draw_height, top = toolbar_height;
    drag(w * 3 / 8, top + h * 3 / 8, w * 5 / 8, top + h * 3 / 8);
    const Meta_object& m = *Meta_object_at(0);
    EXPECT_NEAR(m.X0, 0.5f, 1.0f / float(w));
    EXPECT_NEAR(m.XW, 0.25f, 1.0f / float(w));
    EXPECT_NEAR(m.Y0, 0.25f, 1.0f / float(h));
    const int right = w * 3 / 4, bottom = h / 2;
    drag(right - 3, top + bottom - 3, w - 3, top + bottom - 3);
    EXPECT_NEAR(m.X0, 0.5f, 1.0f / float(w));
    EXPECT_NEAR(m.XW, 0.5f, 2.0f / float(w));
    EXPECT_NEAR(m.YW, 0.25f, 1.0f / float(h));
}

// The frame follows the mouse in the brush the paint draws it with: while the button is held the
// window shows exactly what the paint after the button shows (only the frame, at its new place;
// the object's file is missing, so nothing else of it is drawn).
TEST_F(MetaObjectsTyped, DraggedFrameLeavesNothingBehind) {
    helper_windows = 0;
    ASSERT_EQ(read_MO_ini_entry(hWndMain, "%KavoRoot%missing.wmf 0.25 0.25 0.25 0.25"), 1);
    type("MO");
    redraw_after_command(hWndMain);
    ASSERT_TRUE(headless::pump().settled);
    const int w = draw_width, h = draw_height, top = toolbar_height;
    auto pixels = [] {
        std::unique_ptr<DC> dc = get_window_dc(hWndMain);
        std::vector<COLORREF> out;
        for (int y = 0; y < draw_height + toolbar_height; ++y)
            for (int x = 0; x < draw_width; ++x) out.push_back(dc->get_pixel(x, y));
        return out;
    };
    const std::vector<COLORREF> before = pixels();
    mouse(MSG_MOUSE_MOVE, w * 3 / 8, top + h * 3 / 8);
    mouse(MSG_LBUTTON_DOWN, w * 3 / 8, top + h * 3 / 8, MOUSE_LBUTTON);
    mouse(MSG_MOUSE_MOVE, w * 5 / 8, top + h * 3 / 8, MOUSE_LBUTTON);
    const std::vector<COLORREF> dragged = pixels();
    EXPECT_NE(dragged, before);
    mouse(MSG_LBUTTON_UP, w * 5 / 8, top + h * 3 / 8);
    EXPECT_NEAR(Meta_object_at(0)->X0, 0.5f, 1.0f / float(w));
    EXPECT_EQ(pixels(), dragged);
}

// Saved with the data, file-based objects come back with the tailer (views do not); the type-3
// header holds the six lines of one object; a file without a MO section leaves the list alone,
// one with an empty section empties it.
TEST_F(MetaObjectsTyped, FileBasedObjectsTravelWithTheData) {
    helper_windows = 0;
    const std::string a = std::string(data_dir) + "a.dat";
    native_file_builder(1, 8).numbered_slices(1).write(a);
    ASSERT_TRUE(FileRead(hWndMain, a.c_str()));
    std::snprintf(fileA_name, PATH_SIZE, "%s", a.c_str());
    std::strcpy(fileA_title, "a.dat");
    for (int type_number : {3, 1}) {
        SCOPED_TRACE(type_number);
        free_Meta_list();
        set_header_type(type_number);
        ASSERT_EQ(read_MO_ini_entry(hWndMain, "%KavoRoot%logo.wmf, 0.70, 0.02, 0.25, 0.15"), 1);
        type("MOA\r");
        ASSERT_EQ(count_Meta_objects(), 2);
        const std::string b = "b" + std::to_string(type_number) + ".dat";
        save_as(b);
        if (type_number == 3) {
            EXPECT_NE(file_text(std::string(data_dir) + b)
                          .find("##$MO_LIST\r\n##$ FileName\r\n"
                                "##$ SHOW  ScreenX  ScreenY  PlotX    PlotY   X0      Y0      XW      YW\r\n"
                                "##$ %KavoRoot%logo.wmf\r\n"
                                "##$  1        0        0       0       0    0.70    0.02    0.25    0.15\r\n"
                                "##$END_MO_LIST\r\n"),
                      std::string::npos);
        }
        read_tailer_of_file(hWndMain, a.c_str());
        EXPECT_EQ(count_Meta_objects(), 2) << "no section: the list stays";
        ASSERT_EQ(read_tailer_of_file(hWndMain, (std::string(data_dir) + b).c_str()), 1);
        ASSERT_EQ(count_Meta_objects(), 1);
        EXPECT_STREQ(Meta_object_at(0)->FileName, "%KavoRoot%logo.wmf");
        EXPECT_FLOAT_EQ(Meta_object_at(0)->X0, 0.7f);
        // A view alone writes an empty section, which empties the list when it is read.
        type("MODA\r");
        save_as(b);
        ASSERT_EQ(read_MO_ini_entry(hWndMain, "%KavoRoot%other.wmf 0 0 1 1"), 1);
        ASSERT_EQ(read_tailer_of_file(hWndMain, (std::string(data_dir) + b).c_str()), 1);
        EXPECT_EQ(count_Meta_objects(), 0);
    }
}

}  // namespace
