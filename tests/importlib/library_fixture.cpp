/*
 * Lets the import tests run a conversion through either of two sets of entry points: those linked
 * into this program, or those looked up in a library opened at run time. Both come as the same
 * struct of function pointers, so LibraryTest::convert works the same way with either. SetUp has
 * to make the tmp and out folders first; convert then passes writable buffers and copies the
 * results out of them once the call returns.
 */
#include "library_fixture.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>

#include "importlib/morvex.h"

namespace fs = std::filesystem;

namespace kavo_test {

library_entries linked_library() {
    return {&cdff_main, &set_ImportAskNoQuestions, &set_bRI};
}

const library_entries* loaded_library(std::string* why) {
    static std::string reason;
    // The lambda runs once, on the first call, so a failed open is remembered and not retried. The
    // handle stays open because the function pointers are valid only while the library is loaded.
    static const library_entries* entries = []() -> const library_entries* {
        void* handle = ::dlopen(MORVEX_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            reason = ::dlerror();
            return nullptr;
        }
        static library_entries found;
        found.convert = reinterpret_cast<cdff_main_fn>(::dlsym(handle, "cdff_main"));
        found.ask_no_questions = reinterpret_cast<setter_fn>(::dlsym(handle, "set_ImportAskNoQuestions"));
        found.invert_ri = reinterpret_cast<setter_fn>(::dlsym(handle, "set_bRI"));
        if (!found.convert || !found.ask_no_questions || !found.invert_ri) {
            reason = "an entry point is missing";
            return nullptr;
        }
        return &found;
    }();
    if (why) *why = reason;
    return entries;
}

std::string full_path_of(const std::string& path) {
    return fs::absolute(path).lexically_normal().string();
}

std::string small_jcamp() {
    std::string text =
        "##TITLE= test spectrum\r\n##JCAMP-DX= 5.01\r\n##DATA TYPE= NMR SPECTRUM\r\n##DATA CLASS= XYDATA\r\n"
        "##.OBSERVE FREQUENCY= 400.25\r\n##.OBSERVE NUCLEUS= ^1H\r\n##XUNITS= HZ\r\n##YUNITS= ARBITRARY "
        "UNITS\r\n"
        "##FIRSTX= 700\r\n##LASTX= 0\r\n##NPOINTS= 8\r\n##XFACTOR= 1\r\n##YFACTOR= 1\r\n";
    for (int n = 13; n < 20; ++n) text += "$$ header line " + std::to_string(n) + "\r\n";
    // From 700 to 0 over 8 points is a step of -100, so the second row, four points on, starts at
    // 300.
    return text + "##XYDATA= (X++(Y..Y))\r\n700 1 2 3 4\r\n300 5 6 7 8\r\n##END=\r\n";
}

void LibraryTest::SetUp() {
    TempDirTest::SetUp();
    fs::create_directories(path("tmp"));
    fs::create_directories(path("out"));
}

conversion LibraryTest::convert(const library_entries& library, const std::string& input,
                                const std::string& output, const char* keyword, int16_t no_questions,
                                int16_t header_dump) {
    auto below = [this](const std::string& p) {
        return p.empty() || p[0] == '/' || p.rfind("./", 0) == 0 ? p : path(p);
    };
    const std::string in = below(input), out = below(output);
    // Copying at most 511 characters into 512 zeroed bytes keeps a terminating null even when a
    // path is cut.
    std::vector<char> in_path(512, '\0'), out_path(512, '\0');
    in.copy(in_path.data(), std::min<size_t>(in.size(), 511));
    out.copy(out_path.data(), std::min<size_t>(out.size(), 511));
    std::vector<char> message(std::min<size_t>(full_path_of(in).size(), 511) + 100, '\0');
    testing::internal::CaptureStderr();
    conversion result;
    result.code = library.convert(nullptr, in_path.data(), out_path.data(), temp_path().c_str(), 0, keyword,
                                  message.data(), no_questions, header_dump);
    result.err = testing::internal::GetCapturedStderr();
    result.message = message.data();
    result.in_path = in_path.data();
    result.out_path = out_path.data();
    return result;
}

bool LibraryTest::scratch_left() const {
    for (const auto& entry : fs::directory_iterator(path("tmp")))
        if (entry.path().filename().string().rfind("CDFF", 0) == 0) return true;
    return false;
}

}  // namespace kavo_test
