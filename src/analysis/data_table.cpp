/*
 * Holds one current grid behind a single pointer, fills it from a default layout, the peak list or
 * a tab-separated file, and turns it into plain rows, journal sentences or a file. New tables come
 * from replace_table, which drops the old one first, so an empty peak list or an unsuitable file
 * is turned down before that call. Cursor and J readings take a second path: they are formatted
 * into waiting texts, and a later call moves them into the grid's current cell.
 */
#include "analysis/data_table.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "analysis/peak_list.h"
#include "data/c_locale.h"
#include "data/dataset.h"
#include "data/path_util.h"
#include "data/replacing_file.h"
#include "data/units.h"

char data_table_path[PATH_SIZE] = "DataTable.txt";
char data_table_file_name[PATH_SIZE] = "DataTable.txt";

namespace {

TableGrid* table = nullptr;
int ppm_decimals = 2;
int ppm_order_up = 0;
// The texts are made when first used, so that a start-up writes nothing here.
std::string& cursor_text(int i) {
    static std::string texts[2];
    return texts[i];
}
std::string& J_text() {
    static std::string text;
    return text;
}

constexpr int IMPORT_LINE = 512;

// A column beyond the grid reads as empty, but the row is not checked: the caller must keep it
// below rows().
const char* cell_text(const TableGrid& t, int row, int column) {
    return column < t.columns() ? t.cell(row, column).text() : "";
}

// `text` put into a cell through the width cut.
int set_cut(TableGrid& t, int row, int column, const std::string& text) {
    // set_cell is handed a writable, terminated buffer, hence the copy with its own '\0'.
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    return t.set_cell(row, column, copy.data());
}

// The old table is gone before the new one is made, so a null result leaves no table at all.
TableGrid* replace_table(int rows, int columns) {
    clear_data_table();
    table = new_table(rows, columns);
    return table;
}

// The spectrometer frequency of dimension 1, as the journal texts give it.
std::string frequency_text() {
    c_numeric_scope numbers;
    char text[64];
    std::snprintf(text, sizeof text, "%4.1f MHz, ", double(headerA.frequency[0]));
    return text;
}

}  // namespace

TableGrid* get_data_table() {
    return table;
}

int is_data_table_shown() {
    return table && table->show ? 1 : 0;
}

TableGrid* make_default_data_table() {
    TableGrid* t = replace_table(3, 6);
    if (!t) return nullptr;
    const char* header[] = {"ID", "PPM", "Mult", "#Hs", "J", "Assign"};
    // The loop also stops at the grid's own column count, so a narrower grid than asked for is not
    // written past its edge.
    for (int c = 0; c < t->columns() && c < 6; ++c) t->cell(0, c).assign(header[c]);
    if (t->rows() == 3) {
        t->cell(1, 0).assign("1");
        t->cell(2, 0).assign("2");
    }
    t->set_width(0, 6);
    t->show = 1;
    return t;
}

void clear_data_table() {
    if (table) remove_table(table);
    // The pointer is emptied with the table, since every other function takes a non-null pointer
    // for a live grid.
    table = nullptr;
}

int get_ppm_decimals() {
    return ppm_decimals;
}

void set_ppm_decimals(int n) {
    // Stored as given; the upper limit is applied in format_ppm.
    ppm_decimals = n;
}

int get_ppm_order_up() {
    return ppm_order_up;
}

void set_ppm_order_up(int up) {
    ppm_order_up = up ? 1 : 0;
}

std::string format_ppm(double value) {
    c_numeric_scope numbers;
    char text[128];
    // With 2 decimals 7.256 becomes "7.26". More than 40 decimals are cut to 40; a negative count
    // reaches printf, which treats it as no precision given and prints six.
    std::snprintf(text, sizeof text, "%.*f", std::min(ppm_decimals, 40), value);
    return text;
}

int DT_cell(int row, int column, const char* contents) {
    if (!table || row < 0 || row >= table->rows() || column < 0 || column >= table->columns()) return 0;
    set_cut(*table, row, column, contents ? contents : "");
    return 1;
}

std::string data_table_text() {
    std::string text;
    if (!table) return text;
    for (int r = 0; r < table->rows(); ++r) {
        for (int c = 0; c < table->columns(); ++c) {
            // The TAB goes before each cell but the first, so a row of three cells holds two TABs
            // and none at its end.
            if (c > 0) text += '\t';
            text += table->cell(r, c).text();
        }
        text += "\r\n";
    }
    return text;
}

int HACS_text(std::string* text) {
    if (!table) {
        *text = "  Error -- Create Data Table first";
        return 0;
    }
    // Columns 1 to 5 are read below, so at least six are needed.
    if (table->columns() <= 5) {
        *text = "  Error -- Data Table does not include required columns";
        return 0;
    }
    // The sentence is built aside and handed over at the end. Row 0 is the header row and is left
    // out.
    std::string out = "1H NMR: (" + frequency_text() + headerA.solvent + ") delta ";
    for (int r = 1; r < table->rows(); ++r) {
        if (r > 1) out += ", ";
        const std::string shift = cell_text(*table, r, 1), mult = cell_text(*table, r, 2),
                          protons = cell_text(*table, r, 3), J = cell_text(*table, r, 4),
                          assign = cell_text(*table, r, 5);
        // The parts follow the journal's order, not the columns': shift 7.26, mult "d", protons
        // "2", J "8.0" and assign "H-1" give "7.26 (H-1, d, J = 8.0 Hz, 2H)". An empty part drops
        // out together with its comma.
        out += shift + " (";
        if (!assign.empty()) out += assign + ", ";
        if (!mult.empty()) out += mult + ", ";
        if (!J.empty()) out += "J = " + J + " Hz, ";
        if (!protons.empty()) out += protons + "H";
        out += ")";
    }
    *text = out + ";";
    return 1;
}

int CACS_text(std::string* text) {
    if (!table) {
        *text = "  Error -- Create Data Table first";
        return 0;
    }
    // Shift and note are columns 1 and 2, so three columns are enough here.
    if (table->columns() <= 2) {
        *text = "  Error -- Data Table does not include required columns";
        return 0;
    }
    std::string out = "13C NMR: (" + frequency_text() + headerA.solvent + ") delta ";
    for (int r = 1; r < table->rows(); ++r) {
        if (r > 1) out += ", ";
        out += cell_text(*table, r, 1);
        const std::string note = cell_text(*table, r, 2);
        // Shift 128.5 with the note "C-2" gives "128.5 (C-2)"; without a note the brackets are
        // left out too.
        if (!note.empty()) out += " (" + note + ")";
    }
    *text = out + ";";
    return 1;
}

int data_table_from_peaks(int up) {
    // Without peaks the user's table stays: an empty one in its place would lose it for nothing.
    const int count = count_peaks();
    if (count <= 0) return -1;
    // The grid starts with the header row alone and grows by one row a peak, so row k holds the
    // number k.
    TableGrid* t = replace_table(1, 4);
    if (!t) return 0;
    t->show = 1;
    const char* header[] = {"ID", "PPM", "Mul", "Comment"};
    for (int c = 0; c < 4 && c < t->columns(); ++c) t->cell(0, c).assign(header[c]);
    for (int k = 1; k <= count; ++k) {
        // A failure here comes after the old table was replaced; the rows added so far remain.
        if (!t->append_row()) return 0;
        // With three peaks and `up` set, rows 1, 2, 3 take peaks 2, 1, 0; otherwise 0, 1, 2. The
        // ID column counts from 1 either way.
        const int peak = up ? count - k : k - 1;
        const double ppm = hz_to_ppm(headerA, 0, get_peak_x_hz(peak));
        set_cut(*t, k, 0, std::to_string(k));
        set_cut(*t, k, 1, format_ppm(ppm));
    }
    return 1;
}

outcome write_data_table_file(const char* path, int comma) {
    if (!table || !path)
        return outcome::failed("DT export: there is no Data Table to write.", told_by::status);
    replacing_file file(path, user_file::data_table);
    std::FILE* f = file.open();
    if (!f) return warn_not_written(nullptr, file, "Could not open File: %s", path);
    std::string out;
    for (int r = 0; r < table->rows(); ++r) {
        for (int c = 0; c < table->columns(); ++c) {
            const char* text = table->cell(r, c).text();
            // An empty cell must become a blank because the reader's strtok_r takes neighbouring
            // TABs as one separator: without it, the cells after an empty one would move a column
            // to the left on reading back.
            const std::string cell = *text ? text : " ";
            if (comma)
                out += (c > 0 ? ",\"" : "\"") + cell + "\"";
            else
                out += (c > 0 ? "\t" : "") + cell;
        }
        out += "\r\n";
    }
    // A short write skips the commit, so an incomplete text is not committed.
    if (std::fwrite(out.data(), 1, out.size(), f) != out.size() || !file.commit())
        return outcome::failed(std::string("DT export: ") + path + " could not be written.", told_by::status);
    return outcome::done();
}

int read_data_table_file(const char* path) {
    // Only read: a table the user may not change can still be imported.
    std::FILE* f = open_for_reading(path);
    if (!f) return 0;
    // A first pass over the file finds the grid's size. Two TABs in the first line make three
    // columns.
    int columns = 1, c = 0;
    for (c = std::getc(f); c != EOF && c != '\n' && c != 0xFF; c = std::getc(f))
        if (c == '\t') ++columns;
    // Tested before replace_table, so a file without a TAB or a line end in its first line leaves
    // the current table alone.
    if (c != '\n' || columns == 1) {
        std::fclose(f);
        return 0;
    }
    // The first line is already consumed, so the count starts at 1 and each further line end adds
    // a row.
    int rows = 1;
    for (c = std::getc(f); c != EOF && c != 0 && c != 0xFF; c = std::getc(f))
        if (c == '\n') ++rows;
    // The counting used up the file; the cells are read in a second pass from the start.
    std::rewind(f);
    TableGrid* t = replace_table(rows, columns);
    if (!t) {
        std::fclose(f);
        return 0;
    }
    TextString line;
    for (int r = 0; r < t->rows(); ++r) {
        const int got = line.read_line(f, IMPORT_LINE);
        // strtok_r writes into what it splits, so it works on a copy, taken with its terminator.
        std::vector<char> text(line.text(), line.text() + line.length() + 1);
        char* save = nullptr;
        int k = 0;
        // CR and LF are separators as well, which keeps the line end out of the last cell. Fields
        // beyond the last column are dropped.
        for (char* field = strtok_r(text.data(), "\t\r\n", &save); field && k < t->columns();
             field = strtok_r(nullptr, "\t\r\n", &save))
            t->set_cell(r, k++, field);
        // The file ended: rows counted beyond its last line stay empty.
        if (got < 0) break;
    }
    t->show = 1;
    // Set after the cells are filled, so the six-character width was not in force while column 0
    // was being cut.
    t->set_width(0, 6);
    std::fclose(f);
    return 1;
}

// ---- The two-cursor read-out ------------------------------------------------------------------------

void format_cursor1_ppm(double ppm) {
    cursor_text(0) = format_ppm(ppm);
}

void format_cursor2_ppm(double ppm) {
    cursor_text(1) = format_ppm(ppm);
}

void format_J_value(double hz) {
    c_numeric_scope numbers;
    char text[64];
    // The distance carries a sign that depends on the cursors' order; the coupling is its size, so
    // -7.2 gives "7.2".
    const double v = hz < 0 ? -hz : hz;
    std::snprintf(text, sizeof text, v > 10 ? "%4.1f" : "%3.1f", v);
    J_text() = text;
}

const std::string& get_J_text() {
    return J_text();
}

void clear_J_text() {
    J_text().clear();
}

int cursor_ppm_to_cell(int cursor) {
    if (!table || table->rows() < 1 || cursor < 1 || cursor > 2) return 0;
    // Replaces what the cell held, unlike J_to_cell, which collects several values in one cell.
    table->cell(table->current_row_index(), table->current_column_index())
        .assign(cursor_text(cursor - 1).c_str());
    return 1;
}

int J_to_cell() {
    if (!table || table->rows() < 1) return 0;
    TextString& cell = table->cell(table->current_row_index(), table->current_column_index());
    // A cell with "7.5" and a waiting "2.1" becomes "7.5, 2.1".
    if (cell.length() > 0) cell.append(", ");
    cell.append(J_text().c_str());
    J_text().clear();
    return 1;
}

void reset_data_table_state() {
    clear_data_table();
    free_tables();
    ppm_decimals = 2;
    ppm_order_up = 0;
    cursor_text(0).clear();
    cursor_text(1).clear();
    J_text().clear();
    for (char* name : {data_table_path, data_table_file_name}) {
        // The whole buffer is zeroed first, so nothing of a longer earlier path stays behind the
        // new terminator.
        std::fill(name, name + PATH_SIZE, '\0');
        std::snprintf(name, PATH_SIZE, "%s", "DataTable.txt");
    }
}
