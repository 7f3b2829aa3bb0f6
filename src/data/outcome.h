// How a command ended, as a value. Every command (a typed word, a menu command, a sub-routine key,
// a macro statement, a link step) ends with one outcome: done, refused (it would not act, and says
// why), failed (it tried and could not, and says why) or cancelled (a dialog or chooser nobody
// answered). The shell alone reports it (shell/command_outcome.h): in the window as the outcome
// says (the reply after the command line, a warning box, or the status bar), with a beep for any
// ending but done; in a batch run as "kavo: <macro>:<line>: <reason>" on stderr, which stops the
// macro and makes the run's exit status 1. The reply, the box and the reason are one text.
//
// A command written as `outcome f(HWND, const char*)` returns its outcome. A command that still
// answers 1, 2 or 0 notes why it refused on its way (refuse_reply, refuse_with_box in
// data/services.h, or the notes below), and its outcome is made from its result and those notes.
#pragma once

#include <string>

enum class ending : unsigned char { done, refused, failed, cancelled };

// How the window tells the reason: after the command line, in a warning box, or in the status bar
// only. Every reason also stands in status part 0.
enum class told_by : unsigned char { status, reply, box };

class outcome {
   public:
    // Done.
    outcome() = default;
    static outcome done() { return {}; }
    // Done, and the reply it appended to the command line stays visible (the result 2).
    static outcome replied();
    // Done (or replied), with a report for the status bar as its text; its reason stays empty.
    static outcome done_reporting(const std::string& status, bool replied = false);
    // `text` is the reply, the box or the status text as the window shows it (a reply keeps its
    // leading blanks); the reason is that text on one line, without the blanks around it.
    static outcome refused(const std::string& text, told_by how = told_by::reply);
    static outcome failed(const std::string& text, told_by how = told_by::box);
    static outcome cancelled(const std::string& text, told_by how = told_by::status);

    ending end() const { return end_; }
    bool ok() const { return end_ == ending::done; }
    bool replied_in_line() const { return replied_; }
    // The reason on one line; empty for done.
    const std::string& reason() const { return reason_; }
    // The text as the window shows it (for done, the report it leaves in the status bar, if any).
    const std::string& text() const { return text_; }
    told_by how() const { return how_; }
    // The window has shown the text already (the command wrote its reply or showed its box on its
    // way): the report adds only the status text and the beep.
    bool shown() const { return shown_; }
    outcome& as_shown() {
        shown_ = true;
        return *this;
    }
    // The same ending, told the same way, with `reason` in place of the text's own reason (a key
    // a sub-routine could not act on: its box says what, its reason names the sub-routine and the key).
    outcome with_reason(const std::string& reason) const;
    // 1 done, 2 done with its reply visible, 0 otherwise: what callers that still speak in
    // results are given.
    int result() const { return ok() ? (replied_ ? 2 : 1) : 0; }

    // True when done (with or without a reply).
    explicit operator bool() const { return ok(); }

    bool operator==(const outcome&) const = default;

   private:
    outcome(ending end, const std::string& text, told_by how);

    ending end_ = ending::done;
    told_by how_ = told_by::status;
    bool replied_ = false;
    bool shown_ = false;
    std::string text_;
    std::string reason_;
};

// A refusal the command has shown (refuse_reply, refuse_with_box of data/services.h). A command
// that still answers 1, 2 or 0 takes it as its 0, and the refusal is noted for its outcome.
class refusal : public outcome {
   public:
    explicit refusal(const outcome& o) : outcome(o) {}
    operator int() const { return 0; }
};

// ---- Commands that answer with a result ------------------------------------------------------------
// What the running command noted since the last clear_outcome_notes, which the interpreter calls
// before each command.

// A refusal the command has shown (its reply, its box): it explains a result 0. A later note of
// this kind replaces an earlier one.
void note_refusal(const outcome& refusal);
// A warning box the running command showed: when the command gives 0 and noted nothing else, the
// first such box's text (on one line) is the reason it failed.
void note_warning_box(const char* text);
// The command ends so whatever it gives: a dialog nobody could answer, a refusal box. The first
// such note stands.
void note_ending(const outcome& ending);
// The outcome of a command that gave `result` (1, 2, 0), by its notes: an ending noted stands; a 0
// is the refusal noted, else the first warning box, else fails with `why_not` (the shell passes
// "<word> failed"). The notes stay; outcome_of_result takes them.
outcome noted_outcome(int result, const std::string& why_not);
outcome outcome_of_result(int result, const std::string& why_not);
// The outcome of a helper that still answers 1, 2 or 0, for the command that calls it: a 0 is what
// the helper noted (its refusal, the first warning box it showed), else fails with `why`.
outcome helper_outcome(int result, const char* why);
// True when the running command noted a refusal or an ending: a 0 it gave is a refusal whatever
// its caller would make of it.
bool refusal_noted();
// A note of note_ending since the last clear, which is taken; done when there is none.
outcome take_noted_ending();
void clear_outcome_notes();
// A report the running command wants to stay in status part 0 once it is done (where the page it
// printed went): the outcome made from its notes carries it as its text, which the shell shows in
// place of emptying the part. A later note replaces an earlier one.
void note_done_status(const std::string& text);

// The data layer's reset calls this.
void reset_outcome_state();
