/*
 * Keeps the chain of scoring shots and turns it into points and callouts. scoreChainShot lengthens
 * the chain, except for a bomb, then scores, then shows the callout. That last step clears the
 * chain when it reaches BOLT_CHAIN and starts the bolt, so it has to follow the scoring, which
 * still needs the full chain.
 */
#include <cstdint>

#include "game/app/GameUtils.h"
#include "game/app/GlobalConstant.h"
#include "game/playfield/ComboCallouts.h"
#include "game/playfield/PlayFieldLayer.h"

const ComboCallout* comboCalloutForChain(int chain) {
    static constexpr ComboCallout TABLE[] = {
        {"Combo! ", SE_COMBO},           {"Super! ", SE_SUPER_COMBO},         {"CamBrian! ", SE_CAMBRIAN_COMBO},
        {"Triassic! ", SE_TRIASSIC_COMBO}, {"Jurassic! ", SE_JURASSIC_COMBO}, {"Cretaceous! ", SE_CRETACEOUS_COMBO},
        {"Dynomite! ", SE_DYNAMITE_COMBO},
    };
    if (chain < 3 || chain > BOLT_CHAIN) return nullptr;
    // Chain 3 is entry 0. With seven entries in the table, BOLT_CHAIN may not exceed 9.
    return &TABLE[chain - 3];
}

void PlayFieldLayer::endChain() {
    _chainCount = 0;
    _comboKind = COMBO_NONE;
    GameUtils::playSoundEffect(SE_EGG_HIT);
}

void PlayFieldLayer::scoreChainShot(bool bomb) {
    if (bomb) {
        _mode.onBombLanded(_scoreGainPos);
    } else {
        _mode.applyUpBonus();
        ++_chainCount;
    }
    scoreCaculating();
    GameUtils::playSoundEffect(SE_BREAK_EGG);
    showComboCalloutForChain();
}

void PlayFieldLayer::scoreCaculating() {
    // A chain of 0 or 1 leaves _comboKind as it was; endChain and the bolt set it back to
    // COMBO_NONE.
    if (_chainCount >= 2 && _chainCount <= BOLT_CHAIN) _comboKind = _chainCount;
    if (_comboKind > _bestCombo) _bestCombo = _comboKind;
    const int points = GlobalConstant::scoreCounting(_shotEggCount, static_cast<ComboTypes>(_comboKind),
                                                     static_cast<BabyKinds>(_babyKind),
                                                     static_cast<BonusKinds>(_bonusMultiplier), _skill);
    // The score is a signed 32-bit sum: it wraps rather than overflowing.
    _score = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int32_t>(_score)) + static_cast<uint32_t>(points));
    _mode.updateScoreHud(points);
}

void PlayFieldLayer::showComboCalloutForChain() {
    const ComboCallout* callout = comboCalloutForChain(_chainCount);
    if (!callout) return;
    _mode.showComboCallout(callout->text);
    GameUtils::playSoundEffect(callout->sound);
    if (_chainCount == BOLT_CHAIN) {
        _comboKind = COMBO_NONE;
        _chainCount = 0;
        _mode.startBolt();
    }
}
