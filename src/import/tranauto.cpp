// The import driver. One call chooses the format (keyword, else the detection chain), opens the
// input and the scratch files, resets the import record, runs the format's translator and then
// either converts a native file or writes the translated one through the output stage. Every
// stream and scratch file of the call is closed and removed before it returns.
#include "import/tranauto.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>

#include "data/dataset.h"
#include "data/handed_rows.h"
#include "data/memory.h"
#include "data/path_util.h"
#include "data/services.h"
#include "import/cdff_convert.h"
#include "import/import_detect.h"
#include "import/import_dispatch.h"
#include "import/import_files.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "import/import_probe.h"
#include "import/import_util.h"

namespace {

int16_t import_ask_no_questions = 0;
int16_t import_invert_ri = 0;

constexpr int WORK_BUFFER_SIZE = 2048;
constexpr const char* SAME_FILES = "Input and Output file names are identical.\nNot allowed!";

// Folder (with its separator), name without extension and extension with its dot.
void split_parts(const std::string& path, detect_context& c) {
    char folder[IMPORT_PATH_SIZE], name[IMPORT_PATH_SIZE], ext[IMPORT_PATH_SIZE];
    split_full_path(path.c_str(), folder, name, ext);
    c.folder = folder;
    c.name = name;
    c.ext = ext;
}

// Whatever the path names counts, without opening it (a FIFO would block).
bool exists(const char* path) {
    return ::access(path, F_OK) == 0;
}

class import_call {
   public:
    import_call(HWND owner, char* in_path, char* out_path, const char* temp_path, const char* keyword,
                char* message, bool no_questions, int16_t header_dump, bool hand_rows)
        : in_path_(in_path),
          out_path_(out_path),
          message_(message),
          no_questions_(no_questions),
          hand_rows_(hand_rows) {
        work_ = static_cast<char*>(alloc_mem(WORK_BUFFER_SIZE));
        context_.owner = owner;
        context_.header = &header_;
        context_.message = message;
        job_.owner = owner;
        job_.temp_path = temp_path ? temp_path : "";
        job_.keyword = keyword ? keyword : "";
        job_.out_path = out_path;
        job_.message = message;
        job_.header = &header_;
        job_.frame.header_dump = header_dump;
    }
    ~import_call() {
        for (std::FILE* f : job_.companions) std::fclose(f);
        close_input();
        free_mem(work_);
    }
    bool has_work_buffer() const { return work_ != nullptr; }
    void give(translation_result& result) const {
        result.header = header_;
        result.ri_order = job_.frame.ri_order;
    }

    int16_t run() {
        if (!choose_format()) return 0;
        if (!open_scratch_files()) return 0;
        start_translation();
        if (!translate()) return 0;
        apply_swap_request();
        if (code_ == CODE_CDFFDOS || is_native_code(code_, swap_request_)) {
            if (!of_the_native_form()) return 0;
        }
        if (code_ == CODE_CDFFDOS && !swap_request_) {  // the input serves as the native file
            std::snprintf(out_path_, IMPORT_PATH_SIZE, "%s", in_path_);
            return code_;
        }
        bool done = is_native_code(code_, swap_request_) ? native_road() : translated_road();
        return done ? code_ : 0;
    }

   private:
    void message(const char* format, const char* text) {
        std::snprintf(message_, IMPORT_MESSAGE_SIZE, format, text);
    }
    void warning(const char* format, const char* text) {
        std::snprintf(work_, WORK_BUFFER_SIZE, format, text);
        warning_box(work_);
    }
    // The driver's text about the output and the reason the output could not be opened.
    void warn_output(const char* path, const char* format) {
        std::snprintf(work_, WORK_BUFFER_SIZE, format, path);
        const std::string text = std::string(work_) + "\n" + refusal_text(output_.error());
        std::snprintf(work_, WORK_BUFFER_SIZE, "%s", text.c_str());
        warning_box(work_);
    }
    void close_input() {
        if (job_.input) std::fclose(job_.input);
        job_.input = nullptr;
    }

    // Keyword, path test, path split, name tests, input, content tests.
    bool choose_format() {
        const char* keyword = job_.keyword.c_str();
        if (strcasecmp(keyword, "SR0") == 0)
            swap_request_ = false;
        else if (strcasecmp(keyword, "SR1") == 0)
            swap_request_ = true;
        else
            code_ = keyword_code(keyword);
        context_.code = code_;
        context_.path = in_path_;
        if (!code_ && detect_by_path_test(context_) == DETECT_FAILED) return false;
        std::string full = import_full_path(in_path_);
        if (full.size() >= IMPORT_PATH_SIZE) {
            message("Unable to open file pointer for %s.", in_path_);
            return false;
        }
        std::memcpy(in_path_, full.c_str(), full.size() + 1);
        context_.path = full;
        split_parts(full, context_);
        if (!context_.code && detect_by_names(context_) == DETECT_FAILED) return false;
        if (!open_input()) return false;
        if (!context_.code && detect_by_content(context_) == DETECT_FAILED) return false;
        code_ = context_.code;
        return true;
    }

    // Only a regular file is opened: a FIFO or device would block or never end.
    bool open_input() {
        struct stat st {};
        int reason = 0;
        if (::stat(in_path_, &st) != 0)
            reason = errno;
        else if (!S_ISREG(st.st_mode))
            reason = S_ISDIR(st.st_mode) ? EISDIR : TARGET_NOT_REGULAR;
        else if (!(job_.input = std::fopen(in_path_, "rb")))
            reason = errno;
        if (!job_.input) {
            std::snprintf(message_, IMPORT_MESSAGE_SIZE, "Unable to open file pointer for %s.\n%s", in_path_,
                          refusal_text(reason).c_str());
            return false;
        }
        probe_.emplace(job_.input, in_path_);
        job_.frame.file_size = static_cast<int32_t>(std::min<int64_t>(probe_->size(), INT32_MAX));
        context_.probe = &*probe_;
        return true;
    }

    bool open_scratch_files() {
        // The samples wait in memory for the merge, not on the disk.
        int failed = scratch_.create(job_.temp_path, true);
        if (failed == 0) return true;
        std::snprintf(message_, IMPORT_MESSAGE_SIZE,
                      "Can't open temporary file %d.  KAVO home directory disk full???\n", failed);
        return false;
    }

    void start_translation() {
        // Every translation fills a record of its own: nothing the last one wrote (a date, phases,
        // names, a path) reaches this file's header.
        header_ = cdff_header{};
        reset_import_header(header_);
        const import_format* format = find_import_format(code_);
        std::snprintf(message_, IMPORT_MESSAGE_SIZE, "Starting translation for %s %s", in_path_,
                      format ? format->message_ending : "");
        std::snprintf(header_.spectrometer, sizeof header_.spectrometer, "%s",
                      format ? format->data_system : "");
    }

    bool translate() {
        if (is_native_code(code_, swap_request_) || code_ == CODE_CDFFDOS) return true;
        job_.code = code_;
        hand_over_input(job_, context_, *probe_, scratch_);
        job_.rows = &sample_rows_;
        int ok = run_translator(job_);
        code_ = job_.code;
        return ok != 0;
    }

    // SR1 exchanges an order that the translator set; an unset order stays unswapped.
    void apply_swap_request() {
        int16_t& order = job_.frame.ri_order;
        if (swap_request_) order = order == 0 ? 1 : 0;
    }

    bool same_files() const { return is_import_input(in_path_, out_path_); }

    // An existing output is replaced only when the configuration allows overwriting and, where
    // questions are asked, the user says so. The name is the one the translator chose.
    bool may_replace(bool ask) {
        if (get_no_overwrite()) {
            warning_box(NO_OVERWRITE_MESSAGE);
            return false;
        }
        if (!ask) return true;
        std::snprintf(work_, WORK_BUFFER_SIZE, "Target file name already exists: %s\nOverwrite?", out_path_);
        return message_box(context_.owner, work_, "Replace?", MB_YES_NO_CANCEL | MB_ICON_QUESTION) == ID_YES;
    }

    // A file named by a native keyword must be of the form that keyword names, and one to be
    // copied must give points; anything else is refused here, before an output exists. A plain
    // file read as it stands is judged by its reader.
    bool of_the_native_form() {
        const bool as_it_stands = code_ == CODE_CDFFDOS && !swap_request_;
        const std::string refusal =
            as_it_stands ? native_form_refusal(*probe_, code_) : native_copy_refusal(*probe_, code_);
        if (refusal.empty()) return true;
        std::snprintf(message_, IMPORT_MESSAGE_SIZE, "%s %s\nImport refused.", in_path_, refusal.c_str());
        return false;
    }

    bool native_road() {
        if (same_files()) {
            message("%s", SAME_FILES);
            return false;
        }
        if (exists(out_path_) && !may_replace(!import_ask_no_questions)) return false;
        if (!output_.create(out_path_)) {
            warn_output(out_path_, "Error opening file %s for writung");
            return false;
        }
        return convert_native_file(code_, job_.input, output_.stream()) && output_.commit();
    }

    bool translated_road() {
        close_input();
        scratch_.close_scratch();
        int16_t& order = job_.frame.ri_order;
        if (import_invert_ri) order = order > 0 ? 0 : 1;
        if (same_files()) {
            message("%s", SAME_FILES);
            return false;
        }
        if (exists(out_path_)) {
            if (!may_replace(!no_questions_ && !import_ask_no_questions)) return false;
            if (!output_writable()) return false;
        }
        if (!output_.create(out_path_)) {
            warn_output(out_path_, "Unable to open output file\n%s\nfor writing!");
            return false;
        }
        scratch_.read_once();
        import_rows rows;
        if (!write_import_output(context_.owner, output_.stream(), scratch_.temp1(), scratch_.temp2(),
                                 header_, job_.frame, hand_rows_ ? &rows : nullptr, &sample_rows_)) {
            free_cvmx(rows.rows);
            return false;
        }
        if (!output_.commit()) {
            free_cvmx(rows.rows);
            return false;
        }
        if (rows.rows) hand_over_rows(rows.rows, rows.count, rows.n, out_path_, rows.data_offset);
        return true;
    }

    // An existing output that is read-only is made writable, or the import stops. Asked with the
    // rights the file is opened with (the effective ones), not the real user's.
    static bool can_write(const char* path) { return ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0; }
    bool output_writable() {
        if (can_write(out_path_)) return true;
        struct stat st {};
        if (::stat(out_path_, &st) != 0 ||
            ::chmod(out_path_, (st.st_mode & 07777) | S_IRUSR | S_IWUSR) != 0) {
            warning(
                "File: %s\nexists AND is READ ONLY.\n"
                "the file needs to be deleted from the operating system before the import can work.",
                out_path_);
            return false;
        }
        if (can_write(out_path_)) return true;
        warning(
            "File: %s\nexists AND is READ ONLY.\n"
            "KAVO does not have authority to change the file's permissions\n"
            "The file needs to be deleted from the operating system before the import can work.",
            out_path_);
        return false;
    }

    char* in_path_;
    char* out_path_;
    char* message_;
    bool no_questions_;
    bool hand_rows_;
    char* work_ = nullptr;
    bool swap_request_ = false;
    int16_t code_ = 0;
    detect_context context_;
    std::optional<import_probe> probe_;
    import_scratch_files scratch_;
    import_sample_rows sample_rows_;  // the samples of a translator that gives them as rows
    import_output_file output_;
    cdff_header header_{};
    import_job job_;
};

}  // namespace

namespace {

int16_t run_import(HWND owner, char* in_path, char* out_path, const char* temp_path, const char* keyword,
                   char* message, int16_t no_questions, int16_t header_dump, bool hand_rows,
                   translation_result* result) {
    import_call call(owner, in_path, out_path, temp_path, keyword, message, no_questions != 0, header_dump,
                     hand_rows);
    if (!call.has_work_buffer()) {
        warning_box("Memory allocation error for string in TRANAUTO");
        return 0;
    }
    int16_t code = 0;
    // No exception leaves the import: the call's files are closed and removed as it unwinds.
    try {
        code = call.run();
    } catch (const std::bad_alloc&) {
        std::snprintf(message, IMPORT_MESSAGE_SIZE, "Not enough memory to import %s.", in_path);
    } catch (const std::exception& e) {
        std::snprintf(message, IMPORT_MESSAGE_SIZE, "The import of %s stopped:\n%s", in_path, e.what());
    }
    if (result) call.give(*result);
    return code;
}

}  // namespace

int16_t cdff_main(HWND owner, char* in_path, char* out_path, const char* temp_path, int16_t,
                  const char* keyword, char* message, int16_t no_questions, int16_t header_dump) {
    return run_import(owner, in_path, out_path, temp_path, keyword, message, no_questions, header_dump, false,
                      nullptr);
}

int16_t cdff_main_handing_rows(HWND owner, char* in_path, char* out_path, const char* temp_path,
                               const char* keyword, char* message, int16_t no_questions,
                               int16_t header_dump) {
    return run_import(owner, in_path, out_path, temp_path, keyword, message, no_questions, header_dump, true,
                      nullptr);
}

int16_t cdff_main_giving(HWND owner, char* in_path, char* out_path, const char* temp_path,
                         const char* keyword, char* message, int16_t no_questions, int16_t header_dump,
                         translation_result& result) {
    return run_import(owner, in_path, out_path, temp_path, keyword, message, no_questions, header_dump, false,
                      &result);
}

void set_bRI(int16_t flag) {
    import_invert_ri = flag;
}

int16_t get_bRI() {
    return import_invert_ri;
}

int16_t set_ImportAskNoQuestions(int16_t flag) {
    import_ask_no_questions = flag;
    return flag;
}

int16_t get_ImportAskNoQuestions() {
    return import_ask_no_questions;
}
