// Whole imports of the largest forms of the clinical spectroscopy formats: detection, parameters,
// samples into the scratch files and the native file written by the output stage (warm cache).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "import/import_formats.h"
#include "support/import_bench.h"

namespace {

template <class T>
std::string ramp(size_t n) {
    std::vector<T> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<T>((i * 31) % 20001) - static_cast<T>(10000);
    return std::string(reinterpret_cast<const char*>(v.data()), n * sizeof(T));
}

}  // namespace

// An RDA file of 64 rows of 32768 points of two doubles (32 MB of samples).
static void BM_ImportRda32MB(benchmark::State& state) {
    bench_folder folder("rda");
    const std::string header =
        ">>> Begin of header <<<\r\nDwellTime: 833\r\nMRFrequency: 123.2\r\nVectorSize: 32768\r\n"
        "AcquisitionNumber: 64\r\n>>> End of header <<<\r\n";
    folder.put("set.rda", header + ramp<double>(size_t{64} * 32768 * 2));
    run_import(state, folder, "set.rda", CODE_SIEMENS_RDA, int64_t{64} * 32768 * 16);
}
BENCHMARK(BM_ImportRda32MB)->Unit(benchmark::kMillisecond);

namespace {

std::string tag_le(uint16_t group, uint16_t element, const std::string& value) {
    std::string b(8, '\0');
    const int32_t n = static_cast<int32_t>(value.size());
    std::memcpy(b.data(), &group, 2);
    std::memcpy(b.data() + 2, &element, 2);
    std::memcpy(b.data() + 4, &n, 4);
    return b + value;
}

std::string tag_be(uint16_t group, uint16_t element, const std::string& value) {
    const unsigned char head[8] = {
        static_cast<unsigned char>(group >> 8),         static_cast<unsigned char>(group),
        static_cast<unsigned char>(element >> 8),       static_cast<unsigned char>(element),
        static_cast<unsigned char>(value.size() >> 24), static_cast<unsigned char>(value.size() >> 16),
        static_cast<unsigned char>(value.size() >> 8),  static_cast<unsigned char>(value.size())};
    return std::string(reinterpret_cast<const char*>(head), 8) + value;
}

}  // namespace

// A Philips MR file of 1024 rows of 4096 points of two floats (32 MB of samples).
static void BM_ImportPhilipsMr32MB(benchmark::State& state) {
    bench_folder folder("philips-mr");
    const std::string samples = std::string(6, '\0') + ramp<float>(size_t{1024} * 4096 * 2);
    folder.put("set.spc", tag_le(0x0008, 0x0010, "ACR-NEMA 2.0") + tag_le(0x0019, 0x1084, "1024") +
                              tag_le(0x0019, 0x1085, "4096") + tag_le(0x8201, 0x1001, samples));
    run_import(state, folder, "set.spc", CODE_PHILIP_MR, int64_t{1024} * 4096 * 8);
}
BENCHMARK(BM_ImportPhilipsMr32MB)->Unit(benchmark::kMillisecond);

// An Elscint file of 1024 rows of 8192 points of two 16-bit integers (32 MB of samples).
static void BM_ImportElscint32MB(benchmark::State& state) {
    bench_folder folder("elscint");
    const std::string rows("\x04\x00", 2);
    folder.put("set.dat", tag_be(0x0018, 0x0084, "63.86") + tag_be(0x0018, 0x0095, "1000") +
                              tag_be(0x0207, 0x1016, rows) +
                              tag_be(0x72FF, 0x1041, ramp<int16_t>(size_t{1024} * 8192 * 2)));
    run_import(state, folder, "set.dat", CODE_ELCINT, int64_t{1024} * 8192 * 4);
}
BENCHMARK(BM_ImportElscint32MB)->Unit(benchmark::kMillisecond);

// A GE Medical Systems version 9 file of 1024 rows of 4096 points of two 32-bit integers (32 MB).
static void BM_ImportGeMedical32MB(benchmark::State& state) {
    bench_folder folder("gems");
    std::string header(61464, '\0');
    const float version = 9.0f;
    const int16_t rows = 1024, size = 4;
    const uint16_t points = 4096;
    std::memcpy(header.data(), &version, 4);
    header.replace(34, 10, "GE_MED_NMR");
    std::memcpy(header.data() + 74, &rows, 2);
    std::memcpy(header.data() + 80, &points, 2);
    std::memcpy(header.data() + 82, &size, 2);
    folder.put("set.7", header + ramp<int32_t>(size_t{1025} * 4096 * 2));
    run_import(state, folder, "set.7", CODE_GEMS, int64_t{1024} * 4096 * 8);
}
BENCHMARK(BM_ImportGeMedical32MB)->Unit(benchmark::kMillisecond);

// A Philips2 parameter file and a .sdat of 1024 rows of 4096 points of two VAX floats (32 MB).
static void BM_ImportPhilips2_32MB(benchmark::State& state) {
    bench_folder folder("philips2");
    folder.put("set.spar", "!-----\r\n! Philips\r\n! GYROSCAN\r\nsamples : 4096\r\nrows : 1024\r\n");
    folder.put("set.sdat", ramp<int32_t>(size_t{1024} * 4096 * 2));
    run_import(state, folder, "set.spar", CODE_PHILIPS2, int64_t{1024} * 4096 * 8);
}
BENCHMARK(BM_ImportPhilips2_32MB)->Unit(benchmark::kMillisecond);

// A DDF .raw of 1024 x 8192 points of two 16-bit integers (32 MB) and its descriptor.
static void BM_ImportDdfRaw32MB(benchmark::State& state) {
    bench_folder folder("ddf");
    folder.put(
        "set.ddf",
        "version 3\r\nDATA DESCRIPTOR FILE\r\nDIM: 1\r\nnpts: 8192 a b 250\r\nDIM: 2\r\nnpts: 1024\r\n");
    folder.put("set.raw", ramp<int16_t>(size_t{1024} * 8192 * 2));
    run_import(state, folder, "set.raw", CODE_DDF_RAW, int64_t{1024} * 8192 * 4);
}
BENCHMARK(BM_ImportDdfRaw32MB)->Unit(benchmark::kMillisecond);
