// Macro files: the lines read, the statements run (SET, DO, ASK, IF, GOTO, LOOP, CALL, QUESTION);
// the command lines they type stop at the window. A macro that names a path outside the working
// folder, deletes files or waits is not run: the target reads, it does not let the input reach the
// machine's files or stall on purpose.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/headless.h"
#include "shell/macros.h"
#include "support/fuzz_files.h"
#include "support/fuzz_shell.h"

namespace {

bool holds_word(std::string_view text, const char* word) {
    const size_t n = std::strlen(word);
    for (size_t i = 0; i + n <= text.size(); ++i)
        if (strncasecmp(text.data() + i, word, n) == 0) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (text.find_first_of("/\\~$%") != std::string_view::npos) return 0;
    for (const char* word : {"DELETEFILE", "SLEEP", "ZZWAIT", "EXIT", "QUIT"})
        if (holds_word(text, word)) return 0;
    const HWND window = kavo_fuzz::fresh_shell();
    kavo_fuzz::write_file(kavo_fuzz::fresh_folder(), "m.mac", text);
    if (run_macro(window, "m.mac")) headless::pump(20000);
    stop_macro();
    return 0;
}
