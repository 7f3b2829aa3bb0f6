// DataTable: one cell of the data table with its column's width and the decimals of ppm texts,
// and buttons that add a row or a column and save or load the table.
#pragma once

#include "platform/dialog.h"

enum : int {
    DATA_TABLE_TEXT = 1360,
    DATA_TABLE_WIDTH = 1361,
    DATA_TABLE_DECIMALS = 1362,
    DATA_TABLE_ADD_ROW = 1363,
    DATA_TABLE_ADD_COLUMN = 1364,
    DATA_TABLE_SAVE_TAB = 1365,
    DATA_TABLE_SAVE_COMMA = 1366,
    DATA_TABLE_LOAD_TAB = 1367,
};

extern const dialog_template DATA_TABLE_DIALOG;
