// What the rest of the Qt half tells the headless driver.
#pragma once

#include "platform/msgbox.h"

// A box was answered without a script: echo it on stderr and tell the test's handler.
void headless_unscripted_box(const box_record& record);
