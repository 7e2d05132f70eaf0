/*
 * Reads an egg's colour code, bomb state and dynamite marker straight off its sprite, taking the
 * first child as the marker without checking what that child is.
 */
#include "game/playfield/EggCode.h"

#include "engine/scene/Sprite.h"

int eggColorCode(const engine::Node* egg) {
    if (!egg || egg->getChildren().empty()) return eggcode::NO_COLOR;
    return egg->getChildren().front()->getLocalZOrder();
}

bool isBomb(const engine::Node* node) { return node && node->getOpacity() == eggcode::BOMB_OPACITY; }

engine::Sprite* dynamiteMarker(const engine::Node* egg) {
    if (!egg || egg->getChildren().empty()) return nullptr;
    return dynamic_cast<engine::Sprite*>(egg->getChildren().front());
}
