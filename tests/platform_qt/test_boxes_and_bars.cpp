// Message boxes from a script, the status bar's parts and the tool bar's buttons.
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QToolButton>
#include <cstring>

#include "platform/headless.h"
#include "platform/msgbox.h"
#include "platform/qt/window_internal.h"
#include "platform/scrollbar.h"
#include "platform/statusbar.h"
#include "platform/toolbar.h"
#include "platform/window.h"
#include "window_fixture.h"

namespace {

using kavo_test::WindowTest;

// The queue takes the raw number 7, which the box hands back as BOX_ANSWER_NO. Each box shown
// leaves a record in headless::boxes(), scripted or not, so a test can check what the user would
// have seen.
TEST_F(WindowTest, ScriptedQuestionReturnsTheQueuedAnswerAndIsLogged) {
    headless::queue_box_answers({7});
    const int answer =
        message_box_show(window, "Save current changes in x?", "Kavo", BOX_YES_NO_CANCEL | BOX_ICON_QUESTION);
    EXPECT_EQ(answer, BOX_ANSWER_NO);
    ASSERT_EQ(headless::boxes().size(), 1u);
    const box_record& b = headless::boxes()[0];
    EXPECT_EQ(b.text, "Save current changes in x?");
    EXPECT_EQ(b.caption, "Kavo");
    // The style also carries the button set, so the icon is masked out before it is compared.
    EXPECT_EQ(b.style & BOX_ICON_MASK, BOX_ICON_QUESTION);
    EXPECT_EQ(b.owner, window);
    EXPECT_TRUE(b.scripted);
}

// With no rule and nothing queued, a box answers with its default button, which here is the first
// one offered: OK or Yes, even where Cancel is offered too.
TEST_F(WindowTest, UnscriptedBoxGetsItsDefaultButtonAndTellsTheTest) {
    std::vector<std::string> unscripted;
    // The callback keeps a reference to this local vector, so it must not be called once the test
    // has returned.
    headless::on_unscripted_box([&unscripted](const box_record& b) { unscripted.push_back(b.text); });
    struct {
        unsigned style;
        int answer;
    } const cases[] = {
        {BOX_OK | BOX_ICON_WARNING, BOX_ANSWER_OK},
        {BOX_OK_CANCEL, BOX_ANSWER_OK},
        {BOX_YES_NO | BOX_ICON_QUESTION, BOX_ANSWER_YES},
        {BOX_YES_NO_CANCEL | BOX_ICON_QUESTION, BOX_ANSWER_YES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(message_box_show(nullptr, "Keep Clipboard?", "Kavo", c.style), c.answer);
    }
    // One call for each of the four boxes: none was answered silently.
    EXPECT_EQ(unscripted.size(), std::size(cases));
    EXPECT_FALSE(headless::boxes().back().scripted);
}

// The sources of an answer are tried in the order text rule, queue, default. The same question
// asked three times gets No from its rule, Cancel from the queue and then Yes, because each source
// is used up by one box. The "Single step save" rule matches none of these texts, so it neither
// answers nor blocks the rule behind it.
TEST_F(WindowTest, AnswerByTextIsTakenBeforeTheQueueAndOnlyOnce) {
    headless::queue_box_answers({BOX_ANSWER_CANCEL});
    headless::answer_box_containing("Single step save", BOX_ANSWER_OK);
    headless::answer_box_containing("Save current changes", BOX_ANSWER_NO);
    EXPECT_EQ(message_box_show(window, "Save current changes in (untitled)?", "Kavo", BOX_YES_NO_CANCEL),
              BOX_ANSWER_NO);
    EXPECT_EQ(message_box_show(window, "Save current changes in (untitled)?", "Kavo", BOX_YES_NO_CANCEL),
              BOX_ANSWER_CANCEL);  // the rule was used up; the queue answers
    EXPECT_EQ(message_box_show(window, "Save current changes in (untitled)?", "Kavo", BOX_YES_NO_CANCEL),
              BOX_ANSWER_YES);  // nothing left: the default
    EXPECT_EQ(headless::box_texts().size(), 3u);
}

// A box with only an OK button cannot return No, so the queued answer is passed over and the
// caller never gets a value its style rules out.
TEST_F(WindowTest, ScriptedAnswerTheBoxDoesNotOfferFallsBackToItsDefault) {
    headless::queue_box_answers({BOX_ANSWER_NO});
    EXPECT_EQ(message_box_show(window, "Failed to create Tool Bar", "Kavo", BOX_OK | BOX_ICON_WARNING),
              BOX_ANSWER_OK);
    EXPECT_TRUE(box_offers_answer(BOX_YES_NO_CANCEL, BOX_ANSWER_CANCEL));
    // Cancel belongs to the three-button style alone; Yes and No without it do not offer it.
    EXPECT_FALSE(box_offers_answer(BOX_YES_NO, BOX_ANSWER_CANCEL));
}

// The return value tells whether an answer was queued and the string tells what it was, so a
// queued empty answer stays distinct from none at all. Asking for "save" leaves the answers for
// "open" in place.
TEST_F(WindowTest, DialogAnswersComeByKindInOrder) {
    headless::queue_dialog_answer("open", "/data/a.cdf");
    headless::queue_dialog_answer("open", "");
    std::string answer;
    EXPECT_FALSE(headless::take_dialog_answer("save", &answer));
    ASSERT_TRUE(headless::take_dialog_answer("open", &answer));
    EXPECT_EQ(answer, "/data/a.cdf");
    ASSERT_TRUE(headless::take_dialog_answer("open", &answer));
    EXPECT_EQ(answer, "");
    EXPECT_FALSE(headless::take_dialog_answer("open", &answer));
}

class StatusBarTest : public WindowTest {
   protected:
    // The program's layout: six parts by average character widths from the right border.
    std::vector<int> program_edges(HWND bar) const {
        // A bar without height may have no widget behind its handle, so the height is asked first
        // and the width falls back to 0.
        const int width = window_height(bar) > 0 ? window_widget(bar)->width() : 0;
        const int w = status_bar_char_width(bar);
        // With a bar 600 wide and characters 6 wide the edges are 150, 300, 450, 492, 534 and 576.
        // The first part takes what is left over, the next two hold 25 characters each, the last
        // three hold 7, and 4 character widths stay free at the right.
        return {width - 75 * w, width - 50 * w, width - 25 * w,
                width - 18 * w, width - 11 * w, width - 4 * w};
    }
};

// A new bar has one part, holding the text it was created with. Dividing the bar keeps the texts
// of parts that remain, and texts read back exactly as set, with their leading tabs.
TEST_F(StatusBarTest, PartsHoldTheirTextsAndStylesForReadBack) {
    HWND bar = create_status_bar(window, 199, "Ready");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(headless::status_text(0), "Ready");
    const std::vector<int> edges = program_edges(bar);
    ASSERT_TRUE(set_status_parts(bar, edges.data(), 6));
    EXPECT_EQ(get_status_parts(bar), edges);
    EXPECT_EQ(get_status_text(bar, 0), "Ready");  // texts of kept parts stay
    const char* texts[] = {"Not a Valid Command", "Base Level", "Non-Arrayed", "\tCaps", "\tNum", ""};
    // The braces make both arms of the conditional unsigned. Style 0 is what reads back below as
    // STATUS_SUNKEN.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(set_status_text(bar, i, texts[i], i == 0 ? unsigned{STATUS_NO_BORDER} : 0u));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(headless::status_text(i), texts[i]);
    EXPECT_EQ(get_status_style(bar, 0), STATUS_NO_BORDER);
    EXPECT_EQ(get_status_style(bar, 1), STATUS_SUNKEN);
    EXPECT_FALSE(set_status_text(bar, 6, "beyond the parts"));
    EXPECT_FALSE(set_status_text(bar, -1, "before the parts"));
    // Going from six parts to two keeps parts 0 and 1 with their texts; asking for part 5 then
    // gives an empty text.
    const int two[] = {100, -1};
    ASSERT_TRUE(set_status_parts(bar, two, 2));
    EXPECT_EQ(get_status_text(bar, 5), "");  // dropped with its part
    EXPECT_EQ(get_status_text(bar, 1), "Base Level");
}

// Resizing the window moves and widens the bar but leaves the edges computed for a width of 800. A
// caller that wants them to follow the right border has to compute and set them again after each
// resize.
TEST_F(StatusBarTest, BarFollowsTheClientWhileItsPartsStayAsSet) {
    HWND bar = create_status_bar(window, 199, "Ready");
    headless::resize(800, 500);
    headless::pump();
    const std::vector<int> edges = program_edges(bar);
    set_status_parts(bar, edges.data(), 6);
    headless::resize(600, 400);
    headless::pump();
    EXPECT_EQ(get_status_parts(bar), edges);
    const QRect g = window_widget(bar)->geometry();
    EXPECT_EQ(g.width(), 600);
    // QRect::bottom() is top + height - 1, so the last row of a client 400 high is 399.
    EXPECT_EQ(g.bottom(), 399);  // along the bottom of the client area
    EXPECT_GT(status_bar_char_width(bar), 0);
    EXPECT_EQ(program_edges(bar)[5], 600 - 4 * status_bar_char_width(bar));
}

// The average character width the part edges are laid out by follows a new font of the bar.
TEST_F(StatusBarTest, CharacterWidthFollowsTheBarsFont) {
    HWND bar = create_status_bar(window, 199, "Ready");
    const int first = status_bar_char_width(bar);
    const int first_height = window_widget(bar)->sizeHint().height();
    QFont larger = window_widget(bar)->font();
    // The font may have been given in points, which leaves pixelSize() at -1, so the new size is
    // taken from the measured height. Three times that is sure to be wider and taller.
    larger.setPixelSize(3 * QFontMetrics(larger).height());
    window_widget(bar)->setFont(larger);
    EXPECT_GT(status_bar_char_width(bar), first);
    EXPECT_GT(window_widget(bar)->sizeHint().height(), first_height);
}

// A refused list changes nothing: after all four calls the bar still has the single part it was
// created with, whose edge is -1.
TEST_F(StatusBarTest, BadPartListsAreRefused) {
    HWND bar = create_status_bar(window, 199, "Ready");
    // The array really has 40 entries, so the second call is refused for its count.
    const int edges[40] = {};
    EXPECT_FALSE(set_status_parts(bar, edges, 0));
    EXPECT_FALSE(set_status_parts(bar, edges, 40));
    EXPECT_FALSE(set_status_parts(bar, nullptr, 2));
    EXPECT_FALSE(set_status_parts(window, edges, 2));  // not a status bar
    EXPECT_EQ(get_status_parts(bar), std::vector<int>{-1});
}

// Each row is an icon and the command its button sends. Of the 16 rows 4 are separators with
// command 0, which leaves 12 real buttons. Click and tooltip calls count rows, separators
// included, so 15 is Help; toolbar_buttons() lists only the real buttons.
const toolbar_button program_buttons[] = {
    {ICON_OPEN, 1138},   {ICON_SAVE, 1165},       {ICON_SEPARATOR, 0},  {ICON_COPY, 845},
    {ICON_PRINT, 1149},  {ICON_PAGE_SETUP, 1139}, {ICON_SEPARATOR, 0},  {ICON_WAVE, 954},
    {ICON_PHASE, 1145},  {ICON_ZOOM, 1261},       {ICON_INTEGRAL, 774}, {ICON_PEAK, 1148},
    {ICON_SEPARATOR, 0}, {ICON_LINK, 753},        {ICON_SEPARATOR, 0},  {ICON_HELP, 960},
};

TEST_F(WindowTest, ToolbarHasAHeightWhileItExistsAndNoneAfter) {
    HWND bar =
        create_toolbar_control(window, 1269, program_buttons, static_cast<int>(std::size(program_buttons)));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(get_toolbar(window), bar);
    EXPECT_GT(window_height(bar), 0);
    EXPECT_EQ(toolbar_button_count(bar), 16);
    EXPECT_EQ(window_widget(bar)->y(), 0);  // along the top of the client area
    destroy_window(bar);
    EXPECT_EQ(get_toolbar(window), nullptr);
    // A destroyed control's handle may still be asked for its height and gives 0, so layout code
    // can subtract it without checking first.
    EXPECT_EQ(window_height(bar), 0);
}

// The icons are drawn when a button is first painted; each shows the dark strokes of its picture.
TEST_F(WindowTest, ToolbarButtonsShowTheirIconsWhenPainted) {
    HWND bar =
        create_toolbar_control(window, 1269, program_buttons, static_cast<int>(std::size(program_buttons)));
    ASSERT_NE(bar, nullptr);
    const std::vector<QToolButton*> buttons = toolbar_buttons(bar);
    ASSERT_EQ(buttons.size(), 12u);
    // Counting the widget's own children shows that separators did not get a QToolButton either.
    EXPECT_EQ(window_widget(bar)->findChildren<QToolButton*>().size(), 12);
    for (size_t i = 0; i < buttons.size(); ++i) {
        QToolButton* button = buttons[i];
        // grab() paints the button, which is what makes its icon, so the isNull check has to come
        // after it.
        const QImage image = button->grab().toImage();
        bool dark = false;
        for (int y = 0; y < image.height() && !dark; ++y)
            for (int x = 0; x < image.width() && !dark; ++x) dark = qGray(image.pixel(x, y)) < 80;
        EXPECT_TRUE(dark) << "button " << i;
        EXPECT_FALSE(button->icon().isNull());
    }
}

// Without a screen the buttons are made when first asked for, after the bar was shown: each lies in
// its place along the bar, a gap where a separator stands, and shows with the bar.
TEST_F(WindowTest, ToolbarButtonsMadeAtTheirFirstUseLieInTheirPlaces) {
    HWND bar =
        create_toolbar_control(window, 1269, program_buttons, static_cast<int>(std::size(program_buttons)));
    ASSERT_NE(bar, nullptr);
    const std::vector<QToolButton*> buttons = toolbar_buttons(bar);
    // Buttons are 26 wide and start at 2; a separator adds 8. The second button ends at 28 + 26 =
    // 54, so the one after the separator starts at 62.
    const int lefts[] = {2, 28, 62, 88, 114, 148, 174, 200, 226, 252, 286, 320};
    ASSERT_EQ(buttons.size(), std::size(lefts));
    for (size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[i]->parentWidget(), window_widget(bar));
        EXPECT_EQ(buttons[i]->geometry(), QRect(lefts[i], 2, 26, 22));
        // Qt keeps a child made after its parent was shown hidden until it is shown itself, so
        // late buttons need that extra step.
        EXPECT_EQ(buttons[i]->isVisible(), window_widget(bar)->isVisible());
    }
    EXPECT_EQ(toolbar_buttons(bar), buttons);  // made once
}

// Row 2 is a separator and row 16 lies past the end, so neither click is accepted. Accepted clicks
// are posted, not sent: the window sees them only after the pump, in the order they were made.
TEST_F(WindowTest, ToolbarClicksPostTheirCommandsAndSeparatorsDoNothing) {
    HWND bar =
        create_toolbar_control(window, 1269, program_buttons, static_cast<int>(std::size(program_buttons)));
    EXPECT_TRUE(click_toolbar_button(bar, 0));
    EXPECT_FALSE(click_toolbar_button(bar, 2));
    EXPECT_TRUE(click_toolbar_button(bar, 15));
    EXPECT_FALSE(click_toolbar_button(bar, 16));
    headless::pump();
    const auto commands = messages(MSG_COMMAND);
    ASSERT_EQ(commands.size(), 2u);
    // The low word carries the command and the high word says that it came from the tool bar.
    EXPECT_EQ(commands[0].wparam, make_word_pair(1138, COMMAND_FROM_TOOLBAR));
    EXPECT_EQ(param_low_unsigned(commands[1].wparam), 960u);
}

TEST_F(WindowTest, TooltipTextIsAskedOfTheWindowForTheButtonsCommand) {
    on_message = [](HWND, unsigned m, msg_wparam wp, msg_lparam lp) -> msg_result {
        // lparam is read as the bare header first and as a tooltip_request only once the code
        // matches, since other notifications may point at something else. The command arrives
        // twice, in wparam and in the request, and the handler uses both.
        if (m == MSG_NOTIFY && reinterpret_cast<notify_header*>(lp)->code == NOTIFY_TOOLTIP_NEEDS_TEXT) {
            auto* request = reinterpret_cast<tooltip_request*>(lp);
            const std::string text = wp == 960 ? "Kavo Help" : "Command " + std::to_string(request->command);
            std::strncpy(request->text, text.c_str(), sizeof request->text - 1);
        }
        return 0;
    };
    HWND bar =
        create_toolbar_control(window, 1269, program_buttons, static_cast<int>(std::size(program_buttons)));
    EXPECT_EQ(toolbar_tooltip(bar, 15), "Kavo Help");
    EXPECT_EQ(toolbar_tooltip(bar, 4), "Command 1149");
    EXPECT_EQ(toolbar_tooltip(bar, 2), "");  // a separator has none
}

// The status bar and the tool bar lie over every other child of the client, also over a control
// made after them, once the window is laid out again; a layout that changes nothing keeps them so.
TEST_F(WindowTest, BarsStayOverControlsMadeAfterThem) {
    HWND status = create_status_bar(window, 199, "Ready");
    HWND tools = create_toolbar_control(window, 1269, program_buttons, 2);
    // Qt puts a new child on top of its siblings, so the scroll bar starts out above both bars and
    // the layout has to raise them again.
    const HWND scroll = create_scroll_bar(window, 300, true, 0, 0, 16, 200);
    ASSERT_NE(scroll, nullptr);
    QWidget* client = client_widget(window);
    ASSERT_NE(client, nullptr);
    // children() is in stacking order with the topmost last, so the last two entries are the
    // widgets lying over all the others.
    const auto last_two = [client] {
        const QObjectList& children = client->children();
        return children.size() < 2 ? QObjectList{} : children.mid(children.size() - 2);
    };
    const QObjectList bars{window_widget(status), window_widget(tools)};
    // The same size twice: the second round is the layout in which nothing changes.
    for (const QSize size : {QSize(700, 500), QSize(700, 500)}) {
        headless::resize(size.width(), size.height());
        headless::pump();
        relayout_children(window);
        EXPECT_EQ(last_two(), bars);
        EXPECT_EQ(window_widget(status)->geometry().bottom(), client->height() - 1);
        EXPECT_EQ(window_widget(tools)->geometry().width(), client->width());
    }
}

// Destroying a window destroys its controls. Their old handles can still be passed in: is_window()
// denies them and the text of a part reads as empty.
TEST_F(WindowTest, ControlsGoWithTheirWindow) {
    HWND status = create_status_bar(window, 199, "Ready");
    HWND tools = create_toolbar_control(window, 1269, program_buttons, 2);
    destroy_window(window);
    EXPECT_FALSE(is_window(status));
    EXPECT_FALSE(is_window(tools));
    EXPECT_EQ(get_status_text(status, 0), "");
}

}  // namespace
