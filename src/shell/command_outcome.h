// The one place where the shell tells how a command ended (data/outcome.h). The key road hands it
// the outcome of each line it ran, the sub-routine keys the outcome of a key a mode took, and the
// macro runner the outcome of a statement; nothing else beeps or writes a failure's reason.
#pragma once

#include <cstddef>
#include <string>

#include "data/outcome.h"
#include "platform/window_handle.h"

// What "Not a Valid Command" is said for: a word the command table does not know.
inline constexpr const char* NOT_A_VALID_COMMAND = "Not a Valid Command";

// How the key road finishes a line it ran.
struct line_report {
    // The line as typed, without the prompt (a failure in a macro names it).
    std::string command;
    // A failed line without a reply of its own shorter than this gets " ?".
    size_t short_line = 0;
    // A failure ends a running link (at the second letter; at Enter a plain link goes on).
    bool ends_link = false;
    // Done with its reply visible still empties the status bar and logs the line (at the second
    // letter; at Enter the reply and the status bar stay as they are).
    bool replied_clears_status = false;
};

// Done: status part 0 emptied (or given the report the command's outcome carries), the line
// logged unless the command logged itself. Otherwise: a
// beep; the reply or box unless the command showed it already; the reason in status part 0; " ?"
// after a short line without a reply; a running link ends as `how` says; a running macro stops
// there, and a batch run says "kavo: <macro>:<line>: <reason>" on stderr and ends with exit 1.
void report_line_outcome(HWND window, const outcome& o, const line_report& how);

// A key that an active sub-routine took. Done: nothing more. Otherwise (a key that is none of the
// sub-routine's, or one that could not do its work, or whose dialog nobody could answer in a batch
// run): a beep, the reply or box unless shown already, the reason in status part 0, and a running
// macro stops there as at a failed command ("kavo: <macro>:<line>: <reason>", exit status 1).
void report_key_outcome(HWND window, const outcome& o);
