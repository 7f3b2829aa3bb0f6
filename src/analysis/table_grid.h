// Text cells and grids of them: the data table's building blocks. A TextString is a heap text
// that also remembers where it was last drawn as a cell; a TableGrid is rows x columns of them
// with a width in characters for each column, an origin as fractions of the drawing area, a show
// flag and a current cell. Every change of a grid's shape builds a new cell table and copies the
// texts across. The grids live in one list (`table_list`); the display draws them.
#pragma once

#include <cstdint>
#include <cstdio>

class TextString {
   public:
    TextString();
    explicit TextString(const char* text);
    ~TextString();
    TextString(const TextString&) = delete;
    TextString& operator=(const TextString&) = delete;

    const char* text() const { return text_; }
    int32_t length() const { return length_; }
    // The old text followed by `more`; 1, or 0 when memory is short (the old text stays).
    int append(const char* more);
    // A copy of `text` (null: ""); 1, or 0 when memory is short (the text is then "").
    int assign(const char* text);
    // One line of `file`, at most n - 1 characters: printable bytes and tabs kept, other control
    // bytes dropped; an empty line is one LF; the line ends that follow are passed over. The new
    // length, or -1 at the end of the file (what was read before it is kept).
    int read_line(std::FILE* file, int n);

    // Where the cell was drawn last (device units) and its place in the grid.
    int32_t row = 0, column = 0;
    int32_t top = 0, bottom = 0, left = 0, right = 0;

   private:
    int32_t length_ = 0;
    char* text_ = nullptr;
};

class TableGrid {
   public:
    TableGrid() : TableGrid(1, 1) {}
    TableGrid(int rows, int columns);  // each at least 1
    ~TableGrid();
    TableGrid(const TableGrid&) = delete;
    TableGrid& operator=(const TableGrid&) = delete;

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    TextString& cell(int row, int column) { return *cells_[row][column]; }
    const TextString& cell(int row, int column) const { return *cells_[row][column]; }
    int width(int column) const { return widths_[column]; }
    void set_width(int column, int characters) { widths_[column] = characters; }

    // 0-based; `source` is cut in place at the column's width, then copied. assign's result.
    int set_cell(int row, int column, char* source);

    // Shape changes; 1 when the grid changed, 0 (grid unchanged) when refused or short of memory.
    int insert_row(int n);     // 0 <= n < rows: a new row n, its first cell "..."
    int insert_column(int n);  // 1 <= n < columns: a new column n - 1, 16 wide, "..." in row 0
    int append_row();          // its first cell the former row count
    int append_column();       // the last column's width, "..." in row 0
    int delete_row(int n);     // never the last one left
    int delete_column(int n);

    // The current cell, 1-based.
    int current_row_index() const;  // current row - 1, 0 when out of range
    int current_column_index() const;
    int current_row() const;  // the value, or 1 (0 without rows) when out of range
    int current_column() const;
    int set_current_row(int row);  // 1 when 1..rows, else 0 and unchanged
    int set_current_column(int column);
    void move_current_row(int d);  // clamped to 1..rows
    void move_current_column(int d);

    int32_t show = 0;
    float origin_x = 0.01f, origin_y = 0.01f;
    TableGrid* next = nullptr;

   private:
    // A new rows x columns table of empty cells; null when memory is short.
    static TextString*** new_cells(int rows, int columns);
    static void free_cells(TextString*** cells, int rows, int columns);
    static int32_t* new_widths(int columns);  // null when memory is short
    // A shape change that could not get its memory: what it did get released; 0.
    static int discard(TextString*** cells, int rows, int columns, int32_t* widths);
    // Installs `cells` (rows x columns) and `widths`, releasing the old ones.
    void install(TextString*** cells, int rows, int columns, int32_t* widths);

    int32_t rows_ = 1, columns_ = 1;
    int32_t* widths_ = nullptr;
    TextString*** cells_ = nullptr;
    int32_t current_row_ = 1, current_column_ = 1;
};

// ---- The list of grids --------------------------------------------------------------------------
// A new grid at the end of the list; null when memory is short.
TableGrid* new_table(int rows, int columns);
void remove_table(TableGrid* grid);
// Every grid destroyed (shut-down).
void free_tables();
