// The molecule painter on a recording device context: bond lines by type, aromatic bonds double
// and single in turn, the element labels seen from each bond partner, atom numbers, the current
// molecule's frame handed to the rubber band, and a bond whose atom lies outside the molecule.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/geometry.h"
#include "display/molecule_display.h"
#include "display/view_context.h"
#include "display_fixture.h"
#include "platform/dc_recording.h"
#include "simulation/molecules.h"

namespace {

struct atom_at {
    const char* symbol;
    float x, y;  // molecule units: 1 unit is 100 pixels across and down
};
struct bond_of {
    int atom1, atom2, type;
};

class MoleculeDisplay : public kavo_test::DisplayTest {
   protected:
    void SetUp() override {
        DisplayTest::SetUp();
        install_molecule_window();
        load_peak(256, 100, 1.0f);
    }
    void TearDown() override {
        free_molecule_list();
        install_molecule_window_hooks({});
        DisplayTest::TearDown();
    }
    Molecule& make(const std::vector<atom_at>& atoms, const std::vector<bond_of>& bonds) {
        Molecule* m = new_molecule(static_cast<int>(bonds.size()), static_cast<int>(atoms.size()));
        for (size_t i = 0; i < atoms.size(); ++i) {
            Atom& a = m->atoms[i];
            a.id = static_cast<int>(i) + 1;
            std::snprintf(a.symbol, sizeof a.symbol, "%s", atoms[i].symbol);
            a.x = atoms[i].x;
            a.y = atoms[i].y;
        }
        for (size_t j = 0; j < bonds.size(); ++j)
            m->bonds[j] = {static_cast<int>(j) + 1, bonds[j].atom1, bonds[j].atom2, bonds[j].type, 0, 0};
        m->origin_x = m->origin_y = 0.25f;
        m->scale_x = 100.0f / WIDTH;
        m->scale_y = 100.0f / get_plot_height(HEIGHT);
        return *m;
    }
    std::vector<std::string> labels() {
        recording_dc dc;
        draw_molecules(view(), dc, WIDTH, HEIGHT);
        return texts(dc);
    }
    int lines_drawn() {
        recording_dc dc;
        draw_molecules(view(), dc, WIDTH, HEIGHT);
        return static_cast<int>(records(dc, dc_op::line_to).size());
    }
    static constexpr int WIDTH = 800, HEIGHT = 600;
};

// A ring of six carbons, each bond of `type`.
std::vector<bond_of> six_ring(int type) {
    std::vector<bond_of> bonds;
    for (int i = 1; i <= 6; ++i) bonds.push_back({i, i % 6 + 1, type});
    return bonds;
}
const std::vector<atom_at> HEXAGON = {{"C", 1, 0},    {"C", 1.5f, 0.9f},  {"C", 1, 1.8f},
                                      {"C", 0, 1.8f}, {"C", -0.5f, 0.9f}, {"C", 0, 0}};

TEST_F(MoleculeDisplay, LinesOfEachBondType) {
    struct Case {
        int type;
        int lines;
    } cases[] = {
        {1, 6}, {2, 12}, {3, 18}, {4, 9},  // double, single, double, ... in bond order
        {7, 6},                            // an unknown type is a single line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        free_molecule_list();
        make(HEXAGON, six_ring(c.type));
        EXPECT_EQ(lines_drawn(), c.lines);
        EXPECT_EQ(labels(), std::vector<std::string>{}) << "carbons are not labelled";
    }
}

// Each molecule starts its aromatic bonds with a double one.
TEST_F(MoleculeDisplay, AromaticBondsAlternateWithinEachMolecule) {
    make({{"C", 0, 0}, {"C", 1, 0}, {"C", 2, 0}}, {{1, 2, 4}, {2, 3, 4}});
    make({{"C", 0, 2}, {"C", 1, 2}}, {{1, 2, 4}});
    EXPECT_EQ(lines_drawn(), 2 + 1 + 2);
}

TEST_F(MoleculeDisplay, ElementLabelsSeenFromTheBondPartner) {
    struct Case {
        const char* name;
        std::vector<atom_at> atoms;
        std::vector<bond_of> bonds;
        std::vector<std::string> labels;
    } cases[] = {
        {"hydroxyl right of its carbon", {{"C", 0, 0}, {"O", 1, 0}}, {{1, 2, 1}}, {"OH"}},
        {"hydroxyl left of its carbon", {{"C", 1, 0}, {"O", 0, 0}}, {{1, 2, 1}}, {"HO"}},
        {"carbonyl", {{"C", 0, 0}, {"O", 1, 0}}, {{1, 2, 2}}, {"O"}},
        {"ether", {{"C", 0, 0}, {"O", 1, 0}, {"C", 2, 0}}, {{1, 2, 1}, {2, 3, 1}}, {"O", "O"}},
        {"amine", {{"C", 0, 0}, {"N", 1, 0}}, {{1, 2, 1}}, {"NH2"}},
        {"secondary amine", {{"C", 0, 0}, {"N", 1, 0}, {"C", 2, 0}}, {{1, 2, 1}, {2, 3, 1}}, {"NH", "NH"}},
        {"tertiary amine",
         {{"C", 0, 0}, {"N", 1, 0}, {"C", 2, 0}, {"C", 1, 1}},
         {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}},
         {"N", "N", "N"}},
        {"quaternary nitrogen",
         {{"N", 1, 1}, {"C", 0, 1}, {"C", 2, 1}, {"C", 1, 0}, {"C", 1, 2}},
         {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}},
         {"N", "N", "N", "N"}},
        {"other elements as they are",
         {{"C", 0, 0}, {"Cl", 1, 0}, {"s", 0, 1}},
         {{1, 2, 1}, {1, 3, 2}},
         {"Cl", "s"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        free_molecule_list();
        make(c.atoms, c.bonds);
        EXPECT_EQ(labels(), c.labels);
    }
}

TEST_F(MoleculeDisplay, AtomNumbersUnderTheAtomsWhenShown) {
    make({{"C", 0, 0}, {"O", 1, 0}}, {{1, 2, 2}});
    toggle_atom_numbers();
    recording_dc dc;
    draw_molecules(view(), dc, WIDTH, HEIGHT);
    const std::vector<dc_record> out = records(dc, dc_op::text_out);
    ASSERT_EQ(texts(dc), (std::vector<std::string>{"1", "2", "O"}));
    const Atom& oxygen = get_current_molecule()->atoms[1];
    EXPECT_EQ(out[1].args,
              (std::vector<int>{oxygen.screen_x, oxygen.screen_y + line_height + line_height / 2}));
    EXPECT_EQ(out[2].args, (std::vector<int>{oxygen.screen_x, oxygen.screen_y + line_height / 2}));
    toggle_atom_numbers();
}

// The bond dialog takes any atom numbers: such a bond is not drawn, and writes no screen position.
TEST_F(MoleculeDisplay, PassesOverABondBeyondTheAtoms) {
    Molecule& m = make(HEXAGON, six_ring(1));
    m.bonds[2].atom2 = 7;
    m.bonds[4].atom1 = -1;
    EXPECT_EQ(lines_drawn(), 4);
}

// A molecule placed or scaled far beyond the drawing keeps its pixel positions in range.
TEST_F(MoleculeDisplay, FarOffMoleculesDrawWithinThePixelRange) {
    Molecule& m = make({{"C", -1e12f, 0}, {"C", 1e12f, 1e12f}}, {{1, 2, 2}});
    m.origin_x = m.origin_y = 1e7f;
    EXPECT_EQ(lines_drawn(), 2);
    EXPECT_GT(m.atoms[1].screen_x, 1000000000);
    EXPECT_GT(m.frame[2], m.frame[0]);
}

// Drawing computes the current molecule's frame and hands it to the rubber band.
TEST_F(MoleculeDisplay, TheCurrentFrameBecomesTheRubberBand) {
    make({{"C", 0, 0}, {"C", 1, 0}}, {{1, 2, 1}});
    Molecule& current = make(HEXAGON, six_ring(1));
    lines_drawn();
    drag_rect_record r;
    get_drag_rect(&r);
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
              (std::vector<int>{current.frame[0], current.frame[1], current.frame[2], current.frame[3]}));
    EXPECT_EQ(r.handle, 10);
    EXPECT_EQ(current.frame[2] - current.frame[0], 200) << "x from -0.5 to 1.5 at 100 pixels a unit";
}

}  // namespace
