// RE on the instruments' own FIDs, their digital filters' leads as the files hold them: in a batch
// run RE either takes the spectrum's tallest line out (below a tenth of its height) and lowers the
// FID's energy, or says it found no resonance and leaves the data as they were. The example FID of
// the demo likewise: never a line taller than the spectrum's tallest afterwards.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "analysis/resonance.h"
#include "road_fixture.h"

namespace {

namespace fs = std::filesystem;

struct re_set {
    const char* name;
    const char* file;  // below the shared test data folder; empty: the example FID
};

void PrintTo(const re_set& set, std::ostream* out) {
    *out << set.name;
}

const re_set RE_SETS[] = {
    {"aspirin", "bruker/aspirin-1h/1/fid"},
    {"naphtoic_acid", "bruker/naphtoicAcid-1h/1/fid"},
    {"nmrpy", "bruker/nmrpy-bruker1/1/fid"},
    {"cyclosporin", "bruker/cyclosporin_1h/cyclosporin_1h/1/fid"},
    {"coffee_20", "bruker/coffee/20/fid"},
    {"jcamp_aspirin_fid", "jcamp/aspirin-1h.fid.dx"},
    {"example_fid", ""},
};

double energy(const std::vector<fcomplex>& v) {
    double e = 0;
    for (const fcomplex& x : v) e += std::norm(std::complex<double>(x));
    return e;
}

double largest_near(const std::vector<fcomplex>& v, long at, long reach) {
    double top = 0;
    for (long i = std::max(0L, at - reach); i <= std::min(long(v.size()) - 1, at + reach); ++i)
        top = std::max(top, double(std::abs(v[size_t(i)])));
    return top;
}

class RealSetRE : public kavo_test::RoadTest, public ::testing::WithParamInterface<re_set> {
   protected:
    // The macro's lines after loading the set; the current slice after it, and whether it ran to its end.
    std::pair<bool, std::vector<fcomplex>> run(const std::vector<std::string>& commands) {
        std::string load;
        const re_set& set = GetParam();
        if (*set.file) {
            load = "IM " + fs::canonical(kavo_test::testdata_dir() / set.file).string() + ",";
        } else {
            const std::string fid = path("DATA/example.fid");
            EXPECT_TRUE(write_example_fid(fid));
            load = "GA " + fid + ",";
        }
        std::vector<std::string> lines{"KAVOMACRO", "SET TWO_LETTERED_COMMANDS OFF", load};
        lines.insert(lines.end(), commands.begin(), commands.end());
        const bool ran = run_macro(write_macro("re.mac", lines));
        return {ran, kavo_test::current_slice()};
    }
};

TEST_P(RealSetRE, TakesTheTallestLineOutOrKeepsTheData) {
    const re_set& set = GetParam();
    if (*set.file) KAVO_REQUIRE_TESTDATA();
    const auto [loaded, fid] = run({});
    ASSERT_TRUE(loaded);
    ASSERT_EQ(headerA.domain[0], 0) << "a FID";
    const auto [transformed, spectrum] = run({"FT,"});
    ASSERT_TRUE(transformed);
    ASSERT_EQ(headless::status_text(0), "Macro Completed Successfully");
    const long tallest = kavo_test::largest_magnitude(spectrum);
    const double height = std::abs(spectrum[size_t(tallest)]);

    const auto [ran, after] = run({"RE,"});
    const std::string status = headless::status_text(0);
    const bool fitted = ran && status == "Macro Completed Successfully";
    const double ratio = energy(after) / energy(fid);
    std::cout << "[ measured ] " << set.name << ": " << status << "; energy x " << ratio << "; A "
              << RE_parameters.amplitude << ", " << RE_parameters.omega / (2 * 3.14159265) << " Hz, L "
              << RE_parameters.width_lorentzian << ", G " << RE_parameters.width_gaussian << "\n";
    ASSERT_EQ(after.size(), fid.size());
    if (!fitted) {
        EXPECT_EQ(status, "RE: no resonance found; the data are kept.");
        EXPECT_EQ(std::memcmp(after.data(), fid.data(), fid.size() * sizeof(fcomplex)), 0) << "the data kept";
        return;
    }
    EXPECT_LT(ratio, 1.0) << "the energy never rises";
    const auto [done, cleaned] = run({"RE,", "FT,"});
    ASSERT_TRUE(done);
    ASSERT_EQ(headless::status_text(0), "Macro Completed Successfully");
    const double left = largest_near(cleaned, tallest, 2);
    const long now_tallest = kavo_test::largest_magnitude(cleaned);
    std::cout << "[ measured ] " << set.name << ": tallest line at point " << tallest << " now "
              << 100.0 * left / height << " % of its height; the tallest now "
              << 100.0 * std::abs(cleaned[size_t(now_tallest)]) / height << " %\n";
    EXPECT_LT(left, 0.1 * height) << "the tallest line is taken out";
    EXPECT_LE(std::abs(cleaned[size_t(now_tallest)]), height) << "no line grows past the tallest";
}

INSTANTIATE_TEST_SUITE_P(Real, RealSetRE, ::testing::ValuesIn(RE_SETS),
                         [](const ::testing::TestParamInfo<re_set>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
