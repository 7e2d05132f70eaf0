// The base layer's rewarded-video credit and media utilities.
#include <algorithm>
#include <string>
#include <vector>

#include "ArtSceneTest.h"
#include "engine/audio/AudioEngine.h"
#include "engine/label/Label.h"
#include "engine/render/Image.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/VideoPlayer.h"
#include "engine/ui/WebView.h"
#include "game/app/GameUtils.h"
#include "game/popups/MessageBoxLayer.h"
#include "game/protection/BuildSettings.h"

namespace {

// Looks at the overlay from inside the time-out callback, because a check made after the frames
// have run could not tell whether the overlay went before or after the call.
class CountingLayer : public GameBaseLayer {
public:
    void onVideoTimeOutCounter() override {
        ++timeOuts;
        overlayGoneAtTimeOut = getVideoLoadingLayer() == nullptr;
    }
    int timeOuts = 0;
    bool overlayGoneAtTimeOut = false;
};

class MediaAndReward : public game::testing::ArtSceneTest {
protected:
    void SetUp() override {
        ArtSceneTest::SetUp();
        // The list of played effects belongs to a shared engine object. Without clearing it, an
        // effect left by an earlier test could come first and upset the checks on playedEffects().
        engine::AudioEngine::shared().clearPlayedEffects();
        GlobalConstant::isSoundOn = true;
        layer = engine::createAutoreleased<CountingLayer>();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer);
        director().runWithScene(scene);
        runFrames(1);
    }
    // Returns the last argument of each recorded call to the method, in call order, or an empty
    // string for a call without arguments. The last argument must hold a string, since std::get
    // throws on another type.
    std::vector<std::string> hostCalls(const std::string& method) const {
        std::vector<std::string> firstArgs;
        for (const auto& call : engine::HostBridge::shared().recordedCalls())
            if (call.methodName == method)
                firstArgs.push_back(call.args.empty() ? "" : std::get<std::string>(call.args.back()));
        return firstArgs;
    }
    CountingLayer* layer = nullptr;
};

// Amounts are added to the gem total, so 10 and "25" make 35. Letters, a minus sign, zero and
// empty text must leave the total alone and cause neither a save nor a sound.
TEST_F(MediaAndReward, OnlyADecimalAmountIsCreditedSavedAndTold) {
    GlobalConstant::totalGem = 10;
    for (const char* ignored : {"abc", "-5", "0", ""}) layer->onReceivedRewardWatchVideo(ignored);
    EXPECT_EQ(GlobalConstant::totalGem, 10);
    EXPECT_TRUE(hostCalls("saveEncryptGameData").empty());
    EXPECT_TRUE(engine::AudioEngine::shared().playedEffects().empty());

    layer->onReceivedRewardWatchVideo("25");
    EXPECT_EQ(GlobalConstant::totalGem, 35);
    const auto saves = hostCalls("saveEncryptGameData");
    // One save in the whole test: the refused amounts above added none, and the credit is written
    // once.
    ASSERT_EQ(saves.size(), 1u);
    // What is saved is the new total, not the amount received: the decrypted text is 35, a plus
    // sign and the salt from BuildSettings.
    EXPECT_EQ(GameUtils::blowFishDecrypt(saves[0]), std::string("35+") + BuildSettings::checksumSalt());
    ASSERT_FALSE(engine::AudioEngine::shared().playedEffects().empty());
    EXPECT_EQ(engine::AudioEngine::shared().playedEffects().front(), "sfx_bonus.mp3");  // then the box's own
    auto* box = dynamic_cast<MessageBoxLayer*>(layer->getChildByTag(GameBaseLayer::TAG_POPUP_MESSAGE));
    ASSERT_NE(box, nullptr);
    // Labels are gathered in child order, title before message, and other kinds of children are
    // skipped. The exact comparison also fails if the box gains a further label.
    std::vector<std::string> texts;
    for (engine::Node* child : box->getPanel()->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
    EXPECT_EQ(texts, (std::vector<std::string>{"Nhận thưởng", "Bạn nhận được phần thưởng là +25 GEM"}));
}

// Drives a 3-second countdown by frames at 60 per second. It stops at 170 frames, just short of
// the end, then at 190, just past it, and then runs 180 more, a full countdown's length, to show
// that the time-out does not repeat.
TEST_F(MediaAndReward, TheVideoCountdownRemovesItsOverlayThenTimesOutOnce) {
    engine::Node* parent = engine::Node::create();
    parent->setContentSize({320, 480});
    layer->addChild(parent);
    layer->startVideoTimeCounter(parent, 3);
    engine::Node* overlay = layer->getVideoLoadingLayer();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getParent(), parent);
    // The overlay takes its size from the parent it is given, which is why the parent gets an
    // explicit size above.
    EXPECT_EQ(overlay->getContentSize(), (engine::Size{320, 480}));
    EXPECT_EQ(overlay->getOpacity(), 150);
    bool captioned = false;
    for (engine::Node* child : overlay->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child))
            captioned = label->getString() == "Đang tải video...";
    EXPECT_TRUE(captioned);

    runFrames(60 * 2 + 50);  // 2.8 s
    EXPECT_EQ(layer->timeOuts, 0);
    EXPECT_NE(layer->getVideoLoadingLayer(), nullptr);
    runFrames(20);  // 3.2 s
    EXPECT_EQ(layer->timeOuts, 1);
    EXPECT_TRUE(layer->overlayGoneAtTimeOut);
    // The overlay must leave the parent's child list as well, not merely be forgotten by the
    // layer's getter.
    EXPECT_TRUE(parent->getChildren().empty());
    runFrames(60 * 3);
    EXPECT_EQ(layer->timeOuts, 1);
}

// Goes through the choices by link: a picture gives a sprite, an .mp4 a video player, and a web
// .gif a web view. The upper-case .PNG and .MP4 show that the case of the extension does not
// matter.
TEST_F(MediaAndReward, MediaNodesFitTheirBoxByTheKindOfLink) {
    const std::string webPicture = "https://media.example/photo.PNG";
    engine::Image* picture =
        engine::Image::createWithRawData(800, 800, std::vector<uint8_t>(800 * 800 * 4, 255));
    // Caching the picture under its own link beforehand lets createMediaGUI build the sprite at
    // once. The uncached link further down shows the other path.
    engine::TextureCache::shared().addImage(picture, webPicture);

    auto* sprite =
        dynamic_cast<engine::Sprite*>(layer->createMediaGUI(webPicture, {200, 100}, {50, 60}, false));
    ASSERT_NE(sprite, nullptr);  // 400 × 400 units in a 200 × 100 box
    // The smaller ratio sets both axes, which keeps the proportions: 200 / 400 is 0.5 and 100 /
    // 400 is 0.25, so both scales are 0.25.
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.25f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 0.25f);
    EXPECT_EQ(sprite->getPosition(), (engine::Vec2{50, 60}));
    // The node comes back without a parent, so the caller has to add it to the scene.
    EXPECT_EQ(sprite->getParent(), nullptr);
    // The cache is shared, so the entry is removed to keep later tests from finding this picture.
    engine::TextureCache::shared().removeTextureForKey(webPicture);

    // A web picture that is not cached yields null, and the host is asked to load it. Callers must
    // therefore be ready for a null node.
    EXPECT_EQ(layer->createMediaGUI("https://media.example/later.jpg", {10, 10}, {}, false), nullptr);
    EXPECT_EQ(hostCalls("loadImageFromUrl"), std::vector<std::string>{"https://media.example/later.jpg"});

    auto* local =
        dynamic_cast<engine::Sprite*>(layer->createMediaGUI("sample_app_icon.png", {30, 45}, {}, false));
    ASSERT_NE(local, nullptr);  // 60 × 60 units
    // The limiting side is now the width: 30 / 60 is 0.5 and 45 / 60 is 0.75, so 0.5 wins.
    EXPECT_FLOAT_EQ(local->getScaleX(), 0.5f);

    auto* video = dynamic_cast<engine::ui::VideoPlayer*>(
        layer->createMediaGUI("https://m.example/CLIP.MP4", {80, 40}, {5, 6}, false));
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->getURL(), "https://m.example/CLIP.MP4");
    EXPECT_EQ(video->getContentSize(), (engine::Size{80, 40}));
    EXPECT_EQ(video->getAnchorPoint(), (engine::Vec2{0.5f, 0.5f}));
    // With the last argument true the player is still created, but it has neither a file name nor
    // a link.
    auto* silent =
        dynamic_cast<engine::ui::VideoPlayer*>(layer->createMediaGUI("intro.mp4", {80, 40}, {}, true));
    ASSERT_NE(silent, nullptr);
    EXPECT_TRUE(silent->getFileName().empty() && silent->getURL().empty());
    // A name without a web scheme is set as the player's file, whereas the https link above was
    // set as its URL.
    auto* file =
        dynamic_cast<engine::ui::VideoPlayer*>(layer->createMediaGUI("intro.mp4", {80, 40}, {}, false));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getFileName(), "intro.mp4");

    auto* page = dynamic_cast<engine::ui::WebView*>(
        layer->createMediaGUI("https://m.example/news.gif", {80, 40}, {}, false));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getURL(), "https://m.example/news.gif");
}

// The icon is a child of the button's normal-state renderer, not of the button itself, so it has
// to be looked up there.
TEST_F(MediaAndReward, ThePlayButtonCarriesItsIconAtTheRightEnd) {
    engine::ui::Button* button = layer->createPlayButtonVideo("WATCH", layer, {100, 200});
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getParent(), layer);
    EXPECT_EQ(button->getNormalPictureName(), "play_video_bg.png");
    EXPECT_EQ(button->getTitleText(), "WATCH");
    EXPECT_FLOAT_EQ(button->getTitleFontSize(), 42);
    EXPECT_EQ(button->getTitleColor(), engine::Color3B::YELLOW);
    const auto& icons = button->getRendererNormal()->getChildren();
    ASSERT_EQ(icons.size(), 1u);
    const engine::Size box = button->getContentSize();
    // With a centred anchor this leaves 20 units between the icon and the button's right edge. For
    // a button 300 wide and an icon 60 wide, x is 300 - 30 - 20 = 250, and the icon ends at 280.
    EXPECT_FLOAT_EQ(icons.at(0)->getPositionX(), box.width - icons.at(0)->getContentSize().width * 0.5f - 20);
    EXPECT_FLOAT_EQ(icons.at(0)->getPositionY(), box.height * 0.5f);
}

}  // namespace
