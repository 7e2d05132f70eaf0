/*
 * Falls back to an empty sprite when the picture cannot be created.
 */
#include "game/scenes/base/PictureOrBlank.h"

#include "engine/scene/Sprite.h"

engine::Sprite* pictureOrBlank(const char* name) {
    engine::Sprite* sprite = engine::Sprite::create(name);
    return sprite ? sprite : engine::Sprite::create();
}
