#include "game/scenes/loading/SplashView.h"

#include "engine/director/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/base/PictureOrBlank.h"

engine::ProgressTimer* addSplashWithBar(engine::Node* layer) {
    const engine::Director& director = *engine::Director::getInstance();
    const engine::Size visible = director.getVisibleSize();
    const engine::Vec2 origin = director.getVisibleOrigin();

    // A missing picture is logged by the sprite factory; the splash still shows what it has.
    if (engine::Sprite* splash = engine::Sprite::create("loading.png")) {
        splash->setPosition(visible.width / 2, visible.height / 2);
        layer->addChild(splash);
    }
    engine::Sprite* barBackground = pictureOrBlank("loadingbar_bg.png");
    barBackground->setPosition(origin.x + visible.width / 2, visible.height * 0.1f);
    layer->addChild(barBackground);

    engine::Sprite* bar = pictureOrBlank("loadingbar.png");
    engine::ProgressTimer* progress = engine::ProgressTimer::create(bar);
    progress->setType(engine::ProgressTimer::Type::BAR);
    progress->setBarChangeRate({1, 0});
    progress->setMidpoint({0, 0});
    progress->setAnchorPoint({0, 0});
    progress->setPosition(0, 0);
    progress->setPercentage(0);
    barBackground->addChild(progress);
    return progress;
}
