// Helpers shared by the FILE module's sources; not for other modules.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "data/replacing_file.h"

// Positions the stream at byte `offset`; 0 on success.
int seek_to(std::FILE* stream, int64_t offset);
// The stream's length in bytes, what is still in its buffer included, or -1 (errno says why; a
// buffer that could not be written out gives -1 too).
int64_t stream_size(std::FILE* stream);
// Bytes of physical memory: no slice table larger than this is worth trying to allocate.
int64_t physical_memory();
// Formats into the shared message buffer and shows it as a warning.
void warn(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same warning as the running command's failure: shown, and returned with its text as the reason.
[[nodiscard]] outcome fail_warn(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "Unable to open file\n<path>\nfor writing!\n Error Code <n>" and the reason (refusal_text), or the
// refusal of File A or File B as the target; returned as the running command's failure.
outcome warn_cannot_write(const char* path, int reason);
// `format` (with the path) followed by "Disk Full ???" and, when known, the reason; returned as the
// running command's failure.
outcome warn_save_failed(const char* format, const char* path, int reason);
