/*
 * Returns the import's globals to their starting values, clearing the name buffers over their full
 * size and leaving the raw reader's settings to reset_see_settings.
 */
#include "import/state.h"

#include <cstring>

#include "import/bruker_params.h"
#include "import/import_command.h"
#include "import/import_dispatch.h"
#include "import/import_header.h"
#include "import/see.h"
#include "import/tranauto.h"

void reset_import_state() {
    std::memset(import_file_name, 0, sizeof import_file_name);
    std::memset(import_file_title, 0, sizeof import_file_title);
    std::memset(import_out_path, 0, sizeof import_out_path);
    std::memset(import_out_title, 0, sizeof import_out_title);
    std::memset(default_import_out_dir, 0, sizeof default_import_out_dir);
    // Starts at 1, unlike the zeroed settings around it; 0 is the batch-run value.
    import_output_kept = 1;
    bruker_aspect_ri = bruker_xwin_ri = bruker_unix_bs = 0;
    set_bRI(0);
    set_ImportAskNoQuestions(0);
    set_test_format({});
    set_bruker_clock(nullptr);
    reset_see_settings();
}
