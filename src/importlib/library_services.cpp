#include "importlib/library_services.h"

#include <mutex>

#include "data/services.h"

namespace {
library_user_services services;
thread_local std::string last_box;

// Calls of the library may overlap on a host's threads: the first to begin installs the library's
// services, the last to end puts back what was installed before, so that no call ends with the
// services of another and the services are never written while a call runs.
std::mutex scope_lock;
int open_scopes = 0;
user_services* before_first = nullptr;
}  // namespace

const std::string& last_library_box() {
    return last_box;
}

void forget_library_box() {
    last_box.clear();
}

int library_user_services::message_box(HWND owner, const char* text, const char* caption, unsigned style) {
    // A question is no reason: only a box that tells is kept.
    if ((style & 0xF) == MB_OK_ONLY) last_box = text ? text : "";
    return stderr_user_services::message_box(owner, text, caption ? caption : LIBRARY_CAPTION, style);
}

library_services_scope::library_services_scope() {
    const std::lock_guard<std::mutex> held(scope_lock);
    if (open_scopes++ == 0) {
        before_first = &installed_user_services();
        install_user_services(&services);
    }
}

library_services_scope::~library_services_scope() {
    const std::lock_guard<std::mutex> held(scope_lock);
    if (--open_scopes == 0) install_user_services(before_first);
}
