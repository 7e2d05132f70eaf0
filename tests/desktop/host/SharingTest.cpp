/*
 * Checks where the host sends links and shared texts, and what it tells the player about it. Web
 * links go to the browser, texts and the game's own link to the clipboard. The outcome is read
 * from the fake desktop's log and from the toast on the scene.
 */
#include "HostTestSupport.h"
#include "desktop/host/Sharing.h"
#include "desktop/host/Toast.h"
#include "engine/label/Label.h"
#include "game/app/GameManager.h"

namespace desktop::testing {
namespace {

// Gives an empty string when no toast is up.
std::string toastText(engine::Scene* scene) {
    auto* toast = dynamic_cast<engine::Label*>(scene->getChildByName(kToastName));
    return toast ? toast->getString() : "";
}

TEST(SharingLinks, OnlyPlainWebAddressesAreOpened) {
    // The scheme must be http or https in either case, with a host after it. A space or a line
    // break refuses the address even when the part before it is good.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/app?id=1&x=2", true},
        {"HTTP://EXAMPLE.ORG", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://", false},
        {"https:///path", false},
        {"https://a.org/ b", false},
        {"https://a.org/\nb", false},
        {"", false},
        {"ftp://a.org/x", false},
    };
    for (const auto& [url, openable] : cases) EXPECT_EQ(Sharing::isOpenableUrl(url), openable) << url;
}

TEST_F(HostTest, WebLinksGoToTheBrowserAndOthersAreRefusedWithAToast) {
    startHost();
    NativeHelper::openURL("https://example.org/app");
    EXPECT_EQ(toastText(scene), "Opening in your browser");
    NativeHelper::openURL("file:///etc/passwd");
    NativeHelper::showRateApp("");
    // The file link never reaches the browser, and the empty rating link is replaced by the game's
    // own, so two entries remain.
    EXPECT_EQ(desktop->opened,
              (std::vector<std::string>{"https://example.org/app", GameManager::STR_SHARE_FACEBOOK_LINK}));

    // That is two and a half seconds at 60 frames each.
    runFrames(150);  // toasts go away by themselves
    EXPECT_EQ(scene->getChildByName(kToastName), nullptr);
}

TEST_F(HostTest, SharedTextsAndTheAppLinkGoToTheClipboard) {
    startHost();
    NativeHelper::shareNow("I scored 1200!");
    NativeHelper::postToTwitter("Time Trial in 1:01");
    // The argument is not used: the game's own link is copied, and its toast is the one found
    // afterwards.
    NativeHelper::shareAppLinkOnFaceBook("ignored");
    EXPECT_EQ(desktop->clipboard, (std::vector<std::string>{"I scored 1200!", "Time Trial in 1:01",
                                                            GameManager::STR_SHARE_FACEBOOK_LINK}));
    EXPECT_EQ(toastText(scene), "Game link copied to the clipboard");

    // The running host shares this log through its fake, so the next copy fails without a restart.
    desktop->works = false;
    NativeHelper::shareNow("x");
    EXPECT_EQ(toastText(scene), "Could not copy to the clipboard");
}

}  // namespace
}  // namespace desktop::testing
