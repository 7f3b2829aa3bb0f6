// The library's conversion, step by step: the keyword, the input's full path, the detection
// stages while no code is set, the scratch files, the reset of the import record and the start
// text, the translator, the swap request, then the output: a native copy, or the library's header
// and the merged data. Every stream and scratch file of the call is closed and removed before it
// returns, and the output takes its place only when it is complete.
#include "importlib/library_driver.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "data/memory.h"
#include "data/path_util.h"
#include "data/replacing_file.h"
#include "data/services.h"
#include "import/cdff_convert.h"
#include "import/import_detect.h"
#include "import/import_dispatch.h"
#include "import/import_files.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/import_probe.h"
#include "importlib/library_detect.h"
#include "importlib/library_formats.h"
#include "importlib/library_header.h"
#include "importlib/state.h"

namespace {

int16_t test_detection = 0;

constexpr int WORK_BUFFER_SIZE = 2048;
constexpr const char* SAME_FILES = "Input and Output file names are identical.\nNot allowed!";
constexpr const char* NO_FILE_POINTER = "Unable to open file pointer for %s.";
constexpr const char* NO_OUTPUT = "Unable to open output file\n%s\nfor writing!";

class library_call {
   public:
    library_call(HWND owner, char* in_path, char* out_path, const char* temp_path, const char* keyword,
                 char* message, bool no_questions, int16_t header_dump)
        : in_path_(in_path), out_path_(out_path), message_(message), no_questions_(no_questions) {
        work_ = static_cast<char*>(alloc_mem(WORK_BUFFER_SIZE));
        text_[0] = '\0';
        out_fits_ = std::snprintf(out_.data(), out_.size(), "%s", out_path) < static_cast<int>(out_.size());
        context_.owner = owner;
        context_.header = &header_;
        context_.message = text_;
        context_.path = in_path;
        job_.owner = owner;
        job_.temp_path = temp_path;
        job_.keyword = keyword;
        job_.out_path = out_.data();
        job_.message = text_;
        job_.header = &header_;
        job_.frame.header_dump = header_dump;
    }
    ~library_call() {
        for (std::FILE* f : job_.companions) std::fclose(f);
        job_.close_input();
        free_mem(work_);
    }
    bool has_work_buffer() const { return work_ != nullptr; }

    int16_t run() {
        choose_keyword();
        if (!code_ && !library_detect_by_path(context_)) return 0;
        if (!take_full_path()) return 0;
        if (!context_.code && !library_detect_by_names(context_)) return 0;
        if (!open_input()) return 0;
        if (!context_.code && !detect_by_content()) return 0;
        code_ = context_.code;
        if (!open_scratch_files()) return 0;
        start_translation();
        if (code_ == LIBRARY_CDFFDOS && !swap_request_) return plain_native_road() ? code_ : 0;
        if (is_library_native_copy(code_, swap_request_)) return native_road() ? code_ : 0;
        if (!translate()) return 0;
        int16_t& order = job_.frame.ri_order;
        if (swap_request_) order = order == 0 ? 1 : 0;
        return translated_road() ? code_ : 0;
    }

    // The text for the caller, cut to the room its buffer has: the full path and the margin.
    void hand_over_message() {
        if (!text_[0]) return;
        const size_t path_length =
            std::min<size_t>(std::strlen(context_.path.c_str()), LIBRARY_PATH_SIZE - 1);
        std::snprintf(message_, path_length + LIBRARY_MESSAGE_MARGIN, "%s", text_);
    }

   private:
    void message(const char* format, const char* text) { std::snprintf(text_, sizeof text_, format, text); }
    void warning(const char* format, const char* text) {
        std::snprintf(work_, WORK_BUFFER_SIZE, format, text);
        warning_box(work_);
    }

    void choose_keyword() {
        const char* keyword = job_.keyword.c_str();
        if (strcasecmp(keyword, "SR0") == 0)
            swap_request_ = false;
        else if (strcasecmp(keyword, "SR1") == 0)
            swap_request_ = true;
        else
            code_ = library_keyword_code(keyword);
        context_.code = code_;
    }

    // The caller's input buffer gets the full path; one that would not fit is refused.
    bool take_full_path() {
        const std::string full = import_full_path(in_path_);
        context_.path = full;
        if (full.size() >= LIBRARY_PATH_SIZE) {
            message(NO_FILE_POINTER, full.c_str());
            return false;
        }
        std::memcpy(in_path_, full.c_str(), full.size() + 1);
        std::vector<char> folder(full.size() + 1), name(full.size() + 1), ext(full.size() + 1);
        split_full_path(full.c_str(), folder.data(), name.data(), ext.data());
        context_.folder = folder.data();
        context_.name = name.data();
        context_.ext = ext.data();
        return true;
    }

    // Only a regular file is opened: a FIFO or a device would block or never end.
    bool open_input() {
        job_.input = open_for_reading(in_path_);
        if (!job_.input) {
            message(NO_FILE_POINTER, in_path_);
            return false;
        }
        probe_.emplace(job_.input, in_path_);
        job_.frame.file_size = static_cast<int32_t>(std::min<int64_t>(probe_->size(), INT32_MAX));
        context_.probe = &*probe_;
        return true;
    }

    bool detect_by_content() {
        if (test_detection) {
            context_.code = test_detection;
            return true;
        }
        return library_detect_by_content(context_) && context_.code > 0;
    }

    bool open_scratch_files() {
        const int failed = scratch_.create(job_.temp_path);
        if (failed == 0) return true;
        std::snprintf(text_, sizeof text_,
                      "Can't open temporary file %d.  KAVO home directory disk full???\n", failed);
        return false;
    }

    void start_translation() {
        // Every translation fills a record of its own: nothing the last one wrote (a date, phases,
        // names, a path) reaches this file's header.
        header_ = cdff_header{};
        reset_import_header(header_);
        const std::optional<library_format> format = find_library_format(code_);
        std::snprintf(text_, sizeof text_, "Starting translation for %s %s", in_path_,
                      format ? format->message_ending : "");
        std::snprintf(header_.spectrometer, sizeof header_.spectrometer, "%s",
                      format ? format->data_system : "");
    }

    // The translators work in their own codes; a code they refine comes back as the library's.
    bool translate() {
        job_.code = import_code_of(code_);
        hand_over_input(job_, context_, *probe_, scratch_);
        const int ok = run_translator(job_);
        if (const int16_t refined = library_code_of(job_.code)) code_ = refined;
        return ok != 0 && give_back_output();
    }

    // A new output name reaches the caller's buffer, which holds as much as the input's.
    bool give_back_output() {
        const char* out = out_.data();
        if (std::strcmp(out, out_path_) == 0) return true;
        const size_t length = std::strlen(out);
        if (length >= LIBRARY_PATH_SIZE) {
            warning(NO_OUTPUT, out);
            return false;
        }
        std::memcpy(out_path_, out, length + 1);
        return true;
    }

    // The native copies ask unless the stored setting says not to; translated files also take the
    // call's own `no_questions`.
    bool may_replace(bool no_questions) {
        if (no_questions || library_ask_no_questions) return true;
        std::snprintf(work_, WORK_BUFFER_SIZE, "Target file name already exists: %s\nOverwrite?",
                      out_.data());
        return message_box(context_.owner, work_, "Replace?", MB_YES_NO_CANCEL | MB_ICON_QUESTION) == ID_YES;
    }

    // A plain native file of ours is its own result: the caller gets its full path as the output.
    bool name_input_as_output() {
        std::snprintf(out_.data(), out_.size(), "%s", in_path_);
        return give_back_output();
    }

    // A plain native file is its own output, once it begins with the native key word.
    bool plain_native_road() {
        const std::string refusal = native_form_refusal(*probe_, import_code_of(code_));
        if (!refusal.empty()) {
            refuse(refusal);
            return false;
        }
        return name_input_as_output();
    }

    // A native file in another form (reversed words, integer samples, or real and imaginary parts
    // to be exchanged) is copied into the form the program reads.
    // The input must be of the form its keyword names and give points: nothing is written else.
    bool native_road() {
        const std::string refusal = native_copy_refusal(*probe_, import_code_of(code_));
        if (!refusal.empty()) {
            refuse(refusal);
            return false;
        }
        return open_output(false, "Error opening file %s for writung") &&
               convert_native_file(import_code_of(code_), job_.input, output_.stream()) && output_.commit();
    }

    // "<input> <reason>\nImport refused." into the caller's message.
    void refuse(const std::string& reason) {
        std::snprintf(text_, sizeof text_, "%s %s\nImport refused.", in_path_, reason.c_str());
    }

    // A translation that gave no point writes nothing, as the program reads no such file.
    bool gives_points(const cdff_header& rows) {
        const bool held = file_length(scratch_.temp1()) > 0 || file_length(scratch_.temp2()) > 0;
        if (rows.points[0] >= 1 && rows.points[1] >= 1 && held) return true;
        refuse("gives no points.");
        return false;
    }

    // The output, never the input itself, and an existing one only when it may be replaced; it is
    // written beside the target. `refusal` is the warning when it cannot be created.
    bool open_output(bool no_questions, const char* refusal) {
        const char* out = out_.data();
        if (is_import_input(in_path_, out)) {
            message("%s", SAME_FILES);
            return false;
        }
        if (::access(out, F_OK) == 0 && !may_replace(no_questions)) return false;
        if (!out_fits_ || !output_.create(out)) {
            warning(refusal, out);
            return false;
        }
        return true;
    }

    // The library's header and P2 rows of P1 points; the data go to a file beside the target that
    // takes its place when complete.
    bool translated_road() {
        job_.close_input();
        scratch_.close_scratch();
        int16_t& order = job_.frame.ri_order;
        if (library_invert_ri) order = order > 0 ? 0 : 1;
        if (!settle_acquisition_values(header_, job_.frame,
                                       scratch_points_held(scratch_.temp1(), scratch_.temp2())))
            return false;
        cdff_header rows = header_;  // the header describes dimensions 1 and 2 only
        rows.points[2] = rows.points[3] = 1;
        if (!gives_points(rows) || !open_output(no_questions_, NO_OUTPUT)) return false;
        if (!import_size_fits(rows) || !bound_to_points_held(rows, scratch_.temp1(), scratch_.temp2()))
            return false;
        cdff_header written = header_;  // a file that holds fewer rows than claimed keeps those
        if (rows.points[0] != written.points[0] || rows.points[1] != written.points[1]) {
            written.points[0] = rows.points[0];
            written.points[1] = rows.points[1];
            written.points[2] = written.points[3] = 1;
        }
        return write_library_header(context_.owner, output_.stream(), written) &&
               merge_temp_files(scratch_.temp1(), scratch_.temp2(), output_.stream(), rows, job_.frame) &&
               output_.commit();
    }

    char* in_path_;
    char* out_path_;
    char* message_;
    bool no_questions_;
    char* work_ = nullptr;
    char text_[IMPORT_MESSAGE_SIZE];
    std::vector<char> out_ = std::vector<char>(IMPORT_PATH_SIZE);  // the output path as it may be renamed
    bool out_fits_ = true;
    bool swap_request_ = false;
    int16_t code_ = 0;
    detect_context context_;
    std::optional<import_probe> probe_;
    import_scratch_files scratch_;
    import_output_file output_;
    cdff_header header_{};
    import_job job_;
};

}  // namespace

int16_t library_cdff_main(HWND owner, char* input_path, char* output_path, const char* temp_path,
                          const char* format_keyword, char* message, int16_t no_questions,
                          int16_t header_dump) {
    library_call call(owner, input_path, output_path, temp_path, format_keyword, message, no_questions != 0,
                      header_dump);
    if (!call.has_work_buffer()) {
        warning_box("Memory allocation error for string in TRANAUTO");
        return 0;
    }
    int16_t code = 0;
    // No exception leaves the library: the call's files are closed and removed as it unwinds.
    try {
        code = call.run();
    } catch (const std::bad_alloc&) {
        warning_box("Not enough memory to translate the file.");
    } catch (const std::exception& e) {
        warning_box(e.what());
    }
    call.hand_over_message();
    return code;
}

void set_library_test_detection(int16_t code) {
    test_detection = code;
}
