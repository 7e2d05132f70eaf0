#pragma once

namespace engine {
class Sprite;
}

// A sprite of the picture, or an empty sprite when the picture is missing: the engine logs the
// miss, and the layout and every pointer a scene keeps stay valid.
engine::Sprite* pictureOrBlank(const char* name);
