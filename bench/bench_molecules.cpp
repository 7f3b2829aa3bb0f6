// Reading a mol file of 500 atoms, its rings found (target < 0.5 s): a ladder of 124 fused
// hexagons, and one ring with a tail of 494 atoms numbered from its free end, which the pruning
// takes off one atom per pass. Counts and bond atoms are written apart, as the reader needs them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "simulation/molecules.h"

namespace {

struct shape {
    std::string atoms, bonds;
    int atom_count = 0, bond_count = 0;
    void atom(float x, float y) {
        char line[96];
        std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f C   0  0  0  0  0  0  0  0  0  0  0  0\n", x, y,
                      0.0);
        atoms += line;
        ++atom_count;
    }
    void bond(int a, int b) {
        char line[32];
        std::snprintf(line, sizeof line, "%4d %4d  1  0  0  0  0\n", a, b);
        bonds += line;
        ++bond_count;
    }
    std::string write(const char* name) const {
        const std::string path = (std::filesystem::temp_directory_path() / name).string();
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fprintf(f, "bench\n\n\n%4d %4d  0  0  0  0  0  0  0  0999 V2000\n%s%sM  END\n", atom_count,
                         bond_count, atoms.c_str(), bonds.c_str());
            std::fclose(f);
        }
        return path;
    }
};

// Two rails of 250 atoms with a rung at every second atom.
std::string ladder() {
    shape s;
    for (int i = 0; i < 250; ++i) {
        s.atom(1.2f * i, 0);
        s.atom(1.2f * i, 1.4f);
    }
    for (int i = 0; i < 249; ++i) {
        s.bond(2 * i + 1, 2 * i + 3);
        s.bond(2 * i + 2, 2 * i + 4);
    }
    for (int i = 0; i < 250; i += 2) s.bond(2 * i + 1, 2 * i + 2);
    return s.write("kavo_bench_ladder.mol");
}

// A hexagon of atoms 495..500 with a tail 1 - 2 - ... - 494 - 495.
std::string tailed_ring() {
    shape s;
    for (int i = 0; i < 494; ++i) s.atom(-1.3f * (494 - i), 0.4f * (i % 2));
    for (int i = 0; i < 6; ++i) s.atom(1.4f * std::cos(i * 1.047f), 1.4f * std::sin(i * 1.047f));
    for (int i = 1; i < 495; ++i) s.bond(i, i + 1);
    for (int i = 0; i < 6; ++i) s.bond(495 + i, 495 + (i + 1) % 6);
    return s.write("kavo_bench_tail.mol");
}

void read_each_time(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        if (!read_mol_file_at(path.c_str())) state.SkipWithError("not read");
        free_molecule_list();
    }
    std::filesystem::remove(path);
}

void BM_ReadMolFile500AtomLadder(benchmark::State& state) {
    read_each_time(state, ladder());
}
BENCHMARK(BM_ReadMolFile500AtomLadder)->Unit(benchmark::kMillisecond);

void BM_ReadMolFile500AtomTail(benchmark::State& state) {
    read_each_time(state, tailed_ring());
}
BENCHMARK(BM_ReadMolFile500AtomTail)->Unit(benchmark::kMillisecond);

}  // namespace
