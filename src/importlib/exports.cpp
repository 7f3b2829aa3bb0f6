// The library's three entry points. Each call runs with the library's own user services (no
// window: boxes on stderr with the library's caption, questions answered safely), and reads and
// writes numbers with "." as the decimal point whatever locale the host program runs in.
#include "data/c_locale.h"
#include "importlib/library_driver.h"
#include "importlib/library_services.h"
#include "importlib/morvex.h"
#include "importlib/state.h"

extern "C" int16_t cdff_main(void* owner, char* input_path, char* output_path, const char* temp_path, int16_t,
                             const char* format_keyword, char* message, int16_t no_questions,
                             int16_t header_dump) {
    if (!input_path || !output_path || !message) return 0;
    library_services_scope services;
    c_numeric_scope numbers;
    return library_cdff_main(static_cast<HWND>(owner), input_path, output_path, temp_path ? temp_path : "",
                             format_keyword ? format_keyword : "", message, no_questions, header_dump);
}

extern "C" int16_t set_ImportAskNoQuestions(int16_t on) {
    return library_ask_no_questions = on;
}

extern "C" int16_t set_bRI(int16_t on) {
    return library_invert_ri = on;
}
