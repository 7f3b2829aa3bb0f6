// The frame of the fault test: a program folder of its own for every recipe (the built kavo
// linked into it beside KAVO.INI, MAC/ and DATA/, and a work folder for the recipe's files), a
// run of `kavo -m` headless as a separate process, and the checks every run must pass: what was
// touched, and whether any native file written holds a NaN.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fault_test {

// How a recipe's process runs.
struct run_options {
    bool unprivileged = true;     // as root, the run drops to the user "nobody" (so rights count)
    int64_t file_size_limit = 0;  // RLIMIT_FSIZE in bytes (0: none); SIGXFSZ keeps its default
};

struct run_result {
    bool exited = false;  // false: ended by a signal (or the watchdog)
    int status = 0;       // the exit status, or the signal
    std::string stderr_text;
    double seconds = 0;
};

// What a path looked like: enough to tell whether anything touched it.
struct entry_state {
    char kind = '?';  // f file, d folder, l link, p FIFO, o other
    std::string content_or_link;
    mode_t mode = 0;
    uid_t owner = 0;
    bool operator==(const entry_state&) const = default;
};
using tree_state = std::map<std::string, entry_state>;

class program_folder {
   public:
    // A fresh folder below `base` named `name`, holding prog/ (kavo, KAVO.INI with `ini_lines`,
    // MAC/, DATA/), work/ and tmp/.
    program_folder(const std::filesystem::path& base, const std::string& name,
                   const std::vector<std::string>& ini_lines);

    const std::filesystem::path& root() const { return root_; }
    std::string work(const std::string& name) const { return (root_ / "work" / name).string(); }
    std::string data(const std::string& name) const { return (root_ / "prog" / "DATA" / name).string(); }

    // Writes `bytes` at `path` (folders made on the way).
    void put(const std::string& path, const std::string& bytes) const;

    // Run as root, the program runs as "nobody": every entry becomes nobody's except those in `keep`
    // (paths), which stay root's.
    void hand_over(const std::vector<std::string>& keep) const;

    // Runs the macro of `lines` (KAVOMACRO and the two-letter switch put first).
    run_result run(const std::vector<std::string>& lines, const run_options& options) const;

    // Every entry below work/ and prog/ (tmp/, where the program keeps its own files, left out).
    tree_state state() const;

   private:
    std::filesystem::path root_;
};

// The names whose state differs between two snapshots (added, removed or changed).
std::vector<std::string> changed_entries(const tree_state& before, const tree_state& after);

// Native data files (binary or type-3 header) below `folder` whose data hold a NaN.
std::vector<std::string> files_with_nan(const std::filesystem::path& folder);

// The text with every line break as " / ", so that a message matches however a run prints it.
std::string one_line(const std::string& text);

}  // namespace fault_test
