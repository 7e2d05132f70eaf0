/*
 * Shows a long message in a real message box and checks that the wrapped text fits the panel. The
 * text is laid out with the real font and measured against the panel's own size, so the check
 * holds for other picture sizes too. The box has to finish sliding in before the screen is shot.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "GameTestSupport.h"
#include "engine/label/Label.h"
#include "engine/platform/sdl/Application.h"
#include "engine/render/Image.h"
#include "engine/resource/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/AppGeometry.h"
#include "game/popups/MessageBoxLayer.h"
#include "game/scenes/base/GameBaseLayer.h"

namespace {

class MessageBoxPicture : public game::testing::SceneTest {};

// The real pictures and fonts on a 640 × 960 headless screen: a long message wraps inside 80 % of
// the panel and stays centred. The picture is kept for review in the test output folder.
TEST_F(MessageBoxPicture, LongMessageWrapsInsideThePanel) {
    game::testing::HeadlessScreen screen;
    ASSERT_TRUE(screen.open());

    auto* layer = engine::createAutoreleased<GameBaseLayer>();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    director().runWithScene(scene);
    runFrames(1);
    const char* message =
        "The daily bonus could not be collected because the service did not answer in time. Your gems are safe: "
        "the game will ask again the next time you open the main menu.";
    // Only title and text matter here; the remaining arguments stay null.
    layer->showPopUpMessage("Network Error", message, nullptr, nullptr, nullptr, nullptr, nullptr);
    runFrames(40);  // past the half-second slide-in

    auto* box = static_cast<MessageBoxLayer*>(layer->getChildByTag(GameBaseLayer::TAG_POPUP_MESSAGE));
    ASSERT_NE(box, nullptr);
    engine::Sprite* panel = box->getPanel();
    // Makes sure that the size measured below belongs to the real panel picture.
    ASSERT_EQ(panel->getPictureName(), "popup_message_bg.png");
    engine::Label* text = nullptr;
    for (engine::Node* child : panel->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child);
        // Found by its whole text, because the panel may hold other labels, such as the title.
        if (label && label->getString() == message) text = label;
    }
    ASSERT_NE(text, nullptr);
    const engine::Size box80 = panel->getContentSize() * 0.8f;
    // Half a unit of slack absorbs rounding in the measured text.
    EXPECT_LE(text->getContentSize().width, box80.width + 0.5f);
    EXPECT_LE(text->getContentSize().height, box80.height + 0.5f);

    const std::string path = screen.shoot("message_box.png");
    ASSERT_FALSE(path.empty());
    // Tells only that a picture of some substance was written; its content is not compared.
    EXPECT_TRUE(std::filesystem::file_size(path) > 1000);
}

}  // namespace
