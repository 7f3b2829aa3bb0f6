// Notes: drawing line by line with the measured box, what the show switches let through, the NOTE
// section written and read back, the sub-routine's show flag, the NOTE dialog and dragging.
#include <cstdio>
#include <string>
#include <vector>

#include "data/list_sections.h"
#include "data/subroutine_state.h"
#include "display/display.h"
#include "display/notes.h"
#include "display/parameter_listing.h"
#include "display_fixture.h"
#include "platform/dialog.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "resources/note_dialog.h"

namespace {

using kavo_test::DisplayTest;

class NotesTest : public DisplayTest {
   protected:
    void SetUp() override {
        DisplayTest::SetUp();
        clear_dialog_log();
        reset_notes_state();
        load(std::vector<float>(1001, 1.0f));
    }
    void TearDown() override {
        reset_notes_state();
        DisplayTest::TearDown();
    }
    static note_record* note(const char* text, long point = 100, float height = 0.25f,
                             int type = NOTE_ORDINARY) {
        return add_note(nullptr, text, 0, type, 0, nullptr, 0, point, height);
    }
    // The section as written; read back from the lines after its first.
    static std::string written() { return kavo_test::written_by(write_notes); }
    static int read_back(const std::string& body, long* left_at = nullptr) {
        return kavo_test::read_from(body, read_notes, left_at);
    }
    static std::string after_start(const std::string& section) {
        return section.substr(std::string("##$NOTE_START\r\n").size());
    }
    static void script(const std::string& text) {
        std::string error;
        ASSERT_TRUE(headless::script_dialog("NOTE", text, &error)) << error;
    }
};

// A three-line note is three texts, its box as wide as the widest line; a vertical one steps to
// the right and its box rises from its y.
TEST_F(NotesTest, LinesAreDrawnOneByOneAndTheBoxTakesTheWidestLine) {
    for (int vertical : {0, 1}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        reset_notes_state();
        note_record* n =
            add_note(nullptr, "ab\r\nabcdef\r\nabc", 0, NOTE_ORDINARY, 0, nullptr, vertical, 500, 0.5f);
        recording_dc dc;
        draw_notes(view(), dc, draw_width, draw_height);
        EXPECT_EQ(texts(dc), (std::vector<std::string>{"ab", "abcdef", "abc"}));
        dc.select_object(n->screen_font);
        const dc_size wide = dc.get_text_extent("abcdef");
        const int line = dc.get_text_extent("ab").cy;
        const int x = point_to_xpixel(500, draw_width), y = 300;
        const std::vector<dc_record> drawn = records(dc, dc_op::text_out);
        ASSERT_EQ(drawn.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const int k = 1 + i * line;
            EXPECT_EQ(drawn[size_t(i)].args.at(0), vertical ? x + k : x);
            EXPECT_EQ(drawn[size_t(i)].args.at(1), vertical ? y : y + k);
        }
        const int depth = 1 + 3 * line;
        const dc_rect expected =
            vertical ? dc_rect{x, y - wide.cx, x + depth, y} : dc_rect{x, y, x + wide.cx, y + depth};
        EXPECT_EQ(n->box.left, expected.left);
        EXPECT_EQ(n->box.top, expected.top);
        EXPECT_EQ(n->box.right, expected.right);
        EXPECT_EQ(n->box.bottom, expected.bottom);
        EXPECT_EQ(n->screen.escapement, vertical ? 900 : 0);
    }
}

// Through the paint dispatcher: hidden notes hide the parameter note too, unless Ctrl+L's switch
// is on, which then lets the parameter notes alone through; shown notes are drawn once each.
TEST_F(NotesTest, ShowSwitchesDecideWhichNotesThePaintDraws) {
    note("plain");
    note("listing", 0, 0.0f, NOTE_PARAMETERS);
    struct Case {
        int notes_shown, parameters_shown;
        std::vector<std::string> drawn;
    } cases[] = {
        {1, 0, {"plain", "listing"}},
        {1, 1, {"plain", "listing"}},
        {0, 0, {}},
        {0, 1, {"listing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.notes_shown) + std::to_string(c.parameters_shown));
        set_note_show(c.notes_shown);
        set_show_parameters(c.parameters_shown);
        recording_dc dc;
        paint_display(nullptr, dc, draw_width, draw_height);
        std::vector<std::string> notes_drawn;
        for (const std::string& t : texts(dc))
            if (t == "plain" || t == "listing") notes_drawn.push_back(t);
        EXPECT_EQ(notes_drawn, c.drawn);
    }
}

// In a zoomed view the parameter note keeps to the left edge; an ordinary note stays at its point.
TEST_F(NotesTest, ParameterNoteKeepsToTheLeftEdgeOfAZoomedView) {
    note_record* plain = note("plain", 300);
    note_record* listing = note("listing", 0, 0.0f, NOTE_PARAMETERS);
    show.display_layout = LAYOUT_ZOOM;
    show.zoom_x0 = 200;
    show.zoom_x1 = 400;
    recording_dc dc;
    draw_notes(view(), dc, draw_width, draw_height);
    EXPECT_EQ(listing->box.left, point_to_xpixel(200, draw_width));
    EXPECT_EQ(plain->box.left, point_to_xpixel(300, draw_width));
}

// The section's exact lines; read back, every field and the text with CR LF line ends, an empty
// line as one blank, a face with blanks whole; saving what was read gives the same section.
TEST_F(NotesTest, SectionIsWrittenAndReadBack) {
    add_note(nullptr, "first\r\n\r\nthird", 0, NOTE_ORDINARY, 120, "Times New Roman", 0, 512, 0.5f);
    add_note(nullptr, "up", 0, NOTE_PARAMETERS, 80, "Courier New", 1, 7, 0.125f);
    const std::string section = written();
    EXPECT_EQ(section,
              "##$NOTE_START\r\n"
              "##$NOTE = 0, 120, 512, 0.500000, Times New Roman, 0\r\n"
              "first\r\n\r\nthird\r\n"
              "##$NOTE = 1, 80, 7, 0.125000, Courier New, 1\r\n"
              "up\r\n"
              "##$NOTE_END\r\n");
    EXPECT_EQ(read_back(after_start(section)), 1);
    ASSERT_EQ(note_count(), 2);
    const note_record& a = *note_at(0);
    EXPECT_EQ(a.text, "first\r\n \r\nthird\r\n");
    EXPECT_EQ(a.type, 0);
    EXPECT_EQ(a.font_size, 120);
    EXPECT_EQ(a.point, 512);
    EXPECT_FLOAT_EQ(a.height, 0.5f);
    EXPECT_STREQ(a.screen.face_name, "Times New Roman");
    EXPECT_EQ(a.vertical, 0);
    const note_record& b = *note_at(1);
    EXPECT_EQ(b.text, "up\r\n");
    EXPECT_EQ(b.type, 1);
    EXPECT_STREQ(b.screen.face_name, "Courier New");
    EXPECT_EQ(b.vertical, 1);
    EXPECT_EQ(b.colour, 0u);

    // Saved again, nothing grows.
    const std::string again = written();
    EXPECT_EQ(read_back(after_start(again)), 1);
    EXPECT_EQ(written(), again);
}

// Texts that look like keywords survive, and damaged or cut sections end reading without losing
// the notes read before them.
TEST_F(NotesTest, SectionReaderCopesWithOddAndDamagedInput) {
    struct Case {
        const char* name;
        std::string body;
        int result;
        std::vector<std::string> texts;
    } cases[] = {
        {"face cut to 31",
         "##$NOTE = 0, 120, 5, 0.1, " + std::string(40, 'f') + ", 0\r\nx\r\n##$NOTE_END\r\n",
         1,
         {"x\r\n"}},
        {"vertical missing", "##$NOTE = 0, 120, 5, 0.1, Arial\r\nx\r\n##$NOTE_END\r\n", 1, {"x\r\n"}},
        {"empty section", "##$NOTE_END\r\n", 1, {}},
        {"height missing", "##$NOTE = 0, 120, 5\r\nx\r\n##$NOTE_END\r\n", 0, {}},
        {"not a note line", "##$TD = 5\r\n##$NOTE_END\r\n", 0, {}},
        {"damage after a note",
         "##$NOTE = 0, 120, 5, 0.1, Arial, 0\r\na\r\n##$NOTE = 0\r\nb\r\n##$NOTE_END\r\n",
         0,
         {"a\r\n"}},
        {"file ends inside a text",
         "##$NOTE = 0, 120, 5, 0.1, Arial, 0\r\nlast words\r\n",
         0,
         {"last words\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_back(c.body), c.result);
        std::vector<std::string> got;
        for (int i = 0; i < note_count(); ++i) got.push_back(note_at(i)->text);
        EXPECT_EQ(got, c.texts);
    }
    read_back(cases[0].body);
    EXPECT_EQ(std::string(note_at(0)->screen.face_name), std::string(31, 'f'));

    // A note whose lines look like the section's own keywords.
    reset_notes_state();
    note("##$NOTE_END\r\n##$TD= 9\r\nplain");
    EXPECT_EQ(read_back(after_start(written())), 1);
    ASSERT_EQ(note_count(), 1);
    EXPECT_EQ(note_at(0)->text, "##$NOTE_END\r\n##$TD= 9\r\nplain\r\n");

    // A section without its end stops where the binary data begin, and leaves them to be read.
    const std::string head = "##$NOTE = 0, 120, 5, 0.1, Arial, 0\r\nx\r\n";
    long left_at = 0;
    EXPECT_EQ(read_back(head + "##BINARY(4)\r\n", &left_at), 0);
    EXPECT_EQ(left_at, long(head.size()));
    EXPECT_EQ(note_count(), 1);

    // Overlong text is cut to the note's room.
    std::string body = "##$NOTE = 0, 120, 5, 0.1, Arial, 0\r\n";
    for (int i = 0; i < 40; ++i) body += std::string(200, 'a' + i % 26) + "\r\n";
    EXPECT_EQ(read_back(body + "##$NOTE_END\r\n"), 1);
    EXPECT_EQ(note_at(0)->text.size(), size_t(NOTE_TEXT_SIZE - 1));
}

// The notes own the NOTE section of the type-3 header once installed: what the data model writes
// and reads goes through them.
TEST_F(NotesTest, InstalledNotesOwnTheHeaderSection) {
    install_notes_section();
    EXPECT_EQ(list_section_has_content(list_kind::notes, LIST_FORM_HEADER), 0);
    note("kept");
    EXPECT_EQ(list_section_has_content(list_kind::notes, LIST_FORM_HEADER), 1);
    std::FILE* f = std::tmpfile();
    EXPECT_EQ(write_list_section(f, list_kind::notes, LIST_FORM_HEADER), 1);
    std::rewind(f);
    char line[64];
    ASSERT_TRUE(std::fgets(line, sizeof line, f));
    EXPECT_STREQ(line, "##$NOTE_START\r\n");
    free_notes();
    EXPECT_EQ(read_list_section(nullptr, f, list_kind::notes, LIST_FORM_HEADER), 1);
    std::fclose(f);
    ASSERT_EQ(note_count(), 1);
    EXPECT_EQ(note_at(0)->text, "kept\r\n");
    EXPECT_EQ(list_section_kept(list_kind::notes), 0);
    remove_list_owners();
}

// Leaving the sub-routine brings back the show flag of before, whatever S did inside; the title
// and menu follow.
TEST_F(NotesTest, LeavingRestoresTheShowFlagOfBefore) {
    for (int before : {0, 1}) {
        SCOPED_TRACE(before);
        set_note_show(before);
        enter_notes(nullptr);
        EXPECT_EQ(is_note_mode(), 1);
        EXPECT_EQ(get_note_show(), 1);
        EXPECT_STREQ(subroutine_title, "Enter Notes");
        EXPECT_EQ(kavo_test::services().menus.back(), int(MODE_MENU_NOTE));
        set_note_show(!get_note_show());
        leave_notes(nullptr);
        EXPECT_EQ(is_note_mode(), 0);
        EXPECT_EQ(get_note_show(), before);
        EXPECT_STREQ(subroutine_title, "Base Level");
    }
}

// Cancel puts the text of the opening back and keeps the vertical flag; OK takes the check box;
// Delete needs a current note and then ends with it gone.
TEST_F(NotesTest, NoteDialogEditsTheCurrentNote) {
    HWND window = kavo_test::create_test_window(200, 150);
    note_record* n = note("before");
    script("set 176 \"typed\"; check 1364; escape");
    EXPECT_EQ(note_dialog(window), 0);
    EXPECT_EQ(n->text, "before");
    EXPECT_EQ(n->vertical, 0);

    script("set 176 \"typed\"; check 1364; click 1");
    EXPECT_EQ(note_dialog(window), 1);
    EXPECT_EQ(n->text, "typed");
    EXPECT_EQ(n->vertical, 1);

    script("set 176 \"" + std::string(1500, 'z') + "\"; click 1");
    note_dialog(window);
    EXPECT_EQ(n->text.size(), size_t(NOTE_EDIT_LIMIT));

    script("click 122");
    EXPECT_EQ(note_dialog(window), 1);
    EXPECT_EQ(note_count(), 0);
    EXPECT_EQ(current_note(), nullptr);

    kavo_test::services().boxes.clear();
    script("click 122; escape");
    EXPECT_EQ(note_dialog(window), 0);
    ASSERT_EQ(kavo_test::services().boxes.size(), 1u);
    EXPECT_EQ(kavo_test::services().boxes[0].text, "No current record to delete");
    destroy_window(window);
}

// On paper a note is drawn in its printer font (turned with the note) and in black unless colour
// printing is on; on a monochrome screen in black.
TEST_F(NotesTest, PrintedAndMonochromeNotesTakeTheirFontAndColour) {
    struct Case {
        const char* name;
        int printing, print_colour, mono;
        bool coloured;
    } cases[] = {
        {"screen", 0, 0, 0, true},
        {"monochrome screen", 0, 0, 1, false},
        {"paper", 1, 0, 0, false},
        {"colour paper", 1, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_notes_state();
        note_record* n = add_note(nullptr, "ink", 0, NOTE_ORDINARY, 0, nullptr, 1, 100, 0.5f);
        n->colour = 0x0000FF;
        set_printing(c.printing);
        set_print_color(c.print_colour);
        set_display_mono(c.mono);
        recording_dc dc;
        draw_notes(view(), dc, draw_width, draw_height);
        set_printing(0);
        const std::vector<dc_record> colours = records(dc, dc_op::set_text_color);
        ASSERT_FALSE(colours.empty());
        EXPECT_EQ(colours.back().args.at(0), c.coloured ? 0x0000FF : 0);
        EXPECT_EQ(n->printer_font != nullptr, c.printing == 1);
        if (c.printing) {
            EXPECT_EQ(n->printer.escapement, 900);
        }
    }
    set_print_color(0);
    set_display_mono(0);
}

// The font chooser gives the note its face, size and colour; the next paint draws with them.
TEST_F(NotesTest, ChosenFontIsTheNotesFont) {
    note_record* n = note("styled");
    headless::queue_dialog_answer("font", "Courier New;160;700;1;0;0;10 20 30");
    choose_note_font(nullptr);
    EXPECT_EQ(n->font_size, 160);
    EXPECT_EQ(n->colour, COLORREF(10 | 20 << 8 | 30 << 16));
    recording_dc dc;
    draw_notes(view(), dc, draw_width, draw_height);
    EXPECT_STREQ(n->screen.face_name, "Courier New");
    EXPECT_EQ(n->screen.weight, 700);
    EXPECT_EQ(n->screen.italic, 1);
    EXPECT_EQ(n->screen.height, font_height(dc, 160));
}

// Dragging moves the box with the mouse; dropping turns the pixels into points of the shown
// range and the vertical movement into height.
TEST_F(NotesTest, DraggedNoteLandsWhereDropped) {
    HWND window = kavo_test::create_test_window(1000, 600);
    for (int layout : {LAYOUT_REAL, LAYOUT_ZOOM}) {
        SCOPED_TRACE(layout);
        reset_notes_state();
        show.display_layout = layout;
        show.zoom_x0 = 0;
        show.zoom_x1 = layout == LAYOUT_ZOOM ? 499 : 1000;
        note_record* n = note("drag me", 100, 0.25f);
        recording_dc dc;
        draw_notes(view(), dc, draw_width, draw_height);
        enter_notes(window);
        const int x = n->box.left + 2, y = n->box.top + 2;
        set_note_position(x, y);
        ASSERT_EQ(find_note_at(x, y), 1);
        set_note_position(x + 50, y + 60);
        drag_note(window);
        EXPECT_EQ(n->box.left, x - 2 + 50);
        drop_note();
        const long expected = 100 + (layout == LAYOUT_ZOOM ? 25 : 50);
        EXPECT_EQ(n->point, expected);
        EXPECT_EQ(n->pixel_shift, 0);
        EXPECT_FLOAT_EQ(n->height, 0.25f + 60.0f / 600.0f);
        EXPECT_EQ(find_note_at(0, 599), 0);
        leave_notes(window);
    }
    destroy_window(window);
}

// Adding: A's note in the middle of the points shown at half height, an ordinary one, with the
// dialog; a click where no note is adds one there.
TEST_F(NotesTest, AddedNotesArePlacedAndOrdinary) {
    add_middle_note(nullptr);
    ASSERT_EQ(note_count(), 1);
    EXPECT_EQ(note_at(0)->point, 500);
    EXPECT_EQ(note_at(0)->type, NOTE_ORDINARY);
    EXPECT_FLOAT_EQ(note_at(0)->height, 0.5f);
    EXPECT_EQ(note_at(0)->font_size, 120);
    show.display_layout = LAYOUT_ZOOM;
    show.zoom_x0 = 101;
    show.zoom_x1 = 200;
    add_middle_note(nullptr);
    EXPECT_EQ(note_at(1)->point, 150);
    set_note_font("Arial", 90, 700, 1);
    add_note_at(nullptr, 0, 150);
    EXPECT_EQ(note_at(2)->point, 101);
    EXPECT_FLOAT_EQ(note_at(2)->height, 0.25f);
    EXPECT_EQ(note_at(2)->font_size, 90);
    EXPECT_STREQ(note_at(2)->screen.face_name, "Arial");
    EXPECT_EQ(note_at(2)->screen.weight, 700);
    EXPECT_EQ(headless::dialog_names(), (std::vector<std::string>{"NOTE", "NOTE", "NOTE"}));
}

}  // namespace
