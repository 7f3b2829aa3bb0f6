// Before each test: the program's own user services, as its start-up installs them.
#include "shell/services.h"
#include "support/program_state.h"

void kavo_test::reset_program_state() {
    install_shell_services();
}
