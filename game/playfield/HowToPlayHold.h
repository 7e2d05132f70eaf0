#pragma once

#include "game/app/GameEnums.h"

namespace engine {
class Node;
}

class HowToPlayLayer;

// A play field held still under its mode's first-game guide. On the field's first entry, when
// this device never closed the mode's guide, the guide goes up over the field's scene and the
// whole field (its descent, clock, callbacks, actions and touches) is frozen until the guide
// closes; then the mark is stored and the field thaws exactly where it stood, so the game starts
// as it would have without a guide.
class HowToPlayHold {
public:
    // From the field's on-enter hook: offers the guide once; while it shows, (re)freezes the field.
    void onFieldEntered(engine::Node* field, GAME_MODE mode);
    // From the field's entry-transition-finished hook, after it armed its callbacks and added its
    // sprites: they wait with the rest.
    void keepHolding(engine::Node* field);
    bool isShown() const { return _guide != nullptr; }
    HowToPlayLayer* getGuide() const { return _guide; }

private:
    void release(engine::Node* field, GAME_MODE mode);

    bool _isOffered = false;
    HowToPlayLayer* _guide = nullptr;  // owned by the scene graph; null once closed
};
