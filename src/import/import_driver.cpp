// The import driver, stage by stage: the keyword, the detection stages while no code is set (on
// the path as given, on the names once the path is full, on the content once the input is open),
// the scratch files, a fresh import record and the start text, then one road: a plain native file
// is its own output, a native file in another form is copied, any other is translated and written
// by the caller. Every stream and scratch file of the call is closed and removed before it
// returns, and an output takes its target's place only when it is complete.
#include "import/import_driver.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "data/dataset.h"
#include "data/memory.h"
#include "data/path_util.h"
#include "data/replacing_file.h"
#include "data/services.h"
#include "import/cdff_convert.h"
#include "import/import_formats.h"
#include "import/import_header.h"

namespace {

constexpr int WORK_BUFFER_SIZE = 2048;
constexpr const char* SAME_FILES = "Input and Output file names are identical.\nNot allowed!";
constexpr const char* NO_FILE_POINTER = "Unable to open file pointer for %s.";
constexpr const char* NO_OUTPUT = "Unable to open output file\n%s\nfor writing!";

}  // namespace

import_driver::import_driver(import_caller& caller, const import_request& request)
    : caller_(caller), request_(request), out_(IMPORT_PATH_SIZE) {
    work_ = static_cast<char*>(alloc_mem(WORK_BUFFER_SIZE));
    out_fits_ =
        std::snprintf(out_.data(), out_.size(), "%s", request.out_path) < static_cast<int>(out_.size());
    context_.owner = request.owner;
    context_.header = &header_;
    context_.message = request.message;
    context_.path = request.in_path;
    job_.owner = request.owner;
    job_.temp_path = request.temp_path ? request.temp_path : "";
    job_.keyword = request.keyword ? request.keyword : "";
    job_.out_path = out_.data();
    job_.message = request.message;
    job_.header = &header_;
    job_.frame.header_dump = request.header_dump;
}

import_driver::~import_driver() {
    for (std::FILE* f : job_.companions) std::fclose(f);
    close_input();
    free_mem(work_);
}

int16_t import_driver::run() {
    if (!work_) {
        warning_box("Memory allocation error for string in TRANAUTO");
        return 0;
    }
    try {
        return stages();
    } catch (const std::bad_alloc&) {
        std::snprintf(request_.message, IMPORT_MESSAGE_SIZE, "Not enough memory to import %s.",
                      request_.in_path);
    } catch (const std::exception& e) {
        std::snprintf(request_.message, IMPORT_MESSAGE_SIZE, "The import of %s stopped:\n%s",
                      request_.in_path, e.what());
    }
    return 0;
}

int16_t import_driver::stages() {
    if (!choose_format() || !open_scratch_files()) return 0;
    start_translation();
    const int16_t code = caller_.import_code(code_);
    if (code == CODE_CDFFDOS && !swap_request_) {  // the input serves as the native file
        if (!native_form(true)) return 0;
        std::snprintf(out_.data(), out_.size(), "%s", request_.in_path);
        return give_back_output() ? code_ : 0;
    }
    if (is_native_code(code, swap_request_)) {
        apply_swap_request();
        return native_form(false) && native_road() ? code_ : 0;
    }
    if (!translate()) return 0;
    apply_swap_request();
    return translated_road() ? code_ : 0;
}

// SR1 exchanges an order that the translator set; an unset order stays unswapped.
void import_driver::apply_swap_request() {
    int16_t& order = job_.frame.ri_order;
    if (swap_request_) order = order == 0 ? 1 : 0;
}

void import_driver::refuse(const std::string& reason) {
    std::snprintf(request_.message, IMPORT_MESSAGE_SIZE, "%s %s\nImport refused.", request_.in_path,
                  reason.c_str());
}

void import_driver::warning(const char* format, const char* text) {
    std::snprintf(work_, WORK_BUFFER_SIZE, format, text);
    warning_box(work_);
}

void import_driver::close_input() {
    job_.close_input();
}

// Keyword, path test, full path, name tests, input, content tests.
bool import_driver::choose_format() {
    const char* keyword = job_.keyword.c_str();
    if (strcasecmp(keyword, "SR0") == 0)
        swap_request_ = false;
    else if (strcasecmp(keyword, "SR1") == 0)
        swap_request_ = true;
    else
        code_ = caller_.keyword_code(keyword);
    context_.code = code_;
    if (!code_ && !caller_.detect(detect_stage::path, context_)) return false;
    if (!take_full_path()) return false;
    if (!context_.code && !caller_.detect(detect_stage::names, context_)) return false;
    if (!open_input()) return false;
    if (!context_.code && !caller_.detect(detect_stage::content, context_)) return false;
    code_ = context_.code;
    return true;
}

// The caller's input buffer gets the full path; one that would not fit is refused.
bool import_driver::take_full_path() {
    const std::string full = import_full_path(request_.in_path);
    context_.path = full;
    if (full.size() >= caller_.path_size()) {
        std::snprintf(request_.message, IMPORT_MESSAGE_SIZE, NO_FILE_POINTER, full.c_str());
        return false;
    }
    std::memcpy(request_.in_path, full.c_str(), full.size() + 1);
    std::vector<char> folder(full.size() + 1), name(full.size() + 1), ext(full.size() + 1);
    split_full_path(full.c_str(), folder.data(), name.data(), ext.data());
    context_.folder = folder.data();
    context_.name = name.data();
    context_.ext = ext.data();
    return true;
}

// Only a regular file is opened: a FIFO or a device would block or never end.
bool import_driver::open_input() {
    int reason = 0;
    job_.input = open_for_reading(request_.in_path, &reason);
    if (!job_.input) {
        std::snprintf(request_.message, IMPORT_MESSAGE_SIZE, "Unable to open file pointer for %s.\n%s",
                      request_.in_path, refusal_text(reason).c_str());
        return false;
    }
    probe_.emplace(job_.input, request_.in_path);
    job_.frame.file_size = static_cast<int32_t>(std::min<int64_t>(probe_->size(), INT32_MAX));
    context_.probe = &*probe_;
    return true;
}

bool import_driver::open_scratch_files() {
    const int failed = scratch_.create(job_.temp_path, caller_.samples_in_memory());
    if (failed == 0) return true;
    std::snprintf(request_.message, IMPORT_MESSAGE_SIZE,
                  "Can't open temporary file %d.  KAVO home directory disk full???\n", failed);
    return false;
}

void import_driver::start_translation() {
    // Every translation fills a record of its own: nothing the last one wrote (a date, phases,
    // names, a path) reaches this file's header.
    header_ = cdff_header{};
    reset_import_header(header_);
    const import_format_names names = caller_.names_of(code_);
    std::snprintf(request_.message, IMPORT_MESSAGE_SIZE, "Starting translation for %s %s", request_.in_path,
                  names.message_ending);
    std::snprintf(header_.spectrometer, sizeof header_.spectrometer, "%s", names.data_system);
}

// The translators work in the import's codes; a code they refine comes back as the caller's.
bool import_driver::translate() {
    job_.code = caller_.import_code(code_);
    hand_over_input(job_, context_, *probe_, scratch_);
    if (caller_.samples_in_memory()) job_.rows = &sample_rows_;
    const int ok = run_translator(job_);
    code_ = caller_.refined_code(job_.code, code_);
    return ok != 0 && give_back_output();
}

// A new output name reaches the caller's buffer.
bool import_driver::give_back_output() {
    const char* out = out_.data();
    if (std::strcmp(out, request_.out_path) == 0) return true;
    const size_t length = std::strlen(out);
    if (length >= caller_.path_size()) {
        warning(NO_OUTPUT, out);
        return false;
    }
    std::memcpy(request_.out_path, out, length + 1);
    return true;
}

// A file named by a native keyword must be of the form that keyword names, and one to be copied
// must give points; anything else is refused here, before an output exists. `as_it_stands`: the
// input is to be the output.
bool import_driver::native_form(bool as_it_stands) {
    const int16_t code = caller_.import_code(code_);
    const std::string refusal =
        as_it_stands ? native_form_refusal(*probe_, code) : native_copy_refusal(*probe_, code);
    if (refusal.empty()) return true;
    refuse(refusal);
    return false;
}

// An existing output is replaced only when the configuration allows overwriting and, where
// questions are asked, the user says so. The name is the one the translator chose.
bool import_driver::may_replace(bool ask) {
    if (get_no_overwrite()) {
        warning_box(NO_OVERWRITE_MESSAGE);
        return false;
    }
    if (!ask) return true;
    std::snprintf(work_, WORK_BUFFER_SIZE, "Target file name already exists: %s\nOverwrite?", out_.data());
    return message_box(request_.owner, work_, "Replace?", MB_YES_NO_CANCEL | MB_ICON_QUESTION) == ID_YES;
}

// The output, never the input itself, and an existing one only when it may be replaced; it is
// written beside the target. `refusal` is the warning when it cannot be created. A translated
// output that exists is made writable where the caller does so.
bool import_driver::open_output(bool translated, const char* refusal) {
    const char* out = out_.data();
    if (is_import_input(request_.in_path, out)) {
        std::snprintf(request_.message, IMPORT_MESSAGE_SIZE, "%s", SAME_FILES);
        return false;
    }
    if (::access(out, F_OK) == 0) {
        const bool no_questions = translated && request_.no_questions;
        if (!may_replace(!no_questions && !caller_.ask_no_questions())) return false;
        if (translated && !caller_.make_writable(out)) return false;
    }
    const bool created = out_fits_ && output_.create(out, caller_.output_durable(out));
    if (!created) {
        std::snprintf(work_, WORK_BUFFER_SIZE, refusal, out);
        const std::string text =
            std::string(work_) + "\n" + refusal_text(out_fits_ ? output_.error() : ENAMETOOLONG);
        warning_box(text.c_str());
        return false;
    }
    return true;
}

// A native file in another form (reversed words, integer samples, or real and imaginary parts to
// be exchanged) is copied into the form the program reads.
bool import_driver::native_road() {
    const int16_t code = caller_.import_code(code_);
    return open_output(false, "Error opening file %s for writung") &&
           convert_native_file(code, job_.input, output_.stream()) && output_.commit();
}

bool import_driver::translated_road() {
    close_input();
    scratch_.close_scratch();
    int16_t& order = job_.frame.ri_order;
    if (caller_.invert_ri()) order = order > 0 ? 0 : 1;
    if (!caller_.may_write(*this) || !open_output(true, NO_OUTPUT)) return false;
    return caller_.write(*this, output_);
}
