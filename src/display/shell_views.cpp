/*
 * Keeps one shared painter table; installing replaces it whole.
 */
#include "display/shell_views.h"

namespace {
shell_view_painters installed;
}  // namespace

void install_shell_view_painters(const shell_view_painters& painters) {
    installed = painters;
}

const shell_view_painters& shell_views() {
    return installed;
}
