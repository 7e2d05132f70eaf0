#include "game/app/PanelArt.h"

#include <algorithm>

#include "engine/scene/Sprite.h"

namespace PanelArt {
namespace {

// One axis of the nine slices: where each of the three pieces starts and how long it is, in the
// picture and on screen. A box smaller than both borders squeezes them alike.
struct Span {
    float from[3], length[3], at[3], drawn[3];
};

Span spanOf(float pictureLength, float lowBorder, float highBorder, float boxLength) {
    const float low = std::min(lowBorder, pictureLength / 2), high = std::min(highBorder, pictureLength / 2);
    const float squeeze = std::min(1.0f, boxLength / std::max(low + high, 1.0f));
    const float drawnLow = low * squeeze, drawnHigh = high * squeeze;
    return {{0, low, pictureLength - high},
            {low, pictureLength - low - high, high},
            {0, drawnLow, boxLength - drawnHigh},
            {drawnLow, std::max(0.0f, boxLength - drawnLow - drawnHigh), drawnHigh}};
}

}  // namespace

engine::Node* createStretchedPanel(const char* picture, const Border& border, const engine::Size& size) {
    engine::Sprite* whole = engine::Sprite::create(picture);
    if (!whole) return nullptr;
    const engine::Size pictureSize = whole->getContentSize();
    const Span across = spanOf(pictureSize.width, border.left, border.right, size.width);
    // Rows counted from the picture's top (as texture rects are), drawn from the box's bottom.
    const Span down = spanOf(pictureSize.height, border.top, border.bottom, size.height);

    engine::Node* panel = engine::Node::create();
    panel->setAnchorPoint({0, 0});
    panel->setContentSize(size);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (across.drawn[column] <= 0 || down.drawn[row] <= 0 || across.length[column] <= 0 ||
                down.length[row] <= 0)
                continue;
            const engine::Rect slice{across.from[column], down.from[row], across.length[column],
                                     down.length[row]};
            engine::Sprite* piece = engine::Sprite::create(picture, slice);
            if (!piece) continue;
            piece->setAnchorPoint({0, 0});
            piece->setPosition(across.at[column], size.height - down.at[row] - down.drawn[row]);
            piece->setScaleX(across.drawn[column] / across.length[column]);
            piece->setScaleY(down.drawn[row] / down.length[row]);
            panel->addChild(piece);
        }
    }
    return panel;
}

}  // namespace PanelArt
