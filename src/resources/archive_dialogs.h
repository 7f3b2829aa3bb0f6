// SEARCH_DB, the archive's search criteria, and SEARCH_RESULT, one matching record at a time.
#pragma once

#include "platform/dialog.h"

enum : int {
    SEARCH_DB_COMMENT = 339,
    SEARCH_DB_DATE = 340,
    SEARCH_DB_FILE_NAME = 341,
    SEARCH_DB_FORMULA = 342,
    SEARCH_DB_NAME = 343,
    SEARCH_DB_NUCLEUS_1 = 345,  // 345..348
    SEARCH_DB_SHIFT_1 = 349,    // shift k (0..2): 349 + 3k, minus 350 + 3k, plus 351 + 3k
    SEARCH_DB_USER = 358,
    SEARCH_DB_SEARCH = 591,
    SEARCH_DB_OKAY = 1265,
};

enum : int {
    SEARCH_RESULT_COMMENT = 298,
    SEARCH_RESULT_DATE = 299,
    SEARCH_RESULT_FORMULA = 300,
    SEARCH_RESULT_NAME_1 = 301,     // 301..303
    SEARCH_RESULT_NUCLEUS_1 = 305,  // 305..308
    SEARCH_RESULT_FILE_NAME = 309,
    SEARCH_RESULT_RECORD = 310,
    SEARCH_RESULT_USER = 311,
    SEARCH_RESULT_LOAD = 477,
    SEARCH_RESULT_NEXT = 499,
    SEARCH_RESULT_FIRST = 587,
};

extern const dialog_template SEARCH_DB_DIALOG;
extern const dialog_template SEARCH_RESULT_DIALOG;
