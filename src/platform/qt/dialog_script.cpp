// The headless driver's side of dialogs: scripts keyed by template name, the user's actions played
// on the controls, and the records read back.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <cctype>
#include <charconv>
#include <deque>
#include <map>

#include "platform/qt/dialog_internal.h"
#include "platform/qt/fonts.h"
#include "platform/qt/window_internal.h"

namespace {

// One queue of action lists for each dialog name. script_dialog adds at the back and
// take_dialog_script takes from the front, so two scripts given for one name are handed out in the
// order they were given.
std::map<std::string, std::deque<std::vector<headless::dialog_action>>> scripts;

std::string no_control(int id) {
    return "no control " + std::to_string(id);
}

// The result is false in every case, so a caller can refuse and return in one statement. A null
// problem drops the reason.
bool refuse(std::string* problem, const std::string& why) {
    if (problem) *problem = why;
    return false;
}

void deliver(HWND dialog, dialog_event_kind kind, int id) {
    dialog_event e;
    e.kind = kind;
    e.id = id;
    deliver_dialog_event(dialog, e);
}

// The index an action names: its position, or the entry with its text.
int entry_index(HWND dialog, const headless::dialog_action& a) {
    // A position of 0 or more wins over the text; in a list of 3 entries, 3 already gives -1.
    if (a.index >= 0) return a.index < list_count(dialog, a.id) ? a.index : -1;
    // The text must match exactly, case included, and of equal entries the first is taken.
    for (int i = 0, n = list_count(dialog, a.id); i < n; ++i)
        if (list_text(dialog, a.id, i) == a.text) return i;
    return -1;
}

bool type_text(HWND dialog, dialog_item& item, const std::string& text, std::string* problem) {
    const bool editable = (item.kind == CONTROL_EDIT && !(item.style & DLG_READ_ONLY)) ||
                          (item.kind == CONTROL_COMBO_BOX && !(item.style & DLG_DROP_LIST));
    if (!editable) return refuse(problem, "control " + std::to_string(item.id) + " takes no typing");
    // The text goes in before the event, so a handler that reads the control finds the new text.
    set_dialog_text(dialog, item.id, text.c_str());
    deliver(dialog, DIALOG_EDIT_CHANGED, item.id);
    return true;
}

bool click_button(HWND dialog, dialog_state& state, dialog_item& item, std::string* problem) {
    switch (item.kind) {
        case CONTROL_PUSH_BUTTON:
            break;
        case CONTROL_RADIO_BUTTON:
            // A radio button that is already checked still gets its command below, as a push
            // button does.
            set_radio_checked(state, item);
            break;
        case CONTROL_CHECK_BOX:
            check_dialog_button(dialog, item.id, !is_dialog_button_checked(dialog, item.id));
            break;
        default:
            return refuse(problem, "control " + std::to_string(item.id) + " is no button");
    }
    // Sent after the check mark has changed, so the handler sees the new state. Neither state nor
    // item may be used after this, since the handler can close the dialog.
    deliver(dialog, DIALOG_COMMAND, item.id);
    return true;
}

bool choose(HWND dialog, dialog_item& item, const headless::dialog_action& a, std::string* problem) {
    if (item.kind != CONTROL_LIST_BOX && item.kind != CONTROL_COMBO_BOX)
        return refuse(problem, "control " + std::to_string(item.id) + " is no list");
    if (a.kind == headless::dialog_action::double_click && item.kind != CONTROL_LIST_BOX)
        return refuse(problem, "control " + std::to_string(item.id) + " is no list box");
    const int index = entry_index(dialog, a);
    if (index < 0) return refuse(problem, "list " + std::to_string(item.id) + " has no such entry");
    // Compared before list_select, which would make the two equal.
    const bool changed = list_selection(dialog, a.id) != index;
    list_select(dialog, a.id, index);
    // A plain select reports even when the entry was already chosen; a double click reports a
    // change only if the selection moved. With entry 2 selected, a double click on 2 sends just
    // the double click, while one on 5 sends the selection change first.
    if (changed || a.kind == headless::dialog_action::select) deliver(dialog, DIALOG_SELECTION_CHANGED, a.id);
    // The handler of the selection change may have closed the dialog, so it is looked up again
    // before the second event.
    if (a.kind == headless::dialog_action::double_click && find_dialog_state(dialog))
        deliver(dialog, DIALOG_DOUBLE_CLICKED, a.id);
    return true;
}

// ---- The text form of scripts ----

struct script_reader {
    // Held by reference: the script text must outlive the reader.
    const std::string& text;
    std::size_t at = 0;

    void blanks() {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    }
    // Stops before a blank or a semicolon and leaves the semicolon for end_of_statement. A quote
    // does not end a word, so a blank is needed between a control id and a quoted text. The result
    // is empty at the end of a statement.
    std::string word() {
        blanks();
        const std::size_t start = at;
        while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])) && text[at] != ';')
            ++at;
        return text.substr(start, at - start);
    }
    // The whole word must be a number in the range of int: "12" passes, "12x" and an empty word
    // fail. The word is consumed either way, and out may have been written even on failure.
    bool number(int* out) {
        const std::string w = word();
        const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), *out);
        return !w.empty() && ec == std::errc() && end == w.data() + w.size();
    }
    bool quoted(std::string* out) {
        blanks();
        if (at >= text.size() || text[at] != '"') return false;
        ++at;
        out->clear();
        while (at < text.size() && text[at] != '"') {
            // A backslash makes the next character literal, so \" puts a quote in the text and \n
            // a plain n.
            if (text[at] == '\\' && at + 1 < text.size()) ++at;
            *out += text[at++];
        }
        // The text ran out before the closing quote.
        if (at >= text.size()) return false;
        ++at;
        return true;
    }
    bool end_of_statement() {
        blanks();
        if (at < text.size() && text[at] == ';') {
            ++at;
            return true;
        }
        // The last statement needs no semicolon.
        return at >= text.size();
    }
};

bool parse_action(script_reader& r, headless::dialog_action* a, std::string* why) {
    using A = headless::dialog_action;
    const std::string verb = r.word();
    static const std::map<std::string, A::kind_t> verbs = {
        {"set", A::set_text},    {"click", A::click},   {"check", A::check},
        {"uncheck", A::uncheck}, {"select", A::select}, {"dblclick", A::double_click},
        {"scroll", A::scroll},   {"escape", A::escape}, {"enter", A::enter},
    };
    const auto it = verbs.find(verb);
    if (it == verbs.end()) return refuse(why, "unknown action \"" + verb + "\"");
    a->kind = it->second;
    if (a->kind == A::escape || a->kind == A::enter) return true;
    if (!r.number(&a->id)) return refuse(why, verb + " needs a control id");
    switch (a->kind) {
        case A::set_text:
            if (!r.quoted(&a->text)) return refuse(why, "set needs a quoted text");
            return true;
        case A::select:
        case A::double_click: {
            // A failed quoted() may have moved the reader, to the very end if the closing quote is
            // missing, so the try for a number starts again from here. Thus select 4 2 names a
            // position and select 4 "2" names a text.
            const std::size_t mark = r.at;
            if (r.quoted(&a->text)) return true;
            r.at = mark;
            // Negative positions are refused because entry_index takes them to mean a search by
            // text.
            if (!r.number(&a->index) || a->index < 0)
                return refuse(why, verb + " needs an entry or a quoted text");
            return true;
        }
        case A::scroll: {
            int code = 0;
            // The code is stored unsigned and so may not be negative; the position may be.
            if (!r.number(&code) || code < 0 || !r.number(&a->position))
                return refuse(why, "scroll needs a code and a position");
            a->code = static_cast<unsigned>(code);
            return true;
        }
        default:
            return true;
    }
}

}  // namespace

bool take_dialog_script(const std::string& name, std::vector<headless::dialog_action>* actions) {
    auto it = scripts.find(name);
    // A queue that has been used up stays in the map, so finding the name is not enough. An empty
    // script still counts as a script and returns true.
    if (it == scripts.end() || it->second.empty()) return false;
    *actions = std::move(it->second.front());
    it->second.pop_front();
    return true;
}

void forget_dialog_scripts() {
    scripts.clear();
}

bool apply_dialog_action(HWND dialog, const headless::dialog_action& a, std::string* problem) {
    using A = headless::dialog_action;
    dialog_state* state = find_dialog_state(dialog);
    if (!state) return refuse(problem, "no dialog");
    if (state->ended) return refuse(problem, "the dialog has ended");
    // These two name no control, so they are handled before the lookup by id.
    if (a.kind == A::escape || a.kind == A::enter) {
        deliver(dialog, DIALOG_COMMAND, a.kind == A::escape ? DIALOG_ID_CANCEL : state->default_id);
        return true;
    }
    dialog_item* item = find_dialog_item(*state, a.id);
    if (!item) return refuse(problem, no_control(a.id));
    if (!item->widget->isEnabled())
        return refuse(problem, "control " + std::to_string(a.id) + " is disabled");
    // isHidden asks about the control itself; it does not become true merely because the window
    // around it is not on show.
    if (item->widget->isHidden()) return refuse(problem, "control " + std::to_string(a.id) + " is hidden");
    switch (a.kind) {
        case A::set_text:
            return type_text(dialog, *item, a.text, problem);
        case A::click:
            return click_button(dialog, *state, *item, problem);
        case A::check:
        case A::uncheck: {
            const bool want = a.kind == A::check;
            if (item->kind != CONTROL_CHECK_BOX && item->kind != CONTROL_RADIO_BUTTON)
                return refuse(problem, "control " + std::to_string(a.id) + " cannot be checked");
            // Already as wanted: this counts as played, and the dialog gets no command.
            if (is_dialog_button_checked(dialog, a.id) == want) return true;
            if (!want && item->kind == CONTROL_RADIO_BUTTON)
                return refuse(problem, "a radio button is unchecked by checking another");
            // The state differs from the wanted one here, so a single click brings it about.
            return click_button(dialog, *state, *item, problem);
        }
        case A::select:
        case A::double_click:
            return choose(dialog, *item, a, problem);
        case A::scroll: {
            if (item->kind != CONTROL_SCROLL_BAR)
                return refuse(problem, "control " + std::to_string(a.id) + " is no scroll bar");
            dialog_event e;
            e.kind = DIALOG_SCROLL;
            e.id = a.id;
            e.code = a.code;
            e.position = a.position;
            deliver_dialog_event(dialog, e);
            return true;
        }
        default:
            return refuse(problem, "unknown action");
    }
}

void play_dialog_script_step(HWND dialog) {
    dialog_state* s = find_dialog_state(dialog);
    if (!s || s->ended || s->next_action >= s->script.size()) return;
    // Copied, and the position moved on, before the action is played: its handler may close the
    // dialog and take the script with it. A refused action is not tried again.
    const headless::dialog_action action = s->script[s->next_action++];
    std::string problem;
    const bool played = apply_dialog_action(dialog, action, &problem);
    // The old pointer may be stale after the handler has run.
    s = find_dialog_state(dialog);
    if (!s) return;
    if (dialog_record* r = dialog_record_of(*s)) {
        if (played)
            ++r->actions_played;
        else
            r->script_problems.push_back(problem);
    }
    // One action for each message: the next is posted, not played in a loop, so control returns to
    // the message loop between actions. A refused action does not stop the rest.
    if (!s->ended && s->next_action < s->script.size()) post_message(dialog, MSG_DIALOG_SCRIPT_STEP);
}

namespace headless {

dialog_action set_field(int id, const std::string& text) {
    dialog_action a;
    a.kind = dialog_action::set_text;
    a.id = id;
    a.text = text;
    return a;
}

dialog_action click(int id) {
    dialog_action a;
    a.kind = dialog_action::click;
    a.id = id;
    return a;
}

dialog_action check(int id) {
    dialog_action a = click(id);
    a.kind = dialog_action::check;
    return a;
}

dialog_action uncheck(int id) {
    dialog_action a = click(id);
    a.kind = dialog_action::uncheck;
    return a;
}

dialog_action choose_entry(int id, int index) {
    dialog_action a = click(id);
    a.kind = dialog_action::select;
    a.index = index;
    return a;
}

dialog_action choose_entry(int id, const std::string& text) {
    // Index -1 makes entry_index search by the text.
    dialog_action a = choose_entry(id, -1);
    a.text = text;
    return a;
}

dialog_action double_click_entry(int id, int index) {
    dialog_action a = choose_entry(id, index);
    a.kind = dialog_action::double_click;
    return a;
}

dialog_action scroll(int id, unsigned code, int position) {
    dialog_action a = click(id);
    a.kind = dialog_action::scroll;
    a.code = code;
    a.position = position;
    return a;
}

dialog_action escape() {
    dialog_action a;
    a.kind = dialog_action::escape;
    return a;
}

dialog_action enter() {
    dialog_action a;
    a.kind = dialog_action::enter;
    return a;
}

void script_dialog(const std::string& name, std::vector<dialog_action> actions) {
    scripts[name].push_back(std::move(actions));
}

// All or nothing: the actions are queued only once the whole text has parsed, so an error in the
// third statement leaves the first two unqueued as well.
bool script_dialog(const std::string& name, const std::string& script, std::string* error) {
    std::vector<dialog_action> actions;
    script_reader reader{script};
    for (;;) {
        reader.blanks();
        if (reader.at >= script.size()) break;
        if (script[reader.at] == ';') {  // an empty statement
            ++reader.at;
            continue;
        }
        dialog_action a;
        std::string why;
        const std::size_t start = reader.at;
        // An empty reason means the action itself parsed but something follows it: "click 5 6"
        // gives unexpected text. The message quotes up to 24 characters from the start of the
        // statement.
        if (!parse_action(reader, &a, &why) || (why.empty() && !reader.end_of_statement())) {
            if (why.empty()) why = "unexpected text";
            if (error) *error = why + " at \"" + script.substr(start, 24) + "\"";
            return false;
        }
        actions.push_back(a);
    }
    script_dialog(name, std::move(actions));
    return true;
}

// Plays one action at once, outside any script; unlike a script step it adds nothing to the
// dialog's record here.
bool act_on_dialog(HWND dialog, const dialog_action& action, std::string* problem) {
    std::string why;
    const bool played = apply_dialog_action(dialog, action, &why);
    if (!played && problem) *problem = why;
    return played;
}

const std::vector<dialog_record>& dialogs() {
    return dialog_log();
}

// One name for each record in log order, so a dialog recorded twice appears twice.
std::vector<std::string> dialog_names() {
    std::vector<std::string> names;
    for (const dialog_record& r : dialog_log()) names.push_back(r.name);
    return names;
}

}  // namespace headless
