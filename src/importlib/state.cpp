/*
 * Holds the library's two settings and resets them together with test detection.
 */
#include "importlib/state.h"

#include "importlib/library_driver.h"

int16_t library_ask_no_questions = 0;
int16_t library_invert_ri = 0;

void reset_importlib_state() {
    library_ask_no_questions = 0;
    library_invert_ri = 0;
    set_library_test_detection(0);
}
