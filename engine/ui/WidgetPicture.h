#pragma once

#include <string>

#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// Shows the named picture in an existing sprite, so that children callers added to a widget's
// picture survive a change of picture. LOCAL looks for a file first and then a sheet frame of
// that name; PLIST only for a sheet frame. False (and the sprite left as it was) when missing.
bool loadPicture(Sprite& sprite, const std::string& name, Widget::TextureResType type);

// A hidden, centred sprite for a widget's picture, added to `owner` at `localZOrder`.
Sprite* addPictureSprite(Node& owner, int localZOrder);

}  // namespace engine::ui
