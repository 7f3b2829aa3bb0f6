// Storage of the shared flags and buffer; the behaviour behind data/services.h lives with the shell.
#include "data/services.h"

char message_buffer[MESSAGE_BUFFER_SIZE];
int macro_running = 0;
int link_running = 0;

int is_macro_or_link_running() { return macro_running || link_running; }
