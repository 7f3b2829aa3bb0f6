// The recording user services (data/user_services.h) over the record of recording_services.h.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "data/cdff_header.h"  // PATH_SIZE
#include "data/user_services.h"
#include "data/view_range.h"
#include "platform/keys.h"
#include "support/recording_services.h"

using kavo_test::services;

namespace {

// Boxes answer from the script, else their default button (OK, or Yes for questions).
int recorded_box_answer(const char* text, unsigned style) {
    auto& rec = services();
    // A queued answer is returned as it stands, without checking that the box has such a button.
    if (!rec.answers.empty()) {
        const int answer = rec.answers.front();
        rec.answers.pop_front();
        return answer;
    }
    // ADD_FAILURE marks the test failed but does not stop it, so the box still gets its default
    // answer below.
    if (rec.fail_on_unscripted) ADD_FAILURE() << "unscripted message box: " << (text ? text : "");
    // Only the low four bits are compared, so other style bits, such as an icon, do not hide a
    // Yes/No box.
    const unsigned buttons = style & 0xF;
    return (buttons == MB_YES_NO || buttons == MB_YES_NO_CANCEL) ? ID_YES : ID_OK;
}

struct recording_user_services final : user_services {
    HWND main_window() override { return nullptr; }

    int message_box(HWND, const char* text, const char* caption, unsigned style) override {
        // The answer is settled first so that it can be stored with the box; an unscripted box is
        // therefore recorded too.
        const int answer = recorded_box_answer(text, style);
        services().boxes.push_back({text ? text : "", caption ? caption : PROGRAM_CAPTION, style, answer});
        return answer;
    }

    void message_beep(unsigned) override { ++services().beeps; }
    // Texts are joined with nothing between them: "GA" followed by "SA" reads "GASA". A null text
    // adds nothing.
    void to_command_line(const char* text) override { services().command_line += text ? text : ""; }

    void to_status_bar(int part, const char* text) override {
        // The record has six parts, 0 to 5; text for another part is dropped instead of being
        // written outside the array.
        if (part >= 0 && part < 6) services().status[part] = text ? text : "";
    }

    void redraw_after_command(HWND) override {
        // Marking and counting come before the callback, so a test's on_redraw sees the state
        // after this request.
        mark_slices_extremes_stale();
        ++services().redraws;
        if (services().on_redraw) services().on_redraw();
    }

    void begin_wait_cursor() override {
        ++services().wait_cursor_depth;
        // The depth falls again at each end and is 0 when the calls balance; this count never
        // falls, so it still shows a wait cursor that has ended.
        ++services().wait_cursor_begins;
    }
    void end_wait_cursor() override { --services().wait_cursor_depth; }

    bool key_down(unsigned vkey) override {
        return (vkey == VKEY_SHIFT && services().shift_down) ||
               (vkey == VKEY_CONTROL && services().control_down);
    }

    bool abort_key_pressed() override {
        auto& rec = services();
        // A negative count never aborts. With 2, two polls answer false and the third answers
        // true; the count then stays at 0, so later polls answer true as well.
        if (rec.abort_polls_until_abort < 0) return false;
        if (rec.abort_polls_until_abort == 0) return true;
        --rec.abort_polls_until_abort;
        return false;
    }

    void show_transient_text(HWND, const char* text, int milliseconds) override {
        services().transient_texts.push_back({text ? text : "", milliseconds});
    }

    void set_window_title(HWND, const char* file_title) override {
        services().window_title = file_title ? file_title : "";
    }

    int show_file_dialog(HWND, const file_dialog_request& request, char* path, char* name,
                         int* error) override;
};

int recording_user_services::show_file_dialog(HWND, const file_dialog_request& request, char* path,
                                              char* name, int* error) {
    auto& rec = services();
    // The path buffer is input as well as output: its starting text is saved here before an answer
    // can overwrite it, so it must hold a terminated string. Cancelled dialogs are recorded too.
    rec.file_dialogs.push_back({request.save, request.title ? request.title : "",
                                request.folder ? request.folder : "", path, request.flags});
    // Cleared first so that a caller getting 0 can tell Cancel (error 0) from a platform failure
    // (error set below).
    if (error) *error = 0;
    if (rec.file_dialog_answers.empty()) {
        if (rec.fail_on_unscripted) ADD_FAILURE() << "unscripted file dialog";
        return 0;
    }
    // Taken as a copy, because pop_front destroys the queued element.
    const auto answer = rec.file_dialog_answers.front();
    rec.file_dialog_answers.pop_front();
    if (answer.error && error) *error = answer.error;
    // An error outweighs a path given with it; in both cases path and name keep what the caller
    // had in them.
    if (answer.error || answer.path.empty()) return 0;
    // For "/tmp/a/set.dat" the name becomes "set.dat"; a path without a slash is its own name.
    const auto slash = answer.path.find_last_of('/');
    // Both buffers must hold PATH_SIZE bytes; a longer text is cut to fit with its terminating
    // zero.
    std::snprintf(path, PATH_SIZE, "%s", answer.path.c_str());
    std::snprintf(name, PATH_SIZE, "%s",
                  answer.path.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
    return 1;
}

}  // namespace

namespace kavo_test {

void install_recording_services() {
    // Static because install_user_services is handed its address, which must stay valid after this
    // function returns.
    static recording_user_services recording;
    services().reset();
    install_user_services(&recording);
    install_recording_shell_hooks();
}

}  // namespace kavo_test
