// Every transform word and every window word of the command table, taken from the table's family
// lists with each form its sub-words give, run in a batch macro as a user runs one on data that
// push them: a real FID (coffee/20), the example FID scaled to a largest value of 2.4e35, of 1e37
// and of 0.9 FLT_MAX, a step at 0.9 FLT_MAX, the example FID's first 3000 points, a 2D set of 40
// increments (coffee/23) read and taken to the arrayed levels complex and pairwise, a COSY of 128
// increments at both, sets of decays at the levels 3D and 4D, and a FID of zeros. Each run ends
// either with exit status 1 and the reason of the line, or with exit status 0, every saved point a
// finite number and the data transformed (zeros stay zeros). A word or a form added to a family is
// run the day it is added.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "data/file.h"
#include "data/nonfinite.h"
#include "data/slice.h"
#include "example_fid.h"
#include "processing/data_walk.h"
#include "support/command_sweep.h"
#include "support/numbered_sets.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::sweep_data;

// One line of a family, as typed: the word, or the word and a sub-word with its example words.
struct family_form {
    std::string line;
    bool window = false;  // run after the settings the windows read
};

void PrintTo(const family_form& f, std::ostream* out) {
    *out << f.line;
}

// The forms of every member of a family: the bare word, then each sub-word of its entry (the usage
// words "?" and "/?" aside), with the words of its example when it has one.
std::vector<family_form> forms_of(command_family family) {
    std::vector<family_form> forms;
    for (const char* word : family_words(family)) {
        const command_entry* entry = find_command_word(word);
        if (!entry) continue;
        forms.push_back({word, family == command_family::window});
        if (!entry->sub_words) continue;
        for (const sub_word& s : entry->sub_words()) {
            if (s.names[0][0] == '?' || s.names[0][0] == '/') continue;
            std::string line = std::string(word) + " " + s.names[0];
            if (s.example[0]) line += std::string(" ") + s.example;
            forms.push_back({line, family == command_family::window});
        }
    }
    return forms;
}

std::vector<family_form> all_forms() {
    std::vector<family_form> all = forms_of(command_family::transform);
    const std::vector<family_form> windows = forms_of(command_family::window);
    all.insert(all.end(), windows.begin(), windows.end());
    return all;
}

// The settings a window reads, each broadening run on its own: a plain one, the one that made TF
// overflow the coffee FID, a strong one, and a negative one whose weights grow along the row.
const char* const BROADENINGS[] = {"5", "20", "500", "-50"};

// A saved data set: its header and every point of every slice.
struct saved_set {
    bool read = false;
    std::vector<fcomplex> points;
};

saved_set read_saved(const fs::path& file) {
    saved_set saved;
    if (!fs::exists(file)) return saved;
    kavo_test::reset_program_state();
    headless::echo_unscripted_boxes(false);
    if (!FileRead(nullptr, file.string().c_str())) return saved;
    const long n = headerA.points[0];
    const long slices = std::max(1L, long(headerA.points[1]));
    if (get_arrayed_level() == LEVEL_NONE && slices > 1) {
        for (long k = 0; k < slices; ++k) {
            if (!Set_sliceA(k)) return saved;
            saved.points.insert(saved.points.end(), show.cvNMRdata, show.cvNMRdata + n);
        }
    } else {
        for_each_row(LEVEL_4D, [&](fcomplex* row, const row_position&) {
            saved.points.insert(saved.points.end(), row, row + n);
        });
    }
    saved.read = true;
    return saved;
}

// What a run starts from: the lines that read the data (empty when the data are missing here).
struct scene {
    const char* name;
    std::function<std::vector<std::string>(const fs::path& folder)> read;
    bool zeros = false;
};

// The points written as a native file with the header in headerA, which is then cleared; returns the
// line that reads it (none when it could not be written).
std::vector<std::string> written_fid(const fs::path& folder, const char* name,
                                     const std::vector<fcomplex>& points) {
    const std::string file = (folder / name).string();
    const bool written = FileWrite(nullptr, file.c_str(), points.data()) == 1;
    headerA = cdff_header{};
    return written ? std::vector<std::string>{"GA " + file + ","} : std::vector<std::string>{};
}

// A native file of the example FID, its points scaled so that the largest part is `largest` (0:
// every point zero); returns the line that reads it.
std::vector<std::string> example_scaled(const fs::path& folder, const char* name, double largest) {
    headerA = example_fid::header();
    std::vector<fcomplex> points = example_fid::points();
    float top = 0;
    for (const fcomplex& p : points) top = std::max({top, std::fabs(p.real()), std::fabs(p.imag())});
    for (fcomplex& p : points) p = largest == 0 ? fcomplex() : p * float(largest / top);
    return written_fid(folder, name, points);
}

// A native file with the example FID's header and a step at `value`: the real parts -value on the
// first half and value on the second, every imaginary part -value. Read as a half spectrum, its
// points turn with the sines of one period: an inverse transform sums them in phase.
std::vector<std::string> example_step(const fs::path& folder, const char* name, float value) {
    headerA = example_fid::header();
    std::vector<fcomplex> points(example_fid::points().size());
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = fcomplex(i < points.size() / 2 ? -value : value, -value);
    return written_fid(folder, name, points);
}

// A native file of the example FID's first `count` points.
std::vector<std::string> example_cut(const fs::path& folder, const char* name, int32_t count) {
    headerA = example_fid::header();
    std::vector<fcomplex> points = example_fid::points();
    points.resize(size_t(count));
    headerA.points[0] = count;
    return written_fid(folder, name, points);
}

// A native file of decays in every dimension, `counts` points along dimensions 1 to 4, each
// acquired complex, the largest part `largest`; returns the lines that read it and take it to
// `level` (3D or 4D).
std::vector<std::string> decays(const fs::path& folder, const char* name, const int32_t (&counts)[4],
                                float largest, const char* level) {
    std::string bytes =
        kavo_test::type3_header("decays", counts, level[0] == '3' ? "3D_GENERIC" : "4D_GENERIC");
    bytes.insert(bytes.find("##BINARY"), "##$AQ_mod=1, 1, 1, 1\r\n");
    const int32_t slices = counts[1] * counts[2] * counts[3];
    for (int32_t s = 0; s < slices; ++s) {
        const double along = std::exp(-double(s) / slices) * std::cos(0.7 * s);
        for (int32_t k = 0; k < counts[0]; ++k) {
            const double decay = largest * along * std::exp(-3.0 * k / counts[0]);
            const std::complex<float> p(float(decay * std::cos(0.4 * k)), float(decay * std::sin(0.4 * k)));
            bytes.append(reinterpret_cast<const char*>(&p), sizeof p);
        }
    }
    const std::string file = (folder / name).string();
    kavo_test::write_file_bytes(file, bytes);
    return {"GA " + file + ",", "ARRAY off,", std::string("ARRAY ") + level + ","};
}

std::vector<std::string> shared_set(const char* below) {
    const fs::path folder = kavo_test::testdata_dir();
    if (folder.empty()) return {};
    return {"IM " + fs::canonical(folder / below).string() + ","};
}

// The reading lines, then the set taken to an arrayed level (none when the set is missing here).
std::vector<std::string> arrayed(std::vector<std::string> read, const char* level) {
    if (read.empty()) return read;
    read.push_back("ARRAY off,");
    read.push_back(std::string("ARRAY ") + level + ",");
    return read;
}

const std::vector<scene>& scenes() {
    static const std::vector<scene> all = {
        {"coffee/20", [](const fs::path&) { return shared_set("bruker/coffee/20/fid"); }},
        {"example FID at 2.4e35", [](const fs::path& f) { return example_scaled(f, "big.fid", 2.4e35); }},
        {"example FID at 1e37", [](const fs::path& f) { return example_scaled(f, "huge.fid", 1e37); }},
        {"coffee/23, 40 increments", [](const fs::path&) { return shared_set("bruker/coffee/23/ser"); }},
        {"FID of zeros", [](const fs::path& f) { return example_scaled(f, "zeros.fid", 0); }, true},
        // A part a tenth below the largest float: a sum of two such parts leaves the range.
        {"example FID at 0.9 FLT_MAX",
         [](const fs::path& f) { return example_scaled(f, "top.fid", 0.9 * FLT_MAX); }},
        {"the example FID's first 3000 points",
         [](const fs::path& f) { return example_cut(f, "cut.fid", 3000); }},
        {"a step at 0.9 FLT_MAX",
         [](const fs::path& f) { return example_step(f, "step.fid", 0.9f * FLT_MAX); }},
        {"coffee/23 at ARRAY complex",
         [](const fs::path&) { return arrayed(shared_set("bruker/coffee/23/ser"), "complex"); }},
        {"coffee/23 at ARRAY pairwise",
         [](const fs::path&) { return arrayed(shared_set("bruker/coffee/23/ser"), "pairwise"); }},
        // Sets of 3 and 4 dimensions a power of two along each, their largest part 1e37: a
        // transform along dimension 1 would leave the float range, one along 2, 3 or 4 not.
        {"a 3D set at 1e37 at ARRAY 3D",
         [](const fs::path& f) {
             return decays(f, "set3d.dat", {64, 8, 4, 1}, 1e37f, "3D");
         }},
        {"a 4D set at 1e37 at ARRAY 4D",
         [](const fs::path& f) {
             return decays(f, "set4d.dat", {32, 4, 4, 2}, 1e37f, "4D");
         }},
        // 128 increments: the transforms along dimension 2 run.
        {"cyclosporin COSY at ARRAY complex",
         [](const fs::path&) {
             return arrayed(shared_set("bruker/cyclosporin_cosy/cyclosporin_cosy/1/ser"), "complex");
         }},
        {"cyclosporin COSY at ARRAY pairwise",
         [](const fs::path&) {
             return arrayed(shared_set("bruker/cyclosporin_cosy/cyclosporin_cosy/1/ser"), "pairwise");
         }},
    };
    return all;
}

// A batch run and what it left.
struct road_run {
    int exit_code = -1;
    std::string reason;  // what the run said of the line that stopped it
    int line = 0;        // the macro's line that stopped it
    saved_set before, after;
};

class FamilyRoads : public kavo_test::CommandSweep {
   protected:
    // Runs the scene's reading lines, saves, runs `lines`, saves again.
    // With `saves` false nothing is read or saved: `lines` run with no data set.
    road_run run_road(const std::vector<std::string>& read, const std::vector<std::string>& lines,
                      bool saves = true) {
        std::error_code ignored;
        fresh_work_folder(sweep_data::fid);
        const fs::path before = work() / "before.dat", after = work() / "after.dat";
        std::string text = "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\n";
        for (const std::string& l : read) text += l + "\n";
        if (saves) text += "SA " + before.string() + ",\n";
        for (const std::string& l : lines) text += l + "\n";
        if (saves) text += "SA " + after.string() + ",\n";
        const std::string macro = path("road.mac");
        kavo_test::write_file_bytes(macro, text);
        kavo_test::reset_program_state();
        headless::echo_unscripted_boxes(false);
        set_executable_path_override(path("Release/kavo").c_str());
        road_run run;
        run.exit_code = WinMain(("-m " + macro).c_str(), 1);
        // The reason is what the run said of the line it stopped at, not a note of a line before it
        // (a save of data that hold a NaN says so).
        const std::string at = "kavo: " + macro + ":";
        struct said_of_line {
            int line;
            std::string text;
        };
        std::vector<said_of_line> said;
        for (const std::string& l : headless::reported_lines())
            if (l.rfind(at, 0) == 0) {
                const size_t colon = l.find(": ", at.size());
                said.push_back({std::atoi(l.c_str() + at.size()),
                                colon != std::string::npos ? l.substr(colon + 2) : std::string()});
            }
        const auto stop = std::find_if(said.begin(), said.end(), [](const said_of_line& s) {
            return s.text.rfind("Macro stopped", 0) == 0;
        });
        for (const said_of_line& s : said)
            if (run.reason.empty() && (stop == said.end() || s.line == stop->line)) {
                run.reason = s.text;
                run.line = s.line;
            }
        fs::current_path(dir(), ignored);
        run.before = read_saved(before);
        run.after = read_saved(after);
        return run;
    }

    // The judgement of one run: empty when it ended as it must, else what went wrong.
    static std::string judge(const road_run& run, bool zeros) {
        if (!run.before.read)
            return "the data were not read and saved (exit " + std::to_string(run.exit_code) + ")";
        if (run.exit_code == 1) return run.reason.empty() ? "exit 1 without a reason" : "";
        if (run.exit_code != 0) return "exit " + std::to_string(run.exit_code);
        if (!run.after.read) return "exit 0, and the result was not saved";
        const long bad = long(std::count_if(run.after.points.begin(), run.after.points.end(),
                                            [](const fcomplex& p) { return !is_finite_point(p); }));
        if (bad > 0) return "exit 0 with " + std::to_string(bad) + " points that are not finite numbers";
        const bool all_zero = std::all_of(run.after.points.begin(), run.after.points.end(),
                                          [](const fcomplex& p) { return p == fcomplex(); });
        if (run.after.points == run.before.points && !(zeros && all_zero))
            return "exit 0 with the data as they were";
        return "";
    }
};

class FamilyForms : public FamilyRoads, public ::testing::WithParamInterface<family_form> {};

TEST_P(FamilyForms, EndFailedWithAReasonOrLeaveEveryPointFiniteAndTransformed) {
    const family_form& form = GetParam();
    std::vector<std::vector<std::string>> variants;
    if (form.window) {
        for (const char* lb : BROADENINGS)
            variants.push_back({std::string("SET LB ") + lb, "SET GF 0.5", "SET T1 16", "SET T2 16",
                                "SET S# 30", form.line + ","});
    } else {
        variants.push_back({form.line + ","});
    }
    int ran = 0;
    for (const scene& s : scenes()) {
        const std::vector<std::string> read = s.read(dir());
        if (read.empty()) continue;
        for (const std::vector<std::string>& lines : variants) {
            SCOPED_TRACE(std::string(s.name) + ": " + lines.front() + " .. " + lines.back());
            const road_run run = run_road(read, lines);
            const std::string fault = judge(run, s.zeros);
            if (std::getenv("KAVO_SWEEP_TRACE"))
                std::fprintf(stderr, "family: %s | %s: exit %d %s\n", s.name, lines.back().c_str(),
                             run.exit_code, run.reason.c_str());
            EXPECT_EQ(fault, "") << form.line << " on " << s.name << " | " << run.reason;
            ++ran;
        }
    }
    EXPECT_GT(ran, 0);
}

std::string form_name(const ::testing::TestParamInfo<family_form>& info) {
    std::string name = std::to_string(info.index) + "_";
    for (char ch : info.param.line) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Table, FamilyForms, ::testing::ValuesIn(all_forms()), form_name);

// Every word whose entry says it changes points, from the table's effects, run bare in a batch
// macro on data that push it: with no data set (a word that needs one is refused; the exports, the
// windows and the baselines ended done), a FID of zeros, the example FID holding one NaN and one
// infinity, and scaled to 1e35 and to 1e37. A word that needs a spectrum runs after FT. Each run
// ends with exit status 1 and its reason, or with exit status 0 and no more points that are not
// finite numbers than the data held.
struct changing_word {
    std::string word;
    bool needs_data = false, needs_spectrum = false;
};

void PrintTo(const changing_word& w, std::ostream* out) {
    *out << w.word;
}

std::vector<changing_word> words_that_change_points() {
    std::vector<changing_word> words;
    for (const auto table : {command_words(), command_pairs()})
        for (const command_entry& e : table)
            if (e.effects.changes & change_points)
                words.push_back(
                    {e.words[0], (e.effects.needs & need_data) != 0, (e.effects.needs & need_spectrum) != 0});
    return words;
}

class PointChangingWords : public FamilyRoads, public ::testing::WithParamInterface<changing_word> {};

TEST_P(PointChangingWords, EndRefusedOrLeaveNoNewPointThatIsNotFinite) {
    const changing_word& w = GetParam();
    const std::vector<std::string> lines = w.needs_spectrum ? std::vector<std::string>{"FT,", w.word + ","}
                                                            : std::vector<std::string>{w.word + ","};
    if (w.needs_data) {
        SCOPED_TRACE("no data set");
        const road_run run = run_road({}, {w.word + ","}, false);
        EXPECT_EQ(run.exit_code, 1) << w.word << " with no data set";
        EXPECT_EQ(run.line, 3) << w.word << " with no data set: " << run.reason;
    }
    const auto with_point = [this](const char* name, float value) {
        headerA = example_fid::header();
        std::vector<fcomplex> points = example_fid::points();
        points[40] = fcomplex(value, points[40].imag());
        const std::string file = (dir() / name).string();
        const bool written = FileWrite(nullptr, file.c_str(), points.data()) == 1;
        headerA = cdff_header{};
        return written ? std::vector<std::string>{"GA " + file + ","} : std::vector<std::string>{};
    };
    const struct {
        const char* name;
        std::vector<std::string> read;
    } data[] = {
        {"a FID of zeros", example_scaled(dir(), "zeros.fid", 0)},
        {"one NaN", with_point("nan.fid", std::nanf(""))},
        {"one infinity", with_point("inf.fid", std::numeric_limits<float>::infinity())},
        {"the example FID at 1e35", example_scaled(dir(), "big.fid", 1e35)},
        {"the example FID at 1e37", example_scaled(dir(), "huge.fid", 1e37)},
    };
    for (const auto& d : data) {
        SCOPED_TRACE(d.name);
        ASSERT_FALSE(d.read.empty());
        const road_run run = run_road(d.read, lines);
        if (std::getenv("KAVO_SWEEP_TRACE"))
            std::fprintf(stderr, "changing: %s | %s: exit %d %s\n", d.name, w.word.c_str(), run.exit_code,
                         run.reason.c_str());
        if (run.exit_code == 1) {
            EXPECT_NE(run.reason, "") << w.word << " on " << d.name;
            continue;
        }
        EXPECT_EQ(run.exit_code, 0) << w.word << " on " << d.name;
        const auto bad = [](const saved_set& s) {
            return std::count_if(s.points.begin(), s.points.end(),
                                 [](const fcomplex& p) { return !is_finite_point(p); });
        };
        ASSERT_TRUE(run.before.read && run.after.read) << w.word << " on " << d.name;
        EXPECT_LE(bad(run.after), bad(run.before)) << w.word << " on " << d.name;
    }
}

std::string changing_word_name(const ::testing::TestParamInfo<changing_word>& info) {
    std::string name = std::to_string(info.index) + "_";
    for (char ch : info.param.word) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Table, PointChangingWords, ::testing::ValuesIn(words_that_change_points()),
                         changing_word_name);

// Single roads of the families' guards, each with its data: the windows that overflowed, a sum and a
// projection over a NaN, the power spectrum along a dimension of a set holding a NaN (refused as
// "a sum beyond the float range"), the maximum entropy of zeros, the baselines, the power spectrum and the
// filter removal near the float range (they ended done with infinite points), the Hilbert transform
// of a count that is not a power of two (it ended done, half rebuilt, untransformed), the brickwall at a
// level it does not serve (it showed "not supported" and ended done), the calculator's results that
// are not finite numbers and a zoom region's edge beyond the float range.
TEST_F(FamilyRoads, EachGuardedRoadIsRefusedOrStaysFinite) {
    struct road {
        const char* name;
        std::function<std::vector<std::string>()> read;
        std::vector<std::string> lines;
        bool must_fail;
        const char* reason;  // a part of the reason when it must fail
    };
    const auto example_fid = [this] {
        headerA = example_fid::header();
        std::vector<fcomplex> points = example_fid::points();
        const std::string file = path("plain.fid");
        const bool written = FileWrite(nullptr, file.c_str(), points.data()) == 1;
        headerA = cdff_header{};
        return written ? std::vector<std::string>{"GA " + file + ","} : std::vector<std::string>{};
    };
    const auto zeros = [this] { return example_scaled(dir(), "zeros.fid", 0); };
    const auto at = [this](double largest) {
        return [this, largest] { return example_scaled(dir(), "scaled.fid", largest); };
    };
    const auto set_with_nan = [this] {
        const std::string file = path("nan2d.dat");
        kavo_test::write_file_bytes(file, kavo_test::sweep_data_bytes(sweep_data::set_2d, 7));
        return std::vector<std::string>{"GA " + file + ",", "ARRAY complex,"};
    };
    const road roads[] = {
        {"LB 20, TF on coffee/20",
         [] { return shared_set("bruker/coffee/20/fid"); },
         {"LB 20,", "TF,"},
         false,
         ""},
        {"LB 100, TF on the example FID", example_fid, {"LB 100,", "TF,"}, false, ""},
        {"LB 500, LG on the example FID", example_fid, {"LB 500,", "LG,"}, false, ""},
        {"SUM of a set with one NaN", set_with_nan, {"SUM,"}, true, "not finite numbers"},
        {"PJ of a set with one NaN", set_with_nan, {"PJ,"}, true, "not finite numbers"},
        {"BURG on zeros", zeros, {"BURG,"}, true, "all zero"},
        {"ME on zeros", zeros, {"ME,"}, true, "all zero"},
        {"QB 16 at 1e35", at(1e35), {"QB 16,"}, false, ""},
        {"QB 16 at 1e37", at(1e37), {"QB 16,"}, false, ""},
        {"FB 8 at 1e37", at(1e37), {"FB 8,"}, false, ""},
        {"FX at 1e37", at(1e37), {"FX,"}, false, ""},
        {"QB 16 of the spectrum at 1e35", at(1e35), {"FT,", "QB 16,"}, false, ""},
        {"M2 at 1e18", at(1e18), {"M2,"}, false, ""},
        {"M2 1D of the spectrum at 1e18", at(1e18), {"FT,", "M2 1D,"}, false, ""},
        {"brickwall at ARRAY pairwise",
         [] { return shared_set("bruker/coffee/23/ser"); },
         {"ARRAY off,", "ARRAY pairwise,", "brickwall,"},
         true,
         "not supported in Arrayed mode level 2"},
        {"M2 1D of a set with one NaN", set_with_nan, {"M2 1D,"}, true, "The data hold 1 points"},
        {"M2 2D of a set with one NaN", set_with_nan, {"M2 2D,"}, true, "The data hold 1 points"},
        {"HT of 3000 points",
         [this] { return example_cut(dir(), "cut.fid", 3000); },
         {"HT,"},
         true,
         "power of 2"},
        {"FT hilbert of 3000 points",
         [this] { return example_cut(dir(), "cut.fid", 3000); },
         {"FT hilbert,"},
         true,
         "power of 2"},
        {"LN 0", example_fid, {"DO MATH ENTER 0", "DO MATH LN"}, true, "not a finite number"},
        {"LOG -1", example_fid, {"DO MATH ENTER -1", "DO MATH LOG"}, true, "not a finite number"},
        {"RECIPROCAL 0", example_fid, {"DO MATH ENTER 0", "DO MATH RECIPROCAL"}, true, "not a finite number"},
        {"5 / 0",
         example_fid,
         {"DO MATH ENTER 5", "DO MATH ENTER 0", "DO MATH /"},
         true,
         "not a finite number"},
        {"a zoom region's edge beyond the float range",
         example_fid,
         {"FT,", "DO MATH ENTER 1e39", "DO MATH ZOOM_REGION 3 0 1", "Y3,"},
         true,
         "not both finite numbers within the float range"},
    };
    for (const road& r : roads) {
        SCOPED_TRACE(r.name);
        const std::vector<std::string> read = r.read();
        if (read.empty()) continue;  // the shared test data are not here
        const road_run run = run_road(read, r.lines);
        if (r.must_fail) {
            EXPECT_EQ(run.exit_code, 1) << run.reason;
            EXPECT_NE(run.reason.find(r.reason), std::string::npos) << run.reason;
        } else {
            EXPECT_EQ(judge(run, false), "") << run.reason;
        }
    }
}

}  // namespace
