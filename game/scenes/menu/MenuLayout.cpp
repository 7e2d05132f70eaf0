/*
 * Picks the height share by aspect ratio: 640 by 960 is exactly 1.5, so half.
 */
#include "game/scenes/menu/MenuLayout.h"

namespace MenuLayout {

float playButtonsBaseLine(const engine::Size& visible) {
    const float ratio = visible.height / visible.width;
    return ratio > 1.5f && ratio < 1.55f ? visible.height * 0.45f : visible.height * 0.5f;
}

}  // namespace MenuLayout
