// The main window, its status bar and menus, and the settings start-up reads that the other shell
// modules look at (shell/state.h declares them). Start-up fills them; kept apart from it, so that a
// module that reads one does not reach start-up's code.
#include "data/path_util.h"
#include "shell/macros.h"
#include "shell/main_window.h"
#include "shell/state.h"

char help_file[PATH_SIZE];

HWND hWndMain = nullptr;
HWND hWndStatus = nullptr;
int16_t os_version_code = 0;
int16_t helper_windows = 1;

HMENU hMainMenu = nullptr;
HMENU hMenu_AS, hMenu_Note, hMenu_Insert, hMenu_Mole, hMenu_DP, hMenu_FB, hMenu_LF, hMenu_VW, hMenu_NS,
    hMenu_DR, hMenu_ID, hMenu_ZO, hMenu_MO, hMenu_SP, hMenu_RE, hMenu_MT, hMenu_BU, hMenu_IP, hMenu_QEL,
    hMenu_PPMLines;

int16_t exit_windows = 0;

void set_exit_windows(int flag) {
    exit_windows = static_cast<int16_t>(flag);
}

char macro_slots[MACRO_SLOT_COUNT][PATH_SIZE] = {};

void set_macro_slot(int n, const char* name) {
    if (n < 0 || n >= MACRO_SLOT_COUNT) return;
    if (!compose_path(macro_slots[n], {name})) macro_slots[n][0] = '\0';
}
