// The operating-system line and the build line of the About box, and the system code other
// settings depend on.
#pragma once

#include <cstdint>
#include <string>

#include "resources/dialogs_help.h"  // the About box's fields

// The system code of the current family of systems, whose branches apply wherever the code tests
// it (HTML help and the block-wise transposes take the modern road).
int16_t get_os_version();
// The system's version as text ("Linux 6.1"), asked of the system at the first call.
const char* get_os_version_text();
// The system text for the kernel's own description ("Linux 6.1.0-18-amd64 (x86_64)" gives
// "Linux 6.1"); the description itself when it has no version number.
std::string os_version_line(const std::string& system_description);

// What the About box writes into a field: "Current OpSys = <system text>" into 709,
// "Compile Date: <month>/<day>/<year>" of this build into 619; empty for any other field.
std::string about_box_text(int field);
