// The header scans' reader: a native file's header read line by line for its UID, for a keyword
// and for its title with continuation lines, as uid -s and hdrsearch read every file of a folder.
#include <cstdio>
#include <string>

#include "data/file.h"
#include "data/header_scan.h"
#include "data/path_util.h"
#include "support/fuzz_files.h"
#include "support/fuzz_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::fresh_native_state();
    const std::string path = kavo_fuzz::input_file(data, size, "h.dat");
    if (IsFileCDFF(nullptr, path.c_str()) == 1) {
        char title[TITLE_LIMIT + 1] = "", uid[UID_LIMIT + 1] = "", value[PATH_SIZE] = "";
        scan_file_for_uid(path.c_str(), title, "a", uid);
        scan_file_for_field(path.c_str(), title, "##OWNER", "a", value);
        scan_file_for_field(path.c_str(), title, "##TITLE", "a", value);
    }
    kavo_fuzz::fresh_native_state();
    return 0;
}
