// File C and the header update (see filec.h).
//
// Slices are copied between files as the bytes they are (count words and byte order included),
// so a copy never changes them whatever the byte-order settings. The text after the slices of an
// existing type-1 or type-2 File C (its tailer) is kept from the opening and written back after
// the slices when File C is closed.
#include "data/filec.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "data/cmdlog.h"
#include "data/dataset.h"
#include "data/file.h"
#include "data/file_internal.h"
#include "data/jcampdxb.h"
#include "data/list_sections.h"
#include "data/open_file.h"
#include "data/path_util.h"
#include "data/process_type.h"
#include "data/replacing_file.h"
#include "data/services.h"
#include "data/slice.h"
#include "data/tailer.h"
#include "platform/system.h"

std::FILE* fileC = nullptr;
int fileC_open = 0;
long fileC_slice = 0;
char fileC_title[PATH_SIZE] = "";

namespace {

// The tailer of an existing File C, written back on closing. Made when first used, so that a
// start-up writes nothing here.
std::string& fileC_tailer() {
    static std::string tailer;
    return tailer;
}

// The files SC started as File C since the running macro started. File C closes at the end of
// each macro line, so SC on a later line would start one afresh and lose its slices.
std::vector<std::string> started_in_macro;
// The File C that SC of the running macro started, once a line's end closed it: OC on a later
// line of that macro appends to it.
std::string closed_in_macro;

std::string same_file_key(const char* path) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::weakly_canonical(path, ec);
    return ec ? std::string(path) : full.string();
}

bool started_before(const std::string& key) {
    return std::find(started_in_macro.begin(), started_in_macro.end(), key) != started_in_macro.end();
}

int copy_bytes(std::FILE* in, std::FILE* out, int64_t bytes);

// The slices a header gives: rows x planes x cubes (a pair two rows).
long slices_of(const cdff_header& h) {
    return get_slice_count(h);
}

void set_fileC_name(const char* path) {
    if (path != fileC_name) std::snprintf(fileC_name, PATH_SIZE, "%s", path);
}

// The working copy File C is built in: its target is written only when File C is closed, so a
// failure on the way (a full disk, a size limit) leaves an existing file as it was.
std::unique_ptr<replacing_file> fileC_work;

void drop_fileC_stream() {
    fileC_work.reset();  // closes fileC and removes the working copy
    fileC = nullptr;
    fileC_open = 0;
    fileC_tailer().clear();
}

// Opens a fresh working copy as fileC; with `existing`, its bytes are copied in first. False after
// a message naming `path`.
outcome open_fileC_work(const char* path, std::FILE* existing) {
    std::string error;
    const std::string folder = run_temp_folder(&error);
    fileC_work = std::make_unique<replacing_file>((folder + "/fileC").c_str(), false);
    fileC = folder.empty() ? nullptr : fileC_work->open();
    bool ok = fileC != nullptr;
    if (ok && existing) {
        const int64_t size = stream_size(existing);
        ok = size >= 0 && seek_to(existing, 0) == 0 && copy_bytes(existing, fileC, size) == 0;
    }
    if (ok) return outcome::done();
    const outcome failed =
        fail_warn("Could not open a working copy of File C for\n%s\n%s", path,
                  folder.empty() ? error.c_str()
                                 : refusal_text(fileC_work->error() ? fileC_work->error() : errno).c_str());
    drop_fileC_stream();
    return failed;
}

// Copies `bytes` bytes from the input's position to the output's in blocks. 0 done, 1 a read
// failed, 2 a write failed.
int copy_bytes(std::FILE* in, std::FILE* out, int64_t bytes) {
    constexpr size_t BLOCK = 1 << 16;
    std::unique_ptr<char[]> block(new (std::nothrow) char[BLOCK]);
    if (!block) return 1;
    for (int64_t done = 0; done < bytes;) {
        const size_t n = static_cast<size_t>(std::min<int64_t>(bytes - done, BLOCK));
        if (std::fread(block.get(), 1, n, in) != n) return 1;
        if (std::fwrite(block.get(), 1, n, out) != n) return 2;
        done += static_cast<int64_t>(n);
    }
    return 0;
}

// The text after the slices of the open File C, read whole (types 1 and 2).
bool keep_fileC_tailer(int64_t offset, int64_t size) {
    fileC_tailer().clear();
    if (headerC.hdr_type == 3 || offset >= size) return true;
    fileC_tailer().resize(static_cast<size_t>(size - offset));
    return seek_to(fileC, offset) == 0 &&
           std::fread(fileC_tailer().data(), 1, fileC_tailer().size(), fileC) == fileC_tailer().size();
}

// Copies the `count` slices of File C to the output, one slice at a time. The working copy is
// written out first: a slice still in its buffer is a slice written, and a disk that refuses it is
// a failed write.
outcome copy_fileC_slices(std::FILE* out, int64_t source, long count) {
    if (std::fflush(fileC) != 0)
        return fail_warn("Could not write File C\n%s\n%s", fileC_name, std::strerror(errno));
    const int64_t size = get_slice_size(headerC);
    const int64_t length = stream_size(fileC);
    if (size <= 0 || length < 0 || source + size * count > length || seek_to(fileC, source) != 0)
        return fail_warn("Could not write File C\n%s\nIt holds fewer slices than written to it.", fileC_name);
    std::unique_ptr<char[]> slice(new (std::nothrow) char[static_cast<size_t>(size)]);
    if (!slice) return fail_warn("Could not write File C\n%s\nNot enough memory.", fileC_name);
    const size_t n = static_cast<size_t>(size);
    for (long i = 0; i < count; ++i) {
        if (std::fread(slice.get(), 1, n, fileC) != n)
            return fail_warn("Could not write File C\n%s\nIt holds fewer slices than written to it.",
                             fileC_name);
        if (std::fwrite(slice.get(), 1, n, out) != n)
            return fail_warn("Could not write File C\n%s\n%s", fileC_name, std::strerror(errno));
    }
    return outcome::done();
}

}  // namespace

int read_header_record(std::FILE* stream, int type, cdff_header& record) {
    // The binary readers reset headerA's INFORMATION fields for a file without a tailer flag, and
    // the type-3 reader may take over the command log: neither belongs to this record.
    const cdff_header kept = headerA;
    int result = 0;
    if (type == 1) {
        result = read_header_type1(stream, record);
    } else if (type == 2) {
        result = read_header_type2(stream, record);
    } else if (type == 3) {
        const int reload = get_cmd_log_reload();
        set_cmd_log_reload(0);
        result = read_JCAMPDXB_header(stream, record);
        set_cmd_log_reload(reload);
    }
    headerA = kept;
    return result;
}

outcome open_fileC(HWND window, const char* path) {
    if (!path || !*path) return outcome::failed("File C has no name to be created under.", told_by::status);
    // Closing File C replaces its target: File A or File B as File C would lose its data.
    if (const outcome refused = refuse_data_file_target(path, fileA_name, fileB_name); !refused)
        return refused;
    if (get_no_overwrite() && file_exists(path)) return fail_with_box(NO_OVERWRITE_MESSAGE);
    const std::string name = path;  // closing an open File C empties fileC_name, which may be path
    // An open File C is closed first, so that its slices are not left without a header count; one
    // that holds no slice has nothing to write and is dropped.
    if (fileC_open && fileC_slice <= 0) {
        discard_fileC();
    } else if (fileC_open) {
        if (const outcome closed = close_fileC(window, -1); !closed) return closed;
    }
    drop_fileC_stream();
    set_fileC_name(name.c_str());
    // Only what a plain open for writing may write, and never a FIFO or device, which would block.
    const int refusal = write_target_refusal(fileC_name);
    if (refusal)
        return fail_warn("Could not open a file called %s.\nDisk full?\nIn use ?\n%s", fileC_name,
                         refusal_text(refusal).c_str());
    if (const outcome opened = open_fileC_work(fileC_name, nullptr); !opened) return opened;
    const int type = get_header_type();
    bool ok = write_header(window, fileC, headerA, 0) != 0;
    if (ok && type == 3) {
        // The type-3 header as written is headerA's; reading it back would replace the buffer
        // list in memory as a side effect.
        headerC = headerA;
        headerC.hdr_type = 3;
        headerC.data_offset = static_cast<int32_t>(ftello(fileC));
        ok = headerC.data_offset > 0;
    } else if (ok) {
        ok = std::fflush(fileC) == 0 && read_header_record(fileC, type, headerC);
    }
    if (!ok || seek_to(fileC, get_data_offset(headerC)) != 0) {
        const outcome failed = fail_warn("Trouble writing header information to File C\n%s\n%s", fileC_name,
                                         std::strerror(errno));
        drop_fileC_stream();
        return failed;
    }
    fileC_slice = 0;
    fileC_open = 1;
    return outcome::done();
}

outcome open_fileC_append(HWND, long n, const char* path) {
    if (fileC_open) return fail_with_box("File C already opened!");
    if (get_no_overwrite() && file_exists(path)) return fail_with_box(NO_OVERWRITE_MESSAGE);
    int refusal = write_target_refusal(path);
    std::FILE* existing = refusal ? nullptr : open_for_reading(path, &refusal);
    if (!existing)
        return fail_warn("Could not open a file called %s.\nName correct?\n%s", path,
                         refusal_text(refusal).c_str());
    const outcome opened = open_fileC_work(path, existing);
    std::fclose(existing);
    if (!opened) return opened;
    set_fileC_name(path);
    const int type = get_file_header_type(fileC);
    if (type == 0 || !read_header_record(fileC, type, headerC)) {
        drop_fileC_stream();
        return outcome::failed(std::string("The header of File C could not be read: ") + path,
                               told_by::status);
    }
    if (headerC.points[0] != headerA.points[0])
        warning_box("File A and File C have different sizes!\nClose File C with CC if necessary");
    // Every slice of the file counts, the planes and cubes of a 3D or 4D file too.
    const long slices = slices_of(headerC);
    if (n >= 0 && n >= slices) {
        const outcome failed = fail_with_box("Requested slice is past the end of the 2D slices.");
        drop_fileC_stream();
        return failed;
    }
    // Appending goes after the last slice, not after the tailer: the slices stay together.
    const int64_t end_of_slices = get_slice_offset(slices, headerC);
    const int64_t size = stream_size(fileC);
    if (size < 0 || end_of_slices > size || !keep_fileC_tailer(end_of_slices, size)) {
        const outcome failed =
            fail_warn("File C is shorter than its header says:\n%s\nIt was not opened.", path);
        drop_fileC_stream();
        return failed;
    }
    fileC_slice = n < 0 ? slices : n;
    if (seek_to(fileC, get_slice_offset(fileC_slice, headerC)) != 0) {
        drop_fileC_stream();
        return outcome::failed(std::string("File C could not be positioned at its slice: ") + path,
                               told_by::status);
    }
    fileC_open = 1;
    return outcome::done();
}

outcome write_vector_to_fileC(const fcomplex* vector, long n) {
    if (!fileC || !vector) return fail_with_box("Error writing slice to File C");
    if (!write_slice(fileC, vector, n, headerC.hdr_type))
        return fail_warn("Could not write File C\n%s\n%s", fileC_name, std::strerror(errno));
    ++fileC_slice;
    return outcome::done();
}

outcome write_slice_to_fileC() {
    return write_vector_to_fileC(show.cvNMRdata, headerA.points[0]);
}

namespace {

// Writes File C over its target: its header, its slices and the kept tailer.
outcome write_fileC_target(HWND window, int n) {
    // A header with no slice after it is no data set: the target stays as it was.
    if (n <= 0 && fileC_slice <= 0)
        return outcome::failed(std::string("File C holds no slice; it was not written: ") + fileC_name,
                               told_by::status);
    replacing_file scratch(fileC_name);
    std::FILE* out = scratch.open();
    if (!out)
        return fail_warn("Could not write File C\n%s\n%s", fileC_name, refusal_text(scratch.error()).c_str());
    const int64_t source = get_data_offset(headerC);  // a rewritten type-3 header may move it
    long rows = slices_of(headerC);
    if (n <= 0 || n != rows) {
        // The rows written, one after the other: the header counts them as rows of one plane (as
        // pairs where the file is read as pairs and they pair up).
        rows = n > 0 ? n : fileC_slice;
        if (headerC.dimensions < fileC_slice) headerC.dimensions = 2;
        if (headerC.dimensions > 2) headerC.dimensions = 2;
        const bool pairs = process_type_level(headerC.process_type) == LEVEL_PAIRWISE && rows % 2 == 0;
        headerC.points[1] = static_cast<int32_t>(pairs ? rows / 2 : rows);
        headerC.points[2] = headerC.points[3] = 1;
    }
    // The header in File C's own type, so that it describes the slices that follow it.
    if (!write_header(window, out, headerC, headerC.hdr_type))
        return fail_warn("Could not write the header of File C\n%s", fileC_name);
    if (const outcome copied = copy_fileC_slices(out, source, rows); !copied) return copied;
    if (!fileC_tailer().empty() &&
        std::fwrite(fileC_tailer().data(), 1, fileC_tailer().size(), out) != fileC_tailer().size())
        return fail_warn("Could not write File C\n%s\n%s", fileC_name, std::strerror(errno));
    if (!scratch.commit())
        return fail_warn("Could not write File C\n%s\n%s", fileC_name, refusal_text(scratch.error()).c_str());
    return outcome::done();
}

}  // namespace

outcome close_fileC(HWND window, int n) {
    if (!fileC_open || !fileC) return outcome::failed("File C is not open.", told_by::status);
    // Written or not, File C is closed: a failure leaves its target as it was, and is said once.
    const outcome written = write_fileC_target(window, n);
    drop_fileC_stream();
    if (macro_running && started_before(same_file_key(fileC_name))) closed_in_macro = fileC_name;
    fileC_name[0] = '\0';
    return written;
}

void discard_fileC() {
    if (fileC_open || fileC_work) drop_fileC_stream();
}

namespace {

// The current slice and position of the data set, put back after File A has been read again.
struct kept_position {
    int slice = slice_index, plane = plane_index, cube = cube_index, modified = data_modified;
    std::unique_ptr<fcomplex[]> data;
    long points = headerA.points[0];

    kept_position() {
        if (!show.cvNMRdata || points <= 0) return;
        data.reset(new (std::nothrow) fcomplex[static_cast<size_t>(points)]);
        if (data) std::memcpy(static_cast<void*>(data.get()), show.cvNMRdata, sizeof(fcomplex) * points);
    }

    static int clamp(int index, int count) { return index < 0 ? 0 : (index >= count ? count - 1 : index); }

    void restore() {
        slice_index = clamp(slice, headerA.points[1]);
        plane_index = clamp(plane, headerA.points[2]);
        cube_index = clamp(cube, headerA.points[3]);
        if (get_arrayed_level() != LEVEL_NONE) {
            if (fcomplex* current = arrayed_slice(slice_index)) show.cvNMRdata = current;
        } else if (data && show.cvNMRdata && headerA.points[0] == points) {
            // The slice as it was in memory, unsaved changes included.
            std::memcpy(static_cast<void*>(show.cvNMRdata), data.get(), sizeof(fcomplex) * points);
        }
        data_modified = modified;
    }
};

bool same_counts(const cdff_header& a, const cdff_header& b) {
    return std::memcmp(a.points, b.points, sizeof a.points) == 0;
}

// Level 0: File A's slices as they are on disk behind the new header, then the sections that
// follow the slices of its type.
outcome rewrite_fileA_slices(HWND window, std::FILE* fileA, int type) {
    cdff_header layout;
    if (!read_header_record(fileA, type, layout))
        return outcome::failed("UH: the header of File A could not be read.", told_by::status);
    if (!same_counts(layout, headerA)) {
        return fail_with_box(
            "The points of the data set differ from those of File A.\n"
            "Save the data with SA or S2 instead of UH.");
    }
    replacing_file scratch(fileA_name);
    std::FILE* out = scratch.open();
    if (!out) {
        return fail_warn("Could not open Temp file to do UpdateHeaderA.\n%s",
                         refusal_text(scratch.error()).c_str());
    }
    if (!write_header(window, out, headerA, type)) {
        return fail_with_box("Trouble writing header in UpdateHeaderA");
    }
    const int64_t slices = get_slice_count(layout);
    const int64_t start = get_data_offset(layout), end = get_slice_offset(static_cast<long>(slices), layout);
    const int64_t size = stream_size(fileA);
    int copied =
        (size < 0 || end > size || seek_to(fileA, start) != 0) ? 1 : copy_bytes(fileA, out, end - start);
    if (copied == 0 && type == 3 && get_save_with_buffers() && !write_saved_buffer_data(out)) copied = 2;
    if (copied == 0 && type < 3 && !write_tailer(out)) copied = 2;
    if (copied != 0) {
        return fail_with_box(copied == 1 ? "Failed to read a slice in UpdateHeaderA"
                                         : "Failed to write a slice in UpdateHeaderA");
    }
    if (!scratch.commit()) {
        return fail_warn("Could Not Copy Temp File back to FileA in UpdateHeaderA\n%s",
                         refusal_text(scratch.error()).c_str());
    }
    return outcome::done();
}

// Levels 1 to 4: the whole data set as it is in memory, in File A's header type.
outcome rewrite_fileA_data_set(HWND window, int type) {
    const int kept_type = get_header_type();
    set_header_type(type);
    const int result = write_MD_file(window, fileA_name);
    set_header_type(kept_type);
    if (!result) return outcome::failed("UH: the data set was not written to File A.", told_by::status);
    return outcome::done();
}

}  // namespace

void reset_fileC() {
    drop_fileC_stream();
    fileC_slice = 0;
    started_in_macro.clear();
    closed_in_macro.clear();
}

void forget_fileC_starts() {
    started_in_macro.clear();
    closed_in_macro.clear();
}

outcome UpdateHeaderA(HWND window) {
    if (get_no_overwrite()) return refuse_with_box(NO_OVERWRITE_MESSAGE);
    std::FILE* fileA = std::fopen(fileA_name, "r+b");
    if (!fileA) return refuse_with_box("Could not open File A to do UpdateHeaderA.");
    const int type = get_file_header_type(fileA);
    kept_position kept;
    outcome rewritten = outcome::failed("UH: File A is no data file.", told_by::status);
    if (type != 0) {
        rewritten = get_arrayed_level() == LEVEL_NONE ? rewrite_fileA_slices(window, fileA, type)
                                                      : rewrite_fileA_data_set(window, type);
    }
    std::fclose(fileA);
    if (!rewritten) return rewritten;
    const same_set_reread same_set;  // File A rewritten in place keeps its lists
    if (!FileRead(window, fileA_name))
        return outcome::failed("UH: File A could not be read again.", told_by::status);
    kept.restore();
    return outcome::done();
}

outcome open_fileC_command(HWND window) {
    const bool quiet = is_macro_or_link_running();
    const bool asked = !fileC_open && (!quiet || !fileC_name[0]);
    if (asked) {
        if (const outcome chosen = save_file_dialog(window, fileC_name, fileC_title); !chosen) {
            const outcome said = fail_with_file_box(window, "Could not open File: %s", fileC_title);
            return chosen.end() == ending::cancelled ? said : chosen;
        }
    }
    const std::string key = macro_running && !fileC_open ? same_file_key(fileC_name) : std::string();
    if (!key.empty() && started_before(key)) {
        const std::string why = std::string("SC would start File C ") + fileC_name +
                                " afresh, losing the slices this macro wrote to it. OC opens it to append.";
        return refuse_with_box(why.c_str());
    }
    if (!fileC_open) {
        if (const outcome created = open_fileC(window, fileC_name); !created) return created;
    }
    if (!key.empty()) started_in_macro.push_back(key);
    if (const outcome written = write_slice_to_fileC(); !written) {
        // What File C held before stays: its target is not written.
        discard_fileC();
        return written;
    }
    if (asked && !quiet) warning_box("File opened for writing.\n Slice 1 written to file.");
    return outcome::done();
}

outcome open_fileC_append_command(HWND window) {
    // The File C an earlier line of the macro wrote is the one OC appends to.
    if (!fileC_name[0] && macro_running && !closed_in_macro.empty()) {
        std::snprintf(fileC_name, PATH_SIZE, "%s", closed_in_macro.c_str());
        title_of(fileC_name, fileC_title);
    }
    if (!fileC_name[0] && !open_file_dialog(window, fileC_name, fileC_title))
        return outcome::cancelled("OC: no File C was chosen.");
    if (!fileC_open) {
        if (const outcome refused = refuse_data_file_target(fileC_name, fileA_name, fileB_name); !refused)
            return refused;
    }
    return open_fileC_append(window, -1, fileC_name);
}

outcome close_fileC_command(HWND window) {
    if (!fileC_open) return refuse_with_box("File C not opened");
    // Empties the name once File C is closed.
    return close_fileC(window, -1);
}
