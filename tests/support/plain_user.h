// Tests that meet a read-only file as a user does, also when the tests run as root.
#pragma once

#include <sys/fsuid.h>
#include <unistd.h>

#include <filesystem>

namespace kavo_test {

// While one lives, files are opened with the rights of a user who owns none of them, so that a
// test run as root (who may write any file) meets a read-only file as a user does.
class plain_user_files {
   public:
    static constexpr uid_t NOBODY = 65534;

    plain_user_files() : kept_(geteuid() == 0 ? setfsuid(NOBODY) : -1) {}
    ~plain_user_files() {
        if (kept_ >= 0) setfsuid(static_cast<uid_t>(kept_));
    }
    plain_user_files(const plain_user_files&) = delete;
    plain_user_files& operator=(const plain_user_files&) = delete;

   private:
    int kept_;
};

// When run as root, hands the folder and all below it to the plain user, so that under
// plain_user_files the test's own folder is the user's, as a user's files are; its modes are kept.
inline void give_to_plain_user(const std::filesystem::path& folder) {
    if (geteuid() != 0) return;
    (void)lchown(folder.c_str(), plain_user_files::NOBODY, plain_user_files::NOBODY);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        (void)lchown(entry.path().c_str(), plain_user_files::NOBODY, plain_user_files::NOBODY);
}

}  // namespace kavo_test
