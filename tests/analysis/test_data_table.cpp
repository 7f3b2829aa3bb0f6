// Text cells, table grids and the data table: lines read into a cell, the grid's shape changes
// and current cell, and the table's cells, journal texts, peaks and tab/comma files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/data_table.h"
#include "analysis/peak_list.h"
#include "analysis/table_grid.h"
#include "data/dataset.h"
#include "support/recording_services.h"
#include "support/temp_dir.h"

namespace {

using Strings = std::vector<std::string>;

// Gathers a whole row so that one comparison checks the column count together with the texts.
Strings row_of(const TableGrid& t, int r) {
    Strings out;
    for (int c = 0; c < t.columns(); ++c) out.push_back(t.cell(r, c).text());
    return out;
}

// The file is rewound so that reading starts at its first byte; the caller closes it, which also
// deletes it.
std::FILE* file_holding(const std::string& text) {
    std::FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    return f;
}

TEST(TextString, ReadLineSkipsEmptyLinesAndReportsTheEnd) {
    std::FILE* f = file_holding("a\n\n\nb");
    TextString s;
    EXPECT_EQ(s.read_line(f, 512), 1);
    EXPECT_STREQ(s.text(), "a");
    // The last line has no LF, so the result is -1 although "b" was read: a caller has to use the
    // text before it stops on -1.
    EXPECT_EQ(s.read_line(f, 512), -1);
    EXPECT_STREQ(s.text(), "b");
    EXPECT_EQ(s.read_line(f, 512), -1);
    std::fclose(f);

    // Control bytes go, tabs stay; a long line is cut and its rest is the next line; an empty
    // line is one LF.
    f = file_holding("x\x01\ty\x7fz\r\n\nabcdefgh\n");
    EXPECT_EQ(s.read_line(f, 512), 4);
    EXPECT_STREQ(s.text(), "x\tyz");
    // The limit is one more than the characters kept: 4 gives "abc".
    EXPECT_EQ(s.read_line(f, 4), 3);
    EXPECT_STREQ(s.text(), "abc");
    EXPECT_EQ(s.read_line(f, 512), 5);
    EXPECT_STREQ(s.text(), "defgh");
    std::fclose(f);
    f = file_holding("\n\nq\n");
    EXPECT_EQ(s.read_line(f, 512), 1);
    EXPECT_STREQ(s.text(), "\n");
    std::fclose(f);
}

TEST(TextString, AssignAndAppend) {
    // A null pointer makes an empty text.
    TextString s(nullptr);
    EXPECT_STREQ(s.text(), "");
    EXPECT_EQ(s.assign("abc"), 1);
    EXPECT_EQ(s.append(", d"), 1);
    EXPECT_STREQ(s.text(), "abc, d");
    EXPECT_EQ(s.length(), 6);
}

TEST(TableGrid, ShapeChanges) {
    // A grid has at least one cell: sizes of 0 are raised to 1, and the last row or column cannot
    // be deleted.
    TableGrid empty(0, 0);
    EXPECT_EQ(empty.rows(), 1);
    EXPECT_EQ(empty.columns(), 1);

    TableGrid t(3, 3);
    t.cell(0, 0).assign("a");
    t.cell(1, 0).assign("b");
    t.cell(0, 2).assign("c");
    t.set_width(2, 7);
    // An appended row gets its own index as the text of its first cell, here 3, whereas an
    // inserted row gets "...".
    ASSERT_EQ(t.append_row(), 1);
    EXPECT_EQ(row_of(t, 3), (Strings{"3", "", ""}));
    ASSERT_EQ(t.insert_row(0), 1);
    EXPECT_EQ(row_of(t, 0), (Strings{"...", "", ""}));
    EXPECT_EQ(row_of(t, 1), (Strings{"a", "", "c"}));
    EXPECT_EQ(t.insert_row(t.rows()), 0);
    // The argument 1 puts the new column at index 0: row 1 goes from a, empty, c to empty, a,
    // empty, c. The widths move along, so the 7 set for column 2 is found at column 3.
    ASSERT_EQ(t.insert_column(1), 1);
    EXPECT_EQ(row_of(t, 1), (Strings{"", "a", "", "c"}));
    EXPECT_STREQ(t.cell(0, 0).text(), "...");
    EXPECT_EQ(t.width(0), 16);
    EXPECT_EQ(t.width(3), 7);
    // Both ends are refused; a column after the last one comes from append_column, as a last row
    // comes from append_row.
    EXPECT_EQ(t.insert_column(0), 0);
    EXPECT_EQ(t.insert_column(t.columns()), 0);
    ASSERT_EQ(t.append_column(), 1);
    EXPECT_EQ(t.width(4), 7);
    EXPECT_STREQ(t.cell(0, 4).text(), "...");
    ASSERT_EQ(t.delete_column(0), 1);
    EXPECT_EQ(row_of(t, 1), (Strings{"a", "", "c", ""}));
    ASSERT_EQ(t.delete_row(1), 1);
    EXPECT_EQ(row_of(t, 1), (Strings{"b", "", "", ""}));

    TableGrid one(1, 1);
    EXPECT_EQ(one.delete_row(0), 0);
    EXPECT_EQ(one.delete_column(0), 0);
}

TEST(TableGrid, CellsAndTheCurrentCell) {
    TableGrid t(3, 2);
    char long_text[] = "12345678901234567890";
    // set_cell cuts the text to 12 characters, while assign on the cell itself keeps all 20.
    t.set_cell(1, 1, long_text);
    EXPECT_STREQ(t.cell(1, 1).text(), "123456789012");
    t.cell(1, 0).assign("12345678901234567890");
    EXPECT_EQ(t.cell(1, 0).length(), 20);

    // The current row and column count from 1, unlike the cell indices. A move is clamped, 2 - 5
    // giving 1 and 1 + 99 giving 3, but setting a column outside the grid is refused and changes
    // nothing.
    t.set_current_row(2);
    t.move_current_row(-5);
    EXPECT_EQ(t.current_row(), 1);
    t.move_current_row(99);
    EXPECT_EQ(t.current_row(), 3);
    EXPECT_EQ(t.set_current_column(3), 0);
    EXPECT_EQ(t.current_column(), 1);
    // Index 2 is the third row, which is the current one, so the current row falls from 3 to 2.
    t.delete_row(2);
    EXPECT_EQ(t.current_row(), 2) << "held within the rows left";
}

class DataTableTest : public kavo_test::TempDirTest {
   protected:
    // The table, the peak list and headerA are shared by all tests. The frequency and solvent set
    // here appear in the journal texts, and the frequency also turns peak positions from Hz into
    // ppm.
    void SetUp() override {
        TempDirTest::SetUp();
        reset_data_table_state();
        clear_peak_list();
        headerA = cdff_header{};
        headerA.frequency[0] = 400.1f;
        std::snprintf(headerA.solvent, sizeof headerA.solvent, "%s", "CDCl3");
    }
    void TearDown() override {
        reset_data_table_state();
        clear_peak_list();
        headerA = cdff_header{};
        TempDirTest::TearDown();
    }
    static std::string text_of(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(DataTableTest, TheDefaultTable) {
    TableGrid* t = make_default_data_table();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows(), 3);
    EXPECT_EQ(row_of(*t, 0), (Strings{"ID", "PPM", "Mult", "#Hs", "J", "Assign"}));
    EXPECT_EQ(row_of(*t, 2), (Strings{"2", "", "", "", "", ""}));
    EXPECT_EQ(t->width(0), 6);
    EXPECT_EQ(t->width(1), 12);
    EXPECT_EQ(is_data_table_shown(), 1);
    EXPECT_EQ(DT_cell(1, 1, "7.26"), 1);
    EXPECT_STREQ(t->cell(1, 1).text(), "7.26");
    // A null text empties the cell; row 3 and column 6 are each one past the end and are refused.
    EXPECT_EQ(DT_cell(1, 1, nullptr), 1);
    EXPECT_STREQ(t->cell(1, 1).text(), "");
    EXPECT_EQ(DT_cell(3, 1, "x"), 0);
    EXPECT_EQ(DT_cell(1, 6, "x"), 0);
}

TEST_F(DataTableTest, JournalTexts) {
    TableGrid* t = make_default_data_table();
    // Only the heading and one data row remain, so the expected text holds a single peak.
    t->delete_row(2);
    const char* cells[] = {"1", "7.26", "d", "1", "8.0", "H-1"};
    for (int c = 0; c < 6; ++c) t->cell(1, c).assign(cells[c]);
    std::string text;
    ASSERT_EQ(HACS_text(&text), 1);
    // The order differs from the columns: assignment, multiplicity, coupling, then proton count.
    // The carbon text made from the same row has the multiplicity alone in its brackets.
    EXPECT_EQ(text, "1H NMR: (400.1 MHz, CDCl3) delta 7.26 (H-1, d, J = 8.0 Hz, 1H);");
    ASSERT_EQ(CACS_text(&text), 1);
    EXPECT_EQ(text, "13C NMR: (400.1 MHz, CDCl3) delta 7.26 (d);");
    for (int c = 2; c < 6; ++c) t->cell(1, c).assign("");
    t->append_row();
    t->cell(2, 1).assign("3.5");
    ASSERT_EQ(HACS_text(&text), 1);
    // Empty cells drop out of the brackets, but the brackets stay, and the peaks are joined by a
    // comma.
    EXPECT_EQ(text, "1H NMR: (400.1 MHz, CDCl3) delta 7.26 (), 3.5 ();");

    // Without the Assign column the call returns 0 and the message takes the place of the text.
    t->delete_column(5);
    EXPECT_EQ(HACS_text(&text), 0);
    EXPECT_EQ(text, "  Error -- Data Table does not include required columns");
    clear_data_table();
    EXPECT_EQ(CACS_text(&text), 0);
    EXPECT_EQ(text, "  Error -- Create Data Table first");
}

TEST_F(DataTableTest, RowsFromThePeaks) {
    // Without peaks the user's table is kept as it is.
    TableGrid* kept = make_default_data_table();
    kept->cell(1, 5).assign("H-1");
    EXPECT_EQ(data_table_from_peaks(0), -1);
    ASSERT_EQ(get_data_table(), kept);
    EXPECT_STREQ(get_data_table()->cell(1, 5).text(), "H-1");
    // Divided by 400.1 MHz these are 7.26, 3.00 and 1.00 ppm.
    for (float hz : {2904.7f, 1200.4f, 400.1f}) {
        current_peak = current_peak_values{};
        current_peak.x_hz = current_peak.x_point_hz = hz;
        ASSERT_EQ(add_peak(1), 1);
    }
    struct Case {
        int up;
        Strings first, last;
    } cases[] = {
        {0, {"1", "7.26", "", ""}, {"3", "1.00", "", ""}},
        {1, {"1", "1.00", "", ""}, {"3", "7.26", "", ""}},
    };
    // With 0 the highest ppm comes first, with 1 the lowest; the IDs run from 1 in table order
    // either way.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.up);
        ASSERT_EQ(data_table_from_peaks(c.up), 1);
        const TableGrid& t = *get_data_table();
        ASSERT_EQ(t.rows(), 4);
        EXPECT_EQ(row_of(t, 0), (Strings{"ID", "PPM", "Mul", "Comment"}));
        EXPECT_EQ(row_of(t, 1), c.first);
        EXPECT_EQ(row_of(t, 3), c.last);
    }
}

TEST_F(DataTableTest, FilesOutAndIn) {
    TableGrid* t = make_default_data_table();
    t->cell(1, 1).assign("7.26");
    t->cell(1, 5).assign("a \"q\"");
    const std::string tab = path("t.txt"), csv = path("t.csv");
    ASSERT_TRUE(write_data_table_file(tab.c_str(), 0).ok());
    ASSERT_TRUE(write_data_table_file(csv.c_str(), 1).ok());
    // Empty cells are written as one blank in both formats, and each row ends in CR LF.
    const std::string tab_rows = "ID\tPPM\tMult\t#Hs\tJ\tAssign\r\n1\t7.26\t \t \t \ta \"q\"\r\n";
    const std::string csv_rows =
        "\"ID\",\"PPM\",\"Mult\",\"#Hs\",\"J\",\"Assign\"\r\n\"1\",\"7.26\",\" \",\" \",\" \",\"a "
        "\"q\"\"\r\n";
    EXPECT_EQ(text_of(tab).substr(0, tab_rows.size()), tab_rows);
    EXPECT_EQ(text_of(csv).substr(0, csv_rows.size()), csv_rows);

    // The tab file read back, even when it may not be written; blanks stand for the empty cells.
    ::chmod(tab.c_str(), 0444);
    // With the table cleared first, the cells checked below can only come from the file.
    clear_data_table();
    ASSERT_EQ(read_data_table_file(tab.c_str()), 1);
    t = get_data_table();
    ASSERT_EQ(t->rows(), 3);
    ASSERT_EQ(t->columns(), 6);
    EXPECT_EQ(row_of(*t, 1), (Strings{"1", "7.26", " ", " ", " ", "a \"q\""}));
    EXPECT_EQ(t->width(0), 6);
    EXPECT_EQ(is_data_table_shown(), 1);

    // No TAB in the first line: refused, the table kept.
    const std::string bad = path("bad.txt");
    std::ofstream(bad) << "just one field\nx\ty\n";
    EXPECT_EQ(read_data_table_file(bad.c_str()), 0);
    // The same pointer shows that a refused file does not replace the table.
    EXPECT_EQ(get_data_table(), t);
    // A last line without its LF is not counted.
    const std::string cut = path("cut.txt");
    std::ofstream(cut) << "a\tb\nc\td";
    ASSERT_EQ(read_data_table_file(cut.c_str()), 1);
    EXPECT_EQ(get_data_table()->rows(), 1);
}

TEST_F(DataTableTest, CursorTextsIntoTheCurrentCell) {
    TableGrid* t = make_default_data_table();
    // Row 2 and column 2, counted from 1, are cell(1, 1).
    t->set_current_row(2);
    t->set_current_column(2);
    set_ppm_decimals(3);
    format_cursor1_ppm(7.2612);
    // The coupling is shown without its sign and with one decimal, so -8.04 becomes 8.0.
    format_J_value(-8.04);
    ASSERT_EQ(cursor_ppm_to_cell(1), 1);
    EXPECT_STREQ(t->cell(1, 1).text(), "7.261");
    ASSERT_EQ(J_to_cell(), 1);
    // The coupling is added after the ppm value already in the cell, and the stored J text is then
    // emptied until the next value is formatted.
    EXPECT_STREQ(t->cell(1, 1).text(), "7.261, 8.0");
    EXPECT_EQ(get_J_text(), "");
    format_J_value(12.34);
    EXPECT_EQ(get_J_text(), "12.3");
}

}  // namespace
