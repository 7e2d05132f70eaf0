/*
 * Shrinks a label that is larger than its room by setting one uniform scale; null labels and rooms
 * without a size are left alone.
 */
#include "game/scenes/base/LabelFit.h"

#include <algorithm>

#include "engine/label/Label.h"

void shrinkToWidth(engine::Label* label, float width) {
    if (!label || width <= 0) return;
    const float textWidth = label->getContentSize().width;
    if (textWidth > width) label->setScale(width / textWidth);
}

void shrinkToFit(engine::Label* label, float width, float height) {
    if (!label || width <= 0 || height <= 0) return;
    const engine::Size text = label->getContentSize();
    float scale = 1;
    if (text.width > width) scale = width / text.width;
    // The smaller ratio wins: a 200 by 50 text in a 100 by 20 room gets min(0.5, 0.4) = 0.4.
    if (text.height > height) scale = std::min(scale, height / text.height);
    if (scale < 1) label->setScale(scale);
}
