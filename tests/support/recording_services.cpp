#include "support/recording_services.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>

#include "data/cmdlog.h"
#include "data/services.h"
#include "data/subroutine_state.h"

namespace kavo_test {

void service_record::reset() {
    *this = service_record{};
}

std::vector<std::string> service_record::box_texts() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes) texts.push_back(b.text);
    return texts;
}

service_record& services() {
    static service_record record;
    return record;
}

void reset_recording_services() {
    services().reset();
}

}  // namespace kavo_test

using kavo_test::services;

char* get_command_line() {
    return services().typed_line.data();
}

void set_command_logged() {
    services().command_logged = 1;
}

void end_link(HWND) {
    ++services().links_ended;
    link_running = 0;
}

int get_link_pass() { return services().link_pass; }
int16_t macro_named_fileA() { return services().macro_named_A; }
int16_t macro_named_fileB() { return services().macro_named_B; }

void exit_all_subroutines(HWND) {
    auto& rec = services();
    ++rec.exit_all_subroutines_calls;
    if (rec.on_exit_all_subroutines) rec.on_exit_all_subroutines();
}

int set_mode_menu(HWND, mode_menu menu) {
    services().menus.push_back(menu);
    return 1;
}

int restore_main_menu(HWND) {
    services().menus.push_back(-1);
    return 1;
}

void hide_toolbar() { ++services().toolbar_hides; }
void restore_toolbar(HWND) { ++services().toolbar_restores; }
