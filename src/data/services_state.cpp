// Storage of the shared flags and buffer; the services themselves are in user_services.cpp.
#include "data/services.h"

char message_buffer[MESSAGE_BUFFER_SIZE];
int macro_running = 0;
int link_running = 0;
int link_pass = 0;
int16_t macro_named_A = 0;
int16_t macro_named_B = 0;

int is_macro_or_link_running() {
    return macro_running || link_running;
}

int get_link_pass() {
    return link_pass;
}

int16_t macro_named_fileA() {
    return macro_named_A;
}
int16_t macro_named_fileB() {
    return macro_named_B;
}

namespace {
int16_t debug_messages = 0;
}

int16_t set_debug_messages(int n) {
    debug_messages = static_cast<int16_t>(n);
    return debug_messages;
}
int16_t get_debug_messages() {
    return debug_messages;
}
