// The core layers by themselves: this program links only the data model, processing, import and
// the recording services, no display, shell or Qt. It imports a real Bruker FID (skipped without
// the shared test data) or reads a small native file it writes, transforms it, and finds the
// largest peak where it belongs.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <string>
#include <vector>

#include "data/cdff_header.h"
#include "data/command_args.h"
#include "data/dataset.h"
#include "data/file.h"
#include "data/open_file.h"
#include "data/slice.h"
#include "data/units.h"
#include "import/import_command.h"
#include "processing/ft.h"
#include "support/recording_services.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class CoreRoad : public kavo_test::TempDirTest {
   protected:
    void SetUp() override {
        TempDirTest::SetUp();
        register_import_road();
    }
    void TearDown() override {
        free_arrayed_data();
        headerA = cdff_header{};
        TempDirTest::TearDown();
    }

    // FT as typed, without further words.
    static int transform() {
        char words[] = "";
        set_command_tokens(words);
        return ft_command(nullptr, "FT").result();
    }

    // The shift of the point of the current slice with the largest magnitude, which no phase moves.
    static double largest_peak_ppm() {
        const long n = headerA.points[0];
        long best = 0;
        for (long i = 1; i < n; ++i)
            if (std::norm(show.cvNMRdata[i]) > std::norm(show.cvNMRdata[best])) best = i;
        return point_to_ppm(headerA.frequency[0], float(best), headerA.sweep_width[0], int(n),
                            headerA.offset[0]);
    }
};

TEST_F(CoreRoad, ARealBrukerFidImportsAndTransformsToItsLargestPeak) {
    KAVO_REQUIRE_TESTDATA();
    // Aspirin in 1H at 300 MHz, XWinNMR 3.5: its methyl singlet is the largest peak.
    const fs::path fid = kavo_test::testdata_dir() / "bruker/aspirin-1h/1/fid";
    char written[PATH_SIZE] = "";
    ASSERT_TRUE(translate_and_read(nullptr, fid.c_str(), nullptr, dir().c_str(), nullptr, written))
        << kavo_test::services().box_texts().size() << " boxes";
    EXPECT_TRUE(fs::exists(written));
    ASSERT_EQ(headerA.points[0], 8192);
    ASSERT_EQ(headerA.domain[0], 0) << "a time signal";

    ASSERT_EQ(transform(), 1);
    EXPECT_EQ(headerA.domain[0], 1) << "transformed";
    EXPECT_NEAR(largest_peak_ppm(), 2.2951, 0.02);
    EXPECT_TRUE(kavo_test::services().boxes.empty());
}

TEST_F(CoreRoad, ASmallNativeFidReadsAndTransformsToItsOneLine) {
    // 256 points over 1000 Hz at 100 MHz: one decaying line 200 Hz above the carrier, 2 ppm. In
    // the native files' quadrature a line above the carrier turns clockwise, as the imported
    // instrument data do.
    constexpr int N = 256;
    constexpr float SW = 1000.0f, SF = 100.0f, LINE_HZ = 200.0f;
    std::vector<fcomplex> fid(N);
    for (int k = 0; k < N; ++k) {
        const float t = float(k) / SW;
        fid[size_t(k)] = std::polar(std::exp(-t * 20.0f), -2.0f * float(M_PI) * LINE_HZ * t);
    }
    headerA = cdff_header{};
    headerA.points[0] = N;
    headerA.sweep_width[0] = SW;
    headerA.frequency[0] = SF;
    headerA.acquisition_mode[0] = 1;  // complex points, acquired together
    const std::string file = path("line.fid");
    ASSERT_EQ(FileWrite(nullptr, file.c_str(), fid.data()), 1);
    headerA = cdff_header{};

    char name[PATH_SIZE] = "";
    char full[PATH_SIZE];
    std::snprintf(full, sizeof full, "%s", file.c_str());
    ASSERT_TRUE(read_named_file(nullptr, full, name));
    ASSERT_EQ(headerA.points[0], N);
    ASSERT_EQ(transform(), 1);
    EXPECT_EQ(headerA.domain[0], 1);
    EXPECT_NEAR(largest_peak_ppm(), LINE_HZ / SF, SW / (N - 1) / SF);
    EXPECT_TRUE(kavo_test::services().boxes.empty());
}

}  // namespace
