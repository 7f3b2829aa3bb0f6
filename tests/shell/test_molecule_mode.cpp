// The molecule editor through the program started headless: entering with and without a file, the
// editor's keys, the atom and bond dialogs, the right click that starts a carbon shift search, the
// pattern code under the mouse, and a frame dragged by its corner.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "data/path_util.h"
#include "data/subroutine_state.h"
#include "data/window_state.h"
#include "display/molecule_display.h"
#include "display/text_metrics.h"
#include "platform/choosers.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "resources/molecule_dialogs.h"
#include "simulation/molecules.h"
#include "simulation/shift_search.h"
#include "support/mol_file_builder.h"
#include "test_subroutines_fixture.h"

namespace {

using headless::click;
using headless::set_field;
using kavo_test::mol_atom;
using kavo_test::mol_bond;
using kavo_test::mol_text;

// Acetaldehyde: the methyl (atom 1), the carbonyl carbon and its oxygen.
const std::vector<mol_atom> ACETALDEHYDE = {{"C", 0, 0}, {"C", 1.3f, 0.7f}, {"O", 2.6f, 0}};
const std::vector<mol_bond> ACETALDEHYDE_BONDS = {{1, 2, 1}, {2, 3, 2}};

class MoleculeModeTest : public kavo_test::SubroutineTest {
   protected:
    void TearDown() override {
        if (is_molecule_active()) exit_molecule_mode(hWndMain);
        SubroutineTest::TearDown();
    }
    std::string mol_file(const std::string& name, const std::vector<mol_atom>& atoms = ACETALDEHYDE,
                         const std::vector<mol_bond>& bonds = ACETALDEHYDE_BONDS) {
        const std::string file = path(name);
        kavo_test::write_file_bytes(file, mol_text(atoms, bonds));
        return file;
    }
    // ML with a file chosen; the editor is on with one molecule drawn.
    void enter_with(const std::string& file) {
        headless::answer_open_file(file);
        type("ML");
        ASSERT_TRUE(is_molecule_active());
        ASSERT_NE(get_current_molecule(), nullptr);
    }
    static int list_length() {
        int n = 0;
        for (const Molecule* m = get_molecule_list(); m; m = m->next) ++n;
        return n;
    }
    static const Atom& atom(int number) {
        return get_current_molecule()->atoms[static_cast<size_t>(number - 1)];
    }
};

TEST_F(MoleculeModeTest, WithAnEmptyListAFileIsAskedForAndCancelLeaves) {
    const std::string main_menu = menu();
    headless::cancel_chooser("open");
    type("ML");
    ASSERT_EQ(headless::choosers().size(), 1u);
    EXPECT_EQ(headless::choosers()[0].kind, "open");
    EXPECT_EQ(is_molecule_active(), 0);
    EXPECT_EQ(menu(), main_menu);
    EXPECT_EQ(subroutine_title, std::string(base_title));

    enter_with(mol_file("a.mol"));
    EXPECT_EQ(menu(), "Mole_Menu");
    EXPECT_STREQ(subroutine_title, "Molecule");
    EXPECT_EQ(get_molecule_show(), 1);
    type("\r");
    EXPECT_EQ(is_molecule_active(), 0);
    EXPECT_EQ(menu(), main_menu);
    // With a molecule in the list the editor opens at once, and the molecules outlive it.
    type("ML");
    EXPECT_EQ(is_molecule_active(), 1);
    EXPECT_EQ(headless::choosers().size(), 2u);
}

TEST_F(MoleculeModeTest, KeysActOnTheList) {
    enter_with(mol_file("a.mol"));
    for (int i = 0; i < 2; ++i) {
        headless::answer_open_file(mol_file("b.mol"));
        type("G");
    }
    ASSERT_EQ(list_length(), 3);
    Molecule* first = get_molecule_list();
    Molecule* second = first->next;
    Molecule* third = second->next;
    EXPECT_EQ(get_current_molecule(), third);

    type("I");
    EXPECT_EQ(get_current_molecule(), first) << "after the last, the first";
    type("i");
    EXPECT_EQ(get_current_molecule(), second);
    type("+++");
    EXPECT_EQ(second->pen_width, 4);
    EXPECT_EQ(second->print_pen_width, 4);
    type("-----");
    EXPECT_EQ(second->pen_width, 1) << "not below 1";
    type("#");
    EXPECT_EQ(get_atom_numbers_shown(), 1);
    type("S");
    EXPECT_EQ(get_molecule_show(), 0);
    type("s");
    EXPECT_EQ(get_molecule_show(), 1);

    type("I");
    ASSERT_EQ(get_current_molecule(), third);
    type("D");
    EXPECT_EQ(list_length(), 2);
    EXPECT_EQ(get_current_molecule(), second);

    clear_beep_log();
    type("Q");
    EXPECT_EQ(beep_count(), 1u);

    headless::answer_color(RGB(0, 0, 255));
    type("L");
    EXPECT_EQ(second->pen_color, RGB(0, 0, 255));

    type("C");
    EXPECT_EQ(molecule_list_exists(), 0);
    // Without a current molecule the keys do nothing.
    type("+-ABDIL?");
    EXPECT_EQ(molecule_list_exists(), 0);
}

// A right click less than 5 pixels from a carbon searches the carbon tables for its code.
TEST_F(MoleculeModeTest, RightClickNearACarbonSearchesForItsCode) {
    std::filesystem::create_directories(std::string(root_path) + "data");
    const std::pair<const char*, const char*> tables[] = {
        {"!cppm.txt", "KAVOCarbonShiftTable\r\n9-OA\t200.5\t7\r\n1-C\t31.0\t8\r\n"},
        {"!mycppm.txt", "MyCarbonShiftTable\r\n"},
        {"!cnames.txt", "KAVOCarbonNamesTable\r\n7 C2H4O\tacetaldehyde\r\n"},
        {"!mycnames.txt", "MyCarbonNamesTable\r\n"},
    };
    for (const auto& [name, text] : tables)
        kavo_test::write_file_bytes(std::string(root_path) + "data/" + name, text);
    std::snprintf(path_now(browser_path), PATH_SIZE, "%s", "NONE");
    enter_with(mol_file("a.mol"));
    const Atom& carbonyl = atom(2);
    const int x = carbonyl.screen_x, y = carbonyl.screen_y + toolbar_height;
    free_hit_list();
    headless::mouse(MSG_RBUTTON_DOWN, x + 5, y);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(hit_list.empty()) << "5 pixels away: nothing";
    headless::mouse(MSG_RBUTTON_DOWN, x + 4, y - 4);
    ASSERT_TRUE(settle());
    ASSERT_EQ(hit_list.size(), 1u);
    EXPECT_EQ(hit_list[0].query, "9-OA");
    EXPECT_EQ(hit_list[0].reference, "7");
    // The oxygen is no carbon: no search.
    free_hit_list();
    const Atom& oxygen = atom(3);
    headless::mouse(MSG_RBUTTON_DOWN, oxygen.screen_x, oxygen.screen_y + toolbar_height);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(hit_list.empty());
    EXPECT_TRUE(box_texts().empty());
}

// ?: the code of the atom under the mouse, written on the window below the tool bar.
TEST_F(MoleculeModeTest, QuestionMarkShowsTheCodeUnderTheMouse) {
    enter_with(mol_file("a.mol"));
    const Atom& carbonyl = atom(2);
    headless::mouse(MSG_MOUSE_MOVE, carbonyl.screen_x + 2, carbonyl.screen_y + toolbar_height + 1);
    ASSERT_TRUE(settle());
    const std::string before = path("before.png"), after = path("after.png");
    ASSERT_TRUE(save_client_image(hWndMain, before.c_str()));
    type("?");
    ASSERT_TRUE(save_client_image(hWndMain, after.c_str()));
    const QImage a(QString::fromStdString(before)), b(QString::fromStdString(after));
    ASSERT_EQ(a.size(), b.size());
    // The rows the text changed lie in the line that begins one line below the tool bar.
    int first = -1, last = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    ASSERT_GE(first, 0) << "the code was written";
    EXPECT_GE(first, toolbar_height + line_height);
    EXPECT_LT(last, toolbar_height + 3 * line_height);
    EXPECT_TRUE(box_texts().empty());
}

TEST_F(MoleculeModeTest, AtomDialogStepsEditsAndPutsBackOnCancel) {
    enter_with(mol_file("a.mol"));
    const std::string kept_symbol = atom(1).symbol;
    // Next twice (to the last atom), Next there beeps and the dialog stays; its symbol edited, OK.
    headless::script_dialog("ATOM", {click(ATOM_NEXT)});
    headless::script_dialog("ATOM", {click(ATOM_NEXT)});
    headless::script_dialog("ATOM",
                            {click(ATOM_NEXT), set_field(ATOM_SYMBOL, "Nitrogen12"), headless::enter()});
    clear_beep_log();
    type("A");
    EXPECT_EQ(get_current_molecule()->current_atom, 2);
    EXPECT_EQ(beep_count(), 1u);
    EXPECT_STREQ(atom(3).symbol, "Nitrogen1") << "cut to nine characters";
    // Previous to atom 2, its x changed, then Cancel: atom 2 as it was.
    const float x = atom(2).x;
    headless::script_dialog("ATOM", {click(ATOM_PREVIOUS)});
    headless::script_dialog("ATOM",
                            {set_field(ATOM_X, "7.5"), set_field(ATOM_SYMBOL, "O"), headless::escape()});
    type("A");
    EXPECT_EQ(get_current_molecule()->current_atom, 1);
    EXPECT_EQ(atom(2).x, x);
    EXPECT_STREQ(atom(2).symbol, "C");
    EXPECT_EQ(kept_symbol, atom(1).symbol);
}

TEST_F(MoleculeModeTest, BondDialogEditsTheCurrentBond) {
    enter_with(mol_file("a.mol"));
    headless::script_dialog("BOND", {click(BOND_NEXT)});
    headless::script_dialog("BOND",
                            {set_field(BOND_TYPE, "3"), set_field(BOND_ATOM2, "40"), headless::enter()});
    type("B");
    const Bond& b = get_current_molecule()->bonds[1];
    EXPECT_EQ(b.type, 3);
    EXPECT_EQ(b.atom2, 40);
    // A bond to atom 40 of 3 is passed over when drawn and hit.
    invalidate_window(hWndMain);
    ASSERT_TRUE(settle());
    headless::script_dialog("BOND", {click(BOND_PREVIOUS)});
    headless::script_dialog("BOND", {set_field(BOND_TYPE, "2"), headless::escape()});
    type("b");
    EXPECT_EQ(get_current_molecule()->bonds[0].type, 1);
}

// Dragging the frame's bottom-right corner stretches the molecule into the new rectangle.
TEST_F(MoleculeModeTest, DraggingACornerRefitsTheMolecule) {
    enter_with(mol_file("a.mol"));
    Molecule& m = *get_current_molecule();
    const int right = m.frame[2], bottom = m.frame[3], width = m.frame[2] - m.frame[0];
    const float scale = m.scale_x;
    headless::mouse(MSG_MOUSE_MOVE, right - 1, bottom - 1 + toolbar_height);
    headless::mouse(MSG_LBUTTON_DOWN, right - 1, bottom - 1 + toolbar_height);
    headless::mouse(MSG_MOUSE_MOVE, right + 40, bottom + 30 + toolbar_height, MOUSE_LBUTTON);
    headless::mouse(MSG_LBUTTON_UP, right + 40, bottom + 30 + toolbar_height);
    ASSERT_TRUE(settle());
    EXPECT_GT(m.scale_x, scale);
    drag_rect_record r;
    get_drag_rect(&r);
    EXPECT_NEAR(m.frame[2] - m.frame[0], r.right - r.left, 2);
    EXPECT_GT(m.frame[2] - m.frame[0], width);
}

}  // namespace
