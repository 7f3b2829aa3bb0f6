#include "import/state.h"

#include "import/bruker_params.h"
#include "import/galactic.h"
#include "import/ge_omega.h"
#include "import/import_command.h"
#include "import/import_dispatch.h"
#include "import/import_header.h"
#include "import/import_util.h"
#include "import/jcamp.h"
#include "import/jeol_gx.h"
#include "import/macfid.h"
#include "import/see.h"
#include "import/tranauto.h"

void reset_import_state() {
    import_file_name[0] = import_file_title[0] = '\0';
    import_out_path[0] = import_out_title[0] = '\0';
    default_import_out_dir[0] = '\0';
    bruker_aspect_ri = bruker_xwin_ri = bruker_unix_bs = 0;
    import_header = cdff_header{};
    import_header_dump = 0;
    import_ri_order = -1;
    import_file_size = 0;
    take_nan_samples();
    set_bRI(0);
    set_ImportAskNoQuestions(0);
    set_test_format({});
    set_bruker_clock(nullptr);
    reset_jcamp_state();
    reset_see_settings();
    galactic = galactic_state{};
    jeol_mac_fork_found = 0;
    jeol_generic_float = 1;
    omega_data_in_file = 0;
    macf_header_position = 0;
}
