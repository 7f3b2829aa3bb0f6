// The actions of the command table's built entries: each calls its operation with the arguments
// the entry gives. Results are formed by the entry's rule (command_table.h).
#pragma once

#include "data/command_args.h"
#include "data/outcome.h"
#include "platform/window_handle.h"

// A command handler of another module (window, word) as an entry action: it gives its outcome, or
// a result (command_handler).
template <auto handler>
auto handler_action(HWND window, const char* word, int) -> decltype(handler(window, word)) {
    return handler(window, word);
}
// An operation that takes only the main window as an entry action.
template <auto operation>
auto window_action(HWND window, const char*, int) -> decltype(operation(window)) {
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
// it is not on; 0 when it cannot be entered.
outcome plot_2D_action(HWND window, const char* word, int contour);

// Commands that test the display before they act.
outcome IP_display_action(HWND window, const char* word, int argument);  // EP
// P1 to P4: the edge projection of side `argument` on or off. XC: every edge spectrum freed.
int projection_toggle_action(HWND window, const char* word, int argument);
outcome clear_projections_action(HWND window, const char* word, int argument);
outcome peak_listing_action(HWND window, const char* word, int argument);  // PP
outcome peak_labels_action(HWND window, const char* word, int on);         // PN, PF
int clear_peak_list_action(HWND window, const char* word, int argument);   // ZL

// The undo ring off (0) or on (1).
outcome undo_action(HWND window, const char* word, int on);
// XX: asks the main window to close, after the command.
outcome close_window_action(HWND window, const char* word, int argument);
