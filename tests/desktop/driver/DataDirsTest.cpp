/*
 * Checks how the desktop driver chooses its data directory, config file and resource root, and how
 * it creates the directories. The choosing functions take the environment as a lookup function, so
 * the tests pass a map instead of changing the process's own variables. Tests of installed
 * resources share a fixture that builds a real tree under the temporary directory, since links and
 * file types matter there. The creation test reads modes back from disk and captures log lines
 * through a replaced sink.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "desktop/driver/DataDirs.h"
#include "desktop/host/DataFiles.h"
#include "engine/core/Log.h"

namespace driver {
namespace {

namespace fs = std::filesystem;

EnvLookup fakeEnv(std::map<std::string, std::string> values) {
    // The map is captured by copy, so the lookup stays usable after the argument is gone. An
    // absent name gives nullopt while an empty value comes back as an empty string, which lets the
    // tests tell unset from set but empty.
    return [values](const char* name) -> std::optional<std::string> {
        auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}

TEST(DataDirs, WhereDataAndConfigLive) {
    struct Case {
        const char* what;
        std::string option;
        std::map<std::string, std::string> env;
        std::string dataDir, configFile;
    };
    const std::vector<Case> cases = {
        {"--data-dir holds the config too",
         "/tmp/run/",
         {{"HOME", "/home/p"}, {"XDG_CONFIG_HOME", "/cfg"}},
         "/tmp/run",
         "/tmp/run/config.json"},
        {"XDG directories",
         "",
         {{"HOME", "/home/p"}, {"XDG_DATA_HOME", "/xd"}, {"XDG_CONFIG_HOME", "/xc/"}},
         "/xd/ovivolley",
         "/xc/ovivolley/config.json"},
        {"home fallbacks",
         "",
         {{"HOME", "/home/p"}},
         "/home/p/.local/share/ovivolley",
         "/home/p/.config/ovivolley/config.json"},
        {"relative XDG values are ignored",
         "",
         {{"HOME", "/home/p"}, {"XDG_DATA_HOME", "rel"}, {"XDG_CONFIG_HOME", ""}},
         "/home/p/.local/share/ovivolley",
         "/home/p/.config/ovivolley/config.json"},
        {"XDG alone is enough",
         "",
         {{"XDG_DATA_HOME", "/xd"}, {"XDG_CONFIG_HOME", "/xc"}},
         "/xd/ovivolley",
         "/xc/ovivolley/config.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<DataDirs> dirs = resolveDataDirs(c.option, fakeEnv(c.env));
        // Stops the test before an empty optional is dereferenced below.
        ASSERT_TRUE(dirs);
        EXPECT_EQ(dirs->dataDir, c.dataDir);
        EXPECT_EQ(dirs->configFile, c.configFile);
    }
}

TEST(DataDirs, NoHomeAndNoXdgIsAnErrorNotARelativePath) {
    EXPECT_FALSE(resolveDataDirs("", fakeEnv({})));
    // An absolute XDG_DATA_HOME settles only the data directory; the config file still needs
    // XDG_CONFIG_HOME or an absolute HOME, so the whole lookup fails.
    EXPECT_FALSE(resolveDataDirs("", fakeEnv({{"HOME", "relative"}, {"XDG_DATA_HOME", "/xd"}})));
}

TEST(DataDirs, ARelativeDataDirBecomesAbsolute) {
    // The result depends on the working directory, so only its leading slash and its last five
    // characters are checked.
    const std::optional<DataDirs> dirs = resolveDataDirs("run/../data", fakeEnv({}));
    ASSERT_TRUE(dirs);
    EXPECT_EQ(dirs->dataDir.front(), '/');
    EXPECT_EQ(dirs->dataDir.substr(dirs->dataDir.size() - 5), "/data");
}

TEST(DataDirs, ResourceRootPrecedence) {
    EXPECT_EQ(resolveResourceRoot("/opt", fakeEnv({{"OVIVOLLEY_RESOURCES", "/env"}}), "/built"), "/opt");
    EXPECT_EQ(resolveResourceRoot("", fakeEnv({{"OVIVOLLEY_RESOURCES", "/env"}}), "/built"), "/env");
    // A variable set to nothing counts as unset, so the built-in path wins.
    EXPECT_EQ(resolveResourceRoot("", fakeEnv({{"OVIVOLLEY_RESOURCES", ""}}), "/built"), "/built");
}

// A scratch folder laid out as an installed prefix, a build tree beside it and a link to the
// installed program from elsewhere, as a user's ~/bin might hold.
class InstalledLayout : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's tree.
        root = fs::path(::testing::TempDir()) / ("ovivolley-layout-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "prefix/bin");
        fs::create_directories(root / "prefix/share/ovivolley/allImages");
        fs::create_directories(root / "build/desktop");
        fs::create_directories(root / "odd/bin");
        fs::create_directories(root / "odd/share");
        fs::create_directories(root / "links");
        for (const char* program : {"prefix/bin/ovivolley", "build/desktop/ovivolley", "odd/bin/ovivolley"})
            std::ofstream(root / program) << "#!/bin/sh\n";
        // A regular file takes the place of the resource folder, so a check for mere existence
        // would wrongly accept this prefix.
        std::ofstream(root / "odd/share/ovivolley") << "a file, not the resources";
        fs::create_symlink(root / "prefix/bin/ovivolley", root / "links/ovivolley");
    }
    void TearDown() override { fs::remove_all(root); }

    std::string at(const char* relative) const { return (root / relative).string(); }

    fs::path root;
};

TEST_F(InstalledLayout, ResourcesBesideTheProgramAreFoundThroughLinks) {
    const std::string installed = at("prefix/share/ovivolley");
    EXPECT_EQ(installedResourceRoot(at("prefix/bin/ovivolley")), installed);
    // Without following the link, the search would start from links/ and look for share/ovivolley
    // directly under the root, where there is none.
    EXPECT_EQ(installedResourceRoot(at("links/ovivolley")), installed);
    EXPECT_EQ(installedResourceRoot(at("prefix/bin/../bin/ovivolley")), installed);
}

TEST_F(InstalledLayout, NoInstalledResourcesWithoutTheirFolder) {
    EXPECT_EQ(installedResourceRoot(at("build/desktop/ovivolley")), std::nullopt) << "a build tree";
    EXPECT_EQ(installedResourceRoot(at("odd/bin/ovivolley")), std::nullopt) << "share/ovivolley is a file";
    // The resource folder of this prefix does exist; the result is empty because the program
    // itself does not.
    EXPECT_EQ(installedResourceRoot(at("prefix/bin/missing")), std::nullopt);
    EXPECT_EQ(installedResourceRoot(""), std::nullopt);
}

TEST_F(InstalledLayout, OptionAndEnvironmentComeBeforeTheInstallAndTheBuildAfter) {
    const std::string program = at("prefix/bin/ovivolley");
    const auto env = fakeEnv({{"OVIVOLLEY_RESOURCES", "/env"}});
    EXPECT_EQ(resolveResourceRoot("/opt", env, "/built", program), "/opt");
    EXPECT_EQ(resolveResourceRoot("", env, "/built", program), "/env");
    EXPECT_EQ(resolveResourceRoot("", fakeEnv({}), "/built", program), at("prefix/share/ovivolley"));
    // No share/ovivolley stands beside this program's folder, so the search falls through to the
    // built-in path.
    EXPECT_EQ(resolveResourceRoot("", fakeEnv({}), "/built", at("build/desktop/ovivolley")), "/built");
    EXPECT_EQ(resolveResourceRoot("", fakeEnv({}), "/built", ""), "/built");
}

TEST(DataDirs, TheRunningProgramIsKnown) {
    const std::string self = runningExecutable();
    ASSERT_FALSE(self.empty());
    EXPECT_EQ(self.front(), '/');
    EXPECT_TRUE(fs::is_regular_file(self)) << self;
}

mode_t modeOf(const std::string& path) {
    struct stat status {};
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void. After a failed
    // stat the zeroed status gives mode 0.
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    // Drops the file type but keeps the sticky bit: masking with 0777 would turn 01777 into 0777
    // and hide its loss.
    return status.st_mode & 07777;
}

// `--data-dir DIR` set an existing DIR to 0700: a shared /tmp-like folder lost its sticky bit
// and every other user's access. A folder made here is private; one already there is the user's.
TEST(DataDirs, AnExistingDataDirKeepsItsModeWithAWarningAndANewOneIsPrivate) {
    const fs::path root =
        fs::path(::testing::TempDir()) / ("ovivolley-datadirs-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const std::string shared = (root / "shared").string(), fresh = (root / "new" / "data").string();
    fs::create_directories(shared);
    // Set explicitly because the umask limits the mode of a newly created directory, but not
    // chmod.
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });

    std::string error;
    EXPECT_TRUE(createDataDirs({shared, shared + "/config.json"}, error)) << error;
    EXPECT_TRUE(desktop::ensurePrivateDirectory(shared));  // as the desktop host does at its start
    EXPECT_EQ(modeOf(shared), 01777u);
    // Both calls above met the same shared directory, yet one warning is expected in total. The
    // assertion also guards the lines[0] access.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("others can write in the directory '" + shared + "'"), std::string::npos)
        << lines[0];

    // Forgets the shared directory's warning, so the emptiness check below covers the new
    // directories alone.
    lines.clear();
    // Two levels are missing here, new and data, so parents must be created as well.
    EXPECT_TRUE(createDataDirs({fresh, fresh + "/config.json"}, error)) << error;
    EXPECT_TRUE(desktop::ensurePrivateDirectory(fresh + "/store"));
    EXPECT_EQ(modeOf(fresh), 0700u);
    EXPECT_EQ(modeOf(fresh + "/store"), 0700u);
    EXPECT_TRUE(lines.empty());
    // The sink refers to the local vector, so it must be removed before that goes out of scope.
    engine::setLogSink(nullptr);
    fs::remove_all(root);
}

TEST(DataDirs, CreatingAnImpossibleDirectoryFailsWithAMessage) {
    std::string error;
    // The kernel refuses new directories in /proc even to root, so this fails whoever runs the
    // tests.
    EXPECT_FALSE(createDataDirs({"/proc/ovivolley-test", "/proc/ovivolley-test/config.json"}, error));
    EXPECT_NE(error.find("/proc/ovivolley-test"), std::string::npos) << error;
}

}  // namespace
}  // namespace driver
