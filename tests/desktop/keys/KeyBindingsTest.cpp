/*
 * Checks how key names become game actions: the built-in bindings, the bindings after apply has
 * changed them, and which names count as keys at all. A lookup takes a key name and whether Alt is
 * held, and gives nullopt for a key bound to nothing. No bindings object is shared between the
 * tests, so a change made in one cannot reach another.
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
    // Alt changes the outcome for Return, which fires alone but gives FULLSCREEN with Alt; Space
    // fires either way.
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
    // A bad key name is dropped by itself: A still becomes a fire key although "Nonsense" beside
    // it is refused.
    const std::vector<std::string> warnings =
        keys.apply({{"fire", {"A", "Nonsense"}}, {"jump", {"Up"}}, {"back", {"Backspace"}}});
    EXPECT_EQ(keys.actionFor("a", false), KeyAction::FIRE);
    EXPECT_EQ(keys.actionFor("Space", false), std::nullopt);  // replaced, not added to
    EXPECT_EQ(keys.actionFor("Backspace", false), KeyAction::BACK);
    EXPECT_EQ(keys.actionFor("Escape", false), std::nullopt);
    EXPECT_EQ(keys.actionFor("Left", false), KeyAction::AIM_LEFT);  // not named: defaults stay
    // Alt+Return belongs to fullscreen, not to fire, so replacing fire's keys leaves it alone.
    EXPECT_EQ(keys.actionFor("Return", true), KeyAction::FULLSCREEN);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "unknown key name 'Nonsense' for fire");
    EXPECT_EQ(warnings[1], "unknown key action 'jump'");
}

TEST(KeyBindings, KeyNamesAreSdlsInAnyCase) {
    for (const char* name : {"Escape", "space", "F11", "Keypad Enter", "AC Back", "a", "7"})
        EXPECT_TRUE(isKnownKeyName(name)) << name;
    for (const char* name : {"", "Escpe", "Ctrl+A", " "}) EXPECT_FALSE(isKnownKeyName(name)) << name;
}

}  // namespace
}  // namespace desktop
