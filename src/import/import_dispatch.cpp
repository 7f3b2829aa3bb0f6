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
    return seam.translate && code >= seam.code && code <= (seam.last_code ? seam.last_code : seam.code);
}

translate_fn translator_of(int code) {
    if (in_seam(code)) return seam.translate;
    const import_format* format = find_import_format(code);
    return format ? format->translate : nullptr;
}

void set_message(import_job& job, const char* format, const std::string& text) {
    std::snprintf(job.message, IMPORT_MESSAGE_SIZE, format, text.c_str());
}

// The file name a companion is looked for under, or empty when there is none to look for.
std::string companion_name(const import_job& job, const companion_rule& params) {
    switch (params.how) {
        case companion_named::fixed:
            return params.name;
        case companion_named::after_input:
            return job.name + params.name;
        case companion_named::bruknet_data:  // XYSAMPLE.FID gives SAMPLE.FID+
            return job.name.substr(std::min<size_t>(2, job.name.size())) + job.ext + "+";
        case companion_named::omega_header:
            break;
    }
    return {};
}

// The Omega header companion: the one the detection found, else name.hed, else name.h.
std::string omega_header_path(const import_job& job) {
    if (!job.companion.empty()) return job.companion;
    for (const char* ext : {".hed", ".h"}) {
        std::string found = find_companion(job.folder, job.name + ext);
        if (!found.empty()) return found;
    }
    return {};
}

// Opens one companion; false after writing its text when a required one is missing.
bool open_format_file(import_job& job, const companion_rule& params, std::FILE*& file) {
    std::string path = params.how == companion_named::omega_header
                           ? omega_header_path(job)
                           : find_companion(job.folder, companion_name(job, params));
    file = path.empty() ? nullptr : std::fopen(path.c_str(), params.mode);
    if (file) {
        job.companions.push_back(file);
        return true;
    }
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
    for (int i = 0; i < MAX_FORMAT_COMPANIONS; ++i)
        if (row.files[i].name || row.files[i].how != companion_named::fixed)
            if (!open_format_file(job, row.files[i], job.format_files[i])) return false;
    if (row.close_input) job.close_input();
    return true;
}

bool give_new_name(import_job& job, const import_format* format) {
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

std::FILE* import_job::open_companion(const std::string& file_name, const char* mode) {
    std::FILE* f = ::open_companion(folder, file_name, mode);
    if (f) companions.push_back(f);
    return f;
}

void import_job::close_input() {
    if (input) std::fclose(input);
    input = nullptr;
    probe = nullptr;
}

void hand_over_input(import_job& job, const detect_context& context, import_probe& probe,
                     const import_scratch_files& scratch) {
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

bool rename_output(import_job& job, const std::string& file_name) {
    std::string target = folder_of(job.out_path) + file_name;
    if (target.size() >= IMPORT_PATH_SIZE) return false;
    std::memcpy(job.out_path, target.c_str(), target.size() + 1);
    return true;
}

bool rename_output_after_folder(import_job& job, int levels) {
    std::vector<char> path(job.path.begin(), job.path.end());
    path.push_back('\0');
    if (levels > 0 && !cut_path_levels(path.data(), levels)) return false;
    std::vector<char> name(path.size()), ext(path.size());
    split_full_path(path.data(), nullptr, name.data(), ext.data());
    return rename_output(job, std::string("$") + name.data() + ext.data());
}

int run_translator(import_job& job) {
    if (refused(job, find_import_format(job.code))) return 0;
    translate_fn translate = translator_of(stages_of(job, find_import_format(job.code)));
    if (!translate) {
        warning_box("No translator for this data type is available.");
        return 0;
    }
    const import_format* format = find_import_format(job.code);
    if (!give_new_name(job, format) || !open_format_files(job, format)) return 0;
    return translate(job);
}
