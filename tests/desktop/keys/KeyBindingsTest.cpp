/*
 * Checks how key names map to game actions, first with the defaults and then with settings applied
 * over them. Applying settings returns warnings instead of failing, and the tests compare those
 * texts as well as the resulting keys. Between them the cases cover replaced lists, unknown names,
 * keys claimed twice and actions that would end up with no key.
 */
#include <gtest/gtest.h>

#include "desktop/keys/KeyBindings.h"

namespace desktop {
namespace {

TEST(KeyBindings, DefaultsAsTheDesktopExpects) {
    const KeyBindings keys;
    struct Case {
        const char* key;
        bool alt;
        std::optional<KeyAction> action;
    };
    // Alt turns Return and Keypad Enter into the fullscreen toggle but makes no difference to
    // Space. A key without an action yields nullopt.
    const Case cases[] = {
        {"Escape", false, KeyAction::BACK},    {"escape", false, KeyAction::BACK},
        {"Left", false, KeyAction::AIM_LEFT},  {"Right", false, KeyAction::AIM_RIGHT},
        {"Space", false, KeyAction::FIRE},     {"Return", false, KeyAction::FIRE},
        {"F11", false, KeyAction::FULLSCREEN}, {"Return", true, KeyAction::FULLSCREEN},
        {"Keypad Enter", true, KeyAction::FULLSCREEN}, {"Space", true, KeyAction::FIRE},
        {"Up", false, std::nullopt},           {"A", false, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(keys.actionFor(c.key, c.alt), c.action) << c.key << " alt " << c.alt;
}

TEST(KeyBindings, ANamedActionGetsExactlyItsListedKeysAndBadNamesAreSkipped) {
    KeyBindings keys;
    // The settings are held sorted by action name, so back comes before fire and fire before jump,
    // whatever order they are written in. The warnings expected below follow that order.
    const std::vector<std::string> warnings =
        keys.apply({{"fire", {"A", "Nonsense"}}, {"jump", {"Up"}}, {"back", {"Backspace"}}});
    EXPECT_EQ(keys.actionFor("a", false), KeyAction::FIRE);
    EXPECT_EQ(keys.actionFor("Space", false), std::nullopt);  // replaced, not added to
    EXPECT_EQ(keys.actionFor("Backspace", false), KeyAction::BACK);
    EXPECT_EQ(keys.actionFor("Escape", false), std::nullopt);
    EXPECT_EQ(keys.actionFor("Left", false), KeyAction::AIM_LEFT);  // not named: defaults stay
    // Fire's new list does not include Return, yet the combination with Alt still works because it
    // belongs to fullscreen.
    EXPECT_EQ(keys.actionFor("Return", true), KeyAction::FULLSCREEN);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "unknown key name 'Nonsense' for fire");
    EXPECT_EQ(warnings[1], "unknown key action 'jump'");
}

// A key named for two actions is a warning and stays with one of them; an action the settings
// leave without a key keeps its defaults (less the keys given to other actions).
TEST(KeyBindings, NoActionIsLeftWithoutAKey) {
    struct Case {
        const char* what;
        std::map<std::string, std::vector<std::string>> settings;
        std::vector<std::pair<const char*, std::optional<KeyAction>>> keys;
        std::vector<std::string> warnings;
    };
    // In the first case both lists hold only Space. Back keeps it, fire is left empty and falls
    // back to Return and Keypad Enter, its defaults without Space. In the second case fire still
    // has F, so no defaults return and Return does nothing. Fullscreen, never named in the F11
    // case, loses its default key and has no other to fall back on, hence the different warning.
    const Case cases[] = {
        {"one key for fire and back",
         {{"fire", {"Space"}}, {"back", {"Space"}}},
         {{"Space", KeyAction::BACK},
          {"Return", KeyAction::FIRE},
          {"Keypad Enter", KeyAction::FIRE},
          {"Escape", std::nullopt}},
         {"key 'Space' is given to both back and fire; it stays with back",
          "fire is left without a key; it keeps its default keys"}},
        {"in another case, beside a key of its own",
         {{"fire", {"space", "F"}}, {"back", {"SPACE"}}},
         {{"Space", KeyAction::BACK}, {"F", KeyAction::FIRE}, {"Return", std::nullopt}},
         {"key 'space' is given to both back and fire; it stays with back"}},
        {"an empty list",
         {{"aimLeft", {}}},
         {{"Left", KeyAction::AIM_LEFT}},
         {"aimLeft is left without a key; it keeps its default keys"}},
        {"only unknown names",
         {{"aimRight", {"Nonsense"}}},
         {{"Right", KeyAction::AIM_RIGHT}},
         {"unknown key name 'Nonsense' for aimRight",
          "aimRight is left without a key; it keeps its default keys"}},
        {"a default taken by another action, unnamed",
         {{"back", {"F11"}}},
         {{"F11", KeyAction::BACK}, {"Return", KeyAction::FIRE}, {"Escape", std::nullopt}},
         {"fullscreen has no key: its default keys are given to other actions"}},
        {"the same key twice for one action",
         {{"fire", {"A", "a"}}},
         {{"A", KeyAction::FIRE}, {"Space", std::nullopt}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New bindings for each case, so that one case's settings cannot leak into the next.
        KeyBindings bindings;
        // The whole list is compared, so a missing, extra or reordered warning fails the case; the
        // last case expects none for a repeated key.
        EXPECT_EQ(bindings.apply(c.settings), c.warnings);
        for (const auto& [key, action] : c.keys) EXPECT_EQ(bindings.actionFor(key, false), action) << key;
        // Whatever the settings, Alt+Return still toggles fullscreen.
        EXPECT_EQ(bindings.actionFor("Return", true), KeyAction::FULLSCREEN);
    }
}

// A name stands for a single key, so a combination such as "Ctrl+A" is unknown. The space bar is
// known by its word, not by a blank character.
TEST(KeyBindings, KeyNamesAreSdlsInAnyCase) {
    for (const char* name : {"Escape", "space", "F11", "Keypad Enter", "AC Back", "a", "7"})
        EXPECT_TRUE(isKnownKeyName(name)) << name;
    for (const char* name : {"", "Escpe", "Ctrl+A", " "}) EXPECT_FALSE(isKnownKeyName(name)) << name;
}

}  // namespace
}  // namespace desktop
