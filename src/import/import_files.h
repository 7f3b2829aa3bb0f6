// The files of one import besides its input: the three scratch files in the temporary folder and
// the native output, which is written beside its target and put in place only when complete.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/memory.h"
#include "data/replacing_file.h"

// Memory for `bytes` that the caller fills whole before it reads any (it is not zeroed), freed with
// std::free; null when there is none. A block of a huge page or more starts on a huge page and asks
// the system to back it with huge pages, so that its first touch costs a page fault every 2 MB
// rather than every 4 KB (where the system grants none, it has small pages like any other).
void* alloc_filled_memory(size_t bytes);

// Blocks of `bytes` each about to be written whole, whose pages the system has not yet given
// (memory fresh from it): their pages are put in place in one call for each run of blocks that lie
// one after another, as an allocator gives them, rather than one page fault at a time as they are
// first written. Blocks already in place, and systems without the call, are left as they are.
void place_fresh_pages(void* const* blocks, size_t count, size_t bytes);

// A scratch file held in the program's memory: a stream that reads, writes and seeks like a file
// ("w+b"), its bytes kept in blocks. Bytes never written read as zero.
class memory_scratch {
   public:
    memory_scratch() = default;
    memory_scratch(const memory_scratch&) = delete;
    memory_scratch& operator=(const memory_scratch&) = delete;
    ~memory_scratch();

    // The stream; null when it cannot be made. Closing it leaves the bytes with this object.
    std::FILE* open();
    // From now on a block is given back once the stream has read past it: for a single pass over
    // the bytes, so that they do not stay in memory beside what is made of them.
    void give_back_as_read() { give_back_ = true; }
    void release();

   private:
    // The first blocks are small enough to come from the allocator's pools, so that a small file
    // costs no mapping of its own; the rest are a huge page each (alloc_filled_memory), so that a
    // large file costs few blocks and few page faults.
    static constexpr int64_t SMALL_BLOCK = int64_t{1} << 16, SMALL_BLOCKS = 4, LARGE_BLOCK = int64_t{1} << 21;
    // The block that holds byte `at`, where that byte lies in it, and the block's size.
    struct place {
        size_t block;
        int64_t in, size;
    };
    static place locate(int64_t at);
    static ssize_t read(void* cookie, char* buffer, size_t size);
    static ssize_t write(void* cookie, const char* buffer, size_t size);
    static int seek(void* cookie, off64_t* offset, int whence);
    static int close(void* cookie);
    void zero(int64_t from, int64_t to);

    std::vector<char*> blocks_;
    int64_t size_ = 0, position_ = 0;
    bool give_back_ = false;
};

// "CDFF1.TMP", "CDFF2.TMP" and "CDFF3.TMP" in the folder of the temporary-file path. The files
// this object created are closed and deleted when it goes.
class import_scratch_files {
   public:
    ~import_scratch_files() { remove_all(); }

    // Creates the three files ("w+b") in order; 0 when all are open, else the number (1 to 3) of
    // the first that could not be created. `in_memory`: the samples of files 1 and 2 are held in
    // memory (the files are still made, so a folder that cannot take them refuses as before).
    int create(const std::string& temp_path, bool in_memory = false);
    std::FILE* temp1() const { return files_[0]; }
    std::FILE* temp2() const { return files_[1]; }
    std::FILE* scratch() const { return files_[2]; }
    void close_scratch();
    // Files 1 and 2 are about to be read once from their start: memory held for them is given back
    // as they are read.
    void read_once();
    void remove_all();

   private:
    std::FILE* files_[3] = {};
    std::string paths_[3];
    memory_scratch memory_[2];
};

// Samples a translator hands over as complex rows, the first component of each point where temp
// file 1 would take it and the second where temp file 2 would: made once, in the memory the data
// set then holds, with no scratch file between. The output stage writes them to the native file
// and hands them on to the read that follows the import, or frees them as they are written.
class import_sample_rows {
   public:
    import_sample_rows() = default;
    import_sample_rows(const import_sample_rows&) = delete;
    import_sample_rows& operator=(const import_sample_rows&) = delete;
    ~import_sample_rows() { release(); }

    // The next row, of `n` points, which the caller fills whole; null when there is no memory for
    // it or `n` is not the length of the rows before. `in_range`: the caller fills it only with
    // values a data set may hold (finite, inside the float range), as samples converted from
    // integer words are; the output stage then need not look at them.
    fcomplex* add(long n, bool in_range = false);
    long count() const { return static_cast<long>(rows_.size()); }
    long points() const { return n_; }
    // Whether every row was added as holding only values in range.
    bool values_in_range() const { return in_range_; }
    fcomplex* row(long r) const { return rows_[static_cast<size_t>(r)]; }
    fcomplex* const* rows() const { return rows_.data(); }
    void free_row(long r);
    // The first `rows` rows as a table that ends in null (data/memory.h's free_cvmx frees it); the
    // rest are freed. Null, every row freed, when the table cannot be made.
    fcomplex** take(long rows);
    void release();

   private:
    std::vector<fcomplex*> rows_;
    long n_ = 0;
    bool in_range_ = true;
};

// A native file being written. The data go to a new file beside the target; `commit` puts it in
// the target's place, so a failed import never leaves a half-written file or spoils an old one.
// The target is respected as a plain open for writing would respect it (replacing_file).
class import_output_file {
   public:
    // False when the target may not be written; error() then says why (see replacing_file).
    // `durable`: the data reach the disk before the file takes its place.
    bool create(const std::string& target, bool durable = true);
    std::FILE* stream() const { return stream_; }
    int error() const { return error_; }
    // Puts the file in place; false after a warning when the data could not be completed.
    bool commit();
    void abandon();

   private:
    std::unique_ptr<replacing_file> file_;
    std::FILE* stream_ = nullptr;
    int error_ = 0;
};

// The folder part (with its separator) of a path; empty for a bare name.
std::string folder_of(const std::string& path);

// The absolute form of `path` ("." and ".." resolved), or the path as given when there is none.
std::string import_full_path(const char* path);
// True when an import's output would be its input: the full paths match in any letter case, or
// both name the same file on disk. `full_input` is the input's full path.
bool is_import_input(const char* full_input, const char* out_path);
