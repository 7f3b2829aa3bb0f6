// The configuration file KAVO.INI, read and applied as the ini command does.
#include <string>

#include "shell/config.h"
#include "support/fuzz_files.h"
#include "support/fuzz_shell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const HWND window = kavo_fuzz::fresh_shell();
    const std::string path = kavo_fuzz::input_file(data, size, "KAVO.INI");
    copy_cut(ini_path, sizeof ini_path, path.c_str());
    (void)read_ini_file(window);  // any end will do: the target looks for crashes and leaks
    return 0;
}
