/*
 * Checks how files are found, read, replaced and tidied up, working on real files in a temporary
 * directory. Lookups go through the search paths of the one shared FileUtils, so the fixture puts
 * those back after each test and also clears the hook that interrupts a write before its rename.
 * The writable path is shared as well, but is restored by the one test that changes it. Atomic
 * writes are judged by their result, by the content of the target and by which directory entries
 * remain. Reads that might block run on a helper thread with a time limit.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>

#include "ResourceTestSupport.h"
#include "engine/resource/FileUtils.h"

namespace engine {
namespace {

// Keeps changes to the shared FileUtils from leaking between tests. A leftover hook that returns
// false would make later atomic writes fail, and leftover search paths would point into another
// test's directory.
class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override { _savedPaths = files().getSearchPaths(); }
    void TearDown() override {
        files().setSearchPaths(_savedPaths);
        FileUtils::setBeforeRenameHookForTesting({});
    }
    static FileUtils& files() { return FileUtils::shared(); }

    test::TempDir dir;

  private:
    std::vector<std::string> _savedPaths;
};

TEST_F(FileUtilsTest, FirstSearchPathHoldingTheFileWins) {
    dir.write("high/only-high.txt", "H");
    dir.write("high/both.txt", "high");
    dir.write("low/both.txt", "low");
    dir.write("low/sub/only-low.txt", "L");
    files().setSearchPaths({dir.file("low"), dir.file("high")});
    // Even with `front` set, a path already in the list keeps its place, which is why both.txt
    // still comes from "low" below.
    files().addSearchPath(dir.file("high"), /*front=*/true);  // already present: moves nothing
    // A directory that does not exist is accepted and put first; lookups simply go on to the next
    // path. Stored paths end with a slash, whether or not one was given.
    files().addSearchPath(dir.file("missing"), /*front=*/true);

    ASSERT_EQ(files().getSearchPaths().size(), 3u);
    EXPECT_EQ(files().getSearchPaths().front(), dir.file("missing") + "/");
    EXPECT_EQ(files().getStringFromFile("both.txt"), "low");
    EXPECT_EQ(files().fullPathForFilename("only-high.txt"), dir.file("high") + "/only-high.txt");
    EXPECT_EQ(files().getStringFromFile("sub/only-low.txt"), "L");

    // Same name, opposite order: an answer remembered from the first order would still say "low".
    files().setSearchPaths({dir.file("high"), dir.file("low")});
    EXPECT_EQ(files().getStringFromFile("both.txt"), "high");
}

TEST_F(FileUtilsTest, MissingNamesAndDirectoriesResolveToNothing) {
    dir.write("a/file.txt", "x");
    files().setSearchPaths({dir.path()});
    EXPECT_EQ(files().fullPathForFilename("nope.txt"), "");
    EXPECT_EQ(files().fullPathForFilename("a"), "");  // a directory is no file
    EXPECT_EQ(files().fullPathForFilename(""), "");
    EXPECT_FALSE(files().isFileExist("a/nope.txt"));
    // readFile tells a missing file from an empty one through nullopt; getStringFromFile gives an
    // empty string for both.
    EXPECT_EQ(files().readFile("nope.txt"), std::nullopt);
    EXPECT_EQ(files().getStringFromFile("nope.txt"), "");

    const std::string absolute = dir.file("a/file.txt");
    // An absolute name is found without help from the search paths, but the file must still exist.
    files().setSearchPaths({dir.file("elsewhere")});
    EXPECT_EQ(files().fullPathForFilename(absolute), absolute);
    EXPECT_EQ(files().fullPathForFilename(dir.file("a/gone.txt")), "");
}

TEST_F(FileUtilsTest, ReadFileKeepsBinaryBytes) {
    // The length is given because construction from a plain literal would stop at the zero byte.
    // Carriage return, newline and 0xff must come back unchanged too.
    const std::string bytes("a\0b\r\n\xff", 6);
    dir.write("blob.bin", bytes);
    files().setSearchPaths({dir.path()});
    EXPECT_EQ(files().readFile("blob.bin"), bytes);
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndEndsWithSlash) {
    // The fixture does not save this path, so it is put back by hand at the end. The checks
    // between are EXPECTs, since an ASSERT that failed would return before the restore.
    const std::string saved = files().getWritablePath();
    files().setWritablePath(dir.file("data/nested"));
    EXPECT_EQ(files().getWritablePath(), dir.file("data/nested") + "/");
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("data/nested")));
    files().setWritablePath(saved);
}

TEST_F(FileUtilsTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    const std::string target = dir.write("save.txt", "old");
    ASSERT_TRUE(files().writeFileAtomically(target, std::string("new\0content", 11)));
    EXPECT_EQ(test::readAll(target), std::string("new\0content", 11));
    // The temporary file lives beside the target while writing, so a leftover would show up as a
    // second entry.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"save.txt"});
    EXPECT_TRUE(files().writeFileAtomically(dir.file("fresh.txt"), ""));
    EXPECT_EQ(test::readAll(dir.file("fresh.txt")), "");
}

TEST_F(FileUtilsTest, AtomicWriteKeepsTheModeOfTheFileItReplaces) {
    namespace fs = std::filesystem;
    const std::string kept = dir.write("private.txt", "old");
    // Owner-only access, which a replacement must not widen: the new content arrives in another
    // file, whose mode has to be matched to the old one.
    fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(files().writeFileAtomically(kept, "new"));
    EXPECT_EQ(fs::status(kept).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(files().writeFileAtomically(dir.file("fresh.txt"), "new"));
    // With nothing to take the mode from, a new file is expected to get 0644.
    EXPECT_EQ(fs::status(dir.file("fresh.txt")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(FileUtilsTest, DeathBeforeRenameKeepsTheOldFile) {
    const std::string target = dir.write("save.txt", "old");
    // Returning false stops the write after the temporary is written and before it is renamed, and
    // skips the removal of the temporary, as if the process had died there.
    FileUtils::setBeforeRenameHookForTesting([] { return false; });
    EXPECT_FALSE(files().writeFileAtomically(target, "new"));
    EXPECT_EQ(test::readAll(target), "old");
    EXPECT_EQ(dir.entries().size(), 2u);  // the temporary the "dead" process left behind

    // Returning true lets the rename go ahead. The leftover of the earlier attempt does not get in
    // the way of a new write.
    FileUtils::setBeforeRenameHookForTesting([] { return true; });
    EXPECT_TRUE(files().writeFileAtomically(target, "newer"));
    EXPECT_EQ(test::readAll(target), "newer");
}

TEST_F(FileUtilsTest, OnlyTheTemporariesOfDeadWritesAreCleanedUp) {
    const std::string target = dir.write("save.txt", "old");
    FileUtils::setBeforeRenameHookForTesting([] { return false; });
    ASSERT_FALSE(files().writeFileAtomically(target, "never renamed in"));
    FileUtils::setBeforeRenameHookForTesting({});
    // The target itself, and names that only look like a temporary.
    const std::vector<std::string> kept = {
        "save.txt",
        ".save.txt.tmp-",
        ".save.txt.tmp-abc",
        ".save.txt.tmp-ab_def",
        "save.txt.tmp-abcdef",
        ".tmp-abcdef",
        ".save.txt.tmp-abcdef.bak",
        "notes.tmp-abcdef",
    };
    // A temporary is a dot, the target's name, ".tmp-" and exactly six letters or digits. Each
    // name here breaks one part of that: suffix absent, too short or with an underscore, no
    // leading dot, no target name, or more text after the suffix. "save.txt" is skipped so that
    // its content "old" can be checked at the end.
    for (const std::string& name : kept) {
        if (name != "save.txt") dir.write(name, "someone's file");
    }
    dir.write(".other.tmp-Zz09Aa", "another dead write");
    std::filesystem::create_directory(dir.file(".dir.tmp-abcdef"));  // not a file: left alone

    test::LogCapture logs;
    // Two: the temporary of the interrupted write above and ".other.tmp-Zz09Aa".
    EXPECT_EQ(FileUtils::removeLeftoverTemporaries(dir.path()), 2);
    EXPECT_TRUE(logs.contains("removed 2 unfinished write(s)"));
    std::vector<std::string> left = dir.entries();
    // Directory entries come in no particular order, so both lists are sorted before comparing.
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = kept;
    expected.push_back(".dir.tmp-abcdef");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(test::readAll(target), "old");
    EXPECT_EQ(FileUtils::removeLeftoverTemporaries(dir.file("missing")), 0);
}

TEST_F(FileUtilsTest, FailedWriteLogsTheReasonAndTouchesNothing) {
    test::LogCapture logs;
    EXPECT_FALSE(files().writeFileAtomically(dir.file("no/such/dir/file.txt"), "x"));
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_NE(logs.lines[0].find("No such file or directory"), std::string::npos) << logs.lines[0];

    std::filesystem::create_directory(dir.file("target-is-dir"));
    // Here the temporary can be created, but a file cannot be renamed over a directory, so the
    // failure comes at the last step and the cleanup has to follow it.
    EXPECT_FALSE(files().writeFileAtomically(dir.file("target-is-dir"), "x"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("target-is-dir")));
    EXPECT_EQ(dir.entries().size(), 1u);  // the failed temporary was removed
}

// On a helper thread, so that a read that blocks fails the test instead of hanging it.
std::optional<std::string> readPromptly(const std::string& path, size_t maxBytes) {
    // The async policy is needed: a deferred task would run inside get(), on this thread and
    // without a time limit. Capturing by reference is sound because get() below waits for the task
    // before `path` and `maxBytes` go away.
    auto reading = std::async(std::launch::async, [&] { return FileUtils::readFileAtPath(path, maxBytes); });
    if (reading.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
        ADD_FAILURE() << "reading " << path << " blocked";
        ::close(::open(path.c_str(), O_WRONLY | O_NONBLOCK));  // a writer that comes and goes frees a FIFO's reader
    }
    // Waits for the helper even after a timeout, which is why a reader stuck on a FIFO has to be
    // released first.
    return reading.get();
}

TEST_F(FileUtilsTest, OnlyRegularFilesWithinTheCapAreReadAndEveryRefusalIsOneLineAtOnce) {
    constexpr size_t cap = 4096;
    dir.write("fits.txt", std::string(cap, 'x'));
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    // The refusal must name what the link points to, not the link. /dev/zero has no end, so its
    // content cannot tell a reader when to stop.
    std::filesystem::create_symlink("/dev/zero", dir.file("zero-link"));
    std::filesystem::create_directory(dir.file("folder"));
    {
        // The unnamed stream creates an empty file and closes it at once; resizing then stretches
        // it to 4097 bytes, one over the cap.
        std::ofstream(dir.file("sparse"));
        std::filesystem::resize_file(dir.file("sparse"), cap + 1);  // no block written
    }
    struct Case {
        const char* name;
        bool read;
        const char* why;  // in the log line; nullptr: no line
    };
    const std::vector<Case> cases = {
        {"fits.txt", true, nullptr},
        {"missing.txt", false, nullptr},
        {"fifo", false, "a FIFO, not a regular file"},
        {"zero-link", false, "a character device, not a regular file"},
        {"folder", false, "a directory, not a regular file"},
        {"sparse", false, "4097 bytes, more than the 4096 allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture logs;
        const auto started = std::chrono::steady_clock::now();
        const std::optional<std::string> bytes = readPromptly(dir.file(c.name), cap);
        // Tighter than the five seconds in readPromptly: a refusal has to come at once, not after
        // a wait.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
        EXPECT_EQ(bytes.has_value(), c.read);
        // A missing file is an ordinary answer and logs nothing, unlike the refusals.
        if (!c.why) {
            EXPECT_TRUE(logs.lines.empty()) << logs.lines[0];
            continue;
        }
        ASSERT_EQ(logs.lines.size(), 1u);
        EXPECT_EQ(logs.lines[0], "cannot read " + dir.file(c.name) + ": " + c.why);
    }
    // The cap is inclusive: the same file is read once 4097 bytes are allowed, just as fits.txt
    // passes at exactly 4096.
    EXPECT_EQ(files().readFile(dir.file("sparse"), cap + 1)->size(), cap + 1);
}

}  // namespace
}  // namespace engine
