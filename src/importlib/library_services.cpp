#include "importlib/library_services.h"

namespace {
library_user_services services;
}  // namespace

int library_user_services::message_box(HWND owner, const char* text, const char* caption, unsigned style) {
    return stderr_user_services::message_box(owner, text, caption ? caption : LIBRARY_CAPTION, style);
}

library_services_scope::library_services_scope() : previous_(&installed_user_services()) {
    install_user_services(&services);
}

library_services_scope::~library_services_scope() {
    install_user_services(previous_);
}
