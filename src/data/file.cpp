// Slice offsets and the helpers the FILE module's readers and writers share.
#include "data/file.h"

#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <string>

#include "data/dataset.h"
#include "data/file_internal.h"
#include "data/process_type.h"
#include "data/services.h"

namespace {

constexpr int64_t FAR_AWAY = std::numeric_limits<int64_t>::max();

// a + b * c, or FAR_AWAY when it does not fit in 64 bits: no offset of a real file is that large.
int64_t offset_sum(int64_t a, int64_t b, int64_t c) {
    int64_t product, sum;
    // The product is checked before the sum. Either overflow gives the largest offset, which
    // seek_past_slices then clamps to the end of the file.
    if (__builtin_mul_overflow(b, c, &product) || __builtin_add_overflow(a, product, &sum)) return FAR_AWAY;
    return sum;
}

}  // namespace

int64_t get_data_offset(const cdff_header& header) {
    if (header.hdr_type == 3) return header.data_offset;
    // The length counts 4-byte words, and two more words precede the data: 256 words give 256 * 4
    // + 8 = 1032 bytes, which is TYPE1_HEADER_BYTES.
    return static_cast<int64_t>(header.header_length) * 4 + 8;
}

int64_t get_slice_size(const cdff_header& header) {
    // A point is two 4-byte floats, and type 1 adds its count word: 1024 points take 8196 bytes
    // there and 8192 in the other types.
    return static_cast<int64_t>(header.points[0]) * 8 + (header.hdr_type == 1 ? 4 : 0);
}

int64_t get_slice_offset(long n, const cdff_header& header) {
    return offset_sum(get_data_offset(header), n, get_slice_size(header));
}

long get_slice_count(const cdff_header& header) {
    // A count below 1 is taken as 1, so an unused dimension leaves the product unchanged: points
    // of 512, 8, 0, 0 give 8 slices, or 16 at the pairwise level.
    const auto count = [](int32_t c) { return c > 1 ? static_cast<long>(c) : 1L; };
    const long rows = process_type_level(header.process_type) == LEVEL_PAIRWISE ? 2 : 1;
    return rows * count(header.points[1]) * count(header.points[2]) * count(header.points[3]);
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
    // Bytes still in the stream's buffer are part of the file as its writer sees it.
    if (__fpending(stream) > 0 && std::fflush(stream) != 0) return -1;
    struct stat st;
    // fstat asks the file itself, so the stream's position stays where it was and callers can go
    // on reading.
    if (fstat(fileno(stream), &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

void warn(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The text is cut to MESSAGE_BUFFER_SIZE, and no argument may point into message_buffer, since
    // it is being overwritten.
    std::vsnprintf(message_buffer, MESSAGE_BUFFER_SIZE, format, args);
    va_end(args);
    warning_box(message_buffer);
}

outcome fail_warn(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = formatted_text_v(format, args);
    va_end(args);
    return fail_with_box(text.c_str());
}

outcome warn_cannot_write(const char* path, int reason) {
    if (const outcome refused = refuse_data_file_reason(reason); !refused) return refused;
    if (reason == TARGET_NOT_REGULAR)
        return fail_warn("Unable to open file\n%s\nfor writing!\n %s", path, refusal_text(reason).c_str());
    return fail_warn("Unable to open file\n%s\nfor writing!\n Error Code %ld\n%s", path,
                     static_cast<long>(reason), refusal_text(reason).c_str());
}

outcome warn_save_failed(const char* format, const char* path, int reason) {
    std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE, format, path);
    std::string text = std::string(message_buffer) + "Disk Full ???";
    // A reason of 0 stands for an unknown cause and adds no line.
    if (reason != 0) (text += '\n') += refusal_text(reason);
    return fail_with_box(text.c_str());
}
