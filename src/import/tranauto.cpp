// The program's import: the import driver (import/import_driver.h) with the program's codes and
// detection chain, its two stored options, and its output stage, which writes the native file and
// may hand its rows on to the read that follows.
#include "import/tranauto.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "data/handed_rows.h"
#include "data/memory.h"
#include "data/services.h"
#include "import/import_detect.h"
#include "import/import_driver.h"
#include "import/import_formats.h"
#include "import/import_header.h"

namespace {

// Both options are process-wide state. The setters at the end of the file store them, and
// program_caller reads them afresh whenever the driver asks, so a value stays in force for later
// imports until it is set again.
int16_t import_ask_no_questions = 0;
int16_t import_invert_ri = 0;

// Asked with the rights the file is opened with (the effective ones), not the real user's.
bool can_write(const char* path) {
    // Also false for a path that does not exist; make_writable then fails at its stat and warns.
    return ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0;
}

// `format` must hold exactly one %s, for the path; a text longer than the buffer is cut.
void warn_read_only(const char* format, const char* path) {
    char text[2048];
    std::snprintf(text, sizeof text, format, path);
    warning_box(text);
}

class program_caller : public import_caller {
   public:
    // A null folder becomes the empty string, since a std::string cannot be built from null.
    program_caller(bool hand_rows, const char* scratch_folder)
        : hand_rows_(hand_rows), scratch_folder_(scratch_folder ? scratch_folder : "") {}

    size_t path_size() const override { return IMPORT_PATH_SIZE; }
    int16_t keyword_code(const char* keyword) const override { return ::keyword_code(keyword); }
    // Only DETECT_FAILED becomes false. Any other result counts as a stage that ran, and its
    // number is dropped here.
    bool detect(detect_stage stage, detect_context& context) override {
        switch (stage) {
            case detect_stage::path:
                return detect_by_path_test(context) != DETECT_FAILED;
            case detect_stage::names:
                return detect_by_names(context) != DETECT_FAILED;
            case detect_stage::content:
                return detect_by_content(context) != DETECT_FAILED;
        }
        return false;
    }
    int16_t import_code(int16_t code) const override { return code; }
    int16_t refined_code(int16_t refined, int16_t) const override { return refined; }
    // A code without a format gives empty names instead of a null dereference.
    import_format_names names_of(int16_t code) const override {
        const import_format* format = find_import_format(code);
        return format ? import_format_names{format->message_ending, format->data_system}
                      : import_format_names{};
    }
    bool ask_no_questions() const override { return import_ask_no_questions != 0; }
    bool invert_ri() const override { return import_invert_ri != 0; }
    bool samples_in_memory() const override { return true; }

    // An existing output that is read-only is made writable, or the import stops.
    bool make_writable(const char* path) override {
        if (can_write(path)) return true;
        struct stat st {};
        // The mask drops the file type bits of st_mode and keeps the permissions, to which the
        // owner's read and write are added: 0100444 becomes 0444, then 0644.
        if (::stat(path, &st) != 0 || ::chmod(path, (st.st_mode & 07777) | S_IRUSR | S_IWUSR) != 0) {
            warn_read_only(
                "File: %s\nexists AND is READ ONLY.\n"
                "the file needs to be deleted from the operating system before the import can work.",
                path);
            return false;
        }
        // A chmod that succeeded is not proof enough: it adds the owner's bits only, which do not
        // help a process that may change the mode of a file it does not own.
        if (can_write(path)) return true;
        warn_read_only(
            "File: %s\nexists AND is READ ONLY.\n"
            "KAVO does not have authority to change the file's permissions\n"
            "The file needs to be deleted from the operating system before the import can work.",
            path);
        return false;
    }
    bool output_durable(const char* path) const override {
        // The empty folder needs its own test: strncmp over 0 characters reports a match, which
        // would make every output count as scratch.
        return scratch_folder_.empty() ||
               std::strncmp(path, scratch_folder_.c_str(), scratch_folder_.size()) != 0;
    }

    bool write(import_driver& driver, import_output_file& output) override {
        import_scratch_files& scratch = driver.scratch();
        scratch.read_once();
        import_rows rows;
        // The || chain sets the order: commit runs only after the whole output was written. Rows
        // are asked for only when the caller wants them handed over; otherwise rows.rows stays
        // null.
        if (!write_import_output(driver.owner(), output.stream(), scratch.temp1(), scratch.temp2(),
                                 driver.header(), driver.frame(), hand_rows_ ? &rows : nullptr,
                                 &driver.sample_rows()) ||
            !output.commit()) {
            free_cvmx(rows.rows);
            return false;
        }
        // Handed over only after the commit, so the following read never gets rows of an output
        // that failed. From here on this method no longer frees them.
        if (rows.rows) hand_over_rows(rows.rows, rows.count, rows.n, driver.out_path(), rows.data_offset);
        return true;
    }

   private:
    bool hand_rows_;
    std::string scratch_folder_;
};

int16_t run_import(HWND owner, char* in_path, char* out_path, const char* temp_path, const char* keyword,
                   char* message, int16_t no_questions, int16_t header_dump, bool hand_rows,
                   const char* scratch_folder, translation_result* result) {
    // Declared before the driver, which uses it, and so destroyed after it.
    program_caller caller(hand_rows, scratch_folder);
    import_driver driver(
        caller, {owner, in_path, out_path, temp_path, keyword, message, no_questions != 0, header_dump});
    const int16_t code = driver.run();
    // Copied whatever the code says, and before the driver goes out of scope with its header and
    // frame.
    if (result) {
        result->header = driver.header();
        result->ri_order = driver.frame().ri_order;
    }
    return code;
}

}  // namespace

int16_t cdff_main(HWND owner, char* in_path, char* out_path, const char* temp_path, int16_t,
                  const char* keyword, char* message, int16_t no_questions, int16_t header_dump) {
    return run_import(owner, in_path, out_path, temp_path, keyword, message, no_questions, header_dump, false,
                      nullptr, nullptr);
}

// The one entry that passes true for hand_rows and can name a scratch folder.
int16_t cdff_main_handing_rows(HWND owner, char* in_path, char* out_path, const char* temp_path,
                               const char* keyword, char* message, int16_t no_questions, int16_t header_dump,
                               const char* scratch_folder) {
    return run_import(owner, in_path, out_path, temp_path, keyword, message, no_questions, header_dump, true,
                      scratch_folder, nullptr);
}

int16_t cdff_main_giving(HWND owner, char* in_path, char* out_path, const char* temp_path,
                         const char* keyword, char* message, int16_t no_questions, int16_t header_dump,
                         translation_result& result) {
    return run_import(owner, in_path, out_path, temp_path, keyword, message, no_questions, header_dump, false,
                      nullptr, &result);
}

// The flag is kept as given: 2 switches the exchange on just as 1 does, and get_bRI then returns
// 2.
void set_bRI(int16_t flag) {
    import_invert_ri = flag;
}

int16_t get_bRI() {
    return import_invert_ri;
}

// The value returned is the new flag, not the one it replaces; a caller that wants to restore the
// old one must fetch it first.
int16_t set_ImportAskNoQuestions(int16_t flag) {
    import_ask_no_questions = flag;
    return flag;
}

int16_t get_ImportAskNoQuestions() {
    return import_ask_no_questions;
}
