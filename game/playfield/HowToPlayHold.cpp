/*
 * Shows the guide on the first entry if it was not seen, keeps the field frozen while the guide
 * pointer is set, and thaws it on release.
 */
#include "game/playfield/HowToPlayHold.h"

#include "engine/resource/SettingsStore.h"
#include "engine/scene/Node.h"
#include "game/popups/HowToPlayLayer.h"
#include "game/popups/HowToPlaySeen.h"
#include "game/scenes/base/FrozenTree.h"

void HowToPlayHold::onFieldEntered(engine::Node* field, GAME_MODE mode) {
    if (!_isOffered) {
        // Set before the seen check, so a later entry does not offer the guide again.
        _isOffered = true;
        // Over the whole scene rather than the field, whose scale and shift are not the screen's.
        if (!HowToPlaySeen::wasSeen(engine::SettingsStore::shared(), mode))
            _guide = HowToPlayLayer::showOver(field->getParent(), mode,
                                              [this, field, mode] { release(field, mode); });
    }
    keepHolding(field);
}

void HowToPlayHold::keepHolding(engine::Node* field) {
    if (_guide) FrozenTree::freeze(field);
}

void HowToPlayHold::release(engine::Node* field, GAME_MODE mode) {
    // Cleared before the thaw, so a later keepHolding does not freeze the field again.
    _guide = nullptr;
    HowToPlaySeen::remember(engine::SettingsStore::shared(), mode);
    FrozenTree::thaw(field);
}
