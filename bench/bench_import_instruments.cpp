// Whole imports of 32 MB files of the older instruments' formats, each in its largest form:
// detection, parameters, samples into the scratch files and the native file (warm cache).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "import/import_formats.h"
#include "support/import_bench.h"

namespace {

constexpr int64_t FILE_BYTES = 32 << 20;

int32_t varying(int64_t i) {
    return static_cast<int32_t>((i * 7919) % 200001) - 100000;
}

}  // namespace

// JEOL GX: 256 rows of 16384 pairs of 32-bit integers beside a text .gxp.
static void BM_ImportJeolGx32MB(benchmark::State& state) {
    bench_folder set("jeol-gx");
    set.put("set.gxp", "JEOL GX\nexperiment\nsample\nblock\n256 rows\nPOINT     32768\nOBFRQ     399.78\n");
    set.put_words("set.GXD", FILE_BYTES, [](int64_t i) { return static_cast<uint32_t>(varying(i)); });
    run_import(state, set, "set.GXD", CODE_JEOL);
}
BENCHMARK(BM_ImportJeolGx32MB)->Unit(benchmark::kMillisecond);

// JEOL generic export: 256 rows of 8192 points of big-endian 64-bit floats beside its .hdr.
static void BM_ImportJeolGeneric32MB(benchmark::State& state) {
    bench_folder set("jeol-generic");
    set.put("set.hdr", "x_curr_points 8192\ny_curr_points 256\nx_sweep 10 kHz\n");
    std::vector<uint64_t> values(static_cast<size_t>(FILE_BYTES / 8));
    for (size_t i = 0; i < values.size(); ++i) {
        const double v = varying(static_cast<int64_t>(i)) * 0.5;
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        values[i] = __builtin_bswap64(bits);
    }
    set.put("set.BIN", std::string(reinterpret_cast<const char*>(values.data()), values.size() * 8));
    run_import(state, set, "set.BIN", CODE_JEOL_GENERIC);
}
BENCHMARK(BM_ImportJeolGeneric32MB)->Unit(benchmark::kMillisecond);


// Bruker Aspect, plain 24-bit words: a 768-byte header, then 1365 rows of 4096 complex points.
static void BM_ImportAspect32MB(benchmark::State& state) {
    bench_folder set("aspect");
    constexpr int32_t td = 8192;
    std::string bytes(size_t(FILE_BYTES / 3 * 3), '\0');
    auto put_word = [&bytes](int64_t n, int32_t v) {
        bytes[size_t(3 * n)] = char(v >> 16 & 0xFF);
        bytes[size_t(3 * n + 1)] = char(v >> 8 & 0xFF);
        bytes[size_t(3 * n + 2)] = char(v & 0xFF);
    };
    for (int64_t n = 256; n < FILE_BYTES / 3; ++n) put_word(n, varying(n) * 40);
    put_word(0, 0x4784F5);
    put_word(1, 1);
    put_word(40, td);
    put_word(43, td);
    put_word(79, 0xFFFF);
    set.put("set.fid", bytes);
    run_import(state, set, "set.fid", CODE_BRUKERASPECT);
}
BENCHMARK(BM_ImportAspect32MB)->Unit(benchmark::kMillisecond);

// Nicolet NT TMON in the instruments' packing: a 512-word header, then 2^24 words (40 MB, the
// size detection knows as TMON), 2048 rows of 4096 complex points (8192 words, a multiple of 512
// read block by block).
static void BM_ImportNicolet40MB(benchmark::State& state) {
    bench_folder set("nicolet");
    const int64_t words = 512 + (int64_t{1} << 24);
    std::vector<int32_t> w(static_cast<size_t>(words));
    for (int64_t n = 512; n < words; ++n) w[size_t(n)] = varying(n) * 5;
    auto value = [&w](int n, double v) {  // a 30-bit fraction and a power of two
        int e;
        const auto f = static_cast<int64_t>(std::llround(std::frexp(v, &e) * (1 << 29)));
        w[size_t(n)] = static_cast<int32_t>(f >> 10);
        w[size_t(n + 1)] = e * 1024 + static_cast<int32_t>(f & 1023);
    };
    std::fill(w.begin(), w.begin() + 512, 0);
    w[0] = 11378;
    w[9] = 0xFFFF;  // complex
    value(324, 1000);
    value(326, 4099000);  // 4099 dwell times of 1 ms: 4096 points
    value(330, 400.13);
    std::string bytes;
    bytes.reserve(size_t(FILE_BYTES));
    for (size_t k = 0; k + 1 < w.size(); k += 2) {
        const uint64_t pair = uint64_t(static_cast<uint32_t>(w[k]) & 0xFFFFF) << 20 | (static_cast<uint32_t>(w[k + 1]) & 0xFFFFF);
        for (int b = 4; b >= 0; --b) bytes.push_back(static_cast<char>(pair >> (8 * b) & 0xFF));
    }
    set.put("set.dat", bytes);
    run_import(state, set, "set.dat", CODE_NTTMON, static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ImportNicolet40MB)->Unit(benchmark::kMillisecond);

namespace {

// `n` varying floats stored big-endian (or little-endian).
std::string float_bytes(int64_t n, bool big_endian) {
    std::string bytes(static_cast<size_t>(4 * n), '\0');
    for (int64_t i = 0; i < n; ++i) {
        uint32_t w;
        const float v = static_cast<float>(varying(i)) * 0.25f;
        std::memcpy(&w, &v, 4);
        if (big_endian) w = __builtin_bswap32(w);
        std::memcpy(bytes.data() + 4 * i, &w, 4);
    }
    return bytes;
}

}  // namespace

// GE Omega one-file export: the header lines, BEGIN DATA, then 512 rows of 8192 complex points.
static void BM_ImportOmegaOneFile32MB(benchmark::State& state) {
    bench_folder set("omega");
    set.put("set.dat", "block_size = 1024\ngroupnum 1\ndim0 = 8192\ndim1 = 512\nBEGIN DATA\n" +
                           float_bytes(FILE_BYTES / 4, true));
    run_import(state, set, "set.dat", CODE_OMEGA_ONE_FILE);
}
BENCHMARK(BM_ImportOmegaOneFile32MB)->Unit(benchmark::kMillisecond);

// Tecmag NT: the 1056-byte header, 512 rows of 8192 complex points, the second block.
static void BM_ImportTecmag32MB(benchmark::State& state) {
    bench_folder set("tecmag");
    std::string header(1056, '\0');
    header.replace(8, 4, "TMAG");
    const int32_t counts[4] = {8192, 512, 1, 1};
    std::memcpy(header.data() + 36, counts, sizeof counts);
    std::string block(2080, '\0');
    set.put("set.tnt", header + float_bytes(FILE_BYTES / 4, false) + block);
    run_import(state, set, "set.tnt", CODE_NTNMR);
}
BENCHMARK(BM_ImportTecmag32MB)->Unit(benchmark::kMillisecond);

// MacFID with a MacBinary header: 512 rows of 8192 complex points.
static void BM_ImportMacFid32MB(benchmark::State& state) {
    bench_folder set("macfid");
    std::string mac(128, '\0');
    mac.replace(65, 8, "TDATMFID");
    std::string header(2048, '\0');
    auto be32 = [&header](size_t at, uint32_t v) {
        v = __builtin_bswap32(v);
        std::memcpy(header.data() + at, &v, 4);
    };
    be32(0, 512);
    be32(50, 8192);
    set.put("set.fid", mac + header + float_bytes(FILE_BYTES / 4, true));
    run_import(state, set, "set.fid", CODE_MACFID1);
}
BENCHMARK(BM_ImportMacFid32MB)->Unit(benchmark::kMillisecond);
