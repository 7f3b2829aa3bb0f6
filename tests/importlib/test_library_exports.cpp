// The built library as a host program meets it: opened with dlopen, its entry points looked up by
// name, converting real files; and the program beside it, which does not use it.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "data/file.h"
#include "data/units.h"
#include "import/native_fixture.h"
#include "import/test_bruker_fixture.h"
#include "library_fixture.h"
#include "program_import.h"
#include "support/decimal_comma.h"

namespace fs = std::filesystem;
using kavo_test::read_file_bytes;
using kavo_test::type3_points;
using kavo_test::write_file_bytes;
using points = std::vector<std::complex<float>>;

namespace {

// The output of a command, or empty when it could not be run.
std::string command_output(const std::string& command) {
    std::string out;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

// The names in the third column of `nm` lines.
std::set<std::string> symbol_names(const std::string& listing) {
    std::set<std::string> names;
    size_t start = 0;
    while (start < listing.size()) {
        size_t end = listing.find('\n', start);
        if (end == std::string::npos) end = listing.size();
        const std::string line = listing.substr(start, end - start);
        const size_t last = line.rfind(' ');
        if (last != std::string::npos && line.size() > 2) names.insert(line.substr(last + 1));
        start = end + 1;
    }
    return names;
}

class LoadedLibrary : public kavo_test::LibraryTest {
   protected:
    void SetUp() override {
        LibraryTest::SetUp();
        std::string why;
        library_ = kavo_test::loaded_library(&why);
        ASSERT_NE(library_, nullptr) << MORVEX_LIBRARY << ": " << why;
        // The library's settings outlive a test: each starts from the values at load.
        library_->ask_no_questions(0);
        library_->invert_ri(0);
    }
    kavo_test::conversion convert(const std::string& input, const std::string& output, const char* keyword,
                                  int16_t no_questions = 0) {
        return LibraryTest::convert(*library_, input, output, keyword, no_questions);
    }
    const kavo_test::library_entries* library_ = nullptr;
};

TEST(LibraryFile, ExportsItsThreeEntryPointsAndNothingElse) {
    const std::string listing = command_output(std::string("nm -D --defined-only ") + MORVEX_LIBRARY);
    ASSERT_FALSE(listing.empty());
    EXPECT_EQ(symbol_names(listing),
              (std::set<std::string>{"cdff_main", "set_ImportAskNoQuestions", "set_bRI"}))
        << listing;
}

TEST(LibraryFile, ProgramNeitherLinksNorExportsIt) {
    const std::string needed = command_output(std::string("readelf -d ") + KAVO_PROGRAM);
    ASSERT_NE(needed.find("NEEDED"), std::string::npos);
    EXPECT_EQ(needed.find("Morvex"), std::string::npos) << needed;
    const auto names = symbol_names(command_output(std::string("nm -D --defined-only ") + KAVO_PROGRAM));
    for (const char* entry : {"cdff_main", "set_ImportAskNoQuestions", "set_bRI"})
        EXPECT_EQ(names.count(entry), 0u);
}

TEST_F(LoadedLibrary, SettersStoreAndReturnTheirValue) {
    for (int16_t value : {5, -1, 0}) {
        EXPECT_EQ(library_->invert_ri(value), value);
        EXPECT_EQ(library_->ask_no_questions(value), value);
    }
}

// A JCAMP file named by its keyword: the result code, the start text, the full path handed back,
// the library's header with the data on a 4-byte boundary; the program reads the file back with
// the same points as its own import of the JCAMP file gives.
TEST_F(LoadedLibrary, ConvertsAJcampFileNamedByItsKeyword) {
    write_file_bytes(path("spectrum.dx"), kavo_test::small_jcamp());
    const auto result = convert("spectrum.dx", "out/spectrum.cdf", "jcamp");
    ASSERT_EQ(result.code, 67) << result.message << result.err;
    const std::string full = path("spectrum.dx");
    EXPECT_EQ(result.message, "Starting translation for " + full + " of JCAMP type.");
    EXPECT_EQ(result.in_path, full);
    EXPECT_FALSE(scratch_left());

    const std::string file = read_file_bytes(path("out/spectrum.cdf"));
    for (const char* line : {"##TITLE= ", "##SPECTROMETER/DATA SYSTEM= JCAMP\r\n",
                             "##ORIGIN= KAVO NATIVE (RI)\r\n", "##BINARY(8)=64,IEEE32L"})
        EXPECT_NE(file.find(line), std::string::npos) << line;
    const size_t data = file.find('\x1A', file.find("IEEE32L")) + 1;
    EXPECT_EQ(data % 4, 0u);
    EXPECT_EQ(file.size() - data, 64u);

    const auto program = kavo_test::import_with_program(full, path("out/program.cdf"), temp_path(), "JCAMP");
    ASSERT_NE(program.code, 0) << program.message;
    const points expected = type3_points(read_file_bytes(program.out_path));
    ASSERT_EQ(expected.size(), 8u);
    EXPECT_EQ(type3_points(file), expected);
    ASSERT_TRUE(FileRead(nullptr, path("out/spectrum.cdf").c_str()));
    ASSERT_EQ(headerA.points[0], 8);
    EXPECT_EQ(points(show.cvNMRdata, show.cvNMRdata + 8), expected);
    // The observe frequency divides the spectrum's abscissa in Hz: it is the frequency of 0 ppm.
    EXPECT_NEAR(reference_frequency(headerA, 0), 400.25, 4e-5);
}

// A header number is its whole token, in the library as in the program: a frequency of
// "40Q.112" is none (not 40 MHz), and the conversion says which file gave it and what stands in.
TEST_F(LoadedLibrary, ADamagedHeaderNumberIsNamedNotTakenByItsDigits) {
    std::string text = kavo_test::small_jcamp();
    const std::string good = "##.OBSERVE FREQUENCY= 400.25";
    text.replace(text.find(good), good.size(), "##.OBSERVE FREQUENCY= 40Q.112");
    write_file_bytes(path("damaged.dx"), text);
    const auto result = convert("damaged.dx", "out/damaged.cdf", "jcamp", 1);
    ASSERT_EQ(result.code, 67) << result.message << result.err;
    EXPECT_NE(
        result.err.find(path("damaged.dx") + "\ngives no usable spectrometer frequency (it reads nan MHz)"),
        std::string::npos)
        << result.err;
    ASSERT_TRUE(FileRead(nullptr, path("out/damaged.cdf").c_str()));
    EXPECT_EQ(headerA.frequency[0], 1.0f) << "the stand-in the warning names, not 40";
}

// A translator that refuses its file gives its own reason, the same in the program (its last box,
// which the import command reports) and in the library's message (cut to the room the host's
// buffer has): a file not of the format its keyword names, a compressed table that would expand
// past what its file's size can hold, a header that gives no points.
TEST_F(LoadedLibrary, RefusalsGiveTheTranslatorsOwnReasonInProgramAndLibrary) {
    std::string dup = "##TITLE= t\r\n##JCAMP-DX= 5.01\r\n";
    for (int k = 0; k < 16; ++k) dup += "$$ " + std::to_string(k) + "\r\n";
    dup +=
        "##FIRSTX= 0\r\n##LASTX= 1\r\n##NPOINTS= 200000000\r\n##XYDATA= "
        "(X++(Y..Y))\r\n0A1S199999999\r\n##END=\r\n";
    const struct {
        const char* name;
        const char* keyword;
        std::string bytes, reason;  // the reason without the path
    } cases[] = {
        {"a text file named as a GE Omega one-file export", "OMEGA_ONE_FILE", "some notes\nof no format\n",
         "\nis no GE Omega one-file export: no block_size and groupnum lines open it.\n\nError in OMEGAParm "
         "Module"},
        {"a GE Omega header without its samples", "OMEGA_ONE_FILE", "block_size 1\ngroupnum 1\ndim0 4\n",
         "\nis no GE Omega one-file export: no BEGIN DATA line ends its header.\n\nError in OMEGAParm "
         "Module"},
        {"a DUP count past the file's bound", "JCAMP", dup,
         "A DUP count takes the JCAMP data past 1048576 points, more than a file of " +
             std::to_string(dup.size()) +
             " bytes can hold\n(compressed text packs at most 64 points a byte; 1048576 points are read from "
             "a file of any size).\n\nError in JCAMP_Data Module"},
        {"an ATI file of no points", "ATI", "/C a\n/G 0 0\n/G 0 1\n",
         "The /G line of the file gives no number of points.\n\nError in ATI_Data Module"},
        {"an ASC file of words", "ASC", "some\nwords\nonly\n",
         "Most lines of this file hold no numbers: it is no file of ASCII columns.\n\nError in ASC_Data "
         "Module"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = path("refused.dat");
        write_file_bytes(input, c.bytes);
        const std::string reason = (c.reason[0] == '\n' ? input : "") + c.reason;
        kavo_test::services().reset();
        const auto program =
            kavo_test::import_with_program(input, path("out/program.cdf"), temp_path(), c.keyword);
        EXPECT_EQ(program.code, 0);
        ASSERT_FALSE(kavo_test::services().box_texts().empty());
        EXPECT_EQ(kavo_test::services().box_texts().back(), reason);
        const auto library = convert(input, "out/library.cdf", c.keyword, 1);
        EXPECT_EQ(library.code, 0);
        EXPECT_EQ(library.message, reason.substr(0, input.size() + 99));
        EXPECT_TRUE(library.err.ends_with(reason + "\n")) << library.err;
        EXPECT_TRUE(fs::is_empty(path("out")));
        EXPECT_FALSE(scratch_left());
    }
}

TEST_F(LoadedLibrary, RealJcampFidKeepsItsPointsAndKind) {
    KAVO_REQUIRE_TESTDATA();
    const std::string input = (kavo_test::testdata_dir() / "jcamp/aspirin-1h.fid.dx").string();
    const auto result = convert(input, path("out/aspirin.cdf"), "JCAMP");
    ASSERT_EQ(result.code, 67) << result.message << result.err;
    const auto program = kavo_test::import_with_program(input, path("out/program.cdf"), temp_path(), "JCAMP");
    ASSERT_NE(program.code, 0) << program.message;
    const points converted = type3_points(read_file_bytes(path("out/aspirin.cdf")));
    EXPECT_EQ(converted.size(), 8192u);
    EXPECT_EQ(converted, type3_points(read_file_bytes(program.out_path)));
    ASSERT_TRUE(FileRead(nullptr, path("out/aspirin.cdf").c_str()));
    EXPECT_EQ(headerA.points[0], 8192);
    EXPECT_EQ(headerA.domain[0], 0);
}

// A host that runs in a locale with a decimal comma gets the numbers of the foreign file read and
// written with their point.
TEST_F(LoadedLibrary, NumbersKeepTheirPointInTheHostsLocale) {
    write_file_bytes(path("spectrum.dx"), kavo_test::small_jcamp());
    if (!kavo_test::use_decimal_comma_locale(path("locales")))
        GTEST_SKIP() << "no locale with a decimal comma available";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    const auto result = convert("spectrum.dx", "out/x.cdf", "JCAMP");
    kavo_test::restore_c_locale();
    EXPECT_STREQ(probe, "1,5");  // the locale really has a decimal comma
    ASSERT_EQ(result.code, 67) << result.message << result.err;
    const std::string file = read_file_bytes(path("out/x.cdf"));
    // The carrier lies the offset (a few hundred Hz) above the 400.25 MHz of 0 ppm.
    EXPECT_NE(file.find("##.OBSERVE FREQUENCY= 400.250"), std::string::npos);
}

// Experiments kept in folders, given without a keyword: the library finds the family from the
// files beside the data, names the output after the experiment as the program does, and writes the
// same points as the program's own import of the file.
TEST_F(LoadedLibrary, ExperimentFoldersAreDetectedNamedAndTranslatedAsTheProgramDoes) {
    KAVO_REQUIRE_TESTDATA();
    const fs::path varian = kavo_test::testdata_dir() / "varian/cheminfo-1H.fid";
    fs::create_directories(path("exp1.fid"));
    for (const char* name : {"fid", "procpar", "text"})
        fs::copy_file(varian / name, path("exp1.fid") + "/" + name);
    fs::create_directories(path("set/1"));
    write_file_bytes(path("set/1/acqus"),
                     kavo_test::bruker_params(kavo_test::UNIX_TITLE,
                                              {kavo_test::param("TD", "8"), kavo_test::param("SW_h", "5000"),
                                               kavo_test::param("SFO1", "400.1")}));
    write_file_bytes(path("set/1/fid"), kavo_test::sample_words({1, 2, 3, -4, -5, 6, 7, 8}));
    struct row {
        std::string input;
        int16_t code;
        std::string output;  // the output's name; empty: the one the program gives
        size_t points;
    };
    const row rows[] = {
        {path("exp1.fid/fid"), 22, "$exp1.fid", 16384},
        {path("set/1/fid"), 23, "$set", 4},
        // XWinNMR parameter files: the translator names the output itself.
        {(kavo_test::testdata_dir() / "bruker/aspirin-1h/1/fid").string(), 68, "", 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.input);
        const auto result = convert(r.input, "out/given.cdf", "");
        ASSERT_EQ(result.code, r.code) << result.message << result.err;
        EXPECT_EQ(fs::path(result.out_path).parent_path(), fs::path(path("out")));
        const points converted = type3_points(read_file_bytes(result.out_path));
        if (r.points) {
            EXPECT_EQ(converted.size(), r.points);
        }
        fs::remove(result.out_path);  // the program's import goes to the same name
        const auto program =
            kavo_test::import_with_program(r.input, path("out/program.cdf"), temp_path(), "");
        ASSERT_NE(program.code, 0) << program.message;
        EXPECT_EQ(fs::path(result.out_path).filename(),
                  r.output.empty() ? fs::path(program.out_path).filename() : fs::path(r.output));
        EXPECT_EQ(converted, type3_points(read_file_bytes(program.out_path)));
        EXPECT_FALSE(scratch_left());
    }
}

// The type-3 header of a native file as its "##" lines: the label (up to the equals sign) and the
// value without its blanks at either end; a line that is no label line (the rows of a list) goes
// with the label before it. The data begin after the Ctrl-Z that ends the header.
struct native_parts {
    std::map<std::string, std::string> labels;
    std::string data;
};

native_parts split_native_file(const std::string& file) {
    native_parts parts;
    const size_t end = file.find('\x1A');
    if (end == std::string::npos) return parts;
    parts.data = file.substr(end + 1);
    std::string label;
    size_t start = 0;
    while (start < end) {
        size_t line_end = file.find("\r\n", start);
        if (line_end == std::string::npos || line_end > end) line_end = end;
        const std::string line = file.substr(start, line_end - start);
        start = line_end + 2;
        const size_t equals = line.find('=');
        if (line.rfind("##", 0) == 0 && equals != std::string::npos) {
            label = line.substr(0, equals);
            const size_t first = line.find_first_not_of(' ', equals + 1);
            const size_t last = line.find_last_not_of(' ');
            parts.labels[label] = first == std::string::npos ? "" : line.substr(first, last - first + 1);
        } else if (!label.empty() && line.rfind("$$", 0) != 0) {
            parts.labels[label] += "\n" + line;
        }
    }
    return parts;
}

std::vector<double> numbers_of(const std::string& list) {
    std::vector<double> numbers;
    std::string item;
    std::istringstream in(list);
    while (std::getline(in, item, ',')) numbers.push_back(std::strtod(item.c_str(), nullptr));
    return numbers;
}

std::string list_of(const std::vector<double>& numbers, const char* format) {
    std::string text;
    char item[64];
    for (double n : numbers) {
        std::snprintf(item, sizeof item, format, n);
        text += (text.empty() ? "" : ", ") + std::string(item);
    }
    return text;
}

// The library's header lines as the program writes the same record. The library writes its
// header from the record as the translator left it; the program's output stage first lifts every
// count below 1 to 1, and its header writer gives frequencies and sweep widths by their size, 0
// as 1 and a frequency above 1,000,000 (Hz) in MHz. The program counts the rows of a set whose
// process type reads them two to a pair (which the library's header does not carry) in pairs.
void as_the_program_writes(std::map<std::string, std::string>& labels, bool rows_in_pairs) {
    std::vector<double> points = numbers_of(labels["##$POINTS"]);
    for (double& p : points) p = std::max(p, 1.0);
    if (rows_in_pairs && points.size() > 1) points[1] /= 2;
    labels["##$POINTS"] = list_of(points, "%.0f");
    if (rows_in_pairs) {
        std::vector<double> dims = numbers_of(labels["##VAR_DIM"]);
        if (dims.size() == 4) dims[3] /= 2;
        labels["##VAR_DIM"] = list_of(dims, "%.0f");
    }
    for (const char* label : {"##$FREQUENCY", "##$SWEEP_WIDTH"}) {
        std::vector<double> values = numbers_of(labels[label]);
        for (double& v : values) {
            const float f = std::fabs(static_cast<float>(v));
            v = f == 0.0f ? 1.0 : std::string(label) == "##$FREQUENCY" && f > 1.0e6f ? f / 1.0e6 : f;
        }
        labels[label] = list_of(values, "%f");
    }
}

// Every set of the shared sample data that both the library and the program translate gives the
// same native file from both: the same name, the same samples bit for bit, and the same value on
// every header line the library writes, but for these, where the two writers differ by design:
// the library's header gives the record as the translator left it (see as_the_program_writes)
// and always the uncompressed "##VAR_FORM= AFFN, AFFN, AFFN, AFFN" line; the lines that only the
// program writes are not compared. (The JEOL Delta and clinical sets are the program's alone: the
// library has no such formats.)
TEST_F(LoadedLibrary, EverySharedSampleSetGivesTheProgramsNativeFile) {
    KAVO_REQUIRE_TESTDATA();
    const char* const sets[] = {
        "bruker/aspirin-1h/1/fid",
        "bruker/aspirin-1h-processed/1/pdata/1/1r",
        "bruker/coffee/20/fid",
        "bruker/coffee/20/pdata/1/1r",
        "bruker/coffee/23/ser",
        "bruker/coffee/99999/fid",
        "bruker/cyclosporin_1h/cyclosporin_1h/1/fid",
        "bruker/cyclosporin_1h/cyclosporin_1h/1/pdata/1/1r",
        "bruker/cyclosporin_cosy/cyclosporin_cosy/1/ser",
        "bruker/cyclosporin_cosy/cyclosporin_cosy/1/pdata/1/2rr",
        "bruker/inversionRecovery2D/inversionRecovery2D/1/ser",
        "bruker/inversionRecovery2D/inversionRecovery2D/1/pdata/1/2rr",
        "bruker/naphtoicAcid-1h/1/fid",
        "bruker/nmrpy-bruker1/1/fid",
        "varian/cheminfo-1H.fid/fid",
        "varian/cheminfo-13C.fid/fid",
        "varian/cheminfo-2-Ketobutyric_acid_noesy.fid/fid",
        "varian/cheminfo-gDQCOSY.fid/fid",
        "varian/nmrpy-test1.fid/fid",
        "varian/nmrpy-test2.fid/fid",
        "jcamp/aspirin-1h.dx",
        "jcamp/aspirin-1h.fid.dx",
        "jcamp/bruker-fid-ft-link.jdx",
        "jcamp/cmdconv-isobutanol-1h.jdx",
        "jcamp/compression-difdup.dx",
        "jcamp/compression-fix.dx",
        "jcamp/compression-packed.dx",
        "jcamp/compression-squeezed.dx",
        "jcamp/ethylvinylether-1h.jdx",
        "jcamp/jeol-1h.dx",
        "jcamp/nanalysis-1h.jdx",
        "spc/cheminfo-NMR_FID.SPC",
        "spc/cheminfo-NMR_SPC.SPC",
        "spc/cheminfo-4d_map.spc",
        "spc/cheminfo-Ft-ir.spc",
        "spc/cheminfo-m_evenz.spc",
        "spc/cheminfo-m_ordz.spc",
        "spc/cheminfo-s_evenx.spc",
    };
    int n = 0;
    for (const char* set : sets) {
        const std::string input = (kavo_test::testdata_dir() / set).string();
        SCOPED_TRACE(input);
        const std::string library_folder = "library" + std::to_string(n),
                          program_folder = "program" + std::to_string(n);
        ++n;
        fs::create_directories(path(library_folder));
        fs::create_directories(path(program_folder));
        const auto result = convert(input, library_folder + "/given.cdf", "");
        ASSERT_NE(result.code, 0) << result.message << result.err;
        const auto program =
            kavo_test::import_with_program(input, path(program_folder + "/given.cdf"), temp_path(), "");
        ASSERT_NE(program.code, 0) << program.message;
        EXPECT_EQ(fs::path(result.out_path).filename(), fs::path(program.out_path).filename());

        native_parts library = split_native_file(read_file_bytes(result.out_path));
        const native_parts written = split_native_file(read_file_bytes(program.out_path));
        ASSERT_FALSE(library.labels.empty());
        EXPECT_TRUE(library.data == written.data) << "the samples differ";
        const std::string type =
            written.labels.count("##$PROCESSTYPE") ? written.labels.at("##$PROCESSTYPE") : "";
        const bool rows_in_pairs = type == "2D_HYPERCOMPLEX" || type == "2D_TPPI" ||
                                   type == "2D_ECHOANTIECHO" || type == "2D_STATESTPPI";
        as_the_program_writes(library.labels, rows_in_pairs);
        library.labels.erase("##VAR_FORM");
        for (const auto& [label, value] : library.labels) {
            const auto found = written.labels.find(label);
            ASSERT_NE(found, written.labels.end()) << label << " is not in the program's header";
            EXPECT_EQ(value, found->second) << label;
        }
    }
}

// Varian fids of every kind of value and of every way a file ends early: the program takes their
// traces straight into the rows it hands to the data set, the library through its scratch files,
// and both write the same samples, bit for bit. Values beyond what a data
// set holds (not a number, infinite, the largest float) and rows in pairs are among them.
TEST_F(LoadedLibrary, VarianTracesTakenAsRowsGiveTheSamplesOfTheScratchFiles) {
    const auto be16 = [](int v) {
        const auto u = static_cast<uint16_t>(v);
        return std::string{static_cast<char>(u >> 8), static_cast<char>(u & 0xff)};
    };
    const auto be32 = [&](uint32_t v) { return be16(int(v >> 16)) + be16(int(v & 0xffff)); };
    const auto value_bytes = [&](const std::vector<float>& values, int bytes, bool floating) {
        std::string b;
        for (float v : values)
            b += floating     ? be32(std::bit_cast<uint32_t>(v))
                 : bytes == 2 ? be16(int(v))
                              : be32(static_cast<uint32_t>(static_cast<int32_t>(v)));
        return b;
    };
    // `blocks` blocks of `traces` traces of `values` values from `next`, cut to `cut` bytes (0: whole).
    const auto fid = [&](int blocks, int traces, int values, int bytes, int16_t status, size_t cut,
                         float first) {
        std::string f = be32(blocks) + be32(traces) + be32(values) + be32(bytes) + be32(values * bytes) +
                        be32(traces * values * bytes + 28) + be16(0) + be16(status) + be32(1);
        float v = first;
        for (int b = 0; b < blocks; ++b) {
            f += be16(1) + be16(status) + be16(b + 1) + be16(0) + be32(16) + be32(0) + be32(0) + be32(0) +
                 be32(0);
            std::vector<float> trace;
            for (int i = 0; i < traces * values; ++i, v = -(v + 1.5f)) trace.push_back(v);
            f += value_bytes(trace, bytes, status & 0x8);
        }
        if (cut) f.resize(cut);
        return f;
    };
    const auto entry = [](const std::string& name, const std::string& value) {
        return name + " 1 1 1e+18 -1e+18 0 2 1 0 1 64\n1 " + value + "\n0\n";
    };
    const std::string plain = entry("sfrq", "599.8") + entry("dfrq", "150.8") + entry("sw", "6000") +
                              entry("sw1", "2000") + entry("ni", "2"),
                      paired = plain + "array 1 2 1e+18 -1e+18 0 2 1 0 1 64\n1 \"phase\"\n0\n" +
                               "phase 1 1 1e+18 -1e+18 0 2 1 0 1 64\n2 1 2\n0\n";
    // The values a data set cannot hold, among ordinary ones: the first trace's first points.
    std::string beyond = fid(4, 1, 16, 4, 0xc9, 0, 3.25f);
    const float special[] = {NAN, INFINITY, -INFINITY, FLT_MAX, -FLT_MAX, 1e-40f};
    for (size_t i = 0; i < std::size(special); ++i)
        beyond.replace(32 + 28 + 4 * i, 4, be32(std::bit_cast<uint32_t>(special[i])));
    struct row {
        const char* name;
        std::string fid, procpar;
        const char* file = "fid";
    } rows[] = {
        {"floats, rows in pairs", fid(4, 1, 4096, 4, 0xc9, 0, 0.5f), paired},
        {"floats beyond a data set's values", beyond, paired},
        {"32-bit integers, two traces a block", fid(3, 2, 16, 4, 0x45, 0, 7), plain},
        {"16-bit integers", fid(4, 1, 16, 2, 0x41, 0, -9), paired},
        {"an odd count of values", fid(3, 1, 17, 4, 0x45, 0, 2), plain},
        {"a spectrum", fid(2, 1, 16, 4, 0x0b, 0, 1.25f), plain, "phasefile"},
        {"cut inside the third trace", fid(4, 1, 16, 4, 0xc9, 32 + 3 * (28 + 64) + 28 + 40, 1), plain},
        {"cut near the end of the first trace", fid(2, 1, 4096, 4, 0xc9, 32 + 28 + 4 * 4000, 1), plain},
        {"cut early in the first trace", fid(2, 1, 4096, 4, 0xc9, 32 + 28 + 4 * 10, 1), plain},
        {"more blocks said than written", fid(4, 1, 16, 4, 0xc9, 0, 1).replace(0, 4, be32(100000)), plain},
    };
    int n = 0;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string folder = "varian" + std::to_string(n++) + ".fid";
        fs::create_directories(path(folder));
        write_file_bytes(path(folder + "/" + r.file), r.fid);
        write_file_bytes(path(folder + "/procpar"), r.procpar);
        const std::string input = path(folder + "/" + r.file);
        fs::create_directories(path("library" + folder));
        fs::create_directories(path("program" + folder));
        const auto result = convert(input, "library" + folder + "/given.cdf", "");
        ASSERT_EQ(result.code, 22) << result.message << result.err;
        const auto program =
            kavo_test::import_with_program(input, path("program" + folder + "/given.cdf"), temp_path(), "");
        ASSERT_EQ(program.code, 22) << program.message;
        const std::string data = split_native_file(read_file_bytes(result.out_path)).data,
                          written = split_native_file(read_file_bytes(program.out_path)).data;
        EXPECT_FALSE(data.empty());
        EXPECT_TRUE(data == written) << "the samples differ: " << data.size() << " and " << written.size()
                                     << " bytes";
        EXPECT_FALSE(scratch_left());
    }
}

// The scratch files are made only once the input is open, and are gone after every call.
TEST_F(LoadedLibrary, ScratchFilesNeverOutliveACall) {
    write_file_bytes(path("spectrum.dx"), kavo_test::small_jcamp());
    EXPECT_EQ(convert("spectrum.dx", "out/a.cdf", "JCAMP").code, 67);
    EXPECT_FALSE(scratch_left());
    write_file_bytes(path("broken.dx"), "##TITLE= no JCAMP labels at all\r\n");
    EXPECT_EQ(convert("broken.dx", "out/b.cdf", "JCAMP").code, 0);
    EXPECT_FALSE(scratch_left());
    EXPECT_FALSE(fs::exists(path("out/b.cdf")));

    // With no temporary folder, reaching the scratch files would have said so instead.
    fs::remove_all(path("tmp"));
    const auto missing = convert("nothing.dx", "out/c.cdf", "JCAMP");
    EXPECT_EQ(missing.code, 0);
    EXPECT_EQ(missing.message,
              "Unable to open file pointer for " + path("nothing.dx") + ".\nNo such file or directory");
}

// The library asks before it replaces an output unless the call or the stored setting says not
// to; it cannot show the question, so the question ends the call without a message of its own.
TEST_F(LoadedLibrary, ExistingOutputIsReplacedOnlyWhenQuestionsAreOff) {
    write_file_bytes(path("spectrum.dx"), kavo_test::small_jcamp());
    struct row {
        int16_t no_questions, stored;
        bool replaced;
    };
    const row rows[] = {{0, 0, false}, {1, 0, true}, {0, 1, true}};
    for (const row& r : rows) {
        SCOPED_TRACE("no_questions " + std::to_string(r.no_questions) + " stored " +
                     std::to_string(r.stored));
        write_file_bytes(path("out/x.cdf"), "OLD");
        library_->ask_no_questions(r.stored);
        const auto result = convert("spectrum.dx", "out/x.cdf", "JCAMP", r.no_questions);
        EXPECT_EQ(result.code, r.replaced ? 67 : 0);
        EXPECT_EQ(read_file_bytes(path("out/x.cdf")) != "OLD", r.replaced);
        EXPECT_EQ(result.message, "Starting translation for " + path("spectrum.dx") + " of JCAMP type.");
        const std::string question =
            "Replace?: Target file name already exists: " + path("out/x.cdf") + "\nOverwrite?\n";
        EXPECT_EQ(result.err, r.replaced ? "" : question);
        EXPECT_FALSE(scratch_left());
    }
}

}  // namespace
