#pragma once

#include "engine/core/Geometry.h"
#include "game/app/GameManager.h"

namespace engine {
class Node;
}

// The look of the game's own panels, for every box laid over a scene (pop-ups, notices, the
// host's screens): the rounded title face of the buttons and titles, the face of the result
// rows, and the panel pictures, stretched to any size.
namespace PanelArt {

constexpr const char* TITLE_FONT = GameManager::FILE_FONT_NAME;
constexpr const char* TEXT_FONT = "Dimbo.ttf";
// The message box's dark panel (white texts) and the result scenes' light one with its band.
constexpr const char* DARK_PANEL = "popup_message_bg.png";
constexpr const char* LIGHT_PANEL = "background_options.png";

// How much of each edge of a panel picture is frame (or title band), in units: far enough in
// that the rounded corners lie wholly in the corner slices.
struct Border {
    float left, top, right, bottom;
};
constexpr Border DARK_PANEL_BORDER{22, 22, 22, 22};
constexpr Border LIGHT_PANEL_BORDER{32, 48, 32, 32};

// The picture drawn at `size` in nine slices: the corners as they are, the edges stretched along
// their length and the middle both ways, so frames and pegs keep their shape. Anchor (0, 0).
// Null when the picture is missing (the engine logs it); the caller draws without it.
engine::Node* createStretchedPanel(const char* picture, const Border& border, const engine::Size& size);

}  // namespace PanelArt
