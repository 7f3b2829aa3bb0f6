// The manual's pages in a test's program folder, for the tests whose keys and items open them.
#pragma once

#include <filesystem>
#include <string>

#include "shell/help.h"
#include "support/temp_dir.h"

namespace kavo_test {

inline void write_manual_pages(const std::filesystem::path& program_folder) {
    std::filesystem::create_directories(program_folder / "manual");
    for (const std::string& page : help_pages())
        write_file_bytes((program_folder / "manual" / page).string(), "<html></html>");
}

}  // namespace kavo_test
