// The shift tables: the bytes as a main proton table and a carbon names table in the program's data
// folder, each read row by row as the searches read them (no coder lies beside, so a decoded read
// reads plain text, as it does in an installation without the coder); then the bytes as the carbon
// tables of every kind of search, as the names table of every kind of report, and as a pattern
// compared both ways with a fixed one.
#include <cstdio>
#include <string>
#include <string_view>

#include "data/path_util.h"
#include "data/state.h"
#include "simulation/shift_report.h"
#include "simulation/shift_search.h"
#include "simulation/shift_tables.h"
#include "support/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kavo_fuzz::prepare_once();
    const std::string& folder = kavo_fuzz::fresh_folder();
    std::snprintf(root_path, PATH_SIZE, "%s", folder.c_str());
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kavo_fuzz::write_file(folder, "data/!hppm.enc", bytes);
    kavo_fuzz::write_file(folder, "data/!cnames.txt", bytes);
    kavo_fuzz::write_file(folder, "data/!cppm.txt", bytes);
    const struct {
        const char* name;
        bool decode;
        int limit;
    } reads[] = {{"!hppm.enc", true, SEARCH_ROW_LIMIT}, {"!cnames.txt", false, NAMES_ROW_LIMIT}};
    for (const auto& r : reads) {
        auto table = shift_table::open(r.name, r.decode, r.limit);
        while (table && table->next_row()) {
        }
    }
    search_table_pattern("*-AB", "!cppm.txt", false);
    search_table_pattern("12-b-ABC", "!cppm.txt", false);
    search_table_range("0-1000", "!cppm.txt", true);
    search_table_number("1", "!cppm.txt", true);
    search_table_name("a", "!cnames.txt", false);
    // The report looks every hit up in the names table the bytes make.
    hit_list.push_back({"1-A", "1-A", 1.0f, "1", "", ""});
    hit_list.push_back(
        {"", "", 0.0f, std::string(bytes.substr(0, 40)), "C2H6", std::string(bytes.substr(0, 20))});
    auto search = make_shift_search("13C");
    for (int kind = SEARCH_PATTERN; kind <= SEARCH_NUMBER; ++kind)
        static_cast<void>(write_hits_report(*search, kind));
    free_hit_list();

    const std::string text(bytes.substr(0, 600));
    parsed_pattern pattern, fixed;
    parse_pattern("1-(a)B*C", fixed);
    if (parse_pattern(text.c_str(), pattern)) {
        pattern_matches(pattern, fixed);
        pattern_matches(fixed, pattern);
        pattern_matches(pattern, pattern);
    }
    return 0;
}
