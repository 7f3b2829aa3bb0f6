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
#include "support/state_globals.h"

namespace kavo_test {

// The Azara record holds its file names as strings: changed member by member, and back when it
// equals a fresh record.
state_global plain_global(const char* name, azara_state& record) {
    return {name,
            [&record] {
                record.data_name = "changed.dat";
                record.data_path = "/changed/changed.dat";
                record.ndim = 2;
                record.block[3] = 7;
                record.ref_ppm[1] = record.ref_point[2] = 4.5f;
            },
            [&record] { return record == azara_state{}; }};
}

}  // namespace kavo_test

namespace {

// Taken while the program starts, before any case or fixture ran.
const std::vector<kavo_test::state_global> fresh = KAVO_TEST_STATE_GLOBALS(KAVO_IMPORT_RESET_GLOBALS);

TEST(ImportStateReset, EveryGlobalOfTheStateHeaderComesBack) {
    ASSERT_FALSE(fresh.empty());
    EXPECT_EQ(kavo_test::left_by_reset(fresh, reset_import_state), "")
        << "reset_import_state leaves these as a case left them";
}

}  // namespace
