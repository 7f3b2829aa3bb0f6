// Every item of the macro statements SET, DO and ASK - the program's own tables of them - run in a
// batch macro on a 1D FID and a 2D set, with no further word and with absurd ones (a text, a value
// that is not finite, a negative, a huge one, a hexadecimal one, a number with a decimal comma, a
// slice far past the count). No run ends by a signal or hangs; each ends with exit status 0, or
// with exit status 1, a reason of its own on stderr and every file as it was.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "shell/macro_statements.h"
#include "support/command_sweep.h"

namespace {

using kavo_test::sweep_data;

const std::vector<std::string> ABSURD = {"", "abc", "nan", "inf", "-1", "1e308", "0x10", "1,5", "99999"};

struct statement_entry {
    std::string keyword, item;
};

std::vector<statement_entry> statement_entries() {
    std::vector<statement_entry> entries;
    const struct {
        const char* keyword;
        std::span<const statement_item> items;
    } tables[] = {
        {"SET", set_statement_items()}, {"DO", do_statement_items()}, {"ASK", ask_statement_items()}};
    for (const auto& t : tables)
        for (const statement_item& i : t.items) entries.push_back({t.keyword, i.word});
    return entries;
}

void PrintTo(const statement_entry& e, std::ostream* out) {
    *out << e.keyword << " " << e.item;
}

class StatementSweep : public kavo_test::CommandSweep,
                       public ::testing::WithParamInterface<statement_entry> {};

TEST_P(StatementSweep, EndsDoneOrRefusesWithItsReasonAndChangesNothing) {
    const statement_entry& e = GetParam();
    const std::string statement = e.keyword + " " + e.item;
    for (sweep_data d : {sweep_data::fid, sweep_data::set_2d})
        for (const std::string& w : ABSURD) {
            const std::string line = w.empty() ? statement : statement + " " + w;
            SCOPED_TRACE(line + " on the " + kavo_test::sweep_data_name(d));
            const kavo_test::sweep_run run = run_line(d, line);
            if (run.exit_code == 0) continue;
            ASSERT_EQ(run.exit_code, 1) << "SWEEP exit " << run.exit_code << ": " << line;
            EXPECT_FALSE(run.reason.empty())
                << "SWEEP no reason: " << line << ::testing::PrintToString(run.said);
            EXPECT_NE(run.reason, statement + " failed") << "SWEEP bare reason: " << line;
            EXPECT_TRUE(run.files_unchanged())
                << "SWEEP files changed: " << line << " | " << run.reason << " |" << run.changed_files();
        }
}

std::string case_name(const ::testing::TestParamInfo<statement_entry>& info) {
    std::string name = std::to_string(info.index) + "_" + info.param.keyword + "_";
    for (char ch : info.param.item) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Tables, StatementSweep, ::testing::ValuesIn(statement_entries()), case_name);

}  // namespace
