// Commands that lean on the data's extremes or on the integrals already set, in a batch run as a
// user runs one: AD lifts the spectrum the demo saves by a third of its height (a batch run draws
// nothing that would have worked the height out), and AI run twice in the zoom layout keeps the
// integrals of its first run, with no region over points that another one holds.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/integrals.h"
#include "analysis/state.h"
#include "platform/headless.h"
#include "road_fixture.h"

namespace {

using kavo_test::RoadTest;
namespace fs = std::filesystem;

// The demo macro as it ships: the example FID broadened, transformed, phased and saved as
// DATA/spectrum.dat; `more` lines follow it.
std::vector<std::string> demo_lines(const std::vector<std::string>& more) {
    std::ifstream in(KAVO_SOURCE_DIR "/src/resources/demo.mac", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

std::vector<fcomplex> points_of(const std::string& file) {
    if (!FileRead(nullptr, file.c_str())) return {};
    return kavo_test::current_slice();
}

TEST_F(RoadTest, AdLiftsEveryRealPointOfTheSavedSpectrumByAThirdOfItsHeight) {
    ASSERT_TRUE(write_example_fid(path("DATA/example.fid")));
    ASSERT_TRUE(run_macro(write_macro("ad.mac", demo_lines({"AD,", "SA lifted.dat,"}))));
    EXPECT_EQ(headless::status_text(0), "Macro Completed Successfully");

    const std::vector<fcomplex> before = points_of(path("DATA/spectrum.dat"));
    const std::vector<fcomplex> after = points_of(path("DATA/lifted.dat"));
    ASSERT_GT(before.size(), 1u);
    ASSERT_EQ(after.size(), before.size());
    // The height is that of the real parts, the largest less the smallest.
    double top = before[0].real(), bottom = top;
    for (const fcomplex& v : before)
        top = std::max(top, double(v.real())), bottom = std::min(bottom, double(v.real()));
    const double lift = (top - bottom) / 3;
    ASSERT_GT(lift, 0);
    // A float sum is within half a unit in the last place of the larger operand.
    const double tolerance = 1e-6 * (std::max(std::abs(top), std::abs(bottom)) + lift);
    long moved = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        moved += std::abs(after[i].real() - (before[i].real() + lift)) <= tolerance ? 1 : 0;
        ASSERT_EQ(after[i].imag(), before[i].imag()) << "point " << i;
    }
    EXPECT_EQ(moved, long(before.size())) << "points lifted by " << lift;
}

struct zoomed_set {
    const char* name;
    const char* file;  // below the shared test data folder; null: the spectrum the demo saves
    double ppm_from, ppm_to;
    const char* min_height;  // MH in percent of the slice's height: the lines of the region stand above it
};

class ZoomedAutoIntegration : public RoadTest, public ::testing::WithParamInterface<zoomed_set> {
   protected:
    struct region {
        int start, end;
        bool operator==(const region&) const = default;
    };
    static std::vector<region> regions() {
        std::vector<region> out;
        for (const integral* r = get_integral_list(); r; r = r->next)
            out.push_back({std::min(r->start, r->end), std::max(r->start, r->end)});
        return out;
    }
    // Regions that share a point with another: "a | b" for each such pair.
    static std::vector<std::string> shared(const std::vector<region>& all) {
        std::vector<std::string> pairs;
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j)
                if (all[i].start <= all[j].end && all[j].start <= all[i].end)
                    pairs.push_back(std::to_string(all[i].start) + "-" + std::to_string(all[i].end) + " | " +
                                    std::to_string(all[j].start) + "-" + std::to_string(all[j].end));
        return pairs;
    }
};

void PrintTo(const zoomed_set& set, std::ostream* out) {
    *out << set.name;
}

TEST_P(ZoomedAutoIntegration, ASecondRunKeepsTheFirstRunsIntegralsAndTheirReference) {
    const zoomed_set& set = GetParam();
    std::vector<std::string> read;
    if (set.file) {
        KAVO_REQUIRE_TESTDATA();
        const fs::path file = fs::canonical(kavo_test::testdata_dir() / set.file);
        read = {"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF", "IM " + file.string() + ","};
    } else {
        ASSERT_TRUE(write_example_fid(path("DATA/example.fid")));
        read = demo_lines({"GA spectrum.dat,"});
    }
    std::ostringstream from, to;
    from << "SET ZOF1PPM " << set.ppm_from;
    to << "SET ZOF2PPM " << set.ppm_to;
    read.insert(read.end(), {from.str(), to.str(), "SET DISPLAYZOOM",
                             std::string("MinHt ") + set.min_height + ",", "AI,"});
    ASSERT_TRUE(run_macro(write_macro("ai.mac", read)));
    ASSERT_EQ(headless::status_text(0), "Macro Completed Successfully");
    const std::vector<region> first = regions();
    const float reference = REL_VALUE;
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(shared(first), std::vector<std::string>{});

    // AI again, typed in the window that the run left open on the same zoom region.
    ASSERT_EQ(show.display_layout, 3);
    headless::type("AI\r");
    ASSERT_TRUE(settle());
    const std::vector<region> second = regions();
    EXPECT_EQ(shared(second), std::vector<std::string>{});
    EXPECT_TRUE(second == first) << first.size() << " integrals became " << second.size();
    EXPECT_EQ(REL_VALUE, reference) << "the smallest integral still reads 1";
}

const zoomed_set ZOOMED_SETS[] = {
    {"aspirin_1r", "bruker/aspirin-1h-processed/1/pdata/1/1r", 8.3, 6.8, "2"},
    {"demo_spectrum", nullptr, 4.5, 1.5, "20"},
};

INSTANTIATE_TEST_SUITE_P(Sets, ZoomedAutoIntegration, ::testing::ValuesIn(ZOOMED_SETS),
                         [](const ::testing::TestParamInfo<zoomed_set>& info) { return info.param.name; });

}  // namespace
