// Child processes of a test program. A test program has threads of its own (the FFT planner
// improves its plans on one), and a child forked while another thread holds a lock (the
// allocator's, say) finds it held for ever: a child may call only what is safe after fork until it
// runs its program. So everything the child needs (its arguments, its environment) is made here,
// in the parent, and its watchdog is set before anything else.
#pragma once

#include <sys/types.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace kavo_test {

// The environment of this process with some variables set (a pair) and some taken out (a name),
// as the array a program is started with.
class child_environment {
   public:
    child_environment(std::initializer_list<std::pair<std::string, std::string>> set,
                      std::initializer_list<std::string> unset = {});
    void set(const std::string& name, const std::string& value);
    void unset(const std::string& name);
    // The null-terminated array for execve; valid until the next set or unset.
    char* const* envp();

   private:
    std::vector<std::string> entries_;
    std::vector<char*> pointers_;
};

// A forked child's first step: its watchdog, so that a child that waits for ever (on a lock its
// fork left held, in a loop that never ends) is ended after `seconds` by SIGALRM. Safe after fork.
void child_watchdog(unsigned seconds);

// Runs `program` with `arguments` (argv[0] first) and `environment` in a child: standard output and
// error into the files named (none: the test's own), in `folder` when given, ended after
// `watchdog_seconds`. Waits for it: its exit status, or
// 128 + the signal that ended it, or -1 when it could not be started.
struct child_run {
    std::string program;
    std::vector<std::string> arguments;
    std::string stdout_file;
    std::string stderr_file;
    std::string folder;
    unsigned watchdog_seconds = 120;
};
int run_child(const child_run& run, child_environment& environment);
// The same child started and left running: its process id, or -1 when it could not be started.
pid_t start_child(const child_run& run, child_environment& environment);

// Waits for the child `pid`: its exit status, or 128 + the signal that ended it, or -1.
int wait_child(pid_t pid);

}  // namespace kavo_test
