/*
 * Keeps an import's samples between translation and output, and puts the finished file in place.
 * Samples pass either through three temporary files, of which the first two can be swapped for
 * streams over heap blocks, or through complex rows allocated one at a time and handed on as a
 * table. Output is written to a replacing_file and reaches its target only on commit. Each holder
 * frees whatever it still owns when released, so ownership is handed over by taking the pointers
 * out of its list first. Scratch streams must be closed before the memory behind them is released.
 */
#include "import/import_files.h"

#include <strings.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "data/path_util.h"
#include "data/services.h"

// The folder part is never longer than the path, so a buffer of the path's length plus the
// terminator is enough.
std::string folder_of(const std::string& path) {
    std::vector<char> folder(path.size() + 1);
    split_full_path(path.c_str(), folder.data(), nullptr, nullptr);
    return folder.data();
}

std::string import_full_path(const char* path) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? std::string(path) : full.lexically_normal().string();
}

// The text comparison catches names that differ only in letter case, the disk check catches links.
// With an error code passed in, a failed disk check, as for an output that does not exist yet,
// counts as false instead of throwing.
bool is_import_input(const char* full_input, const char* out_path) {
    std::error_code ec;
    return strcasecmp(full_input, import_full_path(out_path).c_str()) == 0 ||
           std::filesystem::equivalent(full_input, out_path, ec);
}

memory_scratch::~memory_scratch() {
    release();
}

void memory_scratch::release() {
    for (char* block : blocks_) std::free(block);
    blocks_.clear();
    size_ = position_ = 0;
    give_back_ = false;
}

// Discards whatever an earlier stream left. The stream carries this object's address as its
// cookie, so the object must outlive it, which is also why copying is deleted.
std::FILE* memory_scratch::open() {
    release();
    return fopencookie(this, "w+b", cookie_io_functions_t{read, write, seek, close});
}

// The advice covers whole huge pages only: a block of 5 MB gets it for its first 4 MB, and the
// tail keeps ordinary pages.
void* alloc_filled_memory(size_t bytes) {
    constexpr size_t HUGE_PAGE = size_t{1} << 21;
    if (bytes < HUGE_PAGE) return std::malloc(bytes);
    void* block = nullptr;
    if (posix_memalign(&block, HUGE_PAGE, bytes) != 0) return nullptr;
#ifdef MADV_HUGEPAGE
    // Advice only: where it is refused the pages are small.
    ::madvise(block, bytes / HUGE_PAGE * HUGE_PAGE, MADV_HUGEPAGE);
#endif
    return block;
}

namespace {

// Whether every page from `from` to `to` (page bounds) is in place.
bool pages_in_place(uintptr_t from, uintptr_t to, uintptr_t page) {
    // One byte per page, asked for in batches of up to 256 pages so that the buffer stays on the
    // stack. A failed query counts as not in place, and the caller then merely asks for the pages.
    unsigned char in_place[256];
    for (uintptr_t at = from; at < to;) {
        const size_t pages = std::min<size_t>(sizeof in_place, (to - at) / page);
        if (::mincore(reinterpret_cast<void*>(at), pages * page, in_place) != 0) return false;
        for (size_t p = 0; p < pages; ++p)
            if (!(in_place[p] & 1)) return false;
        at += pages * page;
    }
    return true;
}

}  // namespace

void place_fresh_pages(void* const* blocks, size_t count, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    static const uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto at = [blocks](size_t i) { return reinterpret_cast<uintptr_t>(blocks[i]); };
    for (size_t i = 0; i < count;) {
        // The run of blocks from i on that follow one another, less than a page apart.
        size_t j = i;
        while (j + 1 < count && at(j + 1) >= at(j) + bytes && at(j + 1) - (at(j) + bytes) < page) ++j;
        // Rounded inwards, so that only pages lying wholly inside the run are touched. With
        // 4096-byte pages, a block of 10000 bytes at 4112 gives 8192 to 12288, a single page; a
        // run without a whole page gives nothing to do.
        const uintptr_t from = (at(i) + page - 1) / page * page, to = (at(j) + bytes) / page * page;
        // Advice only: where the call is refused the pages come as they are written.
        if (to > from && !pages_in_place(from, to, page))
            ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
        i = j + 1;
    }
#else
    (void)blocks, (void)count, (void)bytes;
#endif
}

memory_scratch::place memory_scratch::locate(int64_t at) {
    // The small blocks cover the first 262144 bytes. Byte 70000 lies in block 1 at 4464; byte
    // 300000 is 37856 beyond the small ones, so it lies in block 4 at 37856.
    constexpr int64_t SMALL_BYTES = SMALL_BLOCK * SMALL_BLOCKS;
    if (at < SMALL_BYTES) return {static_cast<size_t>(at / SMALL_BLOCK), at % SMALL_BLOCK, SMALL_BLOCK};
    const int64_t beyond = at - SMALL_BYTES;
    return {static_cast<size_t>(SMALL_BLOCKS + beyond / LARGE_BLOCK), beyond % LARGE_BLOCK, LARGE_BLOCK};
}

ssize_t memory_scratch::read(void* cookie, char* buffer, size_t size) {
    auto* m = static_cast<memory_scratch*>(cookie);
    // A seek may leave the position past the end; the difference is then negative and is raised to
    // 0, which the stream takes as end of file.
    const int64_t n =
        std::min<int64_t>(static_cast<int64_t>(size), std::max<int64_t>(0, m->size_ - m->position_));
    for (int64_t done = 0; done < n;) {
        const place p = locate(m->position_ + done);
        const int64_t k = std::min(n - done, p.size - p.in);
        const char* block = p.block < m->blocks_.size() ? m->blocks_[p.block] : nullptr;
        if (block)
            std::memcpy(buffer + done, block + p.in, static_cast<size_t>(k));
        else
            std::memset(buffer + done, 0, static_cast<size_t>(k));
        done += k;
    }
    m->position_ += n;
    // Only blocks wholly before the new position go; the one being read stays. Their entries
    // become null rather than being erased, since locate finds blocks by index. A later read of
    // them would give zeros, so the bytes can be read only once.
    if (m->give_back_)
        for (size_t b = 0, end = std::min(locate(m->position_).block, m->blocks_.size()); b < end; ++b) {
            std::free(m->blocks_[b]);
            m->blocks_[b] = nullptr;
        }
    return static_cast<ssize_t>(n);
}

ssize_t memory_scratch::write(void* cookie, const char* buffer, size_t size) {
    auto* m = static_cast<memory_scratch*>(cookie);
    const int64_t n = static_cast<int64_t>(size);
    if (n > INT64_MAX - m->position_) return -1;
    if (n == 0) return 0;
    // Taken from the last byte written, not the one after it: 65536 bytes from position 0 end in
    // block 0 and need one block, not two.
    const size_t needed = locate(m->position_ + n - 1).block + 1;
    if (needed > m->blocks_.size()) m->blocks_.resize(needed, nullptr);
    // Bytes below the end read as written or as zero; beyond it a block may hold anything. A write
    // past the end first zeroes the bytes it skips.
    m->zero(m->size_, m->position_);
    for (int64_t done = 0; done < n;) {
        const int64_t at = m->position_ + done;
        const place p = locate(at);
        const int64_t k = std::min(n - done, p.size - p.in);
        char*& block = m->blocks_[p.block];
        if (!block) {
            if (!(block = static_cast<char*>(alloc_filled_memory(static_cast<size_t>(p.size))))) {
                // Out of memory part way: the bytes already copied are counted into position and
                // size, so the state matches the short count returned.
                m->position_ += done;
                m->size_ = std::max(m->size_, m->position_);
                return done > 0 ? static_cast<ssize_t>(done) : -1;
            }
            // A new block stood for zeros: those of its bytes below the end that this write does not
            // cover must stay zero.
            const int64_t start = at - p.in,
                          below_end = std::min(p.size, std::max<int64_t>(0, m->size_ - start));
            // Example: the size is 70000, block 0 was skipped, and 10 bytes are written at 100.
            // Then below_end is 65536, and bytes 0 to 99 and 110 to 65535 are cleared.
            std::memset(block, 0, static_cast<size_t>(p.in));
            if (below_end > p.in + k)
                std::memset(block + p.in + k, 0, static_cast<size_t>(below_end - p.in - k));
        }
        std::memcpy(block + p.in, buffer + done, static_cast<size_t>(k));
        done += k;
    }
    m->position_ += n;
    m->size_ = std::max(m->size_, m->position_);
    return static_cast<ssize_t>(n);
}

// Absent blocks are passed over because they already read as zero, so a long skip allocates
// nothing.
void memory_scratch::zero(int64_t from, int64_t to) {
    for (int64_t at = from; at < to;) {
        const place p = locate(at);
        const int64_t k = std::min(to - at, p.size - p.in);
        if (p.block < blocks_.size() && blocks_[p.block])
            std::memset(blocks_[p.block] + p.in, 0, static_cast<size_t>(k));
        at += k;
    }
}

int memory_scratch::seek(void* cookie, off64_t* offset, int whence) {
    auto* m = static_cast<memory_scratch*>(cookie);
    const int64_t from = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->position_ : m->size_;
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
    // Refuses a target before the start or beyond the 64-bit range. A target past the end is
    // allowed; the size grows only when something is written there.
    if ((*offset < 0 && -*offset > from) || (*offset > 0 && *offset > INT64_MAX - from)) return -1;
    m->position_ = from + *offset;
    *offset = m->position_;
    return 0;
}

// The blocks belong to the memory_scratch and go with release, so closing the stream has nothing
// to free.
int memory_scratch::close(void*) {
    return 0;
}

// The first row fixes the length for all that follow, until release. The row stays owned here; the
// caller only fills it. On failure the rows already held are untouched.
fcomplex* import_sample_rows::add(long n, bool in_range) {
    if (n <= 0 || (!rows_.empty() && n != n_) || static_cast<uint64_t>(n) > SIZE_MAX / sizeof(fcomplex))
        return nullptr;
    // Room first, so that the row cannot be lost between its allocation and its place.
    if (rows_.size() == rows_.capacity()) rows_.reserve(std::max<size_t>(64, 2 * rows_.capacity()));
    // Every point is filled by the caller, so the row need not be zeroed.
    auto* row = static_cast<fcomplex*>(alloc_filled_memory(static_cast<size_t>(n) * sizeof(fcomplex)));
    if (!row) return nullptr;
    n_ = n;
    rows_.push_back(row);
    in_range_ = in_range_ && in_range;
    return row;
}

// The slot stays as null, so the count and the numbers of the other rows do not change, and
// release can free it again harmlessly.
void import_sample_rows::free_row(long r) {
    std::free(rows_[static_cast<size_t>(r)]);
    rows_[static_cast<size_t>(r)] = nullptr;
}

fcomplex** import_sample_rows::take(long rows) {
    rows = std::clamp<long>(rows, 0, count());
    // One entry more than the rows, zeroed by calloc, is the null that ends the table.
    auto* table = static_cast<fcomplex**>(std::calloc(static_cast<size_t>(rows) + 1, sizeof(fcomplex*)));
    if (table) {
        std::copy_n(rows_.begin(), rows, table);
        // Rows now in the table leave the list before release, which would otherwise free them
        // under the new owner.
        rows_.erase(rows_.begin(), rows_.begin() + rows);
    }
    release();
    return table;
}

void import_sample_rows::release() {
    for (fcomplex* row : rows_) std::free(row);
    rows_.clear();
    n_ = 0;
    in_range_ = true;
}

int import_scratch_files::create(const std::string& temp_path, bool in_memory) {
    static const char* const names[3] = {"CDFF1.TMP", "CDFF2.TMP", "CDFF3.TMP"};
    std::string folder = folder_of(temp_path);
    for (int i = 0; i < 3; ++i) {
        std::string path = folder + names[i];
        files_[i] = std::fopen(path.c_str(), "w+b");
        if (!files_[i]) return i + 1;
        // Recorded only once the file is open, so remove_all deletes no file that this object did
        // not make.
        paths_[i] = path;
    }
    // When a memory stream cannot be made, the disk file stays in use and the import goes on.
    for (int i = 0; in_memory && i < 2; ++i)
        if (std::FILE* held = memory_[i].open()) {
            std::fclose(files_[i]);
            files_[i] = held;
        }
    return 0;
}

// Call it after the last write and before the reading pass, because blocks are dropped as soon as
// reading has gone past them.
void import_scratch_files::read_once() {
    for (int i = 0; i < 2; ++i) {
        if (files_[i]) std::fflush(files_[i]);  // what the stream still buffers goes in first
        memory_[i].give_back_as_read();
    }
}

// Clearing the pointer keeps remove_all from closing the stream twice; the file itself stays on
// disk until then.
void import_scratch_files::close_scratch() {
    if (files_[2]) std::fclose(files_[2]);
    files_[2] = nullptr;
}

void import_scratch_files::remove_all() {
    for (int i = 0; i < 3; ++i) {
        if (files_[i]) std::fclose(files_[i]);
        files_[i] = nullptr;
        if (!paths_[i].empty()) std::remove(paths_[i].c_str());
        paths_[i].clear();
    }
    // Last, because closing a memory stream may still flush buffered bytes into these blocks.
    for (memory_scratch& m : memory_) m.release();
}

bool import_output_file::create(const std::string& target, bool durable) {
    abandon();
    file_ = std::make_unique<replacing_file>(target.c_str(), durable);
    stream_ = file_->open();
    // Copied out because file_ is dropped on failure, while error() must still answer.
    error_ = file_->error();
    if (stream_) return true;
    file_.reset();
    return false;
}

// Whatever the outcome, file_ is dropped and the stream is gone: a second call returns false, and
// a new attempt has to start with create.
bool import_output_file::commit() {
    if (!file_) return false;
    stream_ = nullptr;
    const bool done = file_->commit() != 0;
    if (!done) {
        std::snprintf(message_buffer, MESSAGE_BUFFER_SIZE,
                      "Failed trying to save file\n%s\nDisk Full ???\n%s", file_->target().c_str(),
                      refusal_text(file_->error()).c_str());
        warning_box(message_buffer);
    }
    file_.reset();
    return done;
}

void import_output_file::abandon() {
    stream_ = nullptr;
    file_.reset();
}
