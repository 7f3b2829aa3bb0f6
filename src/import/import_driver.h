// The import driver: one conversion of a foreign file into a native file, stage by stage, for
// both of its callers, the program's import (import/tranauto.h) and the import library
// (importlib/library_driver.h). The stages are the driver's; what a caller does its own way (its
// codes and keywords, its detection chain, its stored settings, the native file it writes and the
// room of its buffers) it gives through an `import_caller`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "data/cdff_header.h"
#include "import/import_detect.h"
#include "import/import_dispatch.h"
#include "import/import_files.h"
#include "platform/window_handle.h"

class import_driver;

// The words the start text and the header give a format.
struct import_format_names {
    const char* message_ending = "";
    const char* data_system = "";
};

// What one caller of the driver does its own way. Codes are the caller's own; the translators
// work in the import's, and `import_code` and `refined_code` turn one into the other.
class import_caller {
   public:
    virtual ~import_caller() = default;
    // The room of the caller's path buffers, the terminator included.
    virtual size_t path_size() const = 0;
    // The code a keyword names; 0 when it names none ("SR0" and "SR1" are the driver's).
    virtual int16_t keyword_code(const char* keyword) const = 0;
    // Runs one detection stage over `context`; false ends the import, its reason reported.
    virtual bool detect(detect_stage stage, detect_context& context) = 0;
    // The import code of a caller's code, and the caller's code once the translator has made the
    // import code `refined` of the caller's `code`.
    virtual int16_t import_code(int16_t code) const = 0;
    virtual int16_t refined_code(int16_t refined, int16_t code) const = 0;
    // The start text's ending and the data-system name of a code; empty for none.
    virtual import_format_names names_of(int16_t code) const = 0;
    // The stored settings: an existing output is replaced without the question; the real and
    // imaginary parts of every translation are exchanged.
    virtual bool ask_no_questions() const = 0;
    virtual bool invert_ri() const = 0;
    // The samples wait in memory, and a translator may give them as rows.
    virtual bool samples_in_memory() const = 0;
    // A translation is refused before its output is opened (the reason given) when this says no.
    virtual bool may_write(import_driver&) { return true; }
    // An existing output that may not be written is made writable, or the import stops.
    virtual bool make_writable(const char*) { return true; }
    // Whether the output at `path` must reach the disk before it takes its place: not when it is
    // a scratch file of the caller's run, which no one misses after a crash.
    virtual bool output_durable(const char*) const { return true; }
    // Writes the translated file into `output` and puts it in place.
    virtual bool write(import_driver& driver, import_output_file& output) = 0;
};

// One call of a caller. `in_path` and `out_path` hold `path_size()` characters; `in_path` comes
// back as the full path and `out_path` as the name the translator gave the output; `message`
// (IMPORT_MESSAGE_SIZE characters) takes the start text or the reason of a failure.
struct import_request {
    HWND owner = nullptr;
    char* in_path = nullptr;
    char* out_path = nullptr;
    const char* temp_path = nullptr;
    const char* keyword = nullptr;
    char* message = nullptr;
    bool no_questions = false;  // replace an existing translated output without asking
    int16_t header_dump = 0;
};

class import_driver {
   public:
    import_driver(import_caller& caller, const import_request& request);
    ~import_driver();
    import_driver(const import_driver&) = delete;
    import_driver& operator=(const import_driver&) = delete;

    // The format's code in the caller's codes, or 0 after a failure (its reason reported). No
    // exception leaves it: a failure of memory or another exception is the message's reason.
    int16_t run();

    HWND owner() const { return request_.owner; }
    // The input path: as given, full once the driver has made it so.
    const std::string& input_path() const { return context_.path; }
    const char* out_path() const { return out_.data(); }
    cdff_header& header() { return header_; }
    translation_frame& frame() { return job_.frame; }
    import_scratch_files& scratch() { return scratch_; }
    // The samples of a translator that gave them as rows.
    import_sample_rows& sample_rows() { return sample_rows_; }
    // "<input> <reason>\nImport refused." as the message.
    void refuse(const std::string& reason);

   private:
    int16_t stages();
    bool choose_format();
    bool take_full_path();
    bool open_input();
    bool open_scratch_files();
    void start_translation();
    bool translate();
    bool give_back_output();
    bool native_form(bool as_it_stands);
    bool may_replace(bool ask);
    bool open_output(bool translated, const char* refusal);
    void apply_swap_request();
    bool native_road();
    bool translated_road();
    void close_input();
    void warning(const char* format, const char* text);

    import_caller& caller_;
    import_request request_;
    char* work_ = nullptr;
    std::vector<char> out_;  // the output path as the translator may rename it
    bool out_fits_ = true;
    bool swap_request_ = false;
    int16_t code_ = 0;
    detect_context context_;
    std::optional<import_probe> probe_;
    import_scratch_files scratch_;
    import_sample_rows sample_rows_;
    import_output_file output_;
    cdff_header header_{};
    import_job job_;
};
