#include "import/import_dispatch.h"

#include "data/services.h"

namespace {

// Formats that have no reader: the reset record and the empty scratch files make a one-point file.
int no_reader(import_job&) {
    return 1;
}

// Format codes and their translators; every translator family adds its row here.
constexpr translator_entry translators[] = {
    {61, 62, no_reader},
};

test_format seam;

}  // namespace

void set_test_format(test_format format) {
    seam = format;
}
const test_format& get_test_format() {
    return seam;
}

std::FILE* import_job::open_companion(const std::string& file_name, const char* mode) {
    std::FILE* f = ::open_companion(folder, file_name, mode);
    if (f) companions.push_back(f);
    return f;
}

int run_translator(import_job& job) {
    if (seam.translate && job.code == seam.code) return seam.translate(job);
    for (const auto& t : translators)
        if (t.translate && job.code >= t.first_code && job.code <= t.last_code) return t.translate(job);
    warning_box("No translator for this data type is available.");
    return 0;
}
