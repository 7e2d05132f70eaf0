#pragma once

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace desktop {

// What the phone's back key would press on this scene: the close or cancel of the pop-up on
// top, RESUME on the pause screen, the pause button in play, MENU on a result screen. Null when
// back does nothing here (the menu, the splash, a dialog that has no way out but its choices).
engine::Node* findBackTarget(engine::Scene& scene);

// Whether a first-game guide is up: then fire turns its card, as a tap would, and the aim rests.
bool isHowToPlayShown(engine::Scene& scene);

}  // namespace desktop
