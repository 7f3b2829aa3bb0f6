// The user-facing services as one interface. Whoever owns the process installs its
// implementation at start: the shell in the program, the test fixture its recording one,
// benchmarks a quiet one. The free functions of data/services.h forward to the installed one.
#pragma once

#include "data/services.h"

struct user_services {
    virtual ~user_services() = default;

    virtual HWND main_window() = 0;
    // A null owner stands for the window with the focus, else the main window; a null caption for
    // PROGRAM_CAPTION.
    virtual int message_box(HWND owner, const char* text, const char* caption, unsigned style) = 0;
    virtual void message_beep(unsigned kind) = 0;
    virtual void to_command_line(const char* text) = 0;
    virtual void to_status_bar(int part, const char* text) = 0;
    // Whatever asks for a redraw may have changed the points: an owner whose windows paint marks
    // the slices' extremes stale (data/view_range.h), so that the 2D painters find them again
    // before they scale by them.
    virtual void redraw_after_command(HWND window) = 0;
    virtual void begin_wait_cursor() = 0;
    virtual void end_wait_cursor() = 0;
    virtual bool abort_key_pressed() = 0;
    // No keyboard unless the owner says otherwise.
    virtual bool key_down(unsigned) { return false; }
    virtual void show_transient_text(HWND window, const char* text, int milliseconds) = 0;
    virtual void set_window_title(HWND window, const char* file_title) = 0;
    virtual int show_file_dialog(HWND owner, const file_dialog_request& request, char* path, char* name,
                                 int* error) = 0;
};

// What runs before anything is installed (and what the import library uses): no window; a box
// writes "<caption>: <text>" on stderr and takes its safe answer (OK, else Cancel or No), so a
// question never lets work go on that the user was not asked about; no dialog is ever chosen.
struct stderr_user_services : user_services {
    HWND main_window() override { return nullptr; }
    int message_box(HWND owner, const char* text, const char* caption, unsigned style) override;
    void message_beep(unsigned) override {}
    void to_command_line(const char*) override {}
    void to_status_bar(int, const char*) override {}
    void redraw_after_command(HWND) override {}
    void begin_wait_cursor() override {}
    void end_wait_cursor() override {}
    bool abort_key_pressed() override { return false; }
    void show_transient_text(HWND, const char*, int) override {}
    void set_window_title(HWND, const char*) override {}
    int show_file_dialog(HWND owner, const file_dialog_request& request, char* path, char* name,
                         int* error) override;
};

// Makes `services` the implementation of every later call; it must live as long as it is
// installed. Null puts the stderr services back.
void install_user_services(user_services* services);
// The installed implementation.
user_services& installed_user_services();

// The safe answer of a box with these buttons: OK for an OK box, else Cancel, or No where there is
// no Cancel.
int safe_box_answer(unsigned style);
