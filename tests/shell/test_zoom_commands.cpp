// The zoom commands through the key road and macros: ZO and Return, Z0-Z9 and the stored regions
// that SET ZOOM_REGION fills, EZ.
#include <string>

#include "data/zoom_store.h"
#include "display/mapping.h"
#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;
using kavo_test::write_file_bytes;

class ZoomCommands : public KeyRoadTest {
   protected:
    void SetUp() override {
        KeyRoadTest::SetUp();
        // 101 points over 1000 Hz at 100 MHz: point i lies at (5 - i / 10) ppm.
        make_fid(101);
        show.display_layout = LAYOUT_REAL;
    }
    std::string run_macro_lines(const std::string& lines) {
        const std::string macro = path("m.mac");
        write_file_bytes(macro, "KAVOMACRO\n" + lines + "\n");
        run_macro(hWndMain, macro.c_str());
        EXPECT_TRUE(settle());
        return status();
    }
};

// A region set by a macro is recalled in points; the layout stays for Ctrl+E to show it.
TEST_F(ZoomCommands, MacroRegionRecalledByItsDigit) {
    EXPECT_EQ(run_macro_lines("SET ZOOM_REGION 3 5.0 1.0\nZ3"), "Macro Completed Successfully");
    EXPECT_EQ(std::vector<int>({show.zoom_x0, show.zoom_x1}), std::vector<int>({0, 40}));
    EXPECT_EQ(show.display_layout, LAYOUT_REAL);
    show.zoom_x0 = show.zoom_x1 = 7;
    type("Z3");
    EXPECT_EQ(previous(), ">Z3");
    EXPECT_EQ(std::vector<int>({show.zoom_x0, show.zoom_x1}), std::vector<int>({0, 40}));
    // Ctrl+E shows the recalled region as it is.
    type("\x05");
    EXPECT_TRUE(settle());
    EXPECT_EQ(show.display_layout, LAYOUT_ZOOM);
    EXPECT_EQ(std::vector<int>({show.zoom_x0, show.zoom_x1}), std::vector<int>({0, 40}));
}

// A line naming no region, or lacking an edge, fails the macro and leaves every region as it was.
TEST_F(ZoomCommands, MacroRegionLinesThatFailChangeNothing) {
    const char* lines[] = {"SET ZOOM_REGION 12 1 2", "SET ZOOM_REGION 65539 1 2", "SET ZOOM_REGION -1 1 2",
                           "SET ZOOM_REGION 3 7"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        set_zoom_store_x0(3, 2.0f);
        set_zoom_store_x1(3, 1.0f);
        EXPECT_NE(run_macro_lines(line), "Macro Completed Successfully");
        for (int n = 0; n < ZOOM_STORE_COUNT; ++n) {
            EXPECT_EQ(get_zoom_store_x0(n), n == 3 ? 2.0f : 0.0f) << n;
            EXPECT_EQ(get_zoom_store_x1(n), n == 3 ? 1.0f : 0.0f) << n;
        }
    }
}

TEST_F(ZoomCommands, ZoShowsItsTitleAndMenuAndReturnLeaves) {
    type("ZO");
    EXPECT_EQ(ZO_active, 1);
    EXPECT_EQ(headless::status_text(1), "Zoom");
    EXPECT_EQ(headless::menu(), "ZO_Menu");
    type("\r");
    EXPECT_EQ(ZO_active, 0);
    EXPECT_EQ(headless::status_text(1), "Base Level");
    EXPECT_EQ(headless::menu(), "Main");
}

}  // namespace
