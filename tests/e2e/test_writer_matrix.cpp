// Every writer a macro reaches, aimed at every kind of target a user meets, with slices of one
// point, a row the stream buffer holds whole and a row larger than that buffer: per cell the
// macro's end and reason, the target's bytes (written, or unchanged to the byte) and no file
// beside it that was not there before. The exports are taken from the command table, so a new
// one is in the matrix the day it is added. A second table runs every writer of the program's
// list of writers of user-named files (data/user_files.def); a line added there without a road
// here fails it.
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "analysis/data_table.h"
#include "analysis/histogram.h"
#include "analysis/line_fit_work.h"
#include "data/filec.h"
#include "data/jcampdxb.h"
#include "data/replacing_file.h"
#include "display/metafiles.h"
#include "display/peak_list_files.h"
#include "display/printing.h"
#include "display/view_context.h"
#include "import/native_fixture.h"
#include "platform/dc_devices.h"
#include "platform/headless.h"
#include "processing/fit_baseline.h"
#include "processing/tags.h"
#include "road_fixture.h"
#include "shell/command_table.h"
#include "shell/links.h"
#include "simulation/simulation_file.h"
#include "support/numbered_sets.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::read_file_bytes;
using kavo_test::write_file_bytes;

// The bytes after the Ctrl-Z that ends a type-3 header: the slices.
std::string data_of(const std::string& bytes) {
    const size_t binary = bytes.find("IEEE32L");
    const size_t end = binary == std::string::npos ? binary : bytes.find('\x1a', binary);
    return end == std::string::npos ? std::string() : bytes.substr(end + 1);
}

// Two rows of `points` complex points (a decay, each row turned in phase) as a type-1 native file,
// and the bytes of its first row.
struct rows_file {
    std::string bytes, first_row;
};
rows_file make_rows(int points) {
    kavo_test::native_file file(256, points, 2);
    // 1H at 400.13 MHz over 4001.3 Hz: the exports on a ppm axis need both.
    file.words[96 + 16] = std::bit_cast<uint32_t>(4001.3f);
    file.words[96 + 17] = std::bit_cast<uint32_t>(400.13f);
    rows_file out;
    for (int r = 0; r < 2; ++r) {
        std::vector<float> words;
        for (int k = 0; k < points; ++k) {
            const double decay = 1000 * std::exp(-k / (points / 8.0 + 1));
            words.push_back(float(decay * std::cos(0.3 * k + r)));
            words.push_back(float(decay * std::sin(0.3 * k + r)));
        }
        file.add_float_row(words);
        if (r == 0) out.first_row.assign(reinterpret_cast<const char*>(words.data()), words.size() * 4);
    }
    out.bytes = file.bytes();
    return out;
}

enum class target_kind { absent, existing, kept, read_only_folder, file_A, file_B };

const char* kind_name(target_kind k) {
    switch (k) {
        case target_kind::absent:
            return "absent";
        case target_kind::existing:
            return "existing";
        case target_kind::kept:
            return "existing under NO_FILE_OVERWRITE";
        case target_kind::read_only_folder:
            return "in a read-only folder";
        case target_kind::file_A:
            return "File A";
        case target_kind::file_B:
            return "File B";
    }
    return "";
}

// What a writer does with its target, beyond writing it.
enum class role {
    output,     // an output of its own: File A and File B are refused
    appends,    // OC: appends to an existing File C, so an absent one is refused
    saves_A,    // SA: saving File A is what it is for
    saves_B,    // SB: saving File B is what it is for
    updates_A,  // UH: rewrites File A whatever the target; the other targets do not apply
};

struct writer {
    using lines_of = std::function<std::vector<std::string>(const std::string& target)>;
    // Checks the written target's bytes against the first row of File A (null: written is enough).
    using bytes_check =
        std::function<void(const std::string& written, const std::string& before, const std::string& row)>;
    // What a user does outside the macro to name the target (a dialog's answer), else null.
    using naming = std::function<void(const std::string& target)>;
    writer(std::string name, lines_of lines, role kind = role::output, bytes_check check = nullptr,
           naming named = nullptr)
        : name(std::move(name)),
          lines(std::move(lines)),
          kind(kind),
          check(std::move(check)),
          named(std::move(named)) {}

    std::string name;
    lines_of lines;
    role kind;
    bytes_check check;
    naming named;
};

// The root user's thread may write any folder; a read-only folder is met as a user meets it by
// leaving the capabilities that override permissions out of the thread's effective set while the
// macro runs.
class permissions_as_user {
   public:
    permissions_as_user() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (::syscall(SYS_capget, &header_, kept_) != 0) return;
        __user_cap_data_struct lowered[2];
        std::memcpy(lowered, kept_, sizeof lowered);
        lowered[0].effective &=
            ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        changed_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~permissions_as_user() {
        if (changed_) ::syscall(SYS_capset, &header_, kept_);
    }

   private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct kept_[2]{};
    bool changed_ = false;
};

class WriterMatrix : public kavo_test::RoadTest {
   protected:
    // Every file under `folder`, hidden ones included, with the folder's own path cut off.
    static std::set<std::string> files_under(const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            names.insert(e.path().lexically_relative(folder).string());
        return names;
    }
};

// The File C writers leave the first row of File A (and an existing File C's slices before it).
void holds_first_row(const std::string& written, const std::string&, const std::string& row) {
    EXPECT_EQ(data_of(written), row);
}
void appended_first_row(const std::string& written, const std::string& before, const std::string& row) {
    EXPECT_EQ(data_of(written), data_of(before) + row);
}

std::vector<writer> writers(const std::string& folder) {
    const std::string encoded = folder + "/in.uu", base64 = folder + "/in.b64", fileA = folder + "/a.dat";
    std::vector<writer> list = {
        {"SA", [](const std::string& t) { return std::vector<std::string>{"SA " + t + ","}; }, role::saves_A},
        {"SB", [](const std::string& t) { return std::vector<std::string>{"SB " + t + ","}; }, role::saves_B},
        {"SC, File C written at the line's end",
         [](const std::string& t) {
             return std::vector<std::string>{"SET FULLFILEC " + t, "SC,"};
         },
         role::output, holds_first_row},
        {"SC then CC",
         [](const std::string& t) {
             return std::vector<std::string>{"SET FULLFILEC " + t, "SC, CC,"};
         },
         role::output, holds_first_row},
        {"OC, SC",
         [](const std::string& t) {
             return std::vector<std::string>{"SET FULLFILEC " + t, "OC, SC,"};
         },
         role::appends, appended_first_row},
        {"ST at level 0",
         [](const std::string& t) {
             return std::vector<std::string>{"SET FULLFILEC " + t, "TR, TI, ST,"};
         },
         role::output, holds_first_row},
        {"TD's output",
         [](const std::string& t) {
             return std::vector<std::string>{"SET FULLFILEC " + t, "TD,"};
         }},
        {"BASE64 -e",
         [fileA](const std::string& t) {
             return std::vector<std::string>{"BASE64 -e " + fileA + " " + t + ","};
         }},
        {"BASE64 -d",
         [base64](const std::string& t) {
             return std::vector<std::string>{"BASE64 -d " + base64 + " " + t + ","};
         },
         role::output,
         [](const std::string& w, const std::string&, const std::string&) { EXPECT_EQ(w, "kavo"); }},
        {"UU",
         [fileA](const std::string& t) { return std::vector<std::string>{"UU " + fileA + " " + t + ","}; }},
        {"uudecode",
         [encoded](const std::string& t) {
             return std::vector<std::string>{"uudecode " + encoded + " " + t + ","};
         },
         role::output,
         [](const std::string& w, const std::string&, const std::string&) { EXPECT_EQ(w, "kavo"); }},
        {"UH", [](const std::string&) { return std::vector<std::string>{"UH,"}; }, role::updates_A},
        // PL takes no name: the print file is the one the print dialog names.
        {"PL to the file the print dialog names",
         [](const std::string&) { return std::vector<std::string>{"PL,"}; }, role::output,
         [](const std::string& w, const std::string&, const std::string&) {
             EXPECT_EQ(w.substr(0, 5), "%PDF-");
         },
         [](const std::string& t) {
             printer_choice choice;
             choice.output_file = t;
             headless::answer_print(choice);
         }},
    };
    // Every export of the command table writes the export file a macro names.
    for (const command_entry& entry : command_words()) {
        if (!entry.action || std::strncmp(entry.operation, "export_", 7) != 0) continue;
        const std::string word = entry.words[0];
        list.push_back({word, [word](const std::string& t) {
                            return std::vector<std::string>{"SET EXPORTFILE " + t, word + ","};
                        }});
    }
    return list;
}

struct verdict {
    bool done;
    std::string reason;  // a part of the reason the run stopped with
};

verdict expected(const writer& w, target_kind k) {
    const verdict written{true, ""};
    switch (k) {
        case target_kind::absent:
            return w.kind == role::appends ? verdict{false, "No such file or directory"} : written;
        case target_kind::existing:
            return written;
        case target_kind::kept:
            return {false, NO_OVERWRITE_MESSAGE};
        case target_kind::read_only_folder:
            // A user who may not write the folder is told so, even where nothing is there to append to.
            return {false, "Permission denied"};
        case target_kind::file_A:
            if (w.kind == role::saves_A || w.kind == role::saves_B)
                return {false, "The displayed slice cannot be saved over the 2D file it belongs to"};
            return w.kind == role::updates_A ? written
                                             : verdict{false, "The output cannot be File A itself."};
        case target_kind::file_B:
            return w.kind == role::saves_A || w.kind == role::saves_B
                       ? written
                       : verdict{false, "The output cannot be File B itself."};
    }
    return written;
}

// The printer the print dialog chose stays chosen for the prints after it: the one PL's cells
// chose is dropped when the test ends, so that later tests print where they always did.
class printer_choice_kept {
   public:
    ~printer_choice_kept() {
        free_printer_dc();
        view().printer.held = 0;
        view().printer.choice = choice_;
    }

   private:
    printer_choice choice_ = view().printer.choice;
};

TEST_F(WriterMatrix, EveryWriterTimesEveryTargetTimesEverySliceSize) {
    ASSERT_TRUE(start(""));
    const printer_choice_kept printer_kept;
    const fs::path cell = dir() / "cell";
    const std::vector<writer> list = writers(cell.string());
    // One point, the example FID's 4096 points (32 KB, which the stream buffer holds whole) and a
    // row larger than that buffer.
    for (int points : {1, 4096, 40000}) {
        const rows_file rows = make_rows(points);
        for (const writer& w : list) {
            for (target_kind k : {target_kind::absent, target_kind::existing, target_kind::kept,
                                  target_kind::read_only_folder, target_kind::file_A, target_kind::file_B}) {
                if (w.kind == role::updates_A && k != target_kind::file_A && k != target_kind::kept) continue;
                SCOPED_TRACE(w.name + ", " + kind_name(k) + ", " + std::to_string(points) + " points");
                // Each cell stands for a run of its own: what a failed cell left (File C open, the
                // failure of its link's end, tags not saved) is no part of the next one.
                reset_fileC();
                take_link_end_failure();
                free_tags();
                free_printer_dc();
                fs::remove_all(cell);
                fs::create_directories(cell / "ro");
                const std::string fileA = (cell / "a.dat").string(), fileB = (cell / "b.dat").string();
                write_file_bytes(fileA, rows.bytes);
                write_file_bytes(fileB, rows.bytes);
                write_file_bytes((cell / "in.uu").string(), "begin 644 kavo\n$:V%V;P``\n`\nend\n");
                write_file_bytes((cell / "in.b64").string(), "a2F2bw==\n");
                std::string target = (cell / "out.dat").string();
                if (k == target_kind::existing || k == target_kind::kept) {
                    // An existing File C to append to is a data file; any other target a text.
                    write_file_bytes(target,
                                     w.kind == role::appends ? rows.bytes : std::string("old contents\n"));
                } else if (k == target_kind::read_only_folder) {
                    target = (cell / "ro" / "out.dat").string();
                } else if (k == target_kind::file_A) {
                    target = (cell / "." / "a.dat").string();  // another spelling of File A
                } else if (k == target_kind::file_B) {
                    target = cell.string() + "//b.dat";
                }
                if (w.kind == role::updates_A) target = fileA;
                ::chmod((cell / "ro").c_str(), 0555);
                // OC, SC appends to a File C that holds a row of this size: make it a one-row file.
                if (w.kind == role::appends && (k == target_kind::existing || k == target_kind::kept)) {
                    std::string said;
                    ASSERT_TRUE(run_lines({"GA " + fileA + ",", "SET FULLFILEC " + target, "SC,"}, said))
                        << said;
                }
                const bool existed = fs::exists(target);
                const std::string before = existed ? read_file_bytes(target) : std::string();
                const std::set<std::string> files_before = files_under(cell);

                set_no_overwrite(k == target_kind::kept ? 1 : 0);
                std::vector<std::string> lines{"GA " + fileA + ",", "SET FULLFILEB " + fileB};
                for (const std::string& line : w.lines(target)) lines.push_back(line);
                std::string said;
                bool done;
                {
                    std::optional<permissions_as_user> as_user;
                    if (k == target_kind::read_only_folder) as_user.emplace();
                    if (w.named) w.named(target);
                    done = run_lines(lines, said);
                }
                set_no_overwrite(0);
                ::chmod((cell / "ro").c_str(), 0755);

                const verdict want = expected(w, k);
                EXPECT_EQ(done, want.done) << said;
                if (!want.done) {
                    EXPECT_NE(said.find(want.reason), std::string::npos) << said;
                    EXPECT_EQ(fs::exists(target), existed);
                    if (existed) {
                        EXPECT_EQ(read_file_bytes(target), before) << "unchanged to the byte";
                    }
                    EXPECT_EQ(files_under(cell), files_before) << "no stray file";
                    continue;
                }
                EXPECT_TRUE(fs::exists(target)) << said;
                const std::string written = read_file_bytes(target);
                EXPECT_FALSE(written.empty());
                if (existed && w.kind != role::updates_A) {
                    EXPECT_NE(written, before);
                }
                if (w.check) w.check(written, before, rows.first_row);
                std::set<std::string> files_after = files_under(cell);
                files_after.erase(fs::path(target).lexically_normal().lexically_relative(cell).string());
                std::set<std::string> expected_files = files_before;
                expected_files.erase(fs::path(target).lexically_normal().lexically_relative(cell).string());
                EXPECT_EQ(files_after, expected_files) << "no stray file";
            }
        }
    }
}

// The first word of the command table's entry for `operation`.
std::string word_of(const char* operation) {
    for (const command_entry& entry : command_words())
        if (std::strcmp(entry.operation, operation) == 0) return entry.words[0];
    ADD_FAILURE() << "no command runs " << operation;
    return {};
}

// Every writer of a file the user names, from the program's list of them (user_files.def), each
// reached as a user reaches it and aimed at a name of its own, at an existing file under
// NO_FILE_OVERWRITE, at the open File A and at the open File B: the first written, the others
// refused with their reason and left as they were to the byte, no file beside them.
TEST_F(WriterMatrix, EveryUserNamedFileWriterOfTheListKeepsFileAAndFileB) {
    ASSERT_TRUE(start(""));
    const fs::path cell = dir() / "cell";
    const std::string fileA = (cell / "a.dat").string(), fileB = (cell / "b.dat").string();
    // What the writer does with `target`: true when it says it wrote. A save chooser is
    // answered with the target; a macro runs its lines.
    using recipe = std::function<bool(const std::string& target)>;
    const auto chosen = [](const std::function<int()>& write) {
        return [write](const std::string& target) {
            headless::answer_save_file(target);
            return write() == 1;
        };
    };
    const auto macro = [this](const std::function<std::vector<std::string>(const std::string&)>& lines) {
        return [this, lines](const std::string& target) {
            std::string said;
            return run_lines(lines(target), said);
        };
    };
    const std::map<user_file, recipe> recipes = {
        {user_file::metafile,
         [](const std::string& t) { return write_enhanced_metafile(hWndMain, t.c_str(), 0) == 1; }},
        {user_file::peak_list, chosen([] { return save_peak_list_file(hWndMain).result(); })},
        {user_file::baseline_template,
         [](const std::string& t) { return write_FB_mask_file(t.c_str()) == 1; }},
        {user_file::tailer_copy, chosen([this] {
             std::string said;
             return run_lines({"TS,"}, said) ? 1 : 0;
         })},
        {user_file::stripped_copy, chosen([this] {
             std::string said;
             return run_lines({"T-,"}, said) ? 1 : 0;
         })},
        {user_file::histogram,
         [](const std::string& t) { return write_histogram_file(hWndMain, t.c_str()) == 1; }},
        {user_file::data_table,
         [](const std::string& t) {
             return make_default_data_table() && write_data_table_file(t.c_str(), 1).ok();
         }},
        {user_file::line_fit_list, chosen([] { return write_LF_lines_file(hWndMain).result(); })},
        {user_file::simulation_file,
         [](const std::string& t) { return write_simulation_file(t.c_str()).ok(); }},
        {user_file::uu_encoded, macro([fileA](const std::string& t) {
             return std::vector<std::string>{"UU " + fileA + " " + t + ","};
         })},
        {user_file::uu_decoded, macro([cell](const std::string& t) {
             return std::vector<std::string>{"uudecode " + (cell / "in.uu").string() + " " + t + ","};
         })},
        {user_file::base64, macro([fileA](const std::string& t) {
             return std::vector<std::string>{"BASE64 -e " + fileA + " " + t + ","};
         })},
        {user_file::ascii_export, macro([](const std::string& t) {
             return std::vector<std::string>{"SET EXPORTFILE " + t, word_of("export_ascii_full") + ","};
         })},
        {user_file::jcamp_export, macro([](const std::string& t) {
             return std::vector<std::string>{"SET EXPORTFILE " + t, word_of("export_jcamp_xydata") + ","};
         })},
    };
    const rows_file rows = make_rows(4096);
    for (const user_file_writer& w : user_file_writers()) {
        const auto found = recipes.find(w.id);
        if (found == recipes.end()) {
            ADD_FAILURE() << w.name << " (" << w.what
                          << ") is a writer of the list with no road in this table";
            continue;
        }
        for (target_kind k :
             {target_kind::absent, target_kind::kept, target_kind::file_A, target_kind::file_B}) {
            SCOPED_TRACE(std::string(w.name) + ", " + kind_name(k));
            reset_fileC();
            take_link_end_failure();
            free_tags();
            fs::remove_all(cell);
            fs::create_directories(cell);
            write_file_bytes(fileA, rows.bytes);
            write_file_bytes(fileB, rows.bytes);
            write_file_bytes((cell / "in.uu").string(), "begin 644 kavo\n$:V%V;P``\n`\nend\n");
            std::string said;
            ASSERT_TRUE(run_lines({"GA " + fileA + ",", "SET FULLFILEB " + fileB}, said)) << said;
            std::string target = (cell / "out.txt").string();
            if (k == target_kind::kept) write_file_bytes(target, "old contents\n");
            if (k == target_kind::file_A) target = (cell / "." / "a.dat").string();
            if (k == target_kind::file_B) target = cell.string() + "//b.dat";
            const bool existed = fs::exists(target);
            const std::string before = existed ? read_file_bytes(target) : std::string();
            const std::set<std::string> files_before = files_under(cell);

            set_no_overwrite(k == target_kind::kept ? 1 : 0);
            const size_t first = headless::reported_lines().size(), first_box = headless::box_texts().size();
            const bool done = found->second(target);
            said = said_since(first, first_box);
            set_no_overwrite(0);
            std::set<std::string> files_after = files_under(cell);

            if (k == target_kind::absent) {
                EXPECT_TRUE(done) << said;
                EXPECT_TRUE(fs::exists(target)) << said;
                files_after.erase("out.txt");
                EXPECT_EQ(files_after, files_before) << "no stray file";
                continue;
            }
            const char* reason = k == target_kind::kept     ? NO_OVERWRITE_MESSAGE
                                 : k == target_kind::file_A ? "The output cannot be File A itself."
                                                            : "The output cannot be File B itself.";
            EXPECT_FALSE(done) << said;
            EXPECT_NE(said.find(reason), std::string::npos) << said;
            EXPECT_EQ(read_file_bytes(target), before) << "unchanged to the byte";
            EXPECT_EQ(files_after, files_before) << "no stray file";
        }
    }
}

}  // namespace

namespace {

// ---- Every data writer and export x the sets of one to four dimensions x level 0 and arrayed x a
// ---- new target and File A itself.

using point = std::complex<float>;

// Point k of slice s (file order: rows, then planes, then cubes) of the sets below.
point value_of(long s, long k) {
    const float v = float(s * 100 + k) + 1.5f;
    return {v, -v};
}

// A set of `points` (P, D2, D3, D4) with a type-3 header, the process type giving its arrayed level.
struct dim_set {
    const char* name;
    int32_t points[4];
    const char* process_type;
    long slices() const { return long(points[1]) * points[2] * points[3]; }
};

std::string type3_bytes(const dim_set& d) {
    std::string bytes = kavo_test::type3_header("dimensions", d.points, d.process_type);
    for (long s = 0; s < d.slices(); ++s)
        for (long k = 0; k < d.points[0]; ++k) {
            const point p = value_of(s, k);
            bytes.append(reinterpret_cast<const char*>(&p), sizeof p);
        }
    return bytes;
}

// The counts a type-3 header gives ("##$POINTS=").
std::vector<int> points_of(const std::string& bytes) {
    const size_t at = bytes.find("##$POINTS=");
    if (at == std::string::npos) return {};
    int p[4] = {0, 0, 0, 0};
    if (std::sscanf(bytes.c_str() + at + 10, "%d, %d, %d, %d", &p[0], &p[1], &p[2], &p[3]) != 4) return {};
    return {p[0], p[1], p[2], p[3]};
}

// What a cell's target holds afterwards.
struct file_expected {
    std::vector<int> points;
    std::vector<point> data;
};

// Slices `from` in file order of a set of P points.
std::vector<point> slices_data(int P, const std::vector<long>& slices, float scale0 = 1) {
    std::vector<point> out;
    for (size_t i = 0; i < slices.size(); ++i)
        for (long k = 0; k < P; ++k) out.push_back(value_of(slices[i], k) * (i == 0 ? scale0 : 1.0f));
    return out;
}

std::vector<long> first_n(long n) {
    std::vector<long> s(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) s[static_cast<size_t>(i)] = i;
    return s;
}

struct dim_cell {
    bool done = true;
    std::string reason;                 // a part of the reason the run stopped with
    std::optional<file_expected> file;  // the target written; none: left as it was
    bool symmetric = false;             // SY's output: checked as symmetric instead
    // A target of another format than type 3: written, and its bytes checked by this.
    std::function<void(const std::string& written)> check = nullptr;
};

// The lines of a text, without their CR LF or LF.
std::vector<std::string> text_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// The numbers of a line, separated by blanks or commas; the first word that is none ends them.
std::vector<double> numbers_of(const std::string& line) {
    std::vector<double> out;
    const char* p = line.c_str();
    for (;;) {
        while (*p == ' ' || *p == ',' || *p == '\t') ++p;
        if (!*p) break;
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        if (end == p) break;
        out.push_back(v);
        p = end;
    }
    return out;
}

// The value after "label" on the first line that begins with it, else NaN.
double label_value(const std::vector<std::string>& lines, const std::string& label) {
    for (const std::string& line : lines)
        if (line.compare(0, label.size(), label) == 0) {
            const std::vector<double> v = numbers_of(line.substr(label.size()));
            if (!v.empty()) return v[0];
        }
    return std::nan("");
}

// What a base64 text (the standard alphabet, lines of any length, "=" padding) stands for.
std::string base64_decoded(const std::string& text) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned bits = 0;
    int held = 0;
    for (char c : text) {
        const size_t v = alphabet.find(c);
        if (v == std::string::npos) continue;
        bits = (bits << 6) | unsigned(v);
        held += 6;
        if (held >= 8) {
            held -= 8;
            out.push_back(char((bits >> held) & 0xff));
        }
    }
    return out;
}

// What the lines of a uuencoded text between its "begin" and "end" lines stand for: each line a
// length character, then groups of four characters of six bits each (32 added, the blank or "`"
// for 0).
std::string uu_decoded(const std::string& text) {
    std::string out;
    bool inside = false;
    for (const std::string& line : text_lines(text)) {
        if (!inside) {
            inside = line.compare(0, 6, "begin ") == 0;
            continue;
        }
        if (line == "end") break;
        if (line.empty()) continue;
        int n = (line[0] - 32) & 63;
        for (size_t at = 1; n > 0 && at + 4 <= line.size(); at += 4, n -= 3) {
            int d[4];
            for (size_t k = 0; k < 4; ++k) d[k] = (line[at + k] - 32) & 63;
            const char bytes[3] = {char((d[0] << 2) | (d[1] >> 4)), char((d[1] << 4) | (d[2] >> 2)),
                                   char((d[2] << 6) | d[3])};
            out.append(bytes, size_t(std::min(n, 3)));
        }
    }
    return out;
}

// The NTUPLES pages of a JCAMP-DX text: the values of each page (its abscissa left out), in the
// order written.
std::vector<std::vector<double>> jcamp_pages(const std::vector<std::string>& lines) {
    std::vector<std::vector<double>> pages;
    bool in_table = false;
    for (const std::string& line : lines) {
        if (line.compare(0, 7, "##PAGE=") == 0) {
            pages.emplace_back();
            in_table = false;
        } else if (line.compare(0, 13, "##DATA TABLE=") == 0) {
            in_table = !pages.empty();
        } else if (line.compare(0, 2, "##") == 0 || line.compare(0, 2, "$$") == 0) {
            in_table = false;
        } else if (in_table) {
            const std::vector<double> v = numbers_of(line);
            if (!v.empty()) pages.back().insert(pages.back().end(), v.begin() + 1, v.end());
        }
    }
    return pages;
}

// The counts and points of a file with a type-2 header: the points of its four dimension groups
// (words 96, 136, 176 and 216) and the rows after its 4104 bytes, as many as dimension 2 counts.
file_expected type2_contents(const std::string& bytes) {
    file_expected f;
    const auto word = [&](size_t w) {
        int32_t v = 0;
        if (4 * w + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + 4 * w, 4);
        return v;
    };
    if (bytes.size() < 4104 || word(1) != 1024 || word(4) != 2) return f;
    for (size_t w : {96, 136, 176, 216}) f.points.push_back(word(w));
    const size_t values = size_t(std::max(f.points[0], 0)) * size_t(std::max(f.points[1], 1));
    for (size_t i = 0; i < values && 4104 + (i + 1) * sizeof(point) <= bytes.size(); ++i) {
        point p;
        std::memcpy(&p, bytes.data() + 4104 + i * sizeof(point), sizeof p);
        f.data.push_back(p);
    }
    return f;
}

// A type-3 target against what the cell expects: its counts and points, or SY's symmetry.
void check_type3(const dim_set& d, const dim_cell& want, const std::string& written,
                 const std::string& said) {
    EXPECT_EQ(points_of(written), want.file->points) << said;
    const std::vector<point> data = kavo_test::type3_points(written);
    if (!want.symmetric) {
        EXPECT_EQ(data, want.file->data) << said;
        return;
    }
    // Real parts mirrored about the diagonal, each the smaller in size of the pair of File A's
    // points it stands for.
    const long n = d.points[0];
    ASSERT_EQ(long(data.size()), n * n);
    for (long i = 0; i < n; ++i)
        for (long j = 0; j < n; ++j) {
            const float a = value_of(i, j).real(), b = value_of(j, i).real();
            EXPECT_EQ(data[size_t(i * n + j)].real(), std::abs(a) < std::abs(b) ? a : b) << i << ", " << j;
        }
}

}  // namespace

// Each data writer, each export of the command table, the coders and the print file on a 1D, 2D,
// 3D and 4D set, at level 0 and arrayed, into a new file and over File A itself: the run's end and
// reason, and the target's counts and points as the set's own layout gives them, an export's as
// its format lays out the slices it holds, a coder's as what it decodes to (or the target as it
// was, to the byte, and no file beside it).
TEST_F(WriterMatrix, EveryDataWriterTimesEveryDimensionAndLevel) {
    ASSERT_TRUE(start(""));
    const fs::path cell = dir() / "dims";
    const dim_set sets[] = {
        {"1D", {8, 1, 1, 1}, "1D"},
        {"2D", {8, 8, 1, 1}, "2D_MAGNITUDE"},
        {"3D", {8, 8, 3, 1}, "3D_GENERIC"},
        {"4D", {8, 8, 2, 2}, "4D_GENERIC"},
    };
    const std::string own_refusal = "The output cannot be File A itself.";
    struct dim_writer {
        std::string name;
        std::function<std::vector<std::string>(const std::string&)> lines;
        std::function<dim_cell(const dim_set&, bool arrayed, bool own)> expect;
        // What a user does outside the macro to name the target (a dialog's answer), else null.
        std::function<void(const std::string& target)> named = nullptr;
        bool own_only = false;
    };
    const auto full = [](const dim_set& d) {
        return file_expected{{d.points[0], d.points[1], d.points[2], d.points[3]},
                             slices_data(d.points[0], first_n(d.slices()))};
    };
    const auto one_slice = [](const dim_set& d) {
        return file_expected{{d.points[0], 1, 1, 1}, slices_data(d.points[0], {0})};
    };
    const auto refused = [](const std::string& why) { return dim_cell{false, why, std::nullopt}; };
    const auto save_cell = [&](const dim_set& d, bool arrayed, bool own) {
        if (arrayed) return dim_cell{true, "", full(d)};
        if (!own || d.slices() == 1) return dim_cell{true, "", own ? full(d) : one_slice(d)};
        return refused("Its other " + std::to_string(d.slices() - 1) + " slices would be lost.");
    };
    const auto fileC_cell = [&](const dim_set& d, bool, bool own) {
        return own ? refused(own_refusal) : dim_cell{true, "", one_slice(d)};
    };
    const auto s2_cell = [&](const dim_set& d, bool arrayed, bool own) {
        if (d.slices() == 1) return refused("Not a 2D file.");
        file_expected f = full(d);
        // At level 0 the displayed slice goes into its place as displayed, onto File A and into a
        // new file alike, the others as File A holds them; arrayed the whole set is written as it
        // is in memory.
        f.data = slices_data(d.points[0], first_n(d.slices()), 2);
        return dim_cell{true, "", f};
    };
    const auto s2_named = [](const std::string& t) {
        headless::answer_save_file(t);
        headless::answer_box_containing("Slected name has the same name as File A.", ID_YES);
    };
    std::vector<dim_writer> list = {
        {"SA", [](const std::string& t) { return std::vector<std::string>{"SA " + t + ","}; }, save_cell},
        {"SB", [](const std::string& t) { return std::vector<std::string>{"SB " + t + ","}; }, save_cell},
        {"SC, File C written at the line's end",
         [](const std::string& t) {
             return std::vector<std::string>{"SET FULLFILEC " + t, "SC,"};
         },
         fileC_cell},
        {"SC then CC",
         [](const std::string& t) {
             return std::vector<std::string>{"SET FULLFILEC " + t, "SC, CC,"};
         },
         fileC_cell},
        {"OC, SC",
         [](const std::string& t) {
             return std::vector<std::string>{"SET FULLFILEC " + t, "OC, SC,"};
         },
         [&](const dim_set&, bool, bool own) {
             return refused(own ? own_refusal : "No such file or directory");
         }},
        {"TD 2's output",
         [](const std::string& t) {
             return std::vector<std::string>{"SET FULLFILEC " + t, "TD 2,"};
         },
         [&](const dim_set& d, bool arrayed, bool own) {
             if (d.slices() == 1) return refused("Not a 2D file");
             if (arrayed) return dim_cell{};  // in memory: the target is not written
             if (d.points[2] > 1) return refused("TD in a file transposes 2D files only.");
             if (own) return refused(own_refusal);
             // Row j of the output is column j of File A.
             file_expected t{{d.points[1], d.points[0], 1, 1}, {}};
             for (long j = 0; j < d.points[0]; ++j)
                 for (long i = 0; i < d.points[1]; ++i) t.data.push_back(value_of(i, j));
             return dim_cell{true, "", t};
         }},
        {"SY's output",
         [](const std::string& t) {
             return std::vector<std::string>{"SET FULLFILEC " + t, "SY,"};
         },
         [&](const dim_set& d, bool arrayed, bool own) {
             if (d.slices() == 1) return refused("Not a 2D file");
             if (arrayed && d.points[2] > 1)
                 return refused("Symmetrization not supported in Arrayed mode level");
             if (arrayed) return dim_cell{};  // in memory: the target is not written
             if (d.points[2] > 1) return refused("SY in a file symmetrizes 2D files only");
             if (own) return refused(own_refusal);
             dim_cell c{true, "", file_expected{{d.points[0], d.points[1], 1, 1}, {}}};
             c.symmetric = true;
             return c;
         }},
        {"S2",
         [](const std::string&) {
             return std::vector<std::string>{"MULTIPLY 2,", "S2,"};
         },
         s2_cell, s2_named},
        {"S2 under header 2",
         [](const std::string&) {
             return std::vector<std::string>{"header 2,", "MULTIPLY 2,", "S2,"};
         },
         [&](const dim_set& d, bool arrayed, bool own) {
             dim_cell c = s2_cell(d, arrayed, own);
             // Onto File A at level 0 the slice goes into File A, whose own header stays.
             if (!c.done || (own && !arrayed)) return c;
             // A type-2 header counts the slices of one plane: a set of planes is refused.
             if (d.points[2] > 1)
                 return refused(std::string(d.points[3] > 1 ? "4D" : "3D") +
                                " file writes only supported with header type 3.");
             const file_expected want = *c.file;
             c.file.reset();
             c.check = [want](const std::string& w) {
                 const file_expected got = type2_contents(w);
                 EXPECT_EQ(got.points, want.points);
                 EXPECT_EQ(got.data, want.data);
                 // The tailer right after the rows, where a reader of the header looks for it.
                 EXPECT_EQ(w.compare(4104 + got.data.size() * sizeof(point), 11, "INFORMATION"), 0);
             };
             return c;
         },
         s2_named},
        {"UH", [](const std::string&) { return std::vector<std::string>{"UH,"}; },
         [&](const dim_set& d, bool, bool) {
             return dim_cell{true, "", full(d)};
         },
         nullptr, true},
    };
    // The writers of a file of another format: the target written and checked by `check`, or
    // File A itself refused.
    const auto written_as = [&](std::function<void(const dim_set&, const std::string&)> check) {
        return [&, check](const dim_set& d, bool, bool own) {
            if (own) return refused(own_refusal);
            dim_cell c;
            c.check = [check, d](const std::string& written) { check(d, written); };
            return c;
        };
    };
    const std::string fileA = (cell / "a.dat").string(), encoded = (cell / "in.uu").string(),
                      base64 = (cell / "in.b64").string();
    const auto decodes_to_fileA = [](std::string (*decoded)(const std::string&)) {
        return [decoded](const dim_set& d, const std::string& w) { EXPECT_EQ(decoded(w), type3_bytes(d)); };
    };
    const auto says_kavo = [](const dim_set&, const std::string& w) { EXPECT_EQ(w, "kavo"); };
    list.push_back({"BASE64 -e",
                    [fileA](const std::string& t) {
                        return std::vector<std::string>{"BASE64 -e " + fileA + " " + t + ","};
                    },
                    written_as(decodes_to_fileA(base64_decoded))});
    list.push_back({"BASE64 -d",
                    [base64](const std::string& t) {
                        return std::vector<std::string>{"BASE64 -d " + base64 + " " + t + ","};
                    },
                    written_as(says_kavo)});
    list.push_back(
        {"UU",
         [fileA](const std::string& t) { return std::vector<std::string>{"UU " + fileA + " " + t + ","}; },
         written_as(decodes_to_fileA(uu_decoded))});
    list.push_back({"uudecode",
                    [encoded](const std::string& t) {
                        return std::vector<std::string>{"uudecode " + encoded + " " + t + ","};
                    },
                    written_as(says_kavo)});
    list.push_back(
        {"PL to the file the print dialog names",
         [](const std::string&) { return std::vector<std::string>{"PL,"}; },
         written_as([](const dim_set&, const std::string& w) { EXPECT_EQ(w.substr(0, 5), "%PDF-"); }),
         [](const std::string& t) {
             printer_choice choice;
             choice.output_file = t;
             headless::answer_print(choice);
         }});
    // Every export of the command table, from the current slice (slice 1 of the first plane and
    // cube after GA) as its format lays it out.
    const auto exported =
        [&](const std::string& operation) -> std::function<void(const dim_set&, const std::string&)> {
        // The rows of numbers after the line `title` (from the first line when it is empty).
        const auto rows_after = [](const std::vector<std::string>& lines, const std::string& title) {
            std::vector<std::vector<double>> rows;
            bool after = title.empty();
            for (const std::string& line : lines) {
                if (after && !line.empty()) rows.push_back(numbers_of(line));
                after = after || line == title;
            }
            return rows;
        };
        // The ASCII exports: "re,im", "re" or "ppm,re" rows of the current slice, with or without
        // the header giving its points.
        enum class columns { pairs, reals, ppm, none };
        const auto ascii = [rows_after](bool header, columns data) {
            return [rows_after, header, data](const dim_set& d, const std::string& w) {
                const std::vector<std::string> lines = text_lines(w);
                const double points = label_value(lines, "Complex_Points =");
                if (header) {
                    EXPECT_EQ(points, d.points[0]) << w;
                    EXPECT_NEAR(label_value(lines, "Spectrometer_Frequency ="), 400.13, 1e-4) << w;
                } else {
                    EXPECT_TRUE(std::isnan(points)) << w;
                }
                if (data == columns::none) {
                    EXPECT_EQ(w.find("DATA"), std::string::npos) << w;
                    return;
                }
                const std::string title = data == columns::ppm     ? ""
                                          : data == columns::reals ? "DATA  Reals Only"
                                                                   : "DATA  Reals,Imaginaries";
                const std::vector<std::vector<double>> rows = rows_after(lines, title);
                ASSERT_EQ(long(rows.size()), d.points[0]) << w;
                // The ppm axis of a complex acquisition: the first point half the sweep width above
                // the carrier, one sweep width over the points.
                const double sf = 400.13, sw = 4001.3;
                for (long k = 0; k < d.points[0]; ++k) {
                    const point v = value_of(0, k);
                    const std::vector<double> want =
                        data == columns::pairs ? std::vector<double>{v.real(), v.imag()}
                        : data == columns::reals
                            ? std::vector<double>{v.real()}
                            : std::vector<double>{(sw / 2 - k * sw / d.points[0]) / sf, v.real()};
                    ASSERT_EQ(rows[size_t(k)].size(), want.size()) << k;
                    for (size_t i = 0; i < want.size(); ++i)
                        EXPECT_NEAR(rows[size_t(k)][i], want[i], 2e-6) << k;
                }
            };
        };
        if (operation == "export_ascii_full") return ascii(true, columns::pairs);
        if (operation == "export_ascii_header") return ascii(true, columns::none);
        if (operation == "export_ascii_reals") return ascii(false, columns::reals);
        if (operation == "export_ascii_data") return ascii(false, columns::pairs);
        if (operation == "export_ascii_ppm") return ascii(false, columns::ppm);
        if (operation == "export_jcamp_xydata")
            // The real part of the current slice, six values a line after the abscissa, in units of
            // the Y factor.
            return [rows_after](const dim_set& d, const std::string& w) {
                const std::vector<std::string> lines = text_lines(w);
                EXPECT_EQ(label_value(lines, "##NPOINTS="), d.points[0]) << w;
                const double factor = label_value(lines, "##YFACTOR=");
                std::vector<double> values;
                for (const std::vector<double>& row : rows_after(lines, "##XYDATA= (X++(Y..Y))"))
                    if (!row.empty()) values.insert(values.end(), row.begin() + 1, row.end());
                ASSERT_EQ(long(values.size()), d.points[0]) << w;
                for (long k = 0; k < d.points[0]; ++k)
                    EXPECT_NEAR(values[size_t(k)] * factor, value_of(0, k).real(), 0.002) << k;
            };
        if (operation == "export_jcamp_full")
            // A real and an imaginary page for every slice of the current plane, in units of the
            // factors, and a header whose counts are those of the pages: one plane of the set.
            return [](const dim_set& d, const std::string& w) {
                const std::vector<std::string> lines = text_lines(w);
                EXPECT_EQ(points_of(w), (std::vector<int>{d.points[0], d.points[1], 1, 1})) << w;
                std::vector<double> var_dim, factors;
                for (const std::string& line : lines) {
                    if (line.compare(0, 10, "##VAR_DIM=") == 0) var_dim = numbers_of(line.substr(10));
                    if (line.compare(0, 9, "##FACTOR=") == 0) factors = numbers_of(line.substr(9));
                }
                ASSERT_EQ(var_dim.size(), 4u) << w;
                ASSERT_EQ(factors.size(), 3u) << w;
                EXPECT_EQ(var_dim[3], 2 * d.points[1]) << w;
                const std::vector<std::vector<double>> pages = jcamp_pages(lines);
                ASSERT_EQ(long(pages.size()), 2 * d.points[1]) << w;
                for (long s = 0; s < d.points[1]; ++s)
                    for (int part = 0; part < 2; ++part) {
                        const std::vector<double>& page = pages[size_t(2 * s + part)];
                        ASSERT_EQ(long(page.size()), d.points[0]) << "slice " << s + 1;
                        for (long k = 0; k < d.points[0]; ++k) {
                            const point v = value_of(s, k);
                            EXPECT_NEAR(page[size_t(k)] * factors[size_t(1 + part)],
                                        part ? v.imag() : v.real(), 0.002)
                                << "slice " << s + 1 << ", point " << k;
                        }
                    }
            };
        return nullptr;
    };
    for (const command_entry& entry : command_words()) {
        if (!entry.action || std::strncmp(entry.operation, "export_", 7) != 0) continue;
        const std::string word = entry.words[0];
        const auto check = exported(entry.operation);
        if (!check) {
            ADD_FAILURE() << word << " (" << entry.operation << ") is an export with no layout in this table";
            continue;
        }
        list.push_back({word,
                        [word](const std::string& t) {
                            return std::vector<std::string>{"SET EXPORTFILE " + t, word + ","};
                        },
                        written_as(check)});
    }
    const printer_choice_kept printer_kept;
    for (const dim_set& d : sets) {
        for (bool arrayed : {false, true}) {
            for (const dim_writer& w : list) {
                for (bool own : {false, true}) {
                    if (w.own_only && !own) continue;
                    SCOPED_TRACE(w.name + ", " + d.name + (arrayed ? ", arrayed" : ", level 0") +
                                 (own ? ", over File A" : ", a new file"));
                    reset_fileC();
                    take_link_end_failure();
                    free_tags();
                    free_printer_dc();
                    set_header_type(3);
                    fs::remove_all(cell);
                    fs::create_directories(cell);
                    write_file_bytes(fileA, type3_bytes(d));
                    write_file_bytes(encoded, "begin 644 kavo\n$:V%V;P``\n`\nend\n");
                    write_file_bytes(base64, "a2F2bw==\n");
                    const std::string target =
                        own ? (cell / "." / "a.dat").string() : (cell / "out.dat").string();
                    const bool existed = fs::exists(target);
                    const std::string before = existed ? read_file_bytes(target) : std::string();
                    const std::set<std::string> files_before = files_under(cell);
                    std::vector<std::string> lines{"GA " + fileA + ",", arrayed ? "ARRAY on," : "ARRAY off,"};
                    for (const std::string& line : w.lines(target)) lines.push_back(line);
                    if (w.named) w.named(target);
                    std::string said;
                    const bool done = run_lines(lines, said);
                    const dim_cell want = w.expect(d, arrayed, own);
                    EXPECT_EQ(done, want.done) << said;
                    if (!want.done) {
                        EXPECT_NE(said.find(want.reason), std::string::npos) << said;
                    }
                    std::set<std::string> files_after = files_under(cell);
                    if (!want.file && !want.check) {
                        EXPECT_EQ(fs::exists(target), existed);
                        if (existed) {
                            EXPECT_EQ(read_file_bytes(target), before) << "unchanged to the byte";
                        }
                        EXPECT_EQ(files_after, files_before) << "no stray file";
                        continue;
                    }
                    ASSERT_TRUE(fs::exists(target)) << said;
                    const std::string written = read_file_bytes(target);
                    if (want.check) {
                        want.check(written);
                    } else {
                        check_type3(d, want, written, said);
                    }
                    files_after.erase(fs::path(target).lexically_normal().lexically_relative(cell).string());
                    std::set<std::string> expected_files = files_before;
                    expected_files.erase(
                        fs::path(target).lexically_normal().lexically_relative(cell).string());
                    EXPECT_EQ(files_after, expected_files) << "no stray file";
                }
            }
        }
    }
}

namespace {

// A square or rows set of P points and D2 rows at level 0 ("1D" process type), cut after `keep`
// bytes of its data when `keep` is not negative.
std::string level0_rows(int P, int D2, long keep = -1) {
    dim_set d{"rows", {P, D2, 1, 1}, "1D"};
    std::string bytes = type3_bytes(d);
    if (keep >= 0) bytes.resize(bytes.find('\x1a') + 1 + size_t(keep));
    return bytes;
}

}  // namespace

// Every File C writer made to fail part way (no tagged slice, a File A cut short, a write the disk
// refuses) leaves an existing target as it was to the byte, makes no target that was not there and
// leaves no file beside it, and says why once.
TEST_F(WriterMatrix, AFileCWriterThatFailsPartWayLeavesItsTargetAsItWas) {
    ASSERT_TRUE(start(""));
    const fs::path cell = dir() / "faults";
    const std::string fileA = (cell / "a.dat").string();
    const int64_t limit = 100000;  // bytes a file may grow to under the refusing disk
    struct fault_case {
        std::string what;
        std::string fileA_bytes;
        std::function<std::vector<std::string>(const std::string& target)> lines;
        int64_t file_size_limit;  // 0: none
        std::string reason;
        bool over_fileA = false;  // the target is File A itself (S2)
    };
    const auto fileC_lines = [](const std::string& command) {
        return [command](const std::string& t) {
            return std::vector<std::string>{"SET FULLFILEC " + t, command};
        };
    };
    const fault_case cases[] = {
        {"ST with no tagged slice", level0_rows(8, 8), fileC_lines("ST,"), 0, "ST"},
        {"TD on a File A cut short", level0_rows(8, 8, 8 * 8 * 5), fileC_lines("TD,"), 0, "slice"},
        {"SY on a File A cut short", level0_rows(8, 8, 8 * 8 * 5), fileC_lines("SY,"), 0, "slice"},
        {"SC on a refusing disk", level0_rows(40000, 2), fileC_lines("SC,"), limit, "Could not write File C"},
        {"SC then CC on a refusing disk", level0_rows(40000, 2), fileC_lines("SC, CC,"), limit,
         "Could not write File C"},
        {"TD on a refusing disk", level0_rows(40000, 2), fileC_lines("TD,"), limit, "Could not write File C"},
        {"SY on a refusing disk", level0_rows(200, 200), fileC_lines("SY,"), limit, "Could not write File C"},
        {"S2 onto File A on a refusing disk", level0_rows(40000, 2),
         [](const std::string&) {
             return std::vector<std::string>{"MULTIPLY 2,", "S2,"};
         },
         limit, "File", true},
    };
    for (const fault_case& c : cases) {
        for (bool existing : {true, false}) {
            if (c.over_fileA && !existing) continue;
            SCOPED_TRACE(c.what + (existing ? ", an existing target" : ", no target yet"));
            reset_fileC();
            take_link_end_failure();
            free_tags();
            fs::remove_all(cell);
            fs::create_directories(cell);
            write_file_bytes(fileA, c.fileA_bytes);
            const std::string target = c.over_fileA ? fileA : (cell / "out.dat").string();
            if (existing && !c.over_fileA) write_file_bytes(target, "old contents\n");
            const std::string before = existing ? read_file_bytes(target) : std::string();
            const std::set<std::string> files_before = files_under(cell);
            if (c.over_fileA) {
                headless::answer_save_file(target);
                headless::answer_box_containing("Slected name has the same name as File A.", ID_YES);
            }
            std::vector<std::string> lines{"GA " + fileA + ","};
            for (const std::string& line : c.lines(target)) lines.push_back(line);
            std::string said;
            bool done;
            {
                rlimit kept{};
                ::getrlimit(RLIMIT_FSIZE, &kept);
                const auto kept_signal = std::signal(SIGXFSZ, SIG_IGN);
                if (c.file_size_limit > 0) {
                    rlimit small = kept;
                    small.rlim_cur = rlim_t(c.file_size_limit);
                    ::setrlimit(RLIMIT_FSIZE, &small);
                }
                done = run_lines(lines, said);
                ::setrlimit(RLIMIT_FSIZE, &kept);
                std::signal(SIGXFSZ, kept_signal);
            }
            EXPECT_FALSE(done) << said;
            EXPECT_NE(said.find(c.reason), std::string::npos) << said;
            EXPECT_EQ(fs::exists(target), existing);
            if (existing) {
                EXPECT_EQ(read_file_bytes(target), before) << "unchanged to the byte";
            }
            EXPECT_EQ(files_under(cell), files_before) << "no stray file";
            EXPECT_EQ(fileC_open, 0);
            EXPECT_EQ(said.find("Flie"), std::string::npos) << said;
            // The refusing disk is said in one box, not once for every later try to close File C.
            size_t told = 0;
            for (size_t at = said.find("box: Could not write File C"); at != std::string::npos;
                 at = said.find("box: Could not write File C", at + 1))
                ++told;
            EXPECT_LE(told, 1u) << said;
        }
    }
}
