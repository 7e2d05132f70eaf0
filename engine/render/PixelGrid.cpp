/*
 * Derives the pixel grid from a view, putting world y 0 one scaled design height below the
 * viewport's origin.
 */
#include "engine/render/PixelGrid.h"

#include "engine/director/View.h"

namespace engine {

PixelGrid PixelGrid::of(const View& view) {
    const Rect& viewport = view.getViewportRect();
    return {view.getScaleX(), view.getScaleY(), viewport.origin.x,
            viewport.origin.y + view.getDesignResolutionSize().height * view.getScaleY()};
}

}  // namespace engine
