// Helpers shared by the FILE module's sources; not for other modules.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Positions the stream at byte `offset`; 0 on success.
int seek_to(std::FILE* stream, int64_t offset);
// The stream's length in bytes, or -1.
int64_t stream_size(std::FILE* stream);
// Bytes of physical memory: no slice table larger than this is worth trying to allocate.
int64_t physical_memory();
// Formats into the shared message buffer and shows it as a warning.
void warn(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The wait cursor for the length of a read or write, unless a macro runs.
class wait_cursor_scope {
   public:
    wait_cursor_scope();
    ~wait_cursor_scope();
    wait_cursor_scope(const wait_cursor_scope&) = delete;
    wait_cursor_scope& operator=(const wait_cursor_scope&) = delete;

   private:
    bool shown_;
};

// A file written beside its target and moved over it only when complete, so a failed write
// leaves an existing target untouched. The stream is open for reading and writing.
class replacing_file {
   public:
    explicit replacing_file(const char* target);
    ~replacing_file();  // an uncommitted file is removed
    replacing_file(const replacing_file&) = delete;
    replacing_file& operator=(const replacing_file&) = delete;

    // The open stream, or null (errno says why).
    std::FILE* open();
    // Flushes, closes and renames over the target; 1 on success.
    int commit();

   private:
    std::string target_;
    std::string temp_;
    std::FILE* stream_ = nullptr;
};
