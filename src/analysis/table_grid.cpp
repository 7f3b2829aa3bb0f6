/*
 * Keeps tables of text cells, with a width for each column and a current row and column, in one
 * linked list that owns them. A shape change builds a whole new table of copied texts and a new
 * width array; only when both exist does install swap them in and free the old ones, so a failure
 * to allocate either leaves the table as it was. Row and column arguments count from 0, except in
 * insert_column and the current-position setters, which count from 1.
 */
#include "analysis/table_grid.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "data/chained_list.h"

namespace {

// First table of the list, null when there is none.
TableGrid* head = nullptr;

// Used by insert_column only; append_column repeats the width of the last column instead.
constexpr int NEW_COLUMN_WIDTH = 16;
constexpr int DEFAULT_WIDTH = 12;

// The text must not be null. The copy comes from malloc, so it has to go back through free, as
// release does, and not through delete.
char* copy_of(const char* text) {
    const size_t n = std::strlen(text);
    auto* copy = static_cast<char*>(std::malloc(n + 1));
    if (copy) std::memcpy(copy, text, n + 1);
    return copy;
}

// The one-byte empty text; an allocation that fails leaves null, which text() never returns
// because the constructors and assign fall back to this static empty text.
char empty_text[1] = {'\0'};

// The static empty text did not come from malloc and must never reach free.
void release(char* text) {
    if (text && text != empty_text) std::free(text);
}

}  // namespace

// ---- TextString ---------------------------------------------------------------------------------

TextString::TextString() {
    // assign releases the previous text_, so the member has to be null before this call.
    assign("");
}

TextString::TextString(const char* text) {
    assign(text);
}

TextString::~TextString() {
    release(text_);
}

// Copies before releasing, so the source may be this string's own text. When memory is short the
// old text is lost: the string becomes empty and 0 is returned.
int TextString::assign(const char* text) {
    char* copy = copy_of(text ? text : "");
    release(text_);
    if (!copy) {
        text_ = empty_text;
        length_ = 0;
        return 0;
    }
    text_ = copy;
    length_ = static_cast<int32_t>(std::strlen(copy));
    return 1;
}

// Unlike assign, a failed append keeps the old text. Null counts as nothing to add and succeeds.
int TextString::append(const char* more) {
    if (!more) return 1;
    const size_t a = std::strlen(text_), b = std::strlen(more);
    auto* joined = static_cast<char*>(std::malloc(a + b + 1));
    if (!joined) return 0;
    std::memcpy(joined, text_, a);
    // The extra byte brings the terminator along.
    std::memcpy(joined + a, more, b + 1);
    release(text_);
    text_ = joined;
    length_ = static_cast<int32_t>(a + b);
    return 1;
}

// Stores at most n - 1 characters: with n = 5, "abcdefg" is read as "abcd" and then "efg". Returns
// the stored length, or -1 when the file ended first. A last line without a line end is therefore
// stored and still gives -1, whereas a call that starts at the end of the file leaves the text
// alone.
int TextString::read_line(std::FILE* file, int n) {
    if (!file || n < 1) return -1;
    // Kept as int, since a char could not tell EOF from a data byte.
    int c = std::getc(file);
    if (c == EOF) return -1;
    std::vector<char> line;
    bool ended = false;
    for (; c != EOF; c = std::getc(file)) {
        if (c == '\0' || c == '\n' || c == '\r') {
            ended = true;
            break;
        }
        // Other control characters are dropped and do not count towards the limit; bytes above 127
        // are kept.
        if ((c >= 32 && c != 127) || c == '\t') {
            // Tested only when one more character would be stored, so "abcd" plus a line end still
            // fits n = 5 and ends as a normal line.
            if (static_cast<int>(line.size()) >= n - 1) {
                std::ungetc(c, file);  // the rest is the next call's
                ended = true;
                break;
            }
            line.push_back(static_cast<char>(c));
        }
    }
    // An empty line is stored as a single newline, so its length is 1, not 0.
    if (line.empty()) line.push_back('\n');
    line.push_back('\0');
    // This takes the second half of a CR LF pair and any blank lines after it. After a cut at the
    // limit the first character read is the one just pushed back, so nothing is skipped.
    if (ended) {
        // Line ends and empty lines up to the next text.
        int next = std::getc(file);
        while (next == '\0' || next == '\n' || next == '\r') next = std::getc(file);
        if (next != EOF) std::ungetc(next, file);
    }
    assign(line.data());
    return ended ? length_ : -1;
}

// ---- TableGrid ------------------------------------------------------------------------------------

int32_t* TableGrid::new_widths(int columns) {
    // The widths are not initialised; each caller fills them before install.
    return new (std::nothrow) int32_t[static_cast<size_t>(columns)];
}

// Clears up after a shape change that got only one of its two allocations; either pointer may be
// null. The counts must be those cells was made with. The 0 is the caller's failure result.
int TableGrid::discard(TextString*** cells, int rows, int columns, int32_t* widths) {
    free_cells(cells, rows, columns);
    delete[] widths;
    return 0;
}

// The trailing parentheses set all pointers to null, which lets free_cells walk a table that is
// only partly built.
TextString*** TableGrid::new_cells(int rows, int columns) {
    auto*** cells = new (std::nothrow) TextString**[static_cast<size_t>(rows)]();
    if (!cells) return nullptr;
    for (int r = 0; r < rows; ++r) {
        cells[r] = new (std::nothrow) TextString*[static_cast<size_t>(columns)]();
        bool ok = cells[r] != nullptr;
        for (int c = 0; ok && c < columns; ++c)
            ok = (cells[r][c] = new (std::nothrow) TextString()) != nullptr;
        if (!ok) {
            // r + 1 includes the row that failed, which may be null or partly filled; later rows
            // have not been started.
            free_cells(cells, r + 1, columns);
            return nullptr;
        }
    }
    return cells;
}

void TableGrid::free_cells(TextString*** cells, int rows, int columns) {
    if (!cells) return;
    for (int r = 0; r < rows; ++r) {
        if (!cells[r]) continue;
        for (int c = 0; c < columns; ++c) delete cells[r][c];
        delete[] cells[r];
    }
    delete[] cells;
}

// Takes ownership of both arrays. The old cells are freed with the old counts, so these must be
// overwritten last. The current row and column are left alone.
void TableGrid::install(TextString*** cells, int rows, int columns, int32_t* widths) {
    free_cells(cells_, rows_, columns_);
    delete[] widths_;
    cells_ = cells;
    widths_ = widths;
    rows_ = rows;
    columns_ = columns;
}

// Sizes below 1 are raised to 1, so 0 x -3 gives a 1 x 1 table.
TableGrid::TableGrid(int rows, int columns) {
    rows = std::max(rows, 1);
    columns = std::max(columns, 1);
    TextString*** cells = new_cells(rows, columns);
    auto* widths = new (std::nothrow) int32_t[static_cast<size_t>(columns)];
    if (!cells || !widths) {
        // Short of memory: a 1 x 1 grid, or nothing drawable at all.
        free_cells(cells, rows, columns);
        delete[] widths;
        rows = columns = 1;
        cells = new_cells(1, 1);
        widths = new (std::nothrow) int32_t[1];
        if (!cells || !widths) {
            free_cells(cells, 1, 1);
            delete[] widths;
            cells = nullptr;
            widths = nullptr;
            // With zero counts the width loop below does not run, set_cell refuses every index,
            // and the shape changes stop at their test of cells_.
            rows = columns = 0;
        }
    }
    for (int c = 0; c < columns; ++c) widths[c] = DEFAULT_WIDTH;
    cells_ = cells;
    widths_ = widths;
    rows_ = rows;
    columns_ = columns;
}

TableGrid::~TableGrid() {
    free_cells(cells_, rows_, columns_);
    delete[] widths_;
}

// Cuts the caller's buffer itself, which must therefore be writable: at width 12 a text of 15
// characters gets its terminator at source[12]. A null source empties the cell, and a negative
// width means no cut.
int TableGrid::set_cell(int row, int column, char* source) {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return 0;
    const int width = widths_[column];
    if (source && width >= 0 && static_cast<int>(std::strlen(source)) > width) source[width] = '\0';
    return cells_[row][column]->assign(source);
}

namespace {

// Builds the new table of a shape change: row r of the new table takes row from_row(r) of the old
// (-1: a new row), column c from_column(c).
template <typename RowMap, typename ColumnMap>
TextString*** rebuild(TextString*** old, int rows, int columns, RowMap from_row, ColumnMap from_column,
                      TextString*** (*make)(int, int)) {
    // Texts are copied, not moved, so the old table stays whole until install frees it. Cells
    // without a source keep the empty text they were made with.
    TextString*** cells = make(rows, columns);
    if (!cells) return nullptr;
    for (int r = 0; r < rows; ++r) {
        const int o = from_row(r);
        if (o < 0) continue;
        for (int c = 0; c < columns; ++c) {
            const int oc = from_column(c);
            if (oc >= 0) cells[r][c]->assign(old[o][oc]->text());
        }
    }
    return cells;
}

}  // namespace

// The new row goes in front of row n. With 3 rows and n = 1, the new rows 0 to 3 come from old
// rows 0, none, 1 and 2. Adding after the last row is left to append_row.
int TableGrid::insert_row(int n) {
    if (!cells_ || n < 0 || n > rows_ - 1) return 0;
    TextString*** cells = rebuild(
        cells_, rows_ + 1, columns_, [n](int r) { return r < n    ? r
                                                         : r == n ? -1
                                                                  : r - 1; },
        [](int c) { return c; }, new_cells);
    int32_t* widths = new_widths(columns_);
    if (!cells || !widths) return discard(cells, rows_ + 1, columns_, widths);
    std::copy(widths_, widths_ + columns_, widths);
    cells[n][0]->assign("...");
    install(cells, rows_ + 1, columns_, widths);
    return 1;
}

// Here n counts from 1: with 4 columns and n = 2, at is 1 and the new columns come from old
// columns 0, none, 1, 2 and 3.
int TableGrid::insert_column(int n) {
    if (!cells_ || n < 1 || n > columns_ - 1) return 0;
    const int at = n - 1;
    TextString*** cells = rebuild(
        cells_, rows_, columns_ + 1, [](int r) { return r; },
        [at](int c) { return c < at    ? c
                             : c == at ? -1
                                       : c - 1; }, new_cells);
    int32_t* widths = new_widths(columns_ + 1);
    if (!cells || !widths) return discard(cells, rows_, columns_ + 1, widths);
    // Follows the same mapping as the cells, so each width stays with its column.
    for (int c = 0; c <= columns_; ++c)
        widths[c] = c < at ? widths_[c] : c == at ? NEW_COLUMN_WIDTH : widths_[c - 1];
    cells[0][at]->assign("...");
    install(cells, rows_, columns_ + 1, widths);
    return 1;
}

int TableGrid::append_row() {
    if (!cells_) return 0;
    const int old_rows = rows_;
    TextString*** cells = rebuild(
        cells_, rows_ + 1, columns_, [old_rows](int r) { return r < old_rows ? r : -1; },
        [](int c) { return c; }, new_cells);
    int32_t* widths = new_widths(columns_);
    if (!cells || !widths) return discard(cells, rows_ + 1, columns_, widths);
    std::copy(widths_, widths_ + columns_, widths);
    char number[16];
    // The new row is labelled with its own index from 0: a table of 3 rows gets "3".
    std::snprintf(number, sizeof number, "%d", old_rows);
    cells[old_rows][0]->assign(number);
    install(cells, rows_ + 1, columns_, widths);
    return 1;
}

int TableGrid::append_column() {
    if (!cells_) return 0;
    const int old_columns = columns_;
    TextString*** cells = rebuild(
        cells_, rows_, columns_ + 1, [](int r) { return r; },
        [old_columns](int c) { return c < old_columns ? c : -1; }, new_cells);
    int32_t* widths = new_widths(columns_ + 1);
    if (!cells || !widths) return discard(cells, rows_, columns_ + 1, widths);
    std::copy(widths_, widths_ + columns_, widths);
    // A table with cells has at least one column, so the index is never -1.
    widths[old_columns] = widths_[old_columns - 1];
    cells[0][old_columns]->assign("...");
    install(cells, rows_, columns_ + 1, widths);
    return 1;
}

// The last remaining row cannot be deleted. With 4 rows and n = 1, the new rows come from old rows
// 0, 2 and 3.
int TableGrid::delete_row(int n) {
    if (!cells_ || rows_ <= 1 || n < 0 || n > rows_ - 1) return 0;
    TextString*** cells = rebuild(
        cells_, rows_ - 1, columns_, [n](int r) { return r < n ? r : r + 1; }, [](int c) { return c; },
        new_cells);
    int32_t* widths = new_widths(columns_);
    if (!cells || !widths) return discard(cells, rows_ - 1, columns_, widths);
    std::copy(widths_, widths_ + columns_, widths);
    install(cells, rows_ - 1, columns_, widths);
    // install has already lowered rows_, so a current row of 4 in a table cut from 4 rows to 3
    // becomes 3. Deleting an earlier row does not shift the number otherwise.
    if (current_row_ > rows_) current_row_ = rows_;
    return 1;
}

int TableGrid::delete_column(int n) {
    if (!cells_ || columns_ <= 1 || n < 0 || n > columns_ - 1) return 0;
    TextString*** cells = rebuild(
        cells_, rows_, columns_ - 1, [](int r) { return r; }, [n](int c) { return c < n ? c : c + 1; },
        new_cells);
    int32_t* widths = new_widths(columns_ - 1);
    if (!cells || !widths) return discard(cells, rows_, columns_ - 1, widths);
    for (int c = 0; c < columns_ - 1; ++c) widths[c] = widths_[c < n ? c : c + 1];
    install(cells, rows_, columns_ - 1, widths);
    if (current_column_ > columns_) current_column_ = columns_;
    return 1;
}

// Turns the stored number, counted from 1, into a cell index: 3 gives 2. A number outside the
// table gives 0, the first row.
int TableGrid::current_row_index() const {
    return current_row_ >= 1 && current_row_ <= rows_ ? current_row_ - 1 : 0;
}

int TableGrid::current_column_index() const {
    return current_column_ >= 1 && current_column_ <= columns_ ? current_column_ - 1 : 0;
}

// Gives 0 only for a table without rows; otherwise a number out of range reads as 1.
int TableGrid::current_row() const {
    if (current_row_ >= 1 && current_row_ <= rows_) return current_row_;
    return rows_ > 0 ? 1 : 0;
}

int TableGrid::current_column() const {
    if (current_column_ >= 1 && current_column_ <= columns_) return current_column_;
    return columns_ > 0 ? 1 : 0;
}

int TableGrid::set_current_row(int row) {
    if (row < 1 || row > rows_) return 0;
    current_row_ = row;
    return 1;
}

int TableGrid::set_current_column(int column) {
    if (column < 1 || column > columns_) return 0;
    current_column_ = column;
    return 1;
}

void TableGrid::move_current_row(int d) {
    // With 5 rows, moving by 3 from row 4 stops at 5. The inner max keeps the upper bound from
    // falling below 1 in a table without rows, as std::clamp requires.
    current_row_ = std::clamp(current_row_ + d, 1, std::max(rows_, 1));
}

void TableGrid::move_current_column(int d) {
    current_column_ = std::clamp(current_column_ + d, 1, std::max(columns_, 1));
}

// ---- The list -------------------------------------------------------------------------------------

TableGrid* new_table(int rows, int columns) {
    // Null only when the object itself cannot be allocated; a table whose cells failed is still
    // listed, with zero rows and columns. The list keeps ownership of the returned pointer.
    auto* grid = new (std::nothrow) TableGrid(rows, columns);
    if (!grid) return nullptr;
    append_to_list(head, grid);
    return grid;
}

void remove_table(TableGrid* grid) {
    // p points at the link that leads to the current table, so the first table is unlinked like
    // any other. A pointer not in the list is neither followed nor deleted.
    for (TableGrid** p = &head; *p; p = &(*p)->next) {
        if (*p == grid) {
            *p = grid->next;
            delete grid;
            return;
        }
    }
}

void free_tables() {
    while (head) {
        // Read before the delete, which destroys the link. The loop ends with head null, ready for
        // new tables.
        TableGrid* next = head->next;
        delete head;
        head = next;
    }
}
