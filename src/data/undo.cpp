// The undo ring (see undo.h).
//
// Each slot keeps, beside its file, the header record exactly as it was saved: the binary
// headers hold only part of the record (no process type, two dimensions in type 1, texts cut
// short), so the record in memory is what a restore puts back, and the file's own header only
// describes the layout of the slices that follow it. Slot files are the program's own scratch
// files: their slices are always in machine order, whatever the output byte order says.
#include "data/undo.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "data/dataset.h"
#include "data/file.h"
#include "data/file_internal.h"
#include "data/filec.h"
#include "data/list_sections.h"
#include "data/path_util.h"
#include "data/services.h"
#include "data/state.h"
#include "data/tailer.h"

namespace {

struct undo_slot {
    char name[PATH_SIZE] = "";
    bool saved = false;  // the file holds a complete state described by `header`
    cdff_header header;
};

int undo_on = 0;
int undo_index = 0;
undo_slot slots[UNDO_SLOTS];
// Whether a slot may hold a name or a state: until one is named the exit need not read the slots,
// which would only bring their pages in then.
bool slots_used = false;

// The header type a data set is written in: its own when that is 1 to 3, else the type in force.
// The header and the slices must agree, or the slices land where the header does not say.
int resolved_type(const cdff_header& header) {
    return (header.hdr_type >= 1 && header.hdr_type <= 3) ? header.hdr_type : get_header_type();
}

// The settings a slot file is written and read with, held for the length of a scope: machine
// order, and no buffer list (its blocks are not written, so its descriptions must not be).
struct slot_settings {
    int output = get_output_byte_order();
    int native = get_native_order();
    int buffers = get_save_with_buffers();
    slot_settings() {
        set_output_byte_order(0);
        set_save_with_buffers(0);
    }
    ~slot_settings() {
        set_output_byte_order(output);
        set_native_order(native);
        set_save_with_buffers(buffers);
    }
};

// "Undo<n>.tmp" in the folder of temp_file_path; 0 when that path is too long.
int slot_path(int n, char* path) {
    char folder[PATH_SIZE] = "", file[32];
    split_full_path(path_value(temp_file_path), folder, nullptr, nullptr);
    std::snprintf(file, sizeof file, "Undo%d.tmp", n);
    return compose_path(path, {folder, file});
}

bool name_slot(undo_slot& slot, int n) {
    slots_used = true;
    return slot.name[0] || slot_path(n, slot.name);
}

// Writes header, rows and (types 1 and 2) the tailer into the slot's file, which replaces the
// old one only when complete.
bool write_slot(HWND window, undo_slot& slot, const cdff_header& header, int type) {
    replacing_file out(slot.name, false);
    std::FILE* stream = out.open();
    if (!stream) return false;
    static char buffer[1 << 20];
    std::setvbuf(stream, buffer, _IOFBF, sizeof buffer);
    cdff_header written = header;
    if (type < 3) written.tailer_flag = 1;  // a tailer always follows the slices
    if (!write_header(window, stream, written, type)) return false;
    // At level 0 the one row is the current slice.
    const bool single = get_arrayed_level() == LEVEL_NONE;
    for (long r = 0; r < header.points[1]; ++r) {
        const fcomplex* row = single ? show.cvNMRdata : cvmxSlices[r];
        if (!row || !write_slice(stream, row, header.points[0], type)) return false;
    }
    if (type < 3 && !write_tailer(stream)) return false;
    return out.commit() != 0;
}

// The slot file's header: its layout must be the saved record's and every slice must be there.
bool slot_layout(std::FILE* stream, const cdff_header& saved, int rows, cdff_header& layout) {
    const int type = get_file_header_type(stream);
    if (type == 0 || !read_header_record(stream, type, layout)) return false;
    if (layout.points[0] != saved.points[0] || layout.points[1] != saved.points[1]) return false;
    const int64_t size = stream_size(stream);
    return size >= 0 && get_slice_offset(rows, layout) <= size;
}

void warn_damaged(const char* path) {
    warn("The undo file\n%s\ndoes not hold the data it was given.\nNothing was restored.", path);
}

}  // namespace

void set_undo(int value) {
    undo_on = value;
}

int get_undo() {
    return undo_on;
}

int get_undo_index() {
    return undo_index;
}

void undo_step_forward() {
    undo_index = (undo_index < 0 || undo_index > UNDO_SLOTS - 2) ? 0 : undo_index + 1;
}

void undo_step_back() {
    undo_index = (undo_index <= 0 || undo_index > UNDO_SLOTS - 1) ? UNDO_SLOTS - 1 : undo_index - 1;
}

const char* undo_file_name(int slot) {
    return (slot >= 0 && slot < UNDO_SLOTS) ? slots[slot].name : "";
}

int save_undo(HWND window) {
    if (!show.cvNMRdata || !cvmxSlices || is_macro_or_link_running()) return 0;
    const int level = get_arrayed_level();
    if (level != LEVEL_NONE && level != LEVEL_COMPLEX) return 0;
    if (level == LEVEL_NONE && headerA.points[1] > 1) return 0;
    if (headerA.points[0] <= 0 || headerA.points[1] <= 0) return 0;

    const int kept_index = undo_index;
    undo_step_forward();
    undo_slot& slot = slots[undo_index];
    bool ok = name_slot(slot, undo_index);
    if (ok) {
        slot_settings settings;
        ok = write_slot(window, slot, headerA, resolved_type(headerA));
    }
    if (!ok) {
        // The slot keeps whatever it held, and the ring points where it did.
        undo_index = kept_index;
        return 0;
    }
    slot.header = headerA;
    slot.saved = true;
    return 1;
}

namespace {

// Undo that restores nothing says why on the command line.
int cannot_undo(const char* why) {
    to_command_line(why);
    return 0;
}

}  // namespace

int restore_undo(HWND window) {
    if (!undo_on) return cannot_undo("  Undo is off: UN turns it on.");
    const int level = get_arrayed_level();
    if (level != LEVEL_NONE && level != LEVEL_COMPLEX)
        return cannot_undo("  Undo keeps no earlier state of a data set above Complex Arrayed mode.");
    if (undo_index < 0 || undo_index >= UNDO_SLOTS) return cannot_undo("  Nothing to undo.");
    const undo_slot& slot = slots[undo_index];
    if (!slot.name[0] || !slot.saved) return cannot_undo("  Nothing to undo.");
    std::FILE* stream = std::fopen(slot.name, "rb");
    if (!stream) return cannot_undo("  Undo: the saved state can no longer be read.");

    slot_settings settings;
    const int rows = level == LEVEL_COMPLEX ? slot.header.points[1] : 1;
    cdff_header layout;
    if (!slot_layout(stream, slot.header, rows, layout)) {
        std::fclose(stream);
        warn_damaged(slot.name);
        return 0;
    }
    set_native_order(1);
    // The rows are read with the counts of headerA; the old header comes back if they cannot be.
    const cdff_header kept = headerA;
    headerA = slot.header;
    const outcome read = read_data_from_file(stream, layout);
    std::fclose(stream);
    if (!read) {
        headerA = kept;
        return 0;
    }
    if (auto_tailer_read) {
        // The lists saved with the state come from the slot file's own tailer (or sections).
        headerA.hdr_type = layout.hdr_type;
        headerA.tailer_flag = 1;
        read_tailer_of_file(window, slot.name);
        headerA = slot.header;
    }
    if (headerA.points[2] <= 1) headerA.points[2] = headerA.points[3] = 1;
    // What is in memory now matches no file on disk.
    data_modified = 1;
    undo_step_back();
    return 1;
}

void delete_undo_files() {
    for (int n = 0; n < UNDO_SLOTS; ++n) {
        // A slot never named holds nothing; clearing it would only bring its pages in at the exit.
        if (slots_used && (slots[n].name[0] || slots[n].saved)) {
            if (slots[n].name[0]) ::unlink(slots[n].name);
            slots[n] = undo_slot{};
        }
        // The folder is the program's own: a file left there by an earlier run goes too.
        char path[PATH_SIZE];
        if (slot_path(n, path)) ::unlink(path);
    }
    slots_used = false;
    undo_index = 0;
}

void reset_undo_state() {
    undo_on = 0;
    undo_index = 0;
    for (undo_slot& slot : slots) slot = undo_slot{};
    slots_used = false;
}
