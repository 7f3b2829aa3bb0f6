// The registered formats: the records that src/import/format_list.def lists, one line each. The
// program's import and the import library both read them; nothing registers itself.
#pragma once

#include <span>

#include "import/format_record.h"

std::span<const format_record* const> format_records();
