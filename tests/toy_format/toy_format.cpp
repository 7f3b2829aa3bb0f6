// The toy format: a text file that opens with the line "TOYNMR", then "points N" and N lines of a
// real and an imaginary value. A format of this test build alone, added the way every format is:
// this file, with its translator, its detection test and its registration record at the end, and
// its line in the build's format list (format_list.def beside it).
#include "toy_format/toy_format.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "import/format_record.h"

int16_t detect_toy(detect_context& c) {
    const auto head = c.probe->head();
    return head.size() >= 7 && std::memcmp(head.data(), "TOYNMR\n", 7) == 0 ? CODE_TOY : 0;
}

int translate_toy(import_job& job) {
    char line[128];
    long points = 0;
    std::rewind(job.input);
    if (!std::fgets(line, sizeof line, job.input) || std::strcmp(line, "TOYNMR\n") != 0 ||
        !std::fgets(line, sizeof line, job.input) || std::sscanf(line, "points %ld", &points) != 1 ||
        points < 1 || points > 1024) {
        std::snprintf(job.message, IMPORT_MESSAGE_SIZE, "%s is no toy file.", job.path.c_str());
        return 0;
    }
    std::vector<float> re, im;
    for (long i = 0; i < points; ++i) {
        float a = 0, b = 0;
        if (!std::fgets(line, sizeof line, job.input) || std::sscanf(line, "%f %f", &a, &b) != 2) {
            std::snprintf(job.message, IMPORT_MESSAGE_SIZE, "%s ends before its %ld points.",
                          job.path.c_str(), points);
            return 0;
        }
        re.push_back(a);
        im.push_back(b);
    }
    if (std::fwrite(re.data(), sizeof(float), re.size(), job.temp1) != re.size() ||
        std::fwrite(im.data(), sizeof(float), im.size(), job.temp2) != im.size())
        return 0;
    job.header->points[0] = static_cast<int32_t>(points);
    job.header->points[1] = 1;
    job.header->domain[0] = 0;
    return 1;
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

constexpr import_format toy_codes[] = {
    {.code = CODE_TOY,
     .keyword = "TOYNMR",
     .message_ending = "of toy data type.",
     .data_system = "Toy",
     .library_code = LIBRARY_TOY,
     .translate = translate_toy},
};

constexpr detect_entry toy_detection[] = {
    {detect_stage::content, 55, "toy header", detect_toy, step_final},
};

}  // namespace

extern constinit const format_record toy_format{"toy", kept_rows<toy_codes>, kept_rows<toy_detection>};
