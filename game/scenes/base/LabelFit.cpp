#include "game/scenes/base/LabelFit.h"

#include "engine/label/Label.h"

void shrinkToWidth(engine::Label* label, float width) {
    if (!label || width <= 0) return;
    const float textWidth = label->getContentSize().width;
    if (textWidth > width) label->setScale(width / textWidth);
}
