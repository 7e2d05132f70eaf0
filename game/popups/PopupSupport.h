#pragma once

#include "engine/core/Vec2.h"

namespace engine {
class Node;
}

// What the modal layers share: the centre of the visible rectangle, the dim shade, and a
// listener that takes every touch so nothing below a pop-up is touched.
namespace PopupSupport {

engine::Vec2 visibleCentre();
void addDimLayer(engine::Node* popup, float side, const engine::Vec2& position);
void swallowAllTouches(engine::Node* popup, const char* logLine = nullptr);

}  // namespace PopupSupport
