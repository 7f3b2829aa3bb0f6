#include "import/import_detect.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "data/file.h"
#include "data/services.h"
#include "import/format_list.h"
#include "import/import_dispatch.h"
#include "import/import_formats.h"
#include "import/word_readers.h"

namespace {

constexpr uint32_t NATIVE_KEY = CDFF_KEY_WORD;
constexpr uint32_t NATIVE_KEY_REVERSED = CDFF_SWAPPED_KEY;

// Header words of Nicolet and GE 1280 files.
constexpr int32_t NICOLET_NT = 0x2C72, GE_QE = 0x3212, GE_GN = 0xE243;

bool named(const std::string& text, const char* name) {
    return strcasecmp(text.c_str(), name) == 0;
}

// True when `name` in the input's folder (any letter case) opens with `mode`.
bool companion_opens(const detect_context& c, const std::string& name, const char* mode = "rb") {
    std::FILE* f = open_companion(c.folder, name, mode);
    if (f) std::fclose(f);
    return f != nullptr;
}

bool starts_with_native_key(const detect_context& c) {
    auto key = c.probe->word_at(0);
    return key && *key == NATIVE_KEY;
}

bool power_of_two(int64_t n) {
    return n > 1 && (n & (n - 1)) == 0;
}

}  // namespace

// ---- Name steps -------------------------------------------------------------------------------

// A fid or phasefile beside procpar, with no acqus for a Bruker reader.
int16_t detect_varian_procpar(detect_context& c) {
    const bool fid = named(c.name, "fid") && find_companion(c.folder, "acqus").empty();
    if (!fid && !named(c.name, "phasefile")) return 0;
    if (!companion_opens(c, "procpar")) return 0;
    return CODE_VARUNIX;
}

int16_t detect_chemagnetics(detect_context& c) {
    if (named(c.name, "d") && companion_opens(c, "pb")) return CODE_CHEMAGNETICS2;
    if (named(c.name, "data") && companion_opens(c, "proc") && companion_opens(c, "acq"))
        return CODE_CHEMAGNETICS3;
    return 0;
}

// ---- Content steps ----------------------------------------------------------------------------

// A fid without an extension that nothing above claimed is a Varian fid, unless it is a native
// file that someone renamed, or lies beside an acqus (a Bruker data set whose acqus could not be
// read, which the unknown-source text then names).
int16_t detect_varian_fid(detect_context& c) {
    if (!named(c.name, "fid") || !c.ext.empty()) return 0;
    if (!find_companion(c.folder, "acqus").empty()) return 0;
    if (starts_with_native_key(c)) return DETECT_NATIVE_KEY;
    return CODE_VARUNIX;
}

int16_t detect_aspect_magic(detect_context& c) {
    return aspect_magic_code(*c.probe);
}

namespace {

// Formats known by their extension (and a parameter file of the same name); a native file under
// such a name is refused.
int16_t by_extension(detect_context& c, const char* ext, const char* companion_ext, int16_t code) {
    if (!named(c.ext, ext)) return 0;
    if (companion_ext && !companion_opens(c, c.name + companion_ext)) return 0;
    return starts_with_native_key(c) ? DETECT_NATIVE_KEY : code;
}

}  // namespace

int16_t detect_jeol_gxd(detect_context& c) {
    return by_extension(c, ".GXD", ".gxp", CODE_JEOL);
}
int16_t detect_jeol_generic_bin(detect_context& c) {
    return by_extension(c, ".BIN", ".hdr", CODE_JEOL_GENERIC);
}
int16_t detect_smis_mrd(detect_context& c) {
    return by_extension(c, ".MRD", nullptr, CODE_SMIS);
}
int16_t detect_pct_file(detect_context& c) {
    return by_extension(c, ".PCT", nullptr, CODE_PCT);
}

namespace {

// An NT header: the file size tells a TMON file (1280-byte header) from a Dexter file (880 bytes)
// when the rest holds a power-of-two number of 20-bit words; the Dexter test wins when both hold.
int16_t nt_form_by_size(const detect_context& c) {
    const int64_t twice = 2 * c.probe->size();
    int16_t code = 0;
    if (power_of_two((twice - 2560) / 5)) code = CODE_NTTMON;
    if (power_of_two((twice - 1760) / 5)) code = CODE_NTDEX;
    if (code || c.code) return code;
    return format_available(CODE_NTDEX) || format_available(CODE_NTTMON) ? DETECT_ASK_NT_FORM : 0;
}

}  // namespace

int16_t detect_nicolet_word(detect_context& c) {
    auto word = nic_word(*c.probe, 0, false);
    if (!word) return 0;
    switch (*word) {
        case NICOLET_NT:
            return nt_form_by_size(c);
        case GE_QE:
            return CODE_QE;
        case GE_GN:
            return CODE_GN;
        default:
            return 0;
    }
}

int16_t detect_nicnet_word(detect_context& c) {
    auto word = nic_word(*c.probe, 0, true);
    if (!word) return 0;
    switch (*word) {
        case NICOLET_NT:
            return CODE_NTTMON_NICNET;
        case GE_QE:
            return CODE_QE_NICNET;
        case GE_GN:
            return CODE_GN_NICNET;
        default:
            return 0;
    }
}

// A native file reaching the chain: reversed words are converted, integer samples converted, and
// a plain native file is used as it stands.
int16_t detect_native_key(detect_context& c) {
    auto key = c.probe->word_at(0);
    if (!key) return 0;
    if (*key == NATIVE_KEY_REVERSED) return CODE_CDFFUNIX;
    if (*key != NATIVE_KEY) return 0;
    auto mark = c.probe->word_at(3);
    return (mark && *mark == 0) ? CODE_CDFFDOS : CODE_CDFFINT;
}

// GE Omega data in two files: a power-of-two number of 32-bit samples and a header beside it.
int16_t detect_omega_two_file(detect_context& c) {
    if (!power_of_two(4 * c.probe->size())) return 0;
    for (const char* ext : {".hed", ".h"}) {
        std::string header = find_companion(c.folder, c.name + ext);
        std::FILE* f = header.empty() ? nullptr : std::fopen(header.c_str(), "r");
        if (!f) continue;
        std::fclose(f);
        c.companion = header;
        return CODE_OMEGA_TWO_FILE;
    }
    return 0;
}

namespace {

// ---- The chain --------------------------------------------------------------------------------

// What keeps a data file of a known folder layout from being recognised: the parameter files that
// name its format are missing beside it, or cannot be read. Empty when it is neither.
std::string companion_hint(const detect_context& c) {
    struct rule {
        const char* data;
        const char* companions[2];
    };
    static const rule rules[] = {
        {"fid", {"acqus", "procpar"}}, {"ser", {"acqu2s", "acqus"}}, {"1r", {"acqus", "procs"}}};
    for (const rule& r : rules) {
        if (!named(c.name, r.data) || !c.ext.empty()) continue;
        bool first_present = false;
        for (const char* companion : r.companions) {
            const std::string found = find_companion(c.folder, companion);
            if (found.empty()) continue;
            first_present |= companion == r.companions[0];
            if (std::FILE* f = std::fopen(found.c_str(), "rb")) {
                std::fclose(f);
                continue;
            }
            return std::string("The ") + companion + " beside it cannot be read: " + std::strerror(errno);
        }
        if (!first_present) return std::string("No ") + r.companions[0] + " lies beside it.";
    }
    return {};
}

// What a step's answer means for the chain: the refusals and the question it calls for, and no
// code that this build cannot import.
int16_t settle(detect_context& c, int16_t answer, bool (*available)(int)) {
    switch (answer) {
        case DETECT_NATIVE_KEY:
            warning_box("Keyword of translated CDFF file found.");
            return DETECT_FAILED;
        case DETECT_ASK_NT_FORM: {
            int reply = message_box(c.owner,
                                    "Found the right keyword for an NT file,\n"
                                    "but the file size is incorrect.\n"
                                    "YES will assumed it is a 2D Dexter file.\n"
                                    "NO will assumed it is a 2D TMON file.\n"
                                    "CANCEL will abort the file import.",
                                    "Dexter or TMON", MB_YES_NO_CANCEL | MB_ICON_QUESTION);
            if (reply == ID_YES || reply == ID_NO)
                return settle(c, reply == ID_YES ? CODE_NTDEX : CODE_NTTMON, available);
            std::snprintf(c.message, IMPORT_MESSAGE_SIZE, "Import of NT file canceled.");
            return DETECT_FAILED;
        }
        default:
            return answer > 0 && !available(answer) ? 0 : answer;
    }
}

}  // namespace

int16_t walk_detect_steps(std::span<const detect_step> chain, detect_context& c, bool (*available)(int),
                          int16_t (*chain_code)(int)) {
    for (const auto& step : chain) {
        if (!step.run || (step.only_while_unset && c.code != 0)) continue;
        int16_t answer = step.run(c);
        if (answer > 0 && chain_code) answer = chain_code(answer);
        int16_t code = settle(c, answer, available);
        if (code == DETECT_FAILED) return c.code = DETECT_FAILED;
        if (code == 0) continue;
        c.code = code;
        if (step.ends_chain) break;
    }
    return c.code;
}

std::vector<detect_step> detect_steps(detect_stage stage, detect_chain chain) {
    const bool library = chain == detect_chain::library;
    const unsigned other_only = library ? step_program_only : step_library_only;
    std::vector<const detect_entry*> entries;
    for (const format_record* record : format_records())
        for (const detect_entry& entry : record->detection)
            if (entry.stage == stage && !(entry.flags & other_only)) entries.push_back(&entry);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const detect_entry* a, const detect_entry* b) { return a->place < b->place; });
    std::vector<detect_step> steps;
    steps.reserve(entries.size());
    for (const detect_entry* e : entries)
        steps.push_back({library && e->library_reason ? e->library_reason : e->reason,
                         (e->flags & step_while_unset) != 0, (e->flags & step_final) != 0, e->run});
    return steps;
}

std::vector<detect_step> program_detect_steps(detect_stage stage) {
    return detect_steps(stage, detect_chain::program);
}

int16_t detect_by_path_test(detect_context& c) {
    return walk_detect_steps(program_detect_steps(detect_stage::path), c, format_available);
}

int16_t detect_by_names(detect_context& c) {
    return walk_detect_steps(program_detect_steps(detect_stage::names), c, format_available);
}

int16_t detect_by_content(detect_context& c) {
    if (walk_detect_steps(program_detect_steps(detect_stage::content), c, format_available) != 0)
        return c.code;
    const std::string hint = companion_hint(c);
    std::snprintf(c.message, IMPORT_MESSAGE_SIZE,
                  "Unknown data source for %s\n Don't know what to do with it!!!\n%s", c.path.c_str(),
                  hint.c_str());
    return c.code = DETECT_FAILED;
}
