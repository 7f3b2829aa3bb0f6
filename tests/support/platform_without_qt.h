// The platform calls that core code makes (key state, cursors, mouse capture, the client size and
// sent messages), for the core test programs, which link no Qt. The key state is the test's to set.
#pragma once

namespace kavo_test {

// What key_down (and is_key_down) reports for Shift and Ctrl; every other key is up. The state is
// the recording services', cleared with them.
void set_keys_down(bool shift, bool control);

}  // namespace kavo_test
