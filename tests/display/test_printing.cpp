// Printing: page geometry inside the margins, print jobs on a printer with fixed capabilities and
// a call log (and on a PDF file), the square2d command, the parameter block, failures inside a
// page and what they leave behind, the cancel box, and the Page Setup and printer dialogs.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
// GCC 12 with the sanitizers warns, inside the library's own regex compiler, of a function object
// it may copy unset (-Wmaybe-uninitialized): a false alarm of the library, not of this test.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <sstream>
#include <string>
#include <vector>

#include "data/command_args.h"
#include "data/dataset.h"
#include "data/window_state.h"
#include "display/axes.h"
#include "display/printing.h"
#include "display_fixture.h"
#include "platform/choosers.h"
#include "platform/dc_devices.h"
#include "platform/headless.h"
#include "platform/window.h"

namespace kavo_test {
namespace {

// An A4 printer at 600 dpi that draws nothing and logs the document calls.
struct fake_printer_state {
    // Document calls in the order they came, failed ones included. The log is shared by all fake
    // printers, so a test that counts calls twice clears it in between.
    std::vector<std::string> calls;
    // Makes dev_start_doc return -1 after it has logged the call, and can be switched off again in
    // the middle of a test.
    bool fail_start_doc = false;
    std::string pdf_path;  // when set, the maker gives a PDF file instead
};
// Kept outside the printer because the printing code receives the printer as a unique_ptr; the
// tests can still read the log when that object is gone.
fake_printer_state fake;

class fake_printer : public recording_dc {
   public:
    // The pixel and millimetre sizes agree: 210 mm / 25.4 * 600 is about 4960 pixels, and 297 mm
    // gives about 7016.
    fake_printer() : recording_dc(device_caps{DT_RASPRINTER, 4960, 7016, 210, 297, 600, 600}) {}

   protected:
    // Logs before it decides, so a refused start also shows in the log. A second start on an open
    // document is refused as well.
    int dev_start_doc(const char*) override {
        fake.calls.push_back("start_doc");
        if (fake.fail_start_doc || open_) return -1;
        open_ = true;
        return 1;
    }
    // A page outside an open document fails with -1, so printing code that skips the document
    // start cannot pass unnoticed.
    int dev_start_page() override {
        fake.calls.push_back("start_page");
        return open_ ? 1 : -1;
    }
    int dev_end_page() override {
        fake.calls.push_back("end_page");
        // Asks the installed abort procedure as a print driver would; an answer of 0 means
        // cancelled and fails the page. The call is already logged, so a cancelled page still
        // shows end_page before abort_doc.
        if (abort_proc proc = current_abort_proc(); proc && proc(this, 0) == 0) return -1;
        return 1;
    }
    int dev_end_doc() override {
        fake.calls.push_back("end_doc");
        // Ending a document that was not opened gives 0 rather than a negative error.
        if (!open_) return 0;
        open_ = false;
        return 1;
    }
    int dev_abort_doc() override {
        fake.calls.push_back("abort_doc");
        open_ = false;
        return 1;
    }

   private:
    bool open_ = false;
};

// The path is read only when a printer is made. A printer already held by the printing code is not
// affected by a later change of fake.pdf_path.
std::unique_ptr<DC> make_printer(const printer_choice&) {
    if (!fake.pdf_path.empty()) return create_pdf_dc(fake.pdf_path);
    return std::make_unique<fake_printer>();
}

// Runs a command as typed: the tokenizer stands behind the command word.
int run(command_handler command, HWND window, const std::string& line) {
    // The tokenizer gets a writable copy, static so that it outlives this call whatever the
    // tokenizer keeps of it. Text beyond 255 characters is cut, and the next run overwrites the
    // buffer.
    static char text[256];
    std::snprintf(text, sizeof text, "%s", line.c_str());
    set_command_tokens(text);
    // Taking the command word off first leaves the arguments as the next tokens, which is where
    // the handler looks for them.
    const char* word = next_command_token(ARG_SEPARATORS);
    return command(window, word).result();
}

// Counts page objects in the raw bytes, so it sees only those that are written uncompressed. A
// file that cannot be opened reads as empty and gives 0.
int pdf_pages(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The last class needs one more character that is not an s: "/Type /Page" before a line end
    // counts, while the page tree's "/Type /Pages" does not.
    const std::regex page("/Type\\s*/Page[^s]");
    return static_cast<int>(
        std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), std::sregex_iterator()));
}

class PrintingTest : public DisplayTest {
   protected:
    // Printing is reset before the fake state is replaced and the maker installed, so each test
    // starts with an empty log and the default flags of the fake. A fatal failure here, such as no
    // window, keeps the test body from running.
    void SetUp() override {
        DisplayTest::SetUp();
        headless::reset();
        reset_printing();
        fake = fake_printer_state{};
        set_printer_maker(make_printer);
        fileA_title[0] = '\0';
        window = create_test_window(800, 500);
        ASSERT_NE(window, nullptr);
        load_peak(1024, 300, 1.0f);
    }
    // Printing is reset while the window still exists, and the maker is taken out so that later
    // tests do not get the fake printer.
    void TearDown() override {
        reset_printing();
        set_printer_maker(nullptr);
        destroy_window(window);
        headless::reset();
        DisplayTest::TearDown();
    }
    HWND window = nullptr;
};

TEST_F(PrintingTest, PageInsideTheMarginsOfAnA4PrinterAt600Dpi) {
    // Margins are in millimetres, the resulting size and origin in device pixels.
    struct page_case {
        int top, bottom, left, right;
        int width, height, x, y;
    };
    // The usable area is 4952 by 7008, 8 pixels less than the paper each way, and margins scale
    // with that area, cut to whole pixels: 20 mm is 20 * 4952 / 210 = 471, and both sides together
    // 40 * 4952 / 210 = 943, leaving 4009. Likewise 10 mm at the top is 10 * 7008 / 297 = 235.
    const page_case cases[] = {
        {0, 0, 0, 0, 4952, 7008, 0, 0},
        {0, 0, 20, 20, 4009, 7008, 471, 0},
        {10, 30, 0, 0, 4952, 7008 - 943, 0, 235},
        {-5, 0, 0, -3, 4952, 7008, 0, 0},  // negative margins count as 0
    };
    fake_printer printer;
    for (const page_case& c : cases) {
        set_top_margin(c.top);
        set_bottom_margin(c.bottom);
        set_left_margin(c.left);
        set_right_margin(c.right);
        EXPECT_EQ(print_area_width(printer), c.width) << c.left << " " << c.right;
        EXPECT_EQ(print_area_height(printer), c.height) << c.top << " " << c.bottom;
        EXPECT_EQ(print_page_origin(printer).x, c.x);
        EXPECT_EQ(print_page_origin(printer).y, c.y);
    }
}

// The display painter sets its own mapping: on paper it must keep the margins' origin.
TEST_F(PrintingTest, PaintedPageStaysAtTheMarginOrigin) {
    // The same margins as the second case above, so the origin must be 471 and the width 4009.
    set_left_margin(20);
    set_right_margin(20);
    fake_printer printer;
    // render_page is called here without the print command, so the test has to switch the printing
    // state on and off around it.
    set_printing(1);
    render_page(printer, window, print_area_width(printer), print_area_height(printer));
    set_printing(0);
    const auto origins = records(printer, dc_op::set_viewport_org);
    ASSERT_FALSE(origins.empty());
    // All origins set during the page are checked, not just the last one: a single return to 0, 0
    // would shift whatever is drawn after it into the margin.
    for (const dc_record& r : origins) EXPECT_EQ(r.args, (std::vector<int>{471, 0})) << to_text(r);
    const auto clips = records(printer, dc_op::select_clip_rect);
    ASSERT_FALSE(clips.empty());
    // The clip rectangle is in device pixels, so the margin origin is added to it: left 471, right
    // 471 + 4009 + 1 = 4481, bottom 7009.
    EXPECT_EQ(clips.front().args, (std::vector<int>{1, 471, 0, 471 + 4009 + 1, 7008 + 1}));
    EXPECT_FALSE(polyline_sizes(printer).empty());  // the spectrum was drawn
}

// StartDoc logs nothing of its own: the first page opens the document, the later ones join it, and
// EndDoc closes it. That is why an EndDoc without pages further down returns 0.
TEST_F(PrintingTest, PagesGatherIntoOneJobBetweenStartDocAndEndDoc) {
    EXPECT_EQ(run(start_doc_command, window, "StartDoc"), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(run(print_command, window, "PL"), 1);
    EXPECT_EQ(run(end_doc_command, window, "EndDoc"), 1);
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"start_doc", "start_page", "end_page", "start_page",
                                                    "end_page", "start_page", "end_page", "end_doc"}));
    EXPECT_TRUE(services().box_texts().empty());

    // Without StartDoc every page is a document of its own.
    fake.calls.clear();
    run(print_command, window, "PL");
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"start_doc", "start_page", "end_page", "end_doc"}));

    // EndDoc with no page since StartDoc has no document to end.
    run(start_doc_command, window, "StartDoc");
    EXPECT_EQ(run(end_doc_command, window, "EndDoc"), 0);
}

TEST_F(PrintingTest, ThreePagesOfAJobMakeAThreePagePdf) {
    fake.pdf_path = path("job.pdf");
    run(start_doc_command, window, "StartDoc");
    for (int i = 0; i < 3; ++i) run(print_command, window, "PL");
    // The pages are counted only after EndDoc, as the file is complete once its document has
    // ended.
    ASSERT_EQ(run(end_doc_command, window, "EndDoc"), 1);
    EXPECT_EQ(pdf_pages(path("job.pdf")), 3);
    EXPECT_TRUE(services().box_texts().empty());
}

TEST_F(PrintingTest, Square2dCommand) {
    struct square_case {
        const char* line;
        int before, result, after;
    };
    // Without an argument the command toggles; on and off set the value whatever it was, in either
    // case of letters, after a dash or an equals sign. An unknown word returns 0 and leaves the
    // setting alone.
    const square_case cases[] = {
        {"square2d", 0, 1, 1},       {"square2d", 1, 1, 0},      {"square2d on", 0, 1, 1},
        {"square2d ON", 1, 1, 1},    {"square2d -off", 1, 1, 0}, {"square2d=on", 0, 1, 1},
        {"square2d maybe", 1, 0, 1},
    };
    for (const square_case& c : cases) {
        set_square_2D(c.before);
        // Cleared for each case, because a successful command is expected to leave the line empty
        // and an earlier usage text would still be there.
        services().command_line.clear();
        EXPECT_EQ(run(square2d_command, window, c.line), c.result) << c.line;
        EXPECT_EQ(get_square_2D(), c.after) << c.line;
        EXPECT_EQ(services().command_line, c.result == 0 ? "  - USAGE: square2d <on/off>" : "") << c.line;
    }
}

class ParameterBlockTest : public PrintingTest {
   protected:
    // The point is the anchor handed to text_out, not always the left edge: a right-aligned text
    // has its right end there.
    struct placed {
        int x, y;
        std::string text;
    };
    // Draws only the header on a recording device with the A4 printer's capabilities, so no
    // document is started and the call log stays empty. It also sets lines as a second result.
    std::vector<placed> block(int width, int height) {
        recording_dc dc(device_caps{DT_RASPRINTER, 4960, 7016, 210, 297, 600, 600});
        set_printing(1);
        print_header(dc, width, height);
        set_printing(0);
        std::vector<placed> out;
        for (const dc_record& r : records(dc, dc_op::text_out)) out.push_back({r.args[0], r.args[1], r.text});
        lines = records(dc, dc_op::line_to).size();
        return out;
    }
    // Number of line_to calls in the latest block() drawing.
    size_t lines = 0;
};

TEST_F(ParameterBlockTest, ColumnsRowsAndFormats) {
    headerA.frequency[0] = 400.13f;
    headerA.sweep_width[0] = 6000.0f;
    headerA.offset[0] = 1234.5f;
    headerA.points[0] = 16384;
    // A single point in the second dimension marks a 1D set, which leaves out the F2, SW2, OF2 and
    // PTS2d texts.
    headerA.points[1] = 1;
    headerA.td[0] = 8192;
    // Zero averages print as a blank after "NA:", and the negative delay below prints as a
    // question mark.
    headerA.averages = 0;
    headerA.pulse_length = 9.5f;
    headerA.pulse_angle = 90.0f;
    headerA.delay = -1.0f;
    // Longer than its field: only the first 15 characters, "a-user-with-a-l", are expected on
    // paper.
    std::strcpy(headerA.user, "a-user-with-a-long-name");
    std::strcpy(headerA.comment, "sample");
    const int W = 4952, H = 7008;
    const std::vector<placed> texts = block(W, H);
    // Line height and character width are read after block() has drawn, so they are the values the
    // header worked with. Reading them earlier could give the screen's. With W = 4952 a column is
    // 619 pixels wide.
    const int L = line_height, cw = char_width, c = W / 8, d = L / 6;
    // The three rows are counted up from the bottom of the page, each text set a sixth of a line
    // below the top of its row.
    const int row1 = H - 3 * L + d, row2 = H - 2 * L + d, row3 = H - L + d;
    // Finds the first text with the given prefix and returns a pointer into texts, or null when
    // there is none.
    const auto at = [&](const std::string& prefix) -> const placed* {
        for (const placed& p : texts)
            if (p.text.rfind(prefix, 0) == 0) return &p;
        return nullptr;
    };
    struct expected {
        const char* text;
        int x, y;
    };
    // Most cells start half a character right of a column line. PTS1d starts W / 32 = 154 pixels
    // further left to make room for two numbers: 6 * 619 - 154 = 3560, plus the half character.
    // USER is anchored at the page's right edge.
    const expected want[] = {
        {"USER: a-user-with-a-l -- DATE:    ", W, row1},
        {"sample", cw, row1},
        {"F1: 400.130", cw, row2},
        {"SW1: 6000  ", 2 * c + cw / 2, row2},
        {"OF1: 1234.5  ", 4 * c + cw / 2, row2},
        {"PTS1d: 8192    ,    16384", 6 * c - W / 32 + cw / 2, row2},
        {"EX: ", cw, row3},
        {"PW: 9.5 us,   90deg", 2 * c + cw / 2, row3},
        {"PD: ? sec", 3 * c + cw / 2, row3},
        {"NA:       ", 4 * c + cw / 2, row3},
        {"LB: 0.0     ", 5 * c + cw / 2, row3},
    };
    for (const expected& e : want) {
        // Four characters are enough to tell these texts apart, and the full comparison below then
        // covers padding and trailing spaces too.
        const placed* p = at(std::string(e.text).substr(0, 4));
        ASSERT_NE(p, nullptr) << e.text;
        EXPECT_EQ(p->text, e.text);
        EXPECT_EQ(p->x, e.x) << e.text;
        EXPECT_EQ(p->y, e.y) << e.text;
    }
    // A 1D set without a title: no second dimension, no title line.
    for (const char* absent : {"F2:", "SW2:", "OF2:", "PTS2d:", "Kavo - "})
        EXPECT_EQ(at(absent), nullptr) << absent;
    EXPECT_EQ(lines, 9u);
}

TEST_F(ParameterBlockTest, SecondDimensionAndTitle) {
    headerA.frequency[1] = 100.6f;
    // More than one point here brings in the second dimension's texts. Its sweep width is not set
    // by this test and is expected to print as 0.
    headerA.points[1] = 256;
    headerA.td[1] = 128;
    // A negative pulse length turns the whole entry into "PW: ? usec", without an angle.
    headerA.pulse_length = -1.0f;
    std::strcpy(fileA_title, "hmqc.nmr");
    const std::vector<placed> texts = block(4952, 7008);
    std::vector<std::string> all;
    for (const placed& p : texts) all.push_back(p.text);
    for (const char* want :
         {"F2: 100.600", "SW2: 0     ", "PTS2d: 128     ,      256", "Kavo - hmqc.nmr  ", "PW: ? usec"})
        EXPECT_NE(std::find(all.begin(), all.end(), want), all.end()) << want;
}

// The boxes the texts of a block cover, measured in the fonts they were drawn in, and its
// vertical rules (x, top, bottom).
struct block_drawing {
    // The right edge leaves out trailing spaces, since padding may reach into the next cell
    // without showing.
    struct box {
        int left, right, top, bottom;
        std::string text;
    };
    std::vector<box> texts;
    std::vector<std::vector<int>> rules;
};

// Replays the recorded drawing in order, because the font, alignment and pen position in force at
// each text or line come from the records before it. A second device with the same capabilities
// does the measuring.
block_drawing measure_block(int width, int height) {
    const device_caps caps{DT_RASPRINTER, 4960, 7016, 210, 297, 600, 600};
    recording_dc dc(caps);
    set_printing(1);
    print_header(dc, width, height);
    set_printing(0);
    recording_dc measure(caps);
    std::vector<HFONT> made;
    unsigned align = TA_LEFT;
    dc_point at;
    block_drawing out;
    for (const dc_record& r : dc.records()) {
        if (r.op == dc_op::select_font) {
            // The record holds a description of the font, not a handle, so the font is made anew
            // and kept in a list to be deleted at the end.
            made.push_back(create_font_indirect(r.font));
            measure.select_object(made.back());
        } else if (r.op == dc_op::set_text_align) {
            align = static_cast<unsigned>(r.args[0]);
        } else if (r.op == dc_op::move_to) {
            at = {r.args[0], r.args[1]};
        } else if (r.op == dc_op::line_to) {
            // Equal x at both ends makes a vertical rule. The ends are sorted because a line may
            // be drawn upwards, and other lines only move the current point.
            if (r.args[0] == at.x)
                out.rules.push_back({at.x, std::min(at.y, r.args[1]), std::max(at.y, r.args[1])});
            at = {r.args[0], r.args[1]};
        } else if (r.op == dc_op::text_out) {
            // For a text of spaces only, find_last_not_of gives npos and adding 1 wraps to 0, so
            // the shown part is empty.
            const std::string shown = r.text.substr(0, r.text.find_last_not_of(' ') + 1);
            const dc_size whole = measure.get_text_extent(r.text), ink = measure.get_text_extent(shown);
            // A right-aligned text is placed by its whole width, trailing spaces included:
            // anchored at 4952 and 900 wide, it starts at 4052.
            const int left = (align & TA_RIGHT) ? r.args[0] - whole.cx : r.args[0];
            out.texts.push_back({left, left + ink.cx, r.args[1], r.args[1] + whole.cy, r.text});
        }
    }
    // The last font made is still selected, so a stock font takes its place before the made ones
    // are deleted.
    measure.select_object(get_stock_font(SYSTEM_FONT));
    for (HFONT f : made) delete_object(f);
    return out;
}

// Long values of a 2D set on an A4 page and on a small one: no text runs into its neighbour or
// across a rule, and the last line stays on the page.
TEST_F(ParameterBlockTest, EveryTextKeepsToItsCellAndToThePage) {
    headerA.frequency[0] = 400.132f;
    headerA.frequency[1] = 100.613f;
    headerA.sweep_width[0] = 8223.68f;
    headerA.sweep_width[1] = 25000.0f;
    headerA.offset[0] = 2249.6f;
    headerA.offset[1] = -12345.6f;
    headerA.points[0] = 32768;
    headerA.points[1] = 1024;
    headerA.td[0] = 65536;
    headerA.td[1] = 512;
    headerA.averages = 128;
    headerA.pulse_length = 9.5f;
    headerA.pulse_angle = 90.0f;
    headerA.delay = 1.0f;
    headerA.total_lb[0] = 0.3f;
    std::strcpy(headerA.user, "someone");
    std::strcpy(headerA.date, "Mon Dec 12 23:59:59 2026");
    std::strcpy(headerA.comment, "cyclosporin COSY in benzene-d6, 500 MHz, magnitude mode, symmetrised data");
    std::strcpy(headerA.pulse_program, "cosygpppqf_with_a_long_name");
    std::strcpy(fileA_title, "cyclosporin_cosy_processed.nmr");
    // The small page keeps the device's 600 dpi, so the texts have to fit by the width and height
    // handed to the header, not by the paper size.
    for (const auto& [W, H] : std::vector<std::pair<int, int>>{{4952, 7008}, {1200, 1700}}) {
        SCOPED_TRACE(W);
        const block_drawing b = measure_block(W, H);
        // Eleven texts of a 1D set, four for the second dimension and the title. The count is
        // checked first, since a dropped text would otherwise pass the overlap checks.
        ASSERT_EQ(b.texts.size(), 16u);
        for (const auto& t : b.texts) {
            SCOPED_TRACE(t.text);
            EXPECT_GE(t.left, 0);
            EXPECT_LE(t.right, W);
            EXPECT_LE(t.bottom, H) << "inside the page";
            // Only texts with the same top are compared, as they share a row. Boxes may touch: one
            // ending at 200 and another starting at 200 pass.
            for (const auto& u : b.texts)
                if (&u != &t && u.top == t.top) {
                    EXPECT_TRUE(t.right <= u.left || u.right <= t.left) << u.text;
                }
            // Only rules that overlap the text's height matter. A rule exactly on a text's edge is
            // accepted; one strictly inside it is not.
            for (const auto& rule : b.rules)
                if (rule[1] < t.bottom && t.top < rule[2]) {
                    EXPECT_FALSE(t.left < rule[0] && rule[0] < t.right);
                }
        }
    }
}

TEST_F(PrintingTest, FrameAndParameterBlockFollowTheirFlags) {
    struct flag_case {
        int box, parameters;
        bool frame_drawn, block_drawn;
    };
    for (const flag_case& c :
         {flag_case{1, 1, true, true}, flag_case{0, 0, false, false}, flag_case{1, 0, true, false}}) {
        set_print_box(c.box);
        set_print_parameters(c.parameters);
        // A new printer for each case, so that lines and texts recorded for one set of flags are
        // not found under the next.
        fake_printer printer;
        set_printing(1);
        const int w = print_area_width(printer), h = print_area_height(printer);
        render_page(printer, window, w, h);
        set_printing(0);
        bool frame = false, block = false;
        // The frame is recognised by a line ending in the far corner of the print area, the block
        // by its "F1: " text.
        for (const dc_record& r : records(printer, dc_op::line_to))
            if (r.args == std::vector<int>{w, h}) frame = true;
        for (const std::string& t : texts(printer))
            if (t.rfind("F1: ", 0) == 0) block = true;
        EXPECT_EQ(frame, c.frame_drawn) << c.box;
        EXPECT_EQ(block, c.block_drawn) << c.parameters;
    }
}

// Everything the page changes goes back, whatever happened inside it.
TEST_F(PrintingTest, FailedStartDocIsReportedAndTheScreenStateComesBack) {
    // Gives pens and text metrics known screen values first, so the comparisons after the failed
    // print have something definite to return to.
    create_pens(1);
    store_text_metrics(*get_window_dc(window));  // as the screen left them
    const int lh = line_height, cwid = char_width, dw = draw_width, dh = draw_height;
    const int pen = get_pen_width();
    quick_display = 1;
    fake.fail_start_doc = true;
    run(print_command, window, "PL");
    // The device's own code, the fake's -1, is reported first, then the general message from the
    // print command.
    EXPECT_EQ(services().box_texts(),
              (std::vector<std::string>{"StartDoc error code = -1", "Unable to print the page."}));
    EXPECT_EQ(is_printing(), 0);
    EXPECT_EQ(quick_display, 1);
    EXPECT_EQ(line_height, lh);
    EXPECT_EQ(char_width, cwid);
    EXPECT_EQ(draw_width, dw);
    EXPECT_EQ(draw_height, dh);
    EXPECT_EQ(get_pen_width(), pen);
    // Looks at the pen object itself, since the width setting could be restored while the pen
    // still had its print width.
    log_pen real{};
    ASSERT_TRUE(get_object(RealPen, &real));
    EXPECT_EQ(real.width, get_pen_width_screen());
    EXPECT_TRUE(is_window_enabled(window));
    EXPECT_EQ(get_held_printer_dc(), nullptr);  // the next print asks for a printer again
    // The cancel box was opened for this print, and the next check makes sure it was also closed
    // on the failure path.
    EXPECT_TRUE(headless::dialog_names().size() >= 1);
    EXPECT_TRUE(open_dialogs("PrintDlgBox").empty());
}

// A failure inside a StartDoc job loses that document; the next page opens a new one instead
// of failing until EndDoc.
TEST_F(PrintingTest, AJobGoesOnAfterAFailedPage) {
    run(start_doc_command, window, "StartDoc");
    // Set after StartDoc, so it is the first page's attempt to open the document that fails while
    // the job goes on.
    fake.fail_start_doc = true;
    run(print_command, window, "PL");
    fake.fail_start_doc = false;
    // Drops the messages and calls of the failed page, so the checks below see only the two good
    // pages sharing one new document.
    services().boxes.clear();
    fake.calls.clear();
    run(print_command, window, "PL");
    run(print_command, window, "PL");
    EXPECT_EQ(run(end_doc_command, window, "EndDoc"), 1);
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"start_doc", "start_page", "end_page", "start_page",
                                                    "end_page", "end_doc"}));
    EXPECT_TRUE(services().box_texts().empty());
}

TEST_F(PrintingTest, CancelInTheAbortBoxStopsThePage) {
    // The scripted click reaches the box while the page is printed. The abort procedure then
    // answers 0 in dev_end_page, so the page fails and the document is aborted instead of ended.
    ASSERT_TRUE(headless::script_dialog("PrintDlgBox", "click 1"));
    run(print_command, window, "PL");
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"start_doc", "start_page", "end_page", "abort_doc"}));
    // Only the general message is expected: the document did start, so there is no StartDoc code
    // to report.
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"Unable to print the page."});
    EXPECT_TRUE(is_window_enabled(window));
    EXPECT_EQ(get_held_printer_dc(), nullptr);
    EXPECT_TRUE(open_dialogs("PrintDlgBox").empty());
}

TEST_F(PrintingTest, PageSetupCancelKeepsWidthsAndMarginsOkTakesThem) {
    set_pen_width_screen(1);
    set_axis_width_screen(1);
    set_pen_width_print(3);
    set_axis_width_print(2);
    set_axis_tick_density(1.0f);
    // Fields are filled in before Escape, so a value stored as it is typed, rather than on OK,
    // would show in the checks below.
    ASSERT_TRUE(headless::script_dialog(
        "PAGESETUP",
        "set 121 \"5\"; set 122 \"9\"; set 111 \"-4\"; set 113 \"15\"; set 123 \"2.5\"; escape"));
    EXPECT_EQ(page_setup_dialog(window), 0);
    EXPECT_EQ(get_pen_width_screen(), 1);
    EXPECT_EQ(get_axis_width_screen(), 1);
    EXPECT_EQ(get_pen_width_print(), 3);
    EXPECT_EQ(get_axis_width_print(), 2);
    EXPECT_EQ(get_left_margin(), 0);
    EXPECT_FLOAT_EQ(get_axis_tick_density(), 1.0f);

    ASSERT_TRUE(headless::script_dialog("PAGESETUP",
                                        "set 122 \"9\"; set 111 \"-4\"; set 113 \"15\"; uncheck 102; enter"));
    EXPECT_EQ(page_setup_dialog(window), 1);
    EXPECT_EQ(get_pen_width_print(), 9);
    // Field 122 sets both print widths: the axis width goes from 2 to 9 together with the pen
    // width.
    EXPECT_EQ(get_axis_width_print(), 9);
    // The typed -4 is held to 0, while the 15 in field 113 arrives unchanged as the left margin.
    EXPECT_EQ(get_top_margin(), 0);
    EXPECT_EQ(get_left_margin(), 15);
    EXPECT_EQ(get_print_box(), 0);
}

// A page that went to a file says where, on the status bar and in a batch run's report; one that
// went to a printer names no file.
TEST_F(PrintingTest, APagePrintedToAFileSaysWhereItWent) {
    fake.pdf_path = path("page.pdf");
    run(print_command, window, "PL");
    EXPECT_EQ(pdf_pages(fake.pdf_path), 1);
    EXPECT_EQ(services().status[0], "Printed to " + fake.pdf_path);
    EXPECT_EQ(headless::reported_lines(), std::vector<std::string>{"kavo: printed to " + fake.pdf_path});

    // Must come before the next print, so that a new printer is made with the path now empty. The
    // PDF page logged nothing, so the four calls counted below belong to the second print alone.
    reset_printing();
    fake.pdf_path.clear();
    services().status[0].clear();
    run(print_command, window, "PL");
    EXPECT_EQ(fake.calls.size(), 4u);
    EXPECT_EQ(services().status[0], "");
}

// Without the printer module there is no print dialog: the user is told, and the page is
// printed to a file all the same.
TEST_F(PrintingTest, AMissingPrinterModuleIsSaidAndThePageGoesToAFile) {
    fake.pdf_path = path("page.pdf");
    // The queued answer makes the print dialog fail with this error code instead of returning a
    // choice.
    headless::queue_dialog_answer("print", "?error " + std::to_string(CHOOSER_ERROR_NO_PRINT_SUPPORT));
    run(print_command, window, "PL");
    ASSERT_EQ(services().box_texts().size(), 1u);
    EXPECT_NE(services().box_texts()[0].find("libkavo_printer.so could not be loaded"), std::string::npos);
    // No beep here, unlike a cancelled dialog: a missing module is explained in a box and the page
    // still goes out.
    EXPECT_EQ(services().beeps, 0);
    EXPECT_EQ(pdf_pages(fake.pdf_path), 1);
    EXPECT_EQ(services().status[0], "Printed to " + fake.pdf_path);
}

TEST_F(PrintingTest, CancelledPrinterDialogBeepsAndSaysSo) {
    // A queued cancel serves one dialog only, so it is queued again before the second attempt, and
    // the last print finds none.
    headless::cancel_chooser("print");
    EXPECT_EQ(print_setup(window).end(), ending::cancelled);
    EXPECT_EQ(services().beeps, 1);
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"Printer Error or Cancel."});
    EXPECT_TRUE(fake.calls.empty());

    // The set-up dialog cancelled: a beep, and PL prints nothing.
    headless::cancel_chooser("print");
    run(print_command, window, "PL");
    // The count runs on from the first cancel: one beep there and one here.
    EXPECT_EQ(services().beeps, 2);
    EXPECT_TRUE(fake.calls.empty());

    // Headless without an answer, a print goes to the printer at once.
    run(print_command, window, "PL");
    EXPECT_EQ(fake.calls.size(), 4u);
}

}  // namespace
}  // namespace kavo_test
