// The manual's pages that the build makes from the program's tables, as the build wrote them: the
// macro language names every item of SET, ASK and DO in its own section, the configuration page
// every key of the configuration file, each with its text; and every page links only to pages that
// are there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "batch_fixture.h"
#include "shell/command_table.h"
#include "shell/config_keys.h"
#include "shell/macro_statements.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::BatchRuns;

std::string page(const std::string& name) {
    std::ifstream in(fs::path(KAVO_MANUAL_DIR) / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The part of `text` from the heading with this id to the next heading of its level.
std::string section(const std::string& text, const std::string& id) {
    const size_t at = text.find("<h2 id=\"" + id + "\">");
    if (at == std::string::npos) return {};
    const size_t end = text.find("<h2", at + 1);
    return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The table row that holds `cell`, or empty.
std::string row_of(const std::string& text, const std::string& cell) {
    const size_t at = text.find(cell);
    if (at == std::string::npos) return {};
    const size_t begin = text.rfind("<tr>", at);
    const size_t end = text.find("</tr>", at);
    return begin == std::string::npos || end == std::string::npos ? std::string()
                                                                  : text.substr(begin, end - begin);
}

// The last cell of a row has the text of what the item does.
bool last_cell_has_text(const std::string& row) {
    const size_t at = row.rfind("<td>");
    return at != std::string::npos && row.size() > at + 4 && row.compare(at + 4, 5, "</td>") != 0;
}

TEST(ManualPages, TheMacroLanguageNamesEveryItemOfSetAskAndDo) {
    const std::string text = page("macros.html");
    ASSERT_FALSE(text.empty()) << "the build writes manual/macros.html";
    const struct {
        const char* section;
        std::span<const statement_item> items;
    } statements[] = {
        {"set", set_statement_items()},
        {"ask", ask_statement_items()},
        {"do", do_statement_items()},
    };
    for (const auto& s : statements) {
        const std::string part = section(text, s.section);
        ASSERT_FALSE(part.empty()) << s.section;
        for (const statement_item& item : s.items) {
            SCOPED_TRACE(std::string(s.section) + " " + item.word);
            const std::string row = row_of(part, std::string("<code>") + item.word + "</code>");
            ASSERT_FALSE(row.empty()) << "the item is named in its section";
            EXPECT_TRUE(last_cell_has_text(row)) << row;
        }
    }
}

// SET EXPORTFILE names the file of every export: its row names each word of the exports' family,
// so that a batch run's author knows which exports it serves.
TEST(ManualPages, TheExportFileRowNamesEveryExportItServes) {
    const std::string row = row_of(section(page("macros.html"), "set"), "<code>EXPORTFILE</code>");
    ASSERT_FALSE(row.empty());
    for (const char* word : family_words(command_family::export_data)) {
        SCOPED_TRACE(word);
        EXPECT_NE(row.find(word), std::string::npos) << row;
    }
}

TEST(ManualPages, TheConfigurationPageGivesEveryKeyItsValuesStartAndMeaning) {
    const std::string text = page("configuration.html");
    ASSERT_FALSE(text.empty()) << "the build writes manual/configuration.html";
    for (const ini_key& key : ini_key_table()) {
        SCOPED_TRACE(key.name);
        const std::string row = row_of(text, std::string("<code id=\"k-") + key.name + "\">");
        ASSERT_FALSE(row.empty());
        // key, value, start-up value, what it sets: none empty.
        EXPECT_EQ(row.find("<td></td>"), std::string::npos) << row;
    }
}

// Every link of every page leads to a page of the manual (and an anchor there, when it names one).
TEST(ManualPages, EveryLinkLeadsToAPageThatIsThere) {
    const std::string attribute = "href=\"";
    size_t pages = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(KAVO_MANUAL_DIR)) {
        if (entry.path().extension() != ".html") continue;
        ++pages;
        const std::string name = entry.path().filename().string();
        const std::string text = page(name);
        for (size_t at = text.find(attribute); at != std::string::npos; at = text.find(attribute, at + 1)) {
            const size_t begin = at + attribute.size();
            const std::string link = text.substr(begin, text.find('"', begin) - begin);
            if (link.find("://") != std::string::npos) continue;
            SCOPED_TRACE(name + " -> " + link);
            const size_t hash = link.find('#');
            const std::string target = hash == 0 ? name : link.substr(0, hash);
            ASSERT_TRUE(fs::exists(fs::path(KAVO_MANUAL_DIR) / target));
            if (hash != std::string::npos) {
                EXPECT_NE(page(target).find("id=\"" + link.substr(hash + 1) + "\""), std::string::npos);
            }
        }
    }
    EXPECT_GT(pages, 0u);
}

// The text of every example macro of a page (<pre class="macro">), with its entities read back.
std::vector<std::string> example_macros(const std::string& text) {
    const std::string open = "<pre class=\"macro\">", close = "</pre>";
    std::vector<std::string> macros;
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
        const size_t begin = at + open.size(), end = text.find(close, begin);
        std::string macro = text.substr(begin, end - begin);
        for (const auto& [entity, letter] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
            for (size_t e = macro.find(entity); e != std::string::npos; e = macro.find(entity, e + 1))
                macro.replace(e, std::string(entity).size(), letter);
        macros.push_back(macro);
    }
    return macros;
}

// Every example of the macro page runs in a batch run as it stands on the page, in a folder of its
// own (they read the example FID of the program's data folder) and ends done with nothing said.
TEST_F(BatchRuns, EveryExampleOfTheMacroPageRunsAsWritten) {
    const std::vector<std::string> macros = example_macros(page("macros.html"));
    ASSERT_FALSE(macros.empty()) << "the page shows its examples as <pre class=\"macro\">";
    for (const std::string& macro : macros) {
        SCOPED_TRACE(macro);
        kavo_test::write_file_bytes(path("example.mac"), macro);
        const kavo_test::run_result r = run({"-m", path("example.mac")});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.lines, std::vector<std::string>{});
    }
}

}  // namespace
