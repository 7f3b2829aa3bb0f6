// Dialogs: templates as data, a dialog procedure that hears what the user does, modal and
// modeless dialogs, and the calls that read and fill the controls by their numeric ids.
//
// A dialog is a window (its handle is an HWND, so boxes and other dialogs can name it as owner).
// The procedure is called with DIALOG_INIT once before the dialog shows, then with one event per
// user action: a click (DIALOG_COMMAND with the control's id), an edit (DIALOG_EDIT_CHANGED), a
// choice in a list (DIALOG_SELECTION_CHANGED, DIALOG_DOUBLE_CLICKED) or a scroll-bar action
// (DIALOG_SCROLL). Escape and closing the frame are DIALOG_COMMAND with id 2 (Cancel); Enter
// outside a multi-line field is DIALOG_COMMAND with the default button's id (1 without one). The
// procedure ends the dialog with end_dialog and a result of its choosing.
//
// Only the user changes texts in a way that notifies: texts, checks and selections the program
// sets (during DIALOG_INIT or later) send no event, so a procedure can fill its fields freely.
//
// User events travel through the program's message queue like every other input, so they keep
// their order with the messages of the main window. A modal dialog runs a nested loop that
// dispatches queued messages (to the main window too) but never runs the idle step.
//
// Headless (the offscreen platform) a dialog never waits: a script keyed by the template's name
// plays the user's part (headless.h); a modal dialog the script leaves open, or that nothing
// scripts, gets Cancel (DIALOG_COMMAND 2). Every dialog is recorded with snapshots of its controls.
#pragma once

#include <string>
#include <vector>

#include "platform/table_text.h"
#include "platform/window_handle.h"

enum dialog_control_kind {
    CONTROL_STATIC,        // a text
    CONTROL_EDIT,          // an entry field (DLG_MULTI_LINE, DLG_READ_ONLY)
    CONTROL_GROUP_BOX,     // a frame with a caption around other controls
    CONTROL_PUSH_BUTTON,   // DLG_DEFAULT marks the button Enter presses
    CONTROL_RADIO_BUTTON,  // automatic: a click marks it and unmarks the others of its group
    CONTROL_CHECK_BOX,     // automatic: a click toggles it
    CONTROL_LIST_BOX,
    CONTROL_COMBO_BOX,   // an entry field with a list (DLG_DROP_LIST: the list alone)
    CONTROL_SCROLL_BAR,  // horizontal, or DLG_VERTICAL; moves only when the program sets it
};

// Style flags of a control.
enum : unsigned {
    DLG_MULTI_LINE = 0x0001,  // edit: several lines; Enter breaks the line
    DLG_READ_ONLY = 0x0002,   // edit: shown, the user cannot change it
    DLG_DEFAULT = 0x0004,     // push button: the one Enter presses
    DLG_DISABLED = 0x0008,    // starts disabled
    DLG_CENTER = 0x0010,      // static: centred text
    DLG_RIGHT = 0x0020,       // static: right-aligned text
    DLG_VERTICAL = 0x0040,    // scroll bar: vertical
    DLG_DROP_LIST = 0x0080,   // combo box: choose from the list only
    DLG_HIDDEN = 0x0100,      // starts hidden
    DLG_LONG_TEXT = 0x0200,   // static: its text is the template's long_text, longer than a row holds
};

// Control ids with a meaning of their own.
enum : int { DIALOG_ID_OK = 1, DIALOG_ID_CANCEL = 2 };

// One control. Position and size are in dialog units: a quarter of the dialog font's average
// character width across, an eighth of its height down. Statics may share an id of 0 or less;
// every other control needs an id of its own. Radio buttons with the same `group` (not 0) form
// one group. The text is held in the row, so that a table of controls is read-only data the loader
// never touches; a static's text too long for a row is the template's long_text (DLG_LONG_TEXT).
using dialog_text = table_text<72>;
struct dialog_control {
    dialog_control_kind kind = CONTROL_STATIC;
    int id = 0;
    dialog_text text;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    unsigned style = 0;
    int group = 0;
};

struct dialog_template {
    const char* name = "";   // how scripts and records name the dialog ("ProcessBox")
    const char* title = "";  // the frame's caption
    int width = 0;           // dialog units
    int height = 0;
    const dialog_control* controls = nullptr;
    int count = 0;
    int font_size = 8;  // points of the dialog font (the dialog units follow it)
    // The text of the one static marked DLG_LONG_TEXT, too long for a row.
    const char* long_text = nullptr;

    // The text of control `index`: the long text for the marked static, else the row's own.
    const char* text(int index) const {
        const dialog_control& c = controls[index];
        return (c.style & DLG_LONG_TEXT) && long_text ? long_text : c.text.c_str();
    }
};

enum dialog_event_kind {
    DIALOG_INIT,               // before the dialog shows; `param` is what the creator passed
    DIALOG_COMMAND,            // button `id` clicked (radio buttons and check boxes already changed)
    DIALOG_EDIT_CHANGED,       // the user changed the text of edit or combo box `id`
    DIALOG_SELECTION_CHANGED,  // the user chose another entry of list or combo box `id`
    DIALOG_DOUBLE_CLICKED,     // the user double-clicked an entry of list box `id`
    DIALOG_SCROLL,             // scroll bar `id`: `code` (SCROLL_* of messages.h) and `position`
    DIALOG_DESTROY,            // the dialog is going away; its controls can still be read
};

struct dialog_event {
    dialog_event_kind kind = DIALOG_INIT;
    int id = 0;
    unsigned code = 0;
    int position = 0;
    void* param = nullptr;
};

using dialog_proc = void (*)(HWND dialog, const dialog_event& event);

// Runs the dialog modally over `owner` (which may be null) and returns the result the procedure
// gave end_dialog; -1 when the template is unusable (no name, no controls, an id twice) or the
// dialog went away without a result.
int run_dialog(HWND owner, const dialog_template& tmpl, dialog_proc proc, void* param = nullptr);

// Creates a modeless dialog, sends DIALOG_INIT and shows it; null when the template is unusable.
// Its events are dispatched by whatever loop runs. end_dialog (or destroy_window) closes it.
HWND create_dialog(HWND owner, const dialog_template& tmpl, dialog_proc proc, void* param = nullptr);

// Ends the dialog with `result`: a modal dialog's run_dialog returns it; a modeless dialog is
// destroyed once the event being handled is done. Later calls do not change the result.
void end_dialog(HWND dialog, int result);

bool is_dialog(HWND dialog);
void* dialog_param(HWND dialog);                          // the creator's param
std::vector<HWND> open_dialogs(const std::string& name);  // in order of creation

// The creator's param as what the procedure knows it to be: the event's own during DIALOG_INIT,
// the one kept with the dialog afterwards.
template <typename T>
T* dialog_context(HWND dialog, const dialog_event& event) {
    return static_cast<T*>(event.kind == DIALOG_INIT ? event.param : dialog_param(dialog));
}

// Texts. Multi-line fields give their line breaks as CR LF and take CR LF or LF. For a button,
// static or group box the text is its caption; for a combo box its entry field.
bool set_dialog_text(HWND dialog, int id, const char* text);
std::string get_dialog_text(HWND dialog, int id);
// The text into `buffer` of `size` bytes (at most size - 1 of them, never a broken character,
// always terminated); returns the number of bytes copied, 0 when there is no such control.
int get_dialog_text(HWND dialog, int id, char* buffer, int size);

// Check boxes and radio buttons. Checking a radio button unchecks the others of its group.
bool check_dialog_button(HWND dialog, int id, bool checked = true);
bool is_dialog_button_checked(HWND dialog, int id);

bool enable_dialog_item(HWND dialog, int id, bool enabled);
bool is_dialog_item_enabled(HWND dialog, int id);

// Keyboard focus, optionally with the whole text of an edit field selected.
bool set_dialog_focus(HWND dialog, int id, bool select_all = true);
int dialog_focus(HWND dialog);  // id of the focused control, 0 when none
// The selected characters [start, end) of an edit field; false when it is not one.
bool get_dialog_selection(HWND dialog, int id, int* start, int* end);

// List boxes and the lists of combo boxes. Indexes count from 0; -1 is "no entry".
int list_add(HWND dialog, int id, const char* text);  // index of the new entry, -1 when no list
bool list_clear(HWND dialog, int id);
int list_count(HWND dialog, int id);
std::string list_text(HWND dialog, int id, int index);
bool list_select(HWND dialog, int id, int index);
int list_selection(HWND dialog, int id);
std::string list_selected_text(HWND dialog, int id);  // empty when nothing is selected

// Scroll bars of a dialog (the child bar's calls of scrollbar.h work on find_child too).
bool set_dialog_scroll_range(HWND dialog, int id, int min, int max);
int set_dialog_scroll_pos(HWND dialog, int id, int pos);  // the previous position
int get_dialog_scroll_pos(HWND dialog, int id);

// ---- Records (what tests and batch runs read back) ---------------------------------------------

struct dialog_control_state {
    int id = 0;
    dialog_control_kind kind = CONTROL_STATIC;
    std::string text;
    bool checked = false;
    bool enabled = true;
    std::vector<std::string> items;  // list and combo boxes
    int selection = -1;
};

struct dialog_snapshot {
    int focus = 0;
    bool focus_all_selected = false;  // the focused field's whole (non-empty) text is selected
    std::vector<dialog_control_state> controls;
    const dialog_control_state* find(int id) const;
    std::string text(int id) const;
    bool checked(int id) const;
};

struct dialog_record {
    std::string name;
    HWND owner = nullptr;
    bool modal = true;
    bool scripted = false;             // a script was there for it
    bool cancelled_by_driver = false;  // headless: nothing (more) scripted, so Cancel was given
    int result = -1;
    int actions_played = 0;
    int actions_left = 0;                      // script actions not played because the dialog had ended
    std::vector<std::string> script_problems;  // actions the dialog could not take, and why
    dialog_snapshot opened;                    // after DIALOG_INIT
    dialog_snapshot closed;                    // just before it went away
    bool is_open = true;
};
const std::vector<dialog_record>& dialog_log();
void clear_dialog_log();
