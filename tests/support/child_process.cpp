/*
 * Starts a program with fork and execve and turns its end into one number. child_environment holds
 * its own copy of this process's variables as NAME=value strings, which start_child passes on as a
 * pointer array. That array, the argument list and the output files are made before the fork, so
 * the child makes only plain system calls. run_child joins start_child and wait_child; a caller of
 * start_child alone passes the id to wait_child itself.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace kavo_test {

namespace {

bool named(const std::string& entry, const std::string& name) {
    // For the name "PATH", the entry "PATH_X=1" has '_' at index 4 and does not match.
    return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
           entry[name.size()] == '=';
}

}  // namespace

child_environment::child_environment(std::initializer_list<std::pair<std::string, std::string>> set_here,
                                     std::initializer_list<std::string> unset_here) {
    for (char** e = environ; e && *e; ++e) entries_.emplace_back(*e);
    for (const auto& [name, value] : set_here) set(name, value);
    // Removals come last, so a name in both lists ends up unset.
    for (const std::string& name : unset_here) unset(name);
}

void child_environment::set(const std::string& name, const std::string& value) {
    unset(name);
    entries_.push_back(name + "=" + value);
}

void child_environment::unset(const std::string& name) {
    std::erase_if(entries_, [&](const std::string& entry) { return named(entry, name); });
}

char* const* child_environment::envp() {
    // Rebuilt on each call, since set and unset can move the strings these pointers lead into.
    pointers_.clear();
    for (std::string& entry : entries_) pointers_.push_back(entry.data());
    pointers_.push_back(nullptr);
    return pointers_.data();
}

void child_watchdog(unsigned seconds) {
    ::alarm(seconds);
}

pid_t start_child(const child_run& run, child_environment& environment) {
    std::vector<std::string> arguments = run.arguments;
    if (arguments.empty()) arguments.push_back(run.program);
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    char* const* envp = environment.envp();
    const auto open_for = [](const std::string& file) {
        // The copies dup2 makes on 1 and 2 lack the close-on-exec flag, so only they reach the
        // program.
        return file.empty() ? -1 : ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    };
    const int out = open_for(run.stdout_file), err = open_for(run.stderr_file);
    const char* folder = run.folder.empty() ? nullptr : run.folder.c_str();
    const pid_t child = ::fork();
    if (child == 0) {
        // A pending alarm survives execve, so it limits the program's run too.
        child_watchdog(run.watchdog_seconds);
        if (out >= 0 && ::dup2(out, 1) < 0) ::_exit(126);
        if (err >= 0 && ::dup2(err, 2) < 0) ::_exit(126);
        if (folder && ::chdir(folder) != 0) ::_exit(126);
        ::execve(run.program.c_str(), argv.data(), envp);
        ::_exit(127);
    }
    if (out >= 0) ::close(out);
    if (err >= 0) ::close(err);
    return child;
}

int run_child(const child_run& run, child_environment& environment) {
    const pid_t child = start_child(run, environment);
    return child < 0 ? -1 : wait_child(child);
}

int wait_child(pid_t pid) {
    int status = 0;
    pid_t got;
    do got = ::waitpid(pid, &status, 0);
    while (got < 0 && errno == EINTR);
    if (got != pid) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child ended by its watchdog (SIGALRM, 14 on Linux) gives 142.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

}  // namespace kavo_test
