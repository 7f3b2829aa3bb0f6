// The absurd words of the batch road's table typed at the command line: the command fails with a
// beep, its reply gives the reason the batch run prints, and the data set is untouched.
#include <string>
#include <vector>

#include "absurd_arguments.h"
#include "data/dataset.h"
#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;

// What a command could change: the header, the points in memory and the modified mark.
struct data_state {
    cdff_header header;
    std::vector<fcomplex> points;
    int modified = 0;
    bool operator==(const data_state&) const = default;
};

data_state data_now() {
    data_state s{headerA, {}, data_modified};
    const long n = headerA.points[0];
    if (get_arrayed_level() == LEVEL_COMPLEX && cvmxSlices) {
        for (long k = 0; k < headerA.points[1]; ++k)
            s.points.insert(s.points.end(), cvmxSlices[k], cvmxSlices[k] + n);
    } else if (show.cvNMRdata) {
        s.points.assign(show.cvNMRdata, show.cvNMRdata + n);
    }
    return s;
}

TEST_F(KeyRoadTest, AbsurdArgumentsAreRefusedWithTheirReason) {
    const std::string data = path("set.dat");
    kavo_test::write_file_bytes(data, kavo_test::absurd_arguments_file());
    set_two_letter_mode(0);
    for (const kavo_test::absurd_argument& c : kavo_test::absurd_arguments()) {
        if (c.statement) continue;
        SCOPED_TRACE(c.line);
        type("GA " + data + "\r");
        for (const std::string& l : c.before) type(l.substr(0, l.size() - 1) + "\r");
        ASSERT_EQ(headerA.points[1], kavo_test::ABSURD_SLICES);
        const data_state before = data_now();
        clear_beep_log();

        type(c.line + "\r");
        // The reply after the line is the reason, and no " ?" follows it.
        const std::string line = previous();
        ASSERT_GE(line.size(), c.reason.size());
        EXPECT_EQ(line.substr(line.size() - c.reason.size()), c.reason);
        EXPECT_EQ(beep_count(), 1u);
        EXPECT_TRUE(data_now() == before) << "the data set changed";
        // Back to the set as read for the next case.
        type("ARRAY off\r");
    }
}

}  // namespace
