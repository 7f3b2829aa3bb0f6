// The import library's user services: it has no window, so a box writes its caption and text on
// stderr and takes its safe answer (a question never lets the conversion go on). Boxes without a
// caption of their own carry the library's.
#pragma once

#include <string>

#include "data/user_services.h"

inline constexpr const char* LIBRARY_CAPTION = "Import Filter Message";

struct library_user_services : stderr_user_services {
    int message_box(HWND owner, const char* text, const char* caption, unsigned style) override;
};

// The text of the last box that tells (not a question) the calling thread showed through the
// library's services since `forget_library_box`; empty when there was none. A refusal's reason
// reaches the caller's message from here.
const std::string& last_library_box();
void forget_library_box();

// Installs the library's services for as long as it lives and puts back the ones installed
// before (a program that links the library's code keeps its own services outside the calls).
// Scopes of calls that overlap on several threads share one installation, made by the first and
// undone by the last.
class library_services_scope {
   public:
    library_services_scope();
    ~library_services_scope();
    library_services_scope(const library_services_scope&) = delete;
    library_services_scope& operator=(const library_services_scope&) = delete;
};
