// Dialogs: templates, the procedure's events, modal and modeless runs, controls read and filled,
// scripts by template name and the driver's Cancel for what nothing scripts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/dialog_buttons.h"
#include "platform/headless.h"
#include "platform/qt/dialog_internal.h"
#include "platform/qt/window_internal.h"
#include "platform/scrollbar.h"
#include "window_fixture.h"

namespace {

using kavo_test::WindowTest;
using Strings = std::vector<std::string>;

// A processing-parameters box in small: fields in a group, a read-only total, OK and Cancel.
const dialog_control process_controls[] = {
    {CONTROL_GROUP_BOX, -1, "WINDOW FUNCTION PARAMETERS", 4, 4, 180, 60},
    {CONTROL_STATIC, -1, "LB -- Line Broadening", 10, 16, 80, 8},
    {CONTROL_EDIT, 448, "", 100, 14, 40, 12},
    {CONTROL_STATIC, -1, "Total Done", 10, 32, 80, 8},
    {CONTROL_EDIT, 697, "", 100, 30, 40, 12, DLG_READ_ONLY},
    {CONTROL_EDIT, 612, "", 100, 46, 40, 12},
    {CONTROL_PUSH_BUTTON, 1, "OK", 20, 80, 40, 14, DLG_DEFAULT},
    {CONTROL_PUSH_BUTTON, 2, "Cancel", 80, 80, 40, 14},
};
// Control 448 can be typed into and 697 is read-only, which the tests use to tell the two apart.
// The labels share the id -1, which a template may repeat. OK is the default button, so Enter
// presses it.
const dialog_template process_box{"ProcessBox", "PROCESSING PARAMETERS", 200,
                                  100,          process_controls,        int(std::size(process_controls))};

// An acquisition-scheme box: two radio groups, a check box, a list, a combo and a scroll bar.
const dialog_control scheme_controls[] = {
    {CONTROL_RADIO_BUTTON, 611, "Simultaneous Acq.", 4, 4, 90, 10, 0, 1},
    {CONTROL_RADIO_BUTTON, 604, "Sequential Acq.", 4, 16, 90, 10, 0, 1},
    {CONTROL_STATIC, 296, "Complex pts", 100, 4, 50, 8},
    {CONTROL_RADIO_BUTTON, 501, "&None", 4, 30, 40, 10, 0, 2},
    {CONTROL_RADIO_BUTTON, 533, "&PPM", 50, 30, 40, 10, 0, 2},
    {CONTROL_CHECK_BOX, 700, "Keep", 4, 44, 40, 10},
    {CONTROL_LIST_BOX, 363, "", 4, 58, 80, 30},
    {CONTROL_COMBO_BOX, 364, "", 90, 58, 80, 60},
    {CONTROL_SCROLL_BAR, 365, "", 4, 92, 100, 10},
    {CONTROL_EDIT, 434, "", 110, 92, 80, 30, DLG_MULTI_LINE | DLG_READ_ONLY},
    {CONTROL_PUSH_BUTTON, 1, "OK", 20, 130, 40, 14},
    {CONTROL_PUSH_BUTTON, 2, "Cancel", 80, 130, 40, 14},
    {CONTROL_PUSH_BUTTON, 705, "Help", 140, 130, 40, 14, DLG_DISABLED},
};
// The last number of a radio row is its group: 611 and 604 exclude each other, as do 501 and 533.
// Help starts disabled and edit 434 is read-only, so scripted actions on them can be refused. OK
// is not marked as the default here.
const dialog_template scheme_box{"SchemeBox", "Scheme",        200,
                                 150,         scheme_controls, int(std::size(scheme_controls))};

// What a procedure heard, and what it does on OK and Cancel.
struct probe {
    // One entry per event in order of arrival; the tests compare the whole list, so an extra or
    // missing event fails them.
    Strings heard;
    int ok_result = 1;
    int cancel_result = 0;
    // When false, Cancel is still noted in the list but the dialog is not ended, which shows what
    // the caller does with a procedure that ignores it.
    bool end_on_cancel = true;
    std::string fill_448 = "1.0";  // filled during init
    // Holds the text of whichever field changed last, not of 448 alone.
    std::string changed_text;      // text of the field at its last change
    // Kept from init so that a test can ask after a modal run whether the handle is still a
    // dialog.
    HWND dialog = nullptr;
};

// The dialog's parameter must point to a probe that outlives the dialog, since the destroy event
// is written to it too. The procedure also serves boxes without controls 448 and 697; setting the
// text of an unknown id just returns false.
void probe_proc(HWND dialog, const dialog_event& e) {
    auto* p = static_cast<probe*>(dialog_param(dialog));
    switch (e.kind) {
        case DIALOG_INIT:
            p->dialog = dialog;
            p->heard.push_back("init");
            // Filling fields here raises no edit event, so a test list that starts with "init"
            // goes straight on to what the user or the script did.
            set_dialog_text(dialog, 448, p->fill_448.c_str());
            set_dialog_text(dialog, 697, "3.0");
            set_dialog_focus(dialog, 448);
            return;
        case DIALOG_EDIT_CHANGED:
            p->heard.push_back("edit " + std::to_string(e.id));
            p->changed_text = get_dialog_text(dialog, e.id);
            return;
        case DIALOG_COMMAND:
            p->heard.push_back("command " + std::to_string(e.id));
            // Ending the dialog leads to the destroy event, which is why "destroy" follows the
            // command in the lists.
            if (e.id == DIALOG_ID_OK) end_dialog(dialog, p->ok_result);
            if (e.id == DIALOG_ID_CANCEL && p->end_on_cancel) end_dialog(dialog, p->cancel_result);
            return;
        case DIALOG_SELECTION_CHANGED:
            p->heard.push_back("select " + std::to_string(e.id) + " " + list_selected_text(dialog, e.id));
            return;
        case DIALOG_DOUBLE_CLICKED:
            p->heard.push_back("dblclick " + std::to_string(e.id));
            return;
        case DIALOG_SCROLL:
            // Written as id, action code and position, so "scroll 365 1 0" is control 365, code 1,
            // position 0.
            p->heard.push_back("scroll " + std::to_string(e.id) + " " + std::to_string(e.code) + " " +
                               std::to_string(e.position));
            return;
        case DIALOG_DESTROY:
            p->heard.push_back("destroy");
            return;
    }
}

class DialogTest : public WindowTest {
   protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The callback captures the fixture, and each report is appended to its list; a test that
        // expects the driver to stay out checks that the list is empty.
        headless::on_unscripted_dialog([this](const std::string& what) { unscripted.push_back(what); });
    }
    Strings unscripted;
};

TEST_F(DialogTest, ScriptedFieldChangeReachesTheProcedureAndRunReturnsItsEndValue) {
    // The script is found by the template's name and waits until a dialog of that name opens. This
    // is the text form; other tests pass the actions as a list.
    ASSERT_TRUE(headless::script_dialog("ProcessBox", "set 448 \"2.5\"; click 1"));
    probe p;
    p.ok_result = 17;
    EXPECT_EQ(run_dialog(window, process_box, &probe_proc, &p), 17);
    EXPECT_EQ(p.heard, (Strings{"init", "edit 448", "command 1", "destroy"}));
    EXPECT_EQ(p.changed_text, "2.5");
    ASSERT_EQ(headless::dialogs().size(), 1u);
    const dialog_record& r = headless::dialogs()[0];
    EXPECT_EQ(r.name, "ProcessBox");
    EXPECT_EQ(r.owner, window);
    EXPECT_TRUE(r.scripted);
    EXPECT_FALSE(r.cancelled_by_driver);
    EXPECT_EQ(r.result, 17);
    EXPECT_EQ(r.actions_played, 2);
    // The opening snapshot is taken after init and before the script plays, so it shows the
    // procedure's "1.0" and not the typed "2.5", which appears in the closing one.
    EXPECT_EQ(r.opened.text(448), "1.0");
    EXPECT_EQ(r.opened.focus, 448);
    EXPECT_TRUE(r.opened.focus_all_selected);
    EXPECT_EQ(r.closed.text(448), "2.5");
    EXPECT_EQ(r.closed.focus, 448);  // showing the dialog keeps the focus the procedure chose
    EXPECT_FALSE(r.is_open);
    EXPECT_TRUE(unscripted.empty());
    // The handle stops being a dialog once the modal run has returned.
    EXPECT_FALSE(is_dialog(p.dialog));
}

TEST_F(DialogTest, EscapeAndTheFrameCloseTakeTheCancelPath) {
    struct {
        std::vector<headless::dialog_action> script;
        Strings heard;
    } const cases[] = {
        {{headless::escape()}, {"init", "command 2", "destroy"}},
        {{headless::click(2)}, {"init", "command 2", "destroy"}},
        {{headless::set_field(448, "7"), headless::escape()}, {"init", "edit 448", "command 2", "destroy"}},
        {{headless::enter()}, {"init", "command 1", "destroy"}},  // Enter presses the default button
    };
    // Each pass queues one script and opens one dialog, so a script cannot be left over for the
    // next case.
    for (const auto& c : cases) {
        headless::script_dialog("ProcessBox", c.script);
        probe p;
        p.ok_result = 1;
        p.cancel_result = 0;
        const int result = run_dialog(window, process_box, &probe_proc, &p);
        EXPECT_EQ(p.heard, c.heard);
        // The second event decides the expected value: "command 1" comes from Enter alone and
        // gives 1. The other cases have "command 2" or "edit 448" there and end through Cancel
        // with 0.
        EXPECT_EQ(result, c.heard[1] == "command 1" ? 1 : 0);
    }
    EXPECT_TRUE(unscripted.empty());
}

TEST_F(DialogTest, ClosingTheFrameIsCancelToo) {
    probe p;
    p.cancel_result = 5;
    const HWND dialog = create_dialog(window, process_box, &probe_proc, &p);
    ASSERT_NE(dialog, nullptr);
    // Posting only queues the close; the procedure hears of it when the loop is pumped below.
    post_message(dialog, MSG_CLOSE);
    ASSERT_TRUE(headless::pump().settled);
    EXPECT_EQ(p.heard, (Strings{"init", "command 2", "destroy"}));
    EXPECT_FALSE(is_dialog(dialog));
    // A modeless dialog returns no value to its creator, so the value passed to end_dialog is read
    // from the record. The unusual 5 shows that it came through the Cancel branch.
    EXPECT_EQ(headless::dialogs().back().result, 5);
}

TEST_F(DialogTest, TextsTheProgramSetsRaiseNoChangeOnlyTheUsersDo) {
    // Filled during init, then set again from a command: neither is an edit. The scripted typing
    // is, and the procedure reads the typed text.
    struct command_sets {
        static void proc(HWND dialog, const dialog_event& e) {
            probe_proc(dialog, e);
            if (e.kind == DIALOG_COMMAND && e.id == 612) set_dialog_text(dialog, 448, "9.9");
        }
    };
    headless::script_dialog("ProcessBox", {headless::set_field(612, "45"), headless::click(1)});
    probe p;
    run_dialog(window, process_box, &command_sets::proc, &p);
    // The fills of 448 and 697 during init leave no "edit" entry; the one edit is the scripted
    // typing into 612.
    EXPECT_EQ(p.heard, (Strings{"init", "edit 612", "command 1", "destroy"}));
    EXPECT_EQ(headless::dialogs().back().opened.text(448), "1.0");
}

TEST_F(DialogTest, UnscriptedModalDialogIsCancelledRecordedAndReported) {
    probe p;
    p.cancel_result = 0;
    // With no script queued, the driver sends Cancel through the procedure instead of tearing the
    // box down, so the result is the procedure's own cancel_result and the run cannot wait
    // forever.
    EXPECT_EQ(run_dialog(window, process_box, &probe_proc, &p), 0);
    EXPECT_EQ(p.heard, (Strings{"init", "command 2", "destroy"}));
    EXPECT_EQ(unscripted, (Strings{"dialog ProcessBox"}));
    ASSERT_EQ(headless::dialog_names(), (Strings{"ProcessBox"}));
    EXPECT_FALSE(headless::dialogs()[0].scripted);
    EXPECT_TRUE(headless::dialogs()[0].cancelled_by_driver);
}

TEST_F(DialogTest, ScriptThatLeavesTheDialogOpenEndsInCancelAndIsReported) {
    // The script changes a field but does not close the box. Once it is used up the driver
    // cancels, and this counts as unscripted even though a script was played.
    headless::script_dialog("ProcessBox", {headless::set_field(448, "2")});
    probe p;
    EXPECT_EQ(run_dialog(window, process_box, &probe_proc, &p), 0);
    EXPECT_EQ(p.heard, (Strings{"init", "edit 448", "command 2", "destroy"}));
    EXPECT_TRUE(headless::dialogs()[0].cancelled_by_driver);
    EXPECT_EQ(unscripted.size(), 1u);
}

TEST_F(DialogTest, ProcedureThatIgnoresCancelStillReturns) {
    probe p;
    p.end_on_cancel = false;
    // The run returns -1 when the procedure does not end the dialog on the driver's Cancel, and
    // the dialog is destroyed all the same. A caller can tell this from a chosen result as long as
    // its own results are not -1.
    EXPECT_EQ(run_dialog(window, process_box, &probe_proc, &p), -1);
    EXPECT_FALSE(is_dialog(p.dialog));
}

TEST_F(DialogTest, ScriptsAreTakenOnePerOpeningInOrderAndActionsAfterTheEndAreLeft) {
    // The click ends the first dialog, so the typing after it has nothing to act on. It is counted
    // as left over and is not carried into the second opening, which takes the next script.
    headless::script_dialog("ProcessBox", {headless::click(1), headless::set_field(448, "8")});
    headless::script_dialog("ProcessBox", {headless::set_field(448, "3"), headless::escape()});
    probe first, second;
    first.ok_result = 1;
    EXPECT_EQ(run_dialog(window, process_box, &probe_proc, &first), 1);
    EXPECT_EQ(run_dialog(window, process_box, &probe_proc, &second), 0);
    EXPECT_EQ(second.changed_text, "3");
    ASSERT_EQ(headless::dialogs().size(), 2u);
    EXPECT_EQ(headless::dialogs()[0].actions_left, 1);
    EXPECT_EQ(headless::dialogs()[1].actions_left, 0);
}

TEST_F(DialogTest, ActionsTheDialogCannotTakeAreReportedNotPlayed) {
    // Six of the eight actions are refused: typing into a read-only field, clicking a disabled
    // button, naming an unknown control, typing into a radio button, unchecking one, and choosing
    // entry 4 of an empty list. A refusal does not stop the script.
    headless::script_dialog("SchemeBox",
                            {headless::set_field(434, "typed"), headless::click(705), headless::click(999),
                             headless::set_field(611, "x"), headless::check(604), headless::uncheck(604),
                             headless::choose_entry(363, 4), headless::click(1)});
    probe p;
    EXPECT_EQ(run_dialog(window, scheme_box, &probe_proc, &p), 1);
    EXPECT_EQ(p.heard, (Strings{"init", "command 604", "command 1", "destroy"}));
    const dialog_record& r = headless::dialogs()[0];
    // The two played are the check of 604 and the click on OK, the same two that the procedure
    // heard as commands.
    EXPECT_EQ(r.actions_played, 2);
    EXPECT_EQ(r.script_problems,
              (Strings{"control 434 takes no typing", "control 705 is disabled", "no control 999",
                       "control 611 takes no typing", "a radio button is unchecked by checking another",
                       "list 363 has no such entry"}));
}

TEST_F(DialogTest, ScriptTextThatDoesNotParseScriptsNothing) {
    const struct {
        const char* text;
        const char* error_part;
    } cases[] = {
        {"set 448 2.5", "set needs a quoted text"},
        {"click", "click needs a control id"},
        {"press 1", "unknown action \"press\""},
        {"set 448 \"2.5", "set needs a quoted text"},
        {"click 1 2", "unexpected text"},
        {"select 363 -1", "select needs an entry or a quoted text"},
    };
    // The error text is searched for a part of the message, so the wording around that part may
    // change without breaking the test.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(headless::script_dialog("ProcessBox", c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.error_part), std::string::npos) << error;
    }
    // After six rejected texts the next dialog still opens unscripted, which proves that no part
    // of a bad text was queued, not even the valid beginning of "click 1 2".
    probe p;
    run_dialog(window, process_box, &probe_proc, &p);
    EXPECT_FALSE(headless::dialogs()[0].scripted);
}

TEST_F(DialogTest, ScriptTextKeepsQuotesAndSemicolonsInsideTexts) {
    // Once the C++ escapes are resolved, the quoted text is a;b \"c\", where a backslash protects
    // a quote. The semicolon inside it does not split the action, and the empty action between the
    // two later semicolons is skipped.
    ASSERT_TRUE(headless::script_dialog("ProcessBox", " set 448 \"a;b \\\"c\\\"\" ; ; click 1 "));
    probe p;
    run_dialog(window, process_box, &probe_proc, &p);
    EXPECT_EQ(p.changed_text, "a;b \"c\"");
}

TEST_F(DialogTest, MessagesPostedBeforeTheDialogReachTheMainWindowWhileItIsUp) {
    struct traced {
        static void proc(HWND dialog, const dialog_event& e) {
            // The parameter is the fixture's own trace, so entries from the dialog and from the
            // main window land in one list and their order can be compared.
            auto* t = static_cast<Strings*>(dialog_param(dialog));
            if (e.kind == DIALOG_INIT) t->push_back("init");
            if (e.kind != DIALOG_COMMAND) return;
            t->push_back("command " + std::to_string(e.id));
            end_dialog(dialog, 1);
        }
    };
    // Posted before the dialog opens, yet "init" comes first: the message waits in the queue until
    // the modal loop runs, and init does not go through that queue. The character 'x' appears as
    // its code, 120.
    post_message(window, MSG_CHAR, 'x');
    headless::script_dialog("ProcessBox", "click 1");
    // Drops what the main window logged before this point, so that the list holds the modal run
    // alone.
    trace.clear();
    EXPECT_EQ(run_dialog(window, process_box, &traced::proc, &trace), 1);
    EXPECT_EQ(trace, (Strings{"init", "char 120", "command 1"}));  // no idle step inside the modal loop
}

TEST_F(DialogTest, RadioGroupsCheckBoxesAndListsBehaveAsTheUserSeesThem) {
    struct scheme {
        static void proc(HWND dialog, const dialog_event& e) {
            // The lists are filled and the buttons checked before the event is passed on to the
            // probe; none of this shows up as a command or a selection event.
            if (e.kind == DIALOG_INIT) {
                check_dialog_button(dialog, 604);
                check_dialog_button(dialog, 533);
                for (const char* t : {"Single-Pulse", "Two-Pulse", "Spin Echo"}) list_add(dialog, 363, t);
                list_add(dialog, 364, "Real");
                list_add(dialog, 364, "Complex");
                set_dialog_text(dialog, 434, "line one\nline two");
            }
            probe_proc(dialog, e);
        }
    };
    headless::script_dialog(
        "SchemeBox",
        {headless::click(611), headless::check(700), headless::check(700),
         headless::choose_entry(363, "Spin Echo"), headless::double_click_entry(363, 1),
         headless::choose_entry(364, 1), headless::scroll(365, SCROLL_LINE_DOWN, 0), headless::click(1)});
    probe p;
    EXPECT_EQ(run_dialog(window, scheme_box, &scheme::proc, &p), 1);
    // Checking 700 twice gives one command, because the second finds it checked already.
    // Double-clicking entry 1 first selects it, so a selection event comes before the "dblclick".
    EXPECT_EQ(p.heard,
              (Strings{"init", "command 611", "command 700", "select 363 Spin Echo", "select 363 Two-Pulse",
                       "dblclick 363", "select 364 Complex", "scroll 365 1 0", "command 1", "destroy"}));
    const dialog_snapshot& opened = headless::dialogs()[0].opened;
    const dialog_snapshot& closed = headless::dialogs()[0].closed;
    EXPECT_TRUE(opened.checked(604));
    EXPECT_FALSE(opened.checked(611));
    EXPECT_TRUE(closed.checked(611));
    EXPECT_FALSE(closed.checked(604));  // the click unmarked its group's other button
    EXPECT_TRUE(closed.checked(533));   // another group is left alone
    EXPECT_TRUE(closed.checked(700));   // the second check found it checked already
    // Entries count from 0: the script chose "Spin Echo" at 2, then the double click moved the
    // selection to "Two-Pulse" at 1.
    EXPECT_EQ(closed.find(363)->selection, 1);
    EXPECT_EQ(closed.find(363)->items, (Strings{"Single-Pulse", "Two-Pulse", "Spin Echo"}));
    EXPECT_EQ(closed.text(364), "Complex");
    // The text was set with a bare line feed and reads back with a carriage return before it, so a
    // comparison with the original string would fail.
    EXPECT_EQ(closed.text(434), "line one\r\nline two");
}

TEST_F(DialogTest, ModelessDialogsOfOneTemplateLiveSideBySide) {
    // One procedure serves both dialogs, and each keeps its state in its own probe, so an event
    // delivered to the wrong dialog would show in the wrong list.
    probe a, b;
    a.fill_448 = "first";
    b.fill_448 = "second";
    const HWND one = create_dialog(window, process_box, &probe_proc, &a);
    const HWND two = create_dialog(window, process_box, &probe_proc, &b);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_NE(one, two);
    // The handles are listed in the order in which the dialogs were opened.
    EXPECT_EQ(open_dialogs("ProcessBox"), (std::vector<HWND>{one, two}));
    // The action is applied at once, without pumping the loop, as the next line already reads the
    // new text.
    EXPECT_TRUE(headless::act_on_dialog(one, headless::set_field(448, "typed")));
    EXPECT_EQ(get_dialog_text(one, 448), "typed");
    EXPECT_EQ(get_dialog_text(two, 448), "second");
    EXPECT_TRUE(headless::act_on_dialog(two, headless::click(1)));
    EXPECT_FALSE(is_dialog(two));
    EXPECT_TRUE(is_dialog(one));
    EXPECT_EQ(open_dialogs("ProcessBox"), (std::vector<HWND>{one}));
    EXPECT_EQ(b.heard, (Strings{"init", "command 1", "destroy"}));
    EXPECT_EQ(a.heard, (Strings{"init", "edit 448"}));
    EXPECT_TRUE(unscripted.empty());  // modeless dialogs wait; nothing cancels them
    // Closed here because the dialog still writes its destroy event to the probe, which is gone
    // when the test body ends.
    destroy_window(one);
}

TEST_F(DialogTest, ModelessDialogPlaysItsScriptFromTheMainLoop) {
    headless::script_dialog("ProcessBox", "set 448 \"4\"; click 1");
    probe p;
    const HWND dialog = create_dialog(window, process_box, &probe_proc, &p);
    // Creating a modeless dialog runs init and returns; the queued script waits for the main loop,
    // so the test can look at the box before anything is played.
    EXPECT_EQ(p.heard, (Strings{"init"}));
    ASSERT_TRUE(headless::pump().settled);
    EXPECT_EQ(p.heard, (Strings{"init", "edit 448", "command 1", "destroy"}));
    EXPECT_FALSE(is_dialog(dialog));
}

TEST_F(DialogTest, ModelessDialogsGoWithTheirOwner) {
    probe p;
    const HWND dialog = create_dialog(window, process_box, &probe_proc, &p);
    // Destroying the owner takes the dialog with it and still sends the destroy event, so the
    // procedure can clean up.
    destroy_window(window);
    EXPECT_FALSE(is_dialog(dialog));
    EXPECT_EQ(p.heard.back(), "destroy");
    EXPECT_FALSE(headless::dialogs()[0].is_open);
}

TEST_F(DialogTest, DialogEndedDuringInitNeverShowsAndPlaysNoScript) {
    struct ends_at_once {
        static void proc(HWND dialog, const dialog_event& e) {
            if (e.kind == DIALOG_INIT) end_dialog(dialog, 9);
        }
    };
    headless::script_dialog("ProcessBox", "click 1");
    // The value given during init becomes the result, and the queued click stays unplayed, counted
    // as one action left. No probe is passed, so this procedure must not read the dialog's
    // parameter.
    EXPECT_EQ(run_dialog(window, process_box, &ends_at_once::proc), 9);
    EXPECT_EQ(headless::dialogs()[0].actions_left, 1);
    // The modeless form hands back no handle in the same case, so a caller must allow for null
    // even with a usable template.
    EXPECT_EQ(create_dialog(window, process_box, &ends_at_once::proc), nullptr);
}

TEST_F(DialogTest, UnusableTemplatesAreRefused) {
    // Two controls share a real id, so a lookup by id would be ambiguous; the template is refused.
    const dialog_control twice[] = {
        {CONTROL_EDIT, 448, "", 0, 0, 10, 10},
        {CONTROL_PUSH_BUTTON, 448, "OK", 0, 0, 10, 10},
    };
    // Repeating -1 is allowed, since it marks controls that are not addressed by id.
    const dialog_control statics[] = {
        {CONTROL_STATIC, -1, "a", 0, 0, 10, 10},
        {CONTROL_STATIC, -1, "b", 0, 0, 10, 10},
    };
    // Used twice below: refused when the template brings no long text to fill the marked control,
    // accepted when it does.
    const dialog_control marked[] = {
        {CONTROL_STATIC, -1, "", 0, 0, 10, 10, DLG_LONG_TEXT},
        {CONTROL_STATIC, -1, "b", 0, 0, 10, 10},
    };
    // One long text cannot serve two marked controls, so this is refused even with the text given.
    const dialog_control marked_twice[] = {
        {CONTROL_STATIC, -1, "", 0, 0, 10, 10, DLG_LONG_TEXT},
        {CONTROL_STATIC, -1, "", 0, 0, 10, 10, DLG_LONG_TEXT},
    };
    // The mark is refused on a button, also when the template has a long text.
    const dialog_control marked_button[] = {{CONTROL_PUSH_BUTTON, 1, "", 0, 0, 10, 10, DLG_LONG_TEXT}};
    struct {
        dialog_template t;
        bool usable;
    } const cases[] = {
        {{"Twice", "", 50, 50, twice, 2}, false},
        {{"", "", 50, 50, statics, 2}, false},
        {{"Empty", "", 50, 50, nullptr, 0}, false},
        {{"Statics", "", 50, 50, statics, 2}, true},
        {{"LongTextMissing", "", 50, 50, marked, 2}, false},
        {{"LongText", "", 50, 50, marked, 2, 8, "long"}, true},
        {{"LongTextTwice", "", 50, 50, marked_twice, 2, 8, "long"}, false},
        {{"LongTextOnAButton", "", 50, 50, marked_button, 1, 8, "long"}, false},
    };
    for (const auto& c : cases) {
        probe p;
        SCOPED_TRACE(c.t.name);
        // An accepted box has no script, so the driver cancels it and the probe ends it with 0. A
        // result of -1 therefore means refusal here.
        EXPECT_EQ(run_dialog(window, c.t, &probe_proc, &p) != -1, c.usable);
    }
}

TEST_F(DialogTest, TextsAreShownWholeTheLongOneFromItsTemplate) {
    // Three times what a control row can hold, so the text can only arrive whole by way of the
    // template.
    const std::string note(3 * dialog_text::capacity, 'n');
    const dialog_control controls[] = {
        {CONTROL_STATIC, 50, "", 4, 4, 100, 30, DLG_LONG_TEXT},
        {CONTROL_STATIC, 51, "A caption as long as a row holds, and not a byte longer: it is whole!!!", 4, 40,
         100, 10},
        {CONTROL_EDIT, 52, "1.5", 4, 54, 40, 12},
        {CONTROL_PUSH_BUTTON, 1, "OK", 4, 70, 40, 14, DLG_DEFAULT},
    };
    // The size of a literal counts its terminating zero, so capacity + 1 means that the caption
    // fills the row to the last byte. Editing the caption to another length stops the build.
    static_assert(sizeof "A caption as long as a row holds, and not a byte longer: it is whole!!!" ==
                  dialog_text::capacity + 1);
    const dialog_template box{"LongNote", "", 120, 90, controls, 4, 8, note.c_str()};
    probe p;
    const HWND d = create_dialog(window, box, &probe_proc, &p);
    ASSERT_NE(d, nullptr);
    // Control 50 has an empty text of its own and shows the template's long text instead.
    EXPECT_EQ(get_dialog_text(d, 50), note);
    EXPECT_EQ(get_dialog_text(d, 51), controls[1].text.c_str());
    EXPECT_EQ(get_dialog_text(d, 52), "1.5");
    end_dialog(d, 0);
}

TEST_F(DialogTest, ControlsAreReadAndFilledByTheirIds) {
    probe p;
    const HWND d = create_dialog(window, scheme_box, &probe_proc, &p);
    ASSERT_NE(d, nullptr);
    // Texts: a buffer never overflows nor cuts a character in two.
    set_dialog_text(d, 364, "h\xC3\xA9llo");
    // The accented letter takes two bytes, so "h", the letter and the terminator would need four.
    // With three, the copy stops after "h" and returns 1 rather than leaving half a character.
    char buffer[3];
    EXPECT_EQ(get_dialog_text(d, 364, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "h");
    char roomy[16];
    // The count is in bytes, not characters: 1 + 2 + 3 = 6 for a word of five letters.
    EXPECT_EQ(get_dialog_text(d, 364, roomy, sizeof roomy), 6);
    EXPECT_EQ(get_dialog_text(d, 999, roomy, sizeof roomy), 0);
    // An unknown id also empties the buffer, so the text from the call before cannot be taken for
    // an answer.
    EXPECT_STREQ(roomy, "");
    EXPECT_FALSE(set_dialog_text(d, 999, "x"));
    set_dialog_text(d, 296, "Total pts");
    EXPECT_EQ(get_dialog_text(d, 296), "Total pts");
    EXPECT_EQ(get_dialog_text(d, 501), "&None");
    // Radio groups by program: checking one unchecks the others of its group only.
    check_dialog_button(d, 604);
    // Checked in the other group between the two calls on group 1, to show that checking 611
    // clears 604 and leaves 501 alone.
    check_dialog_button(d, 501);
    check_dialog_button(d, 611);
    EXPECT_TRUE(is_dialog_button_checked(d, 611));
    EXPECT_FALSE(is_dialog_button_checked(d, 604));
    EXPECT_TRUE(is_dialog_button_checked(d, 501));
    EXPECT_FALSE(check_dialog_button(d, 363));
    // Lists.
    EXPECT_EQ(list_add(d, 363, "Single-Pulse"), 0);
    EXPECT_EQ(list_add(d, 363, "Two-Pulse"), 1);
    // Adding entries selects none of them; -1 stands for no selection.
    EXPECT_EQ(list_selection(d, 363), -1);
    EXPECT_TRUE(list_select(d, 363, 1));
    EXPECT_EQ(list_selected_text(d, 363), "Two-Pulse");
    // With two entries the valid indexes are 0 and 1, so 2 is refused, while -1 is accepted below
    // and clears the selection.
    EXPECT_FALSE(list_select(d, 363, 2));
    EXPECT_TRUE(list_select(d, 363, -1));
    EXPECT_EQ(list_selected_text(d, 363), "");
    EXPECT_EQ(list_add(d, 296, "x"), -1);
    EXPECT_TRUE(list_clear(d, 363));
    EXPECT_EQ(list_count(d, 363), 0);
    // Focus and selection.
    set_dialog_text(d, 364, "12345");
    // Giving a field the focus selects its whole text, which is why the selection runs from 0 to 5
    // for "12345".
    EXPECT_TRUE(set_dialog_focus(d, 364));
    EXPECT_EQ(dialog_focus(d), 364);
    int start = -1, end = -1;
    ASSERT_TRUE(get_dialog_selection(d, 364, &start, &end));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5);
    EXPECT_FALSE(get_dialog_selection(d, 611, &start, &end));
    // Enabling.
    EXPECT_FALSE(is_dialog_item_enabled(d, 705));
    // The template disables this button, and a click on it is refused in that state; once enabled,
    // the same click is taken.
    enable_dialog_item(d, 705, true);
    EXPECT_TRUE(headless::act_on_dialog(d, headless::click(705)));
    // Scroll bar: the program owns range and position.
    EXPECT_TRUE(set_dialog_scroll_range(d, 365, 0, 50));
    // The call returns the position before the change, 0, and the new one is held to the range: 80
    // becomes 50.
    EXPECT_EQ(set_dialog_scroll_pos(d, 365, 80), 0);
    EXPECT_EQ(get_dialog_scroll_pos(d, 365), 50);
    post_scroll_action(find_child(d, 365), SCROLL_BAR_CONTROL, SCROLL_PAGE_UP, 0);
    ASSERT_TRUE(headless::pump().settled);
    // The position in the event is the 0 that was posted, not the bar's 50. Code 2 is the page-up
    // action.
    EXPECT_EQ(p.heard.back(), "scroll 365 2 0");
    destroy_window(d);
}

TEST_F(DialogTest, NestedModalDialogRunsInsideTheOuterOne) {
    struct outer {
        static void proc(HWND dialog, const dialog_event& e) {
            probe_proc(dialog, e);
            if (e.kind == DIALOG_EDIT_CHANGED && e.id == 612) {
                // The inner run has its own probe and uses the plain procedure, so its events stay
                // out of the outer list and it opens no further dialog.
                probe inner;
                inner.ok_result = 4;
                const int r = run_dialog(dialog, process_box, &probe_proc, &inner);
                // Carries the inner result into a field of the outer box, where the closing
                // snapshot can show that the inner run finished first.
                set_dialog_text(dialog, 448, std::to_string(r).c_str());
            }
        }
    };
    // The inner script is queued first: it belongs to the second opening of the name.
    headless::script_dialog("ProcessBox", "set 612 \"x\"; click 1");
    // Scripts are taken in the order they were queued. The one above, which types into 612, goes
    // to the outer dialog that opens first, and this one to the inner dialog opened by that
    // typing.
    headless::script_dialog("ProcessBox", "click 1");
    probe p;
    EXPECT_EQ(run_dialog(window, process_box, &outer::proc, &p), 1);
    ASSERT_EQ(headless::dialogs().size(), 2u);
    // Records follow the order of opening, so index 0 is the outer dialog and index 1 the inner,
    // owned by the outer one rather than by the main window.
    EXPECT_EQ(headless::dialogs()[1].owner, p.dialog);
    EXPECT_EQ(headless::dialogs()[0].closed.text(448), "4");
}

// The user's road: Qt events on the widgets post notifications that the loop hands to the procedure.
TEST_F(DialogTest, UserActionsOnTheWidgetsArriveThroughTheQueue) {
    probe p;
    const HWND d = create_dialog(window, scheme_box, &probe_proc, &p);
    ASSERT_NE(d, nullptr);
    dialog_state* s = find_dialog_state(d);
    // Finds the Qt widget behind a control id, so that the test can act on it directly instead of
    // through a script.
    auto widget = [s](int id) { return find_dialog_item(*s, id)->widget.data(); };
    list_add(d, 363, "Single-Pulse");
    list_add(d, 363, "Two-Pulse");
    check_dialog_button(d, 604);
    set_dialog_text(d, 434, "shown\r\nnot typed");  // the program's text: no event
    set_dialog_text(d, 364, "5");
    // sendEvent delivers the key before it returns, so a delay seen later comes from the dialog's
    // own queue and not from Qt's.
    auto key = [](QWidget* w, int code, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(w, &press);
    };
    key(widget(364), Qt::Key_0, "0");  // typed into the combo's field
    static_cast<QAbstractButton*>(widget(611))->click();
    static_cast<QListWidget*>(widget(363))->setCurrentRow(1);
    // OK is not marked as the default in this template, yet Enter arrives as command 1.
    key(widget(364), Qt::Key_Return, "\r");  // a one-line field passes Enter to the dialog
    // Queued behind Enter. OK ends the dialog first, so no "command 2" reaches the procedure.
    key(window_widget(d), Qt::Key_Escape, "");
    EXPECT_EQ(p.heard, (Strings{"init"}));  // nothing reaches the procedure before the loop runs
    ASSERT_TRUE(headless::pump().settled);
    EXPECT_EQ(p.heard,
              (Strings{"init", "edit 364", "command 611", "select 363 Two-Pulse", "command 1", "destroy"}));
    // The field held "5" and the typed 0 was added at the end.
    EXPECT_EQ(p.changed_text, "50");
    EXPECT_FALSE(is_dialog(d));
    EXPECT_FALSE(headless::dialogs()[0].closed.checked(604));
}

TEST_F(DialogTest, EscapeOnTheFrameIsCancel) {
    probe p;
    p.end_on_cancel = false;
    const HWND d = create_dialog(window, process_box, &probe_proc, &p);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(window_widget(d), &press);
    // Closing the widget only asks: like Escape it becomes a Cancel command, so two of them are
    // heard and the dialog is still there.
    window_widget(d)->close();
    ASSERT_TRUE(headless::pump().settled);
    EXPECT_EQ(p.heard, (Strings{"init", "command 2", "command 2"}));
    EXPECT_TRUE(is_dialog(d));  // the procedure decides; it did not end the dialog
    // The procedure left the dialog open, so the test destroys it while the probe is still alive.
    destroy_window(d);
}

}  // namespace

// ---- Buttons from a table -------------------------------------------------------------------------

namespace {

// Apply counts and leaves the box open; Delete declines (and stays) while there is nothing to
// delete, else ends with 5; OK and Cancel end with 1 and 0.
struct button_box_state {
    int applied = 0;
    int declined = 0;
    // Decides whether Delete ends the box or declines.
    bool something_to_delete = false;
};

// Holds only for dialogs opened with a button_box_state as their parameter, since the cast does
// not check the type.
button_box_state& button_state(HWND dialog) {
    return *static_cast<button_box_state*>(dialog_param(dialog));
}

// A row is a control id, the result that ends the dialog and, if wanted, an action run first. An
// action that returns false keeps the box open; DIALOG_STAYS_OPEN does so even after a successful
// one.
const dialog_button BOX_BUTTONS[] = {
    {1, 1},
    {2, 0},
    {10, DIALOG_STAYS_OPEN,
     [](HWND dialog, int) {
         ++button_state(dialog).applied;
         return true;
     }},
    {11, 5,
     [](HWND dialog, int) {
         button_box_state& s = button_state(dialog);
         if (!s.something_to_delete) ++s.declined;
         return s.something_to_delete;
     }},
};

const dialog_control button_controls[] = {
    {CONTROL_PUSH_BUTTON, 10, "Apply", 4, 4, 40, 14},
    {CONTROL_PUSH_BUTTON, 11, "Delete", 50, 4, 40, 14},
    {CONTROL_PUSH_BUTTON, 1, "OK", 4, 24, 40, 14, DLG_DEFAULT},
    {CONTROL_PUSH_BUTTON, 2, "Cancel", 50, 24, 40, 14},
};
const dialog_template button_box{"ButtonBox", "Buttons",       100,
                                 44,          button_controls, int(std::size(button_controls))};

void button_box_proc(HWND dialog, const dialog_event& e) {
    // Other events, such as init and destroy, are ignored, as this box has nothing to fill in and
    // its state belongs to the test.
    if (e.kind == DIALOG_COMMAND) press_dialog_button(dialog, e.id, BOX_BUTTONS);
}

}  // namespace

TEST_F(DialogTest, ButtonTablesRunTheRowThenEndWithItsResultUnlessItStaysOrDeclines) {
    struct {
        const char* name;
        std::vector<headless::dialog_action> script;
        bool something_to_delete;
        int result, applied, declined;
    } const cases[] = {
        {"apply twice then OK",
         {headless::click(10), headless::click(10), headless::click(1)},
         false,
         1,
         2,
         0},
        {"delete declines, the box stays for Cancel",
         {headless::click(11), headless::click(2)},
         false,
         0,
         0,
         1},
        {"delete with something to delete ends with its result", {headless::click(11)}, true, 5, 0, 0},
    };
    // Each case gets a fresh state, so the counts start at zero. In the second, Delete returns
    // false and adds one to declined, the box stays, and Cancel then ends it with 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        headless::script_dialog("ButtonBox", c.script);
        button_box_state s;
        s.something_to_delete = c.something_to_delete;
        EXPECT_EQ(run_dialog(window, button_box, &button_box_proc, &s), c.result);
        EXPECT_EQ(s.applied, c.applied);
        EXPECT_EQ(s.declined, c.declined);
    }
    // Each script closes its box itself, so the driver had nothing to cancel. An Apply that closed
    // the box would already have failed the first case, which needs two clicks counted.
    EXPECT_TRUE(unscripted.empty());
    // An id no row has is left alone (no dialog is touched).
    EXPECT_FALSE(press_dialog_button(nullptr, 42, BOX_BUTTONS));
}
