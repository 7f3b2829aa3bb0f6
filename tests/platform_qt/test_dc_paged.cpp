// PDF files and printers as drawing contexts: pages, document calls, files that appear only
// when a document ends well, and the headless printer that prints to the temp folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/dc_devices.h"
#include "platform/qt/printer_module.h"
#include "test_dc_support.h"

using namespace dc_test;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder and points TMPDIR at it, so the numbered files of the headless
// printer land where files() can list them. The process id in the path keeps parallel runs apart.
class PagedTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ensure_application();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // This must come before TMPDIR is changed, because temp_directory_path reads that
        // variable.
        dir_ = fs::temp_directory_path() / ("kavo-dc-" + std::to_string(getpid())) / info->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The value is copied into a string because the pointer from getenv may not survive the
        // setenv below.
        if (const char* t = std::getenv("TMPDIR")) old_tmpdir_ = t;
        setenv("TMPDIR", dir_.c_str(), 1);
    }
    // TMPDIR has to be restored before the next SetUp asks for the temp folder, or it would be
    // given the folder deleted here. An empty saved value means the variable was unset, or set to
    // nothing, and it is then removed.
    void TearDown() override {
        if (old_tmpdir_.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", old_tmpdir_.c_str(), 1);
        // Removes the folder of the whole process, one level above dir_. This works because tests
        // in one process run one after another.
        fs::remove_all(dir_.parent_path());
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // Lists regular files only, at any depth, relative to dir_. Empty folders do not show. The
    // names are sorted because directory order is unspecified and the tests compare whole lists.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(dir_))
            if (e.is_regular_file()) names.push_back(fs::relative(e.path(), dir_).string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir_;
    std::string old_tmpdir_;
};

// A file that cannot be opened reads as an empty string, which then counts as zero pages.
std::string read_all(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int occurrences(const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

// The search for "/Type /Page" also hits every "/Type /Pages" node of the page tree, so those are
// taken off again: three pages under one node give 4 - 1 = 3. This needs the page objects to stand
// uncompressed in the file.
int page_count(const std::string& pdf) {
    return occurrences(pdf, "/Type /Page") - occurrences(pdf, "/Type /Pages");
}

// Puts a line, text and a pattern fill on the page. The stock brush and font are selected again at
// the end so that neither the font nor the guarded brush is still in use by the DC when it is
// deleted.
void draw_page(DC& dc, int number) {
    dc.move_to(100, 100);
    dc.line_to(4000, 3000);
    const HFONT font = make_font(-100, "Times New Roman");
    dc.select_object(font);
    dc.text_out(200, 200, ("Page " + std::to_string(number)).c_str());
    object_guard brush(create_solid_brush(RGB(0, 128, 128)));
    dc.select_object(brush.handle);
    dc.pat_blt(500, 500, 1000, 200, PATINVERT);  // prints as the inverse of teal
    dc.select_object(get_stock_brush(WHITE_BRUSH));
    dc.select_object(get_stock_font(SYSTEM_FONT));
    delete_object(font);
}

// Pixels are millimetres / 25.4 x dpi: 210 mm at 600 dpi is 4960.6 and 297 mm is 7015.7, with
// three pixels allowed for rounding. The landscape flag swaps the sides, so the width becomes 297
// mm, or 3507.9 pixels at 300 dpi. All of this can be asked before a document is started.
TEST_F(PagedTest, PdfPageDescribesItsPaper) {
    auto dc = create_pdf_dc(path("out.pdf"), page_setup{210, 297, 600, false});
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->get_device_caps(TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(dc->get_device_caps(LOGPIXELSX), 600);
    EXPECT_EQ(dc->get_device_caps(LOGPIXELSY), 600);
    EXPECT_EQ(dc->get_device_caps(HORZSIZE), 210);
    EXPECT_EQ(dc->get_device_caps(VERTSIZE), 297);
    EXPECT_NEAR(dc->get_device_caps(HORZRES), 4961, 3);
    EXPECT_NEAR(dc->get_device_caps(VERTRES), 7016, 3);
    auto landscape = create_pdf_dc(path("wide.pdf"), page_setup{210, 297, 300, true});
    EXPECT_NEAR(landscape->get_device_caps(HORZRES), 3508, 3);
    EXPECT_EQ(landscape->get_device_caps(HORZSIZE), 297);
}

TEST_F(PagedTest, DocumentOfThreePagesAppearsWhenItEnds) {
    auto dc = create_pdf_dc(path("out.pdf"));
    ASSERT_GT(dc->start_doc("Kavo printing -- test"), 0);
    for (int page = 1; page <= 3; ++page) {
        ASSERT_GT(dc->start_page(), 0);
        draw_page(*dc, page);
        ASSERT_GT(dc->end_page(), 0);
    }
    EXPECT_EQ(files().size(), 1u);  // only the file being written, beside the target
    EXPECT_FALSE(fs::exists(path("out.pdf")));
    ASSERT_GT(dc->end_doc(), 0);
    EXPECT_EQ(files(), std::vector<std::string>{"out.pdf"});
    const std::string pdf = read_all(path("out.pdf"));
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_EQ(page_count(pdf), 3);
    EXPECT_EQ(last_print_file(), path("out.pdf"));
}

// Each refused call must leave the state as it was: the second start_doc does not close the first
// document, and the second start_page adds no page. Hence the finished file has exactly one page.
TEST_F(PagedTest, DocumentCallsOutOfOrderFail) {
    auto dc = create_pdf_dc(path("out.pdf"));
    EXPECT_EQ(dc->end_doc(), 0);  // no document open
    EXPECT_LE(dc->start_page(), 0);
    EXPECT_LE(dc->end_page(), 0);
    draw_page(*dc, 0);  // outside a page: nothing happens
    ASSERT_GT(dc->start_doc("x"), 0);
    EXPECT_LE(dc->start_doc("again"), 0);
    EXPECT_LE(dc->end_page(), 0);
    ASSERT_GT(dc->start_page(), 0);
    EXPECT_LE(dc->start_page(), 0);
    ASSERT_GT(dc->end_page(), 0);
    ASSERT_GT(dc->end_doc(), 0);
    EXPECT_EQ(dc->end_doc(), 0);
    EXPECT_EQ(page_count(read_all(path("out.pdf"))), 1);
}

// Each DC lives in its own block, so it is destroyed before the folder is checked. The abandoned
// document depends on that, since nothing but the destructor ends it.
TEST_F(PagedTest, AbortedOrAbandonedDocumentsLeaveNoFile) {
    {
        auto dc = create_pdf_dc(path("aborted.pdf"));
        dc->start_doc("x");
        dc->start_page();
        draw_page(*dc, 1);
        EXPECT_GT(dc->abort_doc(), 0);
        EXPECT_EQ(dc->end_doc(), 0);
    }
    {
        auto dc = create_pdf_dc(path("abandoned.pdf"));
        dc->start_doc("x");
        dc->start_page();
        draw_page(*dc, 1);
    }
    {
        auto dc = create_pdf_dc(path("cancelled.pdf"));
        // Returning 0 from the abort procedure stops the job. end_page reports the failure, and by
        // then no document is left for end_doc to finish.
        dc->set_abort_proc([](DC*, int) { return 0; });  // the user cancels while the page spools
        dc->start_doc("x");
        dc->start_page();
        draw_page(*dc, 1);
        EXPECT_LE(dc->end_page(), 0);
        EXPECT_EQ(dc->end_doc(), 0);
    }
    EXPECT_TRUE(files().empty());
}

// One DC serves two documents in a row. Three pages come first and one second, so appending would
// show up as four pages.
TEST_F(PagedTest, SecondDocumentReplacesTheFileWhole) {
    auto dc = create_pdf_dc(path("out.pdf"));
    for (int pages : {3, 1}) {
        dc->start_doc("x");
        for (int i = 0; i < pages; ++i) {
            dc->start_page();
            draw_page(*dc, i);
            dc->end_page();
        }
        ASSERT_GT(dc->end_doc(), 0);
        EXPECT_EQ(page_count(read_all(path("out.pdf"))), pages);
    }
}

// Creating the DC succeeds even though the folder is missing. The failure appears at start_doc, so
// a caller has to check that result too.
TEST_F(PagedTest, UnwritableFolderFailsTheDocument) {
    auto dc = create_pdf_dc(path("no/such/folder/out.pdf"));
    ASSERT_NE(dc, nullptr);
    EXPECT_LE(dc->start_doc("x"), 0);
}

// With no output file in the choice, each start of a document takes the next number in a folder
// named after the user id below TMPDIR, so one DC yields print-001.pdf and then print-002.pdf.
TEST_F(PagedTest, HeadlessPrinterPrintsEachDocumentToTheNextFreeFile) {
    auto dc = create_printer_dc(printer_choice{});
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->get_device_caps(LOGPIXELSY), 600);
    for (int job = 1; job <= 2; ++job) {
        ASSERT_GT(dc->start_doc("Kavo printing -- x"), 0);
        dc->start_page();
        draw_page(*dc, job);
        dc->end_page();
        ASSERT_GT(dc->end_doc(), 0);
    }
    const std::string folder = "kavo-" + std::to_string(getuid());
    EXPECT_EQ(files(), (std::vector<std::string>{folder + "/print-001.pdf", folder + "/print-002.pdf"}));
    EXPECT_EQ(last_print_file(), path(folder + "/print-002.pdf"));
    // Only the owner may have any access to the folder. The mask leaves out the set-id and sticky
    // bits, which are not part of this check.
    EXPECT_EQ(fs::status(dir_ / folder).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(PagedTest, PrinterChoiceWithAFilePrintsThere) {
    printer_choice choice;
    choice.output_file = path("chosen.pdf");
    choice.page.dpi = 300;
    auto dc = create_printer_dc(choice);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->get_device_caps(LOGPIXELSX), 300);
    dc->start_doc("x");
    dc->start_page();
    draw_page(*dc, 1);
    dc->end_page();
    ASSERT_GT(dc->end_doc(), 0);
    EXPECT_EQ(files(), std::vector<std::string>{"chosen.pdf"});
}

// The name the printer would use for its folder already exists as a link. The printer is refused
// at creation, before any document starts, and nothing is written through the link.
TEST_F(PagedTest, PrinterRefusesATempFolderThatIsALink) {
    fs::create_directories(dir_ / "elsewhere");
    fs::create_directory_symlink(dir_ / "elsewhere", dir_ / ("kavo-" + std::to_string(getuid())));
    EXPECT_EQ(create_printer_dc(printer_choice{}), nullptr);
    EXPECT_TRUE(fs::is_empty(dir_ / "elsewhere"));
}

// The print support is a module of its own, loaded when a printer is first needed: it must be
// found beside the program and answer every call.
TEST_F(PagedTest, ThePrinterModuleIsFoundBesideTheProgram) {
    const printer_module* printers = printer_functions();
    ASSERT_NE(printers, nullptr);
    EXPECT_NE(printers->open_printer, nullptr);
    EXPECT_NE(printers->set_document_name, nullptr);
    EXPECT_NE(printers->abort_printing, nullptr);
    EXPECT_NE(printers->choose, nullptr);
    EXPECT_EQ(printer_functions(), printers);  // loaded once
}

}  // namespace
