// Small MDL mol files made by the tests: atoms with their plane coordinates, bonds by atom number.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace kavo_test {

struct mol_atom {
    const char* symbol;
    float x, y;
};
struct mol_bond {
    int atom1, atom2, type;
};

// A V2000 file: three header lines, the counts line, the atom and bond blocks, "M  END".
inline std::string mol_text(const std::vector<mol_atom>& atoms, const std::vector<mol_bond>& bonds,
                            const char* header = "test molecule\n  kavo\n\n") {
    std::string text = header;
    char line[128];
    std::snprintf(line, sizeof line, "%3zu%3zu  0  0  0  0  0  0  0  0999 V2000\n", atoms.size(),
                  bonds.size());
    text += line;
    for (const mol_atom& a : atoms) {
        std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f %-3s 0  0  0  0  0  0  0  0  0  0  0  0\n", a.x,
                      a.y, 0.0, a.symbol);
        text += line;
    }
    for (const mol_bond& b : bonds) {
        std::snprintf(line, sizeof line, "%3d%3d%3d  0  0  0  0\n", b.atom1, b.atom2, b.type);
        text += line;
    }
    return text + "M  END\n";
}

// A regular polygon of carbons 1..n with bonds i -- i+1 and n -- 1, of the given types in turn.
inline void add_ring_of(std::vector<mol_atom>& atoms, std::vector<mol_bond>& bonds, int n, float cx, float cy,
                        std::vector<int> types = {1}) {
    const int first = static_cast<int>(atoms.size()) + 1;
    for (int i = 0; i < n; ++i) {
        const double angle = 2 * M_PI * i / n;
        atoms.push_back({"C", static_cast<float>(cx + 1.4 * std::cos(angle)),
                         static_cast<float>(cy + 1.4 * std::sin(angle))});
    }
    for (int i = 0; i < n; ++i)
        bonds.push_back({first + i, first + (i + 1) % n, types[static_cast<size_t>(i) % types.size()]});
}

}  // namespace kavo_test
