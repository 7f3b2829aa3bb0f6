// Menus as data: loading, swapping without losing a menu, check marks, choosing and highlighting.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QProxyStyle>
#include <functional>

#include "platform/headless.h"
#include "platform/menu.h"
#include "platform/qt/window_internal.h"
#include "window_fixture.h"

namespace {

using kavo_test::WindowTest;

const menu_entry main_table[] = {
    {MENU_POPUP, 0, "&File", 0},
    {MENU_ITEM, 1138, "&Open\tGA", 0},
    {MENU_ITEM, 795, "&Auto Tailer Read", 0},
    {MENU_SEPARATOR, 0, nullptr, 0},
    {MENU_POPUP, 0, "&Export File", 0},
    {MENU_POPUP, 0, "JCAMP", 0},
    {MENU_ITEM, 924, "&JCAMP-DX5 Reals\tEJ", 0},
    {MENU_END, 0, nullptr, 0},
    {MENU_ITEM, 920, "R&&I &Data Only ASC Export\tE4", 0},
    {MENU_END, 0, nullptr, 0},
    {MENU_ITEM, 919, "E&xit\tXX", 0},
    {MENU_END, 0, nullptr, 0},
    {MENU_POPUP, 0, "&Help", 0},
    {MENU_ITEM, 961, "Helper Windows", MENU_CHECKED},
    {MENU_END, 0, nullptr, 0},
};

const menu_entry zoom_table[] = {
    {MENU_POPUP, 0, "&File", 0},    {MENU_ITEM, 1205, "E&xit ZO\t<Return>", 0},    {MENU_END, 0, nullptr, 0},
    {MENU_POPUP, 0, "&Edit", 0},    {MENU_ITEM, 1257, "&Zero Zoom Region\t^Z", 0}, {MENU_END, 0, nullptr, 0},
    {MENU_POPUP, 0, "&Phasing", 0}, {MENU_ITEM, 1252, "Set PE Region &1\t1", 0},   {MENU_END, 0, nullptr, 0},
};

class MenuTest : public WindowTest {
   protected:
    void SetUp() override {
        WindowTest::SetUp();
        main_menu = load_menu("Main", main_table, static_cast<int>(std::size(main_table)));
        zoom_menu = load_menu("ZO_Menu", zoom_table, static_cast<int>(std::size(zoom_table)));
        ASSERT_NE(main_menu, nullptr);
        ASSERT_NE(zoom_menu, nullptr);
    }
    void TearDown() override {
        destroy_menu(main_menu);
        destroy_menu(zoom_menu);
        WindowTest::TearDown();
    }
    QStringList bar_titles() const {
        QStringList titles;
        for (QAction* a : window_menu_bar(window)->actions()) titles << a->text();
        return titles;
    }
    // The Qt action that shows item `id` of the menu on the bar, its popup opened as the user would.
    QAction* action_of(int id) const {
        for (QAction* top : window_menu_bar(window)->actions()) {
            if (top->menu()) emit top->menu()->aboutToShow();
            if (QAction* a = find(top->menu(), id)) return a;
        }
        return nullptr;
    }
    static QAction* find(QMenu* menu, int id) {
        if (!menu) return nullptr;
        for (QAction* a : menu->actions()) {
            if (QAction* inner = find(a->menu(), id)) return inner;
            if (!a->menu() && !a->isSeparator() && a->property("kavo_id").toInt() == id) return a;
        }
        return nullptr;
    }
    HMENU main_menu = nullptr;
    HMENU zoom_menu = nullptr;
};

TEST_F(MenuTest, SwappingMenusBackAndForthKeepsEveryMenuAlive) {
    const QStringList main_titles{"&File", "&Help"};
    const QStringList zoom_titles{"&File", "&Edit", "&Phasing"};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(set_menu(window, zoom_menu));
        EXPECT_EQ(get_menu(window), zoom_menu);
        EXPECT_EQ(headless::menu(), "ZO_Menu");
        EXPECT_EQ(bar_titles(), zoom_titles);
        ASSERT_TRUE(set_menu(window, main_menu));
        EXPECT_EQ(bar_titles(), main_titles);
        EXPECT_TRUE(is_menu(zoom_menu));
        ASSERT_NE(action_of(924), nullptr);  // the nested popups came back with the menu
    }
    ASSERT_TRUE(set_menu(window, zoom_menu));
    EXPECT_TRUE(is_menu(main_menu));
    EXPECT_TRUE(choose_menu_item(window, 1257));
    EXPECT_FALSE(choose_menu_item(window, 1138));  // not on the bar now
    headless::pump();
    EXPECT_EQ(messages(MSG_COMMAND).size(), 1u);
    EXPECT_EQ(param_low_unsigned(messages(MSG_COMMAND)[0].wparam), 1257u);
}

TEST_F(MenuTest, CheckMarksReadBackAndShowOnTheItem) {
    ASSERT_TRUE(set_menu(window, main_menu));
    EXPECT_EQ(menu_item_state(main_menu, 961), static_cast<int>(MENU_CHECKED));
    EXPECT_EQ(check_menu_item(main_menu, 795, true), 0);
    EXPECT_EQ(menu_item_state(main_menu, 795) & MENU_CHECKED, MENU_CHECKED);
    EXPECT_TRUE(action_of(795)->isChecked());
    EXPECT_EQ(check_menu_item(main_menu, 795, false), static_cast<int>(MENU_CHECKED));
    EXPECT_FALSE(action_of(795)->isChecked());
    EXPECT_EQ(check_menu_item(main_menu, 4242, true), -1);
    // A check set while another menu is shown is there when the menu comes back.
    set_menu(window, zoom_menu);
    check_menu_item(main_menu, 795, true);
    set_menu(window, main_menu);
    EXPECT_TRUE(action_of(795)->isChecked());
}

TEST_F(MenuTest, ChoosingACheckedItemLeavesTheCheckMarkToTheProgram) {
    ASSERT_TRUE(set_menu(window, main_menu));
    ASSERT_TRUE(choose_menu_item(window, 961));  // Qt alone would flip the check mark
    EXPECT_TRUE(action_of(961)->isChecked());
    EXPECT_EQ(menu_item_state(main_menu, 961) & MENU_CHECKED, MENU_CHECKED);
    enable_menu_item(main_menu, 961, false);
    EXPECT_FALSE(choose_menu_item(window, 961));
    headless::pump();
    ASSERT_EQ(messages(MSG_COMMAND).size(), 1u);
    EXPECT_EQ(messages(MSG_COMMAND)[0].wparam, make_word_pair(961, COMMAND_FROM_MENU));
}

TEST_F(MenuTest, TextsKeepMnemonicsAndKeyHints) {
    EXPECT_EQ(menu_item_text(main_menu, 920), "R&&I &Data Only ASC Export\tE4");
    ASSERT_TRUE(set_menu(window, main_menu));
    EXPECT_EQ(action_of(1138)->text(), QString("&Open\tGA"));
    EXPECT_TRUE(action_of(1138)->shortcut().isEmpty());
}

TEST_F(MenuTest, HighlightingAndClosingPostMenuSelect) {
    ASSERT_TRUE(set_menu(window, main_menu));
    emit action_of(1138)->hovered();
    highlight_menu_item(window, 0);
    headless::pump();
    const auto selects = messages(MSG_MENU_SELECT);
    ASSERT_EQ(selects.size(), 2u);
    EXPECT_EQ(param_low_unsigned(selects[0].wparam), 1138u);
    EXPECT_EQ(selects[0].lparam, reinterpret_cast<msg_lparam>(main_menu));
    EXPECT_EQ(param_high_unsigned(selects[1].wparam), MENU_SELECT_CLOSED);
    EXPECT_EQ(selects[1].lparam, 0);
}

TEST_F(MenuTest, APopupGetsItsItemsOnceWhenItFirstOpens) {
    ASSERT_TRUE(set_menu(window, main_menu));
    check_menu_item(main_menu, 795, true);
    QMenu* file = window_menu_bar(window)->actions().value(0)->menu();
    ASSERT_NE(file, nullptr);
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        emit file->aboutToShow();
        QStringList texts;
        for (QAction* a : file->actions()) texts << (a->isSeparator() ? "-" : a->text());
        EXPECT_EQ(texts, (QStringList{"&Open\tGA", "&Auto Tailer Read", "-", "&Export File", "E&xit\tXX"}));
    }
    EXPECT_TRUE(action_of(795)->isChecked());  // a check set before the popup was built
    ASSERT_NE(action_of(924), nullptr);        // nested popups come with their holder
    EXPECT_EQ(action_of(924)->text(), QString("&JCAMP-DX5 Reals\tEJ"));
}

TEST_F(MenuTest, DestroyingTheMenuOnTheBarTakesItOffFirst) {
    ASSERT_TRUE(set_menu(window, zoom_menu));
    EXPECT_TRUE(destroy_menu(zoom_menu));
    EXPECT_EQ(get_menu(window), nullptr);
    EXPECT_TRUE(bar_titles().isEmpty());
    EXPECT_TRUE(window_menu_bar(window)->isHidden());
    EXPECT_FALSE(destroy_menu(zoom_menu));
    EXPECT_FALSE(set_menu(window, zoom_menu));
    zoom_menu = nullptr;
}

TEST_F(MenuTest, TheMenuBarTakesItsRoomFromTheClient) {
    int without = 0, with = 0;
    get_client_area_size(window, nullptr, &without);
    ASSERT_TRUE(set_menu(window, main_menu));
    get_client_area_size(window, nullptr, &with);
    EXPECT_LT(with, without);
    set_menu(window, nullptr);
    get_client_area_size(window, nullptr, &with);
    EXPECT_EQ(with, without);
}

// Headless, the bar's room is found from the style and the font without laying the titles out. It
// must be the height the bar's own layout gives, in every font: a line is as high as the font's
// ascent and descent rounded up together, which QFontMetrics::height() is not for many sizes.
TEST_F(MenuTest, TheBarsRoomIsTheHeightItsOwnLayoutGivesInAnyFont) {
    ASSERT_TRUE(set_menu(window, main_menu));
    QMenuBar* bar = window_menu_bar(window);
    const auto room = [this] {
        relayout_frame(window);
        return client_widget(window)->y();
    };
    EXPECT_EQ(room(), bar->sizeHint().height()) << "the application's font";
    struct {
        const char* family;
        double points;
        int pixels;  // in place of the points when above 0
        QFont::HintingPreference hinting;
    } cases[] = {
        {"DejaVu Sans", 9, 0, QFont::PreferDefaultHinting},
        {"DejaVu Sans", 10.5, 0, QFont::PreferNoHinting},
        {"DejaVu Sans Mono", 14, 0, QFont::PreferDefaultHinting},
        {"DejaVu Sans Mono", 0, 13, QFont::PreferFullHinting},
        {"DejaVu Serif", 6.5, 0, QFont::PreferVerticalHinting},
        {"Liberation Sans", 17.7, 0, QFont::PreferDefaultHinting},
        {"Liberation Serif", 0, 31, QFont::PreferNoHinting},
        {"Liberation Mono", 7, 0, QFont::PreferFullHinting},
        {"Liberation Mono", 48, 0, QFont::PreferDefaultHinting},
    };
    for (const auto& c : cases) {
        QFont font(c.family);
        if (c.pixels > 0)
            font.setPixelSize(c.pixels);
        else
            font.setPointSizeF(c.points);
        font.setHintingPreference(c.hinting);
        bar->setFont(font);
        SCOPED_TRACE(::testing::Message()
                     << c.family << " " << c.points << " pt " << c.pixels << " px, hinting " << c.hinting);
        EXPECT_EQ(room(), bar->sizeHint().height());
    }
}

// Headless, a menu's popups wait to be put on the bar until something asks for it or chooses an
// item; the room the bar takes meanwhile, found from the menu's titles, is the height the bar's own
// layout gives once they are on it, in any font.
TEST_F(MenuTest, AMenuWhosePopupsWaitTakesTheRoomItsBarGivesWithThem) {
    QMenuBar* bar = window_menu_bar(window);  // no menu yet: nothing waits
    for (const int pixels : {0, 9, 13, 31}) {
        SCOPED_TRACE(pixels);
        QFont font = QApplication::font();
        if (pixels > 0) font.setPixelSize(pixels);
        bar->setFont(font);
        for (const HMENU menu : {main_menu, zoom_menu}) {
            ASSERT_TRUE(set_menu(window, menu));
            EXPECT_TRUE(bar->actions().isEmpty());  // the popups wait
            const int room = client_widget(window)->y();
            EXPECT_GT(room, 0);
            ASSERT_EQ(window_menu_bar(window), bar);
            EXPECT_EQ(bar->actions().size(), menu == main_menu ? 2 : 3);
            EXPECT_EQ(room, bar->sizeHint().height());
        }
        // An item chosen while the popups wait puts them on the bar and is chosen.
        ASSERT_TRUE(set_menu(window, main_menu));
        ASSERT_TRUE(bar->actions().isEmpty());
        EXPECT_TRUE(choose_menu_item(window, 919));
        EXPECT_EQ(bar->actions().size(), 2);
        EXPECT_EQ(bar_titles(), (QStringList{"&File", "&Help"}));
        set_menu(window, nullptr);
    }
    headless::pump();
    const auto commands = messages(MSG_COMMAND);
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0].wparam, make_word_pair(919, COMMAND_FROM_MENU));
}

// A style that draws the bar's separators: the titles after one wrap to a second row where the
// first is full.
class separators_drawn : public QProxyStyle {
   public:
    separators_drawn() : QProxyStyle(QStringLiteral("Fusion")) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_DrawMenuBarSeparator) return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// Titles whose height the font's line does not give take the room the bar's own layout gives: each
// case makes the bar taller than one row of plain titles.
TEST_F(MenuTest, ABarNotOneRowOfPlainTitlesTakesTheRoomItsLayoutGives) {
    QMenuBar* bar = window_menu_bar(window);
    QPixmap tall(40, 40);
    tall.fill(Qt::red);
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"a title of two lines", [bar] { bar->addMenu(QStringLiteral("&Two\nlines")); }},
        {"an icon", [bar, &tall] { bar->addMenu(QIcon(tall), QStringLiteral("&Tools")); }},
        {"a separator the style wraps after",
         [this, bar] {
             // Narrowed first: a hidden bar lays its titles out at the width it has when asked,
             // and is not laid out again when it is resized.
             window_widget(window)->resize(60, 300);
             relayout_frame(window);
             auto* style = new separators_drawn;
             style->setParent(bar);
             bar->setStyle(style);
             bar->addSeparator();
             bar->addMenu(QStringLiteral("&Window"));
             bar->addMenu(QStringLiteral("&Analysis"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window_widget(window)->resize(400, 300);
        ASSERT_TRUE(set_menu(window, main_menu));
        ASSERT_EQ(window_menu_bar(window), bar);  // the popups go on the bar
        QFont small = bar->font();
        small.setPixelSize(9);  // below the icon's height
        bar->setFont(small);
        const int one_row = bar->sizeHint().height();
        c.change();
        relayout_frame(window);
        EXPECT_GT(bar->sizeHint().height(), one_row);
        EXPECT_EQ(client_widget(window)->y(), bar->sizeHint().height());
        set_menu(window, nullptr);
        bar->setStyle(nullptr);
    }
}

// The menu bar's overflow arrows are fetched from the style when first drawn, and look the same.
TEST_F(MenuTest, OverflowArrowsDrawAsTheStylesOwn) {
    const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        SCOPED_TRACE(which);
        const QIcon icon = style->standardIcon(which, nullptr, window_menu_bar(window));
        const QIcon own = style->baseStyle()->standardIcon(which);
        ASSERT_FALSE(own.pixmap(16, 16).isNull());
        EXPECT_EQ(icon.actualSize(QSize(16, 16)), own.actualSize(QSize(16, 16)));
        EXPECT_EQ(icon.pixmap(16, 16).toImage(), own.pixmap(16, 16).toImage());
    }
}

TEST(MenuTable, UnbalancedOrTopLevelItemsAreRefused) {
    const menu_entry missing_end[] = {{MENU_POPUP, 0, "&File", 0}, {MENU_ITEM, 1, "a", 0}};
    const menu_entry extra_end[] = {
        {MENU_POPUP, 0, "&File", 0}, {MENU_END, 0, nullptr, 0}, {MENU_END, 0, nullptr, 0}};
    const menu_entry top_item[] = {{MENU_ITEM, 1, "a", 0}};
    EXPECT_EQ(load_menu("x", missing_end, 2), nullptr);
    EXPECT_EQ(load_menu("x", extra_end, 3), nullptr);
    EXPECT_EQ(load_menu("x", top_item, 1), nullptr);
    EXPECT_EQ(load_menu("x", nullptr, 1), nullptr);
}

}  // namespace
