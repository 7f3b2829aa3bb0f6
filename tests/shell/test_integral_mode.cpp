// The integral mode through the program started headless: entering and leaving it, the three
// clicks that define an integral, Q and Return on the way, the value dialog, the scroll bars under
// the cursor line, IL and AN/AF, the redraw after a step that leaves fewer points, and the
// integrals saved with a data file and read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/integrals.h"
#include "analysis/peak_list.h"
#include "analysis/peak_picking.h"
#include "data/file.h"
#include "data/memory.h"
#include "data/path_util.h"
#include "data/tailer.h"
#include "data/window_state.h"
#include "display/integral_display.h"
#include "display/mapping.h"
#include "display/pens.h"
#include "display/trace1d.h"
#include "display/view_context.h"
#include "platform/clipboard.h"
#include "platform/cursor.h"
#include "platform/dc_recording.h"
#include "platform/headless.h"
#include "platform/messages.h"
#include "platform/scrollbar.h"
#include "platform/window.h"
#include "processing/zero_fill.h"
#include "resources/menu_ids.h"
#include "shell/key_dispatch.h"
#include "shell/macros.h"
#include "support/native_file_builder.h"
#include "test_subroutines_fixture.h"

namespace {

using kavo_test::SubroutineTest;
using Strings = std::vector<std::string>;

class IntegralModeTest : public SubroutineTest {
   protected:
    void SetUp() override {
        SubroutineTest::SetUp();
        reset_integral_state();
        make_fid(256);
        redraw_after_command(hWndMain);
        ASSERT_TRUE(settle());
    }
    void TearDown() override {
        if (ID_active) type("\r\r");
        reset_integral_state();
        set_use_tabs(0);
        set_alloc_failure_countdown(0);
        SubroutineTest::TearDown();
    }
    void mouse(unsigned message, int x) {
        headless::mouse(message, x, 50, message == MSG_LBUTTON_DOWN ? unsigned{MOUSE_LBUTTON} : 0u);
        ASSERT_TRUE(settle());
    }
    // A click at x, the mouse having moved there first.
    void click(int x) {
        mouse(MSG_MOUSE_MOVE, x);
        mouse(MSG_LBUTTON_DOWN, x);
        mouse(MSG_LBUTTON_UP, x);
    }
    static std::string title() { return headless::status_text(1); }
    static size_t count() {
        size_t n = 0;
        for (const integral* r = get_integral_list(); r; r = r->next) ++n;
        return n;
    }
    void save_as(const std::string& path) {
        set_two_letter_mode(0);
        type("SA " + path + "\r");
        set_two_letter_mode(1);
        ASSERT_TRUE(std::ifstream(path).good()) << path;
    }
    static std::string file_text(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static float sum(int first, int last) {
        float s = 0;
        for (int i = first; i <= last; ++i) s += show.cvNMRdata[i].real();
        return s;
    }
};

TEST_F(IntegralModeTest, EnteringAndLeaving) {
    type("ID");
    EXPECT_EQ(ID_active, 1);
    EXPECT_EQ(title(), "Integral");
    EXPECT_NE(find_child(hWndMain, 401), nullptr);
    type("\r");
    EXPECT_EQ(ID_active, 0);
    EXPECT_EQ(title(), base_title);
    EXPECT_EQ(find_child(hWndMain, 401), nullptr);

    // From the zoom: both stay on, and Return leaves the integrals first.
    type("ZO");
    type("I");
    EXPECT_EQ(ID_active, 1);
    EXPECT_EQ(ZO_active, 1);
    EXPECT_EQ(title(), "ID and ZO");
    type("\r");
    EXPECT_EQ(ID_active, 0);
    EXPECT_EQ(ZO_active, 1);
    EXPECT_EQ(title(), "Zoom");
    type("\r");
}

// Z shows the zero bar; the first Return only takes it away, the second leaves the mode.
TEST_F(IntegralModeTest, ReturnRemovesTheZeroBarBeforeLeaving) {
    type("ID");
    type("Z");
    EXPECT_NE(find_child(hWndMain, 402), nullptr);
    EXPECT_EQ(get_scroll_pos(find_child(hWndMain, 402), SCROLL_BAR_CONTROL), -show.integral_zero);
    type("\r");
    EXPECT_EQ(find_child(hWndMain, 402), nullptr);
    EXPECT_EQ(ID_active, 1);
    type("\r");
    EXPECT_EQ(ID_active, 0);
}

// The second click fixes one end, the third the other; either order gives the same integral, the
// ends held within the data, its value the sum of the real parts from end to end.
TEST_F(IntegralModeTest, ThreeClicksMakeAnIntegral) {
    const int n = headerA.points[0];
    struct Case {
        const char* name;
        int second, third;
        int start, end;
    } cases[] = {
        {"left to right", 100, 300, xpixel_to_point(100), xpixel_to_point(300)},
        {"right to left", 300, 100, xpixel_to_point(100), xpixel_to_point(300)},
        {"beyond the last point", 300, draw_width + 200, xpixel_to_point(300), n - 1},
    };
    type("ID");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear_integrals();
        click(c.second - 20);
        EXPECT_EQ(cursor_mode, 1);
        click(c.second);
        EXPECT_EQ(cursor_mode, 2);
        click(c.third);
        EXPECT_EQ(cursor_mode, 0);
        ASSERT_EQ(count(), 1u);
        const integral& r = *get_integral_list();
        EXPECT_EQ(r.start, c.start);
        EXPECT_EQ(r.end, c.end);
        EXPECT_FLOAT_EQ(r.value, sum(c.start, c.end));
    }
}

// Q after the second click drops the integral being made; with only the cursor up it changes
// nothing. When the second click could not add an integral (memory short: a beep), the third
// click and Q leave the integrals that were there alone.
TEST_F(IntegralModeTest, QAndAFailedStartLeaveFinishedIntegralsAlone) {
    type("ID");
    click(100);
    click(120);
    click(140);
    ASSERT_EQ(count(), 1u);
    const integral kept = *get_integral_list();

    click(200);
    type("Q");
    EXPECT_EQ(cursor_mode, 0);
    EXPECT_EQ(count(), 1u);
    click(200);
    click(220);
    type("Q");
    EXPECT_EQ(count(), 1u);

    for (const char* finish : {"click", "Q"}) {
        SCOPED_TRACE(finish);
        click(300);
        clear_beep_log();
        set_alloc_failure_countdown(1);
        click(320);
        set_alloc_failure_countdown(0);
        EXPECT_EQ(beep_count(), 1u);
        EXPECT_EQ(cursor_mode, 2);
        if (finish == std::string("click"))
            click(360);
        else
            type("Q");
        EXPECT_EQ(cursor_mode, 0);
        ASSERT_EQ(count(), 1u);
        const integral& r = *get_integral_list();
        EXPECT_EQ(r.start, kept.start);
        EXPECT_EQ(r.end, kept.end);
        EXPECT_EQ(r.value, kept.value);
    }
}

// V with the cursor up opens the value dialog for the integral under it: OK makes it show the value
// typed.
// Cancel keeps the scale; an integral summing to 0 cannot take a scale (a beep, the scale kept);
// without an integral there V only beeps.
TEST_F(IntegralModeTest, ValueDialogSetsTheScale) {
    type("ID");
    click(100);
    click(120);
    click(140);
    ASSERT_EQ(count(), 1u);
    integral& r = *get_integral_list();
    const float raw = r.value;
    ASSERT_NE(raw, 0.0f);
    struct Case {
        const char* name;
        const char* script;  // or null: no integral under the cursor
        float raw;
        float scale;
        size_t beeps;
    } cases[] = {
        {"OK", "set 585 \"50\"; click 1", raw, 50.0f / raw, 0},
        {"cancel", "set 585 \"10\"; click 2", raw, 50.0f / raw, 0},
        {"raw value 0", "set 585 \"10\"; click 1", 0.0f, 50.0f / raw, 1},
        {"no integral there", nullptr, raw, 50.0f / raw, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        r.value = c.raw;
        const size_t dialogs = headless::dialogs().size();
        std::string error;
        if (c.script) {
            ASSERT_TRUE(headless::script_dialog("ID_RelValueBox", c.script, &error)) << error;
        }
        clear_beep_log();
        cursor_mode = 1;
        click_x = static_cast<int16_t>(c.script ? 120 : 400);
        type("V");
        EXPECT_EQ(headless::dialogs().size() - dialogs, c.script ? 1u : 0u);
        EXPECT_FLOAT_EQ(REL_VALUE, c.scale);
        EXPECT_EQ(beep_count(), c.beeps);
        EXPECT_EQ(cursor_mode, 0);
    }
    r.value = raw;
    // The dialog opens on the raw value and the value shown.
    headless::script_dialog("ID_RelValueBox", std::vector<headless::dialog_action>{});
    cursor_mode = 1;
    click_x = 120;
    type("V");
    const dialog_record& shown = headless::dialogs().back();
    EXPECT_EQ(shown.name, "ID_RelValueBox");
    char text[64];
    std::snprintf(text, sizeof text, "% 9.1f", static_cast<double>(raw));
    EXPECT_EQ(shown.opened.text(19), text);
    EXPECT_EQ(shown.opened.text(585), " 50.00");
    EXPECT_EQ(shown.opened.focus, 585);
    EXPECT_TRUE(shown.opened.focus_all_selected);
}

// IL puts the table on the clipboard in start order; an empty list gets a warning instead.
TEST_F(IntegralModeTest, IntegralListToTheClipboard) {
    clipboard_empty();
    type("IL");
    EXPECT_EQ(box_texts(), Strings{"No Sub-Integrals defined yet."});
    EXPECT_FALSE(clipboard_has_text());

    set_use_tabs(1);
    headerA.axis_type[0] = 1;
    for (int start : {30, 10}) {
        ASSERT_EQ(add_integral(), 1);
        get_current_integral()->start = start;
        get_current_integral()->end = start + 5;
        get_current_integral()->value = static_cast<float>(start);
    }
    type("IL");
    std::string text;
    ASSERT_TRUE(clipboard_get_text(&text));
    EXPECT_EQ(text, "NUMBER\tFROM\tTO\tVALUE\r\n1\t10 pts\t15 pts\t10\r\n2\t30 pts\t35 pts\t30\r\n");
}

// The bars keep still while the cursor line is up; Q takes the line down, gives the pointer back
// and lets the mouse go, and the bars move again.
TEST_F(IntegralModeTest, ScrollBarsKeepStillUnderTheCursorLine) {
    type("ID");
    type("Z");
    const int offset = show.integral_offset, zero = show.integral_zero;
    auto page_down_both = [this] {
        for (int bar : {401, 402})
            send_message(hWndMain, MSG_VSCROLL, make_word_pair(SCROLL_PAGE_DOWN, 0),
                         static_cast<msg_lparam>(bar));
        ASSERT_TRUE(settle());
    };
    for (int clicks : {1, 2}) {
        SCOPED_TRACE(clicks);
        for (int i = 0; i < clicks; ++i) click(100 + 20 * i);
        ASSERT_EQ(cursor_mode, clicks);
        EXPECT_EQ(current_cursor(), CURSOR_HIDDEN);
        page_down_both();
        EXPECT_EQ(show.integral_offset, offset);
        EXPECT_EQ(show.integral_zero, zero);
        type("Q");
        EXPECT_EQ(cursor_mode, 0);
        EXPECT_EQ(count(), 0u);
        EXPECT_EQ(current_cursor(), CURSOR_ARROW);
        EXPECT_EQ(get_capture(), nullptr);
    }
    page_down_both();
    EXPECT_EQ(show.integral_offset, offset - 10);
    EXPECT_EQ(show.integral_zero, zero - 10);
    show.integral_offset = 0;
    show.integral_zero = 10;
}

// A processing step that leaves fewer points (SH keeps the first half): with the integrals shown,
// the redraw after it sums them over the new points and drops those that no longer lie inside.
TEST_F(IntegralModeTest, RedrawAfterFewerPointsDropsWhatNoLongerFits) {
    const int n = headerA.points[0];
    for (int start : {10, n / 2 - 6, n / 2 - 5}) {
        ASSERT_EQ(add_integral(), 1);
        get_current_integral()->start = start;
        get_current_integral()->end = start + 5;
    }
    set_shrink_points(0);
    type("AN");
    type("SH");
    ASSERT_EQ(headerA.points[0], n / 2);
    ASSERT_EQ(count(), 2u);
    EXPECT_EQ(get_integral_list()->start, 10);
    EXPECT_FLOAT_EQ(get_integral_list()->value, sum(10, 15));
    EXPECT_EQ(get_integral_list()->next->end, n / 2 - 1);
    set_show_integrals(0);
}

// The integrals travel with a saved data file, in the type-3 header's section or the text
// tailer's block; reading the tailer's block also shows them. An empty list writes no section.
TEST_F(IntegralModeTest, IntegralsTravelWithTheDataFile) {
    const std::string a = std::string(data_dir) + "a.dat";
    kavo_test::native_file_builder(1, 64).numbered_slices(1).write(a);
    ASSERT_TRUE(FileRead(hWndMain, a.c_str()));
    std::snprintf(fileA_name, PATH_SIZE, "%s", a.c_str());
    struct Case {
        int header_type;
        const char* section;
    } cases[] = {
        {3, "##$INTEGRALS\r\n##$REL_VALUE = 5.000000e-01\r\n"},
        {1, "INTEGRALS\r\nREL_VALUE = 5.000000e-01\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header_type);
        const std::string b = std::string(data_dir) + "b" + std::to_string(c.header_type) + ".dat";
        set_header_type(c.header_type);
        reset_integral_state();
        save_as(b);
        EXPECT_EQ(file_text(b).find("INTEGRALS"), std::string::npos) << "an empty list writes nothing";
        for (int start : {30, 10}) {
            ASSERT_EQ(add_integral(), 1);
            get_current_integral()->start = start;
            get_current_integral()->end = start + 5;
            get_current_integral()->label_position = start == 30 ? 2 : 0;
        }
        REL_VALUE = 0.5f;
        save_as(b);
        EXPECT_NE(file_text(b).find(c.section), std::string::npos);
        reset_integral_state();
        set_show_integrals(0);
        ASSERT_EQ(read_tailer_of_file(hWndMain, b.c_str()), 1);
        ASSERT_EQ(count(), 2u);
        const integral& first = *get_integral_list();
        EXPECT_EQ(first.start, 30);
        EXPECT_EQ(first.end, 35);
        EXPECT_EQ(first.label_position, 2);
        EXPECT_EQ(first.next->start, 10);
        EXPECT_EQ(first.next->label_position, 0);
        EXPECT_EQ(REL_VALUE, 0.5f);
        EXPECT_EQ(get_show_integrals(), c.header_type == 1 ? 1 : 0);
    }
    set_show_integrals(0);
    set_header_type(3);
}

// A macro saves a set with its peaks and integrals and reads them back. A macro redraws nothing,
// so nothing a redraw works out may be missing from the file or from what is read: every peak
// keeps its place, height, relative height, offsets and label, every integral its range, label
// place and value (read back as the scaled value the file holds).
TEST_F(IntegralModeTest, PeaksAndIntegralsKeepEveryValueThroughAMacrosSaveAndReload) {
    const std::string b = std::string(data_dir) + "lists.dat";
    set_header_type(3);
    clear_peak_list();
    const int n = headerA.points[0];
    const float range = float(n - 1);  // the fixture's ramp: n down to 1
    const int peaks[] = {20, 60, 100, 140, 180};
    for (int p : peaks) {
        current_peak = current_peak_values{};
        current_peak.x_point = p;
        current_peak.x_hz = current_peak.x_point_hz = peak_point_hz(p, 0);
        current_peak.intensity = show.cvNMRdata[p].real();
        current_peak.rel_intensity = current_peak.intensity / range * 100.0f;
        current_peak.x_offset = float(p) / 10.0f;
        current_peak.y_offset = -float(p) / 20.0f;
        std::snprintf(current_peak.label, sizeof current_peak.label, "peak at %d", p);
        ASSERT_EQ(add_peak(1), 1);
    }
    const int ranges[3][3] = {{10, 20, 0}, {50, 70, 2}, {200, 230, 1}};
    for (const auto& r : ranges) {
        ASSERT_EQ(add_integral(), 1);
        get_current_integral()->start = r[0];
        get_current_integral()->end = r[1];
        get_current_integral()->label_position = r[2];
    }
    REL_VALUE = 0.5f;
    // What a batch run has: the integrals never summed, no extremes of the data worked out.
    show.data_min = show.data_max = 0.0f;
    std::vector<PeakRecord> before;
    for (const PeakRecord* r = peak_list; r; r = r->next) before.push_back(*r);

    const std::string macro = std::string(data_dir) + "lists.mac";
    std::FILE* f = std::fopen(macro.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\nSA %s,\nGA %s,\nTA,\n", b.c_str(), b.c_str());
    std::fclose(f);
    show.data_min = show.data_max = 0.0f;
    std::snprintf(path_now(macro_file_name), PATH_SIZE, "%s", macro.c_str());
    ASSERT_EQ(load_macro_file(hWndMain), 1);
    ASSERT_TRUE(settle());
    set_two_letter_mode(1);
    EXPECT_EQ(last_macro_outcome(), macro_outcome::completed);

    std::vector<PeakRecord> after;
    for (const PeakRecord* r = peak_list; r; r = r->next) after.push_back(*r);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(before[i].label);
        EXPECT_EQ(after[i].x_point, before[i].x_point);
        // Written with two decimals: back within half the last digit (421.875 Hz reads 421.88).
        EXPECT_NEAR(after[i].x_point_hz, before[i].x_point_hz, 0.0051);
        EXPECT_FLOAT_EQ(after[i].intensity, before[i].intensity);
        EXPECT_NEAR(after[i].rel_intensity, before[i].rel_intensity, 0.0005);
        EXPECT_NE(after[i].rel_intensity, 0.0f);
        EXPECT_NEAR(after[i].x_offset, before[i].x_offset, 0.0005);
        EXPECT_NEAR(after[i].y_offset, before[i].y_offset, 0.0005);
        EXPECT_STREQ(after[i].label, before[i].label);
    }
    ASSERT_EQ(count(), 3u);
    const integral* r = get_integral_list();
    for (const auto& want : ranges) {
        SCOPED_TRACE(want[0]);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->start, want[0]);
        EXPECT_EQ(r->end, want[1]);
        EXPECT_EQ(r->label_position, want[2]);
        EXPECT_NEAR(r->value, 0.5f * sum(want[0], want[1]), 0.0005);
        r = r->next;
    }
    EXPECT_EQ(REL_VALUE, 0.5f);
    clear_peak_list();
    set_show_integrals(0);
}

// Leaving ID takes the curves off the painted spectrum and keeps the list; AN, Tab and the View
// item bring them back without the mode, AF takes them off again.
TEST_F(IntegralModeTest, LeavingTheModeHidesTheIntegralsUntilTheyAreShown) {
    log_pen integral_pen, real_pen;
    ASSERT_TRUE(get_object(IntPen, &integral_pen));
    ASSERT_TRUE(get_object(RealPen, &real_pen));
    ASSERT_FALSE(integral_pen == real_pen);
    const auto curves_painted = [&] {
        recording_dc dc;
        draw_spectrum(view(), dc, draw_width, draw_height);
        for (const dc_record& r : dc.records())
            if (r.op == dc_op::select_pen && r.pen == integral_pen) return true;
        return false;
    };
    set_show_integrals(0);
    type("ID");
    click(100);
    click(120);
    click(140);
    ASSERT_EQ(count(), 1u);
    EXPECT_TRUE(curves_painted());
    type("\r");
    ASSERT_EQ(ID_active, 0);
    EXPECT_FALSE(curves_painted());
    EXPECT_EQ(count(), 1u);

    struct Road {
        const char* name;
        std::function<void()> show_them;
    } roads[] = {
        {"AN", [&] { type("AN"); }},
        {"Tab", [&] { type("\t"); }},
        {"View menu",
         [] {
             send_message(hWndMain, MSG_COMMAND, make_word_pair(IDM_SHOW_INTEGRALS, COMMAND_FROM_MENU), 0);
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        road.show_them();
        EXPECT_EQ(get_show_integrals(), 1);
        EXPECT_TRUE(curves_painted());
        type("AF");
        EXPECT_FALSE(curves_painted());
    }
    EXPECT_EQ(count(), 1u);
}

TEST_F(IntegralModeTest, ShowIntegralsWords) {
    type("AN");
    EXPECT_EQ(get_show_integrals(), 1);
    type("AF");
    EXPECT_EQ(get_show_integrals(), 0);
    type("\t");
    EXPECT_EQ(get_show_integrals(), 1);
    set_show_integrals(0);
}

}  // namespace
