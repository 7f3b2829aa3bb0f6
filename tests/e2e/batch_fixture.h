// Batch runs as a user without a display meets them: the built program run as a process with a
// macro, offscreen, in the test's folder, judged by what it writes on stderr and by its exit status.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace kavo_test {

// A program that never ends its loop is ended after this long.
constexpr unsigned WATCHDOG_SECONDS = 120;

struct run_result {
    int code = -1;                   // the exit status; -1 when the program ended by a signal
    std::vector<std::string> lines;  // the lines of stderr that are the program's own ("kavo: ...")
};

class BatchRuns : public kavo_test::TempDirTest {
   protected:
    // Runs the built program with `arguments` offscreen, in the test's folder (and TMPDIR).
    run_result run(const std::vector<std::string>& arguments) {
        const std::string errors = path("stderr.txt");
        const pid_t child = fork();
        if (child == 0) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            if (!library_folder_.empty()) ::setenv("LD_LIBRARY_PATH", library_folder_.c_str(), 1);
            for (const auto& [name, value] : environment_) ::setenv(name.c_str(), value.c_str(), 1);
            const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int null = ::open("/dev/null", O_WRONLY);
            if (err < 0 || null < 0 || ::dup2(err, 2) < 0 || ::dup2(null, 1) < 0) ::_exit(126);
            if (::chdir(dir().c_str()) != 0) ::_exit(126);
            std::vector<char*> argv{const_cast<char*>("kavo")};
            for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::alarm(WATCHDOG_SECONDS);
            ::execv(KAVO_PROGRAM, argv.data());
            ::_exit(127);
        }
        run_result result;
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child) return result;
        if (WIFEXITED(status)) result.code = WEXITSTATUS(status);
        std::istringstream text(kavo_test::read_file_bytes(errors));
        for (std::string line; std::getline(text, line);)
            if (line.rfind("kavo: ", 0) == 0) result.lines.push_back(line);
        return result;
    }

    // Where the loader looks first for the libraries the program opens by name; empty: as it is.
    std::string library_folder_;
    // Further variables of the run's environment.
    std::vector<std::pair<std::string, std::string>> environment_;

    // A file name of exactly `length` characters: `name` in a folder made long enough (names of
    // one length share it).
    std::string long_path(const std::string& name, size_t length) const {
        const std::string head = path("long") + "/";
        const size_t room = length - head.size() - name.size() - 1;
        return head + std::string(room, 'p') + "/" + name;
    }
};

}  // namespace kavo_test
