// Weak stand-ins; see standins_window.h.
#include "processing/standins_window.h"

#include "processing/phase.h"

namespace {
int process_box_opened = 0;
}  // namespace

int standin_process_box_opened() {
    return process_box_opened;
}

__attribute__((weak)) void select_proc_TP() {}
// Counts the call, then returns 0 whatever the count; standin_process_box_opened reads the count
// back.
__attribute__((weak)) int open_ProcessBox(HWND) {
    return ++process_box_opened, 0;
}
