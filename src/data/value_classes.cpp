/*
 * Binds a header record to an open file, resets its dimensions and tests for a complete first
 * line.
 */
#include "data/value_classes.h"

#include "data/text_util.h"

void HeaderFileBinding::HeaderFileBinding_init(FILE* bound_file, cdff_header* bound_header) {
    file = bound_file;
    header = bound_header;
    word1 = 0;
    word2 = 0;
    if (!header) return;
    for (int d = 0; d < MAX_DIMENSIONS; ++d) {
        header->points[d] = 1;
        header->domain[d] = 0;
        header->acquisition_mode[d] = 1;
    }
}

int HeaderFileBinding::has_first_line() {
    // Rewinds first, so earlier reading does not matter; the file position is moved.
    if (!file || std::fseek(file, 0, SEEK_SET) != 0) return 0;
    char line[1024];
    return read_text_line(line, 1023, file) > 0 ? 1 : 0;
}
