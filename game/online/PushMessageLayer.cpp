/*
 * Builds the banner just above the visible area and lets one action sequence move the whole layer
 * down, hold it, move it back and remove it. The body text goes to the label during init, and the
 * layer has no field that keeps the push record.
 */
#include "game/online/PushMessageLayer.h"

#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "engine/label/Label.h"
#include "game/app/GameUtils.h"
#include "game/online/PushInfo.h"

PushMessageLayer* PushMessageLayer::create(PushInfo* push) {
    if (!push) return nullptr;
    return engine::createAutoreleased<PushMessageLayer>(push);
}

bool PushMessageLayer::init(PushInfo* push) {
    if (!Layer::init()) return false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float w = visible.width, h = visible.height;

    engine::LayerColor* band = engine::LayerColor::create({0, 0, 0, 200}, 2 * w, 50);
    // Starting half a screen to the left with twice the width, the band runs from -160 to 480 when
    // w is 320.
    band->setPosition(-w * 0.5f, h);  // just above the visible area
    addChild(band);

    engine::Label* body = engine::Label::createWithSystemFont(push->getBody(), "Arial", 14, {w - 10, 50},
                                                              engine::TextHAlignment::CENTER,
                                                              engine::TextVAlignment::CENTER);
    body->setPosition(w * 0.5f, h + 25);
    addChild(body);

    // Both moves must equal the band's height: 50 down brings its top level with h, 50 up hides it
    // again. Removal comes last, about 4.6 seconds after the start.
    runAction(engine::Sequence::create({engine::MoveBy::create(0.3f, {0, -50}), engine::DelayTime::create(4.0f),
                                        engine::MoveBy::create(0.3f, {0, 50}),
                                        engine::CallFuncN::create([this](engine::Node* self) { removeNodeFromParent(self); })}));
    GameUtils::playSoundEffect(SOUND_EFFECT::SE_PUSH2);
    return true;
}

void PushMessageLayer::removeNodeFromParent(engine::Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}
