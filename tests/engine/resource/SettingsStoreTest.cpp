/*
 * Checks that settings keep their values and types through a flush and a new read, and what
 * becomes of files that are damaged, too large or half written. Tests usually write through one
 * store and read through a second one on the same path, so what the second returns can come only
 * from the file. Damage costs the stored values but not the file, which is set aside under another
 * name with one line in the log.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ResourceTestSupport.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/SettingsStore.h"

namespace engine {
namespace {

class SettingsStoreTest : public ::testing::Test {
  protected:
    // A test that ends early with the hook set would otherwise make flushes in later tests fail.
    void TearDown() override { FileUtils::setBeforeRenameHookForTesting({}); }

    std::string settingsFile() const { return dir.file("settings.xml"); }

    test::TempDir dir;
    test::LogCapture logs;
};

TEST_F(SettingsStoreTest, EveryTypeRoundTripsThroughTheFile) {
    // XML cannot carry a NUL, most control characters or bytes that are not valid UTF-8 as they
    // are, so such text has to be encoded in the file.
    std::string allBytes;
    for (int c = 0; c < 256; ++c) allBytes.push_back(static_cast<char>(c));
    // Each pair is something a simple XML writer or reader loses: markup characters, an empty key
    // or value, text made only of blanks, a carriage return that XML parsers turn into a line
    // feed, and a NUL inside a key.
    const std::pair<std::string, std::string> odd[] = {
        {"unicode ключ 鍵 🥚", "giá trị ü 🥚"},
        {"<&>\"'", "</entry><&amp;>"},
        {"", "empty key"},
        {"empty value", ""},
        {"blank value", "   "},
        {"spaces", "  \t lead and trail \n\r\n"},
        {std::string("nul\0key", 7), allBytes},
    };
    {
        SettingsStore store(settingsFile());
        store.setBoolForKey("sound", true);
        // The smallest int, written as a subtraction because the literal 2147483648 does not fit
        // an int before the minus is applied.
        store.setIntegerForKey("best", -2147483647 - 1);
        store.setFloatForKey("volume", 0.1f);
        store.setDoubleForKey("ratio", 1.0 / 3.0);
        for (const auto& [key, value] : odd) store.setStringForKey(key, value);
        ASSERT_TRUE(store.flush());
    }
    SettingsStore reread(settingsFile());
    EXPECT_TRUE(reread.getBoolForKey("sound"));
    EXPECT_EQ(reread.getIntegerForKey("best"), -2147483647 - 1);
    // Exact comparison on purpose: the text in the file must carry enough digits to give back the
    // same float, and the double below likewise.
    EXPECT_EQ(reread.getFloatForKey("volume"), 0.1f);
    EXPECT_EQ(reread.getDoubleForKey("ratio"), 1.0 / 3.0);
    // The fallback "default" shows that a stored empty string is not taken for an absent key.
    for (const auto& [key, value] : odd) EXPECT_EQ(reread.getStringForKey(key, "default"), value) << key;
    EXPECT_EQ(reread.getStringForKey("absent", "default"), "default");
    EXPECT_TRUE(logs.lines.empty());
}

TEST_F(SettingsStoreTest, ValuesReadAsAnotherTypeConvertSensibly) {
    SettingsStore store(settingsFile());
    store.setIntegerForKey("int", 7);
    store.setFloatForKey("float", 2.75f);
    store.setBoolForKey("bool", true);
    store.setStringForKey("numeric", " 12 ");
    store.setStringForKey("word", "hello");
    store.setDoubleForKey("huge", 1e300);

    EXPECT_FLOAT_EQ(store.getFloatForKey("int"), 7.0f);
    EXPECT_EQ(store.getStringForKey("int"), "7");
    EXPECT_TRUE(store.getBoolForKey("int"));
    // The fraction is cut off, not rounded: 2.75 gives 2, not 3.
    EXPECT_EQ(store.getIntegerForKey("float"), 2);
    EXPECT_EQ(store.getIntegerForKey("bool"), 1);
    EXPECT_EQ(store.getStringForKey("bool"), "true");
    // Blanks around a number in a string are ignored.
    EXPECT_EQ(store.getIntegerForKey("numeric"), 12);
    // Text that is no number gives the caller's default, not 0.
    EXPECT_EQ(store.getIntegerForKey("word", 5), 5);
    EXPECT_EQ(store.getBoolForKey("word", true), true);
    EXPECT_EQ(store.getFloatForKey("word", 1.5f), 1.5f);
    // 1e300 is limited to the largest int; a plain cast from a double that large is undefined.
    EXPECT_EQ(store.getIntegerForKey("huge"), 2147483647);

    store.deleteValueForKey("int");
    EXPECT_EQ(store.getIntegerForKey("int", -1), -1);
    EXPECT_FALSE(store.hasValueForKey("int"));
}

TEST_F(SettingsStoreTest, AnInterruptedFlushLeavesTheOldValues) {
    SettingsStore store(settingsFile());
    store.setIntegerForKey("level", 3);
    ASSERT_TRUE(store.flush());

    // One value is changed and one is added, so the check below would notice either of them
    // reaching the file.
    store.setIntegerForKey("level", 4);
    store.setStringForKey("name", "new");
    FileUtils::setBeforeRenameHookForTesting([] { return false; });
    EXPECT_FALSE(store.flush());
    FileUtils::setBeforeRenameHookForTesting({});

    // A new store sees the file as it was after the first flush, with neither change in it.
    SettingsStore reread(settingsFile());
    EXPECT_EQ(reread.getIntegerForKey("level"), 3);
    EXPECT_EQ(reread.getStringForKey("name", "none"), "none");
    EXPECT_TRUE(logs.lines.empty());  // the leftover temporary is not mistaken for damage
    // settings.xml and the temporary that the stopped write left.
    EXPECT_EQ(dir.entries().size(), 2u);
}

TEST_F(SettingsStoreTest, FlushBeforeAnyReadKeepsTheFileValues) {
    {
        SettingsStore store(settingsFile());
        store.setIntegerForKey("kept", 9);
        ASSERT_TRUE(store.flush());
    }
    SettingsStore store(settingsFile());
    // Nothing was read or set on this store. A flush that wrote just what the store holds in
    // memory would replace the file with an empty one and lose "kept".
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(SettingsStore(settingsFile()).getIntegerForKey("kept"), 9);
}

TEST_F(SettingsStoreTest, DamagedFilesFallBackToDefaultsAndAreKeptAside) {
    SettingsStore good(settingsFile());
    good.setIntegerForKey("level", 12);
    good.setStringForKey("name", "player");
    ASSERT_TRUE(good.flush());
    // A real flushed file, cut in half below to get a believable truncated one.
    const std::string valid = test::readAll(settingsFile());

    struct Case {
        const char* name;
        std::string content;
    };
    // One bad entry makes the whole file count as damaged. In the last case the filler alone is as
    // long as the limit, so the markup around it takes the file over.
    const Case cases[] = {
        {"garbage", "\x89PNG\r\n\x1a\n binary garbage \xff\xfe"},
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"empty", ""},
        {"wrong root", "<preferences><entry key=\"level\" type=\"int\">1</entry></preferences>"},
        {"bad number", "<settings><entry key=\"level\" type=\"int\">twelve</entry></settings>"},
        {"unknown type", "<settings><entry key=\"level\" type=\"colour\">1</entry></settings>"},
        {"bad base64", "<settings><entry key=\"!\" type=\"string\" encoding=\"base64\">x</entry></settings>"},
        {"huge", "<settings><entry key=\"level\" type=\"string\">" +
                     std::string(SettingsStore::kMaxFileBytes, 'x') + "</entry></settings>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture lives as long as the fixture, so lines of the previous case are dropped
        // before counting.
        logs.lines.clear();
        dir.write("settings.xml", c.content);
        SettingsStore store(settingsFile());
        EXPECT_EQ(store.getIntegerForKey("level", -1), -1);
        EXPECT_EQ(store.getStringForKey("name", "default"), "default");
        // Two values were read, but the damage is reported once.
        ASSERT_EQ(logs.lines.size(), 1u);
        EXPECT_NE(logs.lines[0].find("damaged"), std::string::npos) << logs.lines[0];
        // The name is the same in every round, so a newer damaged file replaces the one set aside
        // before.
        EXPECT_EQ(test::readAll(settingsFile() + ".damaged"), c.content);
        EXPECT_FALSE(std::filesystem::exists(settingsFile()));

        // The same store stays usable: it can set and flush again, and the new file is read back
        // without another log line.
        store.setIntegerForKey("level", 1);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(SettingsStore(settingsFile()).getIntegerForKey("level"), 1);
        EXPECT_EQ(logs.lines.size(), 1u);
    }
}

TEST_F(SettingsStoreTest, AFlushTooLargeToBeReadBackKeepsTheOldFile) {
    SettingsStore store(settingsFile());
    store.setIntegerForKey("level", 3);
    ASSERT_TRUE(store.flush());
    // The value alone is as long as the limit, so the file with its markup would be longer.
    store.setStringForKey("name", std::string(SettingsStore::kMaxFileBytes, 'n'));
    // Refused before the old file is replaced. Otherwise the next read would find the file too
    // large, treat it as damaged and lose "level" as well.
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(logs.contains("not written"));
    EXPECT_EQ(SettingsStore(settingsFile()).getIntegerForKey("level"), 3);
    EXPECT_FALSE(std::filesystem::exists(settingsFile() + ".damaged"));
}

TEST_F(SettingsStoreTest, SharedStoreLivesInTheWritablePath) {
    // The writable path and the shared store outlive this test, so both are saved here and put
    // back at the end.
    const std::string savedWritable = FileUtils::shared().getWritablePath();
    FileUtils::shared().setWritablePath(dir.file("data"));
    SettingsStore& shared = SettingsStore::shared();
    const std::string savedPath = shared.getFilePath();
    shared.setFilePathForTesting("");
    shared.setBoolForKey("opened", true);
    // The location follows the writable path set a few lines above.
    EXPECT_EQ(shared.getFilePath(), dir.file("data") + "/settings.xml");
    ASSERT_TRUE(shared.flush());
    // A separate store on the same file, so the value has to come from disk and not from the
    // shared store's memory.
    EXPECT_TRUE(SettingsStore(dir.file("data/settings.xml")).getBoolForKey("opened"));
    shared.setFilePathForTesting(savedPath);
    FileUtils::shared().setWritablePath(savedWritable);
}

}  // namespace
}  // namespace engine
