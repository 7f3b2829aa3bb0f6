// See pending.h.
#include "simulation/pending.h"

#include "data/pending.h"

// ---- Mouse and scroll handlers of the shell -----------------------------------------------------------
int is_QEL_active() {
    return 0;
}
void set_QEL_vertical_scale(int) {
    not_available_yet("Shim simulator");
}
void set_molecule_mouse_position(int, int) {
    not_available_yet("Molecules");
}
void fit_molecule_to_rect(int, int, int, int) {
    not_available_yet("Molecules");
}
void pattern_search_at_point(HWND, int, int) {
    not_available_yet("Molecules");
}
