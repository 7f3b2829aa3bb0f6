/*
 * Lets the user edit a shift search in a dialog and then runs it. The dialog writes straight into
 * the caller's search object, so nothing is copied back at the end; its result carries only the
 * kind of search whose button was pressed. CSearch_dialog checks that kind and runs the search
 * once the dialog has closed.
 */
#include "display/shift_search_display.h"

#include <strings.h>

#include "data/services.h"
#include "platform/dialog.h"
#include "resources/shift_search_dialog.h"
#include "simulation/shift_search.h"

namespace {

// Each kind's field and the button that starts it.
constexpr struct {
    int field;
    int button;
    int kind;
} QUERIES[] = {
    {CSEARCH_PATTERN, CSEARCH_SEARCH_PATTERN, SEARCH_PATTERN},
    {CSEARCH_RANGE, CSEARCH_SEARCH_RANGE, SEARCH_RANGE},
    {CSEARCH_NAME, CSEARCH_SEARCH_NAME, SEARCH_NAME},
    {CSEARCH_REFERENCE, CSEARCH_SEARCH_REFERENCE, SEARCH_NUMBER},
};

// The search object always holds what the fields show and the nucleus the radio buttons name.
void CSearch_dlg_proc(HWND dialog, const dialog_event& event) {
    auto* search = static_cast<shift_search*>(dialog_param(dialog));
    if (!search) return;
    switch (event.kind) {
        case DIALOG_INIT:
            for (const auto& q : QUERIES) set_dialog_text(dialog, q.field, query_of(*search, q.kind));
            // A nucleus other than 1H, whatever it is, shows as carbon.
            check_dialog_button(dialog,
                                strcasecmp(search->nucleus, "1H") == 0 ? CSEARCH_PROTON : CSEARCH_CARBON);
            set_dialog_focus(dialog, CSEARCH_PATTERN, true);
            break;
        case DIALOG_EDIT_CHANGED:
            // Text is stored as it is typed, and Cancel does not put the old text back.
            for (const auto& q : QUERIES)
                if (q.field == event.id)
                    get_dialog_text(dialog, q.field, query_of(*search, q.kind), QUERY_SIZE);
            break;
        case DIALOG_COMMAND:
            if (event.id == CSEARCH_CARBON) {
                set_search_nucleus(*search, "13C");
            } else if (event.id == CSEARCH_PROTON) {
                set_search_nucleus(*search, "1H");
            } else if (event.id == DIALOG_ID_CANCEL) {
                end_dialog(dialog, 0);
            }
            // The kind doubles as the dialog's result, so no kind may equal Cancel's 0.
            for (const auto& q : QUERIES)
                if (q.button == event.id) end_dialog(dialog, q.kind);
            break;
        default:
            break;
    }
}

}  // namespace

outcome CSearch_dialog(HWND window, shift_search& search) {
    const int kind = run_dialog(window, CSEARCH_DIALOG, CSearch_dlg_proc, &search);
    // Takes the kinds from SEARCH_PATTERN to SEARCH_NUMBER as one unbroken run, with Cancel's 0
    // outside it.
    if (kind < SEARCH_PATTERN || kind > SEARCH_NUMBER) return outcome::cancelled("JJ: no search was chosen.");
    begin_wait_cursor();
    const outcome searched = run_shift_search(search, kind);
    end_wait_cursor();
    return searched;
}

void install_shift_search_window() {
    install_shift_search_dialog(CSearch_dialog);
}
