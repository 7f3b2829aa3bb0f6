// Weak stand-ins; see standins_window.h.
#include "processing/standins_window.h"

namespace {
std::string command_log;
int shift_down = 0;
int control_down = 0;
}  // namespace

std::string& standin_command_log() {
    return command_log;
}
void standin_set_keys(int shift, int control) {
    shift_down = shift;
    control_down = control;
}

// The stand-in log always records; the command line itself belongs to the shell and reads empty.
__attribute__((weak)) int log_command(const char* text) {
    command_log += " ";
    command_log += text ? text : "";
    command_log += "\r\n";
    return 1;
}

__attribute__((weak)) int rewind_command_log() {
    if (command_log.size() < 2) return 0;
    command_log.resize(command_log.size() - 2);
    return 1;
}

__attribute__((weak)) int shift_key_held() {
    return shift_down;
}
__attribute__((weak)) int control_key_held() {
    return control_down;
}
