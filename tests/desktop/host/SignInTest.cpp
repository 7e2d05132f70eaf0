/*
 * Checks signing in under a player name: which names pass, how the dialog filters typing and
 * answers a refusal, and how the resulting token is used and stored. The fixture shares one state
 * object with the fake service, so a test can add players or an outage and then read back the
 * calls that were made. Starting the host already asks for tickets, so those calls are in the
 * record before a test acts. Typing goes through the shared TextInput to the focused field.
 */
#include <sys/stat.h>

#include "FakeService.h"
#include "HostTestSupport.h"
#include "desktop/host/DataFiles.h"
#include "desktop/host/PlayerName.h"
#include "desktop/host/RankedPlay.h"
#include "desktop/host/SignInDialog.h"
#include "engine/event/TextInput.h"
#include "engine/ui/TextField.h"

namespace desktop::testing {
namespace {

using Events = std::vector<HeardEvent>;
using engine::TextInput;

class SignIn : public HostTest {
protected:
    // Calling this again within a test acts as a relaunch: the service state and the configuration
    // carry over unless the test replaces them. Events heard during startup are dropped, so the
    // tests compare only what follows.
    DesktopHost& start() {
        DesktopHost& started = startHost(std::make_unique<FakeService>(state));
        started.sendStartupInfo();
        runFrames(2);
        heard.clear();
        return started;
    }
    // Looked up afresh on each call and null when the scene has no such child, so the tests also
    // use it to tell whether the dialog is open.
    SignInDialog* dialog() const {
        return dynamic_cast<SignInDialog*>(scene->getChildByName(SignInDialog::kName));
    }
    // Types into the focused field as the keyboard would, then presses Enter.
    void type(const std::string& text) {
        // A refused name can still be in the field, so it is erased first. The dialog must be open
        // here, as the field is reached through it.
        while (!dialog()->field()->getText().empty())
            TextInput::shared().pressKey(TextInput::EditKey::BACKSPACE);
        TextInput::shared().typeText(text);
        TextInput::shared().pressKey(TextInput::EditKey::ENTER);
        runFrames(2);
    }

    std::shared_ptr<FakeServiceState> state = std::make_shared<FakeServiceState>();
};

// Length counts after trimming: "   Bo   " is eight characters long but fails as two, while
// "sixteen chars ok" is exactly at the limit. An empty problem text means the name is allowed.
TEST_F(SignIn, TheNameRules) {
    const struct {
        const char* name;
        bool allowed;
    } names[] = {
        {"Bob", true},
        {"  Bob  ", true},
        {"Egg_Head-2.0", true},
        {"sixteen chars ok", true},
        {"Bo", false},
        {"   Bo   ", false},
        {"seventeen chars x", false},
        {"Bob!", false},
        {"Zoë", false},
        {"a\tb", false},
        {"", false},
        {"B\nob", false},
    };
    for (const auto& c : names)
        EXPECT_EQ(player_name::problemWith(c.name).empty(), c.allowed) << "'" << c.name << "'";
    EXPECT_EQ(player_name::trimmed("  Egg Head "), "Egg Head");
}

TEST_F(SignIn, TheFieldTakesOnlyANamesCharactersAndAtMostSixteen) {
    start();
    NativeHelper::logInToGamePlayServices();
    ASSERT_NE(dialog(), nullptr);
    engine::ui::TextField* field = dialog()->field();
    EXPECT_TRUE(field->isFocused());
    TextInput::shared().typeText("Ab!c-\xc3\xbc.d_0123456789XYZ");
    // The exclamation mark and the two-byte letter are dropped, leaving seven characters before
    // the digits. Nine digits then fill the field to 16, so the 9 and XYZ find no room.
    EXPECT_EQ(field->getText(), "Abc-.d_012345678");
    // Frees one place, so that the bytes typed next are turned away for what they are and not
    // because the field is full.
    TextInput::shared().pressKey(TextInput::EditKey::BACKSPACE);
    TextInput::shared().typeText("\xff\xfe");  // not UTF-8: nothing
    EXPECT_EQ(field->getText(), "Abc-.d_01234567");
    EXPECT_EQ(field->shownText(), "Abc-.d_01234567_");
    // Escape cancels: no dialog, no sign-in, and the keyboard is the game's again.
    TextInput::shared().pressKey(TextInput::EditKey::ESCAPE);
    runFrames(1);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(TextInput::shared().focused(), nullptr);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(state->callsTo("/players"), 0u);
}

TEST_F(SignIn, ARefusedNameSaysWhyAndAsksAgainThenTheTokenIsKeptPrivate) {
    state->players.push_back({"another-device", "Taken", "their-token"});
    DesktopHost& started = start();
    NativeHelper::logInToGamePlayServices();
    ASSERT_NE(dialog(), nullptr);

    type("No");
    EXPECT_EQ(dialog()->message(), "A name has 3 to 16 characters.");
    EXPECT_EQ(state->callsTo("/players"), 0u);  // told at once, not asked

    // Differs from the registered name only in case and still counts as taken. This refusal comes
    // from the service, unlike the length message above.
    type("tAKEN");
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->message(), "That name is taken.");
    EXPECT_TRUE(heard.empty());

    state->down = true;
    type("Egg Head");
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->message().rfind("Offline", 0), 0u) << dialog()->message();

    state->down = false;
    // Startup and the attempts so far have their own calls on record, so the six new tickets are
    // counted from here.
    const size_t ticketsBefore = state->callsTo("/leaderboard/ticket");
    type("  Egg Head ");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(heard, (Events{{SUCCESS_AUTHENTICATE_PLAYER, std::nullopt}}));
    EXPECT_EQ(state->calls.back().path, "/leaderboard/ticket");
    // One player was registered beforehand, so this sign-in gets the second token; the
    // command-line test below starts with none and gets token-1.
    EXPECT_EQ(state->calls.back().bearer, "token-2");  // the tickets now bind the player
    EXPECT_EQ(state->callsTo("/leaderboard/ticket"), ticketsBefore + 6);
    EXPECT_EQ(started.account().name(), "Egg Head");

    struct stat status {};
    ASSERT_EQ(::stat(dataFile(DesktopHost::kPlayerFile).c_str(), &status), 0);
    // The mask leaves only the permission bits: the owner may read and write the file that holds
    // the token, and nobody else may do either.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // Signed in on the next launch too: Log In answers at once.
    heard.clear();
    start();
    NativeHelper::logInToGamePlayServices();
    runFrames(1);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(heard, (Events{{SUCCESS_AUTHENTICATE_PLAYER, std::nullopt}}));
    EXPECT_EQ(host->account().token(), "token-2");
}

TEST_F(SignIn, APlayerNameOnTheCommandLineSignsInBeforeTheTicketsAreAsked) {
    config.playerName = "Scripted";
    start();
    // One sign-in and six ticket requests make seven. The sign-in has to come first, or the
    // tickets would be asked for without its token.
    ASSERT_GE(state->calls.size(), 7u);
    EXPECT_EQ(state->calls[0].path, "/players");
    EXPECT_EQ(state->calls[0].fields.at("name"), "Scripted");
    EXPECT_EQ(state->calls[1].path, "/leaderboard/ticket");
    EXPECT_EQ(state->calls[1].bearer, "token-1");
    EXPECT_TRUE(host->account().signedIn());

    // Taken by someone else: not signed in, and the tickets still come, for nobody.
    state = std::make_shared<FakeServiceState>();
    state->players.push_back({"another-device", "Scripted2", "their-token"});
    config.playerName = "Scripted2";
    // A different data directory keeps the account saved for "Scripted" from being found, which
    // would leave the host signed in.
    config.dataDir += "-other";
    start();
    EXPECT_FALSE(host->account().signedIn());
    EXPECT_EQ(state->callsTo("/leaderboard/ticket"), 6u);
    EXPECT_TRUE(host->rankedPlay()->hasFreshTicket(1, 2));
}

}  // namespace
}  // namespace desktop::testing
