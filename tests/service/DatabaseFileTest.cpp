#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "ServiceTestSupport.h"
#include "service/ServiceStore.h"

namespace service {
namespace {

namespace fs = std::filesystem;

mode_t modeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// `--db PATH` set 0600 on PATH before checking it: a link's target changed, and so did a device
// (as root, `--db /dev/null` left /dev/null unwritable for everyone else; a pipe of our own
// stands for the device here).
TEST(DatabaseFile, OnlyARegularFileOrNoneIsOpenedAndNothingThereHasItsModeChanged) {
    servicetest::TempDir dir;
    std::ofstream(dir.file("target.db")) << "";
    ASSERT_EQ(chmod(dir.file("target.db").c_str(), 0644), 0);
    fs::create_symlink(dir.file("target.db"), dir.file("link.db"));
    ASSERT_EQ(mkfifo(dir.file("fifo.db").c_str(), 0666), 0);
    ASSERT_EQ(chmod(dir.file("fifo.db").c_str(), 0666), 0);
    fs::create_directory(dir.file("folder.db"));
    const struct {
        std::string path, kind, changedNot;
    } refused[] = {
        {dir.file("link.db"), "a symbolic link", dir.file("target.db")},
        {dir.file("fifo.db"), "a pipe", dir.file("fifo.db")},
        {dir.file("folder.db"), "a folder", dir.file("folder.db")},
    };
    for (const auto& c : refused) {
        const mode_t before = modeOf(c.changedNot);
        std::string error;
        EXPECT_FALSE(ServiceStore::open(c.path, error));
        EXPECT_EQ(error, "the database '" + c.path + "' is " + c.kind +
                             ", not a regular file: give the path of the file itself");
        EXPECT_EQ(modeOf(c.changedNot), before) << c.path;
    }
    EXPECT_EQ(fs::file_size(dir.file("target.db")), 0u);

    // An operator's file keeps the mode it has; a file made here is the owner's alone.
    std::string error;
    ASSERT_TRUE(ServiceStore::open(dir.file("target.db"), error)) << error;
    EXPECT_EQ(modeOf(dir.file("target.db")), 0644u);
    ASSERT_TRUE(ServiceStore::open(dir.file("new.db"), error)) << error;
    EXPECT_EQ(modeOf(dir.file("new.db")), 0600u);
}

}  // namespace
}  // namespace service
