/*
 * Toggles a list box over a window's client area and fills it with the names of notification
 * codes. A notification enters through log_notify, which has notify_code_name look its code up in
 * a constant table and passes the name to notify_log_add as a new line. The functions share
 * notify_log_window, where null means closed, so adding and clearing do nothing until
 * create_notify_log has made the list box.
 */
#include "shell/notify_log.h"

#include <cstdio>
#include <iterator>

#include "platform/listbox.h"
#include "platform/window.h"

HWND notify_log_window = nullptr;

namespace {

// The name in place: the table holds no pointer the loader would write at start.
struct code_name {
    int code;
    // The longest name here has 19 characters, so 32 leaves room for the ending zero and matches
    // the buffer size notify_code_name expects.
    char name[32];
};

// The notification codes of the common controls, by their constants' names (A: narrow, W: wide).
constexpr code_name notification_names[] = {
    {-1, "NM_OUTOFMEMORY"},
    {-2, "NM_CLICK"},
    {-3, "NM_DBLCLK"},
    {-4, "NM_RETURN"},
    {-5, "NM_RCLICK"},
    {-6, "NM_RDBLCLK"},
    {-7, "NM_SETFOCUS"},
    {-8, "NM_KILLFOCUS"},
    {-100, "LVN_ITEMCHANGING"},
    {-101, "LVN_ITEMCHANGED"},
    {-102, "LVN_INSERTITEM"},
    {-103, "LVN_DELETEITEM"},
    {-104, "LVN_DELETEALLITEMS"},
    {-105, "LVN_BEGINLABELEDITA"},
    {-175, "LVN_BEGINLABELEDITW"},
    {-106, "LVN_ENDLABELEDITA"},
    {-176, "LVN_ENDLABELEDITW"},
    {-108, "LVN_COLUMNCLICK"},
    {-109, "LVN_BEGINDRAG"},
    {-111, "LVN_BEGINRDRAG"},
    {-150, "LVN_GETDISPINFOA"},
    {-177, "LVN_GETDISPINFOW"},
    {-151, "LVN_SETDISPINFOA"},
    {-178, "LVN_SETDISPINFOW"},
    {-155, "LVN_KEYDOWN"},
    {-300, "HDN_ITEMCHANGINGA"},
    {-320, "HDN_ITEMCHANGINGW"},
    {-301, "HDN_ITEMCHANGEDA"},
    {-321, "HDN_ITEMCHANGEDW"},
    {-302, "HDN_ITEMCLICKA"},
    {-322, "HDN_ITEMCLICKW"},
    {-303, "HDN_ITEMDBLCLICKA"},
    {-323, "HDN_ITEMDBLCLICKW"},
    {-305, "HDN_DIVIDERDBLCLICKA"},
    {-325, "HDN_DIVIDERDBLCLICKW"},
    {-306, "HDN_BEGINTRACKA"},
    {-326, "HDN_BEGINTRACKW"},
    {-307, "HDN_ENDTRACKA"},
    {-327, "HDN_ENDTRACKW"},
    {-308, "HDN_TRACKA"},
    {-328, "HDN_TRACKW"},
    {-401, "TVN_SELCHANGINGA"},
    {-450, "TVN_SELCHANGINGW"},
    {-402, "TVN_SELCHANGEDA"},
    {-451, "TVN_SELCHANGEDW"},
    {-403, "TVN_GETDISPINFOA"},
    {-452, "TVN_GETDISPINFOW"},
    {-404, "TVN_SETDISPINFOA"},
    {-453, "TVN_SETDISPINFOW"},
    {-405, "TVN_ITEMEXPANDINGA"},
    {-454, "TVN_ITEMEXPANDINGW"},
    {-406, "TVN_ITEMEXPANDEDA"},
    {-455, "TVN_ITEMEXPANDEDW"},
    {-407, "TVN_BEGINDRAGA"},
    {-456, "TVN_BEGINDRAGW"},
    {-408, "TVN_BEGINRDRAGA"},
    {-457, "TVN_BEGINRDRAGW"},
    {-409, "TVN_DELETEITEMA"},
    {-458, "TVN_DELETEITEMW"},
    {-410, "TVN_BEGINLABELEDITA"},
    {-459, "TVN_BEGINLABELEDITW"},
    {-411, "TVN_ENDLABELEDITA"},
    {-460, "TVN_ENDLABELEDITW"},
    {-412, "TVN_KEYDOWN"},
    {-520, "TTN_NEEDTEXTA"},
    {-530, "TTN_NEEDTEXTW"},
    {-521, "TTN_SHOW"},
    {-522, "TTN_POP"},
    {-550, "TCN_KEYDOWN"},
    {-551, "TCN_SELCHANGE"},
    {-552, "TCN_SELCHANGING"},
    {-700, "TBN_GETBUTTONINFOA"},
    {-720, "TBN_GETBUTTONINFOW"},
    {-701, "TBN_BEGINDRAG"},
    {-702, "TBN_ENDDRAG"},
    {-703, "TBN_BEGINADJUST"},
    {-704, "TBN_ENDADJUST"},
    {-705, "TBN_RESET"},
    {-706, "TBN_QUERYINSERT"},
    {-707, "TBN_QUERYDELETE"},
    {-708, "TBN_TOOLBARCHANGE"},
    {-709, "TBN_CUSTHELP"},
    {-722, "UDN_DELTAPOS"},
    {-200, "PSN_SETACTIVE"},
    {-201, "PSN_KILLACTIVE"},
    {-202, "PSN_APPLY"},
    {-203, "PSN_RESET"},
    {-205, "PSN_HELP"},
    {-206, "PSN_WIZBACK"},
    {-207, "PSN_WIZNEXT"},
    {-208, "PSN_WIZFINISH"},
    {-209, "PSN_QUERYCANCEL"},
};
// Breaks the build when an entry is added or dropped without changing the count here.
static_assert(std::size(notification_names) == 92);

constexpr int LOG_ID = 1;

}  // namespace

// Searches from the front and stops at the first match, so a code entered twice would give the
// earlier name. For example, -2 gives "NM_CLICK" and 1, while 5 matches no entry and gives the
// unknown text and 0.
int notify_code_name(int code, char* out) {
    for (const code_name& entry : notification_names) {
        if (entry.code != code) continue;
        std::snprintf(out, 32, "%s", entry.name);
        return 1;
    }
    std::snprintf(out, 32, "** Unknown **");
    return 0;
}

HWND create_notify_log(HWND window) {
    if (notify_log_window) {
        // The handle is cleared along with the window; otherwise later adds would go to a
        // destroyed list box and the next call would try to close it again.
        destroy_window(notify_log_window);
        notify_log_window = nullptr;
        return nullptr;
    }
    int width = 0, height = 0;
    // The size is taken once, at creation; nothing here resizes the list box afterwards.
    get_client_area_size(window, &width, &height);
    notify_log_window = create_list_box(window, LOG_ID, 0, 0, width, height);
    return notify_log_window;
}

void notify_log_add(const char* text) {
    if (!notify_log_window) return;
    const int index = list_box_add(notify_log_window, text);
    // A negative index means the line was not added, so there is nothing to scroll to.
    if (index >= 0) list_box_set_top(notify_log_window, index);
}

void log_notify(msg_wparam, const notify_header* header) {
    // While the log is closed this returns before the table search, so calling it for each
    // notification costs little.
    if (!notify_log_window || !header) return;
    char name[32];
    notify_code_name(header->code, name);
    notify_log_add(name);
}

void notify_log_clear() {
    if (notify_log_window) list_box_reset(notify_log_window);
}
