// Notes and the parameter listing as the user reaches them: NO and its keys, Return, Ctrl+N and
// Ctrl+L, LP, and notes saved with a type-3 file and read back by TA.
#include <string>

#include "data/file.h"
#include "data/tailer.h"
#include "display/notes.h"
#include "display/parameter_listing.h"
#include "platform/clipboard.h"
#include "support/native_file_builder.h"
#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;
using kavo_test::native_file_builder;

class NotesTyped : public KeyRoadTest {
   protected:
    void SetUp() override {
        KeyRoadTest::SetUp();
        make_fid(64);
        headless::on_unscripted_dialog(
            [](const std::string& what) { ADD_FAILURE() << "unscripted " << what; });
    }
    void TearDown() override {
        headless::on_unscripted_dialog(nullptr);
        set_header_type(3);
        KeyRoadTest::TearDown();
    }
    static void script_note(const std::string& text) {
        std::string error;
        ASSERT_TRUE(headless::script_dialog("NOTE", text, &error)) << error;
    }
};

// NO shows its title and menu; A adds an ordinary note through the dialog, P the parameter note,
// S hides them, C clears them; Return leaves with the show flag of before and the main menu.
TEST_F(NotesTyped, NotesSubRoutineKeys) {
    set_note_show(0);
    type("NO");
    EXPECT_EQ(is_note_mode(), 1);
    EXPECT_EQ(headless::status_text(1), "Enter Notes");
    EXPECT_EQ(headless::menu(), "Note_Menu");
    EXPECT_EQ(get_note_show(), 1);
    script_note("set 176 \"hello\"; click 1");
    type("A");
    ASSERT_EQ(note_count(), 1);
    EXPECT_EQ(note_at(0)->text, "hello");
    EXPECT_EQ(note_at(0)->type, NOTE_ORDINARY);
    EXPECT_EQ(note_at(0)->point, 32);
    type("p");
    ASSERT_EQ(note_count(), 2);
    EXPECT_EQ(note_at(1)->type, NOTE_PARAMETERS);
    type("S");
    EXPECT_EQ(get_note_show(), 0);
    type("C");
    EXPECT_EQ(note_count(), 0);
    type("\r");
    EXPECT_EQ(is_note_mode(), 0);
    EXPECT_EQ(get_note_show(), 0);
    EXPECT_EQ(headless::status_text(1), "Base Level");
    EXPECT_EQ(headless::menu(), "Main");
}

// Ctrl+N and Ctrl+L flip their switches in every mode.
TEST_F(NotesTyped, ControlKeysFlipTheShowSwitches) {
    set_note_show(1);
    set_show_parameters(0);
    type("\x0e\x0c");
    EXPECT_EQ(get_note_show(), 0);
    EXPECT_EQ(get_show_parameters(), 1);
    type("\x0e\x0c");
    EXPECT_EQ(get_note_show(), 1);
    EXPECT_EQ(get_show_parameters(), 0);
}

// LP: the listing on the clipboard and in the parameter note.
TEST_F(NotesTyped, LPFillsClipboardAndParameterNote) {
    clipboard_empty();
    type("LP");
    EXPECT_EQ(previous(), ">LP");
    std::string text;
    ASSERT_TRUE(clipboard_get_text(&text));
    EXPECT_NE(text.find("PTS1d = 64 \r\n"), std::string::npos);
    ASSERT_EQ(note_count(), 1);
    EXPECT_EQ(note_at(0)->type, NOTE_PARAMETERS);
    EXPECT_EQ(note_at(0)->text, text);
}

// Saved in a type-3 file, the notes come back with the file's tailer.
TEST_F(NotesTyped, NotesTravelWithTheType3File) {
    const std::string a = std::string(data_dir) + "a.dat";
    native_file_builder(1, 8).write(a);
    ASSERT_TRUE(FileRead(hWndMain, a.c_str()));
    std::snprintf(fileA_name, PATH_SIZE, "%s", a.c_str());
    std::strcpy(fileA_title, "a.dat");
    set_header_type(3);
    add_note(hWndMain, "kept\r\nwith the data", 0, NOTE_ORDINARY, 100, "Courier New", 1, 3, 0.75f);
    set_two_letter_mode(0);
    type("SA b.dat\r");
    free_notes();
    const std::string b = std::string(data_dir) + "b.dat";
    ASSERT_EQ(read_tailer_of_file(hWndMain, b.c_str()), 1);
    ASSERT_EQ(note_count(), 1);
    EXPECT_EQ(note_at(0)->text, "kept\r\nwith the data\r\n");
    EXPECT_EQ(note_at(0)->vertical, 1);
    EXPECT_EQ(note_at(0)->point, 3);
    EXPECT_STREQ(note_at(0)->screen.face_name, "Courier New");
}

}  // namespace
