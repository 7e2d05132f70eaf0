/*
 * Keeps a bordered box and a centred caption fitted to the widget: init builds the two parts, and
 * each size change redraws the box and places the caption again.
 */
#include "engine/ui/MediaPlaceholder.h"

#include "engine/label/Label.h"
#include "engine/scene/DrawNode.h"

namespace engine::ui {
namespace {

constexpr Color4F FILL{0.08f, 0.08f, 0.1f, 1};
constexpr Color4F BORDER{0.55f, 0.55f, 0.6f, 1};
constexpr float BORDER_WIDTH = 2;
constexpr float CAPTION_SIZE = 14;

}  // namespace

bool MediaPlaceholder::init() {
    if (!Widget::init()) return false;
    _frame = DrawNode::create();
    // Negative orders put the frame under the caption, and both under children added at order 0 or
    // above.
    addChild(_frame, -2);
    _caption = Label::createWithSystemFont("", "Arial", CAPTION_SIZE, Size::ZERO, TextHAlignment::CENTER,
                                           TextVAlignment::CENTER);
    if (!_caption) return false;
    _caption->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    addChild(_caption, -1);
    return true;
}

void MediaPlaceholder::setContentSize(const Size& size) {
    // The base stores the size first, because redrawFrame reads it back.
    Widget::setContentSize(size);
    redrawFrame();
}

const std::string& MediaPlaceholder::getCaption() const {
    return _caption->getString();
}

void MediaPlaceholder::setCaption(const std::string& caption) {
    _caption->setString(caption);
}

void MediaPlaceholder::redrawFrame() {
    if (!_frame) return;  // the base initialiser sets a size before the parts exist
    const Size& size = getContentSize();
    // Without this, shapes drawn for earlier sizes would stay.
    _frame->clear();
    _frame->drawSolidRect({0, 0}, {size.width, size.height}, FILL);
    _frame->drawRect({0, 0}, {size.width, size.height}, BORDER, BORDER_WIDTH);
    _caption->setPosition(size.width / 2, size.height / 2);
    // At width 200 a line may take 180, leaving 10 on either side.
    _caption->setMaxLineWidth(size.width * 0.9f);
}

}  // namespace engine::ui
