// Tab-separated data-table files, read as the data table's import reads them.
#include "analysis/data_table.h"

#include <string>
#include <string_view>

#include "support/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    reset_data_table_state();
    const std::string& folder = kavo_fuzz::fresh_folder();
    kavo_fuzz::write_file(folder, "table.txt", std::string_view(reinterpret_cast<const char*>(data), size));
    read_data_table_file((folder + "table.txt").c_str());
    reset_data_table_state();
    return 0;
}
