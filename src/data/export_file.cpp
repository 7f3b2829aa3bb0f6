/*
 * Settles which file an export writes and words the failures that can follow. A preset name skips
 * the dialog; either way the name lands in fileB_name, where the failure messages read it, so
 * choose_export_file has to run before them.
 */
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
    // A name longer than PATH_SIZE - 1 characters is cut to fit.
    std::snprintf(export_filename, sizeof export_filename, "%s", name ? name : "");
}

outcome choose_export_file(HWND window) {
    // File B's name is the export's slot: the file it named before is the one kept from harm.
    const std::string fileB = fileB_name, title = fileB_title;
    if (!export_filename[0]) {
        if (const outcome chosen = save_file_dialog(window, fileB_name, fileB_title); !chosen)
            return chosen.end() == ending::cancelled
                       ? outcome::cancelled("No export file was chosen; nothing was exported.")
                       : chosen;
    }
    if (export_filename[0]) std::snprintf(fileB_name, sizeof fileB_name, "%s", export_filename);
    // fileB_name already holds the new name here, so the earlier one is passed from the copy.
    const int refusal = data_file_refusal(fileB_name, fileA_name, fileB.c_str());
    const outcome refused = refuse_data_file_reason(refusal);
    // An outcome that tests true means the name may be used; the restoring lines below run only on
    // a refusal.
    if (refused) return refused;
    std::snprintf(fileB_name, sizeof fileB_name, "%s", fileB.c_str());
    std::snprintf(fileB_title, sizeof fileB_title, "%s", title.c_str());
    return refused;
}

outcome warn_export_failed(HWND window, const char* what, const replacing_file& out) {
    if (out.error() == TARGET_KEPT) return fail_with_box(NO_OVERWRITE_MESSAGE);
    if (const outcome refused = refuse_data_file_reason(out.error()); !refused) return refused;
    const std::string reason = refusal_text(out.error());
    return fail_with_file_box(window, (std::string(what) + (reason.empty() ? "" : "\n" + reason)).c_str(),
                              fileB_name);
}

outcome export_data_finite() {
    return fail_nonfinite_points((std::string(fileB_name) + "\nwas not written.").c_str());
}
