#include "data/export_file.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "data/dataset.h"
#include "data/open_file.h"
#include "data/replacing_file.h"
#include "data/save.h"
#include "data/services.h"

char export_filename[PATH_SIZE] = "";

void set_export_filename(const char* name) {
    std::snprintf(export_filename, sizeof export_filename, "%s", name ? name : "");
}

int choose_export_file(HWND window) {
    if (!export_filename[0]) return save_file_dialog(window, fileB_name, fileB_title) ? 1 : 0;
    std::snprintf(fileB_name, sizeof fileB_name, "%s", export_filename);
    return 1;
}

void warn_export_failed(HWND window, const char* what, const replacing_file& out) {
    if (out.error() == TARGET_KEPT) {
        warning_box(NO_OVERWRITE_MESSAGE);
        return;
    }
    const std::string reason = refusal_text(out.error());
    file_warning_box(window, (std::string(what) + (reason.empty() ? "" : "\n" + reason)).c_str(), fileB_name);
}

bool export_data_finite() {
    return !warn_nonfinite_points((std::string(fileB_name) + "\nwas not written.").c_str());
}
