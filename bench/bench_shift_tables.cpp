#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/path_util.h"
#include "simulation/shift_tables.h"
#include "support/scratch.h"

namespace {

namespace fs = std::filesystem;

// A program folder with the built coder beside it and a 5 MB enciphered proton table: rows of a
// key, a shift and a reference number, CR LF ended, a comment now and then.
struct table_folder {
    fs::path root;
    long bytes = 0;

    table_folder() {
        std::string pattern_text = kavo_bench::scratch_pattern("kavo-bench-tables");
        char* pattern = pattern_text.data();
        root = mkdtemp(pattern);
        fs::create_directory(root / "data");
        fs::copy_file(KAVO_QEL_LIBRARY, root / CODER_LIBRARY_NAME);
        std::snprintf(root_path, PATH_SIZE, "%s/", root.c_str());
        write_table();
    }
    ~table_folder() { fs::remove_all(root); }

    void write_table() {
        void* coder = dlopen(KAVO_QEL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        auto initialize = reinterpret_cast<void (*)()>(dlsym(coder, "initialize_coder"));
        auto code = reinterpret_cast<int (*)(int)>(dlsym(coder, "code"));
        std::string plain = "KAVOProtonShiftTable\r\n";
        char row[96];
        for (unsigned n = 0; plain.size() < (5u << 20); ++n) {
            const double ppm = (n * 2654435761u % 12000u) / 1000.0;
            if (n % 500 == 0) plain += "; aliphatic and aromatic protons\r\n";
            std::snprintf(row, sizeof row, "H-C(%u)=C(H)-C%u\t%.3f\t%u\r\n", n % 97, n % 13, ppm, 1000 + n);
            plain += row;
        }
        initialize();
        for (char& c : plain) c = static_cast<char>(code(static_cast<unsigned char>(c)) & 0xFF);
        dlclose(coder);
        std::FILE* f = std::fopen((root / "data" / "!hppm.enc").c_str(), "wb");
        std::fwrite(plain.data(), 1, plain.size(), f);
        std::fclose(f);
        bytes = static_cast<long>(plain.size());
    }
};

}  // namespace

// One read of the main proton table as the range search makes it: coder loaded and seeded, every
// byte decoded, every row handed over.
static void BM_ReadDecodedTable5MB(benchmark::State& state) {
    table_folder folder;
    long rows = 0;
    for (auto _ : state) {
        auto table = shift_table::open("!hppm.enc", true);
        if (!table || !table->decoding()) {
            state.SkipWithError("the table did not open with its coder");
            break;
        }
        while (table->next_row()) ++rows;
    }
    state.SetBytesProcessed(state.iterations() * folder.bytes);
    state.counters["rows"] = benchmark::Counter(static_cast<double>(rows) / state.iterations());
}
BENCHMARK(BM_ReadDecodedTable5MB)->Unit(benchmark::kMillisecond);
