#include "display/shift_search_display.h"

#include <strings.h>

#include <cstdio>

#include "data/services.h"
#include "platform/dialog.h"
#include "resources/shift_search_dialog.h"
#include "simulation/shift_search.h"

namespace {

char* query_field(shift_search& search, int id) {
    switch (id) {
        case CSEARCH_PATTERN:
            return search.pattern;
        case CSEARCH_RANGE:
            return search.range;
        case CSEARCH_NAME:
            return search.name;
        case CSEARCH_REFERENCE:
            return search.number;
        default:
            return nullptr;
    }
}

constexpr int QUERY_IDS[] = {CSEARCH_PATTERN, CSEARCH_RANGE, CSEARCH_NAME, CSEARCH_REFERENCE};

int kind_of_button(int id) {
    switch (id) {
        case CSEARCH_SEARCH_PATTERN:
            return SEARCH_PATTERN;
        case CSEARCH_SEARCH_RANGE:
            return SEARCH_RANGE;
        case CSEARCH_SEARCH_NAME:
            return SEARCH_NAME;
        case CSEARCH_SEARCH_REFERENCE:
            return SEARCH_NUMBER;
        default:
            return 0;
    }
}

// The search object always holds what the fields show and the nucleus the radio buttons name.
void CSearch_dlg_proc(HWND dialog, const dialog_event& event) {
    auto* search = static_cast<shift_search*>(dialog_param(dialog));
    if (!search) return;
    switch (event.kind) {
        case DIALOG_INIT:
            for (int id : QUERY_IDS) set_dialog_text(dialog, id, query_field(*search, id));
            check_dialog_button(dialog,
                                strcasecmp(search->nucleus, "1H") == 0 ? CSEARCH_PROTON : CSEARCH_CARBON);
            set_dialog_focus(dialog, CSEARCH_PATTERN, true);
            break;
        case DIALOG_EDIT_CHANGED:
            if (char* field = query_field(*search, event.id))
                get_dialog_text(dialog, event.id, field, QUERY_SIZE);
            break;
        case DIALOG_COMMAND:
            if (event.id == CSEARCH_CARBON) {
                set_search_nucleus(*search, "13C");
            } else if (event.id == CSEARCH_PROTON) {
                set_search_nucleus(*search, "1H");
            } else if (const int kind = kind_of_button(event.id)) {
                end_dialog(dialog, kind);
            } else if (event.id == DIALOG_ID_CANCEL) {
                end_dialog(dialog, 0);
            }
            break;
        default:
            break;
    }
}

}  // namespace

int CSearch_dialog(HWND window, shift_search& search) {
    const int kind = run_dialog(window, CSEARCH_DIALOG, CSearch_dlg_proc, &search);
    if (kind < SEARCH_PATTERN || kind > SEARCH_NUMBER) return 0;
    begin_wait_cursor();
    run_shift_search(search, kind);
    end_wait_cursor();
    return 1;
}

void install_shift_search_window() {
    install_shift_search_dialog(CSearch_dialog);
}
