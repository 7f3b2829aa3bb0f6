// The actions of the command table's built entries: each calls its operation with the arguments
// the entry gives and gives its outcome, to which the entry's rule adds (command_table.h).
#pragma once

#include "data/command_args.h"
#include "data/outcome.h"
#include "platform/window_handle.h"

// A command handler of another module (window, word) as an entry action (command_handler).
template <command_handler handler>
outcome handler_action(HWND window, const char* word, int) {
    return handler(window, word);
}
// An operation that takes only the main window as an entry action; it gives its outcome.
template <outcome (*operation)(HWND)>
outcome window_action(HWND window, const char*, int) {
    return operation(window);
}

// Two-letter mode off (argument 0) or on (1).
outcome set_two_letter_action(HWND window, const char* word, int on);
// The quick display off or on.
outcome quick_display_action(HWND window, const char* word, int on);
// Debug messages on or off.
outcome debug_messages_action(HWND window, const char* word, int argument);
// Only the redraw request (the rule adds it).
outcome redraw_only_action(HWND window, const char* word, int argument);

// PT on File A's header.
outcome process_type_action(HWND window, const char* word, int argument);

// CP (argument 1) and IP (0): the contour plot or the intensity map, entering the 2D display when
// it is not on; the refusal of entering it when it cannot be entered.
outcome plot_2D_action(HWND window, const char* word, int contour);

// Commands that test the display before they act.
outcome IP_display_action(HWND window, const char* word, int argument);  // EP
// P1 to P4: the edge projection of side `argument` on or off. XC: every edge spectrum freed.
outcome projection_toggle_action(HWND window, const char* word, int argument);
outcome clear_projections_action(HWND window, const char* word, int argument);
outcome peak_listing_action(HWND window, const char* word, int argument);     // PP
outcome peak_labels_action(HWND window, const char* word, int on);            // PN, PF
outcome clear_peak_list_action(HWND window, const char* word, int argument);  // ZL

// The undo ring off (0) or on (1).
outcome undo_action(HWND window, const char* word, int on);
// XX: asks the main window to close, after the command.
outcome close_window_action(HWND window, const char* word, int argument);
