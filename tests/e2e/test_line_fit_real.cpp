// The line fit on the instruments' own spectra, as a user drives it: a region cut out of a
// spectrum, lines picked there or put at every local maximum, fitted by keys A and E. Every line a
// fit leaves is a finite number in each value, centred within the region and no wider than it; a
// key that cannot fit so ends failed with its reason and leaves the lines as they were.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "analysis/line_fit.h"
#include "analysis/line_fit_work.h"
#include "road_fixture.h"

namespace {

namespace fs = std::filesystem;

// The lines as they stand: position, height, width and fraction of each.
std::vector<std::vector<float>> lines_now() {
    std::vector<std::vector<float>> out;
    for (const LF_line* l = LF_line_list.head; l; l = l->next)
        out.push_back({l->hz, l->height, l->width_hz, l->fraction});
    return out;
}

// The first line that is not finite in every value, centred within the frequencies of the region's
// points (half a point beyond the first and the last) and no wider than they span; empty when none.
std::string line_outside_region() {
    int first = 0, last = 0;
    if (!LF_region(&first, &last)) return "no region";
    const double a = LF_point_to_hz(float(first) - 0.5f), b = LF_point_to_hz(float(last) + 0.5f);
    const double low = std::min(a, b), high = std::max(a, b);
    for (const LF_line* l = LF_line_list.head; l; l = l->next) {
        const bool finite = std::isfinite(l->hz) && std::isfinite(l->height) && std::isfinite(l->width_hz) &&
                            std::isfinite(l->fraction) && std::isfinite(l->area);
        if (finite && l->hz >= low && l->hz <= high && std::fabs(l->width_hz) <= high - low) continue;
        std::ostringstream text;
        text << "line " << l->number << ": " << l->hz << " Hz, height " << l->height << ", width "
             << l->width_hz << ", area " << l->area << "; the region " << low << " to " << high << " Hz";
        return text.str();
    }
    return {};
}

class LineFitOnRealSpectra : public kavo_test::RoadTest {
   protected:
    // Imports `file` (below the shared test data), cuts it to `from`..`to` ppm, enters the line fit
    // and types `keys` there (when not empty). Whether the macro ran to its end; the status says why not.
    bool run(const std::string& file, double from, double to, const std::string& keys) {
        std::vector<std::string> lines{"KAVOMACRO",
                                       "SET TWO_LETTERED_COMMANDS OFF",
                                       "IM " + fs::canonical(kavo_test::testdata_dir() / file).string() + ",",
                                       "SET DISPLAYZOOM,",
                                       "SET ZOF1PPM " + std::to_string(from) + ",",
                                       "SET ZOF2PPM " + std::to_string(to) + ",",
                                       "XT,",
                                       "SET MH 1,",
                                       "LF,"};
        if (!keys.empty()) lines.push_back(keys + ",");
        EXPECT_TRUE(run_macro(write_macro("lf.mac", lines)));
        return headless::status_text(0) == "Macro Completed Successfully";
    }

    // After a fit by `key` from the lines `start`: done with every line inside the region, or
    // failed with the key's reason and the lines as they were.
    static void expect_inside_or_kept(bool done, const std::string& status, const char* key,
                                      const std::vector<std::vector<float>>& start) {
        if (done) {
            EXPECT_EQ(line_outside_region(), "");
            EXPECT_EQ(lines_now().size(), start.size());
            return;
        }
        EXPECT_EQ(status.rfind(std::string("LF: the key ") + key + ": ", 0), 0u) << status;
        EXPECT_EQ(lines_now(), start) << "the lines as they were";
    }
};

// The road: cyclosporin's 1r cut to 5.20-4.80 ppm, lines picked above 1 % and fitted.
TEST_F(LineFitOnRealSpectra, PickedLinesOfACutRegionStayInsideItByKeysAAndE) {
    KAVO_REQUIRE_TESTDATA();
    const std::string set = "bruker/cyclosporin_1h/cyclosporin_1h/1/pdata/1/1r";
    ASSERT_TRUE(run(set, 5.20, 4.80, "ZP"));
    const std::vector<std::vector<float>> picked = lines_now();
    ASSERT_GT(picked.size(), 5u);
    for (const char* key : {"A", "E"}) {
        SCOPED_TRACE(key);
        const bool done = run(set, 5.20, 4.80, std::string("ZP") + key);
        const std::string status = headless::status_text(0);
        std::cout << "[ measured ] key " << key << " on " << picked.size() << " picked lines: " << status
                  << "\n";
        expect_inside_or_kept(done, status, key, picked);
    }
}

// A line list damaged where a fit that ran away wrote its row: key G refuses it, naming the row's
// line, the macro stops there, and the lines stay as they were.
TEST_F(LineFitOnRealSpectra, KeyGRefusesAListWithADamagedRowNamingItsLine) {
    const std::string fid = path("DATA/example.fid");
    ASSERT_TRUE(write_example_fid(fid));
    const std::string list = path("lines.txt");
    kavo_test::write_file_bytes(
        list,
        "KAVO LF Peak List\r\nAreaScale 1.000000\r\n"
        "    HZ      INTENSITY      WIDTH    FRACTION LORENTZIAN       AREA\r\n"
        "  100.00        500        2.50    1.000                     900 \r\n"
        "       inf  299626848         inf    1.000                    -nan \r\n"
        "    -20.50        -12        1.00    1.000                       0 \r\n  END\r\n");
    const std::vector<std::string> lines{"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF",     "GA " + fid + ",",
                                         "FT,",       "SET LF_GET_FILENAME " + list + ",", "LF,",
                                         "G,",        "SA " + path("out.dat") + ","};
    ASSERT_TRUE(run_macro(write_macro("g.mac", lines)));
    EXPECT_EQ(headless::status_text(0),
              "LF: the key G: The line list " + list +
                  " was not read: its line 5 (\"inf  299626848         inf    1.000"
                  "                    -nan\") does not give Hz, height and width as "
                  "finite numbers.");
    EXPECT_EQ(count_LF_lines(), 0);
    EXPECT_FALSE(fs::exists(path("out.dat"))) << "the macro stopped at the key";
}

struct region_case {
    const char* name;
    const char* file;  // below the shared test data
    double from, to;   // ppm
};

void PrintTo(const region_case& c, std::ostream* out) {
    *out << c.name;
}

const region_case REGIONS[] = {
    {"cyclosporin_1r", "bruker/cyclosporin_1h/cyclosporin_1h/1/pdata/1/1r", 1.40, 1.10},
    {"coffee_20_1r", "bruker/coffee/20/pdata/1/1r", 4.00, 3.20},
    {"ethylvinylether", "jcamp/ethylvinylether-1h.jdx", 4.10, 3.60},
};

class LineFitFromLocalMaxima : public LineFitOnRealSpectra,
                               public ::testing::WithParamInterface<region_case> {};

// A line at every local maximum of the region's real parts above 5 % of its largest, the width the
// line fit gives new lines; fitted by key A, then from the same start by key E.
TEST_P(LineFitFromLocalMaxima, EveryLineEndsInsideTheRegionOrTheKeyFails) {
    KAVO_REQUIRE_TESTDATA();
    const region_case& c = GetParam();
    ASSERT_TRUE(run(c.file, c.from, c.to, ""));
    ASSERT_EQ(get_LF_state(), 1) << "in the line fit";
    int first = 0, last = 0;
    ASSERT_TRUE(LF_region(&first, &last));
    const fcomplex* d = show.cvNMRdata;
    float top = 0.0f;
    for (int i = first; i <= last; ++i) top = std::max(top, d[i].real());
    const auto start = [&] {
        clear_LF_lines();
        LF_default_line_width = LF_default_width();
        for (int i = first + 1; i < last; ++i)
            if (d[i].real() > 0.05f * top && d[i].real() > d[i - 1].real() && d[i].real() >= d[i + 1].real())
                add_LF_line(i, LF_point_to_hz(float(i)), d[i].real(), 0.0f);
        return lines_now();
    };
    const struct {
        const char* key;
        outcome (*fit)();
    } keys[] = {
        {"A", [] { return optimize_LF_lines(hWndMain, 1); }},
        {"E", [] { return optimize_LF_lines_double(); }},
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(key.key);
        const std::vector<std::vector<float>> lines = start();
        ASSERT_GT(lines.size(), 1u);
        const outcome fitted = key.fit();
        std::cout << "[ measured ] " << c.name << ", key " << key.key << " from " << lines.size()
                  << " local maxima: " << (fitted ? "fitted" : fitted.reason()) << "\n";
        if (fitted) {
            EXPECT_EQ(line_outside_region(), "");
        } else {
            EXPECT_NE(fitted.reason(), "");
            EXPECT_EQ(lines_now(), lines) << "the lines as they were";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Real, LineFitFromLocalMaxima, ::testing::ValuesIn(REGIONS),
                         [](const ::testing::TestParamInfo<region_case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
