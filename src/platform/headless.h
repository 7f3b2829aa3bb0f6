// The headless driver: runs the program in-process on the offscreen platform and acts as its
// user. Keys and mouse go in through the same road as real input; pump() runs the loop until
// nothing is left to do; boxes answer from a script; everything shown can be read back.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/msgbox.h"

namespace headless {

// Makes the application object if there is none (tests select the offscreen platform through
// QT_QPA_PLATFORM). stop_application deletes it when start_application made it.
void start_application();
void stop_application();
// True on the offscreen platform: nothing may wait for a user.
bool is_headless();

// The window the driver types into and the accelerators its loop turns use (the idle hook and the
// busy probe are those of set_idle_hook).
void attach(HWND main_window, const accelerator_table& accelerators = {});
HWND main_window();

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
// Prints unscripted boxes on stderr (a batch run does; tests usually turn it off).
void echo_unscripted_boxes(bool echo);
// The answer for a box about to show, taken from the script; false when nothing scripted it.
bool take_scripted_answer(const std::string& text, int* answer);

// Scripted answers of dialogs and file choosers, by kind ("open", "save", "colour", ...), for the
// code that shows them. take_dialog_answer is false when none is queued; an empty answer cancels.
void queue_dialog_answer(const std::string& kind, const std::string& answer);
bool take_dialog_answer(const std::string& kind, std::string* answer);

// Read-back.
std::string title();
std::string status_text(int part);
std::string menu();  // name of the current menu, empty when none
const std::vector<box_record>& boxes();
std::vector<std::string> box_texts();
const std::vector<unsigned>& beeps();
// The command line as the program shows it, through a probe the program sets.
void set_command_line_probe(std::function<std::string()> probe);
std::string command_line();

// Forgets the script, the logs and the attached window.
void reset();

}  // namespace headless
