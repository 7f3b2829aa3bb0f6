#include "shell/command_outcome.h"

#include <cstring>

#include "data/cmdlog.h"
#include "data/dataset.h"
#include "data/services.h"
#include "shell/links.h"
#include "shell/macros.h"

namespace {

size_t line_length() {
    return strnlen(command_line, COMMAND_LINE_SIZE - 1);
}

// The reply or the box of an outcome the command has not shown itself.
void show_unshown(const outcome& o) {
    if (o.shown()) return;
    if (o.how() == told_by::reply)
        to_command_line(o.text().c_str());
    else if (o.how() == told_by::box)
        warning_box(o.text().c_str());
}

}  // namespace

void report_line_outcome(HWND window, const outcome& o, const line_report& how) {
    if (o.ok()) {
        if (o.replied_in_line() && !how.replied_clears_status) return;
        to_status_bar(0, o.text().c_str());
        if (!get_command_logged()) log_command_line();
        return;
    }
    message_beep(0);
    show_unshown(o);
    to_status_bar(0, o.reason().c_str());
    // A refusal's reply stands in the line and says why; a line without one gets " ?".
    if (o.how() != told_by::reply && line_length() < how.short_line) to_command_line(" ?");
    if (how.ends_link && link_running) end_link(window);
    // IN or IE ending its stepping run at the last slice or file is no failure of the macro.
    if (macro_running && !link_ran_out())
        macro_command_failed(window, o.reason().c_str(), how.command.c_str());
}

void report_key_outcome(HWND window, const outcome& o) {
    if (o.ok()) return;
    message_beep(0);
    show_unshown(o);
    to_status_bar(0, o.reason().c_str());
    // The reason names the key; the macro names the line it belongs to.
    if (macro_running) macro_command_failed(window, o.reason().c_str(), macro_line_text());
}
