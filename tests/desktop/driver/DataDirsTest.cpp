#include <gtest/gtest.h>

#include <map>

#include "desktop/driver/DataDirs.h"

namespace driver {
namespace {

EnvLookup fakeEnv(std::map<std::string, std::string> values) {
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
        ASSERT_TRUE(dirs);
        EXPECT_EQ(dirs->dataDir, c.dataDir);
        EXPECT_EQ(dirs->configFile, c.configFile);
    }
}

TEST(DataDirs, NoHomeAndNoXdgIsAnErrorNotARelativePath) {
    EXPECT_FALSE(resolveDataDirs("", fakeEnv({})));
    EXPECT_FALSE(resolveDataDirs("", fakeEnv({{"HOME", "relative"}, {"XDG_DATA_HOME", "/xd"}})));
}

TEST(DataDirs, ARelativeDataDirBecomesAbsolute) {
    const std::optional<DataDirs> dirs = resolveDataDirs("run/../data", fakeEnv({}));
    ASSERT_TRUE(dirs);
    EXPECT_EQ(dirs->dataDir.front(), '/');
    EXPECT_EQ(dirs->dataDir.substr(dirs->dataDir.size() - 5), "/data");
}

TEST(DataDirs, ResourceRootPrecedence) {
    EXPECT_EQ(resolveResourceRoot("/opt", fakeEnv({{"OVIVOLLEY_RESOURCES", "/env"}}), "/built"), "/opt");
    EXPECT_EQ(resolveResourceRoot("", fakeEnv({{"OVIVOLLEY_RESOURCES", "/env"}}), "/built"), "/env");
    EXPECT_EQ(resolveResourceRoot("", fakeEnv({{"OVIVOLLEY_RESOURCES", ""}}), "/built"), "/built");
}

TEST(DataDirs, CreatingAnImpossibleDirectoryFailsWithAMessage) {
    std::string error;
    EXPECT_FALSE(createDataDirs({"/proc/ovivolley-test", "/proc/ovivolley-test/config.json"}, error));
    EXPECT_NE(error.find("/proc/ovivolley-test"), std::string::npos) << error;
}

}  // namespace
}  // namespace driver
