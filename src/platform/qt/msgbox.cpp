// Message boxes: scripted and recorded headless, a modal QMessageBox on screen.
#include "platform/msgbox.h"

#include <QMessageBox>
#include <QPushButton>

#include "platform/headless.h"
#include "platform/messages.h"
#include "platform/qt/headless_internal.h"
#include "platform/qt/window_internal.h"

namespace {

std::vector<box_record> log_of_boxes;

QMessageBox::Icon qt_icon(unsigned style) {
    switch (style & BOX_ICON_MASK) {
        case BOX_ICON_STOP:
            return QMessageBox::Critical;
        case BOX_ICON_QUESTION:
            return QMessageBox::Question;
        case BOX_ICON_WARNING:
            return QMessageBox::Warning;
        case BOX_ICON_INFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons qt_buttons(unsigned style) {
    switch (style & BOX_BUTTONS_MASK) {
        case BOX_OK_CANCEL:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case BOX_YES_NO_CANCEL:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case BOX_YES_NO:
            return QMessageBox::Yes | QMessageBox::No;
        default:
            return QMessageBox::Ok;
    }
}

// Anything but OK, Yes or No counts as Cancel, including the value Qt gives for no standard
// button.
int answer_of(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Ok:
            return BOX_ANSWER_OK;
        case QMessageBox::Yes:
            return BOX_ANSWER_YES;
        case QMessageBox::No:
            return BOX_ANSWER_NO;
        default:
            return BOX_ANSWER_CANCEL;
    }
}

// On screen: the box runs inside our modal loop, so queued messages keep being handled.
int show_on_screen(HWND owner, const char* text, const char* caption, unsigned style) {
    QMessageBox box(qt_icon(style), to_qt_text(caption), to_qt_text(text), qt_buttons(style),
                    window_widget(owner));
    box.setDefaultButton(static_cast<QMessageBox::StandardButton>(
        (style & BOX_BUTTONS_MASK) == BOX_OK || (style & BOX_BUTTONS_MASK) == BOX_OK_CANCEL
            ? QMessageBox::Ok
            : QMessageBox::Yes));
    modal_loop loop;
    // The handler captures the box and the loop by reference, which holds because both live in
    // this frame until run_modal_loop returns. It is connected before the box opens so that no
    // closing can be missed.
    QObject::connect(&box, &QMessageBox::finished, [&box, &loop](int) {
        QAbstractButton* clicked = box.clickedButton();
        // No clicked button means the box was closed some other way, which counts as Cancel.
        const int answer = clicked ? answer_of(box.standardButton(clicked)) : BOX_ANSWER_CANCEL;
        end_modal_loop(loop, answer);
    });
    // open() returns at once; the waiting happens in run_modal_loop, which gets its answer from
    // the handler above.
    box.open();
    const int answer = run_modal_loop(loop);
    // A negative result is not one of the box's answers, so the default answer stands in for it.
    return answer < 0 ? default_box_answer(style) : answer;
}

}  // namespace

// Yes for the two styles with Yes and No buttons, OK for the rest. It serves unscripted headless
// boxes, scripted answers that the box lacks, and on-screen loops that end without an answer.
int default_box_answer(unsigned style) {
    const unsigned buttons = style & BOX_BUTTONS_MASK;
    return (buttons == BOX_YES_NO || buttons == BOX_YES_NO_CANCEL) ? BOX_ANSWER_YES : BOX_ANSWER_OK;
}

// Compares against the buttons that qt_buttons shows for the same style; a style outside the three
// named ones has OK alone, so only BOX_ANSWER_OK passes.
bool box_offers_answer(unsigned style, int answer) {
    switch (style & BOX_BUTTONS_MASK) {
        case BOX_OK_CANCEL:
            return answer == BOX_ANSWER_OK || answer == BOX_ANSWER_CANCEL;
        case BOX_YES_NO_CANCEL:
            return answer == BOX_ANSWER_YES || answer == BOX_ANSWER_NO || answer == BOX_ANSWER_CANCEL;
        case BOX_YES_NO:
            return answer == BOX_ANSWER_YES || answer == BOX_ANSWER_NO;
        default:
            return answer == BOX_ANSWER_OK;
    }
}

int message_box_show(HWND owner, const char* text, const char* caption, unsigned style) {
    box_record record;
    record.owner = owner;
    record.text = text ? text : "";
    record.caption = caption ? caption : "";
    record.style = style;
    int answer = 0;
    // The script is asked first, even with a screen, so a scripted answer keeps the box from being
    // shown. The text is looked up from the record, where null has already become an empty string.
    if (headless::take_scripted_answer(record.text, &answer)) {
        record.scripted = true;
        // A scripted answer the box does not offer cannot be given; the default button is.
        if (!box_offers_answer(style, answer)) answer = default_box_answer(style);
    } else if (headless::is_headless()) {
        answer = default_box_answer(style);
    } else {
        answer = show_on_screen(owner, text, caption, style);
    }
    record.answer = answer;
    log_of_boxes.push_back(record);
    // Reported only after the answer is stored and the record logged, so the test's handler gets a
    // complete record. Scripted boxes are logged but not reported.
    if (!record.scripted && headless::is_headless()) headless_unscripted_box(log_of_boxes.back());
    return answer;
}

// This is the live log, not a copy: later boxes appear in it, and clear_box_log empties it for
// whoever holds the reference.
const std::vector<box_record>& box_log() {
    return log_of_boxes;
}
void clear_box_log() {
    log_of_boxes.clear();
}
