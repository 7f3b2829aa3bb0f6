// The library's conversion: the import driver (import/import_driver.h) with the library's codes,
// keywords and detection chain, its stored settings, and its own output: the library's header and
// the merged data, only for a translation that gave points. The caller's message takes the text
// cut to the room its buffer has.
#include "importlib/library_driver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "import/import_driver.h"
#include "import/import_formats.h"
#include "import/import_header.h"
#include "importlib/library_detect.h"
#include "importlib/library_formats.h"
#include "importlib/library_header.h"
#include "importlib/state.h"

namespace {

int16_t test_detection = 0;

class library_caller : public import_caller {
   public:
    size_t path_size() const override { return LIBRARY_PATH_SIZE; }
    int16_t keyword_code(const char* keyword) const override { return library_keyword_code(keyword); }
    bool detect(detect_stage stage, detect_context& context) override {
        switch (stage) {
            case detect_stage::path:
                return library_detect_by_path(context) != 0;
            case detect_stage::names:
                return library_detect_by_names(context) != 0;
            case detect_stage::content:
                if (test_detection) {
                    context.code = test_detection;
                    return true;
                }
                return library_detect_by_content(context) && context.code > 0;
        }
        return false;
    }
    int16_t import_code(int16_t code) const override { return import_code_of(code); }
    int16_t refined_code(int16_t refined, int16_t code) const override {
        const int16_t library_code = library_code_of(refined);
        return library_code ? library_code : code;
    }
    import_format_names names_of(int16_t code) const override {
        const std::optional<library_format> format = find_library_format(code);
        return format ? import_format_names{format->message_ending, format->data_system}
                      : import_format_names{};
    }
    bool ask_no_questions() const override { return library_ask_no_questions != 0; }
    bool invert_ri() const override { return library_invert_ri != 0; }
    bool samples_in_memory() const override { return false; }

    // The record passes the output stage's rule for damaged values first. A translation that gave
    // no point writes nothing, as the program reads no such file.
    bool may_write(import_driver& driver) override {
        const import_scratch_files& scratch = driver.scratch();
        if (!settle_acquisition_values(driver.header(), driver.frame(),
                                       scratch_points_held(scratch.temp1(), scratch.temp2())))
            return false;
        const cdff_header rows = rows_of(driver.header());
        const bool held = file_length(scratch.temp1()) > 0 || file_length(scratch.temp2()) > 0;
        if (rows.points[0] >= 1 && rows.points[1] >= 1 && held) return true;
        driver.refuse("gives no points.");
        return false;
    }

    // The library's header and P2 rows of P1 points.
    bool write(import_driver& driver, import_output_file& output) override {
        const import_scratch_files& scratch = driver.scratch();
        cdff_header rows = rows_of(driver.header());
        if (!import_size_fits(rows) || !bound_to_points_held(rows, scratch.temp1(), scratch.temp2()))
            return false;
        cdff_header written = driver.header();  // a file that holds fewer rows than claimed keeps those
        if (rows.points[0] != written.points[0] || rows.points[1] != written.points[1]) {
            written.points[0] = rows.points[0];
            written.points[1] = rows.points[1];
            written.points[2] = written.points[3] = 1;
        }
        return write_library_header(driver.owner(), output.stream(), written) &&
               merge_temp_files(scratch.temp1(), scratch.temp2(), output.stream(), rows, driver.frame()) &&
               output.commit();
    }

   private:
    // The header describes dimensions 1 and 2 only.
    static cdff_header rows_of(const cdff_header& header) {
        cdff_header rows = header;
        rows.points[2] = rows.points[3] = 1;
        return rows;
    }
};

}  // namespace

int16_t library_cdff_main(HWND owner, char* input_path, char* output_path, const char* temp_path,
                          const char* format_keyword, char* message, int16_t no_questions,
                          int16_t header_dump) {
    char text[IMPORT_MESSAGE_SIZE] = "";
    library_caller caller;
    import_driver driver(caller, {owner, input_path, output_path, temp_path, format_keyword, text,
                                  no_questions != 0, header_dump});
    const int16_t code = driver.run();
    // The text for the caller, cut to the room its buffer has: the full path and the margin.
    if (text[0]) {
        const size_t path_length = std::min<size_t>(driver.input_path().size(), LIBRARY_PATH_SIZE - 1);
        std::snprintf(message, path_length + LIBRARY_MESSAGE_MARGIN, "%s", text);
    }
    return code;
}

void set_library_test_detection(int16_t code) {
    test_detection = code;
}
