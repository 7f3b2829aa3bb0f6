// Fixture of the file-opening tests: the data and import folders in the test's own folder, the
// current folder put back afterwards, the shared dialog fresh, and an import road that records
// its calls.
#pragma once

#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "data/open_file.h"
#include "data/path_util.h"
#include "test_slice_fixture.h"

namespace kavo_test {

struct import_call {
    std::string path, out_dir, format;
    bool out_name_given = false;
};

class OpenFileTest : public SliceTest {
   protected:
    void SetUp() override {
        SliceTest::SetUp();
        char cwd[PATH_MAX];
        kept_cwd_ = getcwd(cwd, sizeof cwd) ? cwd : "/";
        kept_data_dir_ = data_dir;
        kept_import_dir_ = import_dir;
        std::snprintf(data_dir, PATH_SIZE, "%s/", dir().c_str());
        std::snprintf(import_dir, PATH_SIZE, "%s/import/", dir().c_str());
        init_file_dialog(nullptr);
        set_import_reader(nullptr);
        imports().clear();
        import_result() = {};
        fileA_title[0] = '\0';
    }
    void TearDown() override {
        set_import_reader(nullptr);
        if (chdir(kept_cwd_.c_str()) != 0) ADD_FAILURE() << "could not go back to " << kept_cwd_;
        std::snprintf(data_dir, PATH_SIZE, "%s", kept_data_dir_.c_str());
        std::snprintf(import_dir, PATH_SIZE, "%s", kept_import_dir_.c_str());
        SliceTest::TearDown();
    }

    static std::vector<import_call>& imports() {
        static std::vector<import_call> calls;
        return calls;
    }
    // What the recording import road does: nothing (fails), or reads `native` as File A and
    // reports it written.
    struct import_outcome {
        std::string native;
    };
    static import_outcome& import_result() {
        static import_outcome outcome;
        return outcome;
    }
    static outcome recording_import(HWND, const char* path, const char* out_name, const char* out_dir,
                                    const char* format, char* written) {
        imports().push_back({path, out_dir ? out_dir : "", format ? format : "", out_name != nullptr});
        const std::string& native = import_result().native;
        if (native.empty()) return outcome::failed("The import wrote no file.");
        if (const outcome read = FileRead(nullptr, native.c_str()); !read) return read;
        std::snprintf(written, PATH_SIZE, "%s", native.c_str());
        return outcome::done();
    }

    // A file that is no native file.
    std::string write_foreign(const std::string& name) {
        write_file_bytes(path(name), std::string(64, 'x') + "\r\nsome other format\r\n");
        return path(name);
    }

   private:
    std::string kept_cwd_, kept_data_dir_, kept_import_dir_;
};

}  // namespace kavo_test
