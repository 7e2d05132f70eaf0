/*
 * Feeds JSON texts to parseProgramSettings and checks both halves of its result: the settings
 * taken and the warnings given. One table holds the cases, and each row brings its text, a
 * function that checks the settings and the warnings expected. Together the rows fix that a bad
 * field costs only itself, while a text that is no JSON object sets nothing and gives a single
 * warning. One loop runs all rows, so a new rule usually needs just a new row.
 */
#include <gtest/gtest.h>

#include <functional>

#include "desktop/driver/ProgramSettings.h"

namespace driver {
namespace {

using Keys = std::map<std::string, std::vector<std::string>>;

// A row's check looks only at the fields that matter to it. Its warnings must stand in the order
// the parser gives them, because the loop compares them by index.
struct Case {
    const char* what;
    std::string text;
    std::function<void(const ProgramSettings&)> check;
    std::vector<std::string> warnings;  // the part of each warning after the file's name
};

TEST(ProgramSettings, EachSoundFieldAppliesAndEachBadOneIsOneWarning) {
    // Shared by the rows whose text must set nothing, from an empty object to text that does not
    // parse.
    const auto nothingSet = [](const ProgramSettings& s) {
        EXPECT_FALSE(s.screenWidth);
        EXPECT_FALSE(s.fullscreen);
        EXPECT_FALSE(s.logLevel);
        EXPECT_TRUE(s.keyBindings.empty());
    };
    const std::vector<Case> cases = {
        {"every field",
         R"({"screen": "768x1024", "fullscreen": true, "logLevel": "debug",
             "keys": {"fire": [" Space ", "Return"], "back": ["Escape"], "aimLeft": []}})",
         [](const ProgramSettings& s) {
             EXPECT_EQ(s.screenWidth, 768);
             EXPECT_EQ(s.screenHeight, 1024);
             EXPECT_EQ(s.fullscreen, true);
             EXPECT_EQ(s.logLevel, "debug");
             // The padded " Space " comes back trimmed. aimLeft stays in the map with an empty
             // list, which is not the same as an action left out.
             EXPECT_EQ(s.keyBindings,
                       (Keys{{"fire", {"Space", "Return"}}, {"back", {"Escape"}}, {"aimLeft", {}}}));
         },
         {}},
        {"an empty object", "{}", nothingSet, {}},
        {"fullscreen off",
         R"({"fullscreen": false})",
         [](const ProgramSettings& s) { EXPECT_EQ(s.fullscreen, false); },
         {}},
        {"bad fields beside a good one",
         R"({"screen": "0x640", "fullscreen": "yes", "logLevel": "loud", "sound": 1, "keys": {"fire": ["F"]}})",
         [](const ProgramSettings& s) {
             // The zero width in "0x640" makes the whole screen setting fail. The warnings below
             // run in alphabetical order of the fields, not in the order of the text.
             EXPECT_FALSE(s.screenWidth);
             EXPECT_FALSE(s.fullscreen);
             EXPECT_FALSE(s.logLevel);
             EXPECT_EQ(s.keyBindings, (Keys{{"fire", {"F"}}}));
         },
         {"\"fullscreen\" wants true or false; ignored",
          "\"logLevel\" wants \"error\", \"warn\", \"info\" or \"debug\"; ignored",
          "\"screen\" wants WIDTHxHEIGHT with each side 1 to 4096, not '0x640'; ignored",
          "\"sound\" is no setting (screen, fullscreen, logLevel, keys); ignored"}},
        {"a screen that is no text",
         R"({"screen": [768, 1024]})",
         nothingSet,
         {"\"screen\" wants a text such as \"768x1024\"; ignored"}},
        {"bad key bindings beside a good one",
         R"({"keys": {"jump": ["Up"], "fire": "Space", "back": [""], "aimRight": ["Right", 3], "aimLeft": ["Left"]}})",
         [](const ProgramSettings& s) {
             // One bad entry drops the action's whole list: ["Right", 3] loses aimRight although
             // "Right" alone would do. An empty name is bad too, unlike an empty list.
             EXPECT_EQ(s.keyBindings, (Keys{{"aimLeft", {"Left"}}}));
         },
         {"\"keys.aimRight\" wants a list of key names such as [\"Space\", \"Return\"]; ignored",
          "\"keys.back\" wants a list of key names such as [\"Space\", \"Return\"]; ignored",
          "\"keys.fire\" wants a list of key names such as [\"Space\", \"Return\"]; ignored",
          "\"keys.jump\" is no action (back, aimLeft, aimRight, fire, fullscreen); ignored"}},
        {"keys that are no object",
         R"({"keys": ["Space"]})",
         nothingSet,
         {"\"keys\" wants an object of actions and key names; ignored"}},
        {"not an object", R"(["screen", "768x1024"])", nothingSet, {"is not a JSON object; ignored"}},
        {"an empty file", "", nothingSet, {"does not parse"}},
        {"cut short", R"({"screen": "768x10)", nothingSet, {"does not parse"}},
        {"nested deeper than the reader recurses",
         std::string(5000, '[') + std::string(5000, ']'),
         nothingSet,
         {"does not parse"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramSettingsResult result = parseProgramSettings(c.text, "/home/p/config.json");
        c.check(result.settings);
        // Must stop the test on a mismatch, since the loop below would otherwise read past the end
        // of a shorter result.
        ASSERT_EQ(result.warnings.size(), c.warnings.size()) << ::testing::PrintToString(result.warnings);
        for (size_t i = 0; i < c.warnings.size(); ++i) {
            const std::string& line = result.warnings[i];
            // rfind with position 0 can match only at the start, so this is a prefix test. A row
            // may thus give just the beginning of a warning, as "does not parse" does.
            EXPECT_EQ(line.rfind("ovivolley: /home/p/config.json: " + c.warnings[i], 0), 0u) << line;
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        }
    }
}

}  // namespace
}  // namespace driver
