// Molecule records and the mol-file reader: which files add a molecule and which add nothing, the
// rings found in them, the placing arithmetic and the debug trace of the ring walk.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/path_util.h"
#include "data/services.h"
#include "simulation/molecules.h"
#include "simulation/topology.h"
#include "support/mol_file_builder.h"
#include "support/recording_services.h"
#include "support/temp_dir.h"

using kavo_test::add_ring_of;
using kavo_test::mol_atom;
using kavo_test::mol_bond;
using kavo_test::mol_text;
using kavo_test::read_file_bytes;
using kavo_test::services;
using kavo_test::write_file_bytes;

namespace {

// Bonds name atoms by their number in the mol file, which starts at 1: atoms[0] is atom 1.
struct molecule_spec {
    std::vector<mol_atom> atoms;
    std::vector<mol_bond> bonds;
};

molecule_spec benzene_with_hydrogens() {
    molecule_spec m;
    add_ring_of(m.atoms, m.bonds, 6, 0, 0, {2, 1});
    for (int i = 1; i <= 6; ++i) {
        const mol_atom& c = m.atoms[static_cast<size_t>(i - 1)];
        // push_back may move the vector that c refers into. The new atom is built from c before
        // the call, and the next pass takes a fresh reference.
        m.atoms.push_back({"H", c.x * 1.8f, c.y * 1.8f});
        m.bonds.push_back({i, 6 + i, 1});
    }
    return m;
}

molecule_spec toluene() {
    molecule_spec m;
    add_ring_of(m.atoms, m.bonds, 6, 0, 0, {4});
    m.atoms.push_back({"C", 2.9f, 0});
    m.bonds.push_back({1, 7, 1});
    return m;
}

// Six atoms and five bonds in a zigzag. FilesThatAddNothing computes its line numbers from these
// counts, so a change here has to be carried over there.
molecule_spec hexane() {
    molecule_spec m;
    for (int i = 0; i < 6; ++i) m.atoms.push_back({"C", 1.3f * i, (i % 2) * 0.75f});
    for (int i = 1; i < 6; ++i) m.bonds.push_back({i, i + 1, 1});
    return m;
}

// Atom 1 is the middle of the chain that joins two three-membered rings (2-3-4 and 5-6-7).
molecule_spec rings_joined_through_atom_1() {
    molecule_spec m;
    // Added first so that the joining atom gets number 1, the lowest; the rings then take 2 to 4
    // and 5 to 7.
    m.atoms.push_back({"C", 0, 0});
    add_ring_of(m.atoms, m.bonds, 3, -3, 0);
    add_ring_of(m.atoms, m.bonds, 3, 3, 0);
    m.bonds.push_back({1, 2, 1});
    m.bonds.push_back({1, 5, 1});
    return m;
}

// Every atom bonded to every other: each walk closes a ring of branch atoms only.
molecule_spec tetrahedrane() {
    molecule_spec m;
    m.atoms = {{"C", 0, 0}, {"C", 1.5f, 0}, {"C", 0.75f, 1.3f}, {"C", 0.75f, 0.45f}};
    m.bonds = {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {2, 3, 1}, {2, 4, 1}, {3, 4, 1}};
    return m;
}

molecule_spec cubane() {
    molecule_spec m;
    // The bits of i are the corner's coordinates: bit 0 is x, bit 1 is y and bit 2 is depth, drawn
    // as a shift of 0.6 both ways. Corner i = 5 lands at (2.1, 0.6) and becomes atom 6.
    for (int i = 0; i < 8; ++i)
        m.atoms.push_back({"C", 1.5f * (i & 1) + 0.6f * (i >> 2), 1.5f * ((i >> 1) & 1) + 0.6f * (i >> 2)});
    // Each bond joins two corners that differ in one bit: atom 1 (000) goes to atoms 2 (001), 3
    // (010) and 5 (100). The eight corners with three bonds each give 8 * 3 / 2 = 12.
    m.bonds = {{1, 2, 1}, {1, 3, 1}, {2, 4, 1}, {3, 4, 1}, {5, 6, 1}, {5, 7, 1},
               {6, 8, 1}, {7, 8, 1}, {1, 5, 1}, {2, 6, 1}, {3, 7, 1}, {4, 8, 1}};
    return m;
}

// Gives the reader a temporary folder and a drawing window of fixed size, so that placing results
// can be worked out by hand, and lets tests feed it mol text directly.
class MolFile : public kavo_test::TempDirTest {
   protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // Placing a molecule needs the window's measures, which come through this hook. The plot
        // height differs from the window height so that a mix-up of the two shows in origin_y.
        install_molecule_window_hooks({[] {
                                           molecule_view v;
                                           v.width = 800;
                                           v.height = 600;
                                           v.plot_height = 400;
                                           return v;
                                       },
                                       nullptr});
    }
    void TearDown() override {
        // Takes the test's view out again, so that a later test does not place molecules by it.
        install_molecule_window_hooks({});
        TempDirTest::TearDown();
    }
    // Writes `text` as name and reads it; the reader's result.
    int read_text(const std::string& text, const std::string& name = "m.mol") {
        write_file_bytes(path(name), text);
        return read_mol_file_at(path(name).c_str());
    }
    int read_spec(const molecule_spec& m) { return read_text(mol_text(m.atoms, m.bonds)); }
    int list_length() const {
        int n = 0;
        for (const Molecule* m = get_molecule_list(); m; m = m->next) ++n;
        return n;
    }
};

// The ring sizes and numbers of every atom (first slot), as "size/number" or "-" for none.
std::string rings_of(const Molecule& m) {
    // A ring number of 0 marks an empty slot, so rings are numbered from 1. Further slots are not
    // shown: an atom shared by two rings prints its first one.
    std::string out;
    for (const Atom& a : m.atoms) {
        if (!out.empty()) out += ' ';
        out +=
            a.ring_number[0] ? std::to_string(a.ring_size[0]) + "/" + std::to_string(a.ring_number[0]) : "-";
    }
    return out;
}

// The expected strings record what the walk numbers, which is not every ring in the drawing: a
// cube has six faces, and one of them is numbered. A change to the walk has to be judged against
// these rows.
TEST_F(MolFile, FindsTheRingsOfEachAtom) {
    struct Case {
        const char* name;
        molecule_spec molecule;
        const char* rings;
    } cases[] = {
        {"benzene, hydrogens left out", benzene_with_hydrogens(), "6/1 6/1 6/1 6/1 6/1 6/1 - - - - - -"},
        {"toluene, the methyl in no ring", toluene(), "6/1 6/1 6/1 6/1 6/1 6/1 -"},
        {"hexane", hexane(), "- - - - - -"},
        // The first walk starts on the chain, so its ring does not begin at the walk's start.
        {"rings joined through the lowest atom", rings_joined_through_atom_1(), "- - - - - - -"},
        // Cages: a walk around branch atoms only removes nothing; its ring is numbered once.
        {"tetrahedrane", tetrahedrane(), "3/1 3/1 3/1 -"},
        {"cubane", cubane(), "4/1 4/1 4/1 4/1 - - - -"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from an empty list, so the molecule looked at below can come from this
        // row's file alone.
        free_molecule_list();
        ASSERT_EQ(read_spec(c.molecule), 1);
        ASSERT_NE(get_current_molecule(), nullptr);
        EXPECT_EQ(rings_of(*get_current_molecule()), c.rings);
        EXPECT_EQ(get_molecule_show(), 1);
    }
    EXPECT_TRUE(services().boxes.empty());
}

// Naphthalene: the bond the two rings share joins two branch atoms and stays for the second walk.
TEST_F(MolFile, NumbersBothRingsOfAFusedPair) {
    molecule_spec m;
    add_ring_of(m.atoms, m.bonds, 6, 0, 0, {4});
    // The second ring shares atoms 1 and 2 (1.4 apart) and adds 7..10 beyond them.
    m.atoms.push_back({"C", 2.8f, 1.2f});
    m.atoms.push_back({"C", 3.5f, 0});
    m.atoms.push_back({"C", 2.8f, -1.2f});
    m.atoms.push_back({"C", 2.1f, -2.4f});
    // These five bonds run 1-7-8-9-10-2; the sixth side of the new ring is the bond 1-2 that the
    // first ring already has.
    m.bonds.push_back({1, 7, 4});
    m.bonds.push_back({7, 8, 4});
    m.bonds.push_back({8, 9, 4});
    m.bonds.push_back({9, 10, 4});
    m.bonds.push_back({10, 2, 4});
    ASSERT_EQ(read_spec(m), 1);
    const Molecule& read = *get_current_molecule();
    for (const Atom& a : read.atoms) {
        SCOPED_TRACE(a.id);
        const bool shared = a.id == 1 || a.id == 2;
        EXPECT_NE(a.ring_number[0], 0);
        // The second slot is filled just for atoms 1 and 2, which lie in both rings.
        EXPECT_EQ(a.ring_number[1] != 0, shared);
    }
}

TEST_F(MolFile, AnAtomKeepsItsFirstFourRings) {
    Atom atom;
    // Ring r gets size 4 + r, so number and size cannot be confused: slot 3 must hold ring 4 of
    // size 8. The fifth ring is dropped without disturbing the first four, and reading beyond the
    // last slot gives 0, as an empty slot does.
    for (int r = 1; r <= 5; ++r) add_ring(atom, 4 + r, r);
    EXPECT_EQ(ring_number_at(atom, 3), 4);
    EXPECT_EQ(ring_size_at(atom, 3), 8);
    EXPECT_EQ(ring_number_at(atom, 4), 0) << "no fifth slot";
}

// A file that gives no molecule leaves the list and the current molecule as they were.
TEST_F(MolFile, FilesThatAddNothing) {
    const molecule_spec h = hexane();
    const std::string good = mol_text(h.atoms, h.bonds);
    // Lines count from 0: three header lines, the counts at 3, the atoms at 4 to 9 and the bonds
    // at 10 to 14. So 4 + 6 is the first bond and 4 + 6 + 4 the fifth. The newline stays in place,
    // which keeps the later lines at their numbers.
    auto replace_line = [&](int index, const std::string& with) {
        std::string text = good;
        size_t at = 0;
        for (int i = 0; i < index; ++i) at = text.find('\n', at) + 1;
        text.replace(at, text.find('\n', at) - at, with);
        return text;
    };
    // Keeps the newline of the last line: a count of 4 + 3 leaves the header, the counts and three
    // of the six atoms they promise.
    auto first_lines = [&](int count) {
        size_t at = 0;
        for (int i = 0; i < count; ++i) at = good.find('\n', at) + 1;
        return good.substr(0, at);
    };
    // A null `box` means the file is turned down in silence. In this table a message comes up just
    // for a bond that names an atom outside 1 to 6.
    struct Case {
        const char* name;
        std::string text;
        const char* box;
    } cases[] = {
        {"bond to atom 0", replace_line(4 + 6, "  1  0  1  0"),
         "Bond ID = 1 has Atom2 ID = 0 which is outside of legal range."},
        {"bond from atom 0", replace_line(4 + 6, "  0  2  1  0"),
         "Bond ID = 1 has Atom1 ID = 0 which is outside of legal range."},
        {"bond to atom 7 of 6", replace_line(4 + 8, "  3  7  1  0"),
         "Bond ID = 3 has Atom2 ID = 7 which is outside of legal range."},
        {"atom line of seven words", replace_line(4 + 2, "    0.0000    0.0000    0.0000 C   0  0  0"),
         nullptr},
        {"bond line of two words", replace_line(4 + 6 + 4, "  5  6"), nullptr},
        {"atom block cut short", first_lines(4 + 3), nullptr},
        {"no counts line", "a\nb\nc\n  6  5  0  0\n", nullptr},
        {"counts line of one word", replace_line(3, "V2000"), nullptr},
        {"no atoms", replace_line(3, "  0  0  0  0  0  0  0  0  0  0999 V2000"), nullptr},
        {"negative atom count", replace_line(3, " -6  5  0  0  0  0  0  0  0  0999 V2000"), nullptr},
        {"negative bond count", replace_line(3, "  6 -5  0  0  0  0  0  0  0  0999 V2000"), nullptr},
        {"atom count past the count range", replace_line(3, "70000  5  0  0  0  0  0  0  0  0999 V2000"),
         nullptr},
        {"V3000 file", "\n  kavo\n\n  0  0  0     0  0            999 V3000\nM  V30 BEGIN CTAB\nM  END\n",
         nullptr},
        {"atom at infinity", replace_line(5, "       inf    0.0000    0.0000 C   0  0  0  0"), nullptr},
    };
    // One molecule is loaded first, so that a failed read can be seen to leave both the list and
    // the current pointer alone, rather than merely finding them empty.
    ASSERT_EQ(read_spec(toluene()), 1);
    Molecule* kept = get_current_molecule();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder gathers boxes over the whole test; without this a later row would see the
        // message of an earlier one.
        services().boxes.clear();
        EXPECT_EQ(read_text(c.text), 0);
        EXPECT_EQ(list_length(), 1);
        EXPECT_EQ(get_current_molecule(), kept);
        if (c.box) {
            EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.box});
        } else {
            EXPECT_TRUE(services().boxes.empty());
        }
    }
    EXPECT_EQ(read_mol_file_at(path("missing.mol").c_str()), 0);
}

TEST_F(MolFile, ReadsFromTheFirstLineThatCarriesTheVersion) {
    const molecule_spec h = hexane();
    // The header's second line carries V2000: it is taken as the counts line, so the real counts
    // line is read as the first atom and the last atom line is missing.
    const std::string text = mol_text(h.atoms, h.bonds, "name\n  6  5  0  0  0  0  0  0  0  0999 V2000\n\n");
    EXPECT_EQ(read_text(text), 0);
    // Counts in any case, and words after the first two ignored.
    const std::string lower = mol_text(h.atoms, h.bonds);
    std::string changed = lower;
    // Changes the case of the version word and nothing else, so both counts must come out as in
    // the original text.
    changed.replace(changed.find("V2000"), 5, "v2000");
    EXPECT_EQ(read_text(changed), 1);
    EXPECT_EQ(get_current_molecule()->atom_count, 6);
    EXPECT_EQ(get_current_molecule()->bond_count, 5);
}

TEST_F(MolFile, KeepsTheFieldsOfAtomsAndBonds) {
    const std::string text =
        "\n\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n"
        "    1.0000    2.0000    0.5000 Carbonate  1  3  2  4  0\n"
        "    2.0000    4.0000   -0.5000 O   0  0  0  0\n"
        "  1  2  2  6  9  2\n";
    ASSERT_EQ(read_text(text), 1);
    const Molecule& m = *get_current_molecule();
    // The symbol has nine letters and is kept whole. The four numbers after it, 1 3 2 4, are read
    // in order as mass difference, charge, parity and hydrogen count.
    EXPECT_STREQ(m.atoms[0].symbol, "Carbonate") << "cut to nine characters";
    EXPECT_EQ(m.atoms[0].id, 1);
    EXPECT_EQ(m.atoms[1].id, 2);
    EXPECT_EQ(m.atoms[0].mass_difference, 1);
    EXPECT_EQ(m.atoms[0].charge, 3);
    EXPECT_EQ(m.atoms[0].stereo_parity, 2);
    EXPECT_EQ(m.atoms[0].hydrogen_count, 4);
    const Bond& b = m.bonds[0];
    EXPECT_EQ(b.id, 1);
    EXPECT_EQ(b.type, 2);
    EXPECT_EQ(b.stereo, 6);
    EXPECT_EQ(b.topology, 2) << "the fifth word is skipped";
    // y negated, then the centroid moved to 0: file y 2 and 4 become -2 and -4, then +1 and -1.
    EXPECT_FLOAT_EQ(m.atoms[0].y, 1.0f);
    EXPECT_FLOAT_EQ(m.atoms[1].y, -1.0f);
    // x is centred without a change of sign: file values 1 and 2 have the mean 1.5, so the first
    // atom gets -0.5.
    EXPECT_FLOAT_EQ(m.atoms[0].x, -0.5f);
    // The file's z values, 0.5 and -0.5, already average 0, so z reads back as written.
    EXPECT_FLOAT_EQ(m.atoms[0].z, 0.5f);
}

TEST_F(MolFile, ReadsAFileTheUserMayNotWrite) {
    const molecule_spec h = hexane();
    write_file_bytes(path("ro.mol"), mol_text(h.atoms, h.bonds));
    // Set after the file is written, since the mode then bars writing. An ordinary user could not
    // open it for reading and writing, so the reader has to ask for reading alone.
    ASSERT_EQ(chmod(path("ro.mol").c_str(), 0444), 0);
    EXPECT_EQ(read_mol_file_at(path("ro.mol").c_str()), 1);
}

TEST_F(MolFile, PlacesTheMoleculeInTheMiddleOfTheDrawing) {
    // Bonds of length 1 and 3: mean 2.
    const std::vector<mol_atom> atoms = {{"C", 0, 0}, {"C", 1, 0}, {"C", 1, 3}};
    ASSERT_EQ(read_text(mol_text(atoms, {{1, 2, 1}, {2, 3, 1}})), 1);
    const Molecule& m = *get_current_molecule();
    EXPECT_FLOAT_EQ(m.mean_bond_length, 2.0f);
    EXPECT_FLOAT_EQ(m.scale_x, 2.0f / 25);
    EXPECT_FLOAT_EQ(m.scale_y, 2.0f / 25);
    // The origin is a fraction of the drawing: half the width is 0.5 in x, while y is measured
    // against the plot height, so the middle of the 600 high window is 300 / 400 = 0.75.
    EXPECT_FLOAT_EQ(m.origin_x, 0.5f);
    EXPECT_FLOAT_EQ(m.origin_y, 300.0f / 400);  // (H / 2) / Hp
    double sx = 0, sy = 0;
    for (const Atom& a : m.atoms) {
        sx += a.x;
        sy += a.y;
    }
    EXPECT_NEAR(sx, 0, 1e-6);
    EXPECT_NEAR(sy, 0, 1e-6);
    EXPECT_LT(m.atoms[2].y, m.atoms[1].y) << "file y up is screen y down";
}

// One atom, or atoms on one vertical or horizontal line, have no extent along an axis; a frame of
// no width cannot be scaled by a ratio. Nothing may become NaN or infinite.
TEST_F(MolFile, FlatMoleculesPlaceWithoutDividingByZero) {
    struct Case {
        const char* name;
        std::vector<mol_atom> atoms;
        std::vector<mol_bond> bonds;
    } cases[] = {
        {"one atom", {{"C", 2, 3}}, {}},
        {"vertical pair", {{"C", 1, 0}, {"O", 1, 1.2f}}, {{1, 2, 2}}},
        {"horizontal pair", {{"C", 0, 5}, {"C", 1.5f, 5}}, {{1, 2, 3}}},
    };
    const molecule_view v = current_molecule_view();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(read_text(mol_text(c.atoms, c.bonds)), 1);
        Molecule& m = *get_current_molecule();
        // The frame has to be computed before the fit, which scales by comparing the new rectangle
        // with the old frame. The fit takes no molecule and works on the current one, here the one
        // just read.
        compute_molecule_frame(m, v);
        EXPECT_TRUE(std::isfinite(m.centre_ratio_x) && std::isfinite(m.centre_ratio_y));
        fit_molecule_to_rect(100, 300, 50, 250);
        EXPECT_TRUE(std::isfinite(m.scale_x) && std::isfinite(m.scale_y));
        EXPECT_TRUE(std::isfinite(m.origin_x) && std::isfinite(m.origin_y));
    }
}

// A dragged frame refits the molecule: computed again, the frame is the rectangle.
TEST_F(MolFile, FitsTheMoleculeIntoADraggedRectangle) {
    ASSERT_EQ(read_spec(toluene()), 1);
    Molecule& m = *get_current_molecule();
    const molecule_view v = current_molecule_view();
    compute_molecule_frame(m, v);
    const int old_width = m.frame[2] - m.frame[0];
    ASSERT_GT(old_width, 10);
    // The frame is stored as left, top, right, bottom. The target has its corner at (100, 40) and
    // twice the old width and height: an old width of 60 would give a right edge of 220.
    const int rect[4] = {100, 40, 100 + 2 * old_width, 40 + 2 * (m.frame[3] - m.frame[1])};
    // The fit takes both x edges first and then both y edges, unlike the order in the array.
    fit_molecule_to_rect(rect[0], rect[2], rect[1], rect[3]);
    compute_molecule_frame(m, v);
    // The frame is in whole pixels, so rounding may put an edge a pixel or two off.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(m.frame[k], rect[k], 2) << k;
    // Moved, not stretched.
    const float scale = m.scale_x;
    fit_molecule_to_rect(rect[0] + 50, rect[2] + 50, rect[1], rect[3]);
    // Compared exactly: a rectangle of the same size must leave the scale alone, or repeated moves
    // would slowly change the molecule's size through rounding.
    EXPECT_EQ(m.scale_x, scale);
    compute_molecule_frame(m, v);
    EXPECT_NEAR(m.frame[0], rect[0] + 50, 2);
}

TEST_F(MolFile, TheDialogChoosesTheFile) {
    // An empty file name stands for a dialog closed without a choice; it has to end as cancelled
    // and leave the window undrawn.
    services().file_dialog_answers.push_back({"", 0});
    EXPECT_EQ(read_mol_file(nullptr).end(), ending::cancelled);
    ASSERT_EQ(services().file_dialogs.size(), 1u);
    EXPECT_EQ(services().file_dialogs[0].start, "*.mol");
    EXPECT_EQ(services().redraws, 0);

    const molecule_spec h = hexane();
    write_file_bytes(path("hexane.mol"), mol_text(h.atoms, h.bonds));
    services().file_dialog_answers.push_back({path("hexane.mol"), 0});
    EXPECT_TRUE(read_mol_file(nullptr).ok());
    EXPECT_EQ(molecule_list_exists(), 1);
    // Counts the whole test, so this is the one redraw of the successful read.
    EXPECT_EQ(services().redraws, 1);
}

TEST_F(MolFile, DeletingAMoleculeMakesItsPredecessorCurrent) {
    for (int i = 0; i < 3; ++i) ASSERT_EQ(read_spec(hexane()), 1);
    Molecule* first = get_molecule_list();
    Molecule* second = first->next;
    // The last molecule read is the current one, and removing it hands that role to the one before
    // it.
    remove_molecule(second->next);
    EXPECT_EQ(list_length(), 2);
    EXPECT_EQ(get_current_molecule(), second);
    // The head has no predecessor and is not current: the list start moves on to `second`, and the
    // current molecule stays as it was.
    remove_molecule(first);
    EXPECT_EQ(get_molecule_list(), second);
    EXPECT_EQ(get_current_molecule(), second);
    free_molecule_list();
    EXPECT_EQ(molecule_list_exists(), 0);
    EXPECT_EQ(get_current_molecule(), nullptr);
}

// With the debug setting on, the ring analysis writes its trace into the data folder.
TEST_F(MolFile, TracesTheRingWalkWhenDebugging) {
    std::snprintf(data_dir, PATH_SIZE, "%s/", dir().c_str());
    set_debug_messages(1);
    ASSERT_EQ(read_spec(benzene_with_hydrogens()), 1);
    set_debug_messages(0);
    const std::string log = read_file_bytes(path("Topology.LOG"));
    // rfind with start position 0 can match nowhere but at the beginning, so this tests how the
    // log starts without searching the rest.
    EXPECT_EQ(log.rfind("Starting Bond List - Hydrogens removed\r\nConstructor::LogBonds\r\n1 -- 2\r\n", 0),
              0u)
        << log.substr(0, 200);
    EXPECT_NE(log.find("WalkChain::RemoveSingles\r\n"), std::string::npos);
    EXPECT_NE(log.find("\r\nRemove Bond (Double ID) 1 -- 2\r\n"), std::string::npos);
    EXPECT_NE(log.find("Walk's Chain\r\nWalkChain::LogChain\r\n1 -- 0\r\n"), std::string::npos);
    // The hydrogens are atoms 7 to 12 and the first of them is bonded to carbon 1, so an
    // unfiltered bond list would contain 1 -- 7.
    EXPECT_EQ(log.find(" -- 7"), std::string::npos) << "no hydrogen in the pairs";
}

}  // namespace
