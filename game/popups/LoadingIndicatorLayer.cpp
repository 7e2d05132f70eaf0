/*
 * Builds a dim shade and a spinning icon in init and claims touches until closePopUpMessage takes
 * the layer off its parent.
 */
#include "game/popups/LoadingIndicatorLayer.h"

#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/director/Director.h"
#include "game/app/GlobalConstant.h"
#include "game/popups/PopupSupport.h"

LoadingIndicatorLayer* LoadingIndicatorLayer::create() { return engine::createAutoreleased<LoadingIndicatorLayer>(); }

bool LoadingIndicatorLayer::init() {
    if (!Layer::init()) return false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The shade is a square of the longer side: 800 by 480 gives 800 by 800.
    PopupSupport::addDimLayer(this, std::max(visible.width, visible.height), engine::Vec2::ZERO);

    _icon = engine::Sprite::createWithSpriteFrameName("icon_loading.png");
    // The empty sprite also keeps `_icon` non-null for the calls below.
    if (!_icon) _icon = engine::Sprite::create();  // the shade alone still blocks touches
    _icon->setScale(GlobalConstant::ABSOLUTE_CONTENT_SCALE);
    _icon->setPosition(PopupSupport::visibleCentre());
    // A full turn ends at the angle it began with, so the repeats join without a jump.
    _icon->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 360)));
    addChild(_icon);

    PopupSupport::swallowAllTouches(this, "LoadingIndicatorLayer::onTouchBegan");
    return true;
}

void LoadingIndicatorLayer::closePopUpMessage() { removeFromParentAndCleanup(true); }
