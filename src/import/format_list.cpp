// The list of the registered formats, made from src/import/format_list.def: each line names the
// record `<name>_format` that its translator's file defines. (A test build may compile this file
// with a list of its own, naming it in KAVO_FORMAT_LIST.)
#include "import/format_list.h"

#ifndef KAVO_FORMAT_LIST
#define KAVO_FORMAT_LIST "import/format_list.def"
#endif

#define FORMAT(name) extern const format_record name##_format;
#include KAVO_FORMAT_LIST
#undef FORMAT

namespace {

#define FORMAT(name) &name##_format,
const format_record* const records[] = {
#include KAVO_FORMAT_LIST
};
#undef FORMAT

}  // namespace

std::span<const format_record* const> format_records() {
    return records;
}
