// The metafile command typed at the command line: the usage reply for a word it does not know,
// and the enhanced picture it puts on the clipboard, against the screen or, after the printer
// set-up dialog, the printer (the screen again when that dialog is cancelled). The seven metafile
// keys, each with its form, its place and its reference device.
#include <string>
#include <vector>

#include "display/metafiles.h"
#include "display/text_metrics.h"
#include "platform/clipboard.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/metafile.h"
#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;

TEST_F(KeyRoadTest, MetafileWordsReachTheCommand) {
    const struct {
        const char* line;
        int result;
        const char* reply;  // the end of the command line afterwards
        bool picture;       // an enhanced picture on the clipboard
        size_t choosers;    // printer set-up dialogs shown (each cancelled)
    } cases[] = {
        {">metafile foo", 0, "  - USAGE: metafile enhanced_standard_clipboard / enhanced_printer_clipboard",
         false, 0},
        {">metafile", 1, "", true, 0},
        {">METAFILE Enhanced_Standard_Clipboard", 1, "", true, 0},
        {">metafile=enhanced_printer_clipboard", 1, "", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        clipboard_empty();
        const size_t shown = headless::choosers().size();
        if (c.choosers) headless::cancel_chooser("print");
        EXPECT_EQ(interpret(c.line), c.result);
        const std::string reply = c.reply;
        ASSERT_GE(line().size(), reply.size());
        EXPECT_EQ(line().substr(line().size() - reply.size()), reply);
        EXPECT_EQ(headless::choosers().size() - shown, c.choosers);

        std::vector<std::uint8_t> bytes;
        ASSERT_EQ(clipboard_get_data(CLIPBOARD_ENHANCED_METAFILE, &bytes), c.picture);
        if (!c.picture) continue;
        metafile_picture pic;
        ASSERT_TRUE(decode_metafile(bytes.data(), bytes.size(), &pic));
        EXPECT_EQ(pic.kind, metafile_kind::enhanced);
        const dc_size px = pic.enhanced.device_pixels, mm = pic.enhanced.device_mm;
        EXPECT_EQ(pic.enhanced.frame, enhanced_metafile_frame(px.cx, px.cy, mm.cx, mm.cy, line_height, 0))
            << "recorded against the screen";
        EXPECT_FALSE(pic.records.empty());
    }
    EXPECT_EQ(is_metafile_on_clipboard(), 0) << "enhanced pictures never ask at exit";
}

// The frame of an enhanced picture tells its reference: one fifteenth wider against the printer.
bool recorded_against_printer(const metafile_picture& pic) {
    const dc_size px = pic.enhanced.device_pixels, mm = pic.enhanced.device_mm;
    return pic.enhanced.frame == enhanced_metafile_frame(px.cx, px.cy, mm.cx, mm.cy, line_height, 1);
}

TEST_F(KeyRoadTest, MetafileKeysGiveTheirForms) {
    const struct {
        const char* name;
        unsigned vkey;
        unsigned modifiers;
        const char* file;  // the name given in the save dialog, or null for the clipboard
        metafile_kind kind;
        bool printer;  // an enhanced picture recorded against the printer
    } cases[] = {
        {"Alt+Shift+C", 'C', KEYSTATE_ALT | KEYSTATE_SHIFT, nullptr, metafile_kind::standard, false},
        {"Alt+Shift+E", 'E', KEYSTATE_ALT | KEYSTATE_SHIFT, nullptr, metafile_kind::enhanced, false},
        {"Alt+Shift+P", 'P', KEYSTATE_ALT | KEYSTATE_SHIFT, nullptr, metafile_kind::enhanced, true},
        {"Ctrl+Alt+C", 'C', KEYSTATE_CONTROL | KEYSTATE_ALT, "standard.wmf", metafile_kind::standard, false},
        {"Ctrl+Alt+L", 'L', KEYSTATE_CONTROL | KEYSTATE_ALT, "placeable.wmf", metafile_kind::placeable,
         false},
        {"Ctrl+Alt+E", 'E', KEYSTATE_CONTROL | KEYSTATE_ALT, "screen.emf", metafile_kind::enhanced, false},
        {"Ctrl+Alt+P", 'P', KEYSTATE_CONTROL | KEYSTATE_ALT, "printer.emf", metafile_kind::enhanced, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clipboard_empty();
        const std::string file = c.file ? path(std::string("DATA/") + c.file) : std::string();
        if (c.file) headless::answer_save_file(file);
        headless::press(c.vkey, c.modifiers);
        ASSERT_TRUE(settle());
        metafile_picture pic;
        if (c.file) {
            ASSERT_TRUE(read_metafile_file(file, &pic));
        } else {
            std::vector<std::uint8_t> bytes;
            const char* format =
                c.kind == metafile_kind::standard ? CLIPBOARD_STANDARD_METAFILE : CLIPBOARD_ENHANCED_METAFILE;
            ASSERT_TRUE(clipboard_get_data(format, &bytes));
            ASSERT_TRUE(decode_metafile(bytes.data(), bytes.size(), &pic));
        }
        EXPECT_EQ(pic.kind, c.kind);
        if (c.kind == metafile_kind::enhanced) {
            EXPECT_EQ(recorded_against_printer(pic), c.printer);
        }
        EXPECT_FALSE(pic.records.empty());
    }
}

}  // namespace
