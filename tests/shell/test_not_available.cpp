// Every command word and macro statement whose subsystem is not built yet says so through the key
// road ("<word> is not available yet", a beep, result 0) and never reports success. The command
// words are taken from the command table itself (entries without an action), so an owner that
// lands drops out of the walk.
#include <span>
#include <string>
#include <vector>

#include "shell/command_table.h"
#include "shell/links.h"
#include "shell/macro_statements.h"
#include "shell/macros.h"
#include "test_keys_fixture.h"

namespace {

using kavo_test::KeyRoadTest;

class NotAvailableTest : public KeyRoadTest {
   protected:
    void TearDown() override {
        link_running = macro_running = 0;
        KeyRoadTest::TearDown();
    }
    // Types `text` and Enter with two-letter mode off; the interpreter's result as the key road saw it
    // is not kept, so the test reads the line, the status and the beeps it left.
    void enter(const std::string& text) {
        set_two_letter_mode(0);
        clear_beep_log();
        to_status_bar(0, "");
        type(text + "\r");
    }
};

// The words of the entries that run nothing yet, each reached by its own first word.
std::vector<std::string> unbuilt_words() {
    std::vector<std::string> words;
    for (auto table : {command_words(), added_command_words()})
        for (const command_entry& e : table)
            if (!e.action && find_command_word(e.words[0]) == &e) words.push_back(e.words[0]);
    for (const command_entry& e : command_pairs())
        if (!e.action && !find_command_word(e.words[0])) words.push_back(e.words[0]);
    words.push_back(kavo_test::PROBE_WORD);  // stands in once every word of the table is built
    return words;
}

TEST_F(NotAvailableTest, EveryUnbuiltCommandWordSaysSo) {
    const std::vector<std::string> words = unbuilt_words();
    ASSERT_FALSE(words.empty());
    for (const std::string& word : words) {
        SCOPED_TRACE(word);
        make_fid(8);
        enter(word);
        EXPECT_EQ(status(), word + " is not available yet");
        EXPECT_EQ(previous(), ">" + word + " ?");  // the key road's mark of a result 0
        EXPECT_EQ(beep_count(), 1u);
    }
}

// Inline commands and handlers that reach a service not built yet, with the words that reach it.
TEST_F(NotAvailableTest, CommandsReachingUnbuiltServicesSaySo) {
    struct {
        const char* line;
        const char* word;
        bool one_slice_fid;
    } cases[] = {
        // No typed command reaches an unbuilt service any more; the made-up probe word stands in,
        // through the same reply path.
        {"QJ 1", "QJ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        make_fid(8);
        std::snprintf(fileA_name, sizeof fileA_name, "%s", "/nowhere/fid.001");
        std::snprintf(fileB_name, sizeof fileB_name, "%s", "/nowhere/fid.002");
        const std::string before_A = fileA_name;
        enter(c.line);
        EXPECT_EQ(status(), std::string(c.word) + " is not available yet");
        EXPECT_EQ(previous(), std::string(">") + c.line + " ?");
        EXPECT_EQ(beep_count(), 1u);
        EXPECT_EQ(std::string(fileA_name), before_A);
        EXPECT_EQ(line(), ">") << "no made-up value is written into the line";
    }
    fileA_name[0] = fileB_name[0] = '\0';
}

// Every SET and DO item, run with values of the right form, reaches a built subsystem: it either
// succeeds or fails with the macro's own error line, and never answers "not available yet".
TEST_F(NotAvailableTest, EveryStatementItemReachesABuiltSubsystem) {
    struct sample {
        const char* item;
        const char* values;
    };
    const sample samples[] = {
        {"LNdirection", "Forward"},
        {"RDdirection", "Right"},
        {"TWO_LETTERED_COMMANDS", "ON"},
        {"Integral", "1 2"},
        {"MATH", "GET_LF_AREAS"},
        {"SLEEP", ""},
        {"ZZWAIT", "1"},
        {"ZOOM_REGION", "1 2 3"},
        {"SHIFT", "2 3"},
    };
    auto values_for = [&](const char* item) -> std::string {
        for (const sample& s : samples)
            if (std::string(s.item) == item) return s.values;
        return "1 2 3";
    };
    const std::string macro = path("walk.mac");
    struct table {
        const char* keyword;
        std::span<const statement_item> items;
    };
    for (const table& t : {table{"SET", set_statement_items()}, table{"DO", do_statement_items()}}) {
        for (const statement_item& item : t.items) {
            const std::string statement = std::string(t.keyword) + " " + item.word;
            SCOPED_TRACE(statement);
            make_fid(8);
            sleep_time = 0;
            kavo_test::write_file_bytes(
                macro, "KAVOMACRO\n" + statement + " " + values_for(item.word) + "\nSET SLEEPTIME 777\n");
            to_status_bar(0, "");
            run_macro(hWndMain, macro.c_str());
            ASSERT_TRUE(settle());
            EXPECT_EQ(unavailable(), "") << status();
            // It ran, or it refused its values at line 2 and said why.
            EXPECT_TRUE(last_macro_outcome() == macro_outcome::completed ||
                        (last_macro_outcome() == macro_outcome::stopped && get_macro_line_number() == 2))
                << status();
        }
    }
}

}  // namespace
