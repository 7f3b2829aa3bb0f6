/*
 * Keeps the mode state in variables; setting the integrals switch or the title through its
 * function also passes the value to the installed callback or the status bar.
 */
#include "data/subroutine_state.h"

#include <cstdio>

#include "data/services.h"

char subroutine_title[SUBROUTINE_TITLE_SIZE] = "Base Level";
char base_title[SUBROUTINE_TITLE_SIZE] = "Base Level";

int ZO_active = 0;
int ID_active = 0;
int PE_active = 0;
int LOOK_active = 0;
int shim_sim_active = 0;
int BU_active = 0;
int AS_active = 0;
int PH_active = 0;

namespace {
int show_integrals = 0;
void (*show_integrals_mark)(int on) = nullptr;
}  // namespace

int get_show_integrals() {
    return show_integrals;
}
void set_show_integrals(int on) {
    show_integrals = on;
    if (show_integrals_mark) show_integrals_mark(on);
}
void install_show_integrals_mark(void (*mark)(int on)) {
    // The mark is not called here; it hears only of later changes.
    show_integrals_mark = mark;
}
int PE_drag_1 = 0, PE_drag_2 = 0;
int PE_step_1 = 0, PE_step_2 = 0;
int ID_baseline_active = 0;
float ID_bias = 0, ID_slope = 0;
int full_integrals = 0;

int cursor_mode = 0;
int16_t click_x = 0, click_y = 0;

int16_t expert_mode = 0;

namespace {
int depth = 0;
}  // namespace

int16_t get_expert_mode() {
    return expert_mode;
}

int subroutine_depth(int n) {
    if (n == 1 || n == -1) {
        depth += n;
        // A leaving at depth 0 gives -1 and is put back to 0, so the next entry counts 1.
        if (depth < 0) depth = 0;
    }
    return depth;
}

void show_subroutine_title(const char* title) {
    // title must not overlap subroutine_title, which snprintf writes while reading it.
    std::snprintf(subroutine_title, sizeof subroutine_title, "%s", title ? title : "");
    to_status_bar(1, subroutine_title);
}

void show_base_title() {
    show_subroutine_title(base_title);
}
