// The library's three entry points. Each call runs with the library's own user services (no
// window: boxes on stderr with the library's caption, questions answered safely), and reads and
// writes numbers with "." as the decimal point whatever locale the host program runs in.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "data/c_locale.h"
#include "importlib/library_driver.h"
#include "importlib/library_services.h"
#include "importlib/morvex.h"
#include "importlib/state.h"

namespace {

// A call that failed after the start text was written says why in the caller's message: the text
// of the last box it showed (the refusal), cut to the room the message has (the full path, which
// the input buffer now holds, and the margin).
void give_reason(char* message, const char* input_path) {
    constexpr std::string_view START = "Starting translation for ";
    const std::string& reason = last_library_box();
    if (reason.empty() || std::string_view(message).substr(0, START.size()) != START) return;
    const size_t room =
        std::min<size_t>(std::strlen(input_path), LIBRARY_PATH_SIZE - 1) + LIBRARY_MESSAGE_MARGIN;
    std::snprintf(message, room, "%s", reason.c_str());
}

}  // namespace

extern "C" int16_t cdff_main(void* owner, char* input_path, char* output_path, const char* temp_path, int16_t,
                             const char* format_keyword, char* message, int16_t no_questions,
                             int16_t header_dump) {
    if (!input_path || !output_path || !message) return 0;
    library_services_scope services;
    c_numeric_scope numbers;
    forget_library_box();
    const int16_t code =
        library_cdff_main(static_cast<HWND>(owner), input_path, output_path, temp_path ? temp_path : "",
                          format_keyword ? format_keyword : "", message, no_questions, header_dump);
    if (code == 0) give_reason(message, input_path);
    return code;
}

extern "C" int16_t set_ImportAskNoQuestions(int16_t on) {
    return library_ask_no_questions = on;
}

extern "C" int16_t set_bRI(int16_t on) {
    return library_invert_ri = on;
}
