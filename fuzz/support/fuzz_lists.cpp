/*
 * Puts the data, processing, analysis and display layers back to their start values before an
 * input, and installs the section owners on the first call.
 */
#include "support/fuzz_lists.h"

#include <cstdio>

#include "analysis/buffers.h"
#include "analysis/integrals.h"
#include "analysis/peak_list_text.h"
#include "analysis/state.h"
#include "data/path_util.h"
#include "data/state.h"
#include "display/inserts.h"
#include "display/meta_objects.h"
#include "display/notes.h"
#include "display/state.h"
#include "processing/state.h"
#include "support/fuzz_files.h"

namespace kavo_fuzz {

void fresh_native_state() {
    reset_data_state();
    // %KavoRoot% in a Meta Object's file name points nowhere that holds a file.
    std::snprintf(root_path, PATH_SIZE, "%s", "/nonexistent/");
    reset_processing_state();
    reset_analysis_state();
    reset_display_state();
    prepare_reader_process();
    // A static's initialiser runs once, so the owners are installed after the first round of
    // resets and later calls repeat only the resets.
    static const bool installed = [] {
        install_peak_list_section();
        install_notes_section();
        install_inserts_section();
        install_Meta_objects();
        install_integral_sections();
        install_buffer_sections(nullptr);
        return true;
    }();
    (void)installed;
}

}  // namespace kavo_fuzz
