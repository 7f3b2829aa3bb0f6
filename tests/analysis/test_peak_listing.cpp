// The text of the interpolated peak listing: its title and column line, the height suffixes of
// the rows in both forms, and the scan over the region (ends included, rows cut at the count).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/peak_list.h"
#include "analysis/peak_listing.h"
#include "data/dataset.h"
#include "data/view_range.h"

namespace {

class PeakListingTest : public ::testing::Test {
   protected:
    void SetUp() override {
        reset_peak_list_state();
        headerA = cdff_header{};
        show = show_record{};
        set_interpolate_peaks(0);
    }
    void TearDown() override {
        reset_peak_list_state();
        show.cvNMRdata = nullptr;
        headerA = cdff_header{};
        set_interpolate_peaks(0);
    }
    void load(const std::vector<float>& real) {
        data.assign(real.size(), fcomplex{});
        for (size_t i = 0; i < real.size(); ++i) data[i] = {real[i], 0.0f};
        headerA.points[0] = static_cast<int32_t>(real.size());
        headerA.points[1] = 1;
        headerA.sweep_width[0] = 1000.0f;
        headerA.frequency[0] = 100.0f;
        show.cvNMRdata = data.data();
        find_data_min_max();
    }
    // The rows after the title and the column line.
    static std::vector<std::string> rows(const std::string& text) {
        std::vector<std::string> out;
        size_t start = 0;
        for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            out.push_back(text.substr(start, end - start));
        out.erase(out.begin(), out.begin() + std::min<size_t>(2, out.size()));
        return out;
    }
    std::vector<fcomplex> data;
};

TEST_F(PeakListingTest, TitleAndColumnLineFollowInterpolationAndTabs) {
    struct {
        int interpolate, tabs;
        const char* text;
    } cases[] = {
        {0, 0,
         "Non-Interpolated Peak Listing\r\n  PEAK   POINT    HEIGHT    REL. HT         HZ        PPM\r\n"},
        {1, 0, "Interpolated Peak Listing\r\n  PEAK   POINT    HEIGHT    REL. HT         HZ        PPM\r\n"},
        {0, 1, "Non-Interpolated Peak Listing\r\nPEAK\tPOINT\tHEIGHT\tREL. HT\tHZ\tPPM\r\n"},
    };
    for (const auto& c : cases) {
        set_interpolate_peaks(c.interpolate);
        set_use_tabs(c.tabs);
        EXPECT_EQ(PP_list_header(), c.text);
    }
    set_use_tabs(0);
}

// Heights of a million and more in thousands, of a thousand million in millions; negative heights
// of any size plainly. Numbers wider than their columns widen the row rather than being cut.
TEST_F(PeakListingTest, RowsGiveLargeHeightsInThousandsOrMillions) {
    struct {
        int tabs;
        float height;
        const char* row;
    } cases[] = {
        {0, 999999.0f, "     3      12    999999      12.50     250.00      2.500\r\n"},
        {0, 2500000.0f, "     3      12      2500K     12.50     250.00      2.500\r\n"},
        {0, 3e9f, "     3      12      3000M     12.50     250.00      2.500\r\n"},
        {0, -5e6f, "     3      12  -5000000      12.50     250.00      2.500\r\n"},
        {0, 1e30f, "     3      12 1000000015047466223140864M     12.50     250.00      2.500\r\n"},
        {1, 2500000.0f, "3\t12\t2500K\t12.50\t250.00\t2.500\r\n"},
        {1, -42.0f, "3\t12\t-42\t12.50\t250.00\t2.500\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        set_use_tabs(c.tabs);
        EXPECT_EQ(peak_listing_row(3, 11, c.height, 12.5f, 250.0f, 2.5f), c.row);
    }
    set_use_tabs(0);
}

// The scan takes the region's last point too, lists only the first `rows` peaks with their line
// numbers, and ends even without a separation.
TEST_F(PeakListingTest, ScanCoversTheRegionAndCutsTheRows) {
    std::vector<float> real(32, 0.0f);
    real[5] = 100.0f;
    real[6] = 60.0f;
    real[15] = -80.0f;
    real[31] = 50.0f;
    load(real);
    struct {
        const char* name;
        long first, last;
        float separation;
        int count;
        std::vector<std::string> points;  // the POINT column of each row
    } cases[] = {
        {"all peaks, the last point included", 0, 31, 3.0f, 10, {"6", "16", "32"}},
        {"rows cut at the count", 0, 31, 3.0f, 2, {"6", "16"}},
        {"a region", 10, 20, 3.0f, 10, {"16"}},
        {"no separation", 0, 31, 0.0f, 10, {"6", "16", "32"}},
        {"a region past the data lists nothing", 0, 32, 3.0f, 10, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> got =
            rows(peak_listing_text(c.first, c.last, 10.0f, c.separation, c.count));
        ASSERT_EQ(got.size(), c.points.size());
        for (size_t k = 0; k < got.size(); ++k) {
            char number[24];
            std::snprintf(number, sizeof number, "%6zu", k + 1);
            EXPECT_EQ(got[k].substr(0, 6), number);
            EXPECT_EQ(std::stoi(got[k].substr(7, 7)), std::stoi(c.points[k]));
        }
    }
}

}  // namespace
