// The folders the configuration names (DATADIR, IMPORTDIR, MACRODIR, DEFAULT_IMPORT_OUT_DIR) take a
// name as folders whether or not their value ends with a separator: a batch run reads a
// configuration (-i) that names one, and the names of its macro are read and written inside that
// folder, never beside it under a glued name.
#include <filesystem>
#include <string>
#include <vector>

#include "batch_fixture.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::BatchRuns;

TEST_F(BatchRuns, FolderKeysTakeNamesWithOrWithoutTheirSeparator) {
    const std::string example = (fs::path(KAVO_PROGRAM).parent_path() / "DATA" / "example.fid").string();
    const std::string spectrum = std::string(KAVO_SOURCE_DIR) + "/tests/install/spectrum.dx";
    ASSERT_TRUE(fs::exists(example)) << "the build writes the example FID";
    for (const char* folder : {"data", "macros", "imports", "kept"}) fs::create_directory(path(folder));
    fs::copy_file(example, path("data/in.fid"));
    fs::copy_file(spectrum, path("imports/spectrum.dx"));
    kavo_test::write_file_bytes(path("macros/inner.mac"), "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\nGA " +
                                                              example + ",\nSA " + path("ran.dat") + ",\n");
    const struct {
        const char* key;
        const char* folder;
        std::string lines;  // the macro's commands
        std::vector<std::string> written;
    } cases[] = {
        // A bare name read from and saved into the data folder.
        {"DATADIR", "data", "GA in.fid,\nSA out.dat,\n", {path("data/out.dat")}},
        // RU finds the macro in the macro folder.
        {"MACRODIR", "macros", "RU inner.mac,\n", {path("ran.dat")}},
        // IM finds a bare name in the import folder.
        {"IMPORTDIR",
         "imports",
         "IM spectrum.dx,\nSA " + path("imported.dat") + ",\n",
         {path("imported.dat")}},
        // The import's native file is kept in the folder for imports.
        {"DEFAULT_IMPORT_OUT_DIR", "kept", "IM " + spectrum + ",\n", {path("kept/$spectrum.dx")}},
    };
    for (const auto& c : cases) {
        for (const char* end : {"", "/"}) {
            SCOPED_TRACE(std::string(c.key) + "=" + c.folder + end);
            for (const std::string& file : c.written) fs::remove(file);
            kavo_test::write_file_bytes(path("folders.ini"),
                                        std::string(c.key) + "=" + path(c.folder) + end + "\n");
            kavo_test::write_file_bytes(path("run.mac"),
                                        "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\n" + c.lines);
            const kavo_test::run_result r = run({"-i", path("folders.ini"), "-m", path("run.mac")});
            EXPECT_EQ(r.code, 0) << ::testing::PrintToString(r.lines);
            for (const std::string& file : c.written) EXPECT_TRUE(fs::exists(file)) << file;
            // Nothing beside the folder under the folder's name glued to the file's.
            for (const auto& entry : fs::directory_iterator(dir())) {
                const std::string name = entry.path().filename().string();
                EXPECT_FALSE(name.size() > std::string(c.folder).size() && name.rfind(c.folder, 0) == 0)
                    << "written beside the folder: " << name;
            }
        }
    }
}

}  // namespace
