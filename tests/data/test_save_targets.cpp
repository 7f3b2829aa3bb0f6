// A save does what a plain open for writing would do with its target, and never leaves a
// temporary behind: folders, FIFOs and loops of links are refused before anything is written,
// links are written through, other names of a file see the new contents, and temporaries that a
// killed run left are cleared by the next save of the same target.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/file.h"
#include "data/replacing_file.h"
#include "file_fixture.h"

namespace {

namespace fs = std::filesystem;
using kavo_test::FileTest;
using kavo_test::read_file_bytes;
using kavo_test::services;
using kavo_test::write_file_bytes;

class SaveTargets : public FileTest {
   protected:
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir())) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Saves a small data set to `name`; 1 or 0.
    int save(const std::string& name) {
        make_complex_arrayed(8, 2);
        return write_MD_file(nullptr, path(name).c_str());
    }
    static std::string unable(const std::string& target, const std::string& reason) {
        return "Unable to open file\n" + target + "\nfor writing!\n " + reason;
    }
};

TEST_F(SaveTargets, TargetsThatAreNoRegularFileAreRefusedUntouched) {
    fs::create_directory(path("folder"));
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_symlink("loop_b", path("loop_a"));
    fs::create_symlink("loop_a", path("loop_b"));
    struct Case {
        const char* name;
        std::string message;
    } cases[] = {
        {"folder", unable(path("folder"), "Error Code 21\nIs a directory")},
        {"fifo", unable(path("fifo"), "It is not a regular file.")},
        {"loop_a", unable(path("loop_a"), "Error Code 40\nToo many levels of symbolic links")},
        {"no/such/folder/x.dat",
         unable(path("no/such/folder/x.dat"), "Error Code 2\nNo such file or directory")},
    };
    const std::vector<std::string> before = entries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services().reset();
        EXPECT_EQ(save(c.name), 0);
        EXPECT_EQ(services().box_texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(entries(), before) << "nothing written beside the target";
    }
    EXPECT_TRUE(fs::is_fifo(path("fifo")));
    EXPECT_TRUE(fs::is_directory(path("folder")));
}

TEST_F(SaveTargets, LinksAreWrittenThroughAndOtherNamesSeeTheNewFile) {
    write_file_bytes(path("real.dat"), "old");
    fs::create_symlink("real.dat", path("link.dat"));
    fs::create_symlink("new.dat", path("dangling.dat"));
    write_file_bytes(path("first.dat"), "old");
    fs::create_hard_link(path("first.dat"), path("second.dat"));

    ASSERT_EQ(save("link.dat"), 1);
    EXPECT_TRUE(fs::is_symlink(path("link.dat"))) << "the link stays a link";
    EXPECT_GT(fs::file_size(path("real.dat")), 1032u) << "the file it names holds the data set";

    ASSERT_EQ(save("dangling.dat"), 1);
    EXPECT_TRUE(fs::is_symlink(path("dangling.dat")));
    EXPECT_EQ(read_file_bytes(path("new.dat")), read_file_bytes(path("real.dat")));

    ASSERT_EQ(save("second.dat"), 1);
    EXPECT_EQ(read_file_bytes(path("first.dat")), read_file_bytes(path("real.dat")))
        << "written into the file, so its other name sees it";
    EXPECT_TRUE(services().boxes.empty());
}

// A run killed while it saved leaves its temporary; the next save of that target clears it, and
// leaves the temporaries of running processes and of other targets alone.
TEST_F(SaveTargets, StaleTemporariesOfTheTargetAreCleared) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child), alive = std::to_string(getppid());
    write_file_bytes(path(".x.dat.kavo-" + dead + "-1.tmp"), "stale");
    write_file_bytes(path(".x.dat.kavo-" + alive + "-1.tmp"), "in use");
    write_file_bytes(path(".y.dat.kavo-" + dead + "-1.tmp"), "another target's");
    ASSERT_EQ(save("x.dat"), 1);
    EXPECT_EQ(entries(), (std::vector<std::string>{".x.dat.kavo-" + alive + "-1.tmp",
                                                   ".y.dat.kavo-" + dead + "-1.tmp", "x.dat"}));
}

TEST_F(SaveTargets, RefusalsAreNamedBeforeWriting) {
    EXPECT_EQ(write_target_refusal(path("new.dat").c_str()), 0);
    fs::create_directory(path("folder"));
    EXPECT_EQ(write_target_refusal(path("folder").c_str()), EISDIR);
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    EXPECT_EQ(write_target_refusal(path("fifo").c_str()), TARGET_NOT_REGULAR);
    EXPECT_EQ(write_target_refusal("/dev/null"), TARGET_NOT_REGULAR);
    EXPECT_EQ(refusal_text(TARGET_NOT_REGULAR), "It is not a regular file.");
}

}  // namespace

// Files larger than the stream's buffer, with a header rewritten at the end as the native writers
// do, arrive whole. A durable file is flushed to the disk (counted, so the flushes can be told
// apart from the writing) once when renamed into place, and twice when copied into a file that
// has other names (the copy and then the file); a scratch file never.
TEST_F(SaveTargets, LargeFilesArriveWholeAndOnlyDurableOnesAreFlushed) {
    struct Case {
        const char* name;
        bool durable, other_name;
        size_t bytes;
        int64_t flushes;
    } cases[] = {
        {"durable.dat", true, false, 600000, 1},
        {"scratch.dat", false, false, 600000, 0},
        {"linked.dat", true, true, 300001, 2},
        {"small.dat", true, false, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.other_name) {
            write_file_bytes(path(c.name), "old");
            fs::create_hard_link(path(c.name), path(std::string("other.") + c.name));
        }
        std::string want(c.bytes, '\0');
        for (size_t i = 0; i < want.size(); ++i) want[i] = static_cast<char>('a' + i % 23);
        const durable_flush_totals before = durable_flushes();
        replacing_file file(path(c.name).c_str(), c.durable);
        std::FILE* out = file.open();
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(std::fwrite("????", 1, 4, out), 4u);
        ASSERT_EQ(std::fwrite(want.data() + 4, 1, want.size() - 4, out), want.size() - 4);
        ASSERT_EQ(std::fseek(out, 0, SEEK_SET), 0);
        ASSERT_EQ(std::fwrite(want.data(), 1, 4, out), 4u);
        ASSERT_EQ(file.commit(), 1);
        EXPECT_EQ(read_file_bytes(path(c.name)), want);
        if (c.other_name) {
            EXPECT_EQ(read_file_bytes(path(std::string("other.") + c.name)), want);
        }
        EXPECT_EQ(durable_flushes().flushes - before.flushes, c.flushes);
    }
}

// A finished file of the program's own taken as the output: on the same file system it is moved
// in (no copy: the source is gone, its inode is the target's) with the mode the target had, and
// flushed; a file the target shares with another name is written into, the source copied and kept;
// an existing target is replaced whole.
TEST_F(SaveTargets, AFinishedFileIsMovedInWhereItCanBeElseCopied) {
    struct Case {
        const char* name;
        bool old_target, other_name, moved;
    } cases[] = {
        {"new.dat", false, false, true},
        {"existing.dat", true, false, true},
        {"linked.dat", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = path(c.name), source = path(std::string("made.") + c.name);
        const std::string want(70000, 'k');
        write_file_bytes(source, want);
        if (c.old_target) {
            write_file_bytes(target, "old");
            ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
        }
        if (c.other_name) fs::create_hard_link(target, path(std::string("other.") + c.name));
        struct stat made {};
        ASSERT_EQ(::stat(source.c_str(), &made), 0);
        const durable_flush_totals before = durable_flushes();
        replacing_file file(target.c_str());
        ASSERT_NE(file.open(), nullptr);
        bool moved = !c.moved;
        ASSERT_TRUE(file.take_file(source.c_str(), &moved));
        // Until it takes the target's place, the file taken is the one temporary beside the
        // target: the empty one it stood for is gone.
        const std::string mark = "." + std::string(c.name) + ".kavo-";
        const std::vector<std::string> names = entries();
        EXPECT_EQ(std::count_if(names.begin(), names.end(),
                                [&](const std::string& e) { return e.rfind(mark, 0) == 0; }),
                  1);
        ASSERT_EQ(file.commit(), 1);
        EXPECT_EQ(moved, c.moved);
        EXPECT_EQ(read_file_bytes(target), want);
        EXPECT_EQ(fs::exists(source), !c.moved);
        struct stat kept {};
        ASSERT_EQ(::stat(target.c_str(), &kept), 0);
        EXPECT_EQ(kept.st_ino == made.st_ino, c.moved);
        if (c.old_target) {
            EXPECT_EQ(kept.st_mode & 07777, 0640u);
        }
        if (c.other_name) {
            EXPECT_EQ(read_file_bytes(path(std::string("other.") + c.name)), want);
        }
        EXPECT_EQ(durable_flushes().flushes - before.flushes, c.other_name ? 2 : 1);
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"existing.dat", "linked.dat", "made.linked.dat", "new.dat",
                                                   "other.linked.dat"}));
}
