// The carbon environment pattern code: codes of known carbons read from small mol files, the
// atoms that give none, the main-group error of an overfull carbon and a bond edited to name an
// atom outside the molecule.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/path_util.h"
#include "simulation/carbon_pattern.h"
#include "simulation/molecules.h"
#include "simulation/shift_search.h"
#include "support/mol_file_builder.h"
#include "support/recording_services.h"
#include "support/temp_dir.h"

using kavo_test::add_ring_of;
using kavo_test::mol_atom;
using kavo_test::mol_bond;
using kavo_test::mol_text;
using kavo_test::services;
using kavo_test::write_file_bytes;

namespace {

class CarbonPattern : public kavo_test::TempDirTest {
   protected:
    Molecule& read(const std::vector<mol_atom>& atoms, const std::vector<mol_bond>& bonds) {
        write_file_bytes(path("m.mol"), mol_text(atoms, bonds));
        EXPECT_EQ(read_mol_file_at(path("m.mol").c_str()), 1);
        return *get_current_molecule();
    }
    // The code of atom `atom` and the result.
    static std::string code(const Molecule& m, int atom, int* result = nullptr) {
        char text[CARBON_PATTERN_SIZE] = "unchanged";
        const int r = JJC_pattern(m, atom, text);
        if (result) *result = r;
        return r == 1 ? text : "";
    }
};

TEST_F(CarbonPattern, CodesOfKnownCarbons) {
    std::vector<mol_atom> ring;
    std::vector<mol_bond> ring_bonds;
    add_ring_of(ring, ring_bonds, 6, 0, 0);
    std::vector<mol_atom> benzene;
    std::vector<mol_bond> benzene_bonds;
    add_ring_of(benzene, benzene_bonds, 6, 0, 0, {4});
    std::vector<mol_bond> cyclohexene_bonds = ring_bonds;
    cyclohexene_bonds[0].type = 2;
    struct Case {
        const char* name;
        std::vector<mol_atom> atoms;
        std::vector<mol_bond> bonds;
        int atom;
        const char* code;
    } cases[] = {
        // The oxygen's double bond sorts ahead of the methyl's single one.
        {"acetaldehyde carbonyl",
         {{"C", 0, 0}, {"C", 1.3f, 0.7f}, {"O", 2.6f, 0}},
         {{1, 2, 1}, {2, 3, 2}},
         2,
         "9-OA"},
        {"acetaldehyde methyl",
         {{"C", 0, 0}, {"C", 1.3f, 0.7f}, {"O", 2.6f, 0}},
         {{1, 2, 1}, {2, 3, 2}},
         1,
         "1-C"},
        {"neopentane centre",
         {{"C", 0, 0}, {"C", 1.5f, 0}, {"C", -1.5f, 0}, {"C", 0, 1.5f}, {"C", 0, -1.5f}},
         {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}},
         1,
         "4-AAAA"},
        {"cyclohexane", ring, ring_bonds, 3, "(2)-(B)(B)"},
        // An aromatic bond counts one and a half: a benzene carbon keeps its hydrogen.
        {"benzene", benzene, benzene_bonds, 1, "(5)-(C)(C)"},
        // Outside a ring of alternating bonds the partner of the double bond comes first.
        {"cyclohexene", ring, cyclohexene_bonds, 1, "(5)-(C)(B)"},
        {"acetonitrile", {{"C", 0, 0}, {"C", 1.5f, 0}, {"N", 2.7f, 0}}, {{1, 2, 1}, {2, 3, 3}}, 2, "8-A"},
        {"propyne", {{"C", 0, 0}, {"C", 1.5f, 0}, {"C", 2.7f, 0}}, {{1, 2, 1}, {2, 3, 3}}, 2, "7-CA"},
        {"imine", {{"C", 0, 0}, {"N", 1.3f, 0}}, {{1, 2, 2}}, 1, "6-"},
        // Nitrogen gives no letter.
        {"methylamine", {{"C", 0, 0}, {"N", 1.5f, 0}}, {{1, 2, 1}}, 1, "1-"},
        {"halides and others",
         {{"C", 0, 0}, {"Cl", 1, 0}, {"Br", -1, 0}, {"SI", 0, 1}, {"p", 0, -1}},
         {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}},
         1,
         "4-EGXY"},  // the letters in ascending order, whatever the drawing
        {"only the first four bonds",
         {{"C", 0, 0}, {"F", 1, 0}, {"F", -1, 0}, {"F", 0, 1}, {"I", 0, -1}, {"S", 1, 1}},
         {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}, {1, 6, 1}},
         1,
         "4-FFFI"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        free_molecule_list();
        const Molecule& m = read(c.atoms, c.bonds);
        EXPECT_EQ(code(m, c.atom), c.code);
    }
    EXPECT_TRUE(services().boxes.empty());
}

TEST_F(CarbonPattern, MethaneWithItsOwnHydrogensHasNoMainGroup) {
    const Molecule& m = read({{"C", 0, 0}, {"H", 1, 0}, {"H", -1, 0}, {"H", 0, 1}, {"H", 0, -1}},
                             {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}});
    EXPECT_EQ(code(m, 1), "0-HHHH");
    EXPECT_EQ(services().box_texts(), std::vector<std::string>{"Logic error assigning main group."});
}

TEST_F(CarbonPattern, AtomsThatAreNoCarbonGiveNoCode) {
    const Molecule& m = read({{"C", 0, 0}, {"O", 1.4f, 0}, {"c", 2.8f, 0}}, {{1, 2, 1}, {2, 3, 1}});
    for (int atom : {2, 0, 4}) {
        SCOPED_TRACE(atom);
        char text[CARBON_PATTERN_SIZE] = "unchanged";
        EXPECT_EQ(JJC_pattern(m, atom, text), 2);
        EXPECT_STREQ(text, "unchanged");
    }
    EXPECT_EQ(code(m, 3), "1-O") << "the symbol in any case";
}

// The bond dialog takes any atom numbers; the code passes over a bond that names no atom.
TEST_F(CarbonPattern, PassesOverABondEditedBeyondTheAtoms) {
    Molecule& m = read({{"C", 0, 0}, {"C", 1.5f, 0}, {"O", 3, 0}}, {{1, 2, 1}, {2, 3, 1}});
    m.bonds[1].atom2 = 99;
    EXPECT_EQ(code(m, 2), "1-A");
}

// Without a text buffer the code goes to the carbon shift search as "JJC Pattern <code>".
TEST_F(CarbonPattern, WithoutATextTheSearchRuns) {
    std::snprintf(root_path, PATH_SIZE, "%s/", dir().c_str());
    std::snprintf(browser_path, PATH_SIZE, "%s", "NONE");
    std::filesystem::create_directory(dir() / "data");
    const std::pair<const char*, const char*> tables[] = {
        {"!cppm.txt", "KAVOCarbonShiftTable\r\n9-OA\t200.5\t7\r\n1-A\t7.0\t8\r\n9-OB\t201.0\t9\r\n"},
        {"!mycppm.txt", "MyCarbonShiftTable\r\n"},
        {"!cnames.txt", "KAVOCarbonNamesTable\r\n7 C2H4O\tacetaldehyde\r\n"},
        {"!mycnames.txt", "MyCarbonNamesTable\r\n"},
    };
    for (const auto& [name, text] : tables) write_file_bytes(path(std::string("data/") + name), text);
    const Molecule& m = read({{"C", 0, 0}, {"C", 1.3f, 0.7f}, {"O", 2.6f, 0}}, {{1, 2, 1}, {2, 3, 2}});
    EXPECT_TRUE(JJC_pattern_search(nullptr, m, 2).ok());
    ASSERT_EQ(hit_list.size(), 1u);
    EXPECT_EQ(hit_list[0].query, "9-OA");
    EXPECT_EQ(hit_list[0].reference, "7");
    EXPECT_TRUE(services().boxes.empty()) << services().box_texts()[0];
}

// The carbonyls of acetone, ethyl acetate and cyclohexanone and the ring carbons of toluene that
// carry the methyl and sit beside it, each drawn in two ways (the bonds listed in another order;
// toluene's ring with alternating single and double bonds and with aromatic ones): the code the
// program builds finds the compound's row of the shipped carbon table, by the search the molecule
// editor runs. In the alternating drawing one CH beside the methyl's carbon has its double bond to
// that carbon, the other to its other neighbour: both find the one row.
TEST_F(CarbonPattern, CodesOfDrawnMoleculesFindTheShippedRows) {
    std::snprintf(root_path, PATH_SIZE, "%s/", dir().c_str());
    std::snprintf(browser_path, PATH_SIZE, "%s", "NONE");
    std::filesystem::create_directory(dir() / "data");
    auto shipped = [](const char* name) {
        std::ifstream in(std::string(KAVO_SOURCE_DIR "/DATA/") + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    write_file_bytes(path("data/!cppm.txt"), "KAVOCarbonShiftTable\r\n");
    write_file_bytes(path("data/!cnames.txt"), "KAVOCarbonNamesTable\r\n");
    write_file_bytes(path("data/!mycppm.txt"), shipped("!mycppm.txt"));
    write_file_bytes(path("data/!mycnames.txt"), shipped("!mycnames.txt"));

    auto toluene = [](int ring_type, bool methyl_first) {
        std::vector<mol_atom> atoms;
        std::vector<mol_bond> bonds;
        if (methyl_first) bonds.push_back({1, 7, 1});
        add_ring_of(atoms, bonds, 6, 0, 0, ring_type == 4 ? std::vector<int>{4} : std::vector<int>{2, 1});
        atoms.push_back({"C", 2.9f, 0});
        if (!methyl_first) bonds.push_back({1, 7, 1});
        return std::make_pair(atoms, bonds);
    };
    std::vector<mol_atom> cyclohexanone;
    std::vector<mol_bond> cyclohexanone_bonds;
    add_ring_of(cyclohexanone, cyclohexanone_bonds, 6, 0, 0);
    cyclohexanone.push_back({"O", 2.6f, 0});
    const auto kekule = toluene(2, false), aromatic = toluene(4, true);
    struct Case {
        const char* name;
        std::vector<mol_atom> atoms;
        std::vector<mol_bond> bonds;
        int atom;
        const char* reference;
        float shift;
    } cases[] = {
        {"acetone",
         {{"C", 0, 0}, {"C", 1.3f, 0.7f}, {"O", 1.3f, 2}, {"C", 2.6f, 0}},
         {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}},
         2,
         "U01",
         207.1f},
        {"acetone, the double bond last",
         {{"C", 0, 0}, {"C", 1.3f, 0.7f}, {"O", 1.3f, 2}, {"C", 2.6f, 0}},
         {{1, 2, 1}, {2, 4, 1}, {2, 3, 2}},
         2,
         "U01",
         207.1f},
        {"ethyl acetate",
         {{"C", 0, 0}, {"C", 1.3f, 0.7f}, {"O", 1.3f, 2}, {"O", 2.6f, 0}, {"C", 3.9f, 0.7f}, {"C", 5.2f, 0}},
         {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}, {4, 5, 1}, {5, 6, 1}},
         2,
         "U13",
         171.4f},
        {"ethyl acetate, the ester oxygen first",
         {{"C", 0, 0}, {"C", 1.3f, 0.7f}, {"O", 1.3f, 2}, {"O", 2.6f, 0}, {"C", 3.9f, 0.7f}, {"C", 5.2f, 0}},
         {{2, 4, 1}, {4, 5, 1}, {5, 6, 1}, {2, 3, 2}, {1, 2, 1}},
         2,
         "U13",
         171.4f},
        {"cyclohexanone", cyclohexanone,
         [&] {
             auto b = cyclohexanone_bonds;
             b.push_back({1, 7, 2});
             return b;
         }(),
         1, "U27", 212.0f},
        {"cyclohexanone, the double bond first", cyclohexanone,
         [&] {
             std::vector<mol_bond> b{{1, 7, 2}};
             b.insert(b.end(), cyclohexanone_bonds.begin(), cyclohexanone_bonds.end());
             return b;
         }(),
         1, "U27", 212.0f},
        {"toluene drawn with single and double bonds", kekule.first, kekule.second, 1, "U20", 137.9f},
        {"toluene drawn with aromatic bonds", aromatic.first, aromatic.second, 1, "U20", 137.9f},
        {"toluene's CH by a double bond to the methyl's carbon", kekule.first, kekule.second, 2, "U20",
         129.1f},
        {"toluene's CH by a double bond away from it", kekule.first, kekule.second, 6, "U20", 129.1f},
        {"toluene's CH drawn with aromatic bonds", aromatic.first, aromatic.second, 2, "U20", 129.1f},
        {"toluene's other CH drawn with aromatic bonds", aromatic.first, aromatic.second, 6, "U20", 129.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        free_molecule_list();
        const Molecule& m = read(c.atoms, c.bonds);
        SCOPED_TRACE(code(m, c.atom));
        free_hit_list();
        EXPECT_TRUE(JJC_pattern_search(nullptr, m, c.atom).ok());
        bool found = false;
        for (const shift_hit& hit : hit_list)
            found = found || (hit.reference == c.reference && std::fabs(hit.shift - c.shift) < 0.01f);
        EXPECT_TRUE(found) << hit_list.size() << " hits";
    }
    EXPECT_TRUE(services().boxes.empty()) << services().box_texts()[0];
}

}  // namespace
