// The roads by which a NaN or an infinity could enter clean data or a header in a batch run, each
// refused with its count or its value and every file as it was: a buffer filled from a spectrum
// holding a NaN and then combined with a clean one (AS, BD, B+ and B-, the keys of the buffer list),
// CX reading the clean example FID's floats in the other byte order, the calculator setting a header value
// from -inf or NaN (refused where the calculator would make it: no register holds one) and LN on a FID
// that holds a NaN.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/file.h"
#include "example_fid.h"
#include "support/command_sweep.h"

namespace {

using kavo_test::sweep_data;

class BatchNonFiniteRoads : public kavo_test::CommandSweep {};

TEST_F(BatchNonFiniteRoads, EachRoadRefusesWithItsCountOrValueAndChangesNoFile) {
    // The spectrum with one NaN, outside the run's folder, from which the buffers are filled.
    const std::string nan_spectrum = path("nan.dat");
    kavo_test::write_file_bytes(nan_spectrum, kavo_test::sweep_data_bytes(sweep_data::spectrum, 100));
    // The example FID as the build writes it: read in the other byte order, some of its floats are NaN.
    const std::string example = path("example.fid");
    headerA = example_fid::header();
    std::vector<fcomplex> points = example_fid::points();
    ASSERT_EQ(FileWrite(nullptr, example.c_str(), points.data()), 1);
    headerA = cdff_header{};
    const std::string clean = (work() / "set.dat").string();
    const std::string from_nan = "GA " + nan_spectrum + "", back = "GA " + clean + "";
    struct road {
        const char* name;
        sweep_data data;
        int nan_at;
        std::vector<std::string> lines;
        const char* reason;  // what the refusal says, in part
    } roads[] = {
        {"AS",
         sweep_data::spectrum,
         -1,
         {from_nan, "AL", back, "AS"},
         "AS would turn 1 finite points of the data into points that are not finite numbers"},
        {"BD", sweep_data::spectrum, -1, {from_nan, "DB", back, "BD"}, "BD would turn 1 finite points"},
        {"B+", sweep_data::spectrum, -1, {from_nan, "B1", back, "B2", "B+"}, "B+ would turn 1 finite points"},
        {"B-",
         sweep_data::spectrum,
         -1,
         {back, "B1", from_nan, "B2", back, "B-"},
         "B- would turn 1 finite points"},
        {"BU +",
         sweep_data::spectrum,
         -1,
         {from_nan, "BU", "A", back, "BU", "+"},
         "BU + would turn 1 finite points"},
        {"BU -",
         sweep_data::spectrum,
         -1,
         {from_nan, "BU", "A", back, "BU", "-"},
         "BU - would turn 1 finite points"},
        {"BU *",
         sweep_data::spectrum,
         -1,
         {from_nan, "BU", "A", back, "BU", "*"},
         "BU * would turn 1 finite points"},
        {"BU /",
         sweep_data::spectrum,
         -1,
         {from_nan, "BU", "A", back, "BU", "/"},
         "BU / would turn 1 finite points"},
        {"CX", sweep_data::fid, -1, {"GA " + example, "CX"}, "CX would change"},
        {"SW1 from -inf",
         sweep_data::spectrum,
         -1,
         {"DO MATH ENTER 0", "DO MATH LN", "DO MATH SW1"},
         "DO MATH LN: the result of LN on register 0 (0) and 1 (0) is not a finite number"},
        {"SF1 from NaN",
         sweep_data::spectrum,
         -1,
         {"DO MATH ENTER 0", "DO MATH ENTER 0", "DO MATH /", "DO MATH SF1"},
         "DO MATH /: the result of / on register 0 (0) and 1 (0) is not a finite number"},
        {"CHI from NaN",
         sweep_data::spectrum,
         -1,
         {"DO MATH ENTER 0", "DO MATH ENTER 0", "DO MATH /", "DO MATH CHI"},
         "DO MATH /: the result of / on register 0 (0) and 1 (0) is not a finite number"},
        {"LN", sweep_data::fid, 40, {"LN"}, "The data hold 1 points that are not finite numbers"},
    };
    for (const road& r : roads) {
        SCOPED_TRACE(r.name);
        const kavo_test::sweep_run run = run_lines(r.data, r.lines, r.nan_at);
        EXPECT_EQ(run.exit_code, 1) << ::testing::PrintToString(run.said);
        EXPECT_NE(run.reason.find(r.reason), std::string::npos) << ::testing::PrintToString(run.said);
        EXPECT_TRUE(run.files_unchanged()) << run.changed_files();
    }
}

}  // namespace
