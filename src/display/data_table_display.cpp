/*
 * Shows the Data Table on the display and carries out the ways to change it: the sub-words of DT,
 * the cursor and mouse, and the cell editor. Drawing stores in each cell the rectangle it was
 * given, and hit testing and highlighting rely on these rectangles, so a table must be drawn
 * before the mouse can find its cells. DT_command takes its words one after another from the
 * shared command line, so the handlers must read them in order. Numbers typed by the user count
 * rows and columns from 0, while the table's current row and column count from 1.
 */
#include "display/data_table_display.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "analysis/data_table.h"
#include "data/command_args.h"
#include "data/dataset.h"
#include "data/open_file.h"
#include "data/path_util.h"
#include "data/reply.h"
#include "data/services.h"
#include "data/sub_words.h"
#include "data/text_util.h"
#include "data/window_state.h"
#include "display/dialog_fields.h"
#include "display/fonts.h"
#include "display/mapping.h"
#include "display/notes.h"
#include "display/pens.h"
#include "display/ppm_lines.h"
#include "display/printing.h"
#include "display/text_metrics.h"
#include "display/view_context.h"
#include "platform/clipboard.h"
#include "platform/dc_devices.h"
#include "platform/dialog.h"
#include "platform/dialog_buttons.h"
#include "resources/data_table_dialog.h"

namespace {

// 1 while the current cell stands inverted on the window. Inverting is its own undo, so the flag
// must be asked before a mark is taken away: without it, an unmarked cell would become marked.
int cell_highlighted = 0;

constexpr int CELL_TEXT = 79;  // characters the editor takes

// Gives the window's DC the drawing mapping, so that the rectangles stored in the cells can be
// used on it. Null without a window or a DC, which the caller has to test.
std::unique_ptr<DC> window_dc(HWND window) {
    std::unique_ptr<DC> dc = window ? get_window_dc(window) : nullptr;
    if (dc) set_drawing_mapping(*dc, draw_width, draw_height);
    return dc;
}

// Inverts the cell's rectangle of its last drawing (1-based; below 1 counts as 1): a second call
// takes the mark away.
void highlight_cell(int row, int column) {
    TableGrid* t = get_data_table();
    if (!t) return;
    row = std::max(row, 1);
    column = std::max(column, 1);
    // Row and column count from 1 here, so the last valid row equals rows(); cell() below counts
    // from 0.
    if (row > t->rows() || column > t->columns()) return;
    std::unique_ptr<DC> dc = window_dc(get_main_window());
    if (!dc) return;
    const TextString& c = t->cell(row - 1, column - 1);
    HBRUSH kept = ZoomBrush ? dc->select_object(ZoomBrush) : nullptr;
    // PATINVERT combines the brush with the pixels by exclusive or, which is why a second call
    // with the same brush and rectangle brings the old pixels back.
    dc->pat_blt(c.left, c.top, c.right - c.left, c.bottom - c.top, PATINVERT);
    if (kept) dc->select_object(kept);
}

// Moves the current cell with the highlight.
void move_current(int rows, int columns) {
    TableGrid* t = get_data_table();
    if (!t) return;
    // The old mark has to go before the position changes, because the table keeps only the current
    // cell and the one left behind could not be found again.
    if (cell_highlighted) highlight_cell(t->current_row(), t->current_column());
    t->move_current_row(rows);
    t->move_current_column(columns);
    highlight_cell(t->current_row(), t->current_column());
    cell_highlighted = 1;
}

// The cell holding the point in its last drawing, 0-based; false when none does.
bool cell_at(int x, int y, int* row, int* column) {
    TableGrid* t = get_data_table();
    // A hidden table is not hit, although its cells still hold the rectangles of their last
    // drawing.
    if (!t || !t->show) return false;
    for (int r = 0; r < t->rows(); ++r) {
        for (int c = 0; c < t->columns(); ++c) {
            const TextString& cell = t->cell(r, c);
            // The borders belong to no cell: where one cell ends and its neighbour starts at x =
            // 180, a click at 180 finds neither of them.
            if (x > cell.left && x < cell.right && y > cell.top && y < cell.bottom) {
                *row = r;
                *column = c;
                return true;
            }
        }
    }
    return false;
}

// Takes the leading whole number and gives 0 when there is none, so an emptied field of the cell
// editor reads as 0 and falls outside its limits.
int to_int(const char* word) {
    return static_cast<int>(std::strtol(word, nullptr, 10));
}

// ---- Files -------------------------------------------------------------------------------------

// The save dialog on folder + name + extension; the table written in tab or comma form.
outcome write_data_table(HWND window, const char* folder, const char* name, const char* extension,
                         int comma) {
    // This overwrites data_table_path, from which the callers split the name, so they must pass
    // pieces held in buffers of their own.
    join_path(data_table_path, folder_with_separator(folder).c_str(), name, extension);
    join_path(data_table_file_name, nullptr, name, extension);
    if (const outcome chosen = save_file_dialog(window, data_table_path, data_table_file_name); !chosen)
        return chosen.end() == ending::cancelled
                   ? outcome::cancelled("DT export: no file was chosen; the Data Table was not written.")
                   : chosen;
    return write_data_table_file(data_table_path, comma);
}

// Only the name comes from the table's last path; the folder is data_dir. The form csv gives
// commas and .csv, while another word or none gives tabs and .txt.
outcome export_data_table(HWND window, const char* form) {
    char folder[PATH_SIZE], name[PATH_SIZE], extension[PATH_SIZE];
    if (!split_path(data_table_path, folder, name, extension))
        return outcome::failed("DT export: the Data Table's file name cannot be used.", told_by::status);
    const bool comma = form && is_word(form, "csv");
    return write_data_table(window, data_dir, name, comma ? ".csv" : ".txt", comma ? 1 : 0);
}

// Serves both DT import and the editor's load button. The dialog ending without a file counts as
// cancelled, a chosen file that cannot be read as a table as failed.
outcome import_data_table(HWND window) {
    if (!open_file_dialog(window, data_table_path, data_table_file_name))
        return outcome::cancelled("DT import: no file was chosen.");
    if (!read_data_table_file(data_table_path))
        return outcome::failed(std::string("DT import: ") + data_table_path + " holds no Data Table.",
                               told_by::status);
    return outcome::done();
}

// A table that could not take its new row or column (no memory for it) says so.
outcome grown(int result) {
    return result ? outcome::done() : outcome::failed("DT: the table could not grow.", told_by::status);
}

// ---- The cell editor ------------------------------------------------------------------------------

struct cell_edit {
    // Borrowed from edit_cell, which keeps this whole record on its stack while the dialog runs.
    TableGrid* table = nullptr;
    int row = 0, column = 0;
    // A working copy that reaches the table only when edit_cell stores it after the dialog. Width
    // and decimals are applied while the user types, which is why Cancel has to restore them but
    // not the text.
    std::string text;
    // What Cancel puts back.
    int width = 0, decimals = 0;
};

// Needs a dialog whose parameter is set. The button actions may rely on that, as cell_proc returns
// early on a null parameter before it passes a press on.
cell_edit& edit_of(HWND dialog) {
    return *static_cast<cell_edit*>(dialog_param(dialog));
}

// OK and the two Add buttons end with 1, the file buttons with the form the caller writes or reads.
const dialog_button CELL_BUTTONS[] = {
    {DIALOG_ID_CANCEL, 0,
     [](HWND dialog, int) {
         const cell_edit& e = edit_of(dialog);
         e.table->set_width(e.column, e.width);
         set_ppm_decimals(e.decimals);
         return true;
     }},
    {DIALOG_ID_OK, 1},
    {DATA_TABLE_ADD_ROW, 1,
     [](HWND dialog, int) {
         // The table grows while the dialog is still open; result 1 then makes edit_cell store the
         // typed text just as OK does.
         edit_of(dialog).table->append_row();
         return true;
     }},
    {DATA_TABLE_ADD_COLUMN, 1,
     [](HWND dialog, int) {
         edit_of(dialog).table->append_column();
         return true;
     }},
    {DATA_TABLE_SAVE_TAB, 2},
    {DATA_TABLE_SAVE_COMMA, 3},
    {DATA_TABLE_LOAD_TAB, 4},
};

void cell_proc(HWND dialog, const dialog_event& event) {
    auto* e = static_cast<cell_edit*>(dialog_param(dialog));
    if (!e) return;
    switch (event.kind) {
        case DIALOG_INIT:
            // The present width and decimals are kept before the fields are filled and before an
            // edit can change them, so that Cancel has the values from the start.
            e->width = e->table->width(e->column);
            e->decimals = get_ppm_decimals();
            e->text = e->table->cell(e->row, e->column).text();
            set_field_int(dialog, DATA_TABLE_WIDTH, e->width);
            set_field_int(dialog, DATA_TABLE_DECIMALS, e->decimals);
            set_dialog_text(dialog, DATA_TABLE_TEXT, e->text.c_str());
            set_dialog_focus(dialog, DATA_TABLE_TEXT, true);
            break;
        case DIALOG_EDIT_CHANGED: {
            const std::string text = get_field_text(dialog, event.id);
            // Worked out for whichever field changed but used only for width and decimals. A value
            // outside 1..79 leaves the last accepted one: a width field going through 1, 12 and
            // 120 ends with a column 12 wide.
            const int v = to_int(text.c_str());
            if (event.id == DATA_TABLE_TEXT)
                e->text = text.substr(0, CELL_TEXT);
            else if (event.id == DATA_TABLE_WIDTH && v >= 1 && v <= 79)
                e->table->set_width(e->column, v);
            else if (event.id == DATA_TABLE_DECIMALS && v >= 1 && v <= 79)
                set_ppm_decimals(v);
            break;
        }
        case DIALOG_COMMAND:
            press_dialog_button(dialog, event.id, CELL_BUTTONS);
            break;
        default:
            break;
    }
}

// ---- DT's sub-words -------------------------------------------------------------------------------

outcome DT_plain(HWND window) {
    if (get_data_table()) {
        // Only a present table is asked about, and an answer other than yes ends the command
        // before anything is cleared.
        if (ask_yes_no(window, "Clear Current Data Table??",
                       "Do you really want to clear the current Data Table?") != ID_YES)
            return outcome::cancelled("DT: the Data Table was kept.");
        clear_data_table();
    }
    make_default_data_table();
    return outcome::done();
}

// A whole number after a sub-word of DT, refused with "DT <sub-word>" when it is anything else.
outcome sub_int_word(const std::string& label, const char* word, int* value) {
    // The full int range is allowed here, so a number that is merely out of place for the table
    // gets through and is refused by the caller in its own words.
    return integer_word(label.c_str(), word, INT_MIN, INT_MAX, value);
}

// This and the other handlers called from DT_table_word use the table without a null test, because
// that function has already refused a missing one.
outcome DT_columnwidth(const std::string& label) {
    TableGrid* t = get_data_table();
    const char* index_word = next_command_token(ARG_SEPARATORS);
    if (!index_word) return refuse_reply("   ERROR Need a index to modify");
    int index = 0;
    if (const outcome read = sub_int_word(label, index_word, &index); !read) return read;
    // The index is judged before the size is read: with 3 columns, DT columnwidth 9 is told of the
    // illegal index and not of the missing size.
    if (index < 0 || index >= t->columns()) return refuse_reply("   ERROR Illegal Column Index");
    const char* size_word = next_command_token(ARG_SEPARATORS);
    if (!size_word) return refuse_reply("  --  ERROR Need a size for Column %d", index);
    int size = 0;
    if (const outcome read = sub_int_word(label, size_word, &size); !read) return read;
    if (const outcome more = no_word_left(label.c_str()); !more) return more;
    if (size <= 0) return refuse_reply("   ERROR Column Size of zero or negative is not allowed");
    t->set_width(index, size);
    return outcome::done();
}

outcome DT_insert(const std::string& label, bool row) {
    TableGrid* t = get_data_table();
    const char* word = next_command_token(ARG_SEPARATORS);
    // Without a word the new row or column goes in at 1, which the check below refuses for a table
    // that has none.
    int n = 1;
    if (word) {
        if (const outcome read = sub_int_word(label, word, &n); !read) return read;
        if (const outcome more = no_word_left(label.c_str()); !more) return more;
    }
    // The position may equal the count, one past the last index: with 3 rows, 0 to 3 pass and 4 is
    // refused.
    if (n < 0 || n > (row ? t->rows() : t->columns())) return refuse_reply(" Illegal number for BEFORE");
    return grown(row ? t->insert_row(n) : t->insert_column(n));
}

outcome DT_delete(const std::string& label, bool row) {
    TableGrid* t = get_data_table();
    const char* word = next_command_token(ARG_SEPARATORS);
    if (!word)
        return refuse_reply(row ? "   ERROR Need a row number to delete" : " Need a column number to delete");
    int n = 0;
    if (const outcome read = sub_int_word(label, word, &n); !read) return read;
    if (const outcome more = no_word_left(label.c_str()); !more) return more;
    // The range is left to the table: a zero result from its delete call means there is no such
    // row or column and becomes the refusal.
    if (!(row ? t->delete_row(n) : t->delete_column(n)))
        return refuse_reply(
            row ? "   DT deleterow: there is no row %d." : "   DT deletecolumn: there is no column %d.", n);
    return outcome::done();
}

outcome DT_edit(HWND window, const std::string& label) {
    TableGrid* t = get_data_table();
    const char* row_word = next_command_token(" \t\r\n");
    // The column is asked for only after a row was found, so a null column_word covers both
    // missing words.
    const char* column_word = row_word ? next_command_token(" \t\r\n") : nullptr;
    if (!column_word) return refuse_reply("   Usage: DT edit row# column#");
    int row = 0, column = 0;
    if (const outcome read = sub_int_word(label, row_word, &row); !read) return read;
    if (const outcome read = sub_int_word(label, column_word, &column); !read) return read;
    if (const outcome more = no_word_left(label.c_str(), " \t\r\n"); !more) return more;
    // edit_cell tests the same limits, but testing here lets the refusal name the row and column
    // that were typed.
    if (row < 0 || row >= t->rows() || column < 0 || column >= t->columns())
        return refuse_reply("   DT edit: the cell %d %d lies outside the table.", row, column);
    return edit_cell(window, row, column);
}

// DT cell row# column# contents: the contents are the rest of the line.
outcome DT_cell_words(const std::string& label) {
    const char* row = next_command_token(" =\r\n");
    const char* column = row ? next_command_token(" =,\r\n") : nullptr;
    // Only the end of the line ends this word, so blanks, commas and equals signs within the
    // contents stay part of them.
    const char* contents = column ? next_command_token("\r\n") : nullptr;
    if (!column) return refuse_reply(" ??? - Usage: DT cell row# column# contents");
    int r = 0, c = 0;
    if (const outcome read = sub_int_word(label, row, &r); !read) return read;
    if (const outcome read = sub_int_word(label, column, &c); !read) return read;
    // Missing contents are not refused above; they go to DT_cell as null, and its zero result
    // gives the usage reply.
    if (!DT_cell(r, c, contents)) return refuse_reply(" ??? - Usage: DT cell row# column# contents");
    return outcome::done();
}

outcome journal_text(int (*make)(std::string*)) {
    std::string text;
    // On a zero result the text holds the message to refuse with instead of the output. It goes
    // through %s so that a percent sign in it is not taken as a format.
    if (!make(&text)) return refuse_reply("%s", text.c_str());
    if (!clipboard_set_text(text)) return outcome::failed("DT: the clipboard could not take the text.");
    return reply("  ACS-formatted output copied to clipboard");
}

enum DT_sub_word_code {
    DT_IMPORT,
    DT_GETPEAKS,
    DT_PPM_DECIMALS,
    DT_PPM_ORDER,
    // The sub-words from here on work on the current table.
    DT_SHOW,
    DT_NOSHOW,
    DT_CLEAR,
    DT_CELL,
    DT_CLIPBOARD,
    DT_HACS,
    DT_CACS,
    DT_EDIT,
    DT_EXPORT,
    DT_APPEND_COLUMN,
    DT_APPEND_ROW,
    DT_COLUMN_WIDTH,
    DT_DELETE_ROW,
    DT_DELETE_COLUMN,
    DT_INSERT_COLUMN,
    DT_INSERT_ROW,
};

using enum sub_word_takes;
// Ties the spellings to the codes the two switches below work on. An entry marked nothing has its
// surplus words refused in DT_word before its code runs; the others must check the rest of the
// line themselves.
constexpr sub_word DT_SUB_WORDS[] = {
    {{"import"}, DT_IMPORT, nothing, ""},
    {{"getpeaks"}, DT_GETPEAKS, nothing, ""},
    {{"ppmdecimals", "ppmdecimal"}, DT_PPM_DECIMALS, numbers, "3"},
    {{"ppmorder"}, DT_PPM_ORDER, words, "up"},
    {{"show"}, DT_SHOW, nothing, ""},
    {{"noshow"}, DT_NOSHOW, nothing, ""},
    {{"clear"}, DT_CLEAR, nothing, ""},
    {{"cell"}, DT_CELL, words, "0 0 text"},
    {{"clipboard", "clip"}, DT_CLIPBOARD, nothing, ""},
    {{"HACS"}, DT_HACS, nothing, ""},
    {{"CACS"}, DT_CACS, nothing, ""},
    {{"edit"}, DT_EDIT, numbers, "0 0"},
    {{"export"}, DT_EXPORT, words, "csv"},
    {{"appendcolumn", "addcolumn"}, DT_APPEND_COLUMN, nothing, ""},
    {{"appendrow", "addrow"}, DT_APPEND_ROW, nothing, ""},
    {{"columnwidth"}, DT_COLUMN_WIDTH, numbers, "0 12"},
    {{"deleterow"}, DT_DELETE_ROW, numbers, "0"},
    {{"deletecolumn"}, DT_DELETE_COLUMN, numbers, "0"},
    {{"insertcolumn"}, DT_INSERT_COLUMN, numbers, "1"},
    {{"insertrow"}, DT_INSERT_ROW, numbers, "1"},
};

// The sub-words that work on the current table.
outcome DT_table_word(HWND window, const sub_word& s) {
    TableGrid* t = get_data_table();
    if (!t) return refuse_reply("    ERROR No current Data Table for this operation.");
    const std::string label = sub_word_label("DT", s);
    switch (s.code) {
        case DT_SHOW:
        case DT_NOSHOW:
            t->show = s.code == DT_SHOW ? 1 : 0;
            return outcome::done();
        case DT_CLEAR:
            clear_data_table();
            return outcome::done();
        case DT_CELL:
            return DT_cell_words(label);
        case DT_CLIPBOARD:
            clipboard_set_text(data_table_text());
            return outcome::done();
        case DT_HACS:
            return journal_text(HACS_text);
        case DT_CACS:
            return journal_text(CACS_text);
        case DT_EDIT:
            return DT_edit(window, label);
        case DT_EXPORT: {
            const char* form = next_command_token(ARG_SEPARATORS);
            if (const outcome more = no_word_left(label.c_str()); !more) return more;
            return export_data_table(window, form);
        }
        case DT_APPEND_COLUMN:
            return grown(t->append_column());
        case DT_APPEND_ROW:
            return grown(t->append_row());
        case DT_COLUMN_WIDTH:
            return DT_columnwidth(label);
        case DT_DELETE_ROW:
        case DT_DELETE_COLUMN:
            return DT_delete(label, s.code == DT_DELETE_ROW);
        case DT_INSERT_COLUMN:
        case DT_INSERT_ROW:
            return DT_insert(label, s.code == DT_INSERT_ROW);
    }
    // The cases above cover the codes from DT_SHOW on, so this reply is met only by a code added
    // to the table without a case here.
    return refuse_reply("  Unrecognized argument");
}

outcome DT_word(HWND window, const char* word) {
    if (!word) return DT_plain(window);
    const sub_word* s = find_sub_word(DT_SUB_WORDS, word);
    if (!s) {
        // The table's absence is told before the word's.
        if (!get_data_table()) return refuse_reply("    ERROR No current Data Table for this operation.");
        return refuse_reply("  Unrecognized argument");
    }
    // Done before the switch, so that a word such as clear with something after it is refused
    // while the table is still whole.
    if (s->takes == nothing)
        if (const outcome more = no_word_after("DT", *s); !more) return more;
    const std::string label = sub_word_label("DT", *s);
    switch (s->code) {
        case DT_IMPORT:
            return import_data_table(window);
        case DT_GETPEAKS: {
            // Zero means there is no peak list and a negative result an empty one; a positive
            // result is success. No current table is needed for this, unlike for the words in
            // DT_table_word.
            const int result = data_table_from_peaks(get_ppm_order_up());
            if (result == 0) return refuse_reply("  Error -- Peak List not found.");
            if (result < 0) return refuse_reply("  Error -- Peak List is empty: the Data Table is kept.");
            return outcome::done();
        }
        case DT_PPM_DECIMALS: {
            const char* n = next_command_token(ARG_SEPARATORS);
            int decimals = -1;
            if (!n) return refuse_reply("    ERROR -- Illegal PPM format.");
            if (const outcome read = sub_int_word(label, n, &decimals); !read) return read;
            if (const outcome more = no_word_left(label.c_str()); !more) return more;
            // Zero decimals are accepted here; only negative numbers are refused.
            if (decimals < 0) return refuse_reply("    ERROR -- Illegal PPM format.");
            set_ppm_decimals(decimals);
            return outcome::done();
        }
        case DT_PPM_ORDER: {
            const char* order = next_command_token(ARG_SEPARATORS);
            if (order && (is_word(order, "down") || is_word(order, "up"))) {
                // The rest of the line is checked before the setting changes, so a refused command
                // leaves the order as it was.
                if (const outcome more = no_word_left(label.c_str()); !more) return more;
                set_ppm_order_up(is_word(order, "up") ? 1 : 0);
                return outcome::done();
            }
            return refuse_reply("   Usage: DT ppmorder <up / down>");
        }
        default:
            return DT_table_word(window, *s);
    }
}

}  // namespace

// The span refers to a constant table that lives as long as the program, so a caller may keep it.
std::span<const sub_word> DT_sub_words() {
    return DT_SUB_WORDS;
}

// The second parameter is unused: the sub-word comes from the shared command line. The window is
// redrawn after failed and cancelled commands too, unless the result was already replied in line.
outcome DT_command(HWND window, const char*) {
    const outcome result = DT_word(window, next_command_token(" \t\r\n"));
    if (!result.replied_in_line()) redraw_after_command(window);
    return result;
}

outcome HL_command(HWND window, int vertical) {
    TableGrid* t = get_data_table();
    if (!t)
        return outcome::refused(
            std::string(vertical ? "VL" : "HL") + ": there is no Data Table to take the ppm from.",
            told_by::status);
    // Reads the number at the start of the current cell's text: 7.26 (d) gives 7.26, and text that
    // starts with no number gives 0.
    const float ppm = std::strtof(t->cell(t->current_row_index(), t->current_column_index()).text(), nullptr);
    // Both values of the line cursor get the same ppm before the line is added, so the direction
    // chosen by vertical makes no difference to it.
    set_PPM_line_cursor(ppm, ppm);
    add_PPM_line(vertical);
    redraw_after_command(window);
    return outcome::done();
}

void draw_table_grid(const view_context& view, DC& dc, TableGrid& grid, int width, int height) {
    // Font, alignment, background mode and mapping are changed below; the matching restore_dc
    // hands the DC back as it came.
    const int saved = dc.save_dc();
    select_clip_font(dc);
    dc.set_text_align(TA_LEFT | TA_TOP);
    dc.set_bk_mode(TRANSPARENT);
    // The metrics must be taken after the font is selected, since line_height and char_width set
    // the size of the cells.
    store_text_metrics(dc);
    // On paper the mapping already set for the page stays in force.
    if (!view.on_paper) set_drawing_mapping(dc, width, height);
    HPEN pen = create_pen(PS_DOT, 1, RGB(128, 128, 128));
    HPEN kept = dc.select_object(pen);
    const int top0 = static_cast<int>(height * grid.origin_y);
    // The origin is a fraction of the drawing size: 0.25 of a width of 800 starts the table at
    // 200. With char_width 8, a first column 10 characters wide then runs from 200 to 280, and the
    // second starts at 280.
    const int left0 = static_cast<int>(width * grid.origin_x);
    for (int i = 0; i < grid.rows(); ++i) {
        int left = left0;
        for (int j = 0; j < grid.columns(); ++j) {
            TextString& cell = grid.cell(i, j);
            cell.row = i;
            cell.column = j;
            cell.top = top0 + i * line_height;
            cell.bottom = cell.top + line_height;
            cell.left = left;
            cell.right = left + char_width * grid.width(j);
            left = cell.right;
            dc.move_to(cell.left, cell.top);
            dc.line_to(cell.right, cell.top);
            dc.line_to(cell.right, cell.bottom);
            dc.line_to(cell.left, cell.bottom);
            dc.line_to(cell.left, cell.top);
            dc.text_out(cell.left, cell.top, cell.text());
        }
    }
    // The old pen goes back first, because a pen still selected into a DC must not be deleted.
    dc.select_object(kept);
    delete_object(pen);
    dc.restore_dc(saved);
}

int draw_data_table(const view_context& view, HWND, DC& dc, int width, int height) {
    TableGrid* t = get_data_table();
    if (!t || !t->show || t->rows() < 1 || t->columns() < 1) return 0;
    // The picture is made afresh without a mark, so the flag starts at 0 and is set again only
    // once the current cell has been inverted below. Paper gets no mark.
    cell_highlighted = 0;
    draw_table_grid(view, dc, *t, width, height);
    if (!view.on_paper) {
        // The mark goes on the picture itself, so that it shows on the window drawn from it.
        const TextString& c = t->cell(t->current_row() - 1, t->current_column() - 1);
        HBRUSH kept = ZoomBrush ? dc.select_object(ZoomBrush) : nullptr;
        dc.pat_blt(c.left, c.top, c.right - c.left, c.bottom - c.top, PATINVERT);
        if (kept) dc.select_object(kept);
        cell_highlighted = 1;
    }
    return 1;
}

// The four cursor calls invert two cells at most and need no redraw of the display.
void data_table_cursor_up() {
    move_current(-1, 0);
}

void data_table_cursor_down() {
    move_current(1, 0);
}

void data_table_cursor_left() {
    move_current(0, -1);
}

void data_table_cursor_right() {
    move_current(0, 1);
}

int select_cell_at_cursor(HWND, int x, int y) {
    int row = 0, column = 0;
    // A click beside the table returns 0 and leaves the current cell and its mark alone.
    if (!cell_at(x, y, &row, &column)) return 0;
    TableGrid* t = get_data_table();
    if (cell_highlighted) highlight_cell(t->current_row(), t->current_column());
    // cell_at counts from 0 and the current position from 1: a hit on row 2, column 0 is stored as
    // 3 and 1.
    t->set_current_row(row + 1);
    t->set_current_column(column + 1);
    highlight_cell(row + 1, column + 1);
    cell_highlighted = 1;
    return 1;
}

std::optional<outcome> edit_cell_at_cursor(HWND window, int x, int y) {
    int row = 0, column = 0;
    // An empty result tells the caller that no cell was hit, which differs from an edit that was
    // cancelled or failed.
    if (!cell_at(x, y, &row, &column)) return std::nullopt;
    const outcome edited = edit_cell(window, row, column);
    // Redrawn whatever the outcome, since the editor may have changed width, decimals or the
    // number of rows and columns.
    redraw_after_command(window);
    return edited;
}

// For this and the next two calls a zero result means there is nothing new to show, and the redraw
// is left out.
void put_cursor1_ppm_in_cell(HWND window) {
    if (cursor_ppm_to_cell(1)) redraw_after_command(window);
}

void put_cursor2_ppm_in_cell(HWND window) {
    if (cursor_ppm_to_cell(2)) redraw_after_command(window);
}

void append_J_to_cell(HWND window) {
    if (J_to_cell()) redraw_after_command(window);
}

void note_J_value(HWND window) {
    if (get_J_text().empty()) return;
    const std::string text = get_J_text() + " Hz";
    // The note's height is the mouse position as a fraction of the drawing: y 300 of 600 gives
    // 0.5. A drawing height of zero gives 0 and avoids the division.
    const float height =
        draw_height > 0 ? static_cast<float>(get_mouse_y()) / static_cast<float>(draw_height) : 0.0f;
    add_note(window, text.c_str(), 0, NOTE_ORDINARY, 80, "Arial", 0, xpixel_to_point(get_mouse_x()), height);
    // With the text cleared, a second call returns at the top and does not add the same note
    // twice.
    clear_J_text();
}

outcome edit_cell(HWND window, int row, int column) {
    TableGrid* t = get_data_table();
    if (!t || row < 0 || row >= t->rows() || column < 0 || column >= t->columns())
        return outcome::refused("There is no such cell to edit.", told_by::status);
    cell_edit e;
    e.table = t;
    e.row = row;
    e.column = column;
    const int result = run_dialog(window, DATA_TABLE_DIALOG, cell_proc, &e);
    // Results 1 to 3 store the text; Cancel and loading a file drop it. The table and the cell's
    // position are tested again, because the table may have been replaced or have shrunk while the
    // dialog was open.
    if (result >= 1 && result <= 3 && get_data_table() == t && row < t->rows() && column < t->columns())
        t->cell(row, column).assign(e.text.c_str());
    // Saving comes after the text is stored, so the file holds the edit just made.
    if (result == 2 || result == 3) {
        char folder[PATH_SIZE], name[PATH_SIZE], extension[PATH_SIZE];
        if (split_path(data_table_path, folder, name, extension))
            return write_data_table(window, folder, name, result == 2 ? ".txt" : ".csv", result == 3);
    } else if (result == 4) {
        return import_data_table(window);
    }
    return outcome::done();
}

// Only the flag is cleared and nothing is drawn, so the next highlight does not try to take away
// an earlier mark.
void reset_data_table_display_state() {
    cell_highlighted = 0;
}
