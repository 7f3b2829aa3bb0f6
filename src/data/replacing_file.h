// Writing a file whole or not at all, and only where a plain open for writing would be allowed.
//
// The data go to a temporary file beside the target, which takes the target's place only when
// complete, so a failed write leaves an existing file as it was. The target is respected as a
// plain open would respect it: a file the user may not write, a folder, a device, FIFO or socket
// is refused before anything is written; a symbolic link is written through to the file it names;
// the target keeps its mode and, where the system lets us, its owner. Where the file cannot be
// replaced by another (its folder may not be written, it has other names, or its owner cannot be
// kept), the finished copy is written into it instead.
//
// Temporaries are named ".<name>.kavo-<pid>-<n>.tmp": every failure that returns removes its
// own, and a later save of the same target removes those that a process of this user left
// behind when it was killed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "data/outcome.h"
#include "platform/window_handle.h"

// Reasons of ours beside the errno values: the target is not a regular file (nor a folder); the
// target exists and the configuration forbids replacing files (NO_FILE_OVERWRITE).
constexpr int TARGET_NOT_REGULAR = -1;
constexpr int TARGET_KEPT = -2;
// The target is the file the data set is read from (File A), or File B's file while that holds a
// data set: an output other than the save of that very file (SA, SB, UH, S2) would replace it.
constexpr int TARGET_IS_FILE_A = -3;
constexpr int TARGET_IS_FILE_B = -4;

// The writers of a file the user names (user_files.def). Scratch files and the program's own
// files are none of them: those are always replaced.
enum class user_file {
#define USER_FILE(id, what, slot) id,
#include "data/user_files.def"
#undef USER_FILE
};
// Where a writer's target comes from: a name of its own, or File B's name (the exports).
enum class user_file_slot { own_name, fileB_slot };
struct user_file_writer {
    user_file id;
    const char* name;  // the id as written
    const char* what;  // what it writes
    user_file_slot slot;
};
// Every writer of user_files.def, in its order.
std::span<const user_file_writer> user_file_writers();

// 0 when `path` may be written as a plain open for writing would allow (a new name in a folder,
// or an existing regular file the user may write); else why not: an errno value (EISDIR for a
// folder, EACCES, EROFS, ELOOP, ...) or TARGET_NOT_REGULAR. Symbolic links are followed.
int write_target_refusal(const char* path);

// The text of a reason: the system's for an errno value, ours for TARGET_NOT_REGULAR,
// TARGET_KEPT, TARGET_IS_FILE_A and TARGET_IS_FILE_B; empty for 0.
std::string refusal_text(int reason);

// TARGET_IS_FILE_A when `target` is the same file as `fileA`, TARGET_IS_FILE_B when it is the
// same file as `fileB` and that file holds a native data set (an earlier export under File B's
// name may be written again), else 0. One file is one file however it is named: links, "./",
// "//" and other hard links are followed to the device and inode.
int data_file_refusal(const char* target, const char* fileA, const char* fileB);
// The same test: done when `target` is neither, else the refusal, shown in a warning box with the
// reason.
outcome refuse_data_file_target(const char* target, const char* fileA, const char* fileB);
// When `reason` (a replacing_file's error) is TARGET_IS_FILE_A or TARGET_IS_FILE_B: the refusal
// refuse_data_file_target gives, shown; else done.
outcome refuse_data_file_reason(int reason);
// True when `reason` is TARGET_IS_FILE_A or TARGET_IS_FILE_B.
bool is_data_file_reason(int reason);

// Opens an existing regular file for binary reading, never blocking on a FIFO or device: null when
// it is no regular file or cannot be opened, `reason` (when given) then says why.
std::FILE* open_for_reading(const char* path, int* reason = nullptr);

// The file a path names once its symbolic links are followed (the path itself when it is none or
// names nothing yet). Empty, with `error` set, for a loop or an unreadable link.
std::string resolved_target(const std::string& path, int* error);

class replacing_file {
   public:
    // A scratch file or one of the program's own, replaced when it exists. `durable`: the data
    // reach the disk before the file takes its place (not needed for scratch files, which no one
    // misses after a crash).
    explicit replacing_file(const char* target, bool durable = true);
    // A file the user named, written durably by `writer`: open() refuses an existing target while
    // NO_FILE_OVERWRITE is set (TARGET_KEPT), and the open File A or File B however it is named
    // (TARGET_IS_FILE_A, TARGET_IS_FILE_B; File B's slot only checks File A), before anything is
    // written.
    replacing_file(const char* target, user_file writer);
    ~replacing_file();  // an uncommitted temporary is removed
    replacing_file(const replacing_file&) = delete;
    replacing_file& operator=(const replacing_file&) = delete;

    // The open stream (reading and writing), or null: error() says why.
    std::FILE* open();
    // After open(), in place of writing the stream: the finished file `source` (one of this
    // process's own, written and closed, with no other name) becomes what is written. On the same
    // file system it is moved in as the temporary, given the mode and owner the temporary was given
    // (no byte is copied, and `source` is gone); else it is copied and stays. *moved says which.
    // False, error() saying why, when neither worked.
    bool take_file(const char* source, bool* moved = nullptr);
    // Flushes, closes and puts the file in place; 1 on success, else 0 and error() says why.
    int commit();
    // Closes and removes the temporary without touching the target.
    void abandon();

    // The reason of the last failure (an errno value or TARGET_NOT_REGULAR), 0 when none.
    int error() const { return error_; }
    // The file written: the target with its links followed.
    const std::string& target() const { return real_; }

   private:
    bool create_temporary(const std::string& folder);
    std::string next_temp_name(const std::string& folder) const;
    // Moves the finished file `source` in as the temporary, whose empty file it replaces.
    bool move_in(const char* source);
    bool copy_into_target();

    std::string target_, real_, temp_;
    std::FILE* stream_ = nullptr;
    std::unique_ptr<char[]> buffer_;  // the stream's, large enough that a big file costs few writes
    bool exists_ = false;
    bool durable_ = true;
    std::optional<user_file> writer_;  // set for a file the user named
    bool in_place_ = false;            // the finished copy is written into the target, not renamed over it
    int error_ = 0;
};

// The flushes to the disk this process has made for durable files, and the time they took (wall
// and the flushing thread's processor time): the disk's share of a save, told apart from the
// program's own work.
struct durable_flush_totals {
    int64_t flushes = 0;
    int64_t wall_ns = 0;
    int64_t cpu_ns = 0;
};
durable_flush_totals durable_flushes();

// Says why `file` was not written: NO_OVERWRITE_MESSAGE when it kept its existing target, the
// refusal of File A or File B as the running command's (as refuse_data_file_target says it), else
// `format` (its "%s" the path) in a file warning box. Returns that refusal or failure.
outcome warn_not_written(HWND window, const replacing_file& file, const char* format, const char* path);
