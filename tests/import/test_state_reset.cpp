// The import's reset puts every global of its state header back to the value the program starts
// with: the settings, the names of the last import and what the last translation kept of its file.
#include <gtest/gtest.h>

#include "import/import_command.h"
#include "import/import_header.h"
#include "import/state.h"
#include "support/state_reset.h"

namespace {

KAVO_STATE_RESET_TEST(ImportStateReset, KAVO_IMPORT_RESET_GLOBALS, reset_import_state, kavo_test::no_owned)

}  // namespace
