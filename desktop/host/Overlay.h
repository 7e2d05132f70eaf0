#pragma once

#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Vec2.h"
#include "game/app/PanelArt.h"

namespace engine {
class Label;
class LayerColor;
class Node;
}  // namespace engine

// What the desktop host's own screens (leaderboard, sponsor card, toasts) share: they are plain
// engine nodes laid over whatever scene runs, above anything the game draws.
namespace desktop::overlay {

constexpr int kModalZOrder = 10000;
constexpr int kToastZOrder = 10001;
// The game's own faces, so the host's screens read as part of the game.
constexpr const char* kFont = PanelArt::TEXT_FONT;
constexpr const char* kTitleFont = PanelArt::TITLE_FONT;

// Adds the node to the running scene; false (and nothing added) when no scene runs.
bool addToRunningScene(engine::Node* node, int zOrder);
// A shade over the whole visible area that takes every touch, so the game under it gets none;
// `onTap` (may be empty) runs when a touch ends on it.
engine::LayerColor* createModalShade(const engine::Color4B& color, std::function<void()> onTap);
engine::Label* createLabel(const std::string& text, float size, const engine::Vec2& position,
                           const engine::Color3B& color = engine::Color3B::WHITE, const char* font = kFont);
// A plain box with a centred title that runs `onTap` when a touch ends on it.
engine::LayerColor* createTextButton(const std::string& title, const engine::Size& size,
                                     const engine::Color4B& fill, std::function<void()> onTap);
engine::Vec2 visibleCentre();
engine::Size visibleSize();

}  // namespace desktop::overlay
