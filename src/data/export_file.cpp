#include "data/export_file.h"

#include <cstdio>

#include "data/dataset.h"
#include "data/open_file.h"
#include "data/save.h"

char export_filename[PATH_SIZE] = "";

void set_export_filename(const char* name) {
    std::snprintf(export_filename, sizeof export_filename, "%s", name ? name : "");
}

int choose_export_file(HWND window) {
    if (!export_filename[0]) return save_file_dialog(window, fileB_name, fileB_title) ? 1 : 0;
    std::snprintf(fileB_name, sizeof fileB_name, "%s", export_filename);
    return 1;
}
