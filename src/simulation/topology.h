// The rings of a molecule. Topology works on the molecule's bonds without hydrogens as a list of
// atom-number pairs: it prunes every chain end, then walks from the lowest remaining atom until
// the walk meets itself, reports the ring it closed, removes that ring's bonds and prunes again.
// With the debug setting on, every step is traced in Topology.LOG in the data folder.
#pragma once

#include <cstdio>
#include <memory>
#include <vector>

class replacing_file;
struct Molecule;

class Topology {
   public:
    explicit Topology(Molecule& molecule);
    virtual ~Topology();
    Topology(const Topology&) = delete;
    Topology& operator=(const Topology&) = delete;

    struct chain_entry {
        int atom = 0;    // 0: empty
        int branch = 0;  // the atom had more than two remaining pairs when the walk reached it
    };

    void LogBonds();
    void LogChain();
    // Removes chain ends (atoms with one remaining pair) until none is left.
    void RemoveSingles();
    int CountBonds(int atom) const;
    void RemoveBondSingleID(int atom);
    void RemoveBondDoubleID(int a, int b);
    // The lowest atom at either end of a remaining pair; 0 when none remains.
    int FirstAtom() const;
    // The lowest-numbered neighbour of `atom` other than `from`; 0 when there is none.
    int NextAtom(int atom, int from) const;
    int InChain(int atom) const;
    int ChainLength() const;
    // The size of the next ring (its atoms are the chain's entries up to the first empty one),
    // 0 when no further ring is reported.
    int WalkChain();

    const std::vector<chain_entry>& chain() const { return chain_; }
    // Pairs the last walk removed; a walk around a cage of branch atoms removes none.
    int removed_by_last_walk() const { return removed_by_walk_; }

   private:
    struct pair {
        int a = 0, b = 0;  // (0, 0) once removed
    };
    void remove_pair(size_t index, const char* how);
    void log(const char* format, ...);

    std::vector<pair> pairs_;
    std::vector<std::vector<size_t>> touching_;  // per atom, its pairs in pair order
    std::vector<int> remaining_;                 // per atom, its remaining pairs
    std::vector<chain_entry> chain_;             // atom_count + 1 entries
    std::vector<char> in_chain_;
    int atom_count_ = 0;
    int removed_by_walk_ = 0;
    Molecule* molecule_ = nullptr;
    std::unique_ptr<replacing_file> log_file_;
    std::FILE* log_ = nullptr;
    char routine_[128] = "";
};

// Numbers the rings of `molecule` (ring 1, 2, ... in the order the walks find them) into its
// atoms' ring slots. 0 when the analysis could not be set up ("Could not allocate memory for
// Topology class."), else 1.
int find_molecule_rings(Molecule& molecule);
