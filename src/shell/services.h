// The program's implementation of the user services (data/user_services.h): boxes and choosers on
// the platform, replies on the command line, the status bar, redraws, the display's wait cursor.
// The start-up installs it; shell tests install it too.
#pragma once

#include "data/user_services.h"

user_services& shell_services();
