// Tables read through the code instead of kept by the program: every place gives its own row, in
// order, for tables of every size the search by halves splits differently.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/numbered_forms.h"

namespace {

int one() {
    return 1;
}
int two() {
    return 2;
}
int three() {
    return 3;
}

struct row {
    const char* name;
    int (*value)();
    int place;
};

constexpr row ONE[] = {{"a", one, 0}};
constexpr row TWO[] = {{"a", one, 0}, {"b", two, 1}};
constexpr row THREE[] = {{"a", one, 0}, {"b", two, 1}, {"c", three, 2}};
constexpr row SEVEN[] = {{"a", one, 0}, {"b", two, 1},   {"c", three, 2}, {"d", one, 3},
                         {"e", two, 4}, {"f", three, 5}, {"g", one, 6}};
constexpr const char* WORDS[] = {"alpha",   "beta", "gamma", "delta",   "epsilon", "zeta",    "eta",
                                 "theta",   "iota", "kappa", "lambda",  "mu",      "nu",      "xi",
                                 "omicron", "pi",   "rho",   "sigma",   "tau",     "upsilon", "phi",
                                 "chi",     "psi",  "omega", "digamma", "koppa"};

// What row_at, rows_of and kept_rows give for each place, as text, beside the table's own rows.
template <const auto& Table>
void expect_every_row() {
    std::vector<std::string> expected, by_place, in_order, kept;
    auto text = [](const row& r) {
        return std::string(r.name) + std::to_string(r.value()) + std::to_string(r.place);
    };
    for (const row& r : Table) expected.push_back(text(r));
    for (size_t place = 0; place < std::size(Table); ++place) by_place.push_back(text(row_at<Table>(place)));
    for (const row& r : rows_of<Table>()) in_order.push_back(text(r));
    for (const row& r : kept_rows<Table>()) kept.push_back(text(r));
    EXPECT_EQ(by_place, expected);
    EXPECT_EQ(in_order, expected);
    EXPECT_EQ(kept, expected);
    // The copy is made once: later calls give the same rows where they lie.
    EXPECT_EQ(kept_rows<Table>().data(), kept_rows<Table>().data());
}

}  // namespace

TEST(NumberedForms, EveryPlaceGivesItsRowForEachTableSize) {
    expect_every_row<ONE>();
    expect_every_row<TWO>();
    expect_every_row<THREE>();
    expect_every_row<SEVEN>();
}

TEST(NumberedForms, ListsOfNamesComeBackWhole) {
    std::vector<std::string> by_place;
    for (size_t place = 0; place < std::size(WORDS); ++place) by_place.emplace_back(row_at<WORDS>(place));
    ASSERT_EQ(by_place.size(), std::size(WORDS));
    for (size_t place = 0; place < std::size(WORDS); ++place)
        EXPECT_STREQ(by_place[place].c_str(), WORDS[place]);
    size_t count = 0;
    for (const char* word : rows_of<WORDS>()) EXPECT_STREQ(word, WORDS[count++]);
    EXPECT_EQ(count, std::size(WORDS));
}
