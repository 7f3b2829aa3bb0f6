// The data table through the program started headless: DT and its sub-words typed, their replies,
// the journal text on the clipboard, export and import through the file choosers, the mouse and
// the arrows on the drawn table, and HL.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/data_table.h"
#include "data/path_util.h"
#include "display/data_table_display.h"
#include "display/ppm_lines.h"
#include "platform/clipboard.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "test_subroutines_fixture.h"

namespace {

using kavo_test::SubroutineTest;
using Strings = std::vector<std::string>;

// Each test starts without a table and has to type DT before it uses row() or a cell. Commands go
// in as typed lines, and the results are read back from the reply line, the grid, the clipboard or
// a file.
class DataTableTypedTest : public SubroutineTest {
   protected:
    void SetUp() override {
        SubroutineTest::SetUp();
        reset_data_table_state();
        make_fid(64);
        // The frequency and the solvent turn up again in the journal text, as "400.1 MHz, CDCl3".
        headerA.frequency[0] = 400.1f;
        std::snprintf(headerA.solvent, sizeof headerA.solvent, "%s", "CDCl3");
        set_two_letter_mode(0);
    }
    void TearDown() override {
        set_two_letter_mode(1);
        reset_data_table_state();
        SubroutineTest::TearDown();
    }
    // Types a whole command line and gives what it left as the reply.
    std::string run(const std::string& command) {
        type(command + "\r");
        return previous();
    }
    // Rows and columns count from 0 here and row 0 is the header, so "DT cell 1 1" fills
    // row(1)[1]. A table must exist, as the pointer is used unchecked.
    static Strings row(int r) {
        Strings out;
        const TableGrid* t = get_data_table();
        for (int c = 0; c < t->columns(); ++c) out.push_back(t->cell(r, c).text());
        return out;
    }
    // Binary mode keeps the carriage returns, so the export test can check for "\r\n" line ends.
    static std::string file_text(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(DataTableTypedTest, ASecondDTAsksBeforeClearing) {
    run("DT");
    ASSERT_NE(get_data_table(), nullptr);
    EXPECT_EQ(row(0), (Strings{"ID", "PPM", "Mult", "#Hs", "J", "Assign"}));
    run("DT cell 1 1 7.26");
    // The answer is queued before the command that opens the box. No must leave 7.26 in place, and
    // Yes further down must empty the cell.
    headless::answer_box_containing("Do you really want to clear the current Data Table?", ID_NO);
    run("DataTable");
    EXPECT_EQ(row(1)[1], "7.26");
    headless::answer_box_containing("Do you really want to clear the current Data Table?", ID_YES);
    run("SUMMARY");
    EXPECT_EQ(row(1)[1], "");
}

// The cases share one table and depend on their order: "DT show" must run before any DT, and the
// last insertrow shifts the rows that are checked after the loop.
TEST_F(DataTableTypedTest, SubWordsAndTheirReplies) {
    struct Case {
        const char* command;
        const char* reply;  // appended to the line, or null
    } cases[] = {
        {"DT show", "    ERROR No current Data Table for this operation."},
        {"DT", nullptr},
        {"DT cell 1 1 12345678901234567890", nullptr},
        {"DT CELL 3 1 x", " ??? - Usage: DT cell row# column# contents"},
        {"DT columnwidth 6 20", "   ERROR Illegal Column Index"},
        {"DT columnwidth", "   ERROR Need a index to modify"},
        {"DT columnwidth 2", "  --  ERROR Need a size for Column 2"},
        {"DT columnwidth 2 0", "   ERROR Column Size of zero or negative is not allowed"},
        {"DT deleterow", "   ERROR Need a row number to delete"},
        {"DT insertrow 9", " Illegal number for BEFORE"},
        {"DT ppmdecimals -1", "    ERROR -- Illegal PPM format."},
        {"DT frobnicate", "  Unrecognized argument"},
        {"DT insertrow", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const std::string line = run(c.command);
        EXPECT_EQ(line, c.reply ? ">" + std::string(c.command) + c.reply : ">" + std::string(c.command));
    }
    // The text was typed into row 1 and moved to row 2 by insertrow; of its 20 digits the cell
    // kept the first 12.
    EXPECT_EQ(row(2)[1], "123456789012");
    EXPECT_EQ(row(1)[0], "...") << "insertrow puts the new row under the header";
}

TEST_F(DataTableTypedTest, JournalTextOnTheClipboard) {
    run("DT");
    // With row 2 gone, row 1 is the only data row, so the journal text holds a single signal.
    run("DT deleterow 2");
    for (const char* cell :
         {"DT cell 1 1 7.26", "DT cell 1 2 d", "DT cell 1 3 1", "DT cell 1 4 8.0", "DT cell 1 5 H-1"})
        run(cell);
    EXPECT_EQ(run("DT HACS"), ">DT HACS  ACS-formatted output copied to clipboard");
    std::string text;
    ASSERT_TRUE(clipboard_get_text(&text));
    // The assignment from column 5 comes first inside the brackets, and the proton count 1 from
    // column 3 comes last as 1H.
    EXPECT_EQ(text, "1H NMR: (400.1 MHz, CDCl3) delta 7.26 (H-1, d, J = 8.0 Hz, 1H);");
}

TEST_F(DataTableTypedTest, ExportAndImport) {
    run("DT");
    run("DT cell 1 5 H-1");
    const std::string csv = std::string(data_dir) + "table.csv";
    headless::answer_save_file(csv);
    run("DT export csv");
    EXPECT_EQ(file_text(csv).substr(0, 11), "\"ID\",\"PPM\",");
    // Cells without text are exported as a quoted blank, not as an empty pair of quotes.
    EXPECT_NE(file_text(csv).find("\"1\",\" \",\" \",\" \",\" \",\"H-1\"\r\n"), std::string::npos);

    const std::string tab = std::string(data_dir) + "import.txt";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // import reads it.
    std::ofstream(tab) << "A\tB\tC\n1\t2\t3\n4\t5\t6\n";
    headless::answer_open_file(tab);
    run("DT import");
    ASSERT_NE(get_data_table(), nullptr);
    // The comparison covers the whole row, so the imported table has three columns in place of the
    // former six.
    EXPECT_EQ(row(2), (Strings{"4", "5", "6"}));
}

// Without peaks the user's table is kept and the command fails with the reason.
TEST_F(DataTableTypedTest, GetPeaksInOrder) {
    run("DT");
    run("DT cell 1 5 H-1");
    EXPECT_EQ(run("DT getpeaks"), ">DT getpeaks  Error -- Peak List is empty: the Data Table is kept.");
    ASSERT_NE(get_data_table(), nullptr);
    EXPECT_STREQ(get_data_table()->cell(1, 5).text(), "H-1");
    run("DT ppmorder up");
    EXPECT_EQ(get_ppm_order_up(), 1);
}

// A click inside a drawn cell makes it current; the arrows move from there.
TEST_F(DataTableTypedTest, MouseAndArrowsOnTheTable) {
    run("DT");
    redraw_after_command(hWndMain);
    ASSERT_TRUE(settle());
    const TextString& target = get_data_table()->cell(2, 3);
    // The cell's rectangle is filled in by drawing, hence the redraw and settle before it; an
    // empty one would give no point to click.
    ASSERT_LT(target.left, target.right);
    // Cell rectangles do not include the toolbar, but mouse positions do, so its height is added
    // to y.
    headless::mouse(MSG_LBUTTON_DOWN, (target.left + target.right) / 2,
                    (target.top + target.bottom) / 2 + toolbar_height, MOUSE_LBUTTON);
    headless::mouse(MSG_LBUTTON_UP, (target.left + target.right) / 2,
                    (target.top + target.bottom) / 2 + toolbar_height);
    ASSERT_TRUE(settle());
    // The current row and column count from 1, unlike cell(): cell(2, 3) is row 3, column 4.
    EXPECT_EQ(get_data_table()->current_row(), 3);
    EXPECT_EQ(get_data_table()->current_column(), 4);
    headless::press(VKEY_LEFT);
    headless::press(VKEY_UP);
    headless::press(VKEY_UP);
    headless::press(VKEY_UP);
    ASSERT_TRUE(settle());
    // Three steps up from row 3 would reach 0, but the cursor stops at row 1, the header.
    EXPECT_EQ(get_data_table()->current_row(), 1);
    EXPECT_EQ(get_data_table()->current_column(), 3);
}

// Keys 1 and D of the read-out cursor fill the current cell; L makes a note of the coupling.
TEST_F(DataTableTypedTest, ReadOutKeysFillTheCurrentCell) {
    run("DT");
    set_two_letter_mode(1);
    // Counted from 1, row 2 and column 2 are the cell that row(1)[1] reads below.
    get_data_table()->set_current_row(2);
    get_data_table()->set_current_column(2);
    format_cursor1_ppm(7.2612);
    format_J_value(8.04);
    cursor_mode = 1;
    type("1");
    // The mode is set again so that D does not depend on what key 1 left in it.
    cursor_mode = 1;
    type("D");
    // Key 1 enters 7.2612 as 7.26, and D appends 8.04 as 8.0 after a comma instead of replacing
    // the text.
    EXPECT_EQ(row(1)[1], "7.26, 8.0");
    EXPECT_EQ(get_J_text(), "");
}

// "DT cell" cuts its text at 12 characters, while the editor stores all 25 of these. Control 1360
// holds the text and 1361 the column width.
TEST_F(DataTableTypedTest, CellEditorTakesTheTextWhole) {
    run("DT");
    headless::script_dialog("DataTable", "set 1360 \"a text longer than twelve\"; set 1361 \"30\"; click 1");
    run("DT edit 1 5");
    EXPECT_EQ(row(1)[5], "a text longer than twelve");
    EXPECT_EQ(get_data_table()->width(5), 30);
    // Button 2 cancels, so both the text and the width of 30 from the first pass must survive.
    headless::script_dialog("DataTable", "set 1360 \"gone\"; set 1361 \"40\"; click 2");
    run("DT edit 1 5");
    EXPECT_EQ(row(1)[5], "a text longer than twelve");
    EXPECT_EQ(get_data_table()->width(5), 30);
}

}  // namespace
