// Tab-separated data-table files, read as the data table's import reads them.
#include <string>

#include "analysis/data_table.h"
#include "support/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    reset_data_table_state();
    read_data_table_file(kavo_fuzz::input_file(data, size, "table.txt").c_str());
    reset_data_table_state();
    return 0;
}
