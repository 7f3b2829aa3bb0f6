// Each test gets its own temporary folder, and TMPDIR points at it while the test runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace kavo_test {

class TempDirTest : public ::testing::Test {
   protected:
    void SetUp() override;
    void TearDown() override;
    // Path of `name` inside the test's folder.
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    const std::filesystem::path& dir() const { return dir_; }

   private:
    std::filesystem::path dir_;
    std::string old_tmpdir_;
    bool had_tmpdir_ = false;
};

// The folder of shared instrument files (KAVO_TESTDATA, else the one beside the source tree), or
// empty (the caller then skips with a message).
std::filesystem::path testdata_dir();

std::string read_file_bytes(const std::string& path);
void write_file_bytes(const std::string& path, const std::string& bytes);
// An anonymous temporary file holding `bytes`, positioned at its start (null when none can be
// made); the caller closes it.
std::FILE* stream_holding(const std::string& bytes);

}  // namespace kavo_test

#define KAVO_REQUIRE_TESTDATA()                                                               \
    do {                                                                                      \
        if (kavo_test::testdata_dir().empty()) GTEST_SKIP() << "shared/testdata not present"; \
    } while (0)
