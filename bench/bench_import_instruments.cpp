// Whole imports of 32 MB files of the older instruments' formats, each in its largest form:
// detection, parameters, samples into the scratch files and the native file (warm cache).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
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
        const uint64_t pair = uint64_t(static_cast<uint32_t>(w[k]) & 0xFFFFF) << 20 |
                              (static_cast<uint32_t>(w[k + 1]) & 0xFFFFF);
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

namespace {

// A header image with values put at offsets, little-endian or big-endian.
class image {
   public:
    image(size_t n, bool big = false) : bytes_(n, '\0'), big_(big) {}
    template <class T>
    image& put(size_t at, T v) {
        std::string b(reinterpret_cast<const char*>(&v), sizeof v);
        if (big_) b.assign(b.rbegin(), b.rend());
        bytes_.replace(at, b.size(), b);
        return *this;
    }
    image& text(size_t at, const std::string& t) {
        bytes_.replace(at, t.size(), t);
        return *this;
    }
    const std::string& bytes() const { return bytes_; }

   private:
    std::string bytes_;
    bool big_;
};

// Writes `head` and then `sample_bytes` bytes of varied floats to `path`, block by block.
void write_with_head(const std::string& path, const std::string& head, int64_t sample_bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
    std::vector<uint32_t> block(1 << 16);
    for (int64_t done = 0; done < sample_bytes;) {
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = 0x3F000000u +
                       static_cast<uint32_t>((done / 4 + static_cast<int64_t>(i)) * 2654435761u % 0x800000);
        const int64_t n = std::min<int64_t>(static_cast<int64_t>(block.size()) * 4, sample_bytes - done);
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(n));
        done += n;
    }
}

}  // namespace

// JEOL Lambda 2D: 1024 rows of 4096 (imaginary, real) float pairs.
static void BM_ImportJeolLambda32MB(benchmark::State& state) {
    bench_folder set("lambda");
    image h(5632);
    h.text(0, "JEOLUSF001").put(1240, int32_t{4096}).put(1244, int32_t{1024}).put(1408, 5000.0f);
    write_with_head((set.root / "x.dat").string(), h.bytes(), FILE_BYTES);
    run_import(state, set, "x.dat", CODE_JEOL_LAMBDA);
}
BENCHMARK(BM_ImportJeolLambda32MB)->Unit(benchmark::kMillisecond);

// JEOL ALS version 2: a block of real parts and one of imaginary parts, 512 rows of 8192 values.
static void BM_ImportJeolAls32MB(benchmark::State& state) {
    bench_folder set("als");
    image h(2560);
    h.text(258, "WIN NMR VERSION").put(1386, int32_t{8192}).put(1422, int32_t{512}).put(1398, 5000.0f);
    write_with_head((set.root / "x.als").string(), h.bytes(), FILE_BYTES);
    run_import(state, set, "x.als", CODE_JEOL_ALS);
}
BENCHMARK(BM_ImportJeolAls32MB)->Unit(benchmark::kMillisecond);

// JEOL Alpha: VAX floats after the 16384-byte header, 1024 rows of 4096 pairs.
static void BM_ImportJeolAlphaVax32MB(benchmark::State& state) {
    bench_folder set("alpha");
    image h(16384);
    h.text(0, "NFT1DT01").put(72, int32_t{33}).put(512, int16_t{1}).put(516, int32_t{1});
    h.put(552, int32_t{4096}).put(556, int32_t{1024});
    write_with_head((set.root / "x.dat").string(), h.bytes(), FILE_BYTES);
    run_import(state, set, "x.dat", CODE_JEOL_ALPHA);
}
BENCHMARK(BM_ImportJeolAlphaVax32MB)->Unit(benchmark::kMillisecond);

// JEOL FXQ: 8M pairs of big-endian 16-bit integers scaled by 2^3, one row.
static void BM_ImportFxq32MB(benchmark::State& state) {
    bench_folder set("fxq");
    image h(256, true);
    h.put(0, int32_t{50369}).put(26, int16_t{3}).put(46, int16_t{27000});
    write_with_head((set.root / "x.fxq").string(), h.bytes(), FILE_BYTES);
    run_import(state, set, "x.fxq", CODE_FXQ);
}
BENCHMARK(BM_ImportFxq32MB)->Unit(benchmark::kMillisecond);

// JEOL Lambda 1D: one row of 4M pairs, the same 32 MB in a single row.
static void BM_ImportJeolLambda1D32MB(benchmark::State& state) {
    bench_folder set("lambda1d");
    image h(5632);
    h.text(0, "JEOLUSF001").put(1240, int32_t{4 << 20}).put(1244, int32_t{1}).put(1408, 5000.0f);
    write_with_head((set.root / "x.dat").string(), h.bytes(), FILE_BYTES);
    run_import(state, set, "x.dat", CODE_JEOL_LAMBDA);
}
BENCHMARK(BM_ImportJeolLambda1D32MB)->Unit(benchmark::kMillisecond);

// AII Felix: 1024 rows, each a count word and 4096 (real, imaginary) float pairs.
static void BM_ImportAiiFelix32MB(benchmark::State& state) {
    bench_folder set("aii");
    image h(1036);
    h.put(0, int32_t{0x04030201}).put(4, int32_t{257}).put(24, int32_t{3}).put(384, int32_t{4096});
    {
        std::ofstream out((set.root / "x.flx").string(), std::ios::binary);
        out.write(h.bytes().data(), static_cast<std::streamsize>(h.bytes().size()));
        std::vector<float> row(8192);
        const int32_t count = 8192;
        for (int r = 0; r < 1024; ++r) {
            for (size_t i = 0; i < row.size(); ++i)
                row[i] = static_cast<float>((r * 31 + static_cast<int>(i)) % 977);
            out.write(reinterpret_cast<const char*>(&count), 4);
            out.write(reinterpret_cast<const char*>(row.data()),
                      static_cast<std::streamsize>(row.size() * 4));
        }
    }
    run_import(state, set, "x.flx", CODE_FLXAII);
}
BENCHMARK(BM_ImportAiiFelix32MB)->Unit(benchmark::kMillisecond);

// IRIS Felix: one row of 4M big-endian float pairs.
static void BM_ImportIrisFelix32MB(benchmark::State& state) {
    bench_folder set("iris");
    image h(8, true);
    h.put(0, int32_t{0x00020004}).put(4, int32_t{4 << 20});
    write_with_head((set.root / "x.dat").string(), h.bytes(), FILE_BYTES);
    run_import(state, set, "x.dat", CODE_IRIS_FELIX);
}
BENCHMARK(BM_ImportIrisFelix32MB)->Unit(benchmark::kMillisecond);

// Azara: 2048 x 4096 real values in blocks of 64 x 16 beside the parameter file.
static void BM_ImportAzara32MB(benchmark::State& state) {
    bench_folder set("azara");
    std::ofstream((set.root / "set.par").string())
        << "! this file = set.par\nndim 2\nfile x.dat\ndim 1\nnpts 4096\nblock 64\n"
           "sw 5000\nsf 500\ndim 2\nnpts 2048\nblock 16\nsw 5000\nsf 500\n";
    write_with_head((set.root / "x.dat").string(), "", FILE_BYTES);
    run_import(state, set, "set.par", CODE_AZARA);
}
BENCHMARK(BM_ImportAzara32MB)->Unit(benchmark::kMillisecond);

// NMRi in VAX form: 1024 rows of 4096 reals and 4096 imaginary parts.
static void BM_ImportNmriVax32MB(benchmark::State& state) {
    bench_folder set("nmri");
    image h(2048);
    // VAX words as stored: 4096 points, 1.0 (mode), 300 MHz, 1024 rows.
    h.put(99 * 4, uint32_t{0x00004680}).put(106 * 4, uint32_t{0x00004080}).put(119 * 4, uint32_t{0x00004496});
    h.put(219 * 4, uint32_t{0x00004580});
    write_with_head((set.root / "x.dat").string(), h.bytes(), FILE_BYTES);
    run_import(state, set, "x.dat", CODE_NMRI);
}
BENCHMARK(BM_ImportNmriVax32MB)->Unit(benchmark::kMillisecond);

// Analogic: one row of 4M integer pairs beside its .ANM companion.
static void BM_ImportAnalogic32MB(benchmark::State& state) {
    bench_folder set("analogic");
    image h(256);
    h.text(1, "M").text(64, "ABCD").text(69, "LIVER");
    write_with_head((set.root / "x.spc").string(), h.bytes(), FILE_BYTES);
    std::ofstream((set.root / "x.ANM").string(), std::ios::binary) << std::string(2800, '\0');
    run_import(state, set, "x.spc", CODE_ANALOGIC);
}
BENCHMARK(BM_ImportAnalogic32MB)->Unit(benchmark::kMillisecond);

// LYBRICS: 2048 decays of 2048 words, reals then imaginary parts.
static void BM_ImportLybrics32MB(benchmark::State& state) {
    bench_folder set("lybrics");
    image f(2560);
    f.text(0, "KEYS")
        .text(4, "ACQK")
        .put(8, int32_t{2})
        .text(12, "DATK")
        .put(16, int32_t{5})
        .text(20, "ENDK");
    f.text(1024, "SI L").put(1028, int32_t{4096}).text(1032, "DSTL").put(1036, int32_t{32 | 2048});
    write_with_head((set.root / "x.lyb").string(), f.bytes(), FILE_BYTES);
    run_import(state, set, "x.lyb", CODE_LYBRICS);
}
BENCHMARK(BM_ImportLybrics32MB)->Unit(benchmark::kMillisecond);

// Process Control Technology: 32 MB of text, about 1.9M lines of one point each.
static void BM_ImportPct32MB(benchmark::State& state) {
    bench_folder set("pct");
    std::string head = "title\r\nzg\r\n";
    for (int n = 3; n <= 82; ++n) head += n == 67 ? "1900000\r\n" : n == 70 ? "195\r\n" : "1\r\n";
    {
        std::ofstream out((set.root / "x.pct").string(), std::ios::binary);
        out << head;
        char line[64];
        for (int i = 0; i < 1900000; ++i) {
            const int n = std::snprintf(line, sizeof line, "%d.%03d, %d.%03d\r\n", i % 9973, i % 1000,
                                        -(i % 7919), i % 997);
            out.write(line, n);
        }
    }
    run_import(state, set, "x.pct", CODE_PCT);
}
BENCHMARK(BM_ImportPct32MB)->Unit(benchmark::kMillisecond);

// SMIS: 1024 rows of 4096 float pairs (256 rows x multiplier 4) and a short tail.
static void BM_ImportSmis32MB(benchmark::State& state) {
    bench_folder set("smis");
    image h(512);
    h.put(0, int32_t{4096}).put(4, int32_t{256}).put(18, int16_t{21}).put(156, int32_t{4});
    write_with_head((set.root / "x.MRD").string(), h.bytes(), FILE_BYTES);
    std::ofstream((set.root / "x.MRD").string(), std::ios::binary | std::ios::app)
        << ":SAMPLE_PERIOD 1 200\r\n:END\r\n";
    run_import(state, set, "x.MRD", CODE_SMIS);
}
BENCHMARK(BM_ImportSmis32MB)->Unit(benchmark::kMillisecond);

// Hitachi R-1500: its only form, 4096 16-bit samples beside the .prm file.
static void BM_ImportHitachi(benchmark::State& state) {
    bench_folder set("hitachi");
    write_with_head((set.root / "x.dat").string(), "", 8192);
    std::ofstream((set.root / "x.prm").string(), std::ios::binary) << std::string(384, '\0');
    run_import(state, set, "x.dat", CODE_HITACHI, 8192);
}
BENCHMARK(BM_ImportHitachi)->Unit(benchmark::kMillisecond);

// Headers that lie: an 8 KB JEOL generic .BIN whose .hdr declares 200M points keeps the 1024 it
// holds; an Azara file declaring 200M points beside a data file of one block is refused. Each
// finishes at once, with no output of the declared size made.
static void BM_ImportJeolGenericLyingHeader(benchmark::State& state) {
    bench_folder set("jeol-generic-lying");
    set.put("set.hdr", "x_curr_points 200000000\nx_sweep 10 kHz\n");
    set.put("set.BIN", std::string(8192, '\x3F'));
    run_import(state, set, "set.BIN", CODE_JEOL_GENERIC, 8192);
}
BENCHMARK(BM_ImportJeolGenericLyingHeader)->Unit(benchmark::kMillisecond);

static void BM_ImportAzaraLyingHeader(benchmark::State& state) {
    bench_folder set("azara-lying");
    std::ofstream((set.root / "set.par").string())
        << "! this file = set.par\nndim 1\nfile x.dat\ndim 1\nnpts 200000000\nblock 64\nsw 5000\nsf 500\n";
    set.put("x.dat", std::string(64 * 4, '\0'));
    run_import(state, set, "set.par", 0, 256);
}
BENCHMARK(BM_ImportAzaraLyingHeader)->Unit(benchmark::kMillisecond);
