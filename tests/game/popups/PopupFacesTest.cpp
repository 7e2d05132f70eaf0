/*
 * Builds each popup that can lie over a scene and checks the font of every label inside it. The
 * fixture starts an empty scene and runs one frame, so a popup has a running scene to hang from.
 * Each table row supplies a function that makes a popup; the shared loop attaches it if needed,
 * gathers its labels recursively and compares their font names with the two panel fonts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/action/Actions.h"
#include "engine/label/Label.h"
#include "engine/platform/ImageDecoder.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/app/AppGeometry.h"
#include "game/app/GameUtils.h"
#include "game/app/PanelArt.h"
#include "game/popups/AskShowAnswerDelegate.h"
#include "game/popups/AskShowAnswerLayer.h"
#include "game/popups/MessageBoxLayer.h"

// The boxes laid over a scene speak in the game's own faces, as its panels and buttons do.
namespace {

// Answers the save-life dialog's callbacks with nothing, so the dialog can be built without a game
// behind it.
struct SilentDelegate : AskShowAnswerDelegate {
    void onSelectedUsingGem(int) override {}
    void onSelectedViewFreeVideo() override {}
    void onTimeOut() override {}
};

// Walks the tree depth first and tests the node itself before its children, so a popup that is
// itself a label is counted too.
void collectLabels(engine::Node* node, std::vector<engine::Label*>& out) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) out.push_back(label);
    for (engine::Node* child : node->getChildren()) collectLabels(child, out);
}

class PopupFaces : public game::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::installImageDecoder();
        applyResourceSearchPaths(OVIVOLLEY_TEST_RESOURCES);
        scene = engine::Scene::create();
        director().runWithScene(scene);
        runFrames(1);
    }
    engine::Scene* scene = nullptr;
    SilentDelegate delegate;
};

TEST_F(PopupFaces, MessageBoxSaveLifeDialogAndToastUseTheGameFaces) {
    const struct {
        const char* what;
        std::function<engine::Node*()> show;
        size_t texts;  // at least
    } cases[] = {
        {"message box",
         [] {
             return MessageBoxLayer::create("Network Error", "No answer", nullptr, nullptr, nullptr,
                                            engine::CallFunc::create([] {}), nullptr);
         },
         4},
        {"save-life dialog", [this] { return AskShowAnswerLayer::create(&delegate, 10, true); }, 3},
        {"toast",
         [this] {
             return GameUtils::showToasMessage(scene, nullptr, "Saved!", {160, 100});
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Node* popup = c.show();
        ASSERT_NE(popup, nullptr);
        // The toast call is handed the scene and may have attached its node already; only a popup
        // without a parent is added here.
        if (!popup->getParent()) scene->addChild(popup);
        std::vector<engine::Label*> labels;
        collectLabels(popup, labels);
        // Without this lower bound a popup with no labels would pass, because the font loop below
        // would have nothing to check.
        EXPECT_GE(labels.size(), c.texts);
        for (engine::Label* label : labels) {
            const std::string& font = label->getFontName();
            EXPECT_TRUE(font == PanelArt::TITLE_FONT || font == PanelArt::TEXT_FONT)
                << label->getString() << " in " << font;
        }
    }
}

}  // namespace
