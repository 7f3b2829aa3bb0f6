// The fault test: damaged inputs and save faults, each a recipe run through the built program as a
// user's batch run would run it (`kavo -m`, headless, in a program folder of its own, as an
// ordinary user). Every recipe must end by itself with the message it calls for, touch nothing
// but its target, and leave no NaN in any native file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "fault_run.h"
#include "support/delta_file_builder.h"
#include "support/native_file_builder.h"

namespace {

namespace fs = std::filesystem;
using fault_test::program_folder;
using fault_test::run_options;
using kavo_test::native_file_builder;

// What one recipe does in its folder, and what it expects.
struct plan {
    std::vector<std::string> macro;
    // The order of the messages is not checked, and an empty list asks for none; text the run
    // prints besides them does not fail the recipe.
    std::vector<std::string> messages;    // each appears in what the run prints (line breaks as " / ")
    // Compared with the changed paths as whole strings, so naming a folder does not cover the
    // files in it. An entry listed here is allowed to change but need not; a recipe that requires
    // the change says so in `check`.
    std::vector<std::string> may_change;  // the only entries the run may touch
    std::vector<std::string> keep_root;   // as root: entries that stay root's, so "nobody" may not write them
    run_options options;
    // Called after the general expectations and before the recipe's folder is removed. An ASSERT
    // inside it leaves just this function, not the test body.
    std::function<void()> check;  // further checks after the run
    // Any negative value means the status is not compared.
    int exit_status = -1;         // the batch run's exit status, when it matters
    // Read after `make` returns and before the program is started; an empty text lets the recipe
    // run.
    std::string skip;             // why the recipe cannot run on this machine
};

// One row of the table. `name` becomes part of the test's name, so it must be unique and hold
// letters, digits and underscores, and a name that begins with "no_overwrite" switches the
// configuration to NO_FILE_OVERWRITE. `make` is called inside the test, once the recipe's folder
// exists: it writes the inputs there and returns the plan.
struct recipe {
    const char* name;
    std::function<plan(const program_folder&)> make;
    bool needs_root = false;  // root-owned files can be made only by root
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failing recipe would be shown as the raw bytes of the struct.
void PrintTo(const recipe& r, std::ostream* out) {
    *out << r.name;
}

// The first line of a Bruker parameter file. Recipes pass one title or the other, so that damaged
// values reach the import under both.
constexpr const char* TOPSPIN = "##TITLE= Parameter file, TOPSPIN\t\tVersion 2.1";
constexpr const char* UXNMR = "##TITLE= Parameter file, UXNMR";
// Starts with " / " because messages are compared in the one-line form, where a line break reads
// that way.
const std::string REFUSED = " / Import refused.";

// Builds the text with CR LF line ends: the title, the lines as given and a closing ##END=. With
// {"##$TD= 16"} that is three lines; with an empty list, the title and the end line alone.
std::string acqus(const char* title, const std::vector<std::string>& lines) {
    std::string text = std::string(title) + "\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    return text + "##END=\r\n";
}

// `n` 32-bit sample words 1, 2, 3, ...
std::string int_words(int n) {
    // The words are in the machine's own byte order, four bytes each: 16 words make 64 bytes, or 8
    // complex points. The sizes quoted in the expected messages follow from this.
    std::string bytes;
    for (int32_t v = 1; v <= n; ++v) bytes.append(reinterpret_cast<const char*>(&v), 4);
    return bytes;
}

// A type-3 native file: `points_line` (and the axis of dimension 1, as the writer always gives it),
// then `ctrl_z` Ctrl-Z bytes and `n` floats 1, 2, 3, ...
std::string type3(const std::string& points_line, int n, int ctrl_z = 1) {
    // Recipes set `points_line` and `n` at odds. A complex point takes two floats, so n = 128
    // holds 64 points: a header of 32 points leaves 32 x 8 = 256 bytes over, and a header of 96
    // points lacks 32.
    std::string text =
        "##TITLE= fault\r\n##JCAMP-DXB  $$JCAMPDX Header and Binary Data\r\n" + points_line +
        "\r\n##$FREQUENCY=400.130000, 1.000000, 1.000000, 1.000000\r\n"
        "##$SWEEP_WIDTH=5000.000000, 1.000000, 1.000000, 1.000000\r\n##BINARY(1)=8,IEEE32L\r\n" +
        std::string(size_t(ctrl_z), '\x1a');
    // The binary values begin right after the last Ctrl-Z, with no padding, so their place in the
    // file depends on the exact length of the text above.
    for (int i = 1; i <= n; ++i) {
        const float v = float(i);
        text.append(reinterpret_cast<const char*>(&v), 4);
    }
    return text;
}

// A small FID: a decaying cosine as a type-1 native file of 256 points.
std::string small_fid() {
    // Point k has magnitude 1000 exp(-k/60) and phase 0.3 k radians: 1000 at k = 0 and about 368
    // at k = 60. All values are finite, so a NaN found in a saved file came from the run. The 256
    // points alone take 2048 bytes, more than the 1500-byte limit some save recipes set.
    std::vector<std::complex<float>> points(256);
    for (size_t k = 0; k < points.size(); ++k)
        points[k] = std::polar(1000.0f * std::exp(-float(k) / 60.0f), 0.3f * float(k));
    return native_file_builder(1, 256).slice(points).bytes();
}

// A Bruker data set work/set/1/<data> beside acqus; the import writes DATA/$set_1.
plan bruker(const program_folder& f, const char* title, const std::vector<std::string>& lines,
            const std::string& data, const char* data_name = "fid") {
    // The files are written at once, but the import runs after the recipe has returned its plan. A
    // recipe can therefore call this first and then replace, remove or lock one of the files.
    f.put(f.work("set/1/acqus"), acqus(title, lines));
    f.put(f.work(std::string("set/1/") + data_name), data);
    // A "ser" file gets a second parameter file that gives 2 rows. A recipe that needs another
    // acqu2s must write it after this call, or this line replaces it.
    if (std::string(data_name) == "ser") f.put(f.work("set/1/acqu2s"), acqus(title, {"##$TD= 2"}));
    plan p;
    p.macro = {"IM " + f.work(std::string("set/1/") + data_name) + ","};
    // Both names are allowed, since the title decides which of them is written; neither is
    // required to appear.
    p.may_change = {f.data("$set_1"), f.data("$set")};  // the names of the two Bruker roads
    return p;
}

plan refused_import(const program_folder& f, const char* title, const std::vector<std::string>& lines,
                    const std::string& data, const std::string& message, const char* data_name = "fid") {
    // Same set and macro as a good import; what differs is the expectation.
    plan p = bruker(f, title, lines, data, data_name);
    p.messages = {message};
    // With nothing allowed to change, a data set left behind by a refused import fails the recipe.
    p.may_change.clear();
    return p;
}

// A Varian fid: the file header of `blocks` x `traces` x `values` values of `value_bytes`, each
// block a header and `samples` (big-endian bytes as given).
std::string varian_fid(int32_t blocks, int32_t traces, int32_t values, int32_t value_bytes,
                       const std::string& samples) {
    // Swaps the bytes of a word before copying it out, which yields big-endian output on a
    // little-endian machine.
    auto be32 = [](int32_t v) {
        const uint32_t w = __builtin_bswap32(static_cast<uint32_t>(v));
        return std::string(reinterpret_cast<const char*>(&w), 4);
    };
    // The length is given because the text begins with a zero byte; built from the pointer alone,
    // the string would be empty.
    const std::string status("\0\x45", 2);
    // Nine fields in 32 bytes: six words, two pairs of bytes and a last word. The counts are
    // written as claimed, whatever `samples` really holds.
    std::string fid = be32(blocks) + be32(traces) + be32(values) + be32(value_bytes) + be32(0) + be32(0) +
                      std::string(2, '\0') + status + be32(1);
    // At most 4 blocks are written, however many the header claims, so a claim of 2147483647
    // blocks still gives a small file. Each block is 28 bytes of header followed by `samples`
    // once; the trace count does not multiply it.
    for (int32_t b = 0; b < std::min(blocks, 4); ++b)
        fid += std::string(2, '\0') + status + std::string(24, '\0') + samples;
    return fid;
}

// A Varian folder work/v.fid/ holding `fid` and a small procpar (unless `procpar` is false); the
// import writes DATA/$v.fid.
plan varian(const program_folder& f, const std::string& fid, const std::string& message,
            bool procpar = true) {
    // The plan allows no entry to change, which suits a refusal. A recipe whose import is meant to
    // succeed adds f.data("$v.fid") itself.
    f.put(f.work("v.fid/fid"), fid);
    // Gives a frequency of 400 and a sweep width of 4000, ordinary values, so that the fid is the
    // one thing at fault.
    if (procpar)
        f.put(f.work("v.fid/procpar"),
              "sfrq 1 1 1e9 0 0 2 1 11 1 64\n1 400\n0\nsw 1 1 1e9 0 0 2 1 11 1 64\n1 4000\n0\n");
    plan p;
    p.macro = {"IM " + f.work("v.fid/fid") + ","};
    p.messages = {message};
    return p;
}

// A WinNMR set work/w/lyso.<data> beside lyso.DIS holding `dis`; nothing may be written.
plan winnmr(const program_folder& f, const char* data, const std::string& dis, const std::string& message) {
    // `data` is the file's extension, such as "1r" or "ser". The file holds 16 words whatever
    // sizes `dis` claims, and may_change stays empty.
    f.put(f.work(std::string("w/lyso.") + data), int_words(16));
    f.put(f.work("w/lyso.DIS"), dis);
    plan p;
    p.macro = {"IM " + f.work(std::string("w/lyso.") + data) + ","};
    p.messages = {message};
    return p;
}

// A Chemagnetics type 2 pair work/cmx/d beside a pb of `pb_lines`; the import writes DATA/$cmx.
plan chemagnetics(const program_folder& f, const std::vector<std::string>& pb_lines, const std::string& data,
                  const std::string& message) {
    // Each line of pb ends with a bare line feed. As with the Varian helper, may_change is empty
    // until the recipe adds the output.
    std::string pb;
    for (const std::string& line : pb_lines) pb += line + "\n";
    f.put(f.work("cmx/d"), data);
    f.put(f.work("cmx/pb"), pb);
    plan p;
    p.macro = {"IM " + f.work("cmx/d") + ","};
    p.messages = {message};
    return p;
}

// A JEOL Delta file work/set.jdf imported with IM, where `message` must be said.
plan jeol_delta(const program_folder& f, const std::string& bytes, const std::string& message) {
    // The bytes are written as they come, so a recipe may damage them first. Nothing may change:
    // these recipes all end in a refusal.
    f.put(f.work("set.jdf"), bytes);
    plan p;
    p.macro = {"IM " + f.work("set.jdf") + ","};
    p.messages = {message};
    return p;
}

// The data file `name` read with GA, where `message` must be said.
plan read_native(const program_folder& f, const std::string& bytes, const std::string& message) {
    // Reading alone must leave the folder as it was. Recipes that go on to save append their
    // commands to the macro and list the file they write.
    f.put(f.work("in.dat"), bytes);
    plan p;
    p.macro = {"GA " + f.work("in.dat") + ","};
    p.messages = {message};
    return p;
}

// The small FID read and saved as `target` (after `before`, the commands between).
// A native file whose slice holds a NaN and an infinity, outside the folders searched for NaN.
std::string data_holding_nan(const program_folder& f) {
    std::vector<std::complex<float>> points(16, {1.0f, 2.0f});
    // Points 3 and 9 are the two bad ones, which is where the count in "The data hold 2 points
    // that are not finite numbers" comes from.
    points[3] = {std::nanf(""), 0.0f};
    points[9] = {0.0f, std::numeric_limits<float>::infinity()};
    const std::string input = (f.root() / "prog" / "nan.dat").string();
    f.put(input, native_file_builder(1, 16).slice(points).bytes());
    return input;
}

// Reads the small FID, enters the commands in `before` and then saves as `target`. The target is
// not put in may_change: a recipe that expects the save to work must add it, and one that expects
// a refusal gets the check that the target is untouched by leaving it out.
plan save_to(const program_folder& f, const std::string& target,
             const std::vector<std::string>& before = {}) {
    f.put(f.work("fid.dat"), small_fid());
    plan p;
    p.macro = {"GA " + f.work("fid.dat") + ","};
    p.macro.insert(p.macro.end(), before.begin(), before.end());
    p.macro.push_back("SA " + target + ",");
    return p;
}

// The text shared by the refused saves; just the path and the reason vary. For a folder the reason
// is "Error Code 21 / Is a directory", for a read-only file "Error Code 13 / Permission denied".
std::string unable_to_write(const std::string& path, const std::string& reason) {
    return "Unable to open file / " + path + " / for writing! /  " + reason;
}

// A command refused with its usage line: the data set stays as it was, so what is saved is finite.
plan refused_command(const program_folder& f, const std::string& command, const std::string& shown,
                     const char* reason, const char* usage) {
    // The SA that follows the command is the proof that the run stopped: work/out.dat is not in
    // may_change, so a save that still ran would show up as a touched entry.
    plan p = save_to(f, f.work("out.dat"), {command + ","});
    p.messages = {shown + " / " + reason + " / " + usage};
    p.exit_status = 1;  // the run stops at the refused command: nothing is saved
    return p;
}

// A value command (SW, SF) refused with its reply: the run stops there.
plan refused_value(const program_folder& f, const std::string& command, const std::string& reply) {
    // Differs from refused_command in that the reply is one text given whole, and the line that
    // says the macro stopped is expected too.
    plan p = save_to(f, f.work("out.dat"), {command + ","});
    p.messages = {reply, "Macro stopped at the failed command"};
    p.exit_status = 1;
    return p;
}

// Where the batch run's prints go: the program's own folder in its temp folder.
std::string print_folder(const program_folder& f) {
    // Started as root, the program is run as the user with id 65534, so the folder is
    // tmp/kavo-65534. Started by user 1000, it is tmp/kavo-1000. A print is looked for here by
    // name, so a wrong id would make every such check miss its file.
    return (f.root() / "tmp" / ("kavo-" + std::to_string(::geteuid() == 0 ? 65534 : ::geteuid()))).string();
}

// `command` naming work/none.dat, which does not exist, then a save that must not run.
plan read_missing(const program_folder& f, const std::string& command) {
    // GA, GB and LC are all expected to give this same text, ending in the system's reason for a
    // file that does not exist.
    plan p = save_to(f, f.work("out.dat"), {command + " " + f.work("none.dat") + ","});
    p.messages = {
        "File [ " + f.work("none.dat") +
            " ] not found. In module FILE function IsFileCDFF Spelled correctly? Path correct? Does "
            "the file exist? No such file or directory",
        "Macro stopped at the failed command"};
    p.exit_status = 1;
    return p;
}

// `command` opens a dialog or chooser that nobody in a batch run answers: the run stops there.
plan unanswered(const program_folder& f, const std::string& command, const std::string& what) {
    // `command` is passed without its comma, because the second message quotes it that way; the
    // comma is added for the macro line alone.
    plan p = save_to(f, f.work("out.dat"), {command + ","});
    p.messages = {"Nobody can answer " + what + " in a batch run: the command was cancelled.",
                  "Macro stopped at the failed command \"" + command + "\""};
    p.exit_status = 1;
    return p;
}

// A print job opened by StartDoc that no EndDoc ends: two pages, then `last` (XX, or nothing: the
// macro's end).
plan print_job_left_open(const program_folder& f, const std::vector<std::string>& last) {
    // The exit status is left unset, since it depends on how the job ends: 0 when the pages are
    // printed, 1 when the file size limit cuts them. Callers append their further messages.
    f.put(f.work("fid.dat"), small_fid());
    plan p;
    p.macro = {"GA " + f.work("fid.dat") + ",", "StartDoc,", "PL,", "PL,"};
    p.macro.insert(p.macro.end(), last.begin(), last.end());
    p.messages = {"The print job opened by StartDoc had no EndDoc: it is ended now."};
    return p;
}

// A foreign enhanced metafile of 1200 x 800 reference pixels: the header, the records added and
// the end-of-file record.
class enhanced_metafile {
   public:
    // Starts with the 88 zeroed bytes of the header record and fills the fields known now. The
    // frame is in hundredths of a millimetre at 96 pixels an inch: 1200 x 2540 / 96 = 31750. The
    // device size of 1024 pixels over 271 mm agrees with that resolution. Byte size and record
    // count follow in finish().
    enhanced_metafile() : bytes_(88, '\0') {
        const uint32_t header[] = {
            1, 88, 0, 0, 1199, 799, 0, 0, 1200 * 2540 / 96, 800 * 2540 / 96, 0x464D4520, 0x10000};
        for (size_t i = 0; i < std::size(header); ++i) put(4 * i, header[i]);
        const uint32_t device[] = {1024, 768, 271, 203};
        for (size_t i = 0; i < std::size(device); ++i) put(72 + 4 * i, device[i]);
    }
    // A record of `size` bytes (its words after the type and size left 0); where it begins.
    size_t record(uint32_t type, size_t size) {
        // An offset is returned rather than a pointer, because the next record may move the
        // buffer. `size` counts the type and size words too, so it must be at least 8, and a
        // multiple of 4 as the format requires.
        const size_t at = bytes_.size();
        bytes_.resize(at + size, '\0');
        put(at, type);
        put(at + 4, uint32_t(size));
        ++records_;
        return at;
    }
    // `at` + 4 must not pass the end of the bytes. Copying with memcpy allows any offset and
    // writes the machine's own byte order.
    void put(size_t at, uint32_t v) { std::memcpy(&bytes_[at], &v, 4); }
    std::string finish() {
        // The end-of-file record is 20 bytes long and repeats its size in its last word, at offset
        // 16. The record is appended before put() runs, so the bytes it writes to exist.
        put(record(14, 20) + 16, 20);
        // The totals go in after the end record, so that they include it. Call finish() once,
        // after the last record: a second call would append another end record.
        put(48, uint32_t(bytes_.size()));
        put(52, records_);
        put(56, 2);
        return bytes_;
    }

   private:
    std::string bytes_;
    // Starts at 1 because the header is itself a record and is not added through record().
    uint32_t records_ = 1;
};

// `picture` as the configuration's Meta Object over a fifth of the display, then a print of the
// small FID: the page must stay small whatever the picture holds.
plan print_with_meta_object(const program_folder& f, const std::string& picture) {
    // The picture is written first and then named in the configuration, with the four fractions
    // that place it on the display.
    f.put(f.work("big.emf"), picture);
    f.put((f.root() / "prog" / "KAVO.INI").string(),
          "MetaObjectFile\r\n" + f.work("big.emf") + " 0.1 0.1 0.2 0.2\r\n");
    f.put(f.work("fid.dat"), small_fid());
    plan p;
    p.macro = {"GA " + f.work("fid.dat") + ",", "PL,"};
    p.exit_status = 0;
    // The first name of the numbered prints: the folder is new, so none is taken yet.
    const std::string printed = print_folder(f) + "/print-001.pdf";
    p.messages = {"printed to " + printed};
    p.check = [printed] {
        ASSERT_TRUE(fs::exists(printed));
        // The limit is 2 MiB. The pictures are larger in their own form: 200000 lines of 16 bytes
        // are 3.2 million bytes, and a 1024 x 1024 bitmap of 3 bytes a pixel is 3 MiB.
        EXPECT_LT(fs::file_size(printed), 2u << 20)
            << "the picture is drawn at the page's pixels, not the file's";
    };
    return p;
}

// One trace of `n` LINETO records across the picture.
std::string metafile_of_lines(int n) {
    enhanced_metafile m;
    for (int i = 0; i < n; ++i) {
        const size_t at = m.record(54, 16);
        // The product is taken in 64 bits, so that a larger `n` cannot overflow it.
        m.put(at + 8, uint32_t(int64_t(i) * 1200 / n));
        m.put(at + 12, uint32_t(400 + int64_t(i) * 7919 % 300));
    }
    return m.finish();
}

// A `side` x `side` 24-bit bitmap of one-pixel runs of colour drawn from the corner over `width` x
// `height` of the picture's 1200 x 800 pixels (240 x 160: shrunk; 1200 x 800: all of it).
std::string metafile_of_a_bitmap(uint32_t side, uint32_t width = 240, uint32_t height = 160) {
    // Rows are written without padding, while the format wants each row to fill a multiple of 4
    // bytes. `side` must therefore be a multiple of 4: 1024 x 3 = 3072 fits.
    enhanced_metafile m;
    const uint32_t bits = side * side * 3;
    // The 120 bytes before the pixels are the record's own 80 and a bitmap header of 40.
    const size_t at = m.record(81, 120 + bits);
    // These words fill offsets 40 to 91 of the record: source size, where the bitmap header and
    // the pixels begin and how long they are, a plain copy as the raster operation, the size
    // drawn, then the start of the bitmap header.
    const uint32_t words[] = {side, side, 80, 40, 120, bits, 0, 0x00CC0020, width, height, 40, side, side};
    for (size_t i = 0; i < std::size(words); ++i) m.put(at + 40 + 4 * i, words[i]);
    m.put(at + 92, 1 | (24u << 16));  // planes and bits per pixel
    std::string file = m.finish();
    // The pixels are filled in once the file is complete; `at` still holds because records are
    // only appended. The values step by 37 modulo 251 (0, 37, 74, ... 222, 8), so neighbouring
    // pixels differ in colour and the runs stay one pixel long.
    for (uint32_t i = 0; i < bits; ++i) file[at + 120 + i] = char(i * 37 % 251);
    return file;
}

// Widened to 64 bits before multiplying: 16 GiB of memory gives 8 GiB here, which 32 bits could
// not hold.
int64_t half_of_memory() {
    return int64_t(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE) / 2;
}

// A count of points that a file claims and the size guard must refuse here: `wanted` when it needs
// more than half of this machine's memory, else the most one count word can hold, else 0 (a
// machine of 32 GB or more accepts any single count; the recipe is skipped there rather than left
// to fill and draw gigabytes).
int32_t refused_count(int32_t wanted) {
    // A complex point takes 8 bytes. For a wanted 1000000000 points, 8 x 10^9 bytes exceed half of
    // an 8 GiB machine, so the count is returned as it is. On 24 GiB half is about 12.9 x 10^9, so
    // the second candidate is taken: 2147483647 points need about 17.2 x 10^9.
    for (const int32_t points : {wanted, int32_t{0x7fffffff}})
        if (int64_t{points} * 8 > half_of_memory()) return points;
    return 0;
}

// The text the guard must print for a one-dimensional set, with GB meaning 2^30 bytes: 1000000000
// points give 7.5 GB, and 2147483647 give 16.0 GB.
std::string too_large(int32_t points) {
    char need[32];
    std::snprintf(need, sizeof need, "%.1f GB", double(points) * 8 / double(1 << 30));
    return "Data set too large: " + std::to_string(points) + " x 1 x 1 x 1 points need " + need;
}

// A file claiming `wanted` points (or more, see refused_count) read with GA: refused before
// anything is allocated.
plan read_refused(const program_folder& f, int32_t wanted, const std::function<std::string(int32_t)>& file) {
    // `file` is called with the count finally chosen, so the header of the file and the number in
    // the message agree on each machine.
    const int32_t points = refused_count(wanted);
    if (points == 0) {
        plan p;
        p.skip = "no single count needs more than half of the memory of this machine";
        return p;
    }
    return read_native(f, file(points), too_large(points));
}

// A Bruker set whose acqus gives `key` as `value`, which the import replaces and says so.
plan replaced_value(const program_folder& f, const char* title, const std::string& key,
                    const std::string& value, const std::vector<std::string>& others,
                    const std::string& said) {
    // The line under test comes first, followed by the sound values in `others`. The message must
    // quote key and value as acqus gives them.
    std::vector<std::string> lines = {"##$" + key + "= " + value};
    lines.insert(lines.end(), others.begin(), others.end());
    // may_change keeps the names bruker() allows, because the import goes on with the replaced
    // value and writes its data set.
    plan p = bruker(f, title, lines, int_words(16));
    p.messages = {"##$" + key + "= " + value + " in acqus / " + said};
    return p;
}

// Both replacements end the message after the quoted line; the import is expected to warn and
// continue, not to refuse.
const std::string NOT_A_FREQUENCY = "is not a frequency: 1.0 MHz is used instead.";
const std::string NOT_A_SWEEP_WIDTH = "is not a sweep width: 1.0 Hz is used instead.";
// The sound half of the set: recipes that damage SFO1 take SW_TD, and those that damage SW take
// SFO1_TD, so that one value is wrong at a time.
const std::vector<std::string> SW_TD = {"##$SW= 10", "##$TD= 16"};
const std::vector<std::string> SFO1_TD = {"##$SFO1= 400", "##$TD= 16"};

// A native file of header type `type` whose header-length word is `length`, read with GA.
plan header_length(const program_folder& f, int type, int32_t length, const char* said) {
    // Header word 1 is overwritten after the builder has laid out a sound file of one slice, so
    // the data stay where they were and just the word lies. The number is quoted in the message as
    // a signed value, so -1 must come out as -1.
    return read_native(f, native_file_builder(type, 16).numbered_slices(1).word(1, length).bytes(),
                       "The header length word (" + std::to_string(length) + ") of file / " +
                           f.work("in.dat") + " / " + said);
}

// The small FID read, then `command` run with work/old.txt, which holds "keep me", as the export
// file name.
plan export_over(const program_folder& f, const std::string& command) {
    f.put(f.work("fid.dat"), small_fid());
    f.put(f.work("old.txt"), "keep me");
    plan p;
    p.macro = {"GA " + f.work("fid.dat") + ",", "SF 400,", "SET EXPORTFILE " + f.work("old.txt"), command};
    return p;
}

// A plan whose target the configuration (NO_FILE_OVERWRITE) keeps as it was.
plan kept_by_the_configuration(plan p) {
    // Sets the expected message and nothing else. The setting itself is turned on by the test for
    // recipes whose name begins with "no_overwrite"; under another name the export would go
    // through.
    p.messages = {"System configured to prevent Overwriting of existing files."};
    return p;
}

// `command` onto work/old.txt, which its user may read but not write.
plan export_over_read_only(const program_folder& f, const std::string& command, const std::string& message) {
    plan p = export_over(f, command);
    // Leaves read permission for all and write permission for none (mode 0444). That can be tested
    // because the program runs as an ordinary user: root would not be stopped by the mode.
    fs::permissions(f.work("old.txt"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    p.messages = {message};
    return p;
}

// An import whose file holds far fewer points than its header gives: the set keeps what was read
// and stays small.
plan cut_to_what_is_held(plan p, const std::string& out) {
    // `p` is taken by value, so it can be built in the call. The message is the caller's; this
    // adds the output that may appear and a limit on its size.
    p.may_change = {out};
    p.check = [out] {
        ASSERT_TRUE(fs::exists(out));
        // The limit is 1 MiB. The 100 points of the ATI recipe need 800 bytes, while the 200000000
        // its header claims would need 1.6 GB.
        EXPECT_LT(fs::file_size(out), 1u << 20) << "no zeros written for points the file does not hold";
    };
    return p;
}

// An ATI file of 100 binary points whose points line gives `points`.
std::string ati_file(int32_t points) {
    // The count in the last text line is whatever the recipe claims; the data after it are a fixed
    // 100 pairs of floats (i, -i), 800 bytes.
    std::string text =
        "/C fault\r\n/V 1 0\r\n/A 3 4000\r\n/S 1 400000000\r\n/X 1\r\n/X 2\r\n/X 3\r\n/X 4\r\n/X 5\r\n"
        "/G 1 1\r\n/G " +
        std::to_string(points) + " 2\r\n";
    for (int i = 0; i < 100; ++i) {
        const float pair[2] = {float(i), -float(i)};
        text.append(reinterpret_cast<const char*>(pair), sizeof pair);
    }
    return text;
}

// Which ending applies depends on the header type as well as the word: a length of 200 is expected
// to lead past the header in a type 1 file, but still inside it in a type 2 file.
const char* INSIDE_THE_HEADER = "puts its data inside the header.";
const char* NOT_TO_ITS_DATA = "does not lead to its data.";

const std::string NOT_FINITE = "The value is not a finite number.";
// The blanks are part of the usage line as printed, so they must stay exactly as they are for the
// comparison to match.
const char* PC_USAGE = "  - USAGE:  PC   [A Value]   [B Value]   [C Value]";
// Built from REFUSED when the program starts. Variables of one source file are initialised in the
// order they stand, so REFUSED must be defined above this one.
const std::string BAD_TD = " / is not a number of points." + REFUSED;

// clang-format off
const std::vector<recipe> RECIPES = {
    // ---- Reads whose sizes lie ----
    {"huge_td_beside_4gib_sparse_fid", [](const program_folder& f) {
        // The size expected is the one the file could hold, not the one TD claims: 4 GiB / 8 bytes
        // = 536870912 points, fewer than the 1073741823 that TD would give.
        plan p = refused_import(f, TOPSPIN, {"##$TD= 2147483647"}, "",
                                "Data set too large: the sizes 536870912 x 1 x 1 x 1 points do not fit a native data file." + REFUSED);
        // Growing the empty file leaves a hole, so 4 GiB are claimed with next to no disk space
        // used. The shift is made in uintmax_t because 4 << 30 does not fit an int.
        fs::resize_file(f.work("set/1/fid"), uintmax_t{4} << 30);
        return p;
    }},
    {"huge_td_in_a_uxnmr_set", [](const program_folder& f) {
        // The same lie under the other title, which must come to the same refusal.
        plan p = refused_import(f, UXNMR, {"##$TD= 2147483647"}, "",
                                "Data set too large: the sizes 536870912 x 1 x 1 x 1 points do not fit a native data file." + REFUSED);
        fs::resize_file(f.work("set/1/fid"), uintmax_t{4} << 30);
        return p;
    }},
    {"type3_points_1e9", [](const program_folder& f) {
        // The file really holds 8192 points (64 KiB), so a reader that trusted the header would
        // ask for gigabytes to fill from very little.
        return read_refused(f, 1000000000, [](int32_t points) {
            return type3("##$POINTS=" + std::to_string(points) + ", 1, 1, 1", 2 * 8192);
        });
    }},
    {"type2_word96_max", [](const program_folder& f) {
        return read_refused(f, 0x7fffffff, [](int32_t points) { return native_file_builder(2, points).slice({{1, 2}}).bytes(); });
    }},
    {"type1_claims_0x7fffffff_in_1068_bytes", [](const program_folder& f) {
        // Cut to 1068 bytes, so the file ends long before the points its header claims.
        return read_refused(f, 0x7fffffff, [](int32_t points) { return native_file_builder(1, points).bytes().substr(0, 1068); });
    }},
    {"type1_points_1e8_cut_to_the_points_held", [](const program_folder& f) {
        // 100000000 points would take 800 MB; the file holds 2 of them.
        plan p = read_native(f, native_file_builder(1, 100000000).slice({{1, 2}, {3, 4}}).bytes(),
                             "holds 2 of the 100000000 points its header gives; / the data set keeps the 2 points read.");
        // What was read is all the next command works on: FT and a save stay small.
        p.macro.push_back("FT,");
        p.macro.push_back("SA " + f.work("out.dat") + ",");
        p.may_change = {f.work("out.dat")};
        const std::string out = f.work("out.dat");
        // The limit is 64 KiB. Had the FT or the save worked on the claimed count, the file would
        // be hundreds of megabytes.
        p.check = [out] { EXPECT_LT(fs::file_size(out), 1u << 16); };
        return p;
    }},
    {"type3_points_1e8_in_a_small_file", [](const program_folder& f) {
        // The same count as in the type 1 recipe, now claimed by a text header: 2 x 8192 floats
        // are 8192 points.
        return read_native(f, type3("##$POINTS=100000000, 1, 1, 1", 2 * 8192),
                           "holds 8192 of the 100000000 points its header gives; / the data set keeps the 8192 points read.");
    }},
    {"type1_slices_beyond_the_file", [](const program_folder& f) {
        // 4 points by 2000000 slices make the 8000000 claimed; three slices of 4 are present,
        // hence the 12.
        plan p = read_native(f, native_file_builder(1, 4).group(2, 0, 2000000).numbered_slices(3).bytes(),
                             "holds 12 of the 8000000 points its header gives; / the data set keeps its 3 complete slices.");
        return p;
    }},
    {"varian_trace_of_2147483646_values", [](const program_folder& f) {
        // Two values make a point: 2147483646 / 2 = 1073741823.
        return varian(f, varian_fid(1, 1, 2147483646, 4, int_words(8)),
                      "Data set too large: the sizes 1073741823 x 1 x 1 x 1 points do not fit a native data file." + REFUSED);
    }},
    {"varian_blocks_beyond_the_file", [](const program_folder& f) {
        // Each block of 8 four-byte values is complete, and varian_fid writes 4 of them, so
        // reading fails at the start of block 5. What was read before that is kept, so an output
        // is allowed.
        plan p = varian(f, varian_fid(2147483647, 1, 8, 4, int_words(8)),
                        "ends in block 5 of 2147483647: its 4 complete traces are kept.");
        p.may_change = {f.data("$v.fid")};
        return p;
    }},
    {"chemagnetics_al_2147483647k", [](const program_folder& f) {
        // The size in the refusal is 2147483647, the largest a signed 32-bit number can hold,
        // although the parameter has a "k" behind that number.
        return chemagnetics(f, {"al=2147483647k"}, int_words(8),
                            "Data set too large: the sizes 2147483647 x 1 x 1 x 1 points do not fit a native data file." + REFUSED);
    }},
    {"jeol_delta_points_beyond_the_file", [](const program_folder& f) {
        kavo_test::delta_file d;
        d.sizes[0] = 1000000;
        return jeol_delta(f, d.bytes(), "The file is shorter than its header says. /  / Error in JEOL_DELTA_Data Module");
    }},
    {"jeol_delta_hypercomplex_rows_0x40000000", [](const program_folder& f) {
        // 0x40000000 rows doubled would be 2147483648, one more than a signed 32-bit number holds.
        // The message is expected to show 2147483647 rows, not a negative count.
        kavo_test::delta_file d;
        d.format = 2;
        d.axis_types[1] = 3;
        d.sizes[0] = 64;
        d.sizes[1] = 0x40000000;
        return jeol_delta(f, d.bytes(),
                          "Data set too large: the sizes 64 x 2147483647 x 1 x 1 points do not fit a native data file." + REFUSED);
    }},
    {"jeol_delta_parameters_past_the_end", [](const program_folder& f) {
        std::string bytes = kavo_test::delta_file{}.bytes();
        // The offset of the parameters is moved far past the end. It lies just 255 below the
        // signed 32-bit maximum, so adding a length to it in 32 bits would overflow.
        kavo_test::delta_put_be(bytes, 1212, 0x7fffff00, 4);
        return jeol_delta(f, bytes, "Can't read Param_Start / in data input file. /  / Error in JEOL_DELTA_Parm Module");
    }},
    {"chemagnetics_data_shorter_than_al", [](const program_folder& f) {
        // al = 64 asks for 128 values and the file holds 8. Here the rest is filled with zeros and
        // the data set is written.
        plan p = chemagnetics(f, {"al=64"}, int_words(8),
                              "holds 8 of the 128 values its parameters give; / the rest read as zero.");
        p.may_change = {f.data("$cmx")};
        return p;
    }},
    // ---- Silent nonsense made a refusal or a warning ----
    {"empty_fid", [](const program_folder& f) {
        return refused_import(f, TOPSPIN, {"##$TD= 16"}, "", "The data file / " + f.work("set/1/fid") + " / holds 0 bytes: not one complete point." + REFUSED);
    }},
    {"fid_of_7_bytes", [](const program_folder& f) {
        // One byte short of the 8 bytes a complex point takes.
        return refused_import(f, TOPSPIN, {"##$TD= 16"}, std::string(7, '\1'), "The data file / " + f.work("set/1/fid") + " / holds 7 bytes: not one complete point." + REFUSED);
    }},
    {"empty_ser", [](const program_folder& f) {
        return refused_import(f, UXNMR, {"##$TD= 16"}, "", "The data file / " + f.work("set/1/ser") + " / holds 0 bytes: not one complete point." + REFUSED, "ser");
    }},
    {"acqus_of_random_bytes", [](const program_folder& f) {
        plan p = refused_import(f, UXNMR, {}, int_words(16), "acqus gives no ##$TD" + BAD_TD);
        // Written after the helper, which had put a proper acqus there. The length is given
        // because the bytes include a zero, at which the text would otherwise end.
        f.put(f.work("set/1/acqus"), std::string("\x93\x07\xff\x12\x00\x41\xfe\x80\x0a\x33\x91", 11));
        return p;
    }},
    {"acqus_title_only", [](const program_folder& f) {
        plan p = refused_import(f, TOPSPIN, {}, int_words(16), "acqus gives no ##$TD" + BAD_TD);
        // The title line stands alone, without even the closing ##END= that acqus() adds.
        f.put(f.work("set/1/acqus"), std::string(TOPSPIN) + "\r\n");
        return p;
    }},
    {"td_0", [](const program_folder& f) { return refused_import(f, TOPSPIN, {"##$TD= 0"}, int_words(16), "##$TD= 0 in acqus" + BAD_TD); }},
    {"td_negative", [](const program_folder& f) { return refused_import(f, TOPSPIN, {"##$TD= -16"}, int_words(16), "##$TD= -16 in acqus" + BAD_TD); }},
    {"td_nan", [](const program_folder& f) { return refused_import(f, TOPSPIN, {"##$TD= nan"}, int_words(16), "##$TD= nan in acqus" + BAD_TD); }},
    {"acqu2s_td_text", [](const program_folder& f) {
        // 512 words are 2048 bytes and a row of TD = 16 takes 64, hence the 32 rows named in the
        // message.
        plan p = refused_import(f, TOPSPIN, {"##$TD= 16"}, int_words(512), "gives ##$TD= text in acqu2s: no count, while the file holds 32 of them." + REFUSED, "ser");
        // Replaces the acqu2s with 2 rows that bruker() wrote for a "ser" file.
        f.put(f.work("set/1/acqu2s"), acqus(TOPSPIN, {"##$TD= text"}));
        p.exit_status = 1;
        return p;
    }},
    {"ser_beside_td_2147483647", [](const program_folder& f) {
        f.put(f.work("set/1/acqu2s"), acqus(TOPSPIN, {"##$TD= 8"}));
        plan p = bruker(f, TOPSPIN, {"##$TD= 2147483647"}, int_words(512), "ser");
        // Has to come after bruker(), which leaves an acqu2s of 2 rows; the 8 in the second
        // message comes from this line.
        f.put(f.work("set/1/acqu2s"), acqus(TOPSPIN, {"##$TD= 8"}));
        // Both dimensions are cut. 512 words are 256 points of the 1073741823 claimed, and since
        // they do not fill one row, 1 row of the 8 remains.
        p.messages = {"The file holds 256 of the 1073741823 points its header gives: / the data set keeps the 256 points read.",
                      "The file holds 1 of the 8 rows its parameters give: / the data set keeps the 1 rows read."};
        return p;
    }},
    {"fid_of_8_bytes_td_16384", [](const program_folder& f) {
        // TD counts single values, so 16384 means 8192 points; two words make one point.
        plan p = bruker(f, TOPSPIN, {"##$TD= 16384"}, int_words(2));
        p.messages = {"The file holds 1 of the 8192 points its header gives: / the data set keeps the 1 points read."};
        return p;
    }},
    {"td_text", [](const program_folder& f) { return refused_import(f, UXNMR, {"##$TD= many"}, int_words(16), "##$TD= many in acqus" + BAD_TD); }},
    {"td_3_7", [](const program_folder& f) { return refused_import(f, TOPSPIN, {"##$TD= 3.7"}, int_words(16), "##$TD= 3.7 in acqus" + BAD_TD); }},
    {"sfo1_0_replaced", [](const program_folder& f) { return replaced_value(f, TOPSPIN, "SFO1", "0", SW_TD, NOT_A_FREQUENCY); }},
    {"sfo1_nan_replaced", [](const program_folder& f) { return replaced_value(f, TOPSPIN, "SFO1", "nan", SW_TD, NOT_A_FREQUENCY); }},
    {"sfo1_inf_replaced", [](const program_folder& f) { return replaced_value(f, UXNMR, "SFO1", "inf", SW_TD, NOT_A_FREQUENCY); }},
    {"sfo1_text_replaced", [](const program_folder& f) { return replaced_value(f, TOPSPIN, "SFO1", "high", SW_TD, NOT_A_FREQUENCY); }},
    {"sw_0_replaced", [](const program_folder& f) { return replaced_value(f, TOPSPIN, "SW", "0", SFO1_TD, NOT_A_SWEEP_WIDTH); }},
    {"sw_nan_replaced", [](const program_folder& f) { return replaced_value(f, TOPSPIN, "SW", "nan", SFO1_TD, NOT_A_SWEEP_WIDTH); }},
    {"sw_inf_replaced", [](const program_folder& f) {
        // The parameter damaged here is SW_h instead of SW, and the warning must quote that name.
        return replaced_value(f, UXNMR, "SW_h", "inf", {"##$SFO1= 400", "##$TD= 16"}, NOT_A_SWEEP_WIDTH);
    }},
    {"sw_text_replaced", [](const program_folder& f) { return replaced_value(f, TOPSPIN, "SW", "wide", SFO1_TD, NOT_A_SWEEP_WIDTH); }},
    {"bytorda_nan", [](const program_folder& f) {
        return refused_import(f, TOPSPIN, {"##$BYTORDA= nan", "##$TD= 16"}, int_words(16),
                              "##$BYTORDA= nan in acqus / is not a byte order (0 little-endian, 1 big-endian)." + REFUSED);
    }},
    {"bytorda_text", [](const program_folder& f) {
        return refused_import(f, UXNMR, {"##$BYTORDA= big", "##$TD= 16"}, int_words(16),
                              "##$BYTORDA= big in acqus / is not a byte order (0 little-endian, 1 big-endian)." + REFUSED);
    }},
    {"dtypa_2_on_integer_data", [](const program_folder& f) {
        // 16 words of 4 bytes are 64 bytes, while 16 samples of 8 bytes would need 128. The size
        // of the file is what gives the claim away.
        return refused_import(f, TOPSPIN, {"##$DTYPA= 2", "##$TD= 16"}, int_words(16),
                              "##$DTYPA= 2 says 8-byte samples, but the data file / " + f.work("set/1/fid") +
                                  " / holds 64 bytes, as 16 words of 4 bytes would; / its samples are not 8-byte values." + REFUSED);
    }},
    {"header_length_0", [](const program_folder& f) { return header_length(f, 1, 0, INSIDE_THE_HEADER); }},
    {"header_length_minus_1", [](const program_folder& f) { return header_length(f, 1, -1, INSIDE_THE_HEADER); }},
    {"header_length_200", [](const program_folder& f) { return header_length(f, 1, 200, NOT_TO_ITS_DATA); }},
    {"type2_header_length_0", [](const program_folder& f) { return header_length(f, 2, 0, INSIDE_THE_HEADER); }},
    {"type2_header_length_minus_1", [](const program_folder& f) { return header_length(f, 2, -1, INSIDE_THE_HEADER); }},
    {"type2_header_length_200", [](const program_folder& f) { return header_length(f, 2, 200, INSIDE_THE_HEADER); }},
    {"doubled_ctrl_z", [](const program_folder& f) {
        // 128 floats are the 64 points claimed, so the count is right and the extra Ctrl-Z is the
        // one fault. Taken for data, it would shift each float by a byte, which the FT and the
        // save after it would carry on.
        plan p = read_native(f, type3("##$POINTS=64, 1, 1, 1", 128, 2), "Found a second ^Z in read_JCAMPDXB_header: / the data are read from the byte after it.");
        p.macro.push_back("FT,");
        p.macro.push_back("SA " + f.work("out.dat") + ",");
        p.may_change = {f.work("out.dat")};
        return p;
    }},
    {"points_smaller_than_data", [](const program_folder& f) {
        // 128 floats are 64 points or 512 bytes; 32 points use 256 of them, and 256 are left.
        return read_native(f, type3("##$POINTS=32, 1, 1, 1", 128), "holds 256 bytes more than the 32 points its header gives; / they were not read.");
    }},
    {"points_larger_than_data", [](const program_folder& f) {
        // A shortage of this size is filled with zeros and the count stays at 96, unlike the
        // recipes that claim 100000000 points, where the set is cut to what was read.
        return read_native(f, type3("##$POINTS=96, 1, 1, 1", 128), "holds 64 of the 96 points its header gives; / the rest read as zero.");
    }},
    {"em_nan", [](const program_folder& f) { return refused_value(f, "EM nan", "EM: \"nan\" is not a number"); }},
    {"em_inf", [](const program_folder& f) { return refused_value(f, "EM inf", "EM: inf is outside -3.40282e+38 to 3.40282e+38"); }},
    {"em_1e308", [](const program_folder& f) { return refused_value(f, "EM 1e308", "EM: 1e308 is outside -3.40282e+38 to 3.40282e+38"); }},
    {"gm_1e308_1e308", [](const program_folder& f) { return refused_value(f, "GM 1e308 1e308", "GM: 1e308 is outside -3.40282e+38 to 3.40282e+38"); }},
    {"pc_nan", [](const program_folder& f) { return refused_command(f, "PC nan", "PC nan", NOT_FINITE.c_str(), PC_USAGE); }},
    {"pc_1e308", [](const program_folder& f) { return refused_command(f, "PC 1e308", "PC 1e308", NOT_FINITE.c_str(), PC_USAGE); }},
    {"ft_of_data_near_the_float_maximum", [](const program_folder& f) {
        // Each value is finite as a float, but 1e37 x 256 = 2.56e39 lies beyond the float maximum
        // of about 3.4e38. The transform must refuse before it makes infinities.
        std::vector<std::complex<float>> points(256, {1e37f, -1e37f});
        const std::string input = f.work("huge.dat");
        f.put(input, native_file_builder(1, 256).slice(points).bytes());
        plan p;
        p.macro = {"GA " + input + ",", "FT,", "SA " + f.work("out.dat") + ","};
        p.messages = {"The data are too large to transform: their largest value, 1e+37, times the 256 points"};
        p.exit_status = 1;
        return p;
    }},
    {"ln_order_4096", [](const program_folder& f) {
        plan p = save_to(f, f.work("out.dat"), {"SET LNmdim 4096", "LN,"});
        p.messages = {"Points to use (ndim): 4096 / must be at most 512"};
        p.exit_status = 1;
        return p;
    }},
    // ---- Macro lines that would run nothing ----
    {"macro_line_without_its_comma", [](const program_folder& f) {
        plan p = save_to(f, f.work("out.dat"), {"PH 1e308 1e308"});
        p.messages = {"Line 4 ends its last command without a comma, so it would never be entered"};
        p.exit_status = 1;
        return p;
    }},
    {"question_in_a_loop_body", [](const program_folder& f) {
        plan p = save_to(f, f.work("out.dat"),
                         {"LOOP 2 1", "QUESTION", "Go on?", "YES_BUTTON CONTINUE", "END_QUESTION", "EM 1,"});
        p.messages = {"Line 5: a QUESTION block cannot stand in the body of a LOOP"};
        p.exit_status = 1;
        return p;
    }},
    {"multiply_abc", [](const program_folder& f) {
        return refused_value(f, "MULTIPLY abc", "MULTIPLY: \"abc\" is not a number");
    }},
    {"divide_0", [](const program_folder& f) {
        return refused_command(f, "DIVIDE 0", "DIVIDE 0", "Dividing by 0 would make the data infinite.", "  - USAGE:  DIVIDE <value>");
    }},
    {"sw_inf", [](const program_folder& f) {
        return refused_value(f, "SW inf", "W1 = inf Hz is not a legal value for 1st Dimension Sweep Width.");
    }},
    {"sw2_1e39", [](const program_folder& f) {
        // 1e39 is a finite double but too large for a float. The expected text starts after the
        // number, so the way it is printed does not matter.
        return refused_value(f, "SW2 1e39", "Hz is not a legal value for 2nd Dimension Sweep Width.");
    }},
    // A word a command does not take is refused with the command's own reason, and the run stops.
    {"sy_without_tilted", [](const program_folder& f) { return refused_value(f, "SY abc", "USAGE:  SY <tilted>"); }},
    {"ft_of_an_unknown_word", [](const program_folder& f) {
        return refused_value(f, "FT abc", "- USAGE: FT [Complex / Real / Hilbert / Inverse] [1D / 2D / 3D / 4D]");
    }},
    {"multiply_without_a_value", [](const program_folder& f) {
        return refused_value(f, "MULTIPLY", "- USAGE:  MULTIPLY <value>");
    }},
    {"acqorder_of_dimension_5", [](const program_folder& f) {
        return refused_value(f, "ACQORDER 5 1 2 3", "ACQORDER 5: each dimension must be 1 to 4.");
    }},
    {"contour_of_an_unknown_sign", [](const program_folder& f) {
        return refused_value(f, "CONTOUR abc", "Usage - contour <+ OR positive OR - OR negative OR 0 or b OR both>");
    }},
    {"enddoc_without_a_print_job", [](const program_folder& f) {
        return refused_value(f, "EndDoc", "No print job is open.");
    }},
    {"rd_beyond_the_points", [](const program_folder& f) {
        // The FID has 256 points, far fewer than the 99999 asked for.
        return refused_value(f, "RD 1D 99999", "Amount = 99999 is outside allowed range.");
    }},
    // ---- A print job left open by StartDoc ----
    {"startdoc_without_enddoc_then_xx", [](const program_folder& f) {
        // XX ends the run with the job still open. It must be closed in good order: status 0 and
        // the file kept.
        plan p = print_job_left_open(f, {"XX,"});
        const std::string printed = print_folder(f) + "/print-001.pdf";
        p.messages.push_back("printed to " + printed);
        p.exit_status = 0;
        p.check = [printed] { EXPECT_TRUE(fs::exists(printed)) << "the two pages printed are kept"; };
        return p;
    }},
    {"startdoc_without_enddoc_beyond_the_file_size_limit", [](const program_folder& f) {
        plan p = print_job_left_open(f, {});
        // A limit of 4000 bytes is less than the print needs, so closing the job at the end of the
        // macro fails and the run must report that in its status.
        p.options.file_size_limit = 4000;
        p.messages.push_back("Unable to print the page.");
        p.exit_status = 1;
        const std::string folder = print_folder(f);
        p.check = [folder] { EXPECT_FALSE(fs::exists(folder + "/print-001.pdf")) << "a cut print file is not kept"; };
        return p;
    }},
    // ---- Foreign pictures played at the page's pixels ----
    {"meta_object_of_200000_lines_printed", [](const program_folder& f) { return print_with_meta_object(f, metafile_of_lines(200000)); }},
    {"meta_object_of_a_shrunk_1024_bitmap_printed", [](const program_folder& f) { return print_with_meta_object(f, metafile_of_a_bitmap(1024)); }},
    {"meta_object_of_a_1024_bitmap_filling_its_picture_printed", [](const program_folder& f) {
        // Drawn over the full 1200 x 800, the bitmap is stretched in width and shrunk in height;
        // the recipe before it shrinks both ways.
        return print_with_meta_object(f, metafile_of_a_bitmap(1024, 1200, 800));
    }},
    // ---- Commands that cannot do their work in a batch run stop it, saying why ----
    {"ga_of_a_missing_file", [](const program_folder& f) { return read_missing(f, "GA"); }},
    {"gb_of_a_missing_file", [](const program_folder& f) { return read_missing(f, "GB"); }},
    {"lc_of_a_missing_file", [](const program_folder& f) { return read_missing(f, "LC"); }},
    {"points_to_average_dialog_unanswered", [](const program_folder& f) { return unanswered(f, "2A", "the dialog PTS2AVE"); }},
    {"export_file_chooser_unanswered", [](const program_folder& f) { return unanswered(f, "E1", "the save chooser"); }},
    {"dr_without_a_positive_time", [](const program_folder& f) {
        // The FID's D1 list is all zeros: there is nothing to fit.
        return refused_value(f, "DR", "All time values are zero or less.");
    }},
    {"import_of_an_unknown_option", [](const program_folder& f) {
        return refused_value(f, "Import -1", "Import -1: the only option is -type <format keyword>");
    }},
    {"import_type_without_its_keyword", [](const program_folder& f) {
        return refused_value(f, "IM -type", "Import -type: the format keyword is missing.");
    }},
    {"kavoini_of_a_missing_file", [](const program_folder& f) {
        return refused_value(f, "kavoini " + f.work("none.ini"),
                             "fault.mac:4: No configuration file found: " + f.work("none.ini"));
    }},
    {"histogram_of_a_missing_template", [](const program_folder& f) {
        return refused_value(f, "histogram " + f.work("none.txt"), "fault.mac:4: Error - Could not read histogram template file");
    }},
    // A command that gives up after a warning box fails with the box's text as its reason.
    {"b_plus_without_its_buffers", [](const program_folder& f) { return refused_value(f, "B+", "fault.mac:4: Buffer1 is empty"); }},
    {"import_of_a_missing_file", [](const program_folder& f) {
        // The box, and the translator's reason where the run says why it stopped.
        const std::string reason = "Unable to open file pointer for " + f.work("none.fid") + ".";
        // Two forms of one failure are expected: the box has a line break before the reason, while
        // the line that names the macro has a blank there.
        plan p = refused_value(f, "Import " + f.work("none.fid"), "Failed to import / " + reason);
        p.messages.push_back("fault.mac:4: Failed to import " + reason);
        return p;
    }},
    // ---- Messages that say why ----
    {"fid_without_acqus", [](const program_folder& f) {
        // A fid beside no parameter file at all is taken for a Varian fid, which needs procpar.
        plan p = refused_import(f, TOPSPIN, {"##$TD= 16"}, int_words(16),
                                "Failed to import / Unable to open file pointer for " + f.work("set/1/") + "procpar.");
        fs::remove(f.work("set/1/acqus"));
        return p;
    }},
    {"fid_beside_unreadable_acqus", [](const program_folder& f) {
        plan p = refused_import(f, TOPSPIN, {"##$TD= 16"}, int_words(16), "The acqus beside it cannot be read: Permission denied");
        // Takes all permissions away, the owner's included. The file is found but cannot be
        // opened, which must be told apart from a missing acqus.
        fs::permissions(f.work("set/1/acqus"), fs::perms::none);
        return p;
    }},
    {"varian_fid_cut_in_its_first_trace", [](const program_folder& f) {
        // 64 values are claimed and 8 are held. The short trace is completed with zeros and saved,
        // so the output is allowed.
        plan p = varian(f, varian_fid(1, 1, 64, 4, int_words(8)), "ends inside its first trace: the values missing read as zero.");
        p.may_change = {f.data("$v.fid")};
        return p;
    }},
    {"varian_values_of_3_bytes", [](const program_folder& f) {
        // Six words are 24 bytes, exactly 8 values of 3 bytes, so the size of a value is the one
        // thing wrong.
        return varian(f, varian_fid(1, 1, 8, 3, int_words(6)), "gives 3 bytes a value; only values of 2 and 4 bytes are known.");
    }},
    {"varian_fid_without_procpar", [](const program_folder& f) {
        // The last argument leaves procpar out, and the reason must name the missing file with its
        // path.
        return varian(f, varian_fid(1, 1, 8, 4, int_words(8)),
                      "Failed to import / Unable to open file pointer for " + f.work("v.fid/") + "procpar.", false);
    }},
    {"winnmr_spectrum_without_its_1i", [](const program_folder& f) {
        // work/w/lyso.1r is there, and its partner lyso.1i is not.
        return winnmr(f, "1r", "##$TDSIZE= 8\r\n", "Failed to import / Could not open lyso.1i");
    }},
    {"winnmr_sizes_that_lie", [](const program_folder& f) {
        // 2000000000 x 8 is 16 billion points, more than 32 bits can count, while the file holds
        // 16 words.
        return winnmr(f, "ser", "##$TDSIZE= 2000000000\r\n##$NE= 8\r\n",
                      "Data set too large: the sizes 2000000000 x 8 x 1 x 1 points do not fit a native data file.");
    }},
    {"missing_fid", [](const program_folder& f) {
        plan p = refused_import(f, TOPSPIN, {"##$TD= 16"}, "", "Unable to open file pointer for " + f.work("set/1/fid") + ". / No such file or directory");
        fs::remove(f.work("set/1/fid"));
        return p;
    }},
    {"unreadable_fid", [](const program_folder& f) {
        plan p = refused_import(f, TOPSPIN, {"##$TD= 16"}, int_words(16), "Unable to open file pointer for " + f.work("set/1/fid") + ". / Permission denied");
        fs::permissions(f.work("set/1/fid"), fs::perms::none);
        return p;
    }},
    {"looping_fid", [](const program_folder& f) {
        plan p = refused_import(f, TOPSPIN, {"##$TD= 16"}, "", "Unable to open file pointer for " + f.work("set/1/fid") + ". / Too many levels of symbolic links");
        fs::remove(f.work("set/1/fid"));
        // The link's target is its own name, so following it never ends and the system gives up
        // with this error. The regular file has to be removed first, or the link could not be
        // created.
        fs::create_symlink("fid", f.work("set/1/fid"));
        return p;
    }},
    {"fifo_fid", [](const program_folder& f) {
        plan p = refused_import(f, TOPSPIN, {"##$TD= 16"}, "", "Unable to open file pointer for " + f.work("set/1/fid") + ". / It is not a regular file.");
        // The named pipe made next has no writer. A plain open for reading would wait without end,
        // so the import must look at the kind of file first.
        fs::remove(f.work("set/1/fid"));
        ::mkfifo(f.work("set/1/fid").c_str(), 0666);
        return p;
    }},
    // ---- Saves that respect the target ----
    {"save_onto_a_folder", [](const program_folder& f) {
        fs::create_directory(f.work("folder"));
        // The target is the folder itself; nothing may be created in it and it may not be
        // replaced.
        plan p = save_to(f, f.work("folder"));
        p.messages = {unable_to_write(f.work("folder"), "Error Code 21 / Is a directory")};
        return p;
    }},
    {"save_over_a_read_only_file", [](const program_folder& f) {
        plan p = save_to(f, f.work("old.dat"));
        f.put(f.work("old.dat"), "keep me");
        // Done after the file is written, since its owner could not fill it once it is read-only.
        fs::permissions(f.work("old.dat"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        p.messages = {unable_to_write(f.work("old.dat"), "Error Code 13 / Permission denied")};
        return p;
    }},
    {"save_over_roots_file_in_a_closed_folder", [](const program_folder& f) {
        plan p = save_to(f, f.work("closed/old.dat"));
        f.put(f.work("closed/old.dat"), "keep me");
        // Both the folder and the file stay root's: the user can neither write the file nor put
        // another in its place.
        p.keep_root = {f.work("closed"), f.work("closed/old.dat")};
        p.messages = {unable_to_write(f.work("closed/old.dat"), "Error Code 13 / Permission denied")};
        return p;
    }, true},
    {"save_into_roots_writable_file_keeps_its_owner", [](const program_folder& f) {
        plan p = save_to(f, f.work("closed/shared.dat"));
        f.put(f.work("closed/shared.dat"), "old");
        // All permissions less the three execute bits is mode 0666: anyone may write this file,
        // while its folder stays closed. A save cannot create a new file beside it and rename
        // that, so it has to write into the file that is there.
        fs::permissions(f.work("closed/shared.dat"), fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
        p.keep_root = {f.work("closed"), f.work("closed/shared.dat")};
        p.may_change = {f.work("closed/shared.dat")};
        const std::string target = f.work("closed/shared.dat");
        p.check = [target] {
            struct stat st;
            ASSERT_EQ(::stat(target.c_str(), &st), 0);
            // A replaced file would belong to the user who ran the program, so owner 0 shows that
            // the same file was written.
            EXPECT_EQ(st.st_uid, 0u) << "the owner stays";
            EXPECT_EQ(st.st_mode & 0777, 0666u);
            EXPECT_GT(st.st_size, 1032) << "written";
        };
        return p;
    }, true},
    {"save_onto_a_device", [](const program_folder& f) {
        plan p = save_to(f, "/dev/null");
        p.messages = {unable_to_write("/dev/null", "It is not a regular file.")};
        // The device lies outside the recipe's folder, where the comparison of entries does not
        // look, so its kind is checked here.
        p.check = [] { EXPECT_TRUE(fs::is_character_file("/dev/null")); };
        return p;
    }},
    {"save_onto_a_fifo", [](const program_folder& f) {
        plan p = save_to(f, f.work("pipe"));
        ::mkfifo(f.work("pipe").c_str(), 0666);
        p.messages = {unable_to_write(f.work("pipe"), "It is not a regular file.")};
        return p;
    }},
    {"save_through_a_link", [](const program_folder& f) {
        plan p = save_to(f, f.work("link.dat"));
        f.put(f.work("real.dat"), "old");
        fs::create_symlink("real.dat", f.work("link.dat"));
        // Just the file behind the link may change. The link itself is not listed, so replacing it
        // with a regular file fails the recipe.
        p.may_change = {f.work("real.dat")};
        const std::string real = f.work("real.dat");
        p.check = [real] { EXPECT_GT(fs::file_size(real), 1032u); };
        return p;
    }},
    {"save_keeps_the_mode", [](const program_folder& f) {
        plan p = save_to(f, f.work("mode.dat"));
        f.put(f.work("mode.dat"), "old");
        // Mode 0640, which differs from what a newly created file usually gets; the check would
        // notice a file that was replaced without carrying its mode over.
        fs::permissions(f.work("mode.dat"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        p.may_change = {f.work("mode.dat")};
        const std::string target = f.work("mode.dat");
        p.check = [target] {
            EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
            EXPECT_GT(fs::file_size(target), 1032u);
        };
        return p;
    }},
    {"save_beyond_the_file_size_limit", [](const program_folder& f) {
        plan p = save_to(f, f.work("old.dat"));
        f.put(f.work("old.dat"), "previous contents");
        // Less than the 2048 bytes of the points alone, so the write breaks off inside the data.
        // work/old.dat is not in may_change: its previous contents must survive.
        p.options.file_size_limit = 1500;
        p.messages = {"Failed trying to save file / " + f.work("old.dat") + " / Disk Full ??? / File too large"};
        return p;
    }},
    {"print_beyond_the_file_size_limit", [](const program_folder& f) {
        f.put(f.work("fid.dat"), small_fid());
        plan p;
        p.macro = {"GA " + f.work("fid.dat") + ",", "PL,"};
        p.options.file_size_limit = 4000;  // the page needs more: the PDF is cut
        p.messages = {"Unable to print the page."};
        p.exit_status = 1;
        const std::string folder = print_folder(f);
        p.check = [folder] { EXPECT_FALSE(fs::exists(folder + "/print-001.pdf")) << "a cut print file is not kept"; };
        return p;
    }},
    {"stale_temporary_of_a_killed_save", [](const program_folder& f) {
        // The child ends at once and is waited for, which gives a process number that belongs to
        // no running process. _exit leaves the test's own buffers and exit handlers alone.
        const pid_t gone = ::fork();
        if (gone == 0) ::_exit(0);
        ::waitpid(gone, nullptr, 0);
        // The name ties the temporary to its target, out.dat, and to the process that wrote it;
        // the save of the same target below is what must clear it.
        const std::string stale = f.work(".out.dat.kavo-" + std::to_string(gone) + "-1.tmp");
        f.put(stale, "left by a run killed while it saved");
        plan p = save_to(f, f.work("out.dat"));
        // The stale file is listed because its removal counts as a change.
        p.may_change = {f.work("out.dat"), stale};
        p.check = [stale] { EXPECT_FALSE(fs::exists(stale)) << "cleared by the next save"; };
        return p;
    }},
    // ---- NO_FILE_OVERWRITE ----
    {"no_overwrite_import", [](const program_folder& f) {
        f.put(f.work("aspirin-1h/1/acqus"), acqus(TOPSPIN, {"##$TD= 16"}));
        f.put(f.work("aspirin-1h/1/fid"), int_words(16));
        // The name the import would write, made from the folder and the number below it. It exists
        // before the run and must keep its text.
        f.put(f.data("$aspirin-1h_1"), "an earlier import");
        plan p;
        p.macro = {"IM " + f.work("aspirin-1h/1/fid") + ","};
        p.messages = {"System configured to prevent Overwriting of existing files."};
        return p;
    }},
    {"no_overwrite_save", [](const program_folder& f) {
        plan p = save_to(f, f.work("old.dat"));
        f.put(f.work("old.dat"), "keep me");
        p.messages = {"System configured to prevent Overwriting of existing files."};
        return p;
    }},
    {"no_overwrite_tailer", [](const program_folder& f) {
        f.put(f.work("fid.dat"), small_fid());
        plan p;
        p.macro = {"GA " + f.work("fid.dat") + ",", "T+,"};
        p.messages = {"System configured to prevent Overwriting of existing files."};
        return p;
    }},
    {"no_overwrite_file_c", [](const program_folder& f) {
        f.put(f.work("fid.dat"), small_fid());
        f.put(f.work("c.dat"), "an earlier File C");
        plan p;
        p.macro = {"GA " + f.work("fid.dat") + ",", "SET FULLFILEC " + f.work("c.dat"), "SC,"};
        p.messages = {"System configured to prevent Overwriting of existing files."};
        return p;
    }},
    {"no_overwrite_file_c_appended", [](const program_folder& f) {
        f.put(f.work("fid.dat"), small_fid());
        // File C is a proper data file here, not a line of text, so that the append is refused by
        // the configuration and not for an unreadable file.
        f.put(f.work("c.dat"), small_fid());
        plan p;
        p.macro = {"GA " + f.work("fid.dat") + ",", "SET FULLFILEC " + f.work("c.dat"), "OC,"};
        p.messages = {"System configured to prevent Overwriting of existing files."};
        return p;
    }},
    {"no_overwrite_update_header", [](const program_folder& f) {
        f.put(f.work("fid.dat"), small_fid());
        plan p;
        p.macro = {"GA " + f.work("fid.dat") + ",", "UH,"};
        return p;  // refused without a word, as the command's design has it: File A stays as it was
    }},
    // ---- The other writers respect their target as SA does ----
    {"no_overwrite_ej", [](const program_folder& f) { return kept_by_the_configuration(export_over(f, "EJ,")); }},
    {"no_overwrite_e1", [](const program_folder& f) { return kept_by_the_configuration(export_over(f, "E1,")); }},
    {"no_overwrite_e5", [](const program_folder& f) { return kept_by_the_configuration(export_over(f, "E5,")); }},
    {"no_overwrite_e6", [](const program_folder& f) { return kept_by_the_configuration(export_over(f, "E6,")); }},
    {"no_overwrite_base64_encode", [](const program_folder& f) {
        plan p = export_over(f, "BASE64 -e " + f.work("fid.dat") + " " + f.work("old.txt") + ",");
        // Drops the commands that read the FID and set the export name: BASE64 is given both of
        // its files on its own line.
        p.macro = {p.macro.back()};
        return kept_by_the_configuration(p);
    }},
    {"no_overwrite_base64_decode", [](const program_folder& f) {
        f.put(f.work("in.b64"), "YWJj");
        plan p = export_over(f, "BASE64 -d " + f.work("in.b64") + " " + f.work("old.txt") + ",");
        p.macro = {p.macro.back()};
        return kept_by_the_configuration(p);
    }},
    {"ej_over_a_read_only_file", [](const program_folder& f) {
        return export_over_read_only(f, "EJ,", "Could not open File: " + f.work("old.txt") + " / Permission denied");
    }},
    {"e1_over_a_read_only_file", [](const program_folder& f) {
        return export_over_read_only(f, "E1,", "Could not open File: " + f.work("old.txt") + " / Permission denied");
    }},
    {"e6_over_a_read_only_file", [](const program_folder& f) {
        return export_over_read_only(f, "E6,", "Could not open File: " + f.work("old.txt") + " / Permission denied");
    }},
    {"base64_over_a_read_only_file", [](const program_folder& f) {
        plan p = export_over_read_only(f, "BASE64 -e " + f.work("fid.dat") + " " + f.work("old.txt") + ",",
                                       "Unable to open file / " + f.work("old.txt") + " / for writing! / Permission denied");
        p.macro = {p.macro.back()};
        return p;
    }},
    {"file_c_beyond_the_file_size_limit_keeps_the_old_file", [](const program_folder& f) {
        f.put(f.work("fid.dat"), small_fid());
        f.put(f.work("c.dat"), "previous contents");
        plan p;
        p.macro = {"GA " + f.work("fid.dat") + ",", "SET FULLFILEC " + f.work("c.dat"), "SC,"};
        // The limit is below the size of the FID's points, so the file cannot be completed;
        // work/c.dat must keep its old contents.
        p.options.file_size_limit = 1500;
        p.messages = {"Trouble writing header information to File C / " + f.work("c.dat") + " / File too large"};
        return p;
    }},
    {"ei_on_a_name_without_a_number", [](const program_folder& f) {
        f.put(f.work("fid.dat"), small_fid());
        f.put(f.work("old"), "keep me");
        plan p;
        // The E1 after EI is there to show that the macro stopped: if it ran, it would write over
        // work/old, which may not change.
        p.macro = {"GA " + f.work("fid.dat") + ",", "SET EXPORTFILE " + f.work("old"), "EI,", "E1,"};
        p.messages = {"The export file name / " + f.work("old") + " / has no number that can be stepped."};
        return p;  // the macro stops at EI: the E1 after it does not write over the last export
    }},
    {"print_with_every_print_file_name_taken", [](const program_folder& f) {
        const std::string folder = print_folder(f);
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all);
        // Fills the numbers 001 to 999, all that the three-digit name has. The folder is made
        // beforehand with the name print_folder() gives, so the run finds them all taken.
        for (int n = 1; n < 1000; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "/print-%03d.pdf", n);
            f.put(folder + name, "");
        }
        f.put(f.work("fid.dat"), small_fid());
        plan p;
        p.macro = {"GA " + f.work("fid.dat") + ",", "PL,"};
        p.messages = {"print-001.pdf to print-999.pdf all exist in " + folder + ": no print file name is free."};
        return p;
    }},
    {"e1_of_data_holding_nan", [](const program_folder& f) {
        const std::string input = data_holding_nan(f);
        plan p;
        p.macro = {"GA " + input + ",", "SET EXPORTFILE " + f.work("e.txt"), "E1,"};
        // The file named in the message must not appear: work/e.txt is not in may_change.
        p.messages = {"The data hold 2 points that are not finite numbers (NaN or infinite): / " + f.work("e.txt") +
                      " / was not written."};
        p.may_change = {input};
        return p;
    }},
    {"pp_pl_metafile_of_data_holding_nan", [](const program_folder& f) {
        const std::string input = data_holding_nan(f);
        plan p;
        p.macro = {"GA " + input + ",", "PP,", "PL,", "metafile,"};
        const std::string held = "The data hold 2 points that are not finite numbers (NaN or infinite): / ";
        // The same opening with three endings: the peak list, the plot and the metafile each give
        // their own warning, and here the commands go on instead of being refused.
        p.messages = {held + "the peak list made from them may be wrong.", held + "the plot drawn from them may be wrong.",
                      held + "the picture drawn from them may be wrong."};
        p.may_change = {input};
        return p;
    }},
    // ---- Imports whose counts lie far beyond their file ----
    {"ati_points_200000000_in_a_small_file", [](const program_folder& f) {
        f.put(f.work("big.ati"), ati_file(200000000));
        plan p;
        p.macro = {"IM " + f.work("big.ati") + ","};
        p.messages = {"The file holds 100 of the 200000000 points its header gives: / the data set keeps the 100 points read."};
        return cut_to_what_is_held(p, f.data("$big.ati"));
    }},
    {"varian_np_400000000_in_a_small_fid", [](const program_folder& f) {
        // 32000 words are 16000 points (128000 bytes) of the 200000000 claimed. At this distance
        // the set is cut rather than filled with zeros as in the recipe of 64 values.
        plan p = varian(f, varian_fid(1, 1, 400000000, 4, int_words(32000)),
                        "ends inside its first trace: the data set keeps the 16000 points read.");
        return cut_to_what_is_held(p, f.data("$v.fid"));
    }},
    {"winnmr_par_tdsize_536870910", [](const program_folder& f) {
        f.put(f.work("w/lyso.1R"), int_words(64));
        f.put(f.work("w/lyso.1I"), int_words(64));
        // TDSIZE counts single values: 536870910 / 2 = 268435455 points. The real and imaginary
        // files hold 64 words each, hence 64 points.
        f.put(f.work("w/lyso.PAR"), "TDSIZE I 536870910\r\nSF F 400\r\n");
        plan p;
        p.macro = {"IM " + f.work("w/lyso.1R") + ","};
        p.messages = {"The file holds 64 of the 268435455 points its header gives: / the data set keeps the 64 points read."};
        return cut_to_what_is_held(p, f.data("$lyso.1R"));
    }},
    {"jcamp_dup_count_beyond_npoints", [](const program_folder& f) {
        std::string text = "##TITLE= dup\r\n##JCAMP-DX= 4.24\r\n##DATA TYPE= NMR SPECTRUM\r\n##XUNITS= HZ\r\n"
                           "##YUNITS= ARBITRARY UNITS\r\n##.OBSERVE FREQUENCY= 400\r\n##FIRSTX= 4000\r\n##LASTX= 0\r\n"
                           "##NPOINTS= 16\r\n##XFACTOR= 1\r\n##YFACTOR= 1\r\n";
        for (int i = 0; i < 12; ++i) text += "$$ padding\r\n";
        // The table declares 16 points, and the repeat count in its one line goes far beyond them;
        // the expansion must stop at the declared number.
        f.put(f.work("dup.jdx"), text + "##XYDATA= (X++(Y..Y))\r\n4000 A0S150000000\r\n##END=\r\n");
        plan p;
        p.macro = {"IM " + f.work("dup.jdx") + ","};
        p.messages = {"takes the JCAMP data past the 16 points the file declares."};
        return p;
    }},
    // A file of a few hundred bytes that declares 200 million points and holds one DUP run of
    // them: its size bounds what the table may expand to, and it is refused at once.
    {"jcamp_dup_run_of_200000000_declared_in_263_bytes", [](const program_folder& f) {
        // The message quotes the size of the file, so the text must come to exactly 263 bytes, the
        // blanks at the end of the title included: 50 for this title line, 18 for the version
        // line, 102 for the sixteen comment lines and 93 for the rest. A change in any line has to
        // be made up elsewhere.
        std::string text = "##TITLE= a DUP run of 200 million points        \r\n##JCAMP-DX= 5.01\r\n";
        for (int k = 0; k < 16; ++k) text += "$$ " + std::to_string(k) + "\r\n";
        f.put(f.work("run.dx"), text + "##FIRSTX= 0\r\n##LASTX= 1\r\n##NPOINTS= 200000000\r\n"
                                       "##XYDATA= (X++(Y..Y))\r\n0A1S199999999\r\n##END=\r\n");
        plan p;
        p.macro = {"IM " + f.work("run.dx") + ","};
        p.messages = {"A DUP count takes the JCAMP data past 1048576 points, more than a file of 263 bytes can hold"};
        p.exit_status = 1;
        return p;
    }},
    {"omega_one_file_keyword_on_a_text_file", [](const program_folder& f) {
        f.put(f.work("notes.txt"), "some notes\nof no format\n");
        plan p;
        // Naming the format by keyword skips the search for a matching one, so this reader itself
        // must find that the text is not its own.
        p.macro = {"IM -type OMEGA_ONE_FILE " + f.work("notes.txt") + ","};
        p.messages = {"is no GE Omega one-file export: no block_size and groupnum lines open it."};
        p.exit_status = 1;
        return p;
    }},
    // ---- Arguments and settings at the ends of their range ----
    {"set_zof1pt_nan", [](const program_folder& f) {
        plan p = save_to(f, f.work("out.dat"), {"SET ZOF1PT nan", "PL,"});
        p.messages = {"SET ZOF1PT: \"nan\" is not a number"};
        return p;  // the SET line stops the run: nothing printed, nothing saved
    }},
    {"set_zof1pt_2147483647_then_print", [](const program_folder& f) {
        // Two offsets at the signed 32-bit maximum overflow as soon as anything is added to them.
        // No message is asked for: the recipe relies on the general checks, that the run exits by
        // itself, reports no "runtime error:" and saves no NaN.
        plan p = save_to(f, f.work("out.dat"), {"SET ZOF1PT 2147483647", "SET ZOF2PT 2147483647", "PL,"});
        p.may_change = {f.work("out.dat")};
        return p;
    }},
    {"set_zof1sl_1e300_then_2d", [](const program_folder& f) {
        // Both values are finite doubles far outside the range of a float. As above, the general
        // checks decide.
        plan p = save_to(f, f.work("out.dat"), {"SET ZOF1SL 1e300", "SET ZOF2SL -1e300", "2D,"});
        p.may_change = {f.work("out.dat")};
        return p;
    }},
    {"ip_levels_2147483647_in_the_configuration", [](const program_folder& f) {
        // Written before the run starts, since the configuration is read from the program's
        // folder. The run must complain of the number of levels and still save.
        f.put((f.root() / "prog" / "KAVO.INI").string(), "IP_LEVELS=2147483647\r\nIP_LEVEL_10=nan\r\n");
        plan p = save_to(f, f.work("out.dat"));
        p.messages = {"Requested incorrect number of color levels"};
        p.may_change = {f.work("out.dat")};
        return p;
    }},
    {"sleep_2147483647", [](const program_folder& f) {
        // The wait asked for is in milliseconds: nearly 25 days, against the hour that is allowed.
        plan p = save_to(f, f.work("out.dat"), {"Sleep 2147483647,"});
        p.messages = {"Sleep 2147483647: a wait of more than an hour (3600000 ms) is refused."};
        return p;
    }},
    {"pi_inf", [](const program_folder& f) {
        return refused_command(f, "PI inf", "PI inf", NOT_FINITE.c_str(), "  - USAGE:  PI   [-cosy]   [A Value]   [B Value]   [C Value]");
    }},
    // ---- The raw binary reader and the base64 coder ----
    {"see_reads_roots_read_only_file", [](const program_folder& f) {
        // Four floats are two complex points. The file stays root's and read-only, so a reader
        // that opened it for writing as well would fail.
        const float values[] = {1.5f, -2.0f, 3.0f, 4.0f};
        f.put(f.work("ro.bin"), std::string(reinterpret_cast<const char*>(values), sizeof values));
        fs::permissions(f.work("ro.bin"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        plan p;
        p.keep_root = {f.work("ro.bin")};
        p.macro = {"SEE 0 float complex little " + f.work("ro.bin") + ",", "SA " + f.work("out.dat") + ","};
        p.may_change = {f.work("out.dat")};
        const std::string out = f.work("out.dat");
        p.check = [out] { EXPECT_TRUE(fs::exists(out)) << "the two points read were saved"; };
        return p;
    }, true},
    {"see_skip_beyond_the_file", [](const program_folder& f) {
        // Eight bytes against a skip of 64: the start lies past the end, and no data may be taken
        // from there.
        f.put(f.work("eight.bin"), std::string(8, '\1'));
        plan p;
        p.macro = {"SEE 64 char real big " + f.work("eight.bin") + ","};
        p.messages = {"Bytes to skip (64) lie outside the file of 8 bytes: / " + f.work("eight.bin") + " / File not read."};
        return p;
    }},
    {"base64_text_cut_inside_a_group", [](const program_folder& f) {
        // Six characters: one full group of four and two left over, without the padding that would
        // complete them.
        f.put(f.work("cut.b64"), "Zm9vYm");
        plan p;
        p.macro = {"BASE64 -d " + f.work("cut.b64") + " " + f.work("out.bin") + ","};
        p.messages = {f.work("cut.b64") + " was not decoded: its base64 text ends inside a group of four characters. / " +
                      f.work("out.bin") + " was not written."};
        return p;
    }},
    {"spc_claims_more_points_than_it_holds", [](const program_folder& f) {
        // The 544 bytes are the 512 of the SPC main header and the 32 of the header of its one
        // trace; the data follow directly.
        std::string spc(544, '\0');
        spc[1] = 'K';
        spc[3] = '\x80';  // float ordinates
        const int32_t points = 1000000;
        // The claimed number of points goes in at byte 4. A million floats would need 4000000
        // bytes, and 16 are appended.
        std::memcpy(&spc[4], &points, 4);
        f.put(f.work("x.spc"), spc + std::string(16, '\1'));
        plan p;
        p.macro = {"IM " + f.work("x.spc") + ","};
        p.messages = {"The file is shorter than its header says. /  / Error in GALACTIC_data Module"};
        return p;
    }},
    {"gaml_numvalues_beyond_the_file", [](const program_folder& f) {
        // Both lists claim 2000000000 values of 4 bytes, 8 GB each. The first is empty, and the
        // second holds 8 base64 characters, enough for one value.
        f.put(f.work("x.gaml"),
              "<?xml version=\"1.0\"?>\n<GAML version=\"1.20\">\n<trace name=\"real\" technique=\"NMR\">\n"
              "<parameter name=\"NMREND\" label=\"e\" group=\"g\">NMREND</parameter>\n"
              "<Xdata label=\"x\" units=\"ppm\">\n<link/>\n"
              "<values byteorder=\"INTEL\" format=\"FLOAT32\" numvalues=\"2000000000\">\n</values>\n</Xdata>\n"
              "<Ydata label=\"r\" units=\"a\">\n<values byteorder=\"INTEL\" format=\"FLOAT32\" numvalues=\"2000000000\">"
              "AACAPw==\n</values>\n</Ydata>\n");
        plan p;
        p.macro = {"IM " + f.work("x.gaml") + ","};
        p.messages = {"Import refused."};
        return p;
    }},
};
// clang-format on

class HostileInputs : public ::testing::TestWithParam<recipe> {
   protected:
    // mkdtemp writes the final name into its argument, so the pattern has to be an array that can
    // be changed.
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/kf-XXXXXX";
        base_ = ::mkdtemp(pattern);
        // mkdtemp creates the folder with access for its owner alone. When root runs the test, the
        // program runs as another user, who must be able to pass through the folder to reach the
        // recipe's own.
        fs::permissions(base_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
    }
    static void TearDownTestSuite() {
        // With an error code given, a removal that fails does not throw out of the teardown.
        std::error_code ec;
        // Setting KAVO_KEEP_FAULTS to any value, even an empty one, keeps the folders for a look
        // at what a recipe left.
        if (!::getenv("KAVO_KEEP_FAULTS")) fs::remove_all(base_, ec);
        std::cout << "[ fault test ] " << recipes_run_ << " recipes ran in " << total_seconds_ << " s\n";
    }
    // Shared by all recipes of one test process; SetUpTestSuite fills it before the first of them,
    // and each recipe's folder is made inside it.
    static inline fs::path base_;
    static inline double total_seconds_ = 0;
    // Also numbers the folders r1, r2 and so on, so it goes up before the recipe is made.
    static inline int recipes_run_ = 0;
};

// Runs one recipe: make its folder and inputs, record the state, run the macro, then compare. The
// checks are EXPECTs, so one failing recipe reports all that went wrong with it at once.
TEST_P(HostileInputs, EachFaultIsSaidAndTouchesNothingButItsTarget) {
    const recipe& r = GetParam();
    // Tested before any folder is made.
    if (r.needs_root && ::geteuid() != 0) GTEST_SKIP() << "a file of another user can be made only by root";
    const std::string name = r.name;
    // The name decides the configuration: rfind at position 0 finds the text just when the name
    // begins with it.
    const bool no_overwrite = name.rfind("no_overwrite", 0) == 0;
    // Short folder names: a macro line holds at most 79 characters.
    const program_folder f(
        base_, "r" + std::to_string(++recipes_run_),
        no_overwrite ? std::vector<std::string>{"NO_FILE_OVERWRITE=TRUE"} : std::vector<std::string>{});
    plan p = r.make(f);
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    // Follows `make`, so that all the inputs exist when they are given to the user who runs the
    // program, except the entries that must stay root's.
    f.hand_over(p.keep_root);
    // Taken once the inputs are written and handed over, so that neither step is counted as the
    // run's doing.
    const fault_test::tree_state before = f.state();

    const fault_test::run_result run = f.run(p.macro, p.options);
    total_seconds_ += run.seconds;
    // Messages are searched in the one-line form, so an expected text may span the line breaks of
    // a box.
    const std::string printed = fault_test::one_line(run.stderr_text);
    EXPECT_TRUE(run.exited) << "ended by signal " << run.status << "\n" << run.stderr_text;
    // Most plans leave the status at -1, which skips this.
    if (p.exit_status >= 0) {
        EXPECT_EQ(run.status, p.exit_status) << run.stderr_text;
    }
    // The undefined behaviour sanitizer prints this text and by default lets the program go on, so
    // the exit status alone would not show it. In a build without the sanitizer this check has
    // nothing to find.
    EXPECT_EQ(printed.find("runtime error:"), std::string::npos) << "undefined behaviour:\n"
                                                                 << run.stderr_text;
    for (const std::string& message : p.messages)
        EXPECT_NE(printed.find(fault_test::one_line(message)), std::string::npos)
            << "missing: " << message << "\nprinted:\n"
            << run.stderr_text;

    std::vector<std::string> touched;
    // Collects each changed path the plan does not name. Comparing the whole list with an empty
    // one makes a failure print the paths themselves.
    for (const std::string& path : fault_test::changed_entries(before, f.state())) {
        bool allowed = false;
        for (const std::string& may : p.may_change) allowed = allowed || path == may;
        if (!allowed) touched.push_back(path);
    }
    EXPECT_EQ(touched, std::vector<std::string>{}) << "entries touched besides the target";
    // Searched even where an output is allowed: the save may have been right to happen and still
    // have stored a NaN. Inputs that hold one on purpose are kept outside these two folders.
    EXPECT_EQ(fault_test::files_with_nan(f.root() / "work"), std::vector<std::string>{});
    EXPECT_EQ(fault_test::files_with_nan(f.root() / "prog" / "DATA"), std::vector<std::string>{});
    // Last of the checks, while the files it looks at still exist.
    if (p.check) p.check();
    std::error_code ec;
    if (!::getenv("KAVO_KEEP_FAULTS")) fs::remove_all(f.root(), ec);
}

// Turns the table into one test for each row. The generated name is the recipe's own, so a single
// recipe can be chosen with a GoogleTest filter.
INSTANTIATE_TEST_SUITE_P(Recipes, HostileInputs, ::testing::ValuesIn(RECIPES),
                         [](const ::testing::TestParamInfo<recipe>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
