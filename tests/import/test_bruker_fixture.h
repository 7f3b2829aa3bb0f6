// Builders of small Bruker data sets for the import tests: text parameter files, X32 record
// files and sample files, written into the test's folder, and a fixture that imports them through
// the driver and reads the native file back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/tranauto.h"
#include "native_fixture.h"
#include "support/recording_services.h"
#include "support/temp_dir.h"

namespace kavo_test {

inline const std::string TOPSPIN_21 = "##TITLE= Parameter file, TOPSPIN\t\tVersion 2.1";
inline const std::string XWIN_35 = "##TITLE= Parameter file, XWIN-NMR\t\tVersion 3.5";
// A title the XWinNMR and TopSpin version check does not know: the set is left to the Unix reader.
inline const std::string UNIX_TITLE = "##TITLE= Parameter file, UXNMR";

// "##$key= value".
inline std::string param(const std::string& key, const std::string& value) {
    return "##$" + key + "= " + value;
}

// A text parameter file: the title line, the given lines, "##END=", with CR LF line ends.
inline std::string bruker_params(const std::string& title, const std::vector<std::string>& lines) {
    std::string text = title + "\r\n";
    for (const auto& line : lines) text += line + "\r\n";
    return text + "##END=\r\n";
}

// The acqus lines of a TopSpin 1H experiment as the instrument writes them (both widths, a
// digital filter with its stored delay, the nucleus in ##$NUC1 beside ##$NUCLEUS <off>); with
// `second_channel`, also ##$FnMODE and the second channel's ##$O2.
inline std::vector<std::string> topspin_acqus_lines(bool second_channel) {
    std::vector<std::string> lines = {"##JCAMPDX= 5.0",
                                      "##DATATYPE= Parameter Values",
                                      "##NPOINTS= 12\t$$ modification sequence number",
                                      "##ORIGIN= Bruker BioSpin GmbH",
                                      "##OWNER= Administrator",
                                      "$$ 2012-06-02 05:48:12.453 -0500  Administrator@TOPSPIN",
                                      "$$ C:\\Bruker\\TOPSPIN/data/x/20/acqus",
                                      param("AQ_mod", "3"),
                                      param("BF1", "400.13"),
                                      param("BYTORDA", "0"),
                                      param("D", "(0..63)"),
                                      "0 2 0.03 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
                                      param("DATE", "1338634092"),
                                      param("DECIM", "2432"),
                                      param("DSPFVS", "21"),
                                      param("DTYPA", "0")};
    if (second_channel) lines.push_back(param("FnMODE", "0"));
    for (const std::string& line : {param("GRPDLY", "76"), param("INSTRUM", "<spect>"), param("NS", "16"),
                                    param("NUC1", "<1H>"), param("NUCLEUS", "<off>"), param("O1", "1882.35")})
        lines.push_back(line);
    if (second_channel) lines.push_back(param("O2", "2470.96654339884"));
    for (const std::string& line :
         {param("P", "(0..63)"),
          std::string("0 9.5 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"),
          param("PULPROG", "<zg30>"), param("SFO1", "400.13188235"), param("SOLVENT", "<CDCl3>"),
          param("SW", "12.5"), param("SW_h", "5001.648529375"), param("TD", "16")})
        lines.push_back(line);
    return lines;
}

// The real 1D Bruker experiments of shared/testdata (its README), each with the keyword and code
// of the road that reads its acqus: the fid, under testdata's bruker folder.
struct bruker_real_fid {
    const char* fid;
    const char* keyword;
    int16_t code;
};
inline constexpr bruker_real_fid BRUKER_REAL_FIDS[] = {
    {"aspirin-1h/1/fid", "XWINNMR", CODE_XWINNMR},
    {"naphtoicAcid-1h/1/fid", "TOPSPIN", CODE_TOPSPIN},
    {"coffee/20/fid", "TOPSPIN", CODE_TOPSPIN},
    {"nmrpy-bruker1/1/fid", "XWINNMR", CODE_XWINNMR},
};

// 32-bit sample words, little-endian or (big_endian) reversed.
inline std::string sample_words(const std::vector<int32_t>& values, bool big_endian = false) {
    std::string bytes;
    for (int32_t v : values) {
        uint32_t w = static_cast<uint32_t>(v);
        if (big_endian) w = __builtin_bswap32(w);
        bytes.append(reinterpret_cast<const char*>(&w), 4);
    }
    return bytes;
}

// One X32 record: the name (NUL-padded to 20 bytes) and 8 value bytes.
struct x32_entry {
    std::string name;
    std::string value;  // 8 bytes

    static x32_entry number(const std::string& name, double v) {
        std::string b(8, '\0');
        std::memcpy(b.data(), &v, 8);
        return {name, b};
    }
    static x32_entry integer(const std::string& name, int32_t v, int32_t second = 0) {
        std::string b(8, '\0');
        std::memcpy(b.data(), &v, 4);
        std::memcpy(b.data() + 4, &second, 4);
        return {name, b};
    }
    static x32_entry real(const std::string& name, float v) {
        std::string b(8, '\0');
        std::memcpy(b.data(), &v, 4);
        return {name, b};
    }
    static x32_entry text(const std::string& name, const std::string& t) {
        std::string b(8, '\0');
        std::memcpy(b.data(), t.data(), std::min<size_t>(t.size(), 8));
        return {name, b};
    }
};

inline std::string x32_records(const std::vector<x32_entry>& entries) {
    std::string bytes;
    for (const auto& e : entries) {
        std::string name(20, '\0');
        std::memcpy(name.data(), e.name.data(), std::min<size_t>(e.name.size(), 20));
        bytes += name + e.value;
    }
    return bytes;
}

// The texts of the boxes shown but the output stage's replacements of a sweep width or frequency
// the file leaves out (it reads -1, what a translator that found none leaves): for the tests of
// other things, whose small files give no axis.
inline std::vector<std::string> boxes_besides_missing_axis() {
    std::vector<std::string> texts;
    for (const std::string& text : services().box_texts())
        if (text.find("\ngives no usable spectrometer frequency (it reads -1 MHz):") == std::string::npos &&
            text.find("\ngives no usable sweep width (it reads -1 Hz):") == std::string::npos)
            texts.push_back(text);
    return texts;
}

class BrukerImportTest : public TempDirTest {
   protected:
    void SetUp() override {
        TempDirTest::SetUp();
        std::filesystem::create_directories(path("tmp"));
        std::filesystem::create_directories(path("out"));
        set_ImportAskNoQuestions(1);
        set_bRI(0);
    }
    void TearDown() override {
        set_ImportAskNoQuestions(0);
        TempDirTest::TearDown();
    }

    // Writes `bytes` at `name` below the test's folder, creating the folders on the way.
    void put(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        write_file_bytes(path(name), bytes);
    }

    // Imports the file `name` (below the test's folder) into out/$x; returns the code.
    int16_t import(const std::string& name, const char* keyword = "", const std::string& input = {}) {
        char in[IMPORT_PATH_SIZE], out[IMPORT_PATH_SIZE], msg[IMPORT_MESSAGE_SIZE] = "";
        std::snprintf(in, sizeof in, "%s", input.empty() ? path(name).c_str() : input.c_str());
        std::snprintf(out, sizeof out, "%s", path("out/$x").c_str());
        std::string temp = path("tmp") + "/KAVOFILE.TMP";
        translated = {};
        int16_t code = cdff_main_giving(nullptr, in, out, temp.c_str(), keyword, msg, 1, 0, translated);
        out_path = out;
        message = msg;
        return code;
    }

    // The complex points of the native file written by the last import.
    std::vector<std::complex<float>> output_points() const { return type3_points(read_file_bytes(out_path)); }

    // Name of the output file of the last import.
    std::string output_name() const { return std::filesystem::path(out_path).filename().string(); }

    // A damaged input ends in a failure that says why, or in a native file that holds every
    // point its header names; no scratch file stays behind either way.
    void expect_clean_outcome(const std::string& name, const char* keyword = "") {
        services().reset();
        int16_t code = import(name, keyword);
        EXPECT_FALSE(scratch_left());
        if (code == 0) {
            EXPECT_FALSE(message.empty());
            return;
        }
        size_t n = 1;
        for (int32_t p : translated.header.points) n *= static_cast<size_t>(std::max(p, 1));
        EXPECT_EQ(output_points().size(), n);
    }

    bool scratch_left() const { return !std::filesystem::is_empty(path("tmp")); }

    bool any_box_says(const std::string& part) const {
        for (const auto& text : services().box_texts())
            if (text.find(part) != std::string::npos) return true;
        return false;
    }

    // The file `name` (whose whole form `whole` imports with `keyword`) cut to nothing, to 7
    // bytes, to a quarter and to its first `header` bytes: each import is refused with a reason
    // that names the input and leaves no output, or keeps the points the file holds and says so
    // when they are fewer than the whole file's. Never a set of one point, never a sweep width or
    // frequency other than the whole file's that no message names. `input`, when given, is the file imported
    // (`name` being its companion). `sized_by_file`: the format takes its point count from the file's size,
    // so a cut file is a smaller one and no count says what it lost.
    void expect_honest_cuts(const std::string& name, const std::string& whole, size_t header,
                            const char* keyword = "", const std::string& input = "",
                            bool sized_by_file = false) {
        const std::string imported = input.empty() ? name : input;
        put(name, whole);
        services().reset();
        ASSERT_NE(import(imported, keyword), 0) << "the whole file imports: " << message;
        const int64_t whole_points = point_count();
        whole_sweep = translated.header.sweep_width[0];
        whole_frequency = translated.header.frequency[0];
        for (size_t cut : {size_t{0}, size_t{7}, whole.size() / 4, header}) {
            if (cut >= whole.size()) continue;
            SCOPED_TRACE("cut to " + std::to_string(cut) + " of " + std::to_string(whole.size()) + " bytes");
            put(name, whole.substr(0, cut));
            expect_honest_outcome(imported, keyword, sized_by_file ? 0 : whole_points, name);
        }
    }

    // One import of `name` whose file `damaged` is damaged, held to the rule above (`whole_points`
    // 0: no count to compare with).
    void expect_honest_outcome(const std::string& name, const char* keyword, int64_t whole_points,
                               const std::string& damaged) {
        std::filesystem::remove_all(path("out"));
        std::filesystem::create_directories(path("out"));
        services().reset();
        const int16_t code = import(name, keyword);
        EXPECT_FALSE(scratch_left());
        if (code == 0) {
            EXPECT_TRUE(std::filesystem::is_empty(path("out"))) << "a failed import leaves its output";
            const std::string file = std::filesystem::path(name).filename().string();
            const std::string cut = std::filesystem::path(damaged).filename().string();
            EXPECT_TRUE(message.find(file) != std::string::npos || any_box_says(file) || any_box_says(cut))
                << "the refusal names the input: " << message
                << testing::PrintToString(services().box_texts());
            return;
        }
        const int64_t n = point_count();
        EXPECT_EQ(static_cast<int64_t>(output_points().size()), n);
        EXPECT_GT(n, 1) << "a damaged file is no set of one point";
        if (whole_points > 0) {
            EXPECT_LE(n, whole_points) << "a cut file holds no more points than the whole one";
        }
        if (n < whole_points) {
            EXPECT_TRUE(any_box_says("The file holds ") && any_box_says("the data set keeps"))
                << testing::PrintToString(services().box_texts());
        }
        // A value the whole file gives and the cut one lost or changed is named: it would be stored
        // as 1.0 (a width or frequency not given) or be wrong without a word.
        const struct {
            float cut, whole;
            const char* name;
        } values[] = {{translated.header.sweep_width[0], whole_sweep, "sweep width"},
                      {translated.header.frequency[0], whole_frequency, "frequency"}};
        for (const auto& v : values) {
            if (v.cut != v.whole) {
                EXPECT_TRUE(any_box_says(v.name)) << v.name << " " << v.cut << " not named";
            }
        }
    }

    int64_t point_count() const {
        int64_t n = 1;
        for (int32_t p : translated.header.points) n *= std::max(p, 1);
        return n;
    }

    std::string out_path, message;
    // What the last import's translation left: its record and its order of the parts.
    translation_result translated;
    float whole_sweep = 0.0f, whole_frequency = 0.0f;
};

}  // namespace kavo_test
