/*
 * Runs the import driver on the set of files packed into one fuzzer input. write_import_files
 * resets the data and import layers, writes the allowed files and settles the paths and the
 * keyword; import_files hands these to cdff_main, and import_experiment_folder calls it with a
 * fixed list of names. An empty path in the result is the sign that there is nothing to import.
 */
#include "support/fuzz_import.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/state.h"
#include "import/import_formats.h"
#include "import/state.h"
#include "import/tranauto.h"
#include "support/fuzz_files.h"

namespace kavo_fuzz {

import_input write_import_files(const uint8_t* data, size_t size, std::initializer_list<const char*> inputs,
                                std::initializer_list<const char*> companions,
                                std::initializer_list<const char*> keywords) {
    std::vector<const char*> allowed(inputs);
    allowed.insert(allowed.end(), companions);
    allowed.push_back("keyword");
    reset_data_state();
    reset_import_state();
    prepare_reader_process();

    const std::vector<fuzz_file> files = split_files(data, size, allowed);

    const std::string& folder = fresh_folder();
    std::string input;
    import_input result;
    for (const fuzz_file& f : files) {
        if (f.name == "keyword") {
            // Content that matches no listed keyword leaves the result's keyword empty; either way
            // the pair is not written as a file.
            for (const char* k : keywords)
                if (f.content == k) result.keyword = k;
            continue;
        }
        write_file(folder, f.name, f.content);
        // The order of the pairs in the data decides, not that of `inputs`: with "set/1/ser" ahead
        // of "set/1/fid", ser becomes the input and fid is still written beside it.
        for (const char* name : inputs)
            if (input.empty() && f.name == name) input = f.name;
    }
    if (input.empty()) return result;
    // Once is enough: fresh_folder returns the same folder at every call and unlinks just the
    // files that write_file noted.
    static const bool out_made = std::filesystem::create_directories(folder + "out");
    (void)out_made;
    result.path = folder + input;
    result.out_path = folder + "out/$x";
    result.temp_path = folder + "out/KAVOFILE.TMP";
    return result;
}

void import_files(const uint8_t* data, size_t size, std::initializer_list<const char*> inputs,
                  std::initializer_list<const char*> companions,
                  std::initializer_list<const char*> keywords) {
    const import_input input = write_import_files(data, size, inputs, companions, keywords);
    if (input.path.empty()) return;
    set_ImportAskNoQuestions(1);
    char in[IMPORT_PATH_SIZE], out[IMPORT_PATH_SIZE], message[IMPORT_MESSAGE_SIZE] = "";
    std::snprintf(in, sizeof in, "%s", input.path.c_str());
    std::snprintf(out, sizeof out, "%s", input.out_path.c_str());
    cdff_main(nullptr, in, out, input.temp_path.c_str(), 0, input.keyword.c_str(), message, 1, 0);
}

void import_experiment_folder(const uint8_t* data, size_t size, std::initializer_list<const char*> keywords) {
    import_files(data, size, {"set/1/fid", "set/1/ser", "set/1/pdata/1/1r", "set/1/pdata/1/2rr"},
                 {"set/1/acqus", "set/1/acqu", "set/1/acqu2s", "set/1/acqu2", "set/1/acqu3s", "set/1/vdlist",
                  "set/1/pdata/1/procs", "set/1/pdata/1/proc", "set/1/pdata/1/proc2s", "set/1/pdata/1/proc2",
                  "set/1/pdata/1/1i", "set/1/pdata/1/2ii", "set/1/pdata/1/2ri", "set/1/pdata/1/2ir"},
                 keywords);
}

}  // namespace kavo_fuzz
