/*
 * Recognises the format of a foreign file by running ordered chains of detection steps over one
 * shared detect_context. The steps come from the entries of the registered format records,
 * filtered by stage and chain and sorted by place. Each step's answer passes through settle, which
 * turns special answers into a box or a question and drops formats that cannot be imported. The
 * code found stays in the context, so a later stage sees what an earlier one left there. The
 * content stage alone turns "nothing found" into a failure with a message.
 */
#include "import/import_detect.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "data/services.h"
#include "import/detect_util.h"
#include "import/format_list.h"
#include "import/import_dispatch.h"
#include "import/import_formats.h"

namespace {

// ---- The chain --------------------------------------------------------------------------------

// What keeps a data file of a known folder layout from being recognised: the parameter files that
// name its format are missing beside it, or cannot be read. Empty when it is neither.
std::string companion_hint(const detect_context& c) {
    struct rule {
        const char* data;
        const char* companions[2];
    };
    // The first companion of each pair is the one whose absence gets reported; a missing second
    // one is passed over in silence.
    static const rule rules[] = {
        {"fid", {"acqus", "procpar"}}, {"ser", {"acqu2s", "acqus"}}, {"1r", {"acqus", "procs"}}};
    for (const rule& r : rules) {
        if (!named(c.name, r.data) || !c.ext.empty()) continue;
        bool first_present = false;
        for (const char* companion : r.companions) {
            const std::string found = find_companion(c.folder, companion);
            if (found.empty()) continue;
            // Compares pointers, not text: the loop variable is a copy of the pointer in the same
            // array, so it matches on the first turn only.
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
            // With neither format available the question would be pointless, so 0 lets the chain
            // go on to its next step.
            if (!format_available(CODE_NTDEX) && !format_available(CODE_NTTMON)) return 0;
            int reply = message_box(c.owner,
                                    "Found the right keyword for an NT file,\n"
                                    "but the file size is incorrect.\n"
                                    "YES will assumed it is a 2D Dexter file.\n"
                                    "NO will assumed it is a 2D TMON file.\n"
                                    "CANCEL will abort the file import.",
                                    "Dexter or TMON", MB_YES_NO_CANCEL | MB_ICON_QUESTION);
            // The chosen code goes through settle again, so picking a format that is not available
            // gives 0 rather than that code.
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

// c.code is not cleared first: a code set earlier makes the only_while_unset steps skip and is
// returned when no step finds anything. A later hit replaces an earlier one, so if one step gives
// 11 and the next 70, the result is 70, unless the first had ends_chain.
int16_t walk_detect_steps(std::span<const detect_step> chain, detect_context& c, bool (*available)(int),
                          int16_t (*chain_code)(int)) {
    for (const auto& step : chain) {
        if (!step.run || (step.only_while_unset && c.code != 0)) continue;
        int16_t answer = step.run(c);
        // Mapped before settle, so availability is asked of the chain's own code.
        if (answer > 0 && chain_code) answer = chain_code(answer);
        int16_t code = settle(c, answer, available);
        // A failure stops the walk and overwrites a code found by an earlier step.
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
        for (const detect_entry& entry : record->detection())
            if (entry.stage == stage && !(entry.flags & other_only)) entries.push_back(&entry);
    // Stable, so entries of equal place keep the order of format_records(). The pointers sorted
    // here must stay valid after the loop that gathered them.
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
    // Also true when an earlier stage left a code in the context; the message is then not touched.
    if (walk_detect_steps(program_detect_steps(detect_stage::content), c, format_available) != 0)
        return c.code;
    const std::string hint = companion_hint(c);
    // The hint comes last, so it is the first part lost if the text exceeds IMPORT_MESSAGE_SIZE.
    std::snprintf(c.message, IMPORT_MESSAGE_SIZE,
                  "Unknown data source for %s\n Don't know what to do with it!!!\n%s", c.path.c_str(),
                  hint.c_str());
    return c.code = DETECT_FAILED;
}
