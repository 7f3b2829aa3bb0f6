// The import's reset puts every global of its state header back to the value the program starts
// with: the settings, the names of the last import and what the last translation kept of its file.
#include <gtest/gtest.h>

#include <vector>

#include "import/azara.h"
#include "import/felix.h"
#include "import/galactic.h"
#include "import/hitachi.h"
#include "import/import_command.h"
#include "import/import_header.h"
#include "import/jcamp.h"
#include "import/jeol_older.h"
#include "import/lybrics.h"
#include "import/nmri.h"
#include "import/state.h"
#include "support/state_reset.h"

namespace {

// The Azara record holds its file names as strings: changed member by member, and back when it
// equals a fresh record.
const std::vector<kavo_test::global_probe> owned = {kavo_test::owned_probe(
    "azara",
    [] {
        azara.data_name = "changed.dat";
        azara.data_path = "/changed/changed.dat";
        azara.ndim = 2;
        azara.block[3] = 7;
        azara.ref_ppm[1] = azara.ref_point[2] = 4.5f;
    },
    [] { return azara == azara_state{}; })};

KAVO_STATE_RESET_TEST(ImportStateReset, KAVO_IMPORT_RESET_GLOBALS, reset_import_state, owned)

}  // namespace
