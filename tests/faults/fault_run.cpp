/*
 * Runs a program on a macro in a folder built for one recipe, and records what the run did to that
 * folder. The constructor lays out the tree; put() adds the recipe's files and hand_over() then
 * gives them to the unprivileged user, so it belongs after the last put(). A state() snapshot on
 * either side of run(), compared by changed_entries(), shows which paths were touched, while
 * files_with_nan() reads the data files themselves. The ownership steps act only when the test
 * runs as root.
 */
#include "fault_run.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "support/child_process.h"

namespace fault_test {

namespace fs = std::filesystem;

namespace {

constexpr uid_t NOBODY = 65534;
// Only a hang trips it: a loaded machine runs the sanitised program several times slower.
constexpr unsigned WATCHDOG_SECONDS = 300;
// Native files larger than this are not scanned for NaN (no recipe writes one).
constexpr uintmax_t SCAN_LIMIT = 64u << 20;

// A file that can't be opened gives an empty string, the same as an empty file.
std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

char kind_of(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return 'f';
    if (S_ISDIR(st.st_mode)) return 'd';
    if (S_ISLNK(st.st_mode)) return 'l';
    if (S_ISFIFO(st.st_mode)) return 'p';
    return 'o';
}

// Where the floats of a native file begin, or npos when it is none.
size_t data_offset(const std::string& bytes) {
    // The text header ends at the first 0x1a byte after "##BINARY("; searching from there skips
    // any earlier one. With that byte at 320 the data starts at 321. If either mark is absent the
    // result is npos.
    if (bytes.rfind("##TITLE", 0) == 0) {
        const size_t binary = bytes.find("##BINARY(");
        const size_t z = binary == std::string::npos ? binary : bytes.find('\x1a', binary);
        return z == std::string::npos ? z : z + 1;
    }
    uint32_t key = 0, length = 0;
    if (bytes.size() < 8) return std::string::npos;
    std::memcpy(&key, bytes.data(), 4);
    std::memcpy(&length, bytes.data() + 4, 4);
    // The length counts 4-byte units and leaves out the two leading words, so a length of 100 puts
    // the data at 4 * 100 + 8 = 408.
    if (key != 0x04030201u || length > (1u << 20)) return std::string::npos;
    return 4 * size_t{length} + 8;
}

// Uses lchown so that a symbolic link changes owner itself and its target is left alone. An entry
// in `keep` must match the walked path exactly, as work() and data() spell it. Keeping a folder
// doesn't keep what is inside it.
void chown_tree(const fs::path& folder, const std::vector<std::string>& keep) {
    ::lchown(folder.c_str(), NOBODY, NOBODY);
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string path = it->path().string();
        // The program is normally a hard link, so changing its owner here would change the built
        // program too.
        bool kept = it->path().filename() == "kavo";
        for (const std::string& k : keep) kept = kept || path == k;
        if (!kept) ::lchown(path.c_str(), NOBODY, NOBODY);
    }
}

}  // namespace

program_folder::program_folder(const fs::path& base, const std::string& name,
                               const std::vector<std::string>& ini_lines)
    : root_(base / name) {
    fs::remove_all(root_);
    for (const char* sub : {"prog/MAC", "prog/DATA", "work", "tmp"}) fs::create_directories(root_ / sub);
    std::error_code ec;
    // Hard links can't cross file systems; a copy takes over when linking fails.
    fs::create_hard_link(KAVO_PROGRAM, root_ / "prog" / "kavo", ec);
    if (ec) fs::copy_file(KAVO_PROGRAM, root_ / "prog" / "kavo");
    // A batch run keeps its imports to itself unless a folder is named for them: the data folder
    // is, so that recipes can look at what an import wrote and which files it may touch.
    std::string ini = "DEFAULT_IMPORT_OUT_DIR=" + (root_ / "prog" / "DATA").string() + "\r\n";
    for (const std::string& line : ini_lines) ini += line + "\r\n";
    put((root_ / "prog" / "KAVO.INI").string(), ini);
    if (::geteuid() == 0) chown_tree(root_, {});
}

void program_folder::put(const std::string& path, const std::string& bytes) const {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void program_folder::hand_over(const std::vector<std::string>& keep) const {
    if (::geteuid() == 0) chown_tree(root_, keep);
}

run_result program_folder::run(const std::vector<std::string>& lines, const run_options& options) const {
    std::string macro = "KAVOMACRO\r\nSET TWO_LETTERED_COMMANDS OFF\r\n";
    for (const std::string& line : lines) macro += line + "\r\n";
    const std::string macro_path = (root_ / "prog" / "MAC" / "fault.mac").string();
    put(macro_path, macro);
    const std::string err_path = (root_ / "tmp" / "stderr.txt").string();
    const std::string program = (root_ / "prog" / "kavo").string(), tmp = (root_ / "tmp").string();
    // Opened before the fork, so the child inherits the descriptor and needs no right to the file
    // after dropping root. The copies made by dup2 lose the close-on-exec flag and survive execve.
    // Both standard output and standard error land here.
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const auto start = std::chrono::steady_clock::now();
    kavo_test::child_environment environment(
        {{"QT_QPA_PLATFORM", "offscreen"}, {"TMPDIR", tmp}, {"HOME", tmp}},
        {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"});
    char* const* envp = environment.envp();
    const char* argv[] = {"kavo", "-m", macro_path.c_str(), nullptr};
    const pid_t child = ::fork();
    if (child == 0) {
        kavo_test::child_watchdog(WATCHDOG_SECONDS);
        ::dup2(err, 1);
        ::dup2(err, 2);
        // Set before the user changes, with soft and hard limits equal so that the program can't
        // raise it again once unprivileged. An ignored signal stays ignored across execve, hence
        // the reset of SIGXFSZ below.
        if (options.file_size_limit > 0) {
            const rlimit limit{static_cast<rlim_t>(options.file_size_limit),
                               static_cast<rlim_t>(options.file_size_limit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::signal(SIGXFSZ, SIG_DFL);
        // Groups go first and the user last, since after setuid the process may no longer change
        // its groups. Exit status 126 means this step failed, 127 that execve did.
        if (options.unprivileged && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0))
            ::_exit(126);
        ::execve(program.c_str(), const_cast<char* const*>(argv), envp);
        ::_exit(127);
    }
    ::close(err);
    run_result result;
    int status = 0;
    // If fork or waitpid fails, the result keeps exited = false and status = 0, a pair no signal
    // gives.
    if (child > 0 && ::waitpid(child, &status, 0) == child) {
        result.exited = WIFEXITED(status);
        result.status = result.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.stderr_text = read_all(err_path);
    return result;
}

tree_state program_folder::state() const {
    tree_state state;
    for (const char* top : {"work", "prog"}) {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root_ / top, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            // run() rewrites fault.mac each time, and the program's ctime moves whenever another
            // folder links to it, so both would show up as changes.
            if (it->path() == root_ / "prog" / "kavo" || it->path() == root_ / "prog" / "MAC" / "fault.mac")
                continue;
            struct stat st;
            if (::lstat(it->path().c_str(), &st) != 0) continue;
            entry_state e;
            e.kind = kind_of(st);
            e.mode = st.st_mode & 07777;
            e.owner = st.st_uid;
            // Folders and FIFOs keep an empty content field and compare by kind, mode and owner
            // alone; a file added to a folder appears as its own entry.
            if (e.kind == 'l') {
                e.content_or_link = fs::read_symlink(it->path(), ec).string();
            } else if (e.kind == 'f') {
                // The inode, size and times tell a rewritten or replaced file from an untouched one.
                e.content_or_link =
                    std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
                    std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + ":" +
                    std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec);
            }
            state[it->path().string()] = e;
        }
    }
    return state;
}

// Removed or altered paths come first, then added ones, each group in path order and no path
// twice.
std::vector<std::string> changed_entries(const tree_state& before, const tree_state& after) {
    std::vector<std::string> changed;
    for (const auto& [path, e] : before) {
        auto it = after.find(path);
        if (it == after.end() || !(it->second == e)) changed.push_back(path);
    }
    for (const auto& [path, e] : after)
        if (!before.count(path)) changed.push_back(path);
    return changed;
}

std::vector<std::string> files_with_nan(const fs::path& folder) {
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // A failed file_size returns the largest value, so such a file is skipped as too big.
        if (!it->is_regular_file(ec) || it->file_size(ec) > SCAN_LIMIT || it->path().filename() == "kavo")
            continue;
        const std::string bytes = read_all(it->path());
        const size_t offset = data_offset(bytes);
        // The npos test is needed because npos + 4 wraps round to 3 and would pass the size check.
        // Leftover bytes short of a float are ignored: offset 408 in a 418-byte file reads two
        // values, at 408 and 412.
        for (size_t at = offset; offset != std::string::npos && at + 4 <= bytes.size(); at += 4) {
            float v;
            std::memcpy(&v, bytes.data() + at, 4);
            if (std::isnan(v)) {
                found.push_back(it->path().string());
                break;
            }
        }
    }
    return found;
}

std::string one_line(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += " / ";
        else
            out += c;
    }
    return out;
}

}  // namespace fault_test
