// The headless driver: runs the program in-process on the offscreen platform and acts as its
// user. Keys and mouse go in through the same road as real input; pump() runs the loop until
// nothing is left to do; boxes answer from a script; everything shown can be read back.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/choosers.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/msgbox.h"

namespace headless {

// Makes the application object if there is none (tests select the offscreen platform through
// QT_QPA_PLATFORM). Where QT_QPA_PLATFORM names none, the platform follows the display: none named
// (neither DISPLAY nor WAYLAND_DISPLAY), or the one named not reachable, gives the offscreen
// platform. stop_application deletes it when start_application made it.
void start_application();
void stop_application();
// True on the offscreen platform: nothing may wait for a user.
bool is_headless();

// The window the driver types into and the accelerators its loop turns use (the idle hook and the
// busy probe are those of set_idle_hook).
void attach(HWND main_window, const accelerator_table& accelerators = {});

// Types text: each character as the key that gives it ("\r" Enter, "\b" Backspace, "\t" Tab,
// "\x1b" Escape, 1..26 Ctrl+letter).
void type(const std::string& text);
// Presses a virtual key with KEYSTATE_SHIFT / CONTROL / ALT modifiers.
void press(unsigned vkey, unsigned modifiers = 0);
// A menu, tool-bar or accelerator command.
void command(int id);
// A mouse message (MSG_MOUSE_MOVE, MSG_LBUTTON_DOWN, ...) at a client point with MOUSE_* flags.
void mouse(unsigned message, int x, int y, unsigned flags = 0);
void wheel(int delta, unsigned flags = 0);
// Resizes the client area.
void resize(int width, int height);

// Runs loop turns until no message waits and the program is not busy. `settled` is false when the
// step limit came first (a hang).
struct pump_result {
    bool settled = false;
    int steps = 0;
};
pump_result pump(int step_limit = 100000);

// Scripted answers for message boxes: a rule answers the next box whose text contains the
// fragment; otherwise the queue gives the next answer; otherwise the box's default button.
void answer_box_containing(const std::string& fragment, int answer);
void queue_box_answers(std::initializer_list<int> answers);
// Called for a box that nothing scripted (tests make it fail); null restores the default.
void on_unscripted_box(std::function<void(const box_record&)> handler);
// Prints unscripted boxes and report lines on stderr (a batch run does; tests usually turn it
// off). A box is one line, "kavo: <caption>: <text> -> <answer>", its line breaks shown as " / ".
void echo_unscripted_boxes(bool echo);
// A line of a batch run's report: "kavo: <text>" (line breaks shown as " / ") on stderr while the
// echo is on. Every line is kept for read-back, echoed or not.
void report_line(const std::string& text);
const std::vector<std::string>& reported_lines();
// The one-line form of a text: its line breaks (CR, LF, CR LF) shown as " / ".
std::string one_line(const std::string& text);
// The answer for a box about to show, taken from the script; false when nothing scripted it.
bool take_scripted_answer(const std::string& text, int* answer);

// Scripted answers of the choosers, by kind, in their text form; take_dialog_answer is false when
// none is queued. An empty answer cancels; "?error N" makes the chooser fail with error N.
//   "open", "save": the path (a relative one counts from the chooser's initial folder)
//   "color":        "R G B" (0..255 each)
//   "font":         "face;size in tenths of a point;weight;italic;underline;strike-out;R G B"
//   "print":        "printer;output file;paper width mm;height mm;dpi;landscape" (empty fields
//                   keep what the caller passed)
void queue_dialog_answer(const std::string& kind, const std::string& answer);
bool take_dialog_answer(const std::string& kind, std::string* answer);
// True when an answer of `kind` waits (it stays queued).
bool has_dialog_answer(const std::string& kind);
// The same answers, typed.
void answer_open_file(const std::string& path);
void answer_save_file(const std::string& path);
void answer_color(COLORREF color);
void answer_font(const font_choice& choice);
void answer_print(const printer_choice& choice);
void cancel_chooser(const std::string& kind);
void fail_chooser(const std::string& kind, int error);
const std::vector<chooser_record>& choosers();

// One thing the user does in a dialog.
struct dialog_action {
    enum kind_t { set_text, click, check, uncheck, select, double_click, scroll, escape, enter };
    kind_t kind = click;
    int id = 0;
    std::string text;   // set_text; select / double_click by the entry's text when index < 0
    int index = -1;     // select / double_click by position
    unsigned code = 0;  // scroll: SCROLL_* code and position
    int position = 0;
};
dialog_action set_field(int id, const std::string& text);  // types the text: DIALOG_EDIT_CHANGED
dialog_action click(int id);  // a button: DIALOG_COMMAND (radio buttons and check boxes change)
dialog_action check(int id);  // clicks a check box or radio button unless it is checked already
dialog_action uncheck(int id);
dialog_action choose_entry(int id, int index);  // a list or combo entry: DIALOG_SELECTION_CHANGED
dialog_action choose_entry(int id, const std::string& text);
dialog_action double_click_entry(int id, int index);
dialog_action scroll(int id, unsigned code, int position = 0);
dialog_action escape();  // DIALOG_COMMAND 2
dialog_action enter();   // DIALOG_COMMAND of the default button

// Scripts the next opening of the dialog with template `name` (one script per opening, in order).
// The actions are played one by one after DIALOG_INIT, each once the one before has been handled.
void script_dialog(const std::string& name, std::vector<dialog_action> actions);
// The same from text: statements separated by ";": set ID "TEXT", click ID, check ID, uncheck ID,
// select ID N, select ID "TEXT", dblclick ID N, scroll ID CODE POS, escape, enter. False (and
// nothing scripted) when the text does not parse; `error` says where.
bool script_dialog(const std::string& name, const std::string& script, std::string* error = nullptr);
// Plays one action on an open dialog now (a modeless one between pumps); false, with the reason
// in `problem`, when the dialog cannot take it (no such control, disabled, read-only ...).
bool act_on_dialog(HWND dialog, const dialog_action& action, std::string* problem = nullptr);
const std::vector<dialog_record>& dialogs();
std::vector<std::string> dialog_names();  // of every recorded dialog, in order

// Called when a modal dialog was closed by the driver (nothing, or nothing more, scripted) or a
// chooser had no scripted answer; `what` is "dialog NAME" or "chooser KIND". Null: no call.
void on_unscripted_dialog(std::function<void(const std::string& what)> handler);

// Read-back.
std::string title();
std::string status_text(int part);
std::string menu();  // name of the current menu, empty when none
const std::vector<box_record>& boxes();
std::vector<std::string> box_texts();
const std::vector<unsigned>& beeps();

// Forgets the script, the logs and the attached window.
void reset();

}  // namespace headless
