/*
 * Hands a design point to the view, which does the whole conversion.
 */
#include "desktop/driver/TouchMapping.h"

#include "engine/director/View.h"

namespace driver {

engine::Vec2 designToFramePixel(const engine::View& view, const engine::Vec2& designPoint) {
    return view.convertDesignToFrame(designPoint);
}

}  // namespace driver
