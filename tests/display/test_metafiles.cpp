// Metafiles of the display: the frame of enhanced pictures, the files and clipboard pictures
// written, the metafile command, the exit question, the printer as reference, and a written file
// that plays back into the picture the screen shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/services.h"
#include "data/window_state.h"
#include "display/display.h"
#include "display/metafiles.h"
#include "display/printing.h"
#include "display/text_metrics.h"
#include "display_fixture.h"
#include "platform/clipboard.h"
#include "platform/cursor.h"
#include "platform/dc_devices.h"
#include "platform/headless.h"
#include "platform/metafile.h"
#include "platform/window.h"

namespace kavo_test {
namespace {

using bytes_t = std::vector<std::uint8_t>;

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// vector, because the iterator over a failed stream equals the end iterator at once.
bytes_t file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return bytes_t((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Asks for the data and drops it: only the success of the fetch counts.
bool on_clipboard(const char* format) {
    bytes_t bytes;
    return clipboard_get_data(format, &bytes);
}

// Counts calls of make_printer since SetUp, so a test can tell whether a printer was really
// obtained or the screen was used instead.
int printers_made = 0;
// Stands in for a real printer through set_printer_maker. Its surface of 4960 x 7016 pixels on 210
// x 297 mm is far from the 800 x 500 window, so the device size stored in a picture tells which
// reference it was recorded against.
std::unique_ptr<DC> make_printer(const printer_choice&) {
    ++printers_made;
    return std::make_unique<recording_dc>(device_caps{DT_RASPRINTER, 4960, 7016, 210, 297, 600, 600});
}

// Runs one command line and returns its result. The tokens are cut from a static, writable copy,
// which still exists after the return; a line longer than 255 characters would be cut off.
int run_metafile(HWND window, const std::string& line) {
    static char text[256];
    std::snprintf(text, sizeof text, "%s", line.c_str());
    set_command_tokens(text);
    return metafile_command(window, next_command_token(ARG_SEPARATORS)).result();
}

// Printing, metafile state, clipboard and drawing metrics live outside the fixture, in state
// shared by the tests. SetUp therefore resets them before use and TearDown resets them again, so
// that no held printer or pending exit question reaches the next test.
class MetafileTest : public DisplayTest {
   protected:
    // The order matters: the headless platform is reset before the window is created on it, and
    // the clipboard is emptied last, so that a picture found later was put there by the test body.
    void SetUp() override {
        DisplayTest::SetUp();
        headless::reset();
        reset_printing();
        reset_metafile_state();
        printers_made = 0;
        set_printer_maker(make_printer);
        window = create_test_window(800, 500);
        // A fatal failure here makes gtest skip the test body, though TearDown still runs.
        ASSERT_NE(window, nullptr);
        load_peak(1024, 300, 1.0f);
        clipboard_empty();
    }
    // Undoes SetUp from the inside out: printer and metafile state go while the window still
    // exists, the window goes before the platform reset, and the base fixture comes last.
    void TearDown() override {
        reset_printing();
        reset_metafile_state();
        set_printer_maker(nullptr);
        destroy_window(window);
        headless::reset();
        DisplayTest::TearDown();
    }
    // Fetches and decodes a picture in one step. It uses EXPECT because gtest's ASSERT macros need
    // a function that returns void; after a failure the caller goes on with whatever the picture
    // holds, so further checks may fail too.
    metafile_picture clipboard_picture(const char* format) {
        bytes_t bytes;
        metafile_picture pic;
        EXPECT_TRUE(clipboard_get_data(format, &bytes)) << format;
        EXPECT_TRUE(decode_metafile(bytes.data(), bytes.size(), &pic)) << format;
        return pic;
    }
    HWND window = nullptr;
};

// Needs no window or display, hence a plain TEST: the frame follows from the six numbers alone.
TEST(MetafileFrame, FrameOfTheReferenceInHundredthsOfAMillimetre) {
    // Hundredths of a millimetre per pixel are cut to a whole number before multiplying: 320 * 100
    // / 1024 is 31.25, taken as 31, and 31 * 1024 gives 31744, not 32000. The printer flag adds a
    // fifteenth of the width, 31744 / 15 = 2116, for 33860. A line height of 400 exceeds a fifth
    // of 768, and the height then counts 766 pixels instead of 768. Zero pixels must give an empty
    // frame, not a division by zero.
    const struct {
        const char* name;
        int w, h, mm_w, mm_h, line, printer;
        dc_rect frame;
    } cases[] = {
        {"screen_1024x768", 1024, 768, 320, 240, 16, 0, {0, 0, 31744, 23808}},
        {"printer_one_fifteenth_wider", 1024, 768, 320, 240, 16, 1, {0, 0, 31744 + 31744 / 15, 23808}},
        {"lines_taller_than_a_fifth_of_the_height", 1024, 768, 320, 240, 400, 0, {0, 0, 31744, 766 * 31}},
        {"no_pixels", 0, 0, 320, 240, 16, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(enhanced_metafile_frame(c.w, c.h, c.mm_w, c.mm_h, c.line, c.printer), c.frame) << c.name;
}

TEST_F(MetafileTest, CommandWordsChooseTheReference) {
    // An unknown word yields result 0 and the usage text, and puts no picture on the clipboard.
    EXPECT_EQ(run_metafile(window, "metafile foo"), 0);
    EXPECT_EQ(services().command_line,
              "  - USAGE: metafile enhanced_standard_clipboard / enhanced_printer_clipboard");
    EXPECT_FALSE(on_clipboard(CLIPBOARD_ENHANCED_METAFILE));

    // The rows cover the command without a word, which takes the screen, a word in mixed case, and
    // one preceded by an equals sign. The printers column is a running total for the whole test,
    // so a row added after the last one would have to expect at least 1.
    const struct {
        const char* line;
        int device_width;
        int printers;
    } cases[] = {
        {"metafile", 800, 0},
        {"metafile ENHANCED_standard_clipboard", 800, 0},
        {"metafile =enhanced_printer_clipboard", 4960, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Without this, a picture left by the previous row could satisfy the checks of this one.
        clipboard_empty();
        EXPECT_EQ(run_metafile(window, c.line), 1);
        const metafile_picture pic = clipboard_picture(CLIPBOARD_ENHANCED_METAFILE);
        EXPECT_EQ(pic.kind, metafile_kind::enhanced);
        EXPECT_EQ(pic.enhanced.device_pixels.cx, c.device_width);
        // The explicit length of 16 keeps the embedded zeros, at which a plain C string would end:
        // 4 letters, a zero, 8 characters, and three closing zeros, the last being the literal's
        // own terminator.
        EXPECT_EQ(pic.enhanced.description, std::string("KAVO\0EMF File\0\0", 16));
        EXPECT_EQ(printers_made, c.printers);
        EXPECT_EQ(is_printing(), 0);
    }
    EXPECT_EQ(is_metafile_on_clipboard(), 0) << "enhanced pictures never ask at exit";
}

TEST_F(MetafileTest, PrinterReferenceAsksForAPrinterAndCancellingRecordsAgainstTheScreen) {
    // Queues a cancel for the print chooser that the command is about to open.
    headless::cancel_chooser("print");
    // Cancelling is no failure: the command still returns 1 and records a picture, only against
    // the window.
    EXPECT_EQ(run_metafile(window, "metafile enhanced_printer_clipboard"), 1);
    ASSERT_EQ(headless::choosers().size(), 1u);
    EXPECT_EQ(headless::choosers()[0].kind, "print");
    EXPECT_EQ(printers_made, 0);
    const metafile_picture pic = clipboard_picture(CLIPBOARD_ENHANCED_METAFILE);
    EXPECT_EQ(pic.enhanced.device_pixels, (dc_size{800, 500}));
    // The expected frame is computed from the millimetres stored in the picture itself, with the
    // printer flag 0. It would differ in width if the cancelled request still widened the frame by
    // a fifteenth.
    const dc_rect screen = enhanced_metafile_frame(800, 500, pic.enhanced.device_mm.cx,
                                                   pic.enhanced.device_mm.cy, line_height, 0);
    EXPECT_EQ(pic.enhanced.frame, screen);

    // With a printer held: its surface, and the frame one fifteenth wider than it.
    EXPECT_EQ(write_enhanced_metafile(window, nullptr, 1), 1);
    const metafile_picture printed = clipboard_picture(CLIPBOARD_ENHANCED_METAFILE);
    EXPECT_EQ(printed.enhanced.device_pixels, (dc_size{4960, 7016}));
    // 210 mm * 100 / 4960 pixels is 4.23, cut to 4 per pixel: 19840 plus 19840 / 15 = 1322 gives
    // 21162.
    EXPECT_EQ(printed.enhanced.frame.right, 4960 * 4 + 4960 * 4 / 15);
}

TEST_F(MetafileTest, FilesReplaceWhatWasThereAndLeaveTheClipboardAlone) {
    const std::string wmf = path("plot.wmf"), apm = path("plot_placeable.wmf"), emf = path("plot.emf");
    for (const std::string& p : {wmf, apm, emf}) {
        std::ofstream old(p, std::ios::binary);
        // Each old file is 4 MiB of X, so a writer that failed to shorten it would leave a tail of
        // X behind the new picture.
        old << std::string(4 << 20, 'X');  // far longer than any picture of the display
    }
    // This text is the witness: if one of the three file writers touched the clipboard, it would
    // be gone at the end.
    ASSERT_TRUE(clipboard_set_text("kept"));
    EXPECT_EQ(save_metafile(window, wmf.c_str(), 0), 1);
    EXPECT_EQ(save_metafile(window, apm.c_str(), 1), 1);
    EXPECT_EQ(write_enhanced_metafile(window, emf.c_str(), 0), 1);

    const bytes_t standard = file_bytes(wmf), placeable = file_bytes(apm);
    const bytes_t header = placeable_header_bytes();
    // A standard metafile starts with a header of 18 bytes, so a longer file holds records as
    // well. The check is fatal because the comparisons below read from the front of the file.
    ASSERT_GT(standard.size(), 18u);
    // The placeable form is the same picture behind a header of 22 bytes. Both files are recorded
    // against the same reference, so nothing else may change the length.
    EXPECT_EQ(placeable.size(), standard.size() + 22);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), placeable.begin()));
    EXPECT_FALSE(std::equal(header.begin(), header.begin() + 4, standard.begin()));
    for (const std::string& p : {wmf, apm, emf}) {
        SCOPED_TRACE(p);
        const bytes_t bytes = file_bytes(p);
        EXPECT_EQ(bytes.back() == 'X' && bytes[bytes.size() - 2] == 'X', false) << "a tail of the old file";
        metafile_picture pic;
        EXPECT_TRUE(decode_metafile(bytes.data(), bytes.size(), &pic));
    }
    std::string text;
    EXPECT_TRUE(clipboard_get_text(&text));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(is_metafile_on_clipboard(), 0);
    // With no standard picture on the clipboard the prompt returns 0 without showing a box, which
    // the next check confirms.
    EXPECT_EQ(keep_clipboard_prompt(), 0);
    EXPECT_TRUE(services().boxes.empty());
}

// Over an existing, longer file each writer leaves exactly the bytes a new file gets. The file is
// written beside the old one and takes its place: a reader that had the old file open still reads
// the old bytes, and nothing else is left in the folder.
TEST_F(MetafileTest, WritingOverALongerFileLeavesExactlyTheNewBytes) {
    namespace fs = std::filesystem;
    ASSERT_NE(printer_dc(window), nullptr);  // the same reference for every copy
    const struct {
        const char* name;
        std::function<int(HWND, const char*)> write;
    } cases[] = {
        {"standard", [](HWND w, const char* f) { return save_metafile(w, f, 0); }},
        {"placeable", [](HWND w, const char* f) { return save_metafile(w, f, 1); }},
        {"enhanced", [](HWND w, const char* f) { return write_enhanced_metafile(w, f, 0); }},
        {"printer_enhanced", [](HWND w, const char* f) { return write_enhanced_metafile(w, f, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets folders of its own, so the listing of the second folder at the end can
        // hold only what this row left there.
        const std::string fresh_folder = path(std::string("fresh_") + c.name),
                          over_folder = path(std::string("over_") + c.name);
        fs::create_directories(fresh_folder);
        fs::create_directories(over_folder);
        const std::string fresh = fresh_folder + "/plot", over = over_folder + "/plot";
        const std::string old_bytes(1 << 20, 'X');
        // The temporary stream is closed at the end of this statement, so all the old bytes are on
        // disk before the next line opens the file for reading.
        std::ofstream(over, std::ios::binary) << old_bytes;
        std::ifstream held(over, std::ios::binary);  // opened before the copy replaces the file

        ASSERT_EQ(c.write(window, fresh.c_str()), 1);
        ASSERT_EQ(c.write(window, over.c_str()), 1);
        const bytes_t expected = file_bytes(fresh);
        // Guards the comparison below, which two empty or stunted files would also pass.
        ASSERT_GT(expected.size(), 100u);
        EXPECT_EQ(file_bytes(over), expected);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(held), std::istreambuf_iterator<char>()),
                  old_bytes)
            << "the old file was written in place";
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(over_folder)) left.push_back(entry.path().filename());
        EXPECT_EQ(left, std::vector<std::string>{"plot"});
    }
}

// A copy of any kind, against the screen or a held printer, done or failed, leaves the screen's
// drawing state, its cursor and what the paint draws as they were.
TEST_F(MetafileTest, EveryCopyLeavesTheScreenAsItWas) {
    // The folder in the first path doesn't exist, so opening the file fails and the error paths
    // have to restore the screen too.
    const std::string bad = path("no/such/folder/plot"), good = path("copy");
    enum { HELD, SCREEN, CANCELLED };
    const struct {
        const char* name;
        int reference;  // HELD printer, SCREEN without asking, or printer set-up CANCELLED
        std::function<int(HWND)> copy;
        int result;
    } cases[] = {
        {"standard_clipboard_screen", CANCELLED, [](HWND w) { return save_metafile(w, nullptr, 0); }, 1},
        {"standard_clipboard_printer", HELD, [](HWND w) { return save_metafile(w, nullptr, 0); }, 1},
        {"placeable_file_printer", HELD, [&](HWND w) { return save_metafile(w, good.c_str(), 1); }, 1},
        {"standard_file_failed_printer", HELD, [&](HWND w) { return save_metafile(w, bad.c_str(), 0); }, 0},
        {"enhanced_clipboard_screen", SCREEN, [](HWND w) { return write_enhanced_metafile(w, nullptr, 0); },
         1},
        {"enhanced_clipboard_printer", HELD, [](HWND w) { return write_enhanced_metafile(w, nullptr, 1); },
         1},
        {"enhanced_file_printer", HELD, [&](HWND w) { return write_enhanced_metafile(w, good.c_str(), 1); },
         1},
        {"enhanced_file_failed_printer", HELD,
         [&](HWND w) { return write_enhanced_metafile(w, bad.c_str(), 1); }, 0},
        {"enhanced_file_printer_cancelled", CANCELLED,
         [&](HWND w) { return write_enhanced_metafile(w, good.c_str(), 1); }, 1},
    };
    // Paints the display into a fresh memory image and returns its 400,000 pixels row by row, so
    // that two paints can be compared as a whole.
    auto drawn = [&] {
        auto dc = create_memory_dc(800, 500);
        paint_display(window, *dc, 800, 500);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 800; ++x) pixels.push_back(dc->get_pixel(x, y));
        return pixels;
    };
    show.dc_offset = 0.1f;  // 0.1 + 2 - 2 is not 0.1 in floats: the offset is put back, not lowered
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the printer held for the previous row, so each row starts without one and only the
        // HELD rows acquire it.
        reset_printing();
        if (c.reference == HELD) {
            ASSERT_NE(printer_dc(window), nullptr);
        }
        // Taken after the printer has been obtained, so a chooser opened for that isn't charged to
        // the copy.
        const size_t asked = headless::choosers().size();
        if (c.reference == CANCELLED) headless::cancel_chooser("print");
        const std::vector<COLORREF> before = drawn();
        // Read after the paint above and before the copy, so a difference later comes from the
        // copy and not from painting.
        const std::vector<int> kept = {draw_width,  draw_height, char_width,
                                       line_height, caps_width,  quick_display};
        const float offset = show.dc_offset;
        // A cursor set on purpose lets the check below notice an hourglass that wasn't taken back.
        set_cursor(CURSOR_CROSS);

        EXPECT_EQ(c.copy(window), c.result);
        EXPECT_EQ(
            (std::vector<int>{draw_width, draw_height, char_width, line_height, caps_width, quick_display}),
            kept);
        EXPECT_EQ(show.dc_offset, offset);
        EXPECT_EQ(current_cursor(), CURSOR_CROSS) << "the hourglass stayed";
        EXPECT_EQ(is_printing(), 0);
        // Works both ways: a copy may not release the printer it was given, and a copy against the
        // screen or after a cancel may not leave one held.
        EXPECT_EQ(get_held_printer_dc() != nullptr, c.reference == HELD) << "a held printer stays held";
        EXPECT_TRUE(drawn() == before) << "the screen draws otherwise after the copy";
        // A failed copy can put up a message box; clearing the list keeps it from building up over
        // the rows.
        services().boxes.clear();
        // A CANCELLED row must ask exactly once. HELD rows already have their printer and the
        // SCREEN row wants none, so they may not ask at all.
        EXPECT_EQ(headless::choosers().size() - asked, c.reference == CANCELLED ? 1u : 0u);
    }
}

TEST_F(MetafileTest, UnwritableFileSaysSoAndLeavesTheScreenAsItWas) {
    const int width = draw_width, height = draw_height, line = line_height;
    const std::string missing = path("no/such/folder/plot.wmf");
    EXPECT_EQ(save_metafile(window, missing.c_str(), 0), 0);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text,
              "Unable to open metafile\n" + missing + "\nfor writing!\n Error Code 2");
    EXPECT_EQ(write_enhanced_metafile(window, missing.c_str(), 0), 0);
    // Still the one box from the standard writer: a failed enhanced copy reports only through its
    // result of 0.
    EXPECT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(draw_width, width);
    EXPECT_EQ(draw_height, height);
    EXPECT_EQ(line_height, line);
    EXPECT_EQ(is_printing(), 0);
    // Recording draws with quick_display at 0, so the value 1 shows that it was put back even
    // though the file couldn't be written.
    EXPECT_EQ(quick_display, 1);
}

TEST_F(MetafileTest, ExitAsksOnlyAfterAStandardPictureWentToTheClipboard) {
    const std::string question =
        "KAVO may have a metafile spectrum is in the clipboard.\n"
        "Do you want it to remain available to other applications?";
    // A null path sends the picture to the clipboard; this is what arms the exit question.
    EXPECT_EQ(save_metafile(window, nullptr, 0), 1);
    EXPECT_EQ(clipboard_picture(CLIPBOARD_STANDARD_METAFILE).kind, metafile_kind::standard);
    EXPECT_EQ(save_metafile(window, path("after.wmf").c_str(), 1), 1);  // a file copy keeps the question
    EXPECT_EQ(is_metafile_on_clipboard(), 1);

    // Queues the reply for the next box. Yes leaves the picture on the clipboard.
    services().answers.push_back(ID_YES);
    EXPECT_EQ(keep_clipboard_prompt(), ID_YES);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].caption, "Keep Clipboard?");
    EXPECT_EQ(services().boxes[0].text, question);
    EXPECT_TRUE(on_clipboard(CLIPBOARD_STANDARD_METAFILE));

    // The question comes up again after a Yes, since the picture is still there. This time No must
    // remove it.
    services().answers.push_back(ID_NO);
    EXPECT_EQ(keep_clipboard_prompt(), ID_NO);
    EXPECT_FALSE(on_clipboard(CLIPBOARD_STANDARD_METAFILE)) << "No withdraws our picture";
}

// Against the window, a file read back and played where it was recorded draws what the paint
// draws on an image of the window's size (the standard picture with its trace 2 % higher).
TEST_F(MetafileTest, WrittenFilePlaysBackAsTheDisplay) {
    const struct {
        const char* name;
        bool standard;
    } cases[] = {{"standard", true}, {"enhanced", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path(std::string("round.") + c.name);
        headless::cancel_chooser("print");  // the standard picture then takes the window
        ASSERT_EQ(c.standard ? save_metafile(window, file.c_str(), 0)
                             : write_enhanced_metafile(window, file.c_str(), 0),
                  1);
        metafile_picture pic;
        ASSERT_TRUE(read_metafile_file(file, &pic));

        // Two images of the window's size: one takes a direct paint, the other the playback of the
        // file.
        auto direct = create_memory_dc(800, 500);
        auto played = create_memory_dc(800, 500);
        if (c.standard) show.dc_offset += 2;
        quick_display = 0;  // as every recording draws
        paint_display(window, *direct, 800, 500);
        quick_display = 1;
        if (c.standard) show.dc_offset -= 2;
        // Playing into the picture's own bounds avoids scaling, without which a comparison pixel
        // by pixel would make no sense.
        ASSERT_TRUE(play_metafile(pic, *played, pic.bounds));
        // The ink count guards against an empty success: two blank images would also have no
        // differing pixels, so more than 500 pixels must be other than white.
        int differ = 0, ink = 0;
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 800; ++x) {
                differ += direct->get_pixel(x, y) != played->get_pixel(x, y);
                ink += direct->get_pixel(x, y) != RGB(255, 255, 255);
            }
        EXPECT_GT(ink, 500);
        EXPECT_EQ(differ, 0);
    }
}

}  // namespace
}  // namespace kavo_test
