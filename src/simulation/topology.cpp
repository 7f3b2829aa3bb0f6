/*
 * Searches a molecule for rings by taking bonds out of a pair list. The constructor builds the
 * list and prunes it; find_molecule_rings then calls WalkChain until it returns 0 or removes
 * nothing, and writes each reported ring to the atoms. Walks consume the pairs, so a second search
 * needs a new Topology. The pairs, the per-atom index lists and the per-atom counts describe the
 * same bonds and must agree, which is why removal goes through remove_pair alone.
 */
#include "simulation/topology.h"

#include <strings.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <new>

#include "data/path_util.h"
#include "data/replacing_file.h"
#include "data/services.h"
#include "simulation/molecules.h"

namespace {

// Atom numbers start at 1 and the array at 0, so the number must have passed in_range first; the
// constructor tests in that order.
bool is_hydrogen(const Molecule& m, int atom) {
    return strcasecmp(m.atoms[static_cast<size_t>(atom - 1)].symbol, "H") == 0;
}

bool in_range(const Molecule& m, int atom) {
    return atom >= 1 && atom <= m.atom_count;
}

}  // namespace

Topology::Topology(Molecule& molecule) : atom_count_(molecule.atom_count), molecule_(&molecule) {
    for (const Bond& bond : molecule.bonds) {
        if (!in_range(molecule, bond.atom1) || !in_range(molecule, bond.atom2)) continue;
        if (is_hydrogen(molecule, bond.atom1) || is_hydrogen(molecule, bond.atom2)) continue;
        pairs_.push_back({bond.atom1, bond.atom2});
    }
    // One element more than there are atoms, so that atom numbers serve directly as indexes and
    // element 0 stays unused.
    touching_.resize(static_cast<size_t>(atom_count_) + 1);
    remaining_.assign(static_cast<size_t>(atom_count_) + 1, 0);
    for (size_t i = 0; i < pairs_.size(); ++i) {
        touching_[static_cast<size_t>(pairs_[i].a)].push_back(i);
        ++remaining_[static_cast<size_t>(pairs_[i].a)];
        // A pair joining an atom to itself is indexed once but counted twice, to match the two
        // decrements in remove_pair.
        if (pairs_[i].b != pairs_[i].a) touching_[static_cast<size_t>(pairs_[i].b)].push_back(i);
        ++remaining_[static_cast<size_t>(pairs_[i].b)];
    }
    if (get_debug_messages()) {
        char path[PATH_SIZE] = "";
        if (compose_in_folder(path, data_dir, "Topology.LOG")) {
            log_file_ = std::make_unique<replacing_file>(path, false);
            log_ = log_file_->open();
        }
        // The log functions print routine_ as the caller's name, so it is set before the first of
        // them runs.
        std::strcpy(routine_, "Constructor");
        log("Starting Bond List - Hydrogens removed\r\n");
        LogBonds();
    }
    RemoveSingles();
    // A walk enters an atom at most once, so the chain cannot overflow and at least one empty
    // entry remains to mark its end.
    chain_.assign(static_cast<size_t>(atom_count_) + 1, chain_entry{});
    in_chain_.assign(static_cast<size_t>(atom_count_) + 1, 0);
}

Topology::~Topology() {
    if (log_file_ && log_) log_file_->commit();
}

void Topology::log(const char* format, ...) {
    if (!log_) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(log_, format, args);
    va_end(args);
}

void Topology::LogBonds() {
    if (!log_) return;
    log("%s::LogBonds\r\n", routine_);
    for (const pair& p : pairs_)
        if (p.a || p.b) log("%d -- %d\r\n", p.a, p.b);
    log("\r\n");
    std::fflush(log_);
}

void Topology::LogChain() {
    if (!log_) return;
    log("%s::LogChain\r\n", routine_);
    for (const chain_entry& e : chain_)
        if (e.atom) log("%d -- %d\r\n", e.atom, e.branch);
    log("\r\n");
    std::fflush(log_);
}

int Topology::CountBonds(int atom) const {
    if (atom < 1 || atom > atom_count_) return 0;
    return remaining_[static_cast<size_t>(atom)];
}

void Topology::remove_pair(size_t index, const char* how) {
    pair& p = pairs_[index];
    log("\r\nRemove Bond (%s) %d -- %d\r\n", how, p.a, p.b);
    --remaining_[static_cast<size_t>(p.a)];
    --remaining_[static_cast<size_t>(p.b)];
    // The slot is blanked, not erased, because touching_ holds positions in pairs_ that an erase
    // would shift. Callers must pass a pair that is still present: a second removal would lower
    // the count of element 0.
    p = pair{};
    ++removed_by_walk_;
}

void Topology::RemoveBondSingleID(int atom) {
    if (atom < 1 || atom > atom_count_) return;
    // Blanked pairs hold atom 0 and cannot match here, since atom is at least 1.
    for (size_t i : touching_[static_cast<size_t>(atom)])
        if (pairs_[i].a == atom || pairs_[i].b == atom) remove_pair(i, "Single ID");
}

void Topology::RemoveBondDoubleID(int a, int b) {
    if (a < 1 || a > atom_count_) return;
    // A bond listed twice in the molecule has two pairs, and both go.
    for (size_t i : touching_[static_cast<size_t>(a)]) {
        const pair& p = pairs_[i];
        if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) remove_pair(i, "Double ID");
    }
}

void Topology::RemoveSingles() {
    // The counts are kept per atom, so a pass costs one look at each atom, not a scan of the pairs.
    for (bool removed = true; removed;) {
        // Another pass is needed when a removal exposes an atom already visited. With a tail 4-1-2
        // on ring atom 4, the first pass skips atom 1, which has two pairs, and removes 1-2 at
        // atom 2; only the second pass removes 4-1.
        removed = false;
        for (int atom = 1; atom <= atom_count_; ++atom) {
            if (CountBonds(atom) != 1) continue;
            RemoveBondSingleID(atom);
            removed = true;
        }
    }
    if (log_) {
        log("%s::RemoveSingles\r\n", routine_);
        LogBonds();
    }
}

int Topology::FirstAtom() const {
    for (int atom = 1; atom <= atom_count_; ++atom)
        if (CountBonds(atom) > 0) return atom;
    return 0;
}

int Topology::NextAtom(int atom, int from) const {
    if (atom < 1 || atom > atom_count_) return 0;
    int lowest = 0;
    for (size_t i : touching_[static_cast<size_t>(atom)]) {
        const pair& p = pairs_[i];
        int other = 0;
        if (p.a == atom)
            other = p.b;
        else if (p.b == atom)
            other = p.a;
        if (other == 0 || other == from) continue;
        // Choosing the lowest number makes the walk independent of the order in which the bonds
        // are listed.
        if (lowest == 0 || other < lowest) lowest = other;
    }
    return lowest;
}

int Topology::InChain(int atom) const {
    if (atom < 1 || atom > atom_count_) return 0;
    return in_chain_[static_cast<size_t>(atom)] ? 1 : 0;
}

int Topology::ChainLength() const {
    int n = 0;
    for (const chain_entry& e : chain_)
        if (e.atom) ++n;
    return n;
}

int Topology::WalkChain() {
    if (log_) std::strcpy(routine_, "WalkChain");
    // Reset here because pruning in the constructor has already raised the count.
    removed_by_walk_ = 0;
    std::fill(chain_.begin(), chain_.end(), chain_entry{});
    std::fill(in_chain_.begin(), in_chain_.end(), 0);
    int a = FirstAtom();
    if (a == 0) return 0;
    size_t length = 0;
    auto append = [&](int atom) {
        // The branch mark is stored now because the counts fall once bonds are removed, and the
        // removal below still needs the earlier state.
        chain_[length++] = {atom, CountBonds(atom) > 2 ? 1 : 0};
        in_chain_[static_cast<size_t>(atom)] = 1;
    };
    append(a);
    int from = 0, b = 0;
    for (;;) {
        b = NextAtom(a, from);
        // The walk stops with b at 0 on a dead end, or with b naming the chain atom it has met
        // again.
        if (b == 0 || InChain(b)) break;
        append(b);
        from = a;
        a = b;
    }
    const int n = ChainLength();
    // A ring needs at least three atoms and a walk that closed.
    if (n <= 2 || b == 0) return 0;

    std::vector<chain_entry> walked;
    try {
        walked.assign(chain_.begin(), chain_.begin() + n);
    } catch (const std::bad_alloc&) {
        warning_box("Failed memory allocation for TmpID");
        // Returning 0 ends the loop in find_molecule_rings just as a finished search does; rings
        // numbered so far stay.
        return 0;
    }
    std::fill(chain_.begin(), chain_.end(), chain_entry{});
    size_t j = 0;
    while (walked[j].atom != b) ++j;
    for (size_t k = j; k < walked.size(); ++k) chain_[k] = walked[k];

    // The bonds along the ring go, except those between two branch atoms, which a fused ring
    // still needs; the closing bond back to b is left to the pruning.
    for (size_t k = 0; k + 1 < chain_.size(); ++k) {
        const chain_entry& p = chain_[k];
        const chain_entry& q = chain_[k + 1];
        // Take bonds 1-2, 1-3, 2-3, 2-4 and 3-4. The first walk is 1, 2, 3 with 2 and 3 as
        // branches: 1-2 is removed here, 2-3 is kept, and pruning takes 1-3. The next walk can
        // then close 2, 3, 4.
        if (p.branch && q.branch) continue;
        if (p.atom && q.atom) RemoveBondDoubleID(p.atom, q.atom);
    }
    // Pairs pruned here also count in removed_by_walk_, so a count of 0 means that neither the
    // loop above nor this call took a bond.
    RemoveSingles();

    int size = 0;
    while (size < static_cast<int>(chain_.size()) && chain_[static_cast<size_t>(size)].atom) ++size;
    if (log_) {
        log("Walk's Chain\r\n");
        LogChain();
    }
    return size;
}

int find_molecule_rings(Molecule& molecule) {
    std::unique_ptr<Topology> topology;
    try {
        topology = std::make_unique<Topology>(molecule);
    } catch (const std::bad_alloc&) {
        warning_box("Could not allocate memory for Topology class.");
        return 0;
    }
    // Each round that leads to another has removed at least one pair, so the finite pair list
    // bounds the loop.
    for (int number = 1;; ++number) {
        const int size = topology->WalkChain();
        if (size == 0) break;
        for (const Topology::chain_entry& e : topology->chain()) {
            if (!e.atom) break;
            add_ring(molecule.atoms[static_cast<size_t>(e.atom - 1)], size, number);
        }
        // A walk around a cage whose ring atoms are all branch atoms removes nothing: the next
        // walk would find the same ring again, for ever.
        if (topology->removed_by_last_walk() == 0) break;
    }
    return 1;
}
