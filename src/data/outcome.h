// How a command ended, as a value. Every command (a typed word, a menu command, a sub-routine key,
// a macro statement, a link step) ends with one outcome: done, refused (it would not act, and says
// why), failed (it tried and could not, and says why) or cancelled (a dialog or chooser nobody
// answered). The shell alone reports it (shell/command_outcome.h): in the window as the outcome
// says (the reply after the command line, a warning box, or the status bar), with a beep for any
// ending but done; in a batch run as "kavo: <macro>:<line>: <reason>" on stderr, which stops the
// macro and makes the run's exit status 1. The reply, the box and the reason are one text.
//
// Every command, statement and key action returns its outcome, and so does every helper that can
// refuse or fail on a command's behalf: its caller passes it on. Nothing is noted on the side for
// someone else to read; a box a helper shows is the reason of the outcome it returns.
#pragma once

#include <cstdarg>
#include <string>

enum class ending : unsigned char { done, refused, failed, cancelled };

// How the window tells the reason: after the command line, in a warning box, or in the status bar
// only. Every reason also stands in status part 0.
enum class told_by : unsigned char { status, reply, box };

class [[nodiscard]] outcome {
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

// `format` filled in printf-style, as a text of its own: an outcome's text is made with it, never
// in a buffer another part of the program shares.
std::string formatted_text(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatted_text_v(const char* format, va_list args);
