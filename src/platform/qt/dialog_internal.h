// What the dialog machinery shares between its files: the state of an open dialog, the delivery
// of events to its procedure and the scripts of the headless driver.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/headless.h"
#include "platform/messages.h"

// The notification in the high word of MSG_COMMAND posted to a dialog (low word: control id).
enum : unsigned {
    NOTIFY_CLICKED = 0,
    NOTIFY_EDIT_CHANGED = 1,
    NOTIFY_SELECTION_CHANGED = 2,
    NOTIFY_DOUBLE_CLICKED = 3,
};
// Plays the next action of the dialog's script (posted to the dialog).
inline constexpr unsigned MSG_DIALOG_SCRIPT_STEP = 0x3F0;

struct dialog_item {
    int id = 0;
    dialog_control_kind kind = CONTROL_STATIC;
    unsigned style = 0;
    int group = 0;
    std::string caption;  // statics, buttons and group boxes: the text as the program gave it
    QPointer<QWidget> widget;
    HWND bar = nullptr;  // scroll bars: the child window that holds range and position
};

struct dialog_state {
    HWND window = nullptr;
    std::string name;
    dialog_proc proc = nullptr;
    void* param = nullptr;
    bool modal = true;
    modal_loop* loop = nullptr;  // modal: the nested loop run_dialog runs
    bool ended = false;
    int result = -1;
    int in_proc = 0;  // depth of procedure calls under way
    bool going = false;
    int default_id = DIALOG_ID_OK;
    int focus = 0;
    std::vector<dialog_item> items;
    std::vector<headless::dialog_action> script;
    std::size_t next_action = 0;
    std::size_t record = 0;  // index in the log
    unsigned log_generation = 0;
};

dialog_state* find_dialog_state(HWND dialog);
dialog_item* find_dialog_item(dialog_state& state, int id);
// Calls the procedure; a modeless dialog ended meanwhile is destroyed once no call is under way.
// Events other than DIALOG_DESTROY are dropped once the dialog has ended.
void deliver_dialog_event(HWND dialog, const dialog_event& event);
// The record of an open dialog, or null when the log was cleared since it opened.
dialog_record* dialog_record_of(const dialog_state& state);

// Radio-button group behaviour: marks `id` and unmarks the other buttons of its group.
void set_radio_checked(dialog_state& state, dialog_item& item);

// Scripts (dialog_script.cpp).
bool take_dialog_script(const std::string& name, std::vector<headless::dialog_action>* actions);
void forget_dialog_scripts();
// Plays one action as the user would, delivering its event at once.
bool apply_dialog_action(HWND dialog, const headless::dialog_action& action, std::string* problem);
// Plays the next scripted action of the dialog and asks for the one after it.
void play_dialog_script_step(HWND dialog);
dialog_snapshot take_dialog_snapshot(const dialog_state& state);
