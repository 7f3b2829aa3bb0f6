// Slice offsets and the helpers the FILE module's readers and writers share.
#include "data/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <limits>

#include "data/file_internal.h"
#include "data/services.h"

namespace {

constexpr int64_t FAR_AWAY = std::numeric_limits<int64_t>::max();

// a + b * c, or FAR_AWAY when it does not fit in 64 bits: no offset of a real file is that large.
int64_t offset_sum(int64_t a, int64_t b, int64_t c) {
    int64_t product, sum;
    if (__builtin_mul_overflow(b, c, &product) || __builtin_add_overflow(a, product, &sum)) return FAR_AWAY;
    return sum;
}

}  // namespace

int64_t get_data_offset(const cdff_header& header) {
    if (header.hdr_type == 3) return header.data_offset;
    return static_cast<int64_t>(header.header_length) * 4 + 8;
}

int64_t get_slice_size(const cdff_header& header) {
    return static_cast<int64_t>(header.points[0]) * 8 + (header.hdr_type == 1 ? 4 : 0);
}

int64_t get_slice_offset(long n, const cdff_header& header) {
    return offset_sum(get_data_offset(header), n, get_slice_size(header));
}

int64_t get_tailer_offset(const cdff_header& header) {
    return offset_sum(get_data_offset(header), get_slice_size(header), header.points[1]);
}

// ---- shared helpers ----

int seek_to(std::FILE* stream, int64_t offset) {
    if (offset < 0) return -1;
    return fseeko(stream, static_cast<off_t>(offset), SEEK_SET);
}

int64_t stream_size(std::FILE* stream) {
    struct stat st;
    if (fstat(fileno(stream), &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

void warn(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(message_buffer, MESSAGE_BUFFER_SIZE, format, args);
    va_end(args);
    warning_box(message_buffer);
}

wait_cursor_scope::wait_cursor_scope() : shown_(!macro_running) {
    if (shown_) begin_wait_cursor();
}
wait_cursor_scope::~wait_cursor_scope() {
    if (shown_) end_wait_cursor();
}

replacing_file::replacing_file(const char* target) : target_(target ? target : "") {}

replacing_file::~replacing_file() {
    if (!stream_) return;
    std::fclose(stream_);
    ::unlink(temp_.c_str());
}

std::FILE* replacing_file::open() {
    if (target_.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    static unsigned counter = 0;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp_ = target_ + ".~" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        fd = ::open(temp_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return nullptr;
    }
    if (fd < 0) return nullptr;
    struct stat st;
    if (::stat(target_.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
    stream_ = ::fdopen(fd, "w+b");
    if (!stream_) {
        const int saved = errno;
        ::close(fd);
        ::unlink(temp_.c_str());
        errno = saved;
    }
    return stream_;
}

int replacing_file::commit() {
    if (!stream_) return 0;
    const bool written = std::fflush(stream_) == 0 && !std::ferror(stream_);
    const bool closed = std::fclose(stream_) == 0;
    stream_ = nullptr;
    if (written && closed && std::rename(temp_.c_str(), target_.c_str()) == 0) return 1;
    ::unlink(temp_.c_str());
    return 0;
}
