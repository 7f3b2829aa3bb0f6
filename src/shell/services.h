// The program's implementation of the user services (data/user_services.h): boxes and choosers on
// the platform, replies on the command line, the status bar, redraws, the display's wait cursor;
// and its actions behind the shell hooks of core code (data/shell_hooks.h). The start-up installs
// both; shell tests install them too.
#pragma once

#include "data/user_services.h"

user_services& shell_services();
// Installs shell_services(), the shell hooks and PH's window.
void install_shell_services();
