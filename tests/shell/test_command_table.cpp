// The command table as data: its size and order, which entry a word reaches, the two-character
// commands, and how an entry's rule forms its result.
#include <strings.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "platform/messages.h"
#include "shell/command_table.h"
#include "shell/interpreter.h"
#include "test_startup_fixture.h"

namespace {

using kavo_test::ProgramTest;

// Checks the command table from two sides: as data, by counting entries and looking words up, and
// in action, by running made-up entries and watching what their rules do. Lookups are compared by
// the entry's address, so a match on the wrong entry with equal contents would still fail. The
// rule tests need a started program and a hook that stands in for the operation, since the result,
// the pending redraw and data_modified are all read from the program after the run.
int word_count(std::span<const command_entry> table) {
    int n = 0;
    for (const command_entry& e : table)
        for (const char* w : e.words) n += *w != '\0';
    return n;
}

// The cast to unsigned char matters: std::toupper is undefined for a negative value other than
// EOF, which a plain char can hold.
std::string upper(const char* word) {
    std::string s = word;
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string lower(const char* word) {
    std::string s = word;
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// ---- Size and order ------------------------------------------------------------------------------

TEST(CommandTable, HoldsItsEntriesAndWordsInOrder) {
    const auto words = command_words();
    ASSERT_EQ(words.size(), 337u);
    // There are more words than entries because an entry can hold several synonyms; unused slots
    // are empty strings and are not counted.
    EXPECT_EQ(word_count(words), 433);
    EXPECT_STREQ(words.front().words[0], "1D");
    EXPECT_STREQ(words.back().words[0], "ZeroDiagonal");
    EXPECT_EQ(command_pairs().size(), 51u);
    for (const command_entry& e : words) {
        SCOPED_TRACE(e.words[0][0] ? e.words[0] : "(none)");
        // The first slot must be filled, as an entry is known by that word in the traces here and
        // in the front and back checks above.
        ASSERT_NE(e.words[0][0], '\0');
        EXPECT_NE(e.operation[0], '\0');
    }
}

// A word held twice would make the later entry unreachable; a pair that is also a word would never
// run as a pair.
TEST(CommandTable, EveryWordAndPairIsReachable) {
    // Keyed by the upper-case form because lookup ignores case: "ab" in one entry and "AB" in
    // another would count as two.
    std::map<std::string, int> seen;
    // Both tables are counted together, since find_command_word searches the added words too and a
    // clash between the tables would hide one of them.
    for (auto table : {command_words(), added_command_words()})
        for (const command_entry& e : table)
            for (const char* w : e.words)
                if (*w) ++seen[upper(w)];
    for (const auto& [word, n] : seen) EXPECT_EQ(n, 1) << word;

    for (const command_entry& p : command_pairs()) {
        SCOPED_TRACE(p.words[0]);
        // Must come before the strchr check: strchr also finds the closing zero, so an empty word
        // would pass there.
        ASSERT_EQ(std::strlen(p.words[0]), 2u);
        EXPECT_NE(std::strchr("UVXYZ", p.words[0][0]), nullptr);
        EXPECT_EQ(find_command_word(p.words[0]), nullptr);
        // Comparing addresses shows that no earlier pair with the same two letters answers first.
        EXPECT_EQ(find_command_pair(p.words[0]), &p);
    }
}

// ---- Which entry a word reaches ------------------------------------------------------------------

struct reach_case {
    const char* typed;
    bool pair;     // looked up as a two-character command
    int position;  // 1-based in the word table; 0 for added words and pairs
    const char* operation;
    entry_rule rule;
    // Either a number or a character code, as the operation expects: X3 carries 3, while Y3
    // carries '3', which is 51 in ASCII.
    int argument;
};

TEST(CommandTable, WordsReachTheirEntries) {
    using enum entry_rule;
    // Letter case varies on purpose, and synonyms such as LI and L3 are listed to show that words
    // of one family can carry different arguments.
    const reach_case cases[] = {
        {"D1", false, 79, "do_time_array", pass, 0},  // the first D1 wins
        {"F1", false, 116, "select_acq_F1", redraw, 0},
        {"f2", false, 117, "select_acq_F2", acquisition, 0},
        {"F4", false, 295, "set_SF4", pass, 0},
        {"SF", false, 292, "set_SF1", pass, 0},
        {"ab", false, 20, "do_switch_AB", pass, 0},
        {"AB", false, 20, "do_switch_AB", pass, 0},
        {"switchAB", false, 20, "do_switch_AB", pass, 0},
        {"UU", false, 326, "do_uuencode", pass, 0},
        {"XT", false, 334, "extract_command", pass, 0},
        {"A3", false, 13, "start_link", plain, 3},
        {"L3", false, 174, "select_link_L3", link, 3},
        {"LI", false, 184, "select_link_L1", link, 1},
        {"R7", false, 254, "do_register", redraw, '7'},
        {"FJ", false, 125, "choose_molecule_font", redraw, 0},
        {"/2", false, 45, "do_brickwall", pass, 0},
        {"S#", false, 267, "select_proc_SN", processing, 0},
        {"CO", false, 67, "select_acq_CO", acquisition, 0},
        {"AD", false, 23, "do_AD", modified, 0},
        {"BD", false, 43, "filter_buffer_to_data", checked_modified, 0},
        {"IB", false, 150, "increment_file_name", flag, 0},
        {"2S", false, 8, "smooth_2_point", modified, 0},
        {"3S", false, 9, "smooth_3_point", modified, 0},
        {"B+", false, 35, "combine_Buffer1_Buffer2", pass, 1},
        {"B-", false, 36, "combine_Buffer1_Buffer2", pass, 0},
        {"de", false, 0, "delete_file_dialog", flag, 0},
        {"X3", true, 0, "extract_zoom_region", checked, 3},
        {"x3", true, 0, "extract_zoom_region", checked, 3},
        {"Y3", true, 0, "block_average", checked, '3'},
        {"Z9", true, 0, "recall_zoom_region", redraw, 9},
        {"us", true, 0, "select_acq_US", acquisition, 0},
        {"VL", true, 0, "HL_command", redraw, 1},
    };
    const auto words = command_words();
    for (const reach_case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The two lookups are separate, and a pair is not found by the word lookup, so each case
        // has to say which one it means.
        const command_entry* e = c.pair ? find_command_pair(c.typed) : find_command_word(c.typed);
        // A null entry is followed just below, so a failed lookup ends the whole test instead of
        // moving on to the next case.
        ASSERT_NE(e, nullptr);
        if (c.position) {
            // Positions count from 1 and the span from 0: D1 at position 79 must be words[78].
            EXPECT_EQ(e, &words[c.position - 1]);
        }
        EXPECT_STREQ(e->operation, c.operation);
        EXPECT_EQ(e->rule, c.rule);
        EXPECT_EQ(e->argument, c.argument);
    }
}

// Every word of both tables, as written and in either case, reaches the entry that holds it.
TEST(CommandTable, EveryWordReachesItsEntryInAnyCase) {
    for (auto table : {command_words(), added_command_words()})
        for (const command_entry& e : table)
            for (const char* w : e.words) {
                // Unused synonym slots are empty, and an empty word reaches no entry, so looking
                // one up would fail the check.
                if (!*w) continue;
                for (const std::string& typed : {std::string(w), upper(w), lower(w)})
                    EXPECT_EQ(find_command_word(typed.c_str()), &e) << typed;
            }
}

TEST(CommandTable, NoPrefixesAbbreviationsOrOtherPairs) {
    // A word has to match in full. UU is a command but UUU is not, and the empty string must not
    // match an unused slot.
    for (const char* word : {"F", "FTX", "Fourier", "ZF", "ZFX", "X", "", "UUU", "W1x"})
        EXPECT_EQ(find_command_word(word), nullptr) << word;
    // Two characters are needed and both must fit: "X " fails although X begins several pairs.
    for (const char* text : {"Z", "WA", "WV", "QQ", "AX", "X "})
        EXPECT_EQ(find_command_pair(text), nullptr) << text;
    // The pair lookup reads just the first two characters, so the argument after ZF does not get
    // in the way. The word lookup above rejects ZF, which leaves it to this one.
    EXPECT_NE(find_command_pair("ZF 1024"), nullptr);
}

// ---- Result rules --------------------------------------------------------------------------------

class EntryRuleTest : public ProgramTest {
   protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(start(""));
    }
    void TearDown() override {
        // The hook is program-wide and the lambda refers to locals of the test, so it must be gone
        // before anything else can call it.
        set_unbuilt_operation_hook(nullptr);
        ProgramTest::TearDown();
    }
};

// A rule adds its redraw or modified mark to a success only: a failure stands as the action gave
// it, with nothing redrawn or marked, whatever the rule.
TEST_F(EntryRuleTest, RulesAddToASuccessOnly) {
    using enum entry_rule;
    // Each row gives the rule, what the action answers, and what must be seen afterwards. For
    // instance, checked with answer 2 must come out as 1 with a redraw, while pass with answer 2
    // keeps the 2 and redraws nothing.
    struct {
        entry_rule rule;
        int answer;  // the action's outcome: 2 replied, 1 done, 0 failed
        int result;
        bool redraw;
        int modified;
    } cases[] = {
        {pass, 2, 2, false, 0},
        {pass, 0, 0, false, 0},
        {redraw, 1, 1, true, 0},
        {redraw, 0, 0, false, 0},
        {modified, 1, 1, true, 1},
        {modified, 0, 0, false, 0},
        {checked, 2, 1, true, 0},
        {checked, 0, 0, false, 0},
        {checked_modified, 1, 1, true, 1},
        {checked_modified, 0, 0, false, 0},
        {flag, 2, 1, false, 0},
        {flag, 0, 0, false, 0},
        {plain, 1, 1, false, 0},
        {plain, 0, 0, false, 0},
        {acquisition, 0, 0, false, 0},
        {acquisition, 2, 2, false, 0},
        {processing, 1, 1, true, 0},
        {processing, 0, 0, false, 0},
        {link, 1, 1, false, 0},
        {link, 0, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rule " << int(c.rule) << " answer " << c.answer);
        // Works off the redraw left by the case before; otherwise has_pending would report that
        // one for a rule that asks for none.
        ASSERT_TRUE(settle());
        data_modified = 0;
        std::vector<std::string> seen;
        // Set anew in each round because it captures seen and c by reference, and both belong to
        // the current round.
        set_unbuilt_operation_hook([&](const char* operation, int argument) {
            seen.push_back(std::string(operation) + " " + std::to_string(argument));
            return c.answer == 2   ? outcome::replied()
                   : c.answer == 1 ? outcome::done()
                                   : outcome::failed("QQQ: the operation failed.", told_by::status);
        });
        // The null action sends the run to the hook, which receives the operation's name and the
        // argument 4.
        const command_entry entry{{"QQQ"}, c.rule, "some_operation", 4, nullptr};
        const outcome o = run_command_entry(hWndMain, entry, "qqq");
        // The rules checked and flag turn a reply, 2, into a plain success, 1; pass and
        // acquisition let it through.
        EXPECT_EQ(o.result(), c.result);
        if (c.answer == 0) {
            // The action's own reason has to come through unchanged, with no rule replacing it.
            EXPECT_EQ(o.reason(), "QQQ: the operation failed.");
        }
        // One element means that the operation ran exactly once, with the entry's own name and
        // argument.
        EXPECT_EQ(seen, std::vector<std::string>{"some_operation 4"});
        EXPECT_EQ(has_pending(hWndMain), c.redraw);
        EXPECT_EQ(data_modified, c.modified);
    }
}

TEST_F(EntryRuleTest, AnEntryNotBuiltAnswersNotAvailable) {
    // With no action and no hook set, nothing can carry the command out, so even the redraw rule
    // has no success to add to.
    const command_entry entry{{"QQQ"}, entry_rule::redraw, "some_operation", 0, nullptr};
    // The message repeats the word as the user typed it, "qQq", and not the entry's own "QQQ".
    EXPECT_EQ(run_command_entry(hWndMain, entry, "qQq").reason(), "qQq is not available yet");
    EXPECT_FALSE(has_pending(hWndMain));  // no redraw for a command that did nothing
}

}  // namespace
