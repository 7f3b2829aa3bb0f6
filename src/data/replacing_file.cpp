#include "data/replacing_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <new>
#include <string_view>
#include <system_error>

#include "data/dataset.h"
#include "data/file.h"
#include "data/jcampdxb.h"
#include "data/path_util.h"
#include "data/services.h"
#include "platform/system.h"

namespace fs = std::filesystem;

namespace {

constexpr int MAX_LINK_HOPS = 40;  // as the system counts a loop of links
// A temporary's name holds at most this much of the target's name, so it stays a legal name.
constexpr size_t NAME_KEPT = 200;
constexpr const char* TEMP_MARK = ".kavo-";
constexpr const char* TEMP_END = ".tmp";

std::string folder_part(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string name_part(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".<name>.kavo-": what every temporary of a target named `name` begins with.
std::string temp_prefix(const std::string& name) {
    std::string prefix = ".";
    prefix.append(name, 0, NAME_KEPT);
    return prefix += TEMP_MARK;
}

// The process id in a temporary's name after `prefix`, or 0.
pid_t temp_owner(const std::string& entry, const std::string& prefix) {
    if (entry.size() <= prefix.size() + std::strlen(TEMP_END) ||
        entry.compare(0, prefix.size(), prefix) != 0 ||
        entry.compare(entry.size() - std::strlen(TEMP_END), std::string::npos, TEMP_END) != 0)
        return 0;
    const char* digits = entry.c_str() + prefix.size();
    char* end = nullptr;
    const long pid = std::strtol(digits, &end, 10);
    return (end != digits && *end == '-' && pid > 0) ? static_cast<pid_t>(pid) : 0;
}

bool process_gone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

void remove_stale_in(const std::string& folder, const std::string& prefix) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        const std::string entry = e->d_name;
        const pid_t pid = temp_owner(entry, prefix);
        if (pid == 0 || pid == ::getpid() || !process_gone(pid)) continue;
        const std::string path = folder + entry;
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

// Why an existing file may not be written, as a plain open for writing would find: 0 when it may.
int refusal_of_existing(const std::string& path, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return TARGET_NOT_REGULAR;
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

bool write_all(int fd, const char* data, size_t n) {
    while (n > 0) {
        const ssize_t put = ::write(fd, data, n);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data += put;
        n -= static_cast<size_t>(put);
    }
    return true;
}

}  // namespace

std::string resolved_target(const std::string& path, int* error) {
    std::string resolved = path;
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (::lstat(resolved.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return resolved;
        std::error_code ec;
        const fs::path link = fs::read_symlink(resolved, ec);
        if (ec || hops == MAX_LINK_HOPS) {
            if (error) *error = ec ? ec.value() : ELOOP;
            return {};
        }
        resolved = link.is_absolute() ? link.string() : folder_part(resolved) + link.string();
    }
}

int write_target_refusal(const char* path) {
    if (!path || !*path) return ENOENT;
    int error = 0;
    const std::string real = resolved_target(path, &error);
    if (real.empty()) return error;
    struct stat st;
    if (::stat(real.c_str(), &st) == 0) return refusal_of_existing(real, st);
    if (errno != ENOENT) return errno;
    // A new name: its folder must take it.
    const std::string folder = folder_part(real);
    // With the effective rights, as the open itself will have them.
    return ::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0
                                                                                                      : errno;
}

std::string refusal_text(int reason) {
    if (reason == 0) return {};
    if (reason == TARGET_NOT_REGULAR) return "It is not a regular file.";
    if (reason == TARGET_KEPT) return NO_OVERWRITE_MESSAGE;
    if (reason == TARGET_IS_FILE_A) return "The output cannot be File A itself.\nChoose another file.";
    if (reason == TARGET_IS_FILE_B) return "The output cannot be File B itself.\nChoose another file.";
    return std::strerror(reason);
}

namespace {

// The file begins as a native data file does: the key word in either byte order, or the
// JCAMP-DXB header's marker line among its first lines.
bool holds_data_set(const char* path) {
    std::FILE* file = open_for_reading(path);
    if (!file) return false;
    char head[1024] = {};
    const size_t n = std::fread(head, 1, sizeof head - 1, file);
    std::fclose(file);
    int32_t key = 0;
    if (n >= sizeof key) std::memcpy(&key, head, sizeof key);
    if (key == CDFF_KEY_WORD || key == CDFF_SWAPPED_KEY) return true;
    return std::string_view(head, n).find(JCAMPDXB_MARKER) != std::string_view::npos;
}

}  // namespace

int data_file_refusal(const char* target, const char* fileA, const char* fileB) {
    if (same_file(target, fileA)) return TARGET_IS_FILE_A;
    if (same_file(target, fileB) && holds_data_set(fileB)) return TARGET_IS_FILE_B;
    return 0;
}

outcome refuse_data_file_target(const char* target, const char* fileA, const char* fileB) {
    return refuse_data_file_reason(data_file_refusal(target, fileA, fileB));
}

bool is_data_file_reason(int reason) {
    return reason == TARGET_IS_FILE_A || reason == TARGET_IS_FILE_B;
}

outcome refuse_data_file_reason(int reason) {
    if (!is_data_file_reason(reason)) return outcome::done();
    return refuse_with_box(refusal_text(reason).c_str());
}

std::FILE* open_for_reading(const char* path, int* reason) {
    int why = 0;
    std::FILE* file = nullptr;
    const int fd = path ? ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : -1;
    struct stat st;
    if (fd < 0)
        why = path ? errno : ENOENT;
    else if (::fstat(fd, &st) != 0)
        why = errno;
    else if (!S_ISREG(st.st_mode))
        why = S_ISDIR(st.st_mode) ? EISDIR : TARGET_NOT_REGULAR;
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 || !(file = ::fdopen(fd, "rb")))
        why = errno;
    if (!file && fd >= 0) ::close(fd);
    if (reason) *reason = why;
    return file;
}

namespace {

// A stream buffer of this many bytes: a 16 MB data set goes out in 64 writes, not thousands.
constexpr size_t STREAM_BUFFER = size_t{1} << 18;

std::atomic<int64_t> flush_count{0}, flush_wall_ns{0}, flush_cpu_ns{0};

int64_t clock_ns(clockid_t clock) {
    timespec t{};
    ::clock_gettime(clock, &t);
    return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

// fsync, its time counted.
bool flush_to_disk(int fd) {
    const int64_t wall = clock_ns(CLOCK_MONOTONIC), cpu = clock_ns(CLOCK_THREAD_CPUTIME_ID);
    const bool ok = ::fsync(fd) == 0;
    const int saved = errno;
    flush_wall_ns += clock_ns(CLOCK_MONOTONIC) - wall;
    flush_cpu_ns += clock_ns(CLOCK_THREAD_CPUTIME_ID) - cpu;
    ++flush_count;
    errno = saved;
    return ok;
}

}  // namespace

durable_flush_totals durable_flushes() {
    return {flush_count.load(), flush_wall_ns.load(), flush_cpu_ns.load()};
}

replacing_file::replacing_file(const char* target, bool durable)
    : target_(target ? target : ""), durable_(durable) {}

replacing_file::replacing_file(const char* target, user_file writer)
    : target_(target ? target : ""), durable_(true), writer_(writer) {}

namespace {

constexpr user_file_writer writer_table[] = {
#define USER_FILE(id, what, slot) {user_file::id, #id, what, user_file_slot::slot},
#include "data/user_files.def"
#undef USER_FILE
};

// Why the writer of a user-named file may not write `target`: the open File A, or File B unless
// the target is File B's own slot.
int user_file_refusal(const std::string& target, user_file writer) {
    const user_file_slot slot = writer_table[static_cast<size_t>(writer)].slot;
    return data_file_refusal(target.c_str(), fileA_name,
                             slot == user_file_slot::fileB_slot ? "" : fileB_name);
}

}  // namespace

std::span<const user_file_writer> user_file_writers() {
    return writer_table;
}

replacing_file::~replacing_file() {
    abandon();
}

void replacing_file::abandon() {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    buffer_.reset();
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

namespace {
// The number in the next temporary's name.
unsigned temp_counter = 0;
}  // namespace

std::string replacing_file::next_temp_name(const std::string& folder) const {
    return folder + temp_prefix(name_part(real_)) + std::to_string(::getpid()) + "-" +
           std::to_string(++temp_counter) + TEMP_END;
}

bool replacing_file::create_temporary(const std::string& folder) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = next_temp_name(folder);
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            error_ = errno;
            return false;
        }
        stream_ = ::fdopen(fd, "w+b");
        if (!stream_) {
            error_ = errno;
            ::close(fd);
            ::unlink(name.c_str());
            return false;
        }
        buffer_.reset(new (std::nothrow) char[STREAM_BUFFER]);
        if (buffer_) std::setvbuf(stream_, buffer_.get(), _IOFBF, STREAM_BUFFER);
        temp_ = name;
        return true;
    }
    error_ = EEXIST;
    return false;
}

std::FILE* replacing_file::open() {
    abandon();
    error_ = 0;
    in_place_ = false;
    if (target_.empty()) error_ = ENOENT;
    if (!error_) real_ = resolved_target(target_, &error_);
    struct stat st {};
    if (!error_ && writer_) error_ = user_file_refusal(real_, *writer_);
    if (!error_) {
        exists_ = ::stat(real_.c_str(), &st) == 0;
        if (exists_ && writer_ && get_no_overwrite())
            error_ = TARGET_KEPT;
        else if (exists_)
            error_ = refusal_of_existing(real_, st);
        else if (errno != ENOENT)
            error_ = errno;
    }
    if (error_) {
        errno = error_ > 0 ? error_ : EINVAL;
        return nullptr;
    }
    const std::string folder = folder_part(real_);
    remove_stale_in(folder, temp_prefix(name_part(real_)));
    // A file with other names, or that we may write but not replace, is written into.
    in_place_ = exists_ && st.st_nlink > 1;
    if (!create_temporary(folder)) {
        if (!exists_) {
            errno = error_;
            return nullptr;
        }
        // The folder takes no new file, but the file itself may be written.
        const std::string own = private_temp_folder();
        error_ = 0;
        if (own.empty() || !create_temporary(own + "/")) {
            if (!error_) error_ = EACCES;
            errno = error_;
            return nullptr;
        }
        in_place_ = true;
    }
    if (exists_ && !in_place_) {
        const int fd = ::fileno(stream_);
        ::fchmod(fd, st.st_mode & 07777);
        if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) && ::fchown(fd, st.st_uid, st.st_gid) != 0)
            in_place_ = true;  // the owner is kept by writing into the file
        else if (st.st_mode & (S_ISUID | S_ISGID))
            ::fchmod(fd, st.st_mode & 07777);  // a change of owner clears these bits
    }
    return stream_;
}

bool replacing_file::copy_into_target() {
    const int in = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = in < 0 ? -1 : ::open(real_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    struct stat from {
    }, to{};
    struct statvfs space {};
    bool ok = in >= 0 && out >= 0 && ::fstat(in, &from) == 0 && ::fstat(out, &to) == 0;
    if (ok && ::fstatvfs(out, &space) == 0 &&
        static_cast<double>(space.f_bavail) * space.f_frsize + to.st_size <
            static_cast<double>(from.st_size)) {
        errno = ENOSPC;  // refused before the old contents are given up
        ok = false;
    }
    ok = ok && ::ftruncate(out, 0) == 0;
    char block[1 << 16];
    while (ok) {
        const ssize_t n = ::read(in, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = write_all(out, block, static_cast<size_t>(n));
    }
    ok = ok && (!durable_ || flush_to_disk(out));
    if (!ok) error_ = errno ? errno : EIO;
    if (out >= 0 && ::close(out) != 0 && ok) {
        error_ = errno;
        ok = false;
    }
    if (in >= 0) ::close(in);
    return ok;
}

namespace {

// The bytes of `in` from its start appended to `out`, both untouched by their streams so far:
// copied by the system where it can, without passing through this process, else block by block
// from where the system stopped. False when a read or write failed.
bool copy_bytes(std::FILE* in, std::FILE* out) {
    for (;;) {
        const ssize_t n = ::copy_file_range(fileno(in), nullptr, fileno(out), nullptr, size_t{1} << 30, 0);
        if (n == 0) return true;
        if (n < 0 && errno != EINTR) break;  // not between these files: the streams go on
    }
    char block[1 << 16];
    bool ok = true;
    for (size_t got; ok && (got = std::fread(block, 1, sizeof block, in)) > 0;)
        ok = std::fwrite(block, 1, got, out) == got;
    return ok && !std::ferror(in);
}

// `source` opened for reading and writing when it is a regular file with one name, else null.
std::FILE* open_own_file(const char* source) {
    const int fd = ::open(source, O_RDWR | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat st {};
    std::FILE* stream =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 ? ::fdopen(fd, "r+b") : nullptr;
    if (!stream) ::close(fd);
    return stream;
}

}  // namespace

bool replacing_file::move_in(const char* source) {
    // A name beside the empty temporary that holds no file: a rename over an existing file makes
    // some file systems start writing the moved file's data out at once (ext4's guard for files
    // replaced by a rename), which the flush before the file takes its place does anyway.
    const std::string folder = folder_part(temp_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = next_temp_name(folder);
        if (::renameat2(AT_FDCWD, source, AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
            std::fclose(stream_);
            stream_ = nullptr;
            ::unlink(temp_.c_str());
            temp_ = name;
            return true;
        }
        if (errno != EEXIST) break;
    }
    // Where the system cannot rename without replacing, the moved file takes the temporary's name.
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (std::rename(source, temp_.c_str()) != 0) return false;
    std::fclose(stream_);  // the empty temporary, whose name the moved file has taken
    stream_ = nullptr;
    return true;
}

bool replacing_file::take_file(const char* source, bool* moved) {
    if (moved) *moved = false;
    if (!stream_) {
        if (!error_) error_ = EBADF;
        return false;
    }
    if (!in_place_ && source) {
        struct stat made {};
        std::FILE* own = open_own_file(source);
        const int fd = own ? ::fileno(own) : -1;
        // Owner first: a change of owner clears the set-id bits that the mode then gives back.
        if (own && ::fstat(::fileno(stream_), &made) == 0 && ::fchown(fd, made.st_uid, made.st_gid) == 0 &&
            ::fchmod(fd, made.st_mode & 07777) == 0 && move_in(source)) {
            stream_ = own;
            if (moved) *moved = true;
            return true;
        }
        if (own) std::fclose(own);
    }
    int reason = 0;
    std::FILE* in = open_for_reading(source, &reason);
    const bool ok = in && copy_bytes(in, stream_);
    if (!ok) error_ = in ? (errno ? errno : EIO) : reason;
    if (in) std::fclose(in);
    return ok;
}

int replacing_file::commit() {
    if (!stream_) {
        if (!error_) error_ = EBADF;
        return 0;
    }
    errno = 0;
    bool ok =
        std::fflush(stream_) == 0 && !std::ferror(stream_) && (!durable_ || flush_to_disk(::fileno(stream_)));
    if (!ok) error_ = errno ? errno : EIO;
    if (std::fclose(stream_) != 0 && ok) {
        error_ = errno;
        ok = false;
    }
    stream_ = nullptr;
    if (ok && !in_place_ && std::rename(temp_.c_str(), real_.c_str()) != 0) {
        error_ = errno;
        ok = false;
    } else if (ok && !in_place_) {
        temp_.clear();
    } else if (ok) {
        ok = copy_into_target();
    }
    abandon();
    return ok ? 1 : 0;
}

outcome warn_not_written(HWND window, const replacing_file& file, const char* format, const char* path) {
    if (file.error() == TARGET_KEPT) return fail_with_box(NO_OVERWRITE_MESSAGE);
    if (const outcome refused = refuse_data_file_reason(file.error()); !refused) return refused;
    return fail_with_file_box(window, format, path);
}
