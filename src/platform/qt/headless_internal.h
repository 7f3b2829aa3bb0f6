// What the rest of the Qt half tells the headless driver.
#pragma once

#include <string>

#include "platform/msgbox.h"

// A box was answered without a script: echo it on stderr and tell the test's handler.
void headless_unscripted_box(const box_record& record);

// A modal dialog or a chooser was closed without (enough of) a script: echo it on stderr and tell
// the test's handler. `what` is "dialog NAME" or "chooser KIND".
void headless_unscripted_dialog(const std::string& what);
// The driver's reset: open dialogs close; dialog scripts and records are forgotten (dialog*.cpp),
// and so are the choosers' records (choosers.cpp).
void reset_dialogs();
void reset_choosers();

// Puts the program's style on the application just made (style.cpp).
void install_application_style();
