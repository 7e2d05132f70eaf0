/*
 * Shows a still start-up screen: a backdrop, a logo and a note, placed from the centre and size of
 * the visible area.
 */
#include "game/scenes/placeholder/PlaceholderLayer.h"

#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/label/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameManager.h"

engine::Scene* PlaceholderLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    PlaceholderLayer* layer = create();
    // Both parts are required: if either is null the caller gets null, not an empty scene.
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

PlaceholderLayer* PlaceholderLayer::create() {
    return engine::createAutoreleased<PlaceholderLayer>();
}

bool PlaceholderLayer::init() {
    if (!GameBaseLayer::init()) return false;
    createGUI();
    return true;
}

void PlaceholderLayer::createGUI() {
    const engine::Director& director = *engine::Director::getInstance();
    const engine::Size visible = director.getVisibleSize();
    // The visible area need not start at 0, so its origin is added to every position.
    const engine::Vec2 origin = director.getVisibleOrigin();
    const engine::Vec2 centre{origin.x + visible.width / 2, origin.y + visible.height / 2};

    // A missing picture is logged by the sprite factory; the scene still shows what it has.
    if (engine::Sprite* background = engine::Sprite::create("background_menu.png")) {
        background->setPosition(centre);
        addChild(background, 0);
    }
    if (engine::Sprite* logo = engine::Sprite::create("game_name.png")) {
        logo->setPosition(centre);
        addChild(logo, 1);
    }
    if (engine::Label* note = engine::Label::createWithTTF(NOTE_TEXT, GameManager::FILE_FONT_NAME, 14)) {
        note->setTextColor({255, 255, 255, 255});
        // With an origin of 0 and a visible height of 480 the note is centred at 72. It shares z 1
        // with the logo and is added later, so it draws on top where they overlap.
        note->setPosition(centre.x, origin.y + visible.height * 0.15f);
        addChild(note, 1);
    }
}
