/*
 * Carries a format code through to a running translator, with the format's registration record
 * deciding each step. A refusal comes first, then the choice of translator, the new output name
 * and the companion files, and only then the translation. A step that fails ends the run with 0.
 * The steps share the job, which collects the opened companions and takes the refusal texts.
 */
#include "import/import_dispatch.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "data/path_util.h"
#include "data/services.h"
#include "import/format_record.h"
#include "import/import_files.h"
#include "import/import_formats.h"

namespace {

test_format seam;

bool in_seam(int code) {
    // Testing `translate` first keeps an empty seam, whose range is 0 to 0, from claiming code 0.
    return seam.translate && code >= seam.code && code <= (seam.last_code ? seam.last_code : seam.code);
}

translate_fn translator_of(int code) {
    // The seam is asked first, so a test format hides a registered one with the same code.
    if (in_seam(code)) return seam.translate;
    const import_format* format = find_import_format(code);
    return format ? format->translate : nullptr;
}

void set_message(import_job& job, const char* format, const std::string& text) {
    // `format` must hold one %s for `text`; a longer result is cut to the buffer.
    std::snprintf(job.message, IMPORT_MESSAGE_SIZE, format, text.c_str());
}

// The file name a companion is looked for under, or empty when there is none to look for.
std::string companion_name(const import_job& job, const companion_rule& params) {
    // With `after_input` the rule's name is a suffix: input run7.dat and ".par" give run7.par.
    switch (params.how) {
        case companion_named::fixed:
            return params.name;
        case companion_named::after_input:
            return job.name + params.name;
        case companion_named::found_by:
            break;
    }
    return {};
}

// Opens one companion; false after writing its text when a required one is missing.
bool open_format_file(import_job& job, const companion_rule& params, std::FILE*& file) {
    std::string path = params.how == companion_named::found_by
                           ? params.find(job)
                           : find_companion(job.folder, companion_name(job, params));
    file = path.empty() ? nullptr : std::fopen(path.c_str(), params.mode);
    if (file) {
        // The driver's destructor closes whatever is listed here, even when a later companion
        // fails, so a translator must not close it.
        job.companions.push_back(file);
        return true;
    }
    // A null `missing` marks an optional companion: the translator then gets a null file. An empty
    // text fails without changing the message.
    if (!params.missing) return true;
    if (*params.missing)
        set_message(
            job, params.missing,
            params.says == companion_says::input ? job.name : job.folder + companion_name(job, params));
    return false;
}

bool open_format_files(import_job& job, const import_format* format) {
    if (!format || !format->files) return true;
    const format_files& row = *format->files;
    // A slot keeps its index in `job.format_files` even when an earlier one is unused; a
    // `found_by` slot needs no name.
    for (int i = 0; i < MAX_FORMAT_COMPANIONS; ++i)
        if (row.files[i].name || row.files[i].how != companion_named::fixed)
            if (!open_format_file(job, row.files[i], job.format_files[i])) return false;
    if (row.close_input) job.close_input();
    return true;
}

bool give_new_name(import_job& job, const import_format* format) {
    // The enumerator's number is passed on as the argument, so renumbering `output_name` changes
    // the renaming.
    return !format || format->output == output_name::as_given ||
           rename_output_after_folder(job, static_cast<int>(format->output));
}

bool refused(import_job& job, const import_format* format) {
    if (!format || !format->refusal) return false;
    std::string file = job.name + job.ext;
    set_message(job, format->refusal->text, file);
    if (format->refusal->box) warning_box(job.message);
    return true;
}

// The code translated: the job's own, or the one its data name (which a format may make the job's
// code, or translate under its own).
int16_t stages_of(import_job& job, const import_format* format) {
    return format && format->translated_as ? format->translated_as(job) : job.code;
}

}  // namespace

void set_test_format(test_format format) {
    seam = format;
}

bool format_available(int code) {
    return is_native_code(code, true) || translator_of(code) != nullptr;
}

void hand_over_input(import_job& job, const detect_context& context, import_probe& probe,
                     const import_scratch_files& scratch) {
    // The job keeps only a pointer, so the probe must outlive the translation.
    job.probe = &probe;
    job.path = context.path;
    job.frame.path = context.path;
    job.folder = context.folder;
    job.name = context.name;
    job.ext = context.ext;
    job.companion = context.companion;
    job.temp1 = scratch.temp1();
    job.temp2 = scratch.temp2();
    job.scratch = scratch.scratch();
}

int run_translator(import_job& job) {
    if (refused(job, find_import_format(job.code))) return 0;
    // Chosen before any renaming or opening, so a missing translator leaves both undone.
    translate_fn translate = translator_of(stages_of(job, find_import_format(job.code)));
    if (!translate) {
        warning_box("No translator for this data type is available.");
        return 0;
    }
    // Looked up again because `translated_as` may have changed `job.code`.
    const import_format* format = find_import_format(job.code);
    if (!give_new_name(job, format) || !open_format_files(job, format)) return 0;
    return translate(job);
}
