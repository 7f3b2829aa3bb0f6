// The file-stepping commands as the user types them: DX and IB over the name slots, LC, and the
// new data set of FN with its dialog.
#include <filesystem>

#include "data/file_stepping.h"
#include "data/new_file.h"
#include "data/size_guard.h"
#include "import/import_command.h"
#include "platform/headless.h"
#include "support/native_file_builder.h"
#include "test_inline_fixture.h"

namespace {

using kavo_test::InlineTest;
using kavo_test::native_file_builder;

// Types command lines through interpret() and checks what they leave in shared program state: the
// name slots, the header, the data in show, the command line and the logged message boxes. A test
// first fills the slots with names() or builds data with make_fid or a native file, and then
// interprets a line. A dialog or file chooser that the command will open has to be scripted before
// that call. Since the state outlives a test, SetUp and TearDown reset parts of it around the base
// fixture's own work.
class FileSteppingTyped : public InlineTest {
   protected:
    void SetUp() override {
        InlineTest::SetUp();
        import_file_name[0] = '\0';
        set_name_step_count(0);
    }
    void TearDown() override {
        fileB_name[0] = import_file_name[0] = '\0';
        // The last test lowers this limit to 1 << 20, which would otherwise carry over into tests
        // run after it.
        set_data_set_limit(0);
        InlineTest::TearDown();
    }
    static void names(const char* a, const char* b, const char* imported) {
        std::snprintf(fileA_name, PATH_SIZE, "%s", a);
        std::snprintf(fileB_name, PATH_SIZE, "%s", b);
        std::snprintf(import_file_name, PATH_SIZE, "%s", imported);
    }
};

TEST_F(FileSteppingTyped, DXStepsTheNamesBackUntilOneCannotBe) {
    const struct {
        const char* line;
        const char* a;
        const char* b;
        const char* imported;
        const char* a_after;
        const char* b_after;
        const char* imported_after;
    } cases[] = {
        {">DX 2", "x.010", "y.005", "z.003", "x.008", "y.003", "z.001"},
        {">DX", "x.010", "", "z.003", "x.009", "", "z.002"},
        {">DX 2", "x.001", "y.005", "z.003", "x.001", "y.005", "z.003"},  // stops at File A
        {">DX 0", "x.010", "y.005", "", "x.010", "y.005", ""},
    };
    // All three slots are refilled for each row, so no row depends on the names the one before it
    // left. A blank slot is passed over, but a name that cannot step back far enough holds up the
    // others: x.001 cannot go back 2, so y.005 and z.003 stay too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        names(c.a, c.b, c.imported);
        // The result is 1 even in the row where nothing steps, so only the names tell the two
        // outcomes apart.
        EXPECT_EQ(interpret(c.line), 1);
        EXPECT_STREQ(fileA_name, c.a_after);
        EXPECT_STREQ(fileB_name, c.b_after);
        EXPECT_STREQ(import_file_name, c.imported_after);
    }
}

TEST_F(FileSteppingTyped, IBStepsFileBAndWarnsOfABlankName) {
    names("", "data.fid", "");
    EXPECT_EQ(interpret(">IB"), 1);
    // An extension that is not a number is replaced by 001 instead of being counted up.
    EXPECT_STREQ(fileB_name, "data.001");
    names("", "", "");
    EXPECT_EQ(interpret(">IB"), 0);
    // The whole log is compared, so this also shows that the first >IB raised no box.
    EXPECT_EQ(boxes(), Strings{"Blank file name for incrementing ??"});
}

TEST_F(FileSteppingTyped, LCReadsFileAAgainOrTheNamedFile) {
    // The two files differ only in their first point, 5 against 7, which is how the checks below
    // tell which one was read.
    const std::string a = temp_folder() + "/a.dat", b = temp_folder() + "/b.dat";
    native_file_builder(2, 4).slice({{5, 0}, {1, 1}, {2, 2}, {3, 3}}).write(a);
    native_file_builder(2, 4).slice({{7, 0}, {1, 1}, {2, 2}, {3, 3}}).write(b);
    names(a.c_str(), "", "");
    data_modified = 0;
    EXPECT_EQ(interpret(">LC"), 1);
    EXPECT_EQ(show.cvNMRdata[0].real(), 5);
    EXPECT_EQ(interpret((">LC " + b).c_str()), 1);
    EXPECT_EQ(show.cvNMRdata[0].real(), 7);
    EXPECT_STREQ(fileA_name, b.c_str());

    names("", "", "");
    // With no name to read, LC turns to the open chooser; cancelling it gives result 0 and a reply
    // that ends in an empty name.
    headless::cancel_chooser("open");
    EXPECT_EQ(interpret(">LC"), 0);
    EXPECT_EQ(line(), ">LC   Could not find - ");
}

TEST_F(FileSteppingTyped, FNMakesAnEmptySetOfAPowerOfTwoPoints) {
    const struct {
        const char* points;
        const char* last;
        int32_t stored;
    } cases[] = {
        {"1000", "click 1", 1024},
        {"32", "click 1", 1024},  // 64 points or fewer become 1024 on OK
        {"128", "click 1", 128},
        {"3000000000", "click 1", 256},  // no such power of two: refused, the count stays
        {"1000", "click 2", 256},        // Cancel puts the count back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.points) + " " + c.last);
        // Each row starts from 256 points, so a stored count of 256 means that FN left the count
        // alone.
        make_fid(256);
        clear_box_log();
        ASSERT_TRUE(headless::script_dialog(
            "FILENEWBOX", std::string("set 370 \"") + c.points + "\"; set 367 \"new set\"; " + c.last));
        EXPECT_EQ(interpret(">FN"), 1);
        EXPECT_EQ(headerA.points[0], c.stored);
        // Two rows keep 256, but only the one closed with OK was refused for its size, so the
        // click is tested as well to expect a box there and none after Cancel.
        EXPECT_EQ(boxes(), c.stored == 256 && std::string(c.last) == "click 1"
                               ? Strings{"Number of Points 3000000000 is too large."}
                               : Strings{});
        // This is true for the refused count as well: OK still stores the comment and zeroes the
        // data, at the old 256 points.
        const bool ok = std::string(c.last) == "click 1";
        EXPECT_STREQ(headerA.comment, ok ? "new set" : "");
        if (ok) {
            ASSERT_NE(show.cvNMRdata, nullptr);
            EXPECT_EQ(points(), std::vector<fcomplex>(size_t(c.stored), fcomplex(0, 0)));
            EXPECT_EQ(headerA.domain[0], 1);
            EXPECT_FLOAT_EQ(headerA.sweep_width[0], 1000.0f);
        }
    }
}

TEST_F(FileSteppingTyped, FNRefusesACountWhoseSetWouldNotFit) {
    make_fid(256);
    set_data_set_limit(1 << 20);
    // 1000000 would be raised to 1048576 points, the next power of two, and a set of that size is
    // over the limit just set.
    ASSERT_TRUE(headless::script_dialog("FILENEWBOX", "set 370 \"1000000\"; click 1"));
    EXPECT_EQ(interpret(">FN"), 1);
    EXPECT_EQ(headerA.points[0], 256);
    // A fatal check, because the next line indexes the first box.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("Number of Points not changed."), std::string::npos);
}

}  // namespace
