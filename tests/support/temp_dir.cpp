/*
 * Gives each test a folder of its own, named after the process and the test, and points TMPDIR
 * there until TearDown puts the environment back and deletes the folder. The free functions below
 * find the shared test data and move whole byte strings to and from files.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kavo_test {

void TempDirTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised tests have slashes in their names, which would make nested folders: "A/B.C/0"
    // becomes "A_B.C_0".
    for (char& c : name)
        if (c == '/') c = '_';
    // Must come before setenv, since temp_directory_path itself reads TMPDIR.
    dir_ = std::filesystem::temp_directory_path() / ("kavo-test-" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    if (const char* t = std::getenv("TMPDIR")) {
        had_tmpdir_ = true;
        old_tmpdir_ = t;
    }
    ::setenv("TMPDIR", dir_.c_str(), 1);
}

void TempDirTest::TearDown() {
    // The flag tells an unset TMPDIR from one set to an empty text.
    if (had_tmpdir_)
        ::setenv("TMPDIR", old_tmpdir_.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    // With an error code, a failed removal does not throw out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::filesystem::path testdata_dir() {
    const char* env = std::getenv("KAVO_TESTDATA");
    const char* dir = env ? env : KAVO_TESTDATA_DEFAULT;
    if (std::filesystem::is_directory(dir)) return dir;
    return {};
}

std::string read_file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::FILE* stream_holding(const std::string& bytes) {
    std::FILE* f = std::tmpfile();
    if (!f) return nullptr;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    // Writing leaves the position at the end, where a reader would find nothing.
    std::rewind(f);
    return f;
}

}  // namespace kavo_test
