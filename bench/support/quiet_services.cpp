// The main of the benchmarks of core code, which keep freed memory as the program does and install
// quiet user services: boxes answer their default button, nothing is shown, no key is down. A
// warning is written on stderr the first time its text comes; a benchmark of bad input meets the
// same refusal at every pass, which the count at the end stands for. No shell hooks are installed:
// no sub-routine, link or macro runs in a benchmark.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "data/services.h"
#include "data/user_services.h"
#include "platform/process_memory.h"

namespace {

struct quiet_user_services final : stderr_user_services {
    int message_box(HWND, const char* text, const char*, unsigned style) override {
        if ((style & 0xF0) == MB_ICON_WARNING || (style & 0xF0) == MB_ICON_STOP) {
            const std::string_view said = text ? text : "";
            ++warnings;
            if (shown.find(said) == shown.end()) {
                shown.emplace(said);
                std::fprintf(stderr, "%s\n", text ? text : "");
            }
        }
        const unsigned buttons = style & 0xF;
        return (buttons == MB_YES_NO || buttons == MB_YES_NO_CANCEL) ? ID_YES : ID_OK;
    }
    std::set<std::string, std::less<>> shown;
    long warnings = 0;
};

}  // namespace

int main(int argc, char** argv) {
    static quiet_user_services quiet;
    install_user_services(&quiet);
    keep_freed_memory();  // as the program does when it starts
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (quiet.warnings > long(quiet.shown.size()))
        std::fprintf(stderr, "%ld warnings answered, %zu of them different (each written once above)\n",
                     quiet.warnings, quiet.shown.size());
    return 0;
}
